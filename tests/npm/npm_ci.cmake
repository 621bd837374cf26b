# cmake -DNPM=<npm> -DSOURCE=<folder of package.json> -DPREFIX=<folder> -P npm_ci.cmake
# Installs the tests' npm modules at the versions package-lock.json names, running none of their
# install scripts. When the registry cannot be reached, says how to build without the tests that
# need them, which are then skipped.
file(MAKE_DIRECTORY ${PREFIX})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${PREFIX})
execute_process(COMMAND ${NPM} ci --prefix ${PREFIX} --no-audit --no-fund --ignore-scripts
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "npm could not install the tests' modules (see above). Without the npm "
                        "registry, configure with -DTRAVIX_NPM_TESTS=OFF: the tests against npm's "
                        "net-snmp and the SARIF validation are then reported as skipped.")
endif()
# The one install script among them makes the SARIF validator's program executable.
set(validator ${PREFIX}/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool)
if(EXISTS ${validator})
    execute_process(COMMAND chmod u+x ${validator})
endif()
file(TOUCH ${PREFIX}/installed.stamp)
