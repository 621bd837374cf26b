# Past 4,194,304 names travix-check keeps no more (its memory stays bounded) and says so once, in
# a too-many-names warning: a file of 3,400,000 generated records holds about 4.5 million names.
#   cmake -DCHECK=<travix-check> -DGENERATE=<generate_definitions> -DWORK_DIR=<scratch>
#         -P check_too_many_names.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(definition ${WORK_DIR}/many-names.def)
set(findings ${WORK_DIR}/findings.txt)
execute_process(COMMAND ${GENERATE} 3400000 1 OUTPUT_FILE ${definition} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "generate_definitions failed (${status})")
endif()
# The generated records use letter q: its warnings are left out, and no limit hides the one asked
# for.
execute_process(COMMAND ${CHECK} --disable=counter64 --max-findings=0 ${definition}
                OUTPUT_FILE ${findings} RESULT_VARIABLE status)
file(STRINGS ${findings} full REGEX "\\[too-many-names\\]$")
file(STRINGS ${findings} errors REGEX ": error: ")
file(REMOVE_RECURSE ${WORK_DIR})
list(LENGTH full warnings)
if(NOT status EQUAL 0 OR NOT warnings EQUAL 1 OR errors)
    message(FATAL_ERROR "expected exit 0 and one too-many-names warning, got exit ${status}, "
                        "${warnings} warnings: ${full} ${errors}")
endif()
message("${full}")
