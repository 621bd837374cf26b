# Packages built with CPack (cpack in the build directory) from what `cmake --install` installs.

if(WIN32)
    # Windows: a zip to unpack anywhere. Beside the installed tree (bin/travix.exe, the
    # RFC1155-SMI module in share/travix/mibs, the CMake package) it holds the README and the
    # manual as HTML, since Windows has no man.
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
    find_program(TRAVIX_MANDOC mandoc)
    if(TRAVIX_MANDOC)
        set(manual_html ${PROJECT_BINARY_DIR}/travix.html)
        add_custom_command(OUTPUT ${manual_html}
            COMMAND ${TRAVIX_MANDOC} -T html ${PROJECT_SOURCE_DIR}/docs/travix.1
                    > ${manual_html}
            DEPENDS ${PROJECT_SOURCE_DIR}/docs/travix.1
            COMMENT "Rendering the manual page as HTML")
        add_custom_target(travix_manual_html ALL DEPENDS ${manual_html})
        install(FILES ${manual_html} DESTINATION .)
    else()
        message(STATUS "mandoc not found: the Windows package goes without the HTML manual")
    endif()
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME travix-${PROJECT_VERSION}-win64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_STRIP_FILES ON) # the debug information is of no use to a Windows user
endif()

set(CPACK_PACKAGE_NAME travix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converts a definition file into an SNMP MIB module")
include(CPack)
