# Ruby extension benchmark: C++ -> Ruby add through a C++ component's reference and
# Ruby -> C++ through SCA.locateService's proxy, against rb_funcall of the Ruby method on the
# interpreter thread, over the staged Ruby calculator sample.
if(ORVANE_BUILD_BENCH AND TARGET orvane_sca_ruby AND TARGET ruby_calculator_components)
  orvane_add_bench(NAME ruby_extension_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ruby_extension_bench.cpp
    LIBS orvane_sca_ruby orvane_sca_cpp PkgConfig::RUBY)
  target_include_directories(ruby_extension_bench PRIVATE
    ${PROJECT_SOURCE_DIR}/samples/Calculator/ruby/sample.rubycalculator)
  target_compile_options(ruby_extension_bench PRIVATE -Wno-register)
  target_compile_definitions(ruby_extension_bench PRIVATE
    ORVANE_BENCH_INSTALL_ROOT="${ORVANE_STAGE_DIR}"
    ORVANE_BENCH_RUBY_CALCULATOR_ROOT="${ORVANE_STAGE_DIR}/ruby-samples/Calculator")
  add_dependencies(ruby_extension_bench ruby_calculator_components orvane_sca_ruby)
endif()
