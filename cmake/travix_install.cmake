# Installing travix like any other command-line tool: the program, its manual page, the README and
# copyright notice, and a CMake package that lets other projects regenerate their MIB files with
# travix_add_mib().
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TRAVIX_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/travix)

install(TARGETS travix EXPORT travixTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, one a line. They are installed gzip-compressed as Debian and most distributions
# lay them out; -n leaves name and time out of the gzip header, so two builds give the same bytes.
set(TRAVIX_MAN_PAGES
    ${PROJECT_SOURCE_DIR}/docs/travix.1)
find_program(TRAVIX_GZIP gzip)
foreach(page IN LISTS TRAVIX_MAN_PAGES)
    get_filename_component(page_name ${page} NAME)
    string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section ${page_name})
    if(TRAVIX_GZIP)
        set(compressed ${PROJECT_BINARY_DIR}/man/${page_name}.gz)
        add_custom_command(OUTPUT ${compressed}
            COMMAND ${CMAKE_COMMAND} -E copy ${page} ${PROJECT_BINARY_DIR}/man/${page_name}
            COMMAND ${TRAVIX_GZIP} -n -9 -f ${PROJECT_BINARY_DIR}/man/${page_name}
            DEPENDS ${page}
            VERBATIM)
        list(APPEND man_pages_compressed ${compressed})
        install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    else()
        install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    endif()
endforeach()
if(man_pages_compressed)
    add_custom_target(travix_man_pages ALL DEPENDS ${man_pages_compressed})
endif()
# The module travix's MIB files import, for SNMP tools that come without it.
install(FILES ${PROJECT_SOURCE_DIR}/tests/snmp/mibs/RFC1155-SMI.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/travix/mibs)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(EXPORT travixTargets NAMESPACE travix:: DESTINATION ${TRAVIX_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/travixConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_SOURCE_DIR}/cmake/travixConfig.cmake
    ${PROJECT_SOURCE_DIR}/cmake/travix.cmake
    ${PROJECT_SOURCE_DIR}/cmake/travix_run.cmake
    ${PROJECT_BINARY_DIR}/travixConfigVersion.cmake
    DESTINATION ${TRAVIX_PACKAGE_DIR})

# A project that adds this one with add_subdirectory() gets the same names as one that installs it.
add_executable(travix::travix ALIAS travix)
include(${PROJECT_SOURCE_DIR}/cmake/travix.cmake)
