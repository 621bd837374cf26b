# Gives three objects of examples/router.def's header the bounds a module that states them would
# give (a size, a range, an enumeration), so that the agent's wrongLength and wrongValue are
# proven over the wire: the module itself states none, and SMI's own bounds cannot be crossed
# by a manager. sysContact SIZE (0..8), ipDefaultTtl (1..255), fanAlarm ok(1) or failed(3).
#   cmake -DIN=<header> -DOUT=<header> -P narrow_bounds.cmake
file(READ ${IN} header)
set(rows
    "sysContact|0, 65535, NULL, 0|0, 8, NULL, 0"
    "ipDefaultTtl|INT32_MIN, INT32_MAX, NULL, 0|1, 255, NULL, 0"
    "fanAlarm|INT32_MIN, INT32_MAX, NULL, 0|1, 3, fan_alarm_values, 2")
foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 from)
    list(GET fields 2 to)
    string(REGEX MATCH "\n    {\"${name}\", [^\n]*" line "${header}")
    string(REPLACE "${from}}" "${to}}" narrowed "${line}")
    if(line STREQUAL "" OR narrowed STREQUAL line)
        message(FATAL_ERROR "no row of ${name} with ${from} in ${IN}")
    endif()
    string(REPLACE "${line}" "${narrowed}" header "${header}")
endforeach()
string(REPLACE "/* Every object, in OID order"
       "static const struct acme_router_mib_enumeration fan_alarm_values[] = {{\"ok\", 1}, {\"failed\", 3}};\n\n/* Every object, in OID order"
       header "${header}")
file(WRITE ${OUT} "${header}")
