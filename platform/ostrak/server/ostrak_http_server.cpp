// ostrak_http_server: serves the services of an engine repository over HTTP until SIGINT or
// SIGTERM, then finishes the requests in flight and exits; SIGHUP reads the repository again.
#include <ostrak/ostrak_engine.h>

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void printUsage(const char* program, FILE* out) {
    std::fprintf(
        out,
        "Usage: %s [options]\n"
        "  -r REPOSITORY  engine repository (default: $OSTRAKC_HOME)\n"
        "  -p PORT        port to listen on (default: 9090)\n"
        "  -b ADDRESS     numeric address to bind (default: 127.0.0.1)\n"
        "  -f LOGFILE     log file (default: standard error)\n"
        "  -l LEVEL       log level 0 critical .. 5 trace (default: 3 info)\n"
        "  -t THREADS     requests handled at once (default: number of cores)\n"
        "  -m BYTES       largest request body accepted (default: 16777216)\n"
        "  -M BYTES       memory for all request bodies held at once; beyond it\n"
        "                 requests get 503 (default: 268435456)\n"
        "  -i SECONDS     idle time after which a connection is closed, and time a\n"
        "                 kept-alive connection has for its next request (default: 30)\n"
        "  -H SECONDS     time a new connection has to send its request header\n"
        "                 (default: 10)\n"
        "  -R BYTES       slowest request body accepted, in bytes per second after\n"
        "                 the time of -H (default: 1024)\n"
        "  -c COUNT       connections served at once; beyond it, the connection\n"
        "                 idle longest is closed, or the new one gets 503 (default: 1024)\n"
        "  -A COUNT       attributes of one XML element (default: 256)\n"
        "  -N COUNT       namespace declarations of one XML element (default: 64)\n"
        "  -S COUNT       namespace declarations in scope of one XML element\n"
        "                 (default: 256)\n"
        "  -L BYTES       longest XML name (default: 1024)\n"
        "  -T BYTES       longest XML text node or attribute value (default: 8388608)\n"
        "                 (0 lifts any of the five XML limits)\n"
        "  --reuse-port   share the port with other processes (SO_REUSEPORT)\n"
        "  --pid-file FILE  write the process id to FILE once listening; removed\n"
        "                 at exit\n"
        "  --drain-seconds SECONDS  on SIGTERM or SIGINT, the longest wait for the\n"
        "                 requests in flight (default: 10)\n"
        "  -h             this help\n"
        "Signals: SIGTERM and SIGINT stop accepting, finish the requests in flight\n"
        "and exit 0; SIGHUP reads the repository again and brings its services up\n"
        "afresh, keeping every connection. GET /ostrak/health tells whether the\n"
        "services are ready (200) or not (503).\n",
        program);
}

// Reads a whole decimal number within [low, high].
bool readNumber(const char* text, unsigned long long low, unsigned long long high,
                unsigned long long& value) {
    if (text == nullptr || *text < '0' || *text > '9') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

struct Settings {
    std::string repository;
    const char* log_file = nullptr;
    std::string pid_file;
    unsigned long long level = OSTRAK_LOG_LEVEL_INFO;
    ostrak_http_server_options_t options{};
};

// Fills settings from the command line; returns -1 to go on, else the exit status.
int readArguments(int argc, char** argv, Settings& settings) {
    ostrak_http_server_options_init(&settings.options);
    if (const char* home = std::getenv("OSTRAKC_HOME")) {
        settings.repository = home;
    }
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "-h") {
            printUsage(argv[0], stdout);
            return 0;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (flag == "--reuse-port") {
            settings.options.reuse_port = 1;
            continue;
        }
        if (flag == "--pid-file" || flag == "--drain-seconds") {
            unsigned long long seconds = 0;
            if (value == nullptr || *value == '\0') {
                std::fprintf(stderr, "%s: option %s needs a value\n", argv[0], flag.c_str());
                return 2;
            }
            ++i;
            if (flag == "--pid-file") {
                settings.pid_file = value;
            } else if (readNumber(value, 0, 3600, seconds)) {
                settings.options.drain_seconds = static_cast<unsigned>(seconds);
            } else {
                std::fprintf(stderr, "%s: invalid value '%s' for %s\n", argv[0], value,
                             flag.c_str());
                return 2;
            }
            continue;
        }
        if (flag.size() != 2 || flag[0] != '-' ||
            std::strchr("rpbfltmicMHRANSLT", flag[1]) == nullptr) {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], flag.c_str());
            printUsage(argv[0], stderr);
            return 2;
        }
        if (value == nullptr) {
            std::fprintf(stderr, "%s: option %s needs a value\n", argv[0], flag.c_str());
            return 2;
        }
        ++i;
        unsigned long long number = 0;
        bool ok = true;
        switch (flag[1]) {
        case 'r':
            settings.repository = value;
            break;
        case 'b':
            settings.options.address = value;
            break;
        case 'f':
            settings.log_file = value;
            break;
        case 'p':
            ok = readNumber(value, 0, 65535, number);
            settings.options.port = static_cast<unsigned>(number);
            break;
        case 'l':
            ok = readNumber(value, 0, OSTRAK_LOG_LEVEL_TRACE, number);
            settings.level = number;
            break;
        case 't':
            ok = readNumber(value, 1, 1024, number);
            settings.options.threads = static_cast<unsigned>(number);
            break;
        case 'm':
            ok = readNumber(value, 1, 1ull << 32, number);
            settings.options.max_request_bytes = static_cast<size_t>(number);
            break;
        case 'i':
            ok = readNumber(value, 1, 86400, number);
            settings.options.idle_timeout_seconds = static_cast<unsigned>(number);
            break;
        case 'c':
            ok = readNumber(value, 1, 65536, number);
            settings.options.max_connections = static_cast<unsigned>(number);
            break;
        case 'M':
            ok = readNumber(value, 1, 1ull << 40, number);
            settings.options.max_buffered_bytes = static_cast<size_t>(number);
            break;
        case 'H':
            ok = readNumber(value, 1, 3600, number);
            settings.options.header_timeout_seconds = static_cast<unsigned>(number);
            break;
        case 'R':
            ok = readNumber(value, 0, 1ull << 32, number);
            settings.options.min_body_rate = static_cast<size_t>(number);
            break;
        case 'A':
            ok = readNumber(value, 0, 1ull << 32, number);
            settings.options.xml_limits.max_attributes = static_cast<size_t>(number);
            break;
        case 'N':
            ok = readNumber(value, 0, 1ull << 32, number);
            settings.options.xml_limits.max_namespace_declarations = static_cast<size_t>(number);
            break;
        case 'S':
            ok = readNumber(value, 0, 1ull << 32, number);
            settings.options.xml_limits.max_namespaces_in_scope = static_cast<size_t>(number);
            break;
        case 'L':
            ok = readNumber(value, 0, 1ull << 32, number);
            settings.options.xml_limits.max_name_bytes = static_cast<size_t>(number);
            break;
        case 'T':
            ok = readNumber(value, 0, 1ull << 32, number);
            settings.options.xml_limits.max_text_bytes = static_cast<size_t>(number);
            break;
        }
        if (!ok) {
            std::fprintf(stderr, "%s: invalid value '%s' for %s\n", argv[0], value, flag.c_str());
            return 2;
        }
    }
    if (settings.repository.empty()) {
        std::fprintf(stderr, "%s: no repository: give -r REPOSITORY or set OSTRAKC_HOME\n",
                     argv[0]);
        return 2;
    }
    return -1;
}

