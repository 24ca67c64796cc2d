#!/usr/bin/env bash
# Composite references over SOAP. An ostrak_http_server serves the staged repository (the
# Calculator's SOAP service among them) on loopback; then, in the same run:
#  - ws_reference_bench: a C++ client calling GrandLedger's ConversionComponent, whose
#    composite reference sends mul over SOAP 1.2 (a copy of the staged GrandLedger application
#    whose Calculator addresses name this server), against the engine's own client, 1 and 8
#    threads;
#  - a gSOAP client (built here from bench/ws_gsoap with soapcpp2) calling add, 1 and 8 threads;
#  - python3-zeep calling add through the Calculator's WSDL, sequentially.
# Usage: bench/ws_reference_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-3}
stage=$build/stage
work=$build/bench/ws_gsoap_client
[ -x "$build/bench/ws_reference_bench" ] || { echo "build ws_reference_bench first" >&2; exit 1; }

mkdir -p "$work"
(cd "$work" && soapcpp2 -c -C -L -x -d "$work" "$here/ws_gsoap/calculator.h" >/dev/null 2>&1 &&
  cc -O2 -I"$work" -o "$work/calculator_client" "$here/ws_gsoap/calculator_client.c" \
    "$work/soapC.c" "$work/soapClient.c" -lgsoap -lpthread)

app=$(mktemp -d)
log=$app/server.log
ORVANE_SCACPP=$stage "$stage/bin/ostrak_http_server" -r "$stage/ostrak" -p 0 -t 8 -l 0 > "$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$app"' EXIT
for _ in $(seq 100); do
  grep -q serving "$log" && break
  sleep 0.1
done
base=$(grep -o 'http://127.0.0.1:[0-9]*/ostrak/services/' "$log" | head -1)
port=${base#http://127.0.0.1:}
port=${port%%/*}
calculator="${base}CalculatorService"

cp -r "$stage/samples/GrandLedger" "$app/GrandLedger"
sed -i "s#127.0.0.1:9091#127.0.0.1:$port#g" "$app/GrandLedger/sample.grandledger/RemoteCalculator.wsdl" \
  "$app/GrandLedger/sample.grandledger/sample.grandledger.composite"

(cd "$app" && ORVANE_SCACPP=$stage ORVANE_SCACPP_ROOT=$app/GrandLedger \
  ORVANE_SCACPP_COMPONENT=GrandLedger OSTRAKC_HOME=$app ORVANE_BENCH_CALCULATOR=$calculator \
  "$build/bench/ws_reference_bench")

echo
"$work/calculator_client" "$calculator" "$seconds" 1
"$work/calculator_client" "$calculator" "$seconds" 8
/usr/bin/python3 "$here/ws_reference_zeep.py" \
  "$stage/samples/Calculator/sample.calculator/Calculator.wsdl" "$calculator" "$seconds"
