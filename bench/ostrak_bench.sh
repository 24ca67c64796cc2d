#!/usr/bin/env bash
# The engine benchmark: wrk against the echo service of ostrak_http_server and against a gSOAP
# echo server (built here from bench/ostrak_gsoap) over loopback with keep-alive, at 1, 8 and
# 64 connections, single-threaded and with a pool of threads; prints a markdown table with
# the ratio of the engine's throughput to gSOAP's, both measured in this run.
# Usage: bench/ostrak_bench.sh [BUILD_DIR] [SECONDS] [POOL_THREADS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-5}
pool=${3:-8}
server=$build/stage/bin/ostrak_http_server
repository=$build/stage/ostrak
work=$build/bench/ostrak_gsoap
[ -x "$server" ] || { echo "build ostrak_http_server first ($server)" >&2; exit 1; }

# The gSOAP peer, generated and compiled in the build tree.
mkdir -p "$work"
(cd "$work" && soapcpp2 -c -S -L -x -d "$work" "$here/ostrak_gsoap/echo.h" >/dev/null 2>&1 &&
  cc -O2 -I"$work" -o "$work/echo_server" "$here/ostrak_gsoap/echo_server.c" \
    "$work/soapC.c" "$work/soapServer.c" -lgsoap -lpthread)

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

wait_for() {  # port
  for _ in $(seq 100); do
    (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "server on port $1 did not start" >&2; exit 1
}

# Prints "requests/s p50 p99 errors" for one wrk run.
measure() {  # url connections
  local threads=$(( $2 < 4 ? $2 : 4 ))
  wrk -t"$threads" -c"$2" -d"${seconds}s" --latency -s "$here/ostrak_echo.lua" "$1" | awk '
    /Requests\/sec:/ { rps = $2 }
    /^ +50%/ { p50 = $2 } /^ +99%/ { p99 = $2 }
    /Non-2xx/ { errors += $NF } /Socket errors/ { errors += 1 }
    END { printf "%s %s %s %d\n", rps, p50, p99, errors }'
}

echo "| threads | connections | ostrak req/s | p50 | p99 | gSOAP req/s | p50 | p99 | ratio |"
echo "|---|---|---|---|---|---|---|---|---|"
for threads in 1 "$pool"; do
  ostrak_port=$(free_port)
  "$server" -r "$repository" -p "$ostrak_port" -t "$threads" -l 0 >/dev/null &
  pids+=($!)
  gsoap_port=$(free_port)
  "$work/echo_server" "$gsoap_port" "$threads" >/dev/null &
  pids+=($!)
  wait_for "$ostrak_port"; wait_for "$gsoap_port"
  for connections in 1 8 64; do
    read -r o_rps o_p50 o_p99 o_err < <(measure "http://127.0.0.1:$ostrak_port/ostrak/services/EchoService" "$connections")
    read -r g_rps g_p50 g_p99 g_err < <(measure "http://127.0.0.1:$gsoap_port/" "$connections")
    ratio=$(awk -v a="$o_rps" -v b="$g_rps" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    note=""
    [ "$o_err$g_err" = "00" ] || note=" (errors: ostrak $o_err, gSOAP $g_err)"
    echo "| $threads | $connections | $o_rps | $o_p50 | $o_p99 | $g_rps | $g_p50 | $g_p99 | $ratio$note |"
  done
  cleanup; pids=()
done
