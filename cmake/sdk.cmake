# The SDK's drawing library, libvellum.so.1: the code of every folder that
# names the headers it installs (vellum_sdk_part), the picture and its
# shapes, the Cairo canvas, the COM helpers and the canvas's automation
# adapter, in one shared library beside libvellum-platform.so.1. The folder
# libraries stay the build's own structure: its programs and tests link
# them, hosts link this.
#
# It exports what the installed headers declare (conversions/api.h marks
# it) and nothing else: its version script keeps local what the compiler
# makes visible on its own, such as the standard library's template
# instances, so that the exported set does not follow the optimisation.
# tests/sdk/ compares that set with the list kept there.

get_property(sdk_parts GLOBAL PROPERTY VELLUM_SDK_PARTS)
add_library(vellum_sdk SHARED)
add_library(Vellum::Vellum ALIAS vellum_sdk)
foreach(part IN LISTS sdk_parts)
  get_target_property(type ${part} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_sources(vellum_sdk PRIVATE $<TARGET_OBJECTS:${part}>)
    # What the part's own code links (Cairo, the platform), not the part again.
    target_link_libraries(vellum_sdk PRIVATE $<BUILD_INTERFACE:${part}>)
  endif()
endforeach()
# A host of the installed headers needs C++20 and the platform; Cairo's
# context is only named there (canvas/cairo_canvas.h), so Cairo stays the
# library's own.
target_compile_features(vellum_sdk INTERFACE cxx_std_20)
target_include_directories(vellum_sdk INTERFACE $<INSTALL_INTERFACE:${vellum_host_include_dir}>)
target_link_libraries(vellum_sdk PUBLIC vellum::platform)
set(sdk_version_script ${vellum_source_root}/cmake/libvellum.map)
target_link_options(vellum_sdk PRIVATE LINKER:--version-script=${sdk_version_script} LINKER:--no-undefined)
set_target_properties(vellum_sdk PROPERTIES
  OUTPUT_NAME vellum
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  EXPORT_NAME Vellum
  LINK_DEPENDS ${sdk_version_script})
