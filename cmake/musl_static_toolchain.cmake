# A static x86-64 Linux travix linked against musl (Debian's musl-tools), that runs on any x86-64
# Linux without shared libraries (packaging/static-tarball.sh uses it):
#   cmake -S . -B build-static -DCMAKE_TOOLCHAIN_FILE=cmake/musl_static_toolchain.cmake \
#         -DTRAVIX_TESTS=OFF
#
# musl-tools brings the C library and an option file for gcc that points it at musl, but no C++
# library. travix needs none at run time: it calls C library functions only. So g++ compiles with
# its own C++ headers in front of musl's C headers and links musl statically through that file. Those C++
# headers were configured for glibc and test its version with __GLIBC_PREREQ; defined as false,
# it gives them the answers for a C library that is not glibc. Tests and tools that need the C++
# library (GoogleTest) are built with the system's compiler instead: configure with
# TRAVIX_TESTS=OFF and build the target travix.
set(musl_gcc_options /usr/lib/x86_64-linux-musl/musl-gcc.specs)
if(NOT EXISTS ${musl_gcc_options})
    message(FATAL_ERROR "${musl_gcc_options} not found: install Debian's musl-tools")
endif()
set(CMAKE_CXX_COMPILER g++)
execute_process(COMMAND g++ -dumpversion OUTPUT_VARIABLE gcc_major
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND g++ -dumpmachine OUTPUT_VARIABLE gcc_machine
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_FLAGS_INIT "-specs ${musl_gcc_options} -isystem /usr/include/c++/${gcc_major} \
-isystem /usr/include/${gcc_machine}/c++/${gcc_major} '-D__GLIBC_PREREQ(major,minor)=0'")
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
