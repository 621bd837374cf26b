# Stands in for tests that were not built, so a test run fails and says why instead of passing.
#   cmake -DREASON=<text> -P failing_test.cmake
message(FATAL_ERROR "${REASON}")
