# C++ extension benchmark: add(double, double) through locateService's proxy into a stateless
# and a composite-scoped component against a direct virtual call, and the Calculator client's
# start-up against starting a trivial program.
if(ORVANE_BUILD_BENCH AND TARGET orvane_sca_cpp AND TARGET calculator_client)
  set(cpp_bench_app ${CMAKE_CURRENT_BINARY_DIR}/cpp_app)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/cpp_app/Bench.composite ${cpp_bench_app}/Bench.composite
    COPYONLY)
  orvane_add_cpp_component(cpp_bench_components
    COMPOSITE_DIR ${CMAKE_CURRENT_LIST_DIR}/cpp_app/bench.components
    LIBRARY lib/BenchComponents
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/cpp_app/bench.components/AdderImpl.cpp
    DESTINATION ${cpp_bench_app}/bench.components)
  orvane_add_bench(NAME cpp_extension_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/cpp_extension_bench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/cpp_app/bench.components/AdderImpl.cpp
    LIBS orvane_sca_cpp)
  target_include_directories(cpp_extension_bench PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/cpp_app/bench.components)
  target_compile_definitions(cpp_extension_bench PRIVATE
    ORVANE_BENCH_INSTALL_ROOT="${ORVANE_STAGE_DIR}"
    ORVANE_BENCH_APP="${cpp_bench_app}"
    ORVANE_BENCH_CALCULATOR_CLIENT="$<TARGET_FILE:calculator_client>"
    ORVANE_BENCH_CALCULATOR_ROOT="${ORVANE_STAGE_DIR}/samples/Calculator")
  add_dependencies(cpp_extension_bench cpp_bench_components calculator_client calculator_components)
endif()
