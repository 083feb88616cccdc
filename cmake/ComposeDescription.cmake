# Script mode: cmake -DDESCRIPTION=... -DRESOURCES=... -DOUTPUT=... -DFUNCTION=... -P ComposeDescription.cmake
file(READ "${DESCRIPTION}" text)

string(REGEX MATCHALL "{@[^}]+}" references "${text}")
list(REMOVE_DUPLICATES references)
foreach(reference IN LISTS references)
    string(REGEX REPLACE "^{@(.+)}$" "\\1" name "${reference}")
    if(NOT EXISTS "${RESOURCES}/${name}")
        message(FATAL_ERROR "${DESCRIPTION}: no resource ${RESOURCES}/${name}")
    endif()
    file(READ "${RESOURCES}/${name}" hex HEX)
    string(TOUPPER "${hex}" hex)
    # 32 bytes a line, indented under the property.
    string(REGEX REPLACE "(................................................................)" "\\1\n      " hex "${hex}")
    string(REGEX REPLACE "\n      $" "" hex "${hex}")
    string(REPLACE "${reference}" "{\n      ${hex}}" text "${text}")
endforeach()

if(text MATCHES "\\)dfm\"")
    message(FATAL_ERROR "${DESCRIPTION} contains the raw string's terminator")
endif()
file(WRITE "${OUTPUT}.new"
    "// Composed from ${DESCRIPTION} at build time; do not edit.\n"
    "#include <string_view>\n\n"
    "std::string_view ${FUNCTION}()\n{\n"
    "    static constexpr char text[] = R\"dfm(${text})dfm\";\n"
    "    return {text, sizeof text - 1};\n}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
