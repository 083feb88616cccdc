# What our own targets are built with, as one interface target that each of
# them links: the warnings, the size optimisation and the sanitizers, leaving
# CMAKE_CXX_FLAGS and its per-configuration variants to whoever configures.
add_library(branching_options INTERFACE)
target_compile_options(branching_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
# Each step of the arithmetic rounds on its own, as the formula's precision
# says: a fused multiply-add (arm64 has one) would round a product and a sum once.
target_compile_options(branching_options INTERFACE -ffp-contract=off)

# Nearly all the time the program runs is Qt's; built for size, our code maps
# a quarter fewer pages at start-up (64 KiB), at no time that can be measured.
option(BRANCHING_OPTIMIZE_SIZE "Build our own code with -Os in optimised configurations" ON)
if(BRANCHING_OPTIMIZE_SIZE)
    target_compile_options(branching_options INTERFACE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Os>)
endif()

option(BRANCHING_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(BRANCHING_SANITIZE)
    target_compile_options(branching_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(branching_options INTERFACE -fsanitize=address,undefined)
endif()

option(BRANCHING_FUZZ "Build only the fuzz targets (needs clang)" OFF)
if(BRANCHING_FUZZ)
    target_compile_options(branching_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(branching_options INTERFACE -fsanitize=address,undefined)
endif()
