# Installing travix like any other command-line tool: the programs, their manual pages, the
# README with its docs/ pages and the copyright notice, and a CMake package that lets other
# projects regenerate their MIB files with travix_add_mib().
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TRAVIX_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/travix)

install(TARGETS travix travix-check travix-dump travix-lsp EXPORT travixTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# travix_gzip(<file> <folder> <target>): builds <folder>/<name of file>.gz in the build tree with
# the target <target>, built by default. -n leaves name and time out of the gzip header, so two
# builds give the same bytes.
find_program(TRAVIX_GZIP gzip)
function(travix_gzip file folder target)
    get_filename_component(name ${file} NAME)
    set(copy ${PROJECT_BINARY_DIR}/${folder}/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
        COMMAND ${TRAVIX_GZIP} -n -9 -f ${copy}
        DEPENDS ${file}
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${copy}.gz)
endfunction()

# Manual pages, one a line. They are installed gzip-compressed, as Debian and most distributions
# lay them out, where gzip is found.
set(TRAVIX_MAN_PAGES
    ${PROJECT_SOURCE_DIR}/docs/travix.1
    ${PROJECT_SOURCE_DIR}/docs/travix-check.1
    ${PROJECT_SOURCE_DIR}/docs/travix-dump.1
    ${PROJECT_SOURCE_DIR}/docs/travix-lsp.1)
foreach(page IN LISTS TRAVIX_MAN_PAGES)
    get_filename_component(name ${page} NAME)
    string(REGEX REPLACE "^.*\\.([1-9])$" "man\\1" section ${name})
    if(TRAVIX_GZIP)
        travix_gzip(${page} man travix_man_page_${name})
        install(FILES ${PROJECT_BINARY_DIR}/man/${name}.gz
                DESTINATION ${CMAKE_INSTALL_MANDIR}/${section})
    else()
        install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${section})
    endif()
endforeach()

# The module travix's MIB files import, for SNMP tools that come without it; and small stand-ins
# for the SNMPv2 modules travix-dump's strict modules import, for systems that lack the real ones
# (Debian ships them only in non-free): put the folder last on a tool's path (net-snmp:
# -M +DIR), so that the real modules win wherever they are.
install(FILES ${PROJECT_SOURCE_DIR}/tests/snmp/mibs/RFC1155-SMI.txt
              ${PROJECT_SOURCE_DIR}/tests/snmp/smiv2-mibs/SNMPv2-SMI.txt
              ${PROJECT_SOURCE_DIR}/tests/snmp/smiv2-mibs/SNMPv2-CONF.txt
              ${PROJECT_SOURCE_DIR}/tests/snmp/smiv2-mibs/SNMPv2-TC.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/travix/mibs)

# The browser page, built apart with Emscripten (cmake --preset web, or packaging/web_page.sh):
# given its path, the programs' install carries it too.
set(TRAVIX_WEB_PAGE "" CACHE FILEPATH "travix.html to install in share/travix/web (optional)")
if(TRAVIX_WEB_PAGE)
    if(NOT EXISTS ${TRAVIX_WEB_PAGE})
        message(FATAL_ERROR "TRAVIX_WEB_PAGE names ${TRAVIX_WEB_PAGE}, which does not exist: "
                            "build it first (bash packaging/web_page.sh)")
    endif()
    install(FILES ${TRAVIX_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/travix/web)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README links to its detail pages as docs/NAME.md: beside it, the links hold once installed.
file(GLOB TRAVIX_DOC_PAGES ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${TRAVIX_DOC_PAGES} ${PROJECT_SOURCE_DIR}/docs/travix-page.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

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
add_executable(travix::travix-check ALIAS travix-check)
add_executable(travix::travix-dump ALIAS travix-dump)
include(${PROJECT_SOURCE_DIR}/cmake/travix.cmake)
