"""Starts ostrak_http_server on a free loopback port for a test and stops it with a signal."""
import re
import signal
import subprocess


class ServerProcess:
    def __init__(self, program, repository, *options, host="127.0.0.1"):
        self.process = subprocess.Popen(
            [program, "-r", repository, "-p", "0", *options],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"http://%s:(\d+)/ostrak/services/" % re.escape(host), line)
        if not match:
            self.process.kill()
            raise RuntimeError("server did not start: %r %s" % (line, self.process.stderr.read()))
        self.base = "http://%s:%s/ostrak/services/" % (host, match.group(1))
        self.errors = ""

    def stop(self, sig=signal.SIGTERM):
        """Sends sig and returns the exit status."""
        self.process.send_signal(sig)
        try:
            status = self.process.wait(timeout=20)
            self.errors = self.process.stderr.read()
            return status
        finally:
            self.process.stdout.close()
            self.process.stderr.close()
