# The conformance suite, against the null backend and the program's, each
# through the driver its folder has in conformance/Driver.cpp (and, for what
# that links, conformance/Driver.cmake): a new backend's is run with no edit
# here. A row the driver cannot drive is skipped, saying what it lacked.
#   add_conformance_suites(GTEST target ENVIRONMENT variables [WHOLE] [SERIAL]
#                          [BACKENDS backend...])
# A CTest test of each row, or with WHOLE one of each suite, for a build
# whose tests cannot be listed as it is made (a cross-build's); SERIAL runs
# it alone. A driver whose suite runs otherwise adds its tests itself, in its
# Driver.cmake, and sets conformance_tests_added.
function(add_conformance_suites)
    cmake_parse_arguments(PARSE_ARGV 0 arg "WHOLE;SERIAL" "GTEST" "ENVIRONMENT;BACKENDS")
    set(backends null)
    if(NOT VCL_BACKEND STREQUAL "null")
        list(APPEND backends ${VCL_BACKEND})
    endif()
    if(arg_BACKENDS)
        set(backends ${arg_BACKENDS})
    endif()
    foreach(backend IN LISTS backends)
        set(driver "${PROJECT_SOURCE_DIR}/vcl/${backend}/conformance")
        if(NOT EXISTS "${driver}/Driver.cpp")
            continue()
        endif()
        set(conformance_suite conformance_${backend})
        # The driver, and whatever else of the tests' its folder holds.
        file(GLOB driver_sources CONFIGURE_DEPENDS "${driver}/*.cpp")
        add_executable(${conformance_suite} "${PROJECT_SOURCE_DIR}/tests/conformance/Suite.cpp" ${driver_sources})
        target_include_directories(${conformance_suite} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${driver}")
        target_link_libraries(${conformance_suite} PRIVATE ui vcl_${backend}_internals ${arg_GTEST} branching_options)
        set(conformance_tests_added FALSE)
        if(EXISTS "${driver}/Driver.cmake")
            include("${driver}/Driver.cmake")
        endif()
        if(conformance_tests_added)
            continue()
        elseif(arg_WHOLE)
            add_test(NAME ${conformance_suite} COMMAND ${conformance_suite})
            set_tests_properties(${conformance_suite} PROPERTIES LABELS conformance ENVIRONMENT "${arg_ENVIRONMENT}"
                                 RUN_SERIAL ${arg_SERIAL})
        else()
            gtest_discover_tests(${conformance_suite} NO_PRETTY_VALUES TEST_PREFIX "${backend}:"
                                 PROPERTIES LABELS conformance ENVIRONMENT "${arg_ENVIRONMENT}" RUN_SERIAL ${arg_SERIAL})
        endif()
    endforeach()
endfunction()
