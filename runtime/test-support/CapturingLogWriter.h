// CapturingLogWriter: a test log writer that keeps every line it receives.
#ifndef ORVANE_SCA_TEST_CAPTURINGLOGWRITER_H
#define ORVANE_SCA_TEST_CAPTURINGLOGWRITER_H

#include "orvane/sca/util/LogWriter.h"
#include "orvane/sca/util/Logger.h"

#include <string>
#include <vector>

namespace orvane {
namespace sca {
namespace test {

struct LogLine {
    int level;
    std::string message;
    bool operator==(const LogLine& other) const {
        return level == other.level && message == other.message;
    }
};

class CapturingLogWriter : public LogWriter {
public:
    explicit CapturingLogWriter(std::vector<LogLine>& lines) : lines(lines) {}
    void log(int level, const char* message) override { lines.push_back({level, message}); }

private:
    std::vector<LogLine>& lines;
};

// Installs a capturing writer at the given level for the scope of a test; restores the level
// and a default writer afterwards.
class CapturedLog {
public:
    explicit CapturedLog(int level) : savedLevel(Logger::loggingLevel) {
        Logger::setLogWriter(new CapturingLogWriter(lines));
        Logger::setLogging(level);
    }
    ~CapturedLog() {
        Logger::setLogging(savedLevel);
        Logger::setLogWriter(nullptr);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<LogLine> lines;

    // The messages of the given level, in order.
    std::vector<std::string> messagesAt(int level) const {
        std::vector<std::string> found;
        for (const LogLine& line : lines) {
            if (line.level == level) {
                found.push_back(line.message);
            }
        }
        return found;
    }

private:
    int savedLevel;
};

} // namespace test
} // namespace sca
} // namespace orvane

#endif
