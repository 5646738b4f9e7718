# Where an installed program and its files go: the Debian games layout, the
# program in games/ and its pictures, sounds and read-me in share/games/zelvora.
# Packagers may move either; the program finds its data folder relative to
# itself, so an installed tree can be moved as a whole.
set(ZELVORA_APP_ID "com.example.quenmoth.zelvora"
    CACHE STRING "Reverse-DNS id: desktop entry, AppStream component, icon and Wayland app id")
set(ZELVORA_INSTALL_BINDIR "games" CACHE STRING "Where the program is installed (relative to the prefix)")
set(ZELVORA_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/zelvora"
    CACHE STRING "Where the program's pictures, sounds and read-me are installed (relative to the prefix)")
# The module goes where the system keeps a package's private libraries: on
# Debian, the architecture's own library folder, whatever the prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(_zelvora_libdir "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
else()
  set(_zelvora_libdir "${CMAKE_INSTALL_LIBDIR}")
endif()
set(ZELVORA_INSTALL_MODULEDIR "${_zelvora_libdir}/zelvora"
    CACHE STRING "Where the program's SDL module (sound output and game controllers) is installed (relative to the prefix)")
set(ZELVORA_INSTALL_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/zelvora"
    CACHE STRING "Where the copyright file and the changelog are installed")

foreach(dir BINDIR DATADIR MODULEDIR)
  if(IS_ABSOLUTE "${ZELVORA_INSTALL_${dir}}")
    set(_zelvora_full_${dir} "${ZELVORA_INSTALL_${dir}}")
  else()
    set(_zelvora_full_${dir} "${CMAKE_INSTALL_PREFIX}/${ZELVORA_INSTALL_${dir}}")
  endif()
endforeach()
set(ZELVORA_FULL_DATADIR "${_zelvora_full_DATADIR}")
set(ZELVORA_FULL_MODULEDIR "${_zelvora_full_MODULEDIR}")
# The data folder as the installed program sees it from its own folder.
file(RELATIVE_PATH ZELVORA_DATA_FROM_BINDIR "${_zelvora_full_BINDIR}" "${_zelvora_full_DATADIR}")
file(RELATIVE_PATH ZELVORA_MODULE_FROM_BINDIR "${_zelvora_full_BINDIR}" "${_zelvora_full_MODULEDIR}")
# Folders made by the install are 0755 whatever the umask, as packages need.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
