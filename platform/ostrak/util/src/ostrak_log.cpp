// The engine's log: one line per message, written under a lock, to a shared file or a writer.
#include <ostrak/ostrak_log.h>

#include "ostrak_record.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Turns a printf-style message into one stamped line and passes it to a sink: a file, standard
// error or a writer of the caller's. A log record holds a threshold and a shared reference to its
// sink, so logs naming the same file also share its lock. The level is tested before any
// formatting, and each sink writes one line at a time. Failures while writing are not reported to
// the caller. The names here are indexed by level, from the most severe to the most detailed.
const char* const levelNames[] = {"critical", "error", "warning", "info", "debug", "trace"};
constexpr int levelCount = sizeof(levelNames) / sizeof(levelNames[0]);
static_assert(levelCount == OSTRAK_LOG_LEVEL_TRACE + 1, "every level has one name");

// Where the lines of a log go. write is called with the complete line, newline included.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(ostrak_log_levels_t level, const std::string& line) = 0;
};

// An open file (or standard error) shared by every log naming the same file.
class FileSink : public LogSink {
public:
    FileSink(int fd, bool owned) : fd_(fd), owned_(owned) {}
    // Runs when the last log using the file is gone. Standard error is not owned and stays open.
    ~FileSink() override {
        if (owned_) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void write(ostrak_log_levels_t, const std::string& line) override {
        // Held for the whole loop, so that a line written in several pieces is not split by
        // another one.
        std::lock_guard<std::mutex> lock(mutex_);
        const char* data = line.data();
        size_t left = line.size();
        while (left > 0) {
            // The system may take only part of the line: if 60 of 100 bytes are written, data
            // moves on by 60 and left becomes 40. An interrupted call is retried.
            const ssize_t written = ::write(fd_, data, left);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            // On other errors the rest of the line is dropped, as there is no result to report
            // them through.
            if (written <= 0) {
                return;
            }
            data += written;
            left -= static_cast<size_t>(written);
        }
    }

private:
    int fd_;
    bool owned_;
    std::mutex mutex_;
};

// A writer of the caller's; the lock keeps its lines one at a time.
class WriterSink : public LogSink {
public:
    explicit WriterSink(const ostrak_log_writer_t& writer) : writer_(writer) {}
    // Until this call the writer's user_data has to stay valid.
    ~WriterSink() override {
        if (writer_.free != nullptr) {
            writer_.free(writer_.user_data);
        }
    }
    WriterSink(const WriterSink&) = delete;
    WriterSink& operator=(const WriterSink&) = delete;

    void write(ostrak_log_levels_t level, const std::string& line) override {
        // The writer runs with the lock held, so it must not log to the same log: std::mutex is
        // not recursive.
        std::lock_guard<std::mutex> lock(mutex_);
        if (writer_.write != nullptr) {
            // Cuts off the final newline, which each line has, so the size is at least 1 here. The
            // text lives only for the duration of the call.
            const std::string text(line, 0, line.size() - 1);
            writer_.write(writer_.user_data, level, text.c_str());
        }
    }

private:
    ostrak_log_writer_t writer_;
    std::mutex mutex_;
};

// One sink for the process, so that logs to standard error share a lock. The static reference
// keeps it alive when no log uses it.
std::shared_ptr<LogSink> standardError() {
    static const std::shared_ptr<LogSink> sink = std::make_shared<FileSink>(STDERR_FILENO, false);
    return sink;
}

// The file sink for a file name, opened once while any log uses it.
std::shared_ptr<LogSink> fileSink(const std::string& fileName) {
    static std::mutex mutex;
    // Weak pointers let the file close with its last log. The expired entry stays and is replaced
    // when the name is opened again.
    static std::map<std::string, std::weak_ptr<LogSink>> open;
    // Covers lookup and opening together; otherwise two threads could each open the file and end
    // up with separate locks.
    std::lock_guard<std::mutex> lock(mutex);
    auto found = open.find(fileName);
    if (found != open.end()) {
        if (std::shared_ptr<LogSink> sink = found->second.lock()) {
            return sink;
        }
    }
    // O_APPEND puts each write at the current end of the file, so output appended by other
    // processes is not overwritten.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        const std::string warning = "ostrak: cannot open log file " + fileName + ": " +
                                    std::strerror(errno) + "; logging to standard error\n";
        // The fallback is not stored under the name, so the next log for it tries to open the file
        // again.
        standardError()->write(OSTRAK_LOG_LEVEL_ERROR, warning);
        return standardError();
    }
    auto sink = std::make_shared<FileSink>(fd, true);
    open[fileName] = sink;
    return sink;
}

// Returns a pointer into path: "src/net/io.c" gives "io.c", and a path without a slash comes back
// whole.
const char* baseName(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The prefix holds local time, level and origin, ending for example in "12:30:05.045] [info]
// io.c(12) ". A null file leaves out the name and line.
std::string linePrefix(ostrak_log_levels_t level, const char* file, int line) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[64];
    const size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // Continues on the NUL that strftime left. The division cuts nanoseconds to milliseconds:
    // 45600000 gives 45, printed as .045.
    std::snprintf(stamp + length, sizeof stamp - length, ".%03ld",
                  static_cast<long>(now.tv_nsec / 1000000));
    std::string prefix = "[";
    prefix += stamp;
    prefix += "] [";
    prefix += ostrak_log_level_name(level);
    prefix += "] ";
    if (const char* name = baseName(file)) {
        prefix += name;
        prefix += "(" + std::to_string(line) + ") ";
    }
    return prefix;
}

} // namespace

