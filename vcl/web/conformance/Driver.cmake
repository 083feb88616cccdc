# The suite waits on the page's automation by Asyncify, which takes C++
# exceptions of JavaScript's only: it is built on its own, as tools/web
# --test builds it (-DVCL_CONFORMANCE_ASYNC=ON, -fexceptions), in the
# program's page with no first frame, and run by tests/web/conformance_test.mjs
# in each browser.
file(READ "${PROJECT_SOURCE_DIR}/resources/web/shell.html.in" shell)
string(REPLACE "{{{ FIRST FRAME }}}" "" shell "${shell}")
string(REPLACE "@PROJECT_VERSION@" "${PROJECT_VERSION}" shell "${shell}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/conformance_shell.html" "${shell}")
set(channel "${CMAKE_CURRENT_LIST_DIR}/channel.js")
set_target_properties(${conformance_suite} PROPERTIES SUFFIX ".html" LINK_DEPENDS "${channel}")
target_link_options(${conformance_suite} PRIVATE -fexceptions "SHELL:-s ASYNCIFY=1" "SHELL:-s ASYNCIFY_STACK_SIZE=262144"
                    "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s SINGLE_FILE=1" "SHELL:-s MINIFY_HTML=0" "SHELL:-s ENVIRONMENT=web"
                    "SHELL:--pre-js ${channel}" "SHELL:--shell-file ${CMAKE_CURRENT_BINARY_DIR}/conformance_shell.html")
foreach(browser chromium firefox webkit)
    add_test(NAME conformance_web_${browser} COMMAND node --test "${PROJECT_SOURCE_DIR}/tests/web/conformance_test.mjs")
    set_tests_properties(conformance_web_${browser} PROPERTIES LABELS conformance TIMEOUT 600 ENVIRONMENT
                         "BROWSER=${browser};PAGE=$<TARGET_FILE:${conformance_suite}>")
endforeach()
set(conformance_tests_added TRUE)
