# A static x86-64 Linux build of the programs, with the C and C++ libraries linked in, that runs on
# any x86-64 Linux without shared libraries (packaging/static-tarball.sh uses it):
#   cmake -S . -B build-static -DCMAKE_TOOLCHAIN_FILE=cmake/static_toolchain.cmake \
#         -DTRAVIX_TESTS=OFF
#
# glibc and libstdc++ link statically with g++ -static. The programs call nothing that glibc can
# only serve through shared modules (no name service, no iconv, no dlopen), so the binaries need
# no file of the system they run on: they run in a root that holds nothing but the tarball.
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
