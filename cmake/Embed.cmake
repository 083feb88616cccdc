# Compiles a window description into the program. A value written {@file} in the
# description is replaced by the bytes of resources/file, so every resource has
# one source and nothing is read from disk at run time.
#
#   embed_description(TARGET target DESCRIPTION file.dfm FUNCTION name)
# adds a source defining  std::string_view name()  to the target.
function(embed_description)
    cmake_parse_arguments(ARG "" "TARGET;DESCRIPTION;FUNCTION" "" ${ARGN})
    get_filename_component(description "${ARG_DESCRIPTION}" ABSOLUTE)
    set(resources "${PROJECT_SOURCE_DIR}/resources")
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${ARG_FUNCTION}.cpp")
    file(GLOB resource_files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${resources}/*")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -DDESCRIPTION=${description} -DRESOURCES=${resources}
                -DOUTPUT=${output} -DFUNCTION=${ARG_FUNCTION}
                -P "${PROJECT_SOURCE_DIR}/cmake/ComposeDescription.cmake"
        DEPENDS "${description}" ${resource_files} "${PROJECT_SOURCE_DIR}/cmake/ComposeDescription.cmake"
        COMMENT "Composing ${ARG_FUNCTION} from ${ARG_DESCRIPTION}"
        VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE "${output}")
endfunction()
