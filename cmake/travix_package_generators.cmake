# Read by cpack once for each generator it runs (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB")
    # Debian's changelog, which a plain install and the tarball leave out. Its top entry must be
    # the package's version.
    set(changelog ${CPACK_TRAVIX_SOURCE_DIR}/packaging/changelog.Debian)
    file(STRINGS ${changelog} changelog_top LIMIT_COUNT 1)
    if(NOT changelog_top MATCHES "^travix \\(${CPACK_PACKAGE_VERSION}-1\\) ")
        message(FATAL_ERROR "${changelog} must start with an entry for "
                            "${CPACK_PACKAGE_VERSION}-1, not '${changelog_top}'")
    endif()
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TRAVIX_BINARY_DIR};travix;debian;/")
endif()
