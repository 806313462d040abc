# Third-party headers for the Windows cross build, in <build>/_deps/include. The cross
# compiler never sees the build machine's /usr/include: it would mix Linux headers in.
#   vaelmoor_httplib: cpp-httplib's single-file header from Debian's source package, fetched
#                     once per build folder (no TLS, zlib or brotli: loopback only).
#   vaelmoor_json:    nlohmann/json from Debian's nlohmann-json3-dev, linked in by folder.
set(vaelmoor_deps_dir ${CMAKE_BINARY_DIR}/_deps)
set(vaelmoor_deps_include ${vaelmoor_deps_dir}/include)

if(NOT EXISTS ${vaelmoor_deps_include}/httplib.h)
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/tools/fetch-httplib-header.sh ${vaelmoor_deps_dir}
    COMMAND_ERROR_IS_FATAL ANY)
endif()

find_path(vaelmoor_json_root nlohmann/json.hpp
  PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT vaelmoor_json_root)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
file(MAKE_DIRECTORY ${vaelmoor_deps_include})
if(NOT EXISTS ${vaelmoor_deps_include}/nlohmann/json.hpp)
  file(CREATE_LINK ${vaelmoor_json_root}/nlohmann ${vaelmoor_deps_include}/nlohmann SYMBOLIC)
endif()

add_library(vaelmoor_httplib INTERFACE)
target_include_directories(vaelmoor_httplib SYSTEM INTERFACE ${vaelmoor_deps_include})
target_link_libraries(vaelmoor_httplib INTERFACE ws2_32)

add_library(vaelmoor_json INTERFACE)
target_include_directories(vaelmoor_json SYSTEM INTERFACE ${vaelmoor_deps_include})
