# Build settings shared by every target of the project.

add_library(vellum_build_flags INTERFACE)
target_compile_options(vellum_build_flags INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${VELLUM_WERROR}>:-Werror>)
target_include_directories(vellum_build_flags INTERFACE ${PROJECT_SOURCE_DIR})

if(VELLUM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# vellum_add_library(NAME SOURCES... [DEPENDS targets...])
# Makes the library vellum_NAME with the alias vellum::NAME.
function(vellum_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(vellum_${name} ${ARG_SOURCES})
  add_library(vellum::${name} ALIAS vellum_${name})
  target_link_libraries(vellum_${name} PUBLIC vellum_build_flags ${ARG_DEPENDS})
endfunction()

# vellum_add_test(NAME SOURCES... [DEPENDS targets...])
# Makes a GoogleTest executable and registers each of its tests with CTest.
function(vellum_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vellum_build_flags GTest::gtest GTest::gtest_main ${ARG_DEPENDS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
