"""Three engine processes behind haproxy, started by the install tree's deploy/run-cluster,
called through the front port with zeep: one engine is killed in the middle of a stream of
calls and restarted, and haproxy takes it back.

Calls in flight on the killed engine are retried by haproxy (retry-on, redispatch to
another engine), so the client sees no failure at all: the test requires every call to
succeed."""
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import zeep

INSTALL_ROOT = sys.argv[1]
RUN_CLUSTER = os.path.join(INSTALL_ROOT, "deploy", "run-cluster")
BINDING = "{http://sample/calculator}CalculatorSoap11Binding"


def ports_free(ports):
    for port in ports:
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", port))
            except OSError:
                return False
    return True


def pick_ports():
    """A front port and the first of three consecutive engine ports, all free."""
    for _ in range(200):
        front = random.randrange(20000, 60000)
        first = front + 1
        if ports_free([front, first, first + 1, first + 2]):
            return front, first
    raise RuntimeError("no free ports")


class Cluster:
    def __init__(self):
        self.front, self.first = pick_ports()
        self.state = tempfile.mkdtemp(prefix="orvane_cluster_")
        self.options = ["-n", "3", "-p", str(self.front), "-e", str(self.first),
                        "-d", self.state]
        environment = dict(os.environ)
        # The runtime's model stays in memory until the process ends, by design.
        environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        self.environment = environment
        self.run("start")
        self.address = "http://127.0.0.1:%d/ostrak/services/CalculatorService" % self.front

    def run(self, *command):
        result = subprocess.run([RUN_CLUSTER] + list(command) + self.options,
                                capture_output=True, text=True, timeout=120,
                                env=self.environment)
        if result.returncode != 0:
            raise RuntimeError("run-cluster %s failed: %s%s" % (" ".join(command),
                                                               result.stdout, result.stderr))
        return result.stdout

    def servers(self):
        """haproxy's view of each engine: name -> (status, times chosen)."""
        with socket.socket(socket.AF_UNIX) as stats:
            stats.connect(os.path.join(self.state, "haproxy.sock"))
            stats.sendall(b"show stat\n")
            text = stats.makefile().read()
        lines = text.splitlines()
        header = lines[0].lstrip("# ").split(",")
        found = {}
        for line in lines[1:]:
            row = dict(zip(header, line.split(",")))
            if row.get("pxname") == "engines" and row["svname"].startswith("engine"):
                found[row["svname"]] = (row["status"], int(row["lbtot"] or 0))
        return found

    def wait_status(self, server, status, seconds=30):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.servers()[server][0] == status:
                return time.time()
            time.sleep(0.05)
        raise AssertionError("%s never became %s: %s" % (server, status, self.servers()))

    def stop(self):
        try:
            self.run("stop")
        finally:
            shutil.rmtree(self.state, ignore_errors=True)


class ClusterBehindHaproxy(unittest.TestCase):
    def test_a_killed_engine_costs_no_call_and_is_taken_back(self):
        cluster = Cluster()
        calls = []  # (time, ok, detail)
        lock = threading.Lock()
        done = threading.Event()

        def stream(offset):
            client = zeep.Client(cluster.address + "?wsdl")
            service = client.create_service(BINDING, cluster.address)
            count = 0
            while not done.is_set():
                try:
                    result = service.add(count, offset)
                    entry = (time.time(), result == count + offset, result)
                except Exception as failure:  # noqa: BLE001 - every failure is reported
                    entry = (time.time(), False, repr(failure)[:300])
                with lock:
                    calls.append(entry)
                count += 1

        threads = [threading.Thread(target=stream, args=(n,)) for n in range(4)]
        try:
            self.assertEqual(["engine1", "engine2", "engine3"], sorted(cluster.servers()))
            for name in ("engine1", "engine2", "engine3"):
                cluster.wait_status(name, "UP")
            for thread in threads:
                thread.start()
            time.sleep(1.0)
            killed_at = time.time()
            cluster.run("engine", "2", "kill")
            down_at = cluster.wait_status("engine2", "DOWN")
            time.sleep(1.0)
            cluster.run("engine", "2", "start")
            cluster.wait_status("engine2", "UP")
            chosen_when_up = cluster.servers()["engine2"][1]
            time.sleep(1.5)
            chosen_later = cluster.servers()["engine2"][1]
        finally:
            done.set()
            for thread in threads:
                if thread.is_alive():
                    thread.join(timeout=60)
            cluster.stop()
        failed = [call for call in calls if not call[1]]
        self.assertEqual([], failed)
        self.assertLess(killed_at, down_at)
        # Calls went on while engine2 was down, and it takes calls again after its restart.
        self.assertTrue(any(down_at < call[0] for call in calls))
        self.assertGreater(chosen_later, chosen_when_up)
        self.assertGreater(len(calls), 100)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
