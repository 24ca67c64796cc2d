# The cluster benchmark (wrk against the Calculator's composite service served by one engine
# process, by four sharing the port and by four behind haproxy): a target that runs
# bench/cluster_bench.sh on this build; not part of the default build.
if(ORVANE_BUILD_BENCH AND TARGET orvane_sca_ws_service)
  add_custom_target(cluster_bench
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/cluster_bench.sh ${CMAKE_BINARY_DIR}
    DEPENDS ostrak_http_server orvane_sca_ws_service orvane_sca_ws_dispatcher calculator_components
            orvane_deploy
    USES_TERMINAL
    COMMENT "wrk: one engine process against four, with --reuse-port and behind haproxy")
endif()
