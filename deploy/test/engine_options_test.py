"""ostrak_http_server as one of many processes: the health endpoint, --pid-file, --reuse-port,
the drain on SIGTERM and the reload on SIGHUP, against the staged install tree."""
import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

INSTALL_ROOT = sys.argv[1]
PROGRAM = os.path.join(INSTALL_ROOT, "bin", "ostrak_http_server")
STAGED_REPOSITORY = os.path.join(INSTALL_ROOT, "ostrak")
SERVICE_LIBRARY = os.path.join(INSTALL_ROOT, "extensions", "ws", "lib",
                               "liborvane_sca_ws_service.so")
CALCULATOR_PATH = "/ostrak/services/CalculatorService"


def add_request(a, b):
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">'
            '<soap:Body><add xmlns="http://sample/calculator"><a>%s</a><b>%s</b></add>'
            '</soap:Body></soap:Envelope>' % (a, b)).encode()


def add_result(body):
    found = re.search(rb"<(?:\w+:)?result>([^<]*)</", body)
    return float(found.group(1)) if found else None


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def service_xml(name, root, composite_service):
    return ('<service name="%s"><library>%s</library>'
            '<parameter name="OrvaneSystemRoot">%s</parameter>'
            '<parameter name="OrvaneService">%s</parameter>'
            '<operation name="execute"/></service>' % (name, SERVICE_LIBRARY, root,
                                                       composite_service))


