# Read by cpack once for each generator it runs (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB")
    # Debian's changelog, which a plain install and the tarball leave out.
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TRAVIX_BINARY_DIR};travix;debian;/")
endif()
