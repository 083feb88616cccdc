# Building for the browser with Debian's emscripten; the tests run under node,
# the page in Chromium and Firefox.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake -DWEB_DEPS=DIR ...
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's emscripten finds its node modules (acorn, for the JS optimiser)
# only through NODE_PATH, which this node does not set.
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# emscripten's own emulator, node --experimental-wasm-threads, is refused by
# node 20 (status 9), and CMake's size checks would read its garbage.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

# libjpeg-turbo, built for wasm by tools/jpeg-deps, is found in its prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH ${WEB_DEPS})

# The program's errors are C++ exceptions, caught. WebAssembly's own
# exceptions, not emscripten's emulation, which routes every call that may
# throw through a JavaScript wrapper: a page's start took some 9 ms longer.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
