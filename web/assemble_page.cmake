# Puts the page together: the template with its style, the worked example and its annotations, the
# engine and its worker script, the page's script and the notices of the bundled libraries, in one
# file.
# -DTEMPLATE -DSTYLE -DEXAMPLE -DANNOTATIONS -DENGINE -DWORKER -DSCRIPT -DNODE_MODULES -DVERSION
# -DOUTPUT
cmake_minimum_required(VERSION 3.16)

file(READ ${TEMPLATE} page)
file(READ ${STYLE} style)
file(READ ${EXAMPLE} example)
file(READ ${ANNOTATIONS} annotations)
file(READ ${ENGINE} engine)
file(READ ${WORKER} worker)
file(READ ${SCRIPT} script)
get_filename_component(example_name ${EXAMPLE} NAME)
get_filename_component(annotations_name ${ANNOTATIONS} NAME)

# Script text ends at the first "</script" and the parser changes state at "<!--": neither may
# stand inside an inline script, nor may "-->" inside the closing comment.
foreach(part engine worker script example annotations)
    string(TOLOWER "${${part}}" lowered)
    string(FIND "${lowered}" "</script" closing)
    string(FIND "${lowered}" "<!--" opening)
    if(NOT closing EQUAL -1 OR NOT opening EQUAL -1)
        message(FATAL_ERROR "The page's ${part} holds '</script' or '<!--', which would end its "
                            "script early")
    endif()
endforeach()
foreach(part example annotations)
    string(REPLACE "&" "&amp;" ${part} "${${part}}")
    string(REPLACE "<" "&lt;" ${part} "${${part}}")
endforeach()

# The licence of every package bundled into the page's script: the bundler's own is not bundled.
file(GLOB notices_found ${NODE_MODULES}/*/LICENSE ${NODE_MODULES}/@*/*/LICENSE)
list(FILTER notices_found EXCLUDE REGEX "/(@esbuild|esbuild)/")
list(SORT notices_found)
set(notices "The page bundles these libraries, whose licences follow.\n")
foreach(notice IN LISTS notices_found)
    file(RELATIVE_PATH package ${NODE_MODULES} ${notice})
    get_filename_component(package ${package} DIRECTORY)
    file(READ ${notice} text)
    string(REPLACE "-->" "- ->" text "${text}")
    string(APPEND notices "\n== ${package}\n${text}")
endforeach()

# The short values first, then each long one in the place of its marker, in the template's order:
# only the template is searched for markers, never what was put in.
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@EXAMPLE_NAME@" "${example_name}" page "${page}")
string(REPLACE "@ANNOTATIONS_NAME@" "${annotations_name}" page "${page}")
set(worker "${engine}\n${worker}")
set(result "")
foreach(marker STYLE EXAMPLE ANNOTATIONS WORKER SCRIPT NOTICES)
    string(TOLOWER ${marker} part)
    string(FIND "${page}" "@${marker}@" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The page's template lacks @${marker}@")
    endif()
    string(SUBSTRING "${page}" 0 ${at} before)
    string(LENGTH "@${marker}@" marker_length)
    math(EXPR after "${at} + ${marker_length}")
    string(SUBSTRING "${page}" ${after} -1 page)
    string(APPEND result "${before}${${part}}")
endforeach()
file(WRITE ${OUTPUT} "${result}${page}")
