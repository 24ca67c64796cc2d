# The composite-service benchmark (wrk and callgrind against the Calculator's composite
# service and a gSOAP peer): a target that runs bench/ws_bench.sh on this build; not part of
# the default build.
if(ORVANE_BUILD_BENCH AND TARGET orvane_sca_ws_service)
  add_custom_target(ws_bench
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/ws_bench.sh ${CMAKE_BINARY_DIR}
    DEPENDS ostrak_http_server orvane_sca_ws_service orvane_sca_ws_dispatcher calculator_components
    USES_TERMINAL
    COMMENT "wrk and callgrind: the Calculator's composite service against gSOAP")
endif()
