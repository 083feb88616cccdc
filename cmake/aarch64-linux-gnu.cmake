# Cross-building for Debian arm64 with Debian's cross compiler, against the
# private sysroot that tools/arm64-sysroot makes; the tests run under qemu.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DARM64_SYSROOT=DIR/root ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT ARM64_SYSROOT)
    message(FATAL_ERROR "ARM64_SYSROOT: the sysroot that tools/arm64-sysroot made")
endif()
# Kept for the try_compile projects, which see only what they are passed.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ARM64_SYSROOT)

# libstdc++ is the cross compiler's own; Qt, libjpeg, fontconfig and
# GoogleTest are the sysroot's. The sysroot's headers come after the cross
# compiler's, which are of the same C library.
set(CMAKE_SYSROOT "${ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "${ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# The sysroot's libraries find the ones they need there, at link time.
string(JOIN ":" _arm64_libraries "${ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu" "${ARM64_SYSROOT}/lib/aarch64-linux-gnu")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_arm64_libraries}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_arm64_libraries}")

# Qt's code generators run on this machine: Debian's amd64 Qt tools.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Test programs run under qemu, which looks up the loader and libraries in
# the sysroot first. Qt's plugin lookup escapes qemu's path redirection, so
# the plugins are named outright.
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env "QT_PLUGIN_PATH=${ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins"
    /usr/bin/qemu-aarch64-static -L "${ARM64_SYSROOT}")

# The .deb: its architecture, and the sysroot's dpkg database, in which
# dpkg-shlibdeps finds the packages of the libraries the program uses.
set(BRANCHING_DEB_ARCH arm64)
get_filename_component(BRANCHING_DEB_ADMINDIR "${ARM64_SYSROOT}/../dpkg" ABSOLUTE)
