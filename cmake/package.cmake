# `cpack -G DEB` in the build folder: a Debian package of the installed
# program, its binary stripped and its dependencies found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zelvora)
set(CPACK_PACKAGE_VENDOR "the Zelvora Simulator authors")
set(CPACK_PACKAGE_CONTACT "the Zelvora Simulator authors <quenmoth.games@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "helicopter rescue game and clock of a card-sized LCD handheld")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the fonts the
# windows are lettered in and the X11 platform plugin. The fonts come first:
# fontconfig needs one font package of a list that holds them, and apt,
# meeting them first, installs no other. Wayland is optional.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
# The long description; cpack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A card-sized LCD handheld game on the desktop: fly the helicopter along the
top of the screen, drop the rope ladder over the men waiting at the windows
of four buildings and carry them to the landing spot. Game A carries one man
at a time, Game B two. When no game runs the device is a clock.

The window is a picture of the device's face; every mark of its screen is
a small picture, shown or hidden. High scores are kept per user, and the
four sounds play through the desktop's sound server.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The files' dates come from the last commit (see the file).
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_dates.cmake ${PROJECT_BINARY_DIR}/package_dates.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_dates.cmake)
include(CPack)
