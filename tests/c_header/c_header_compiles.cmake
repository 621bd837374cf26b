# travix-dump -f c's header, for examples/router.def, 20,000 generated records and an annotated
# file (a case of tests/dump_cases), compiled as
# C99 and as C++ with -Wall -Wextra -pedantic -Werror by every compiler of the machine that the
# header promises to suit (those missing are named); the host's gcc and clang also run it, which
# checks the table's order.
#   cmake -DDUMP=<travix-dump> -DGENERATE=<generate_definitions> -DROUTER=<router.def>
#         -DANNOTATED=<case folder with input.def and input.toml> -DSOURCE=<use_header.c.in>
#         -DWORK_DIR=<scratch> -P c_header_compiles.cmake
cmake_policy(SET CMP0057 NEW)
cmake_policy(SET CMP0007 NEW)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${GENERATE} 20000 1 OUTPUT_FILE ${WORK_DIR}/bench.def
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "generate_definitions failed (${status})")
endif()

# name, definition file, module name, annotations file (or none)
set(headers "router|${ROUTER}|ACME-ROUTER-MIB|" "bench|${WORK_DIR}/bench.def|BENCH-MIB|"
            "annotated|${ANNOTATED}/input.def|ACME-PORT-MIB|${ANNOTATED}/input.toml")
# gcc and g++ come with the build's packages; clang, mingw-w64 and the cross compilers with CI's.
set(required gcc g++)
set(hosts gcc clang g++ clang++)
set(cross x86_64-w64-mingw32-gcc aarch64-linux-gnu-gcc s390x-linux-gnu-gcc
          x86_64-w64-mingw32-g++ aarch64-linux-gnu-g++ s390x-linux-gnu-g++)
set(missing "")
foreach(compiler IN LISTS hosts cross)
    find_program(path_${compiler} ${compiler})
    if(NOT path_${compiler})
        if(compiler IN_LIST required)
            message(FATAL_ERROR "${compiler} is not installed (tools/packages/build.list)")
        endif()
        list(APPEND missing ${compiler})
    endif()
endforeach()

foreach(row IN LISTS headers)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 definition)
    list(GET fields 2 module)
    list(GET fields 3 annotations)
    set(annotate "")
    if(annotations)
        set(annotate --annotations ${annotations})
    endif()
    string(REPLACE "-" "_" PREFIX ${module})
    string(TOLOWER ${PREFIX} TYPE)
    set(HEADER ${name}.h)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1765584000
                            ${DUMP} -f c -m ${module} ${annotate} -o ${WORK_DIR}/${HEADER}
                            ${definition}
                    RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "travix-dump -f c ${definition}: ${status} ${err}")
    endif()
    # The first row's name, which the program holds to row 0 and its number.
    file(STRINGS ${WORK_DIR}/${HEADER} first REGEX "^#define ${PREFIX}_[a-z][A-Za-z0-9]* 0$")
    if(NOT first)
        message(FATAL_ERROR "the ${name} header names no row 0")
    endif()
    string(REGEX REPLACE "^#define ${PREFIX}_([A-Za-z0-9]+) 0$" "\\1" FIRST "${first}")
    configure_file(${SOURCE} ${WORK_DIR}/use_${name}.c @ONLY)
    configure_file(${SOURCE} ${WORK_DIR}/use_${name}.cpp @ONLY)
    foreach(compiler IN LISTS hosts cross)
        if(NOT path_${compiler})
            continue()
        endif()
        if(compiler MATCHES "\\+\\+$")
            set(flags -x c++ -std=c++11 use_${name}.cpp)
        else()
            set(flags -std=c99 use_${name}.c)
        endif()
        if(compiler IN_LIST hosts)
            set(what -o use_${name}_${compiler})
        else()
            set(what -c -o use_${name}_${compiler}.o)
        endif()
        execute_process(COMMAND ${path_${compiler}} -Wall -Wextra -pedantic -Werror ${flags} ${what}
                        WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out
                        ERROR_VARIABLE out)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${compiler} on the ${name} header: ${out}")
        endif()
        if(compiler IN_LIST hosts)
            execute_process(COMMAND ${WORK_DIR}/use_${name}_${compiler}
                            RESULT_VARIABLE status OUTPUT_VARIABLE ran)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "the ${name} header built by ${compiler}: ${ran}")
            endif()
        endif()
    endforeach()
    message("${name}: ${ran}")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
if(missing)
    message("not installed, so not tried: ${missing}")
endif()
