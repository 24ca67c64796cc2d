#!/usr/bin/env bash
# The cluster benchmark: wrk at 64 kept-alive connections against the Calculator's composite
# service add (bench/ws_add.lua), served by one ostrak_http_server process with 8 threads, by
# 4 processes x 2 threads sharing the port (--reuse-port), and by 4 processes x 2 threads
# behind haproxy, all started with the install tree's deploy/run-cluster in this run. Prints a
# markdown table: requests per second, p50, p99, CPU time per request (user and system time
# over the measurement, of the engine processes and of haproxy where it runs) and the ratio
# of requests per second to the one process.
# Usage: bench/cluster_bench.sh [BUILD_DIR] [SECONDS] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-5}
rounds=${3:-1}
stage=$build/stage
run_cluster=$stage/deploy/run-cluster
[ -x "$run_cluster" ] || { echo "build the tree first ($run_cluster)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed (scripts/setup)" >&2; exit 1; }
command -v haproxy >/dev/null || { echo "haproxy is not installed (scripts/setup)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane_cluster_bench.XXXXXX")
running=()
cleanup() {
  for options in "${running[@]}"; do
    # shellcheck disable=SC2086
    "$run_cluster" stop $options >/dev/null 2>&1 || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# A port with the next five free too (haproxy's front port and the engines behind it).
free_ports() {
  /usr/bin/python3 - <<'PYTHON'
import random, socket
for _ in range(500):
    base = random.randrange(20000, 60000)
    probes = []
    try:
        for port in range(base, base + 6):
            probe = socket.socket()
            probes.append(probe)
            probe.bind(("127.0.0.1", port))
        print(base)
        break
    except OSError:
        pass
    finally:
        for probe in probes:
            probe.close()
PYTHON
}

# User and system clock ticks of the processes whose pid files are given.
cpu_ticks() {
  local total=0 file pid fields
  for file in "$@"; do
    pid=$(cat "$file")
    read -r -a fields <"/proc/$pid/stat"
    total=$((total + fields[13] + fields[14]))
  done
  echo "$total"
}

ticks_per_second=$(getconf CLK_TCK)

# Prints "requests/s p50 p99 requests errors" for one wrk run.
measure() {  # url
  wrk -t4 -c64 -d"${seconds}s" --latency -s "$here/ws_add.lua" "$1" | awk '
    /Requests\/sec:/ { rps = $2 }
    /requests in/ { requests = $1 }
    /^ +50%/ { p50 = $2 } /^ +99%/ { p99 = $2 }
    /Non-2xx/ { errors += $NF } /Socket errors/ { errors += 1 }
    END { printf "%s %s %s %s %d\n", rps, p50, p99, requests, errors }'
}

baseline=
run_setup() {  # label options...
  local label=$1
  shift
  local port state
  port=$(free_ports)
  state="$work/$port"
  local options="$* -p $port -d $state"
  running+=("$options")
  # shellcheck disable=SC2086
  "$run_cluster" start $options >/dev/null
  local url="http://127.0.0.1:$port/ostrak/services/CalculatorService"
  # A short warm-up through the same path, then the measurement.
  wrk -t4 -c64 -d1s -s "$here/ws_add.lua" "$url" >/dev/null
  local engines_before engines_after proxy_before=0 proxy_after=0 rps p50 p99 requests errors
  local proxy=("$state"/haproxy.pid)
  [ -f "${proxy[0]}" ] || proxy=()
  engines_before=$(cpu_ticks "$state"/engine-*.pid)
  [ ${#proxy[@]} -eq 0 ] || proxy_before=$(cpu_ticks "${proxy[@]}")
  read -r rps p50 p99 requests errors < <(measure "$url")
  engines_after=$(cpu_ticks "$state"/engine-*.pid)
  [ ${#proxy[@]} -eq 0 ] || proxy_after=$(cpu_ticks "${proxy[@]}")
  # shellcheck disable=SC2086
  "$run_cluster" stop $options >/dev/null
  unset 'running[${#running[@]}-1]'
  baseline=${baseline:-$rps}
  awk -v label="$label" -v rps="$rps" -v p50="$p50" -v p99="$p99" -v n="$requests" \
      -v engines=$((engines_after - engines_before)) -v proxy=$((proxy_after - proxy_before)) \
      -v haproxy=${#proxy[@]} -v hz="$ticks_per_second" -v base="$baseline" \
      -v errors="$errors" 'BEGIN {
    per = (n > 0 ? 1e6 / hz / n : 0)
    proxied = (haproxy > 0 ? sprintf("%.1f us", proxy * per) : "-")
    note = (errors > 0 ? sprintf(" (%d errors)", errors) : "")
    printf "| %s | %.0f | %s | %s | %.1f us | %s | %.2f%s |\n", label, rps, p50, p99,
      engines * per, proxied, rps / base, note }'
}

echo "| setup (64 connections) | req/s | p50 | p99 | engine CPU per request | haproxy CPU per request | ratio to 1 x 8 |"
echo "|---|---|---|---|---|---|---|"
for _ in $(seq "$rounds"); do
  baseline=
  run_setup "1 process x 8 threads" --reuse-port -n 1 -t 8
  run_setup "4 processes x 2 threads, --reuse-port" --reuse-port -n 4 -t 2
  run_setup "4 processes x 2 threads behind haproxy" -n 4 -t 2
done
