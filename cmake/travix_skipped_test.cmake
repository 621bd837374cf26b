# travix_add_skipped_test(<name> <reason>): a test that cannot run here (a tool or build it needs
# is missing) is listed under its own name and reported as skipped, never left out.
function(travix_add_skipped_test name reason)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
    message(STATUS "${name} is skipped: ${reason}")
endfunction()
