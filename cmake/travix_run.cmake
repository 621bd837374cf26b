# Runs travix for travix_add_mib() and turns its console report into a build result: travix
# always exits with status 0, so a definition file with an error would otherwise leave a partial
# MIB file behind a successful build.
# With CHECK naming travix-check, the definition file is checked first: the findings are shown,
# and an error fails the step before travix runs. With FINDINGS_FAIL OFF (CHECK OFF) only the
# baseline's findings fail it: released OIDs moved, given to another name, or gone.
#   cmake -DTRAVIX=<program> -DDEFINITION=<file> -DOUTPUT_DIRECTORY=<dir> -DOUTPUT_NAME=<name>
#         [-DCHECK=<travix-check> [-DBASELINE=<released file>] [-DFINDINGS_FAIL=ON|OFF]]
#         -P travix_run.cmake
if(NOT DEFINED FINDINGS_FAIL)
    set(FINDINGS_FAIL ON)
endif()
if(CHECK)
    set(baseline_option "")
    if(BASELINE)
        set(baseline_option "--baseline=${BASELINE}")
    endif()
    execute_process(COMMAND ${CHECK} ${baseline_option} -- ${DEFINITION}
                    OUTPUT_VARIABLE findings ERROR_VARIABLE findings RESULT_VARIABLE status)
    string(STRIP "${findings}" findings)
    if(NOT findings STREQUAL "")
        message("${findings}")
    endif()
    set(oid_findings "error: [^\n]*\\[oid-(changed|reused|removed)\\]")
    if(findings MATCHES "${oid_findings}")
        file(REMOVE ${OUTPUT_DIRECTORY}/${OUTPUT_NAME})
        message(FATAL_ERROR
                "travix-check found released OIDs of ${BASELINE} moved, given to another name or "
                "gone in ${DEFINITION} (above); nothing was converted. A manager that has the "
                "released MIB would read wrong values, so CHECK OFF does not let this pass: keep "
                "the released records as they were and add new ones after them")
    elseif(NOT status EQUAL 0 AND NOT status EQUAL 1)
        file(REMOVE ${OUTPUT_DIRECTORY}/${OUTPUT_NAME})
        message(FATAL_ERROR "travix-check could not check ${DEFINITION} (above); nothing was "
                            "converted")
    elseif(FINDINGS_FAIL AND NOT status EQUAL 0)
        file(REMOVE ${OUTPUT_DIRECTORY}/${OUTPUT_NAME})
        message(FATAL_ERROR "travix-check found errors in ${DEFINITION} (above); nothing was "
                            "converted. Fix them, or give travix_add_mib CHECK OFF to convert "
                            "as it is, into a MIB that SNMP tools may refuse or misread")
    endif()
endif()

execute_process(COMMAND ${TRAVIX} ${DEFINITION} ${OUTPUT_NAME}
                WORKING_DIRECTORY ${OUTPUT_DIRECTORY}
                OUTPUT_VARIABLE console ERROR_VARIABLE console RESULT_VARIABLE status)
string(REPLACE "\r" "" console "${console}")

# Every message travix gives for a definition file it could not convert completely.
set(problems
    "Error retrieving" "strings are the same" "Can't open" "error scanning line"
    "Unknown object type" "Error reading" "Error writing")
set(failed FALSE)

# A line without "=" after the header ("Execution stopped at line N", N the records taken so far)
# drops every record after it; after the last record (an editor's final blank line, a comment, a
# Ctrl-Z, blanks past column 82) it drops nothing. The first four lines holding "=" are the header.
if(console MATCHES "Execution stopped at line (-?[0-9]+) ")
    set(processed ${CMAKE_MATCH_1})
    file(STRINGS ${DEFINITION} lines REGEX "=")
    set(records -4)
    foreach(line IN LISTS lines)
        if(line MATCHES "=")
            math(EXPR records "${records} + 1")
        endif()
    endforeach()
    if(processed LESS records)
        set(failed TRUE)
    endif()
endif()
if(NOT status EQUAL 0 OR NOT console MATCHES "\nDone\\.\n")
    set(failed TRUE)
endif()
foreach(problem IN LISTS problems)
    string(FIND "${console}" "${problem}" found)
    if(NOT found EQUAL -1)
        set(failed TRUE)
    endif()
endforeach()

if(failed)
    file(REMOVE ${OUTPUT_DIRECTORY}/${OUTPUT_NAME})
    message("${console}")
    message(FATAL_ERROR "travix could not convert ${DEFINITION} completely (messages above)")
endif()
