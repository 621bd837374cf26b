# travix_add_mib(<target> DEFINITION <definition file> OUTPUT <MIB file> [CHECK ON|OFF]
#                [BASELINE <released definition file, MIB or strict module>]
#                [FORMAT smiv2|identifiers|tree|json|c] [MODULE <name>] [PREFIX <prefix>]
#                [ANNOTATIONS <annotations file>])
#
# Adds <target>, built by default, that converts the definition file into the MIB file with
# travix::travix whenever the definition file (or travix) has changed. A relative DEFINITION is
# taken from the current source directory, a relative OUTPUT from the current binary directory.
# travix runs in the MIB file's directory, so the module's "--file:" line holds the bare file
# name and not a path of the build machine.
#
# First travix::travix-check checks the definition file: its findings are shown in the build
# output, and an error (a name SNMP tools refuse or misread, a record that would not reach the
# MIB) fails the build before anything is converted. CHECK OFF lets those findings pass for this
# target; the variable TRAVIX_CHECK set to OFF (e.g. -DTRAVIX_CHECK=OFF) for every target.
# BASELINE names what was released last, relative to the current source directory: its
# definition file, the MIB travix wrote or the module travix-dump wrote. The build then fails
# when a released OID moved, was given to another name or is gone, with every form and with
# CHECK OFF too: a MIB that moves a released OID makes managers read wrong values.
#
# travix itself always exits with status 0; the build step fails instead when travix reports
# anything but a clean run (see travix_run.cmake), and the incomplete MIB file is removed.
#
# FORMAT writes the file with travix::travix-dump instead: FORMAT smiv2 a strict SMIv2 module, named
# MODULE (by default from the enterprise and unit names), every descriptor after PREFIX.
# travix-dump checks the file as travix-check does and writes nothing when it finds an error: a
# strict module cannot be written from such a file, so CHECK OFF is refused with FORMAT (and
# TRAVIX_CHECK leaves FORMAT targets checked). With BASELINE it also refuses a file that moves a
# released OID. LAST-UPDATED is SOURCE_DATE_EPOCH where the build sets it, or the newest
# revision of the annotations file.
#
# ANNOTATIONS (with FORMAT; relative to the current source directory) names the TOML file of
# descriptions, units, access, syntaxes, ranges and named numbers that travix-dump writes into
# the module; the module is rebuilt when it changes, and a mistake in it fails the build.
set_property(GLOBAL PROPERTY TRAVIX_RUN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/travix_run.cmake)

function(travix_add_mib target)
    cmake_parse_arguments(PARSE_ARGV 1 mib ""
                          "DEFINITION;OUTPUT;CHECK;BASELINE;FORMAT;MODULE;PREFIX;ANNOTATIONS" "")
    if(NOT mib_DEFINITION OR NOT mib_OUTPUT OR mib_UNPARSED_ARGUMENTS
       OR ((mib_MODULE OR mib_PREFIX OR mib_ANNOTATIONS) AND NOT mib_FORMAT))
        message(FATAL_ERROR
                "travix_add_mib(<target> DEFINITION <file> OUTPUT <file> [CHECK ON|OFF] "
                "[BASELINE <file>] "
                "[FORMAT smiv2|identifiers|tree|json|c [MODULE <name>] [PREFIX <prefix>] "
                "[ANNOTATIONS <file>]])")
    endif()
    if(mib_FORMAT AND DEFINED mib_CHECK AND NOT mib_CHECK)
        message(FATAL_ERROR
                "travix_add_mib(${target}): CHECK OFF cannot apply to FORMAT ${mib_FORMAT}: "
                "travix-dump writes no module from a file with an error. Leave CHECK out, or "
                "drop FORMAT to convert with travix as it is.")
    endif()
    if(DEFINED mib_CHECK)
        set(check ${mib_CHECK})
    elseif(DEFINED TRAVIX_CHECK)
        set(check ${TRAVIX_CHECK})
    else()
        set(check ON)
    endif()
    set(baseline "")
    set(baseline_depends "")
    if(mib_BASELINE)
        get_filename_component(baseline ${mib_BASELINE} ABSOLUTE
                               BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        set(baseline_depends ${baseline})
    endif()
    # With CHECK OFF, travix-check still runs when there is a baseline: it is never dropped.
    set(check_program "")
    set(check_depends "")
    if(check OR baseline)
        set(check_program $<TARGET_FILE:travix::travix-check>)
        set(check_depends travix::travix-check ${baseline_depends})
    endif()
    if(check)
        set(findings_fail ON)
    else()
        set(findings_fail OFF)
    endif()
    get_filename_component(definition ${mib_DEFINITION} ABSOLUTE
                           BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(output ${mib_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    get_filename_component(output_directory ${output} DIRECTORY)
    get_filename_component(output_name ${output} NAME)
    get_property(run_script GLOBAL PROPERTY TRAVIX_RUN_SCRIPT)

    if(mib_FORMAT)
        set(options -f ${mib_FORMAT})
        if(mib_MODULE)
            list(APPEND options -m ${mib_MODULE})
        endif()
        if(mib_PREFIX)
            list(APPEND options -p ${mib_PREFIX})
        endif()
        if(baseline)
            list(APPEND options --baseline ${baseline})
        endif()
        set(annotations_depends "")
        if(mib_ANNOTATIONS)
            get_filename_component(annotations ${mib_ANNOTATIONS} ABSOLUTE
                                   BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
            list(APPEND options --annotations ${annotations})
            set(annotations_depends ${annotations})
        endif()
        # travix-dump writes the file whole or not at all, and exits 1 on a finding. The last
        # build's file goes first, so that a refused file leaves no module behind, as with travix.
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${output_directory}
            COMMAND ${CMAKE_COMMAND} -E remove -f ${output}
            COMMAND travix::travix-dump ${options} -o ${output} ${definition}
            DEPENDS ${definition} travix::travix-dump ${baseline_depends} ${annotations_depends}
            COMMENT "Generating ${mib_FORMAT} ${mib_OUTPUT} from ${mib_DEFINITION}"
            VERBATIM)
        add_custom_target(${target} ALL DEPENDS ${output})
        return()
    endif()

    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_directory}
        COMMAND ${CMAKE_COMMAND} -DTRAVIX=$<TARGET_FILE:travix::travix>
                -DDEFINITION=${definition} -DOUTPUT_DIRECTORY=${output_directory}
                -DOUTPUT_NAME=${output_name} -DCHECK=${check_program} -DBASELINE=${baseline}
                -DFINDINGS_FAIL=${findings_fail} -P ${run_script}
        DEPENDS ${definition} travix::travix ${check_depends} ${run_script}
        COMMENT "Generating MIB ${mib_OUTPUT} from ${mib_DEFINITION}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
