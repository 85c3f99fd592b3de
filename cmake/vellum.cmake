# Build settings shared by every target of the project.

add_library(vellum_build_flags INTERFACE)
target_compile_options(vellum_build_flags INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${VELLUM_WERROR}>:-Werror>)
target_include_directories(vellum_build_flags INTERFACE ${PROJECT_SOURCE_DIR})

if("${VELLUM_SANITIZE}" STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif("${VELLUM_SANITIZE}" STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT "${VELLUM_SANITIZE}" STREQUAL "")
  message(FATAL_ERROR "VELLUM_SANITIZE is address, thread or empty, not '${VELLUM_SANITIZE}'")
endif()

# vellum_add_library(NAME SOURCES... [DEPENDS targets...])
# Makes the library vellum_NAME with the alias vellum::NAME.
function(vellum_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(vellum_${name} ${ARG_SOURCES})
  add_library(vellum::${name} ALIAS vellum_${name})
  target_link_libraries(vellum_${name} PUBLIC vellum_build_flags ${ARG_DEPENDS})
endfunction()

# vellum_add_test(NAME SOURCES... [DEPENDS targets...] [LABELS labels...])
# Makes a GoogleTest executable and registers each of its tests with CTest,
# with the given labels (`ctest -L threads`). The programs of each label are
# also the dependencies of the target LABEL_tests (see vellum_add_label_targets),
# so that a build can make only them.
function(vellum_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vellum_build_flags GTest::gtest GTest::gtest_main ${ARG_DEPENDS})
  if(ARG_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
  foreach(label IN LISTS ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY vellum_labels ${label})
    set_property(GLOBAL APPEND PROPERTY vellum_label_${label} ${name})
  endforeach()
endfunction()

# Makes LABEL_tests for each label given to vellum_add_test; called once,
# after the last test.
function(vellum_add_label_targets)
  get_property(labels GLOBAL PROPERTY vellum_labels)
  list(REMOVE_DUPLICATES labels)
  foreach(label IN LISTS labels)
    get_property(programs GLOBAL PROPERTY vellum_label_${label})
    add_custom_target(${label}_tests)
    add_dependencies(${label}_tests ${programs})
  endforeach()
endfunction()
