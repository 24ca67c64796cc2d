# Model loading benchmark: getSystem over generated applications of 100 and 200 composites,
# against libxml2 parsing the same files. Uses the test installation tree (test extension).
if(ORVANE_BUILD_BENCH AND TARGET core_loader_install_tree)
  orvane_add_bench(NAME runtime_loader_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/runtime_loader_bench.cpp
      ${CMAKE_CURRENT_LIST_DIR}/runtime_loader_generator.cpp
    LIBS orvane_sca LibXml2::LibXml2)
  target_compile_definitions(runtime_loader_bench PRIVATE
    ORVANE_BENCH_INSTALL_ROOT="${CMAKE_BINARY_DIR}/tests/loader/install"
    ORVANE_BENCH_SCRATCH="${CMAKE_BINARY_DIR}/bench/runtime_loader_scratch")
  add_dependencies(runtime_loader_bench core_loader_install_tree)
endif()
