// Logger: level test, formatting, sink replacement and the start-up configuration.
#include "orvane/sca/util/Logger.h"

#include "orvane/sca/util/DefaultLogWriter.h"
#include "orvane/sca/util/FileLogWriter.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace orvane {
namespace sca {

int Logger::loggingLevel = 0;
LogWriter* Logger::logWriter = nullptr;

void Logger::setLogging(int level) {
    loggingLevel = level;
}

void Logger::log(int level, const char* message) {
    if (level > loggingLevel || logWriter == nullptr) {
        return;
    }
    try {
        logWriter->log(level, message);
    } catch (...) {
        // A writer's failure is never reported, and logging never throws.
    }
}

void Logger::logArgs(int level, const char* format, ...) {
    if (level > loggingLevel || logWriter == nullptr) {
        return;
    }
    char message[messageBufferSize] = "";
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        const int length = std::vsnprintf(message, sizeof message, format, arguments);
        va_end(arguments);
        if (length < 0) {
            message[0] = '\0';
        }
    }
    log(level, message);
}

void Logger::setLogWriter(LogWriter* writer) {
    if (logWriter != nullptr && logWriter != writer) {
        delete logWriter;
    }
    if (writer != nullptr) {
        logWriter = writer;
        return;
    }
    const char* logFile = std::getenv("ORVANE_SCACPP_LOG");
    if (logFile != nullptr) {
        logWriter = new FileLogWriter(logFile);
    } else {
        logWriter = new DefaultLogWriter();
    }
}

void Logger::releaseLogWriter() {
    delete logWriter;
    logWriter = nullptr;
}

namespace {

// Leading whitespace and sign, then digits; conversion stops at the first other character and
// text without leading digits gives 0. Out-of-range values are clamped.
int levelFromEnvironment() {
    const char* text = std::getenv("ORVANE_SCACPP_LOGGING");
    if (text == nullptr) {
        return 0;
    }
    const long level = std::strtol(text, nullptr, 10);
    if (level > INT_MAX) {
        return INT_MAX;
    }
    if (level < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(level);
}

// The library's only start-up action: logging configured from the environment when the
// library is loaded; the writer goes when it is unloaded.
struct LoggingFromEnvironment {
    LoggingFromEnvironment() {
        Logger::setLogWriter(nullptr);
        Logger::setLogging(levelFromEnvironment());
    }
    ~LoggingFromEnvironment() { Logger::releaseLogWriter(); }
    LoggingFromEnvironment(const LoggingFromEnvironment&) = delete;
    LoggingFromEnvironment& operator=(const LoggingFromEnvironment&) = delete;
};
const LoggingFromEnvironment configureLoggingAtLoad;

} // namespace

} // namespace sca
} // namespace orvane
