# nlohmann's JSON library (Debian's nlohmann-json3-dev), header-only: the programs beside travix
# read and write JSON with it; travix's own conversion does not use it. Its header lives in the
# build machine's /usr/include, which a cross compiler (mingw-w64, aarch64, Emscripten) must not
# search for everything else, so the target's include folder holds a link to the library's own
# folder and nothing more. It throws nothing: an error that would throw ends the program instead,
# and our code parses with the calls that report failure by value.
find_path(TRAVIX_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT TRAVIX_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install Debian's nlohmann-json3-dev "
                        "(bash tools/install-packages.sh build)")
endif()
set(travix_json_links ${PROJECT_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${travix_json_links})
file(CREATE_LINK ${TRAVIX_JSON_INCLUDE}/nlohmann ${travix_json_links}/nlohmann SYMBOLIC)
add_library(travix_json INTERFACE)
target_include_directories(travix_json SYSTEM INTERFACE ${travix_json_links})
target_compile_definitions(travix_json INTERFACE JSON_NOEXCEPTION)
