# What `cmake --install` puts under the prefix: the libraries that hosts
# link with their headers, a CMake package and pkg-config files for them,
# the server module, the vellum command with its man page, and examples.
# Every installed path is relative to the prefix, and every installed file
# finds the others relative to itself, so an unpacked package works from
# wherever it is unpacked.

include(CMakePackageConfigHelpers)

# The Debian packages, whose names also name the documentation folders.
set(vellum_runtime_package libvellumserver${PROJECT_VERSION_MAJOR})
set(vellum_dev_package libvellumserver-dev)
set(vellum_tools_package vellum-tools)
set(vellum_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/VellumServer)
set(vellum_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Libraries find each other beside themselves, the module and the programs
# relative to where they are.
file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH module_to_lib ${CMAKE_INSTALL_PREFIX}/${vellum_module_dir} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH pkgconfig_to_prefix ${CMAKE_INSTALL_PREFIX}/${vellum_pkgconfig_dir} ${CMAKE_INSTALL_PREFIX})
foreach(path IN ITEMS bin_to_lib module_to_lib pkgconfig_to_prefix)
  string(REGEX REPLACE "/$" "" ${path} ${${path}})
endforeach()

get_property(host_libraries GLOBAL PROPERTY VELLUM_HOST_LIBRARIES)
foreach(target IN LISTS host_libraries)
  get_target_property(folder ${target} VELLUM_FOLDER)
  get_target_property(headers ${target} VELLUM_HEADERS)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  install(TARGETS ${target} EXPORT VellumServerTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)
  if(headers)
    list(TRANSFORM headers PREPEND ${vellum_source_root}/${folder}/)
    install(FILES ${headers} DESTINATION ${vellum_installed_include_dir}/${folder} COMPONENT dev)
  endif()

  # Its pkg-config file, vellum-NAME.pc, requires those of the libraries
  # its headers include.
  get_target_property(name ${target} EXPORT_NAME)
  get_target_property(uses ${target} INTERFACE_LINK_LIBRARIES)
  set(requires "")
  foreach(used IN LISTS uses)
    if(used MATCHES "^vellum::(.+)$")
      get_target_property(used_name vellum_${CMAKE_MATCH_1} EXPORT_NAME)
      list(APPEND requires vellum-${used_name})
    endif()
  endforeach()
  list(JOIN requires ", " requires)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(libs "")
  else()
    set(libs "-L\${libdir} -l${target}")
  endif()
  configure_file(${vellum_source_root}/cmake/vellum.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/vellum-${name}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/vellum-${name}.pc DESTINATION ${vellum_pkgconfig_dir} COMPONENT dev)
endforeach()

install(EXPORT VellumServerTargets NAMESPACE Vellum:: DESTINATION ${vellum_cmake_dir} COMPONENT dev)
configure_package_config_file(${vellum_source_root}/cmake/VellumServerConfig.cmake.in
  ${CMAKE_BINARY_DIR}/cmake/VellumServerConfig.cmake
  INSTALL_DESTINATION ${vellum_cmake_dir}
  PATH_VARS vellum_module_dir)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/VellumServerConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/VellumServerConfig.cmake ${CMAKE_BINARY_DIR}/cmake/VellumServerConfigVersion.cmake
  DESTINATION ${vellum_cmake_dir} COMPONENT dev)

# The server module, which the registry names.
set_target_properties(vellum_server_module PROPERTIES INSTALL_RPATH "$ORIGIN/${module_to_lib}")
install(TARGETS vellum_server_module LIBRARY DESTINATION ${vellum_module_dir} COMPONENT runtime NAMELINK_SKIP)

if(TARGET vellum-edit)
  set_target_properties(vellum-edit PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  install(TARGETS vellum-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  # Where desktops look for the editor's entry, icon, metainfo and file type.
  set(desktop_files ${vellum_source_root}/gtk_shell/desktop)
  install(FILES ${desktop_files}/org.vellum.Edit.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT tools)
  install(FILES ${desktop_files}/org.vellum.Edit.svg
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps COMPONENT tools)
  install(FILES ${desktop_files}/org.vellum.Edit.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT tools)
  install(FILES ${desktop_files}/org.vellum.Edit.mime.xml RENAME org.vellum.Edit.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages COMPONENT tools)
endif()

if(TARGET vellum)
  set_target_properties(vellum PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  install(TARGETS vellum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  if(TARGET vellum_man_page)
    install(FILES ${VELLUM_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
  endif()
  # File managers' thumbnails of pictures, drawn by vellum render.
  install(FILES ${vellum_source_root}/gtk_shell/desktop/vellum.thumbnailer
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/thumbnailers COMPONENT tools)
  install(FILES ${vellum_source_root}/examples/house.vlp ${vellum_source_root}/examples/sampler.vlp
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${vellum_tools_package}/examples COMPONENT tools)
endif()
install(DIRECTORY ${vellum_source_root}/examples/host
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${vellum_dev_package}/examples COMPONENT dev)

# Each package's copyright and change log, where Debian looks for them.
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${vellum_source_root}/packaging/changelog > ${changelog}
  DEPENDS ${vellum_source_root}/packaging/changelog
  COMMENT "Compressing the change log")
add_custom_target(vellum_changelog ALL DEPENDS ${changelog})
foreach(component IN ITEMS runtime dev tools)
  install(FILES ${vellum_source_root}/packaging/copyright ${changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${vellum_${component}_package} COMPONENT ${component})
endforeach()