// The level is atomic because it may change while other threads are logging. Destroying the record
// drops its hold on the sink.
struct ostrak_log {
    ostrak_log(ostrak_allocator_t* allocator, std::shared_ptr<LogSink> sink)
        : allocator(allocator), sink(std::move(sink)) {}

    ostrak_allocator_t* allocator;
    std::atomic<int> level{OSTRAK_LOG_LEVEL_INFO};
    std::shared_ptr<LogSink> sink;
};

extern "C" {

const char* ostrak_log_level_name(int level) {
    if (level < 0 || level >= levelCount) {
        return "unknown";
    }
    return levelNames[level];
}

// A writer takes precedence over a file name; with neither, or an empty name, lines go to standard
// error. The writer's table is copied, so it need not outlive the call. A file that cannot be
// opened does not make creation fail.
ostrak_log_t* ostrak_log_create(ostrak_allocator_t* allocator, const ostrak_log_writer_t* writer,
                                const char* file_name) {
    if (allocator == nullptr) {
        return nullptr;
    }
    try {
        std::shared_ptr<LogSink> sink;
        if (writer != nullptr) {
            sink = std::make_shared<WriterSink>(*writer);
        } else if (file_name != nullptr && *file_name != '\0') {
            sink = fileSink(file_name);
        } else {
            sink = standardError();
        }
        return ostrak::newRecord<ostrak_log_t>(allocator, allocator, std::move(sink));
    } catch (...) {
        return nullptr;
    }
}

void ostrak_log_free(ostrak_log_t* log) {
    if (log != nullptr) {
        ostrak::deleteRecord(log->allocator, log);
    }
}

ostrak_log_levels_t ostrak_log_get_level(const ostrak_log_t* log) {
    if (log == nullptr) {
        return OSTRAK_LOG_LEVEL_CRITICAL;
    }
    return static_cast<ostrak_log_levels_t>(log->level.load(std::memory_order_relaxed));
}

void ostrak_log_set_level(ostrak_log_t* log, ostrak_log_levels_t level) {
    if (log != nullptr) {
        // Relaxed order is enough, since the level guards no other data.
        log->level.store(level, std::memory_order_relaxed);
    }
}

ostrak_bool_t ostrak_log_is_enabled(const ostrak_log_t* log, ostrak_log_levels_t level) {
    // Lower numbers are more severe: with the threshold at 3, level 2 passes and level 4 does not.
    return log != nullptr && level <= log->level.load(std::memory_order_relaxed);
}

void ostrak_log_vwrite(ostrak_log_t* log, ostrak_log_levels_t level, const char* file, int line,
                       const char* format, va_list args) {
    if (!ostrak_log_is_enabled(log, level) || format == nullptr) {
        return;
    }
    try {
        std::string message;
        if (!ostrak::formatInto(message, format, args)) {
            return;
        }
        // Trailing line breaks are removed because one is added below: "done\r\n" becomes "done".
        // Breaks inside the text stay.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
            message.pop_back();
        }
        std::string text = linePrefix(level, file, line);
        text += message;
        text += '\n';
        log->sink->write(level, text);
    } catch (...) {
        // A line that cannot be built (out of memory) is dropped: logging never fails a caller.
    }
}

void ostrak_log_write(ostrak_log_t* log, ostrak_log_levels_t level, const char* file, int line,
                      const char* format, ...) {
    va_list args;
    va_start(args, format);
    ostrak_log_vwrite(log, level, file, line, format, args);
    va_end(args);
}

// A variadic function cannot pass its arguments straight on, so each level function makes a
// va_list for ostrak_log_vwrite.
#define OSTRAK_LOG_LEVEL_FUNCTION(name, level)                                                     \
    void name(ostrak_log_t* log, const char* file, int line, const char* format, ...) {            \
        va_list args;                                                                              \
        va_start(args, format);                                                                    \
        ostrak_log_vwrite(log, level, file, line, format, args);                                   \
        va_end(args);                                                                              \
    }

OSTRAK_LOG_LEVEL_FUNCTION(ostrak_log_impl_log_critical, OSTRAK_LOG_LEVEL_CRITICAL)
OSTRAK_LOG_LEVEL_FUNCTION(ostrak_log_impl_log_error, OSTRAK_LOG_LEVEL_ERROR)
OSTRAK_LOG_LEVEL_FUNCTION(ostrak_log_impl_log_warning, OSTRAK_LOG_LEVEL_WARNING)
OSTRAK_LOG_LEVEL_FUNCTION(ostrak_log_impl_log_info, OSTRAK_LOG_LEVEL_INFO)
OSTRAK_LOG_LEVEL_FUNCTION(ostrak_log_impl_log_debug, OSTRAK_LOG_LEVEL_DEBUG)
OSTRAK_LOG_LEVEL_FUNCTION(ostrak_log_impl_log_trace, OSTRAK_LOG_LEVEL_TRACE)

} // extern "C"
