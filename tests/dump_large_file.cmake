# travix-dump's time grows with the records, not with their square: 200,000 generated records
# take about a second; a run slower than the limit below has a search or a table that degrades
# (a descriptor hash that keeps only part of the name makes this file take minutes).
#   cmake -DDUMP=<travix-dump> -DGENERATE=<generate_definitions> -DWORK_DIR=<scratch>
#         -DLIMIT=<seconds> -P dump_large_file.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(definition ${WORK_DIR}/large.def)
set(module ${WORK_DIR}/large.mib)
execute_process(COMMAND ${GENERATE} 200000 1 OUTPUT_FILE ${definition} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "generate_definitions failed (${status})")
endif()
# The date is set for travix-dump alone: string(TIMESTAMP) would read it too.
string(TIMESTAMP started "%s" UTC)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1765584000
                        ${DUMP} -o ${module} ${definition}
                RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT ${LIMIT})
string(TIMESTAMP ended "%s" UTC)
math(EXPR seconds "${ended} - ${started}")
if(NOT status EQUAL 0)
    file(REMOVE_RECURSE ${WORK_DIR})
    message(FATAL_ERROR "travix-dump over 200,000 records: ${status} after ${seconds} s "
                        "(limit ${LIMIT} s) ${err}")
endif()
file(SIZE ${module} size)
file(REMOVE_RECURSE ${WORK_DIR})
if(size LESS 1000000)
    message(FATAL_ERROR "travix-dump wrote only ${size} bytes for 200,000 records")
endif()
message("200,000 records in about ${seconds} s (limit ${LIMIT} s), ${size} bytes")
