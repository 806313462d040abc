# vaelmoor_windows_executable(<target>): makes <target> the Windows program
# VaelmoorCompanion.exe: GUI subsystem (no console window), icon group 1 drawn at build time
# by host/resources/make-icon.mjs, the version block with the product name, the manifest.
enable_language(RC)

function(vaelmoor_windows_executable target)
  set(res_dir ${CMAKE_CURRENT_SOURCE_DIR}/resources)
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(VAELMOOR_ICON_FILE ${gen_dir}/vaelmoor.ico)
  set(VAELMOOR_MANIFEST_FILE ${gen_dir}/vaelmoor.manifest)
  set(VAELMOOR_VERSION ${PROJECT_VERSION})
  set(VAELMOOR_VERSION_COMMAS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  configure_file(${res_dir}/vaelmoor.manifest ${VAELMOOR_MANIFEST_FILE} @ONLY)
  configure_file(${res_dir}/vaelmoor.rc.in ${gen_dir}/vaelmoor.rc @ONLY)

  add_custom_command(
    OUTPUT ${VAELMOOR_ICON_FILE}
    COMMAND ${NODE_EXECUTABLE} ${res_dir}/make-icon.mjs ${VAELMOOR_ICON_FILE}
    DEPENDS ${res_dir}/make-icon.mjs
    COMMENT "Drawing the program icon"
    VERBATIM)
  set_source_files_properties(${gen_dir}/vaelmoor.rc PROPERTIES
    OBJECT_DEPENDS "${VAELMOOR_ICON_FILE};${VAELMOOR_MANIFEST_FILE}")

  target_sources(${target} PRIVATE ${gen_dir}/vaelmoor.rc)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME VaelmoorCompanion WIN32_EXECUTABLE ON)
endfunction()
