#!/usr/bin/env bash
# The composite-service benchmark: wrk against the Calculator's composite service add over the
# whole path (engine, dispatcher, composite-service library, data-object conversion, C++
# component) and against a gSOAP add server (built here from bench/ws_gsoap) over loopback
# with keep-alive, at 1, 8 and 64 connections with 1 and POOL worker threads; then the
# instructions per request of both servers under callgrind. Prints markdown tables with the
# ratios to gSOAP, all measured in this run.
# Usage: bench/ws_bench.sh [BUILD_DIR] [SECONDS] [POOL_THREADS] [CALLGRIND_REQUESTS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-5}
pool=${3:-8}
counted=${4:-2000}
stage=$build/stage
server=$stage/bin/ostrak_http_server
work=$build/bench/ws_gsoap
[ -x "$server" ] || { echo "build ostrak_http_server first ($server)" >&2; exit 1; }
[ -f "$stage/extensions/ws/lib/liborvane_sca_ws_service.so" ] || {
  echo "build orvane_sca_ws_service first" >&2; exit 1; }

mkdir -p "$work"
(cd "$work" && soapcpp2 -c -S -L -x -d "$work" "$here/ws_gsoap/calculator.h" >/dev/null 2>&1 &&
  cc -O2 -I"$work" -o "$work/calculator_server" "$here/ws_gsoap/calculator_server.c" \
    "$work/soapC.c" "$work/soapServer.c" -lgsoap -lpthread)

export ORVANE_SCACPP=$stage
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

wait_for() {  # port
  for _ in $(seq 600); do
    (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "server on port $1 did not start" >&2; exit 1
}

ostrak_url() { echo "http://127.0.0.1:$1/ostrak/services/CalculatorService"; }

# Posts the add request count times on one kept-alive connection; fails on any wrong answer.
post() {  # url count
  /usr/bin/python3 - "$1" "$2" <<'PYTHON'
import http.client, sys, urllib.parse
url, count = urllib.parse.urlsplit(sys.argv[1]), int(sys.argv[2])
body = ('<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>'
        '<c:add xmlns:c="http://sample/calculator"><c:a>40.5</c:a><c:b>1.5</c:b></c:add>'
        '</s:Body></s:Envelope>')
connection = http.client.HTTPConnection(url.hostname, url.port)
for _ in range(count):
    connection.request("POST", url.path or "/", body, {
        "Content-Type": "text/xml; charset=utf-8",
        "SOAPAction": '"http://sample/calculator#add"'})
    answer = connection.getresponse().read()
    if b">42<" not in answer:
        sys.exit("wrong answer: %r" % answer)
PYTHON
}

# Prints "requests/s p50 p99 errors" for one wrk run.
measure() {  # url connections
  local threads=$(( $2 < 4 ? $2 : 4 ))
  wrk -t"$threads" -c"$2" -d"${seconds}s" --latency -s "$here/ws_add.lua" "$1" | awk '
    /Requests\/sec:/ { rps = $2 }
    /^ +50%/ { p50 = $2 } /^ +99%/ { p99 = $2 }
    /Non-2xx/ { errors += $NF } /Socket errors/ { errors += 1 }
    END { printf "%s %s %s %d\n", rps, p50, p99, errors }'
}

echo "| threads | connections | Orvane req/s | p50 | p99 | gSOAP req/s | p50 | p99 | ratio |"
echo "|---|---|---|---|---|---|---|---|---|"
for threads in 1 "$pool"; do
  ostrak_port=$(free_port)
  "$server" -r "$stage/ostrak" -p "$ostrak_port" -t "$threads" -l 0 >/dev/null 2>&1 &
  pids+=($!)
  gsoap_port=$(free_port)
  "$work/calculator_server" "$gsoap_port" "$threads" >/dev/null &
  pids+=($!)
  wait_for "$ostrak_port"; wait_for "$gsoap_port"
  # The first request starts the runtime and loads the application; check both answer.
  post "$(ostrak_url "$ostrak_port")" 10
  post "http://127.0.0.1:$gsoap_port/" 10
  for connections in 1 8 64; do
    read -r o_rps o_p50 o_p99 o_err < <(measure "$(ostrak_url "$ostrak_port")" "$connections")
    read -r g_rps g_p50 g_p99 g_err < <(measure "http://127.0.0.1:$gsoap_port/" "$connections")
    ratio=$(awk -v a="$o_rps" -v b="$g_rps" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    note=""
    [ "$o_err$g_err" = "00" ] || note=" (errors: Orvane $o_err, gSOAP $g_err)"
    echo "| $threads | $connections | $o_rps | $o_p50 | $o_p99 | $g_rps | $g_p50 | $g_p99 | $ratio$note |"
  done
  cleanup; pids=()
done

# Instructions per request: each server under callgrind with one worker thread, counting
# only while the client posts the requests (after a warm-up that loads the runtime).
count_instructions() {  # orvane|gsoap
  local port out url pid
  port=$(free_port)
  out=$work/callgrind.$1
  rm -f "$out"*
  if [ "$1" = orvane ]; then
    url=$(ostrak_url "$port")
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
      "$server" -r "$stage/ostrak" -p "$port" -t 1 -l 0 >/dev/null 2>&1 &
  else
    url="http://127.0.0.1:$port/"
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
      "$work/calculator_server" "$port" 1 >/dev/null 2>&1 &
  fi
  pid=$!
  pids+=($pid)
  wait_for "$port"
  post "$url" 20
  callgrind_control -i on "$pid" >/dev/null 2>&1
  post "$url" "$counted"
  callgrind_control -i off "$pid" >/dev/null 2>&1
  cleanup; pids=()
  cat "$out"* | awk '/^(summary|totals):/ { if ($2 > most) most = $2 } END { print most + 0 }'
}
if command -v valgrind >/dev/null && command -v callgrind_control >/dev/null; then
  o_instr=$(count_instructions orvane)
  g_instr=$(count_instructions gsoap)
  echo
  echo "| callgrind, $counted requests, 1 thread | Orvane | gSOAP | ratio (gSOAP / Orvane) |"
  echo "|---|---|---|---|"
  awk -v o="$o_instr" -v g="$g_instr" -v n="$counted" 'BEGIN {
    printf "| instructions per request | %.0f | %.0f | %.2f |\n", o / n, g / n, (o > 0 ? g / o : 0) }'
fi
