# Run at install time: writes the menu entry for the prefix being installed to.
# Under /usr the program is on every PATH; elsewhere (~/.local, /opt/…) the
# entry names the installed binary by its full path, quoted and escaped as
# desktop entries require.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(DESKTOP_EXEC branching)
else()
    set(path "${CMAKE_INSTALL_PREFIX}/${INSTALL_BINDIR}/branching")
    # Inside quotes \ " ` $ take a backslash, and the string itself doubles
    # each backslash; % starts a field code.
    string(REPLACE "\\" "\\\\\\\\" path "${path}")
    foreach(character "\"" "`" "$")
        string(REPLACE "${character}" "\\\\${character}" path "${path}")
    endforeach()
    string(REPLACE "%" "%%" path "${path}")
    set(DESKTOP_EXEC "\"${path}\"")
endif()
configure_file("${DESKTOP_TEMPLATE}" "${DESKTOP_OUTPUT}" @ONLY)
