# What every program gets on Windows: its manifest (cmake/windows/program.manifest), compiled in
# as a resource. Elsewhere nothing.
if(WIN32)
    enable_language(RC)
    set(TRAVIX_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in
                   ${PROJECT_BINARY_DIR}/program.rc @ONLY)
endif()

function(travix_program_resources target)
    if(WIN32)
        target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/program.rc)
        set_property(SOURCE ${PROJECT_BINARY_DIR}/program.rc APPEND PROPERTY
                     OBJECT_DEPENDS ${TRAVIX_MANIFEST})
    endif()
endfunction()
