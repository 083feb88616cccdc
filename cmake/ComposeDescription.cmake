# Script mode: cmake -DDESCRIPTION=... -DRESOURCES=... -DOUTPUT=... -DFUNCTION=... -P ComposeDescription.cmake
#
# In the description, {@file} stands for the bytes of resources/file, and
# {@TClass:file} for a picture's data: the length of the graphic class's name,
# the name, the file's byte count (32-bit little-endian), then its bytes.
file(READ "${DESCRIPTION}" text)

function(hex_of_byte value out)
    math(EXPR value "${value}" OUTPUT_FORMAT HEXADECIMAL) # 0x...
    string(SUBSTRING "${value}" 2 -1 value)
    string(LENGTH "${value}" length)
    if(length EQUAL 1)
        set(value "0${value}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

string(REGEX MATCHALL "{@[^}]+}" references "${text}")
list(REMOVE_DUPLICATES references)
foreach(reference IN LISTS references)
    string(REGEX REPLACE "^{@(.+)}$" "\\1" name "${reference}")
    set(prefix "")
    if(name MATCHES "^([A-Za-z_][A-Za-z0-9_]*):(.+)$")
        set(class "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        string(LENGTH "${class}" class_length)
        hex_of_byte(${class_length} prefix)
        string(HEX "${class}" class_hex)
        string(APPEND prefix "${class_hex}")
        file(SIZE "${RESOURCES}/${name}" size)
        foreach(shift 0 8 16 24)
            math(EXPR byte "(${size} >> ${shift}) & 255")
            hex_of_byte(${byte} byte_hex)
            string(APPEND prefix "${byte_hex}")
        endforeach()
    endif()
    if(NOT EXISTS "${RESOURCES}/${name}")
        message(FATAL_ERROR "${DESCRIPTION}: no resource ${RESOURCES}/${name}")
    endif()
    file(READ "${RESOURCES}/${name}" hex HEX)
    string(TOUPPER "${prefix}${hex}" hex)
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
