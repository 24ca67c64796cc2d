# Python extension benchmark: add(double, double) of a Python component from C++ through a C++
# component's reference (both scopes) and of a C++ component from Python through
# sca.locateservice, against a raw PyObject_Call of the Python function.
if(ORVANE_BUILD_BENCH AND TARGET orvane_sca_python AND TARGET orvane_sca_cpp)
  set(python_bench_app ${CMAKE_CURRENT_BINARY_DIR}/python_app)
  set(python_bench_components ${CMAKE_CURRENT_LIST_DIR}/python_app/bench.python)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/python_app/Bench.composite
    ${python_bench_app}/Bench.composite COPYONLY)
  configure_file(${python_bench_components}/python/adder.py
    ${python_bench_app}/bench.python/python/adder.py COPYONLY)
  orvane_add_cpp_component(python_bench_cpp_components
    COMPOSITE_DIR ${python_bench_components}
    LIBRARY lib/PythonBenchComponents
    SOURCES ${python_bench_components}/AdderImpl.cpp ${python_bench_components}/ForwarderImpl.cpp
    DESTINATION ${python_bench_app}/bench.python)
  orvane_add_bench(NAME python_extension_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/python_extension_bench.cpp
    LIBS orvane_sca_python orvane_sca_cpp Python3::Python)
  target_include_directories(python_extension_bench PRIVATE ${python_bench_components}
    ${PROJECT_SOURCE_DIR}/runtime/extensions/python/src)
  target_compile_definitions(python_extension_bench PRIVATE
    ORVANE_BENCH_INSTALL_ROOT="${ORVANE_STAGE_DIR}"
    ORVANE_BENCH_APP="${python_bench_app}")
  add_dependencies(python_extension_bench python_bench_cpp_components orvane_sca_python_files)
endif()
