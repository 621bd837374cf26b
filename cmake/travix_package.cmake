# Packages made by CPack from the install rules, so each holds every installed program, manual
# page and file. packaging/debian-package.sh configures a build for the Debian package and runs
# `cpack -G DEB` in it.
set(CPACK_PACKAGE_NAME travix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert definition files into SNMP MIB modules")
set(CPACK_STRIP_FILES ON)
# The same directory modes whatever the umask of the machine that makes the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Settings that differ by generator are made in this file, which cpack reads for each one.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/travix_package_generators.cmake)
set(CPACK_TRAVIX_BINARY_DIR ${PROJECT_BINARY_DIR})
set(CPACK_TRAVIX_SOURCE_DIR ${PROJECT_SOURCE_DIR})

if(NOT WIN32)
    set(TRAVIX_PACKAGE_MAINTAINER "travix maintainers <maintainers@travix.example>"
        CACHE STRING "Maintainer named in the Debian package")
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TRAVIX_PACKAGE_MAINTAINER})
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # travix_<version>-1_<arch>.deb
    set(CPACK_DEBIAN_PACKAGE_SECTION net)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS snmp)
    # Below the synopsis (the summary above); cpack indents it and marks the empty line with " .".
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
travix reads a definition file, a flat text list of managed objects (an
enterprise, unit type, version and build, then one line per object with a
dotted path, a type letter and a number), and writes an SNMP MIB module in
ASN.1 text that net-snmp and other SNMP tools load.

The package holds travix; travix-check, which finds what SNMP tools would
refuse or misread in a definition file; travix-dump, which writes the same
objects as a strict SMIv2 module of its own name that every MIB compiler
takes, or as an OID list, a tree or JSON; their manual pages; the RFC1155-SMI
module the generated MIB files import and small stand-ins for the SNMPv2
modules the strict ones import, under /usr/share/travix/mibs; and a CMake
package whose travix_add_mib() checks and regenerates MIB files in other
projects' builds.]])

    # Debian's changelog goes into the Debian package alone: it is installed as the component
    # "debian", which a plain install leaves out, and travix_package_generators.cmake adds it
    # for the DEB generator.
    if(TRAVIX_GZIP)
        travix_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian packaging
                    travix_debian_changelog)
        install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
                DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
    endif()
endif()

if(WIN32)
    # Windows: a zip to unpack anywhere. Beside the installed tree (bin/travix.exe, the
    # RFC1155-SMI module in share/travix/mibs, the CMake package) it holds the README with its
    # docs/ pages and the manual pages as HTML, since Windows has no man.
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
    file(GLOB TRAVIX_ZIP_DOC_PAGES ${PROJECT_SOURCE_DIR}/docs/*.md)
    install(FILES ${TRAVIX_ZIP_DOC_PAGES} ${PROJECT_SOURCE_DIR}/docs/travix-page.png
            DESTINATION docs)
    find_program(TRAVIX_MANDOC mandoc)
    if(TRAVIX_MANDOC)
        foreach(page IN LISTS TRAVIX_MAN_PAGES)
            get_filename_component(name ${page} NAME_WE)
            set(manual_html ${PROJECT_BINARY_DIR}/${name}.html)
            add_custom_command(OUTPUT ${manual_html}
                COMMAND ${TRAVIX_MANDOC} -T html ${page} > ${manual_html}
                DEPENDS ${page}
                COMMENT "Rendering the manual page ${name} as HTML")
            add_custom_target(${name}_manual_html ALL DEPENDS ${manual_html})
            install(FILES ${manual_html} DESTINATION .)
        endforeach()
    else()
        message(STATUS "mandoc not found: the Windows package goes without the HTML manual")
    endif()
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME travix-${PROJECT_VERSION}-win64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

include(CPack)
