# dendrix copy benchmark: copying request elements under many namespace declarations against
# the same copies under few.
if(ORVANE_BUILD_BENCH AND TARGET ostrak_parser)
  orvane_add_bench(NAME dendrix_copy_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/dendrix_copy_bench.cpp
    LIBS ostrak_parser ostrak_util)
endif()
