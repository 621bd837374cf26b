# toml++ (Debian's libtomlplusplus-dev), header-only: travix-check and travix-dump read the
# annotations file with it; travix's own conversion does not use it. As for the JSON library, the
# header lives in the build machine's /usr/include, which a cross compiler (mingw-w64, aarch64,
# s390x, Emscripten) must not search for everything else, so the target's include folder holds a
# link to the library's own folder and nothing more. Built without exceptions: parse errors come
# back as values.
find_path(TRAVIX_TOML_INCLUDE toml++/toml.h PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT TRAVIX_TOML_INCLUDE)
    message(FATAL_ERROR "toml++/toml.h not found: install Debian's libtomlplusplus-dev "
                        "(bash tools/install-packages.sh build)")
endif()
set(travix_toml_links ${PROJECT_BINARY_DIR}/toml-include)
file(MAKE_DIRECTORY ${travix_toml_links})
file(CREATE_LINK ${TRAVIX_TOML_INCLUDE}/toml++ ${travix_toml_links}/toml++ SYMBOLIC)
add_library(travix_toml INTERFACE)
target_include_directories(travix_toml SYSTEM INTERFACE ${travix_toml_links})
target_compile_definitions(travix_toml INTERFACE TOML_EXCEPTIONS=0 TOML_HEADER_ONLY=1
                                                 TOML_ENABLE_FORMATTERS=0)
