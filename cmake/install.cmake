# What `cmake --install` puts under the prefix: the SDK's two shared
# libraries with their headers, a CMake package and vellum.pc for them, the
# server module, the vellum command and vellum-edit with their man pages,
# and examples. Every installed path is relative to the prefix, and every
# installed file finds the others relative to itself, so an unpacked
# package works from wherever it is unpacked. The Debian packages
# (debian/) take their files from here.

include(CMakePackageConfigHelpers)

# The -dev package, whose name also names the folder of the example host.
set(vellum_dev_package libvellum-dev)
set(vellum_tools_package vellum-tools)
set(vellum_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/VellumServer)
set(vellum_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Programs and libraries find the libraries relative to where they are
# ($ORIGIN), so that a prefix can move; in the system prefix the dynamic
# linker finds them by itself, and Debian wants no run path there.
set(vellum_relocatable ON)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(vellum_relocatable OFF)
endif()
# vellum_run_path(TARGET PATH): TARGET finds the libraries at PATH, relative to
# itself, where the installation is relocatable.
function(vellum_run_path target path)
  if(vellum_relocatable)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${path}")
  endif()
endfunction()
file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH module_to_lib ${CMAKE_INSTALL_PREFIX}/${vellum_module_dir} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH pkgconfig_to_prefix ${CMAKE_INSTALL_PREFIX}/${vellum_pkgconfig_dir} ${CMAKE_INSTALL_PREFIX})
foreach(path IN ITEMS bin_to_lib module_to_lib pkgconfig_to_prefix)
  string(REGEX REPLACE "/$" "" ${path} ${${path}})
endforeach()

# vellum.automation and vellum.error_log, in their Python's package folder.
file(RELATIVE_PATH python_to_lib ${CMAKE_INSTALL_PREFIX}/${VELLUM_PYTHON_DIR}/vellum ${CMAKE_INSTALL_FULL_LIBDIR})
vellum_run_path(vellum_python "$ORIGIN/${python_to_lib}")
vellum_run_path(vellum_python_error_log "$ORIGIN/${python_to_lib}")

# The headers of every part, each folder's below the installed include
# folder. Where they go is said here alone, so that moving them below
# another prefix is one change.
get_property(sdk_parts GLOBAL PROPERTY VELLUM_SDK_PARTS)
foreach(part IN LISTS sdk_parts)
  get_target_property(folder ${part} VELLUM_FOLDER)
  get_target_property(headers ${part} VELLUM_HEADERS)
  if(headers)
    list(TRANSFORM headers PREPEND ${vellum_source_root}/${folder}/)
    install(FILES ${headers} DESTINATION ${vellum_installed_include_dir}/${folder} COMPONENT dev)
  endif()
endforeach()
# The export macro that those headers include.
install(FILES ${vellum_source_root}/conversions/api.h DESTINATION ${vellum_installed_include_dir}/conversions
  COMPONENT dev)

# The libraries, and the names of what a host links: Vellum::Vellum, with
# Vellum::platform (the platform alone), Vellum::platform_api and
# Vellum::interfaces (headers) for a host that wants less.
# Each goes into its own component, as into its own package (debian/rules).
vellum_run_path(vellum_sdk "$ORIGIN")
vellum_run_path(vellum_platform "$ORIGIN")
install(TARGETS vellum_sdk EXPORT VellumServerTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT dev)
install(TARGETS vellum_platform vellum_platform_api vellum_server_interfaces EXPORT VellumServerTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT platform NAMELINK_COMPONENT dev)
install(EXPORT VellumServerTargets NAMESPACE Vellum:: DESTINATION ${vellum_cmake_dir} COMPONENT dev)
configure_package_config_file(${vellum_source_root}/cmake/VellumServerConfig.cmake.in
  ${CMAKE_BINARY_DIR}/cmake/VellumServerConfig.cmake
  INSTALL_DESTINATION ${vellum_cmake_dir}
  PATH_VARS vellum_module_dir)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/VellumServerConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/VellumServerConfig.cmake ${CMAKE_BINARY_DIR}/cmake/VellumServerConfigVersion.cmake
  DESTINATION ${vellum_cmake_dir} COMPONENT dev)
configure_file(${vellum_source_root}/cmake/vellum.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/vellum.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/vellum.pc DESTINATION ${vellum_pkgconfig_dir} COMPONENT dev)

# The server module, which the registry names, with the command that
# registers it.
vellum_run_path(vellum_server_module "$ORIGIN/${module_to_lib}")
install(TARGETS vellum_server_module LIBRARY DESTINATION ${vellum_module_dir} COMPONENT tools NAMELINK_SKIP)

if(TARGET vellum-edit)
  vellum_run_path(vellum-edit "$ORIGIN/${bin_to_lib}")
  install(TARGETS vellum-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  install(FILES ${vellum_source_root}/gtk_shell/vellum-edit.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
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
  vellum_run_path(vellum "$ORIGIN/${bin_to_lib}")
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
