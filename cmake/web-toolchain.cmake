# Builds the device for the web with the system's emscripten (Debian's
# package puts it under /usr/share/emscripten). Use through the `web` preset:
#   cmake --preset web && cmake --build build-web
set(ZELVORA_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where emscripten is installed")
if(NOT EXISTS "${ZELVORA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "emscripten was not found in ${ZELVORA_EMSCRIPTEN_ROOT}; install it with scripts/setup.sh web")
endif()
include("${ZELVORA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# Without it emscripten compiles `throw` into an abort: the device's handlers
# report their errors by exceptions, so every object and the link need it.
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_CXX_FLAGS_INIT} -fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT} -fwasm-exceptions")

# The linker's JavaScript optimiser needs `acorn`, which Debian installs under
# /usr/share/nodejs, a folder only Debian's own node searches.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
