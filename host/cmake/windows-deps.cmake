# Third-party headers for the Windows cross build, in <build>/_deps/include. The cross
# compiler never sees the build machine's /usr/include: it would mix Linux headers in, so only
# the two header-only libraries are linked into a private folder:
#   vaelmoor_boost: Boost (Beast, Asio) from Debian's libboost1.81-dev
#   vaelmoor_json:  nlohmann/json from Debian's nlohmann-json3-dev
set(vaelmoor_deps_dir ${CMAKE_BINARY_DIR}/_deps)
set(vaelmoor_deps_include ${vaelmoor_deps_dir}/include)
file(MAKE_DIRECTORY ${vaelmoor_deps_include})

function(vaelmoor_link_headers folder probe package)
  find_path(root_${folder} ${probe} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT root_${folder})
    message(FATAL_ERROR "${probe} not found: install ${package}")
  endif()
  if(NOT EXISTS ${vaelmoor_deps_include}/${folder})
    file(CREATE_LINK ${root_${folder}}/${folder} ${vaelmoor_deps_include}/${folder} SYMBOLIC)
  endif()
endfunction()

vaelmoor_link_headers(boost boost/beast.hpp libboost1.81-dev)
vaelmoor_link_headers(nlohmann nlohmann/json.hpp nlohmann-json3-dev)

add_library(vaelmoor_boost INTERFACE)
target_include_directories(vaelmoor_boost SYSTEM INTERFACE ${vaelmoor_deps_include})

add_library(vaelmoor_json INTERFACE)
target_include_directories(vaelmoor_json SYSTEM INTERFACE ${vaelmoor_deps_include})