class Repository:
    """A repository of its own in a temporary directory: the staged dispatcher module, and
    services added by the test."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="orvane_engine_options_")
        os.makedirs(os.path.join(self.path, "modules"))
        os.makedirs(os.path.join(self.path, "services"))
        os.symlink(os.path.join(STAGED_REPOSITORY, "modules", "dispatcher"),
                   os.path.join(self.path, "modules", "dispatcher"))

    def add(self, name, descriptor):
        directory = os.path.join(self.path, "services", name)
        os.makedirs(directory)
        with open(os.path.join(directory, "service.xml"), "w") as out:
            out.write(descriptor)

    def add_staged(self, name):
        os.symlink(os.path.join(STAGED_REPOSITORY, "services", name),
                   os.path.join(self.path, "services", name))

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Server:
    """ostrak_http_server with the given options; port 0 unless the options name one."""

    def __init__(self, repository, *options, expect_start=True):
        self.log = tempfile.NamedTemporaryFile(prefix="orvane_engine_", suffix=".log",
                                               delete=False).name
        environment = dict(os.environ, ORVANE_SCACPP=INSTALL_ROOT)
        # The runtime's model stays in memory until the process ends, by design.
        environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        arguments = [PROGRAM, "-r", repository, "-t", "4", "-f", self.log]
        if "-p" not in options:
            arguments += ["-p", "0"]
        self.process = subprocess.Popen(arguments + list(options), stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, env=environment, text=True)
        self.port = None
        if expect_start:
            line = self.process.stdout.readline()
            found = re.search(r"127\.0\.0\.1:(\d+)/", line)
            if not found:
                self.stop()
                raise RuntimeError("the server did not start: " + line)
            self.port = int(found.group(1))

    def connection(self):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)

    def get(self, path, method="GET"):
        connection = self.connection()
        try:
            connection.request(method, path)
            response = connection.getresponse()
            return response.status, response.read(), response
        finally:
            connection.close()

    def health(self):
        status, body, _ = self.get("/ostrak/health")
        return status, json.loads(body)

    def settled_health(self, seconds=30):
        """The health once the warm-up is over for every service (the engine is "failed" as
        soon as one service failed, while others may still be starting)."""
        deadline = time.time() + seconds
        status, body = self.health()
        while self.still_starting(body) and time.time() < deadline:
            self.assert_starting(status, body)
            time.sleep(0.05)
            status, body = self.health()
        return status, body

    @staticmethod
    def still_starting(body):
        return body["state"] == "starting" or any(
            each["state"] == "starting" for each in body.get("services", []))

    @staticmethod
    def assert_starting(status, body):
        if status != 503 or body["state"] not in ("starting", "failed"):
            raise AssertionError("unexpected health while starting: %s %s" % (status, body))

    def wait_healthy(self, seconds=30):
        deadline = time.time() + seconds
        while time.time() < deadline:
            status, body = self.health()
            if status == 200:
                return body
            time.sleep(0.05)
        raise AssertionError("not healthy: %s" % (body,))

    def stop(self, sig=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            return self.process.wait(timeout=30)
        finally:
            self.process.stdout.close()
            os.unlink(self.log)


def call_add(connection, a, b):
    connection.request("POST", CALCULATOR_PATH, add_request(a, b),
                       {"Content-Type": "text/xml; charset=utf-8",
                        "SOAPAction": '"http://sample/calculator/add"'})
    response = connection.getresponse()
    body = response.read()
    return response.status, add_result(body), response


class Health(unittest.TestCase):
    def test_ready_names_the_services(self):
        server = Server(STAGED_REPOSITORY)
        try:
            status, body = server.settled_health()
            self.assertEqual(200, status)
            self.assertEqual("ready", body["state"])
            states = {each["name"]: each["state"] for each in body["services"]}
            # Every service of the staged repository, the samples' among them, is up.
            self.assertLessEqual({"CalculatorService", "EchoService", "GrandLedgerService",
                                  "OrvaneService"}, set(states))
            self.assertEqual({"ready"}, set(states.values()))
            status, head, response = server.get("/ostrak/health", "HEAD")
            self.assertEqual((200, b""), (status, head))
            self.assertEqual("no-store", response.getheader("Cache-Control"))
            status, _, response = server.get("/ostrak/health", "POST")
            self.assertEqual(405, status)
            self.assertEqual("GET, HEAD", response.getheader("Allow"))
        finally:
            self.assertEqual(0, server.stop())

    def test_failed_runtime_start_and_unloadable_library_are_unhealthy(self):
        repository = Repository()
        repository.add("Broken", service_xml("Broken", "/nonexistent/orvane/root",
                                             "Calculator/CalculatorService"))
        repository.add("Unloadable", '<service name="Unloadable"><library>/nonexistent/lib.so'
                                     '</library><operation name="x"/></service>')
        repository.add_staged("EchoService")
        server = Server(repository.path)
        try:
            status, body = server.settled_health()
            self.assertEqual(503, status)
            self.assertEqual({"state": "failed", "services": [
                {"name": "Broken", "state": "failed"},
                {"name": "EchoService", "state": "ready"},
                {"name": "Unloadable", "state": "failed"}]}, body)
            # The engine serves its other services all the same.
            status, _, _ = server.get("/ostrak/services/EchoService?wsdl")
            self.assertEqual(200, status)
        finally:
            self.assertEqual(0, server.stop())
            repository.remove()


class ProcessOptions(unittest.TestCase):
    def test_pid_file_is_written_and_removed(self):
        directory = tempfile.mkdtemp(prefix="orvane_pid_")
        pid_file = os.path.join(directory, "engine.pid")
        server = Server(STAGED_REPOSITORY, "--pid-file", pid_file)
        try:
            with open(pid_file) as written:
                self.assertEqual("%d\n" % server.process.pid, written.read())
        finally:
            self.assertEqual(0, server.stop())
        self.assertFalse(os.path.exists(pid_file))
        # A pid file that cannot be written stops the start with a clear error.
        failed = Server(STAGED_REPOSITORY, "--pid-file", os.path.join(directory, "no", "pid"),
                        expect_start=False)
        output = failed.process.stdout.read()
        self.assertEqual(1, failed.stop())
        self.assertIn("cannot write " + os.path.join(directory, "no", "pid"), output)
        shutil.rmtree(directory)

    def test_bad_option_values(self):
        for options in (["--drain-seconds", "x"], ["--drain-seconds"], ["--pid-file"],
                        ["--reuse-port=1"]):
            result = subprocess.run([PROGRAM, "-r", STAGED_REPOSITORY] + options,
                                    capture_output=True, text=True, timeout=30)
            self.assertEqual(2, result.returncode, options)
            self.assertRegex(result.stderr, "invalid value|needs a value|unknown option")

    def test_reuse_port_shares_the_port(self):
        port = str(free_port())
        first = Server(STAGED_REPOSITORY, "-p", port, "--reuse-port")
        second = Server(STAGED_REPOSITORY, "-p", port, "--reuse-port")
        try:
            # Without the option the port stays taken.
            alone = Server(STAGED_REPOSITORY, "-p", port, expect_start=False)
            output = alone.process.stdout.read()
            self.assertEqual(1, alone.stop())
            self.assertIn("cannot listen on 127.0.0.1 port " + port, output)
            # Each new connection goes to either process; with one gone, the other serves.
            for _ in range(20):
                connection = first.connection()
                self.assertEqual((200, 5.0), call_add(connection, 2, 3)[:2])
                connection.close()
            self.assertEqual(0, first.stop())
            for _ in range(5):
                connection = second.connection()
                self.assertEqual((200, 6.0), call_add(connection, 3, 3)[:2])
                connection.close()
        finally:
            first.stop() if first.process.poll() is None else None
            self.assertEqual(0, second.stop())


class Signals(unittest.TestCase):
    def test_sigterm_finishes_the_request_in_flight(self):
        server = Server(STAGED_REPOSITORY, "--drain-seconds", "5")
        body = add_request(20, 22)
        client = socket.create_connection(("127.0.0.1", server.port))
        client.sendall(("POST %s HTTP/1.1\r\nHost: localhost\r\nContent-Type: text/xml\r\n"
                        "Content-Length: %d\r\n\r\n" % (CALCULATOR_PATH, len(body))).encode()
                       + body[:40])
        time.sleep(0.3)
        server.process.send_signal(signal.SIGTERM)
        # No new connection is taken while the request in flight is finished.
        deadline = time.time() + 10
        refused = False
        while not refused and time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", server.port), timeout=1).close()
                time.sleep(0.05)
            except OSError:
                refused = True
        self.assertTrue(refused)
        self.assertIsNone(server.process.poll())
        client.sendall(body[40:])
        response = b""
        while b"</soap:Envelope>" not in response and b"Envelope>" not in response[-40:]:
            chunk = client.recv(65536)
            if not chunk:
                break
            response += chunk
        client.close()
        self.assertTrue(response.startswith(b"HTTP/1.1 200"), response)
        self.assertIn(b"Connection: close", response)
        self.assertEqual(42.0, add_result(response))
        self.assertEqual(0, server.stop())

    def test_sighup_reloads_without_dropping_connections(self):
        repository = Repository()
        repository.add("CalculatorService", service_xml(
            "CalculatorService", os.path.join(INSTALL_ROOT, "samples"),
            "Calculator/CalculatorService"))
        server = Server(repository.path)
        failures = []
        done = threading.Event()

        def stream(offset):
            # One kept-alive connection per thread; a dropped one would show as a new socket.
            connection = server.connection()
            call_add(connection, 0, 0)
            first_socket = connection.sock
            count = 0
            while not done.is_set():
                status, result, _ = call_add(connection, count, offset)
                if (status, result) != (200, float(count + offset)):
                    failures.append((status, result))
                count += 1
            if connection.sock is not first_socket:
                failures.append("the connection was dropped")
            connection.close()

        def watch_health():
            # A reload never makes a ready engine look unready to a load balancer.
            while not done.is_set():
                status, body = server.health()
                if status != 200:
                    failures.append(("health", status, body))
                time.sleep(0.01)

        threads = [threading.Thread(target=stream, args=(n,)) for n in range(3)]
        threads.append(threading.Thread(target=watch_health))
        try:
            self.assertEqual(["CalculatorService"],
                             [each["name"] for each in server.wait_healthy()["services"]])
            for thread in threads:
                thread.start()
            time.sleep(0.3)
            # A service added to the repository appears with the reload.
            repository.add_staged("EchoService")
            server.process.send_signal(signal.SIGHUP)
            deadline = time.time() + 20
            while time.time() < deadline and len(server.health()[1]["services"]) != 2:
                time.sleep(0.05)
            self.assertEqual(["CalculatorService", "EchoService"],
                             [each["name"] for each in server.wait_healthy()["services"]])
            time.sleep(0.3)
            # A repository that cannot be read leaves the running configuration serving.
            moved = repository.path + ".moved"
            os.rename(repository.path, moved)
            server.process.send_signal(signal.SIGHUP)
            time.sleep(0.5)
            self.assertEqual(200, server.health()[0])
            os.rename(moved, repository.path)
            for _ in range(3):
                server.process.send_signal(signal.SIGHUP)
                time.sleep(0.2)
            server.wait_healthy()
            with open(server.log) as log:
                # Each reload restarts the runtime, which reads its composites again.
                self.assertIn("Restarting Orvane runtime", log.read())
        finally:
            done.set()
            for thread in threads:
                thread.join(timeout=60)
            status = server.stop()
            repository.remove()
        self.assertEqual([], failures)
        self.assertEqual(0, status)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
