# orvane command benchmark: check on the loading benchmark's 200-composite application against
# a process that only loads it; invoke --repeat on the Calculator against C++ proxy calls.
if(ORVANE_BUILD_BENCH AND TARGET orvane AND TARGET core_loader_install_tree
   AND TARGET calculator_components)
  orvane_add_bench(NAME orvane_tool_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/orvane_tool_bench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/runtime_loader_generator.cpp
    LIBS orvane_sca_cpp)
  target_include_directories(orvane_tool_bench PRIVATE
    ${PROJECT_SOURCE_DIR}/samples/Calculator/sample.calculator)
  target_compile_definitions(orvane_tool_bench PRIVATE
    ORVANE_BENCH_ORVANE="$<TARGET_FILE:orvane>"
    ORVANE_BENCH_INSTALL_ROOT="${ORVANE_STAGE_DIR}"
    ORVANE_BENCH_LOADER_INSTALL_ROOT="${CMAKE_BINARY_DIR}/tests/loader/install"
    ORVANE_BENCH_CALCULATOR_ROOT="${ORVANE_STAGE_DIR}/samples/Calculator"
    ORVANE_BENCH_SCRATCH="${CMAKE_BINARY_DIR}/bench/orvane_tool_scratch")
  add_dependencies(orvane_tool_bench orvane core_loader_install_tree calculator_components)
endif()
