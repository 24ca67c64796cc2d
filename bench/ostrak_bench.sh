#!/usr/bin/env bash
# The engine benchmark: wrk against the echo service of ostrak_http_server and against a gSOAP
# echo server (built here from bench/ostrak_gsoap) over loopback with keep-alive, at 1, 8 and
# 64 connections, single-threaded and with a pool of threads; prints a markdown table with
# the ratio of the engine's throughput to gSOAP's, both measured in this run, and beside
# them nginx answering the same response as a static body with as many workers (the HTTP
# ceiling of the machine). Then callgrind's count of user-space instructions per request of
# both servers, single-threaded.
# Usage: bench/ostrak_bench.sh [BUILD_DIR] [SECONDS] [POOL_THREADS]
# GSOAP=0 leaves the gSOAP peer out (its columns show "-"): the engine is then measured against
# the nginx ceiling alone. CALLGRIND=0 skips the instruction counts; CALLGRIND_REQUESTS sets N (default 2000): each
# server is measured over N and 3N requests, and the difference, over 2N, is the cost of one
# request without start-up and shutdown. SOAK=1 ends with the server's resident set and open
# descriptors during 10 minutes at 64 connections (SOAK_SECONDS sets the length), sampled after
# the first minute and at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-5}
pool=${3:-8}
callgrind=${CALLGRIND:-1}
gsoap=${GSOAP:-1}
callgrind_requests=${CALLGRIND_REQUESTS:-2000}
server=$build/stage/bin/ostrak_http_server
repository=$build/stage/ostrak
work=$build/bench/ostrak_gsoap
[ -x "$server" ] || { echo "build ostrak_http_server first ($server)" >&2; exit 1; }

# The gSOAP peer, generated and compiled in the build tree.
mkdir -p "$work"
[ "$gsoap" = 1 ] && (cd "$work" && soapcpp2 -c -S -L -x -d "$work" "$here/ostrak_gsoap/echo.h" >/dev/null 2>&1 &&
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

# nginx with `workers` worker processes answering every request with the engine's echo
# response as a static body, from a configuration in the build tree.
start_nginx() {  # port workers
  local dir=$work/nginx-$1
  mkdir -p "$dir/logs"
  printf '%s' "$response" >"$dir/response.xml"
  cat >"$dir/nginx.conf" <<CONF
worker_processes $2;
pid $dir/nginx.pid;
error_log $dir/logs/error.log error;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_requests 100000000;
  server {
    listen 127.0.0.1:$1;
    location / {
      default_type "text/xml; charset=utf-8";
      return 200 '$(cat "$dir/response.xml")';
    }
  }
}
CONF
  nginx -p "$dir" -c "$dir/nginx.conf" -g 'daemon off;' &
  pids+=($!)
}

# The engine's echo response, for nginx to send as it is.
probe_port=$(free_port)
"$server" -r "$repository" -p "$probe_port" -l 0 >/dev/null &
pids+=($!)
wait_for "$probe_port"
response=$(/usr/bin/python3 - "$probe_port" "$here/ostrak_echo.lua" <<'PY'
import re, sys, urllib.request
body = "".join(re.findall(r"'([^']*)'", open(sys.argv[2]).read().split("wrk.body", 1)[1]))
request = urllib.request.Request("http://127.0.0.1:%s/ostrak/services/EchoService" % sys.argv[1],
                                 data=body.encode(), headers={"Content-Type": "text/xml"})
print(urllib.request.urlopen(request).read().decode(), end="")
PY
)
cleanup; pids=()

echo "| threads | connections | ostrak req/s | p50 | p99 | gSOAP req/s | p50 | p99 | ratio | nginx req/s | ostrak / nginx | gSOAP / nginx |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for threads in 1 "$pool"; do
  ostrak_port=$(free_port)
  "$server" -r "$repository" -p "$ostrak_port" -t "$threads" -l 0 >/dev/null &
  pids+=($!)
  gsoap_port=
  if [ "$gsoap" = 1 ]; then
    gsoap_port=$(free_port)
    "$work/echo_server" "$gsoap_port" "$threads" >/dev/null &
    pids+=($!)
  fi
  nginx_port=$(free_port)
  start_nginx "$nginx_port" "$threads"
  wait_for "$ostrak_port"; wait_for "$nginx_port"
  [ -z "$gsoap_port" ] || wait_for "$gsoap_port"
  for connections in 1 8 64; do
    read -r o_rps o_p50 o_p99 o_err < <(measure "http://127.0.0.1:$ostrak_port/ostrak/services/EchoService" "$connections")
    g_rps=- g_p50=- g_p99=- g_err=0
    [ -z "$gsoap_port" ] || read -r g_rps g_p50 g_p99 g_err < <(measure "http://127.0.0.1:$gsoap_port/" "$connections")
    read -r n_rps _ _ n_err < <(measure "http://127.0.0.1:$nginx_port/" "$connections")
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == "-") print "-"; else printf "%.2f", (b > 0 ? a / b : 0) }'; }
    note=""
    [ "$o_err$g_err$n_err" = "000" ] || note=" (errors: ostrak $o_err, gSOAP $g_err, nginx $n_err)"
    gsoap_share=-
    [ "$g_rps" = - ] || gsoap_share=$(ratio "$g_rps" "$n_rps")
    echo "| $threads | $connections | $o_rps | $o_p50 | $o_p99 | $g_rps | $g_p50 | $g_p99 | $(ratio "$o_rps" "$g_rps")$note | $n_rps | $(ratio "$o_rps" "$n_rps") | $gsoap_share |"
  done
  cleanup; pids=()
