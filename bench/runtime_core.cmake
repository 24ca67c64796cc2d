# Runtime core benchmarks: the invocation record and disabled trace lines against baselines.
if(ORVANE_BUILD_BENCH AND TARGET orvane_sca)
  orvane_add_bench(NAME runtime_core_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/runtime_core_bench.cpp
    LIBS orvane_sca)
endif()
