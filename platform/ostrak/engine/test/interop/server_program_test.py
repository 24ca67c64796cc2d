"""The ostrak_http_server program: its options, and a clean stop on SIGINT and SIGTERM that
finishes the request in flight."""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.request

from server_process import ServerProcess

PROGRAM, REPOSITORY = sys.argv[1], sys.argv[2]

ECHO = ('<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>'
        '<e:echo xmlns:e="urn:orvane:echo"><e:text>%s</e:text></e:echo></s:Body></s:Envelope>')


def post(url, body, content_type="text/xml; charset=utf-8"):
    request = urllib.request.Request(url, data=body.encode(), method="POST",
                                     headers={"Content-Type": content_type})
    try:
        with urllib.request.urlopen(request, timeout=20) as reply:
            return reply.status, reply.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode()


class Options(unittest.TestCase):
    def run_program(self, *arguments, env=None):
        return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, timeout=20,
                              env=env)

    def test_help(self):
        result = self.run_program("-h")
        self.assertEqual(result.returncode, 0)
        for option in ("-r", "-p", "-b", "-f", "-l", "-t", "-h"):
            self.assertIn(option + " ", result.stdout)

    def test_usage_errors(self):
        for arguments in (["-x"], ["-p"], ["-p", "70000"], ["-p", "12ab"], ["-t", "0"],
                          ["-l", "9"], ["-r", REPOSITORY, "extra"]):
            with self.subTest(arguments=arguments):
                result = self.run_program(*arguments)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertTrue(result.stderr)

    def test_without_repository(self):
        result = self.run_program("-p", "0", env={})
        self.assertEqual(result.returncode, 2)
        self.assertIn("OSTRAKC_HOME", result.stderr)

    def test_failures_to_start(self):
        for arguments in (["-r", "/nonexistent/repository"], ["-r", REPOSITORY, "-b", "not-an-ip"]):
            with self.subTest(arguments=arguments):
                result = self.run_program("-p", "0", *arguments)
                self.assertEqual(result.returncode, 1)
                self.assertTrue(result.stderr)

    def test_unreadable_repository_parts(self):
        # Read as an unprivileged user, since permissions do not stop root.
        as_user = [] if os.geteuid() != 0 else [
            "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        with tempfile.TemporaryDirectory() as scratch:
            os.chmod(scratch, 0o755)
            repository = os.path.join(scratch, "repository")
            shutil.copytree(REPOSITORY, repository)
            services = os.path.join(repository, "services")
            descriptor = os.path.join(services, "EchoService", "service.xml")
            for locked, fatal in ((repository, True), (services, True), (descriptor, False)):
                with self.subTest(locked=locked):
                    mode = os.stat(locked).st_mode
                    os.chmod(locked, 0)
                    try:
                        process = subprocess.Popen(
                            as_user + [PROGRAM, "-r", repository, "-p", "0"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                        serving = process.stdout.readline()
                        if serving:  # serves what it could read; stop it
                            process.send_signal(signal.SIGTERM)
                        _, stderr = process.communicate(timeout=20)
                    finally:
                        os.chmod(locked, mode)
                    self.assertEqual(process.returncode, 1 if fatal else 0, stderr)
                    self.assertEqual(bool(serving), not fatal)
                    self.assertIn(locked, stderr)
                    self.assertIn("Permission denied", stderr)
                    self.assertNotIn("well-formed", stderr)

    def test_thread_and_address_options(self):
        server = ServerProcess(PROGRAM, REPOSITORY, "-t", "1", "-l", "5")
        status, _ = post(server.base + "EchoService", ECHO % "one thread")
        self.assertEqual(status, 200)
        self.assertEqual(server.stop(), 0)
        self.assertNotIn("thread pool", server.errors)
        with socket.socket(socket.AF_INET6) as probe:
            try:
                probe.bind(("::1", 0))
            except OSError:
                self.skipTest("no IPv6 loopback")
        server = ServerProcess(PROGRAM, REPOSITORY, "-b", "::1", host="[::1]")
        status, body = post(server.base + "EchoService", ECHO % "over IPv6")
        self.assertEqual(status, 200)
        self.assertIn("over IPv6", body)
        self.assertEqual(server.stop(), 0)


class Serving(unittest.TestCase):
    def test_serves_until_a_signal_and_finishes_the_request_in_flight(self):
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=sig):
                server = ServerProcess(PROGRAM, REPOSITORY, "-t", "1", "-l", "5")
                status, body = post(server.base + "EchoService", ECHO % "one")
                self.assertEqual(status, 200)
                self.assertIn("<e:text", body)
                # A large request still being sent when the signal arrives is answered.
                results = []
                big = ECHO % ("x" * 4_000_000)
                sender = threading.Thread(
                    target=lambda: results.append(post(server.base + "EchoService", big)))
                sender.start()
                time.sleep(0.05)
                self.assertEqual(server.stop(sig), 0)
                sender.join()
                self.assertEqual(results[0][0], 200)

    def test_size_limit_option(self):
        server = ServerProcess(PROGRAM, REPOSITORY, "-m", "1000")
        status, _ = post(server.base + "EchoService", ECHO % ("x" * 2000))
        self.assertEqual(status, 413)
        status, _ = post(server.base + "EchoService", ECHO % "small")
        self.assertEqual(status, 200)
        self.assertEqual(server.stop(), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
