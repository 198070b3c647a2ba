# The browser build compiles with Emscripten's own C library, so the host's /usr/include must
# not be searched; the header-only libraries it needs from there are reached through a folder
# that holds only them.
find_path(SS_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SS_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
set(SS_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${SS_HOST_INCLUDE})
if(NOT EXISTS ${SS_HOST_INCLUDE}/nlohmann)
  file(CREATE_LINK ${SS_JSON_INCLUDE}/nlohmann ${SS_HOST_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                              ${SS_HOST_INCLUDE})