// Each connection takes a descriptor; raise the soft limit to the hard one when the
// connections allowed would not fit below it.
void allowAllDescriptors(unsigned connections) {
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 &&
        descriptors.rlim_cur < descriptors.rlim_max && descriptors.rlim_cur < connections + 64u) {
        descriptors.rlim_cur = descriptors.rlim_max;
        setrlimit(RLIMIT_NOFILE, &descriptors);
    }
}

// The process id in a file for as long as the process serves; the file is removed at exit
// unless another process has written its own id there since.
class PidFile {
public:
    PidFile() = default;
    ~PidFile() {
        if (!path_.empty()) {
            char text[32] = {};
            int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ssize_t n = read(fd, text, sizeof text - 1);
                close(fd);
                if (n > 0 && std::strtol(text, nullptr, 10) == getpid()) {
                    unlink(path_.c_str());
                }
            }
        }
    }
    PidFile(const PidFile&) = delete;
    PidFile& operator=(const PidFile&) = delete;

    // False with errno set when the file cannot be written.
    bool write(const std::string& path) {
        std::string text = std::to_string(getpid()) + "\n";
        // Written beside it and renamed, so a reader never sees a partial id.
        std::string temporary = path + ".tmp";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        written = close(fd) == 0 && written;
        if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
            int saved = errno;
            unlink(temporary.c_str());
            errno = saved;
            return false;
        }
        path_ = path;
        return true;
    }

private:
    std::string path_;
};

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    int status = readArguments(argc, argv, settings);
    if (status >= 0) {
        return status;
    }

    // The stop signals are taken by sigwait below; every thread started later inherits the
    // blocked mask, so none of them is interrupted.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    allowAllDescriptors(settings.options.max_connections);

    ostrak_env_t* env =
        ostrak_env_create_all(settings.log_file, static_cast<ostrak_log_levels_t>(settings.level));
    if (env == nullptr) {
        std::fprintf(stderr, "%s: out of memory\n", argv[0]);
        return 1;
    }
    ostrak_http_server_t* server =
        ostrak_http_server_create(env, settings.repository.c_str(), &settings.options);
    if (server == nullptr || ostrak_http_server_start(env, server) != OSTRAK_SUCCESS) {
        std::fprintf(stderr, "%s: %s\n", argv[0],
                     ostrak_error_get_message(ostrak_env_get_error(env)));
        ostrak_http_server_free(env, server);
        ostrak_env_free(env);
        return 1;
    }
    std::string host = settings.options.address;
    if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    PidFile pid_file;
    if (!settings.pid_file.empty() && !pid_file.write(settings.pid_file)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], settings.pid_file.c_str(),
                     std::strerror(errno));
        ostrak_http_server_free(env, server);
        ostrak_env_free(env);
        return 1;
    }
    std::printf("ostrak_http_server: serving %s on http://%s:%u/ostrak/services/\n",
                settings.repository.c_str(), host.c_str(),
                ostrak_http_server_get_port(env, server));
    std::fflush(stdout);
    // Health says "starting" until the services are up.
    ostrak_http_server_warm_up(env, server);

    int received = 0;
    while (sigwait(&stop_signals, &received) == 0 && received == SIGHUP) {
        OSTRAK_LOG_INFO(env, "SIGHUP received: reading the repository again");
        ostrak_http_server_reload(env, server);
    }
    OSTRAK_LOG_INFO(env, "signal %d received: stopping", received);
    ostrak_http_server_stop(env, server);
    ostrak_http_server_free(env, server);
    ostrak_env_free(env);
    return 0;
}
