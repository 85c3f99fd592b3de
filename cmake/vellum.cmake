# Build settings shared by every target of the project.

get_filename_component(vellum_source_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(GNUInstallDirs)

# The SDK's two shared libraries, libvellum (the folders that name the
# headers they install) and libvellum-platform, are built where
# VELLUM_SHARED_LIBS is on (the root project's option); elsewhere (a Windows
# DLL, the WebAssembly module, the fuzz build) everything is static.
if(NOT DEFINED VELLUM_SHARED_LIBS)
  set(VELLUM_SHARED_LIBS OFF)
endif()
# Installed headers go into a folder each below this one; a host names
# vellum_host_include_dir in its flags (the CMake package and vellum.pc)
# and includes them as <vellum/folder/file.h>, so that only the vellum/
# prefix can meet a host's own headers.
set(vellum_installed_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/vellum)
set(vellum_host_include_dir ${CMAKE_INSTALL_INCLUDEDIR})
# The server module is loaded by path, never linked, so it is installed off
# the linker's path, in a folder of its own.
set(vellum_module_dir ${CMAKE_INSTALL_LIBDIR}/vellum)

# Every symbol is hidden unless its declaration says otherwise
# (conversions/api.h), as the shared libraries export only what their
# installed headers declare.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_library(vellum_build_flags INTERFACE)
target_compile_options(vellum_build_flags INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${VELLUM_WERROR}>:-Werror>)

if(EMSCRIPTEN)
  # C++ exceptions, which the core's errors are, need to be turned on there.
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
endif()

if("${VELLUM_SANITIZE}" STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif("${VELLUM_SANITIZE}" STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(VELLUM_SANITIZE)
  # OFF, the old switch's value in existing build folders, still means none.
  message(FATAL_ERROR "VELLUM_SANITIZE is address, thread or empty, not '${VELLUM_SANITIZE}'")
endif()

# vellum_header_dir(VARIABLE FOLDER)
# Sets VARIABLE to an include directory in which FOLDER (a path below the
# source root, such as shapes or tests/support) and nothing else is seen:
# the build tree's include/NAME holding a link to it. A product folder's
# headers are seen as "vellum/FOLDER/file.h", as hosts include them once
# installed; those of tests, benchmarks and fuzzers as "FOLDER/file.h". A
# target that has not declared the folder cannot include its headers.
function(vellum_header_dir variable folder)
  string(REPLACE "/" "_" name ${folder})
  set(directory ${CMAKE_BINARY_DIR}/include/${name})
  if(NOT IS_DIRECTORY ${vellum_source_root}/${folder})
    message(FATAL_ERROR "${folder}/ is not there")
  endif()
  if(folder MATCHES "^(tests|bench|fuzz)(/|$)")
    set(link ${directory}/${folder})
  else()
    set(link ${directory}/vellum/${folder})
  endif()
  if(NOT EXISTS ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${vellum_source_root}/${folder} ${link} SYMBOLIC)
  endif()
  set(${variable} ${directory} PARENT_SCOPE)
endfunction()

# vellum_use_headers(TARGET SCOPE FOLDER...)
# Lets TARGET (and with PUBLIC or INTERFACE its users) include the headers
# of each FOLDER.
function(vellum_use_headers target scope)
  foreach(folder IN LISTS ARGN)
    vellum_header_dir(directory ${folder})
    target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${directory}>)
  endforeach()
endfunction()

# vellum_sdk_part(TARGET FOLDER HEADERS...)
# Makes TARGET, the library of FOLDER, a part of what hosts get: its
# HEADERS (the ones a host includes) are installed under the installed
# include folder, and a shared library of the SDK holds its code
# (cmake/sdk.cmake and cmake/install.cmake read the property
# VELLUM_SDK_PARTS).
function(vellum_sdk_part target folder)
  set_target_properties(${target} PROPERTIES VELLUM_FOLDER ${folder} VELLUM_HEADERS "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY VELLUM_SDK_PARTS ${target})
endfunction()

# vellum_add_library(NAME [SDK] SOURCES... [HEADERS headers...] [PUBLIC targets...] [PRIVATE targets...])
# Makes the static library vellum_NAME, with the alias vellum::NAME, of the
# folder NAME, whose headers it and its users see. PUBLIC lists what its
# headers include, PRIVATE what only its sources do. HEADERS (the installed
# ones) or SDK (none installed) make it a part of the SDK (vellum_sdk_part)
# where VELLUM_SHARED_LIBS is on: the shared library libvellum holds it for
# hosts, while the build's own programs and tests link the folder's library.
function(vellum_add_library name)
  cmake_parse_arguments(ARG "SDK" "" "SOURCES;HEADERS;PUBLIC;PRIVATE" ${ARGN})
  add_library(vellum_${name} STATIC ${ARG_SOURCES})
  add_library(vellum::${name} ALIAS vellum_${name})
  target_link_libraries(vellum_${name} PUBLIC ${ARG_PUBLIC} PRIVATE $<BUILD_INTERFACE:vellum_build_flags> ${ARG_PRIVATE})
  vellum_use_headers(vellum_${name} PUBLIC ${name})
  if((ARG_SDK OR ARG_HEADERS) AND VELLUM_SHARED_LIBS)
    vellum_sdk_part(vellum_${name} ${name} ${ARG_HEADERS})
    # Nothing replaces the library's own functions from outside, so g++ may
    # inline them and call them directly inside it, as clang does unasked.
    target_compile_options(vellum_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-semantic-interposition>)
  endif()
endfunction()

# vellum_add_test(NAME SOURCES... [DEPENDS targets...] [LABELS labels...])
# Makes a GoogleTest executable and registers each of its tests with CTest,
# with the given labels (`ctest -L threads`). It sees the headers of its own
# folder and of what it links. The programs of each label are also the
# dependencies of the target LABEL_tests (see vellum_add_label_targets), so
# that a build can make only them.
function(vellum_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vellum_build_flags GTest::gtest GTest::gtest_main ${ARG_DEPENDS})
  file(RELATIVE_PATH folder ${vellum_source_root} ${CMAKE_CURRENT_SOURCE_DIR})
  vellum_use_headers(${name} PRIVATE ${folder})
  if(EMSCRIPTEN)
    # One CTest test per program, run by node without its fetch, which
    # cannot load the program's .wasm from a path.
    # The program works in the machine's own file system (NODERAWFS), where
    # its scratch folders go and its fixtures of the source tree are.
    target_link_options(${name} PRIVATE -sNODERAWFS=1)
    find_program(VELLUM_NODE node REQUIRED)
    add_test(NAME ${name} COMMAND ${VELLUM_NODE} --no-experimental-fetch $<TARGET_FILE:${name}>)
    if(ARG_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  elseif(ARG_LABELS)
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
