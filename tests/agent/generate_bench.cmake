# The bench generator's records as a file: cmake -DGENERATE=<program> -DOUT=<file> -P ...
execute_process(COMMAND ${GENERATE} 20000 1 OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "generate_definitions failed (${status})")
endif()
