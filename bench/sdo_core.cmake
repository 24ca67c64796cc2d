# Data-object core benchmarks: typed access and creation against a struct and a hash map.
if(ORVANE_BUILD_BENCH AND TARGET orvane_sdo)
  orvane_add_bench(NAME sdo_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sdo_core_bench.cpp
    LIBS orvane_sdo)
endif()
