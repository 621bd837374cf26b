# travix-check passes what a real definition file holds: every file in examples/ and large files
# from the benchmark's generator. Warnings are allowed (the files use letter q); errors are not.
#   cmake -DCHECK=<travix-check> -DGENERATE=<generate_definitions> -DEXAMPLES=<examples>
#         -DWORK_DIR=<scratch> [-DEMULATOR=<a cross build's emulator, words joined by "|">]
#         -P check_passes_clean_files.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB_RECURSE definitions ${EXAMPLES}/*.def)
foreach(seed 1 2 3)
    set(generated ${WORK_DIR}/generated-${seed}.def)
    execute_process(COMMAND ${emulator} ${GENERATE} 20000 ${seed} OUTPUT_FILE ${generated}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "generate_definitions 20000 ${seed} failed (${status})")
    endif()
    list(APPEND definitions ${generated})
endforeach()
if(NOT definitions)
    message(FATAL_ERROR "no definition files in ${EXAMPLES}")
endif()
foreach(definition IN LISTS definitions)
    execute_process(COMMAND ${emulator} ${CHECK} ${definition} OUTPUT_VARIABLE findings
                    ERROR_VARIABLE findings RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR findings MATCHES ": error: ")
        message(FATAL_ERROR "travix-check failed ${definition} (${status}):\n${findings}")
    endif()
    message("passes: ${definition}")
endforeach()
