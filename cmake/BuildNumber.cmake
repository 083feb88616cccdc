# The build number: the count of commits behind the source, so that every
# build of a later commit is a newer version to Windows Installer, NSIS, dpkg
# and rpm alike, with no one editing a number. -DBRANCHING_BUILD=N gives it
# where there is no history (a source archive) or a packager wants another.
# Included before project(), which takes it as the version's third field.
if(NOT DEFINED BRANCHING_BUILD)
    set(BRANCHING_BUILD 0)
    execute_process(COMMAND git -C "${CMAKE_CURRENT_SOURCE_DIR}" rev-list --count HEAD
                    OUTPUT_VARIABLE count RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND git -C "${CMAKE_CURRENT_SOURCE_DIR}" rev-parse --is-shallow-repository
                    OUTPUT_VARIABLE shallow ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed OR NOT count MATCHES "^[0-9]+$")
        message(WARNING "No git history: build number 0; give one with -DBRANCHING_BUILD=N")
    elseif(shallow STREQUAL "true")
        # A shallow clone counts only what it fetched: its packages would
        # look older than those they replace.
        message(WARNING "A shallow clone: build number 0; fetch the history or give -DBRANCHING_BUILD=N")
    else()
        set(BRANCHING_BUILD ${count})
    endif()
    # A new commit, a checkout or a fetch configures again, and so numbers anew.
    execute_process(COMMAND git -C "${CMAKE_CURRENT_SOURCE_DIR}" rev-parse --absolute-git-dir
                    OUTPUT_VARIABLE git_dir ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    foreach(file HEAD logs/HEAD)
        if(git_dir AND EXISTS "${git_dir}/${file}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/${file}")
        endif()
    endforeach()
elseif(NOT BRANCHING_BUILD MATCHES "^[0-9]+$" OR BRANCHING_BUILD GREATER 65535)
    # Windows Installer keeps 16 bits of the third field.
    message(FATAL_ERROR "BRANCHING_BUILD is a whole number from 0 to 65535, not «${BRANCHING_BUILD}»")
endif()
if(BRANCHING_BUILD GREATER 65535)
    message(FATAL_ERROR "Build number ${BRANCHING_BUILD} is past what Windows Installer keeps (65535): raise the minor version")
endif()
