// Logger: the process-wide diagnostics facility, a level and one pluggable LogWriter.
#ifndef ORVANE_SCA_UTIL_LOGGER_H
#define ORVANE_SCA_UTIL_LOGGER_H

namespace orvane {
namespace sca {

class LogWriter;

class Logger {
public:
    // Current level: a message is written when its level is not above it. Read it directly to
    // skip building a message that would not be written. Set from ORVANE_SCACPP_LOGGING when
    // the library is loaded; a negative level silences everything.
    static int loggingLevel;

    static void setLogging(int level);

    // Passes the message unchanged to the current writer if its level passes. Never throws.
    static void log(int level, const char* message);

    // printf-style; formats into a 1024-character buffer (longer text is truncated), and only
    // when the level passes. Never throws.
    static void logArgs(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Replaces the sink. The Logger owns the writer from now on and deletes the previous one
    // (unless it is the same object). A null writer installs a FileLogWriter on the path in
    // ORVANE_SCACPP_LOG if that is set, else a DefaultLogWriter; the environment is read at
    // every such call. Meant for start-up, before other threads log.
    static void setLogWriter(LogWriter* writer);

    // Deletes the sink; messages are dropped until setLogWriter installs another. Called when
    // the library is unloaded, so that a host that unloads it does not keep the writer.
    static void releaseLogWriter();

    // Size of the formatting buffer of logArgs, terminator included.
    static constexpr int messageBufferSize = 1024;

private:
    static LogWriter* logWriter;
};

} // namespace sca
} // namespace orvane

#endif
