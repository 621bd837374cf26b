# find_package(travix): the installed programs as travix::travix and travix::travix-check, and
# travix_add_mib().
include(${CMAKE_CURRENT_LIST_DIR}/travixTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/travix.cmake)
