# Debian packages of what cmake/install.cmake installs, made by CPack (see
# scripts/package.sh): the runtime libraries with the server module, the
# development files, and the tools. Dependencies on Debian's packages come
# from dpkg-shlibdeps; the only maintainer scripts are CPack's ldconfig
# calls and the ldconfig trigger, which need no network.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumserver)
set(CPACK_PACKAGE_VENDOR "VellumServer developers")
set(CPACK_PACKAGE_CONTACT "VellumServer developers <vellumserver@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries, needed by the module and the tools, are found in the
# build (dependencies on their package are stated below).
get_property(host_libraries GLOBAL PROPERTY VELLUM_HOST_LIBRARIES)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "")
foreach(target IN LISTS host_libraries)
  get_target_property(directory ${target} BINARY_DIR)
  list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${directory})
endforeach()
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${vellum_runtime_package})
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "VellumServer: vector picture document model and automation server
VellumServer keeps a small vector drawing of circles, ellipses, lines and
rectangles as the document model of a drawing editor. This package holds
the shared libraries that hosts link (the picture and its files, the Cairo
canvas, COM and OLE automation on Linux) and the automation server module
libVellumServer.so, which `vellum register` registers.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${vellum_source_root}/packaging/triggers)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${vellum_dev_package})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_DEV_DESCRIPTION "VellumServer: development files
VellumServer keeps a small vector drawing of circles, ellipses, lines and
rectangles as the document model of a drawing editor. This package holds
the headers, the CMake package (find_package(VellumServer)), the
pkg-config files and an example host.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${vellum_tools_package})
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "VellumServer: command-line tools
VellumServer keeps a small vector drawing of circles, ellipses, lines and
rectangles as the document model of a drawing editor. This package holds
the vellum command, which renders and inspects picture files and
registers the automation server module.")

include(CPack)
