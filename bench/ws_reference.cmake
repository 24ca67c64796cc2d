# Composite references over SOAP: a C++ client through GrandLedger's ConversionComponent
# against the engine's client with a kept connection (bench/ws_reference_bench.sh runs it).
if(ORVANE_BUILD_BENCH AND TARGET orvane_sca_ws_reference AND TARGET grandledger_components)
  orvane_add_bench(NAME ws_reference_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ws_reference_bench.cpp
    LIBS orvane_sca_cpp ostrak_engine)
  target_include_directories(ws_reference_bench PRIVATE ${PROJECT_SOURCE_DIR}/samples/GrandLedger)
  add_dependencies(ws_reference_bench grandledger_components orvane_sca_ws_reference orvane_sca_ws_service)
endif()
