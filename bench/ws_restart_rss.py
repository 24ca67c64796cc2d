#!/usr/bin/env python3
"""Resident set of ostrak_http_server over requests that alternate between two engine services
whose composite services live in different system roots, so that every request restarts the
runtime (stop, reload, start), against as many requests to one of them (no restart) in the same
run. Prints the resident set after a warm-up and every 100 requests.
Usage: bench/ws_restart_rss.py [BUILD_DIR] [REQUESTS]"""
import http.client
import os
import re
import signal
import subprocess
import sys
import tempfile

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
requests = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
stage = os.path.join(build, "stage")
library = os.path.join(stage, "extensions/ws/lib/liborvane_sca_ws_service.so")
# The same composite service under two roots: the samples together, and the Calculator alone.
roots = {"CalculatorA": os.path.join(stage, "samples"),
         "CalculatorB": os.path.join(stage, "samples/Calculator")}

repository = tempfile.mkdtemp(prefix="ws_restart_rss.")
os.symlink(os.path.join(stage, "ostrak/modules"), os.path.join(repository, "modules"))
for name, root in roots.items():
    directory = os.path.join(repository, "services", name)
    os.makedirs(directory)
    with open(os.path.join(directory, "service.xml"), "w") as descriptor:
        descriptor.write(
            '<service name="%s"><library>%s</library>'
            '<parameter name="OrvaneSystemRoot">%s</parameter>'
            '<parameter name="OrvaneService">Calculator/CalculatorService</parameter>'
            '<operation name="execute"/></service>' % (name, library, root))

server = subprocess.Popen(
    [os.path.join(stage, "bin/ostrak_http_server"), "-r", repository, "-p", "0", "-t", "2",
     "-l", "0"],
    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
    env=dict(os.environ, ORVANE_SCACPP=stage))
port = int(re.search(r"127\.0\.0\.1:(\d+)/", server.stdout.readline()).group(1))
connection = http.client.HTTPConnection("127.0.0.1", port)
body = ('<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>'
        '<c:add xmlns:c="http://sample/calculator"><c:a>40</c:a><c:b>2</c:b></c:add>'
        '</s:Body></s:Envelope>')


def call(service):
    connection.request("POST", "/ostrak/services/" + service, body,
                       {"Content-Type": "text/xml; charset=utf-8"})
    answer = connection.getresponse().read()
    if b">42<" not in answer:
        sys.exit("wrong answer from %s: %r" % (service, answer))


def resident_kib():
    with open("/proc/%d/status" % server.pid) as status:
        return int(re.search(r"VmRSS:\s+(\d+)", status.read()).group(1))


def measure(label, services):
    """Resident set every 100 requests over the services in turn; the growth per request."""
    start = resident_kib()
    print("%s\nrequests  resident set (KiB)" % label)
    print("%8d  %d" % (0, start))
    for i in range(1, requests + 1):
        call(services[i % len(services)])
        if i % 100 == 0:
            print("%8d  %d" % (i, resident_kib()), flush=True)
    return (resident_kib() - start) / requests


try:
    for i in range(20):
        call(sorted(roots)[i % 2])
    # The baseline: as many requests to one engine service, which never restart the runtime.
    steady = measure("one system root (no restarts):", ["CalculatorA"])
    alternating = measure("two system roots in turn (a restart per request):", sorted(roots))
    print("growth per request without restarts: %.1f KiB" % steady)
    print("growth per restart: %.1f KiB (%.1f KiB beyond the baseline)"
          % (alternating, alternating - steady))
finally:
    server.send_signal(signal.SIGTERM)
    server.wait()
    subprocess.run(["rm", "-rf", repository])
