# The installed size for the list of installed programs, in KiB.
file(SIZE "${PROGRAM}" bytes)
math(EXPR SIZE_KB "(${bytes} + 1023) / 1024")
configure_file("${INPUT}" "${OUTPUT}" @ONLY)
