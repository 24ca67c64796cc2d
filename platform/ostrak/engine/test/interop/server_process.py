"""Starts ostrak_http_server on a free loopback port for a test and stops it with a signal."""
import re
import signal
import subprocess


class ServerProcess:
    def __init__(self, program, repository, *options):
        self.process = subprocess.Popen(
            [program, "-r", repository, "-p", "0", *options],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/ostrak/services/", line)
        if not match:
            self.process.kill()
            raise RuntimeError("server did not start: %r %s" % (line, self.process.stderr.read()))
        self.base = "http://127.0.0.1:%s/ostrak/services/" % match.group(1)

    def stop(self, sig=signal.SIGTERM):
        """Sends sig and returns the exit status."""
        self.process.send_signal(sig)
        try:
            return self.process.wait(timeout=20)
        finally:
            self.process.stdout.close()
            self.process.stderr.close()
