# Build helpers shared by every library, test and benchmark of the tree.

# orvane_public_headers(TARGET ROOT <dir> FILES <header>...)
# Installs the headers under include/ (paths relative to ROOT) and stages the same
# tree in ${ORVANE_STAGE_DIR}/include, which consumers of TARGET compile against.
function(orvane_public_headers target)
  cmake_parse_arguments(ARG "" "ROOT" "FILES" ${ARGN})
  set(staged)
  foreach(header ${ARG_FILES})
    get_filename_component(header ${header} ABSOLUTE)
    file(RELATIVE_PATH rel ${ARG_ROOT} ${header})
    get_filename_component(rel_dir ${rel} DIRECTORY)
    install(FILES ${header} DESTINATION include/${rel_dir})
    set(out ${ORVANE_STAGE_DIR}/include/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${header} ${out}
      DEPENDS ${header} VERBATIM)
    list(APPEND staged ${out})
  endforeach()
  # A target may stage several header sets (one per part of a library).
  string(MD5 set_id "${ARG_FILES}")
  string(SUBSTRING ${set_id} 0 8 set_id)
  add_custom_target(${target}_headers_${set_id} DEPENDS ${staged})
  add_dependencies(${target} ${target}_headers_${set_id})
  target_include_directories(${target} PRIVATE ${ARG_ROOT}
    INTERFACE $<BUILD_INTERFACE:${ORVANE_STAGE_DIR}/include> $<INSTALL_INTERFACE:include>)
  _orvane_header_check(${target} ${set_id} ${ARG_ROOT} ${ARG_FILES})
endfunction()

# Every public header must compile on its own, from the staged tree, as a user includes it:
# one translation unit per header, each including it twice (the second include proves the
# guard). A header written for C callers (it has a C-linkage guard: __cplusplus or the
# engine's OSTRAK_EXTERN_C_BEGIN) must also compile as C99.
function(_orvane_header_check target set_id root)
  set(check_dir ${CMAKE_CURRENT_BINARY_DIR}/header_check/${target}_${set_id})
  set(sources)
  foreach(header ${ARGN})
    get_filename_component(header ${header} ABSOLUTE)
    file(RELATIVE_PATH rel ${root} ${header})
    string(MAKE_C_IDENTIFIER ${rel} id)
    set(line "#include <${rel}>\n#include <${rel}>\n")
    file(CONFIGURE OUTPUT ${check_dir}/${id}.cpp CONTENT "${line}")
    list(APPEND sources ${check_dir}/${id}.cpp)
    file(STRINGS ${header} c_linkage REGEX "__cplusplus|OSTRAK_EXTERN_C_BEGIN" LIMIT_COUNT 1)
    if(c_linkage)
      file(CONFIGURE OUTPUT ${check_dir}/${id}.c CONTENT "${line}")
      list(APPEND sources ${check_dir}/${id}.c)
    endif()
  endforeach()
  set(check ${target}_header_check_${set_id})
  add_library(${check} OBJECT ${sources})
  set_target_properties(${check} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
  target_compile_options(${check} PRIVATE $<$<COMPILE_LANGUAGE:C>:-pedantic-errors>)
  # Linking gives the library's usage requirements and orders the check after every header
  # the library (and what it links) stages.
  target_link_libraries(${check} PRIVATE ${target})
endfunction()

# orvane_add_test(NAME <name> LABEL <label> SOURCES <src>... [LIBS <lib>...])
# A GoogleTest program whose tests CTest discovers one by one.
function(orvane_add_test)
  cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${ARG_NAME}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# orvane_add_bench(NAME <name> SOURCES <src>... [LIBS <lib>...])
function(orvane_add_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
endfunction()
