# vaelmoor_embed_tree(<out-var> DIR <folder> NAME <function> [DEPENDS ...])
# Generates a C++ source (in the build folder) that defines `vaelmoor::<function>()`,
# returning every file under <folder>; sets <out-var> to that source's path.
function(vaelmoor_embed_tree out_var)
  cmake_parse_arguments(arg "" "DIR;NAME" "DEPENDS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${arg_NAME}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/embed-web.mjs
            ${arg_DIR} ${out} ${arg_NAME}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/embed-web.mjs ${arg_DEPENDS}
    COMMENT "Embedding ${arg_DIR}"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
