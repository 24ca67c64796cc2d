# The engine benchmark (wrk against ostrak_http_server and a gSOAP peer): a target that runs
# bench/ostrak_bench.sh on this build; not part of the default build.
if(ORVANE_BUILD_BENCH AND TARGET ostrak_http_server)
  add_custom_target(ostrak_bench
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/ostrak_bench.sh ${CMAKE_BINARY_DIR}
    DEPENDS ostrak_http_server ostrak_echo_service
    USES_TERMINAL
    COMMENT "wrk: ostrak_http_server against gSOAP")
endif()
