// A test's own ostrak_http_server over the staged repository, on a free loopback port.
#ifndef ORVANE_WS_TEST_SERVER_H
#define ORVANE_WS_TEST_SERVER_H

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane_ws_test {

// The server program on a free port, stopped (SIGTERM) when the object goes.
class Server {
public:
    explicit Server(const std::string& logFile, const char* logLevel = "4") {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            setenv("ORVANE_SCACPP", ORVANE_WS_TEST_INSTALL_ROOT, 1);
            setenv("ORVANE_SCACPP_ROOT", ORVANE_WS_TEST_APP, 1);
            setenv("ORVANE_SCACPP_COMPONENT", "WsTest", 1);
            // Under the sanitizers the server is checked for leaks when it stops (the model of
            // every runtime it started and restarted included), all but the interpreter's own.
            setenv("LSAN_OPTIONS", "suppressions=" ORVANE_WS_TEST_LSAN_SUPPRESSIONS, 1);
            const std::string program = ORVANE_WS_TEST_INSTALL_ROOT "/bin/ostrak_http_server";
            execl(program.c_str(), program.c_str(), "-r", ORVANE_WS_TEST_INSTALL_ROOT "/ostrak",
                  "-p", "0", "-t", "8", "-l", logLevel, "-f", logFile.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        FILE* stream = fdopen(out[0], "r");
        char line[512];
        if (stream != nullptr && fgets(line, sizeof line, stream) != nullptr) {
            const std::string text = line;
            const std::string marker = "http://127.0.0.1:";
            const std::string::size_type at = text.find(marker);
            if (at != std::string::npos) {
                const std::string::size_type end = text.find('/', at + marker.size());
                base = text.substr(at, end - at) + "/ostrak/services/";
            }
        }
        if (stream != nullptr) {
            fclose(stream);
        }
    }
    ~Server() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            // A clean stop: and, under the sanitizers, nothing leaked or misused on the way.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ADD_FAILURE() << "ostrak_http_server did not stop cleanly (wait status " << status
                              << "); its standard error is above";
            }
        }
    }
    std::string base;

private:
    pid_t pid = -1;
};

} // namespace orvane_ws_test

#endif