done

# Resident set of the engine under load: it must not grow between the first minute and the end.
soak() {
  local length=${SOAK_SECONDS:-600} port pid wrk_pid started
  port=$(free_port)
  "$server" -r "$repository" -p "$port" -t "$pool" -l 0 >/dev/null &
  pid=$!
  pids+=($pid)
  wait_for "$port"
  wrk -t4 -c64 -d"${length}s" -s "$here/ostrak_echo.lua" "http://127.0.0.1:$port/ostrak/services/EchoService" \
    >"$work/soak.wrk" &
  wrk_pid=$!
  started=$SECONDS
  sample() {
    echo "| $1 | $(awk '/^VmRSS/ { print $2 " kB" }' /proc/$pid/status) | $(ls /proc/$pid/fd | wc -l) |"
  }
  echo
  echo "| after | resident set | open descriptors |"
  echo "|---|---|---|"
  sleep 60; sample "60 s"
  # The last sample comes while wrk still holds its connections.
  sleep $(( length > 65 ? length - 65 : 0 )); sample "$((SECONDS - started)) s"
  wait "$wrk_pid"
  awk '/Requests\/sec|Non-2xx|Socket errors/' "$work/soak.wrk"
  cleanup; pids=()
}

if [ "$callgrind" = 1 ] && ! command -v valgrind >/dev/null; then
  echo "valgrind not found: no instruction counts" >&2; callgrind=0
fi
if [ "$callgrind" != 1 ]; then
  [ "${SOAK:-0}" != 1 ] || soak
  exit 0
fi

# Sends `count` echo requests over one kept-alive connection.
send_requests() {  # url count
  /usr/bin/python3 - "$1" "$2" "$here/ostrak_echo.lua" <<'PY'
import http.client, re, sys, urllib.parse
url = urllib.parse.urlsplit(sys.argv[1])
body = "".join(re.findall(r"'([^']*)'", open(sys.argv[3]).read().split("wrk.body", 1)[1]))
connection = http.client.HTTPConnection(url.hostname, url.port)
headers = {"Content-Type": "text/xml; charset=utf-8", "SOAPAction": '"urn:orvane:echo#echo"'}
for _ in range(int(sys.argv[2])):
    connection.request("POST", url.path or "/", body=body, headers=headers)
    reply = connection.getresponse()
    reply.read()
    assert reply.status == 200, reply.status
PY
}

# Instructions of one server (ostrak or gsoap) run under callgrind serving `count` requests.
instructions() {  # name count
  local port out pid path
  port=$(free_port)
  out=$work/callgrind.$1.$2
  rm -f "$out"
  if [ "$1" = ostrak ]; then
    path=/ostrak/services/EchoService
    valgrind --tool=callgrind --callgrind-out-file="$out" \
      "$server" -r "$repository" -t 1 -l 0 -p "$port" >/dev/null 2>&1 &
  else
    path=/
    valgrind --tool=callgrind --callgrind-out-file="$out" \
      "$work/echo_server" "$port" 1 >/dev/null 2>&1 &
  fi
  pid=$!
  for _ in $(seq 400); do (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break; sleep 0.05; done
  send_requests "http://127.0.0.1:$port$path" "$2"
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

n=$callgrind_requests
echo
echo "| server | instructions per request (callgrind, user space, single-threaded) |"
echo "|---|---|"
names=(ostrak)
[ "$gsoap" != 1 ] || names+=(gsoap)
for name in "${names[@]}"; do
  one=$(instructions "$name" "$n")
  three=$(instructions "$name" $((3 * n)))
  echo "| $name | $(awk -v a="$one" -v b="$three" -v n="$n" 'BEGIN { printf "%.0f", (b - a) / (2 * n) }') |"
done

[ "${SOAK:-0}" != 1 ] || soak
