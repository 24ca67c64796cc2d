// FileLogWriter: appends log lines to a file, one whole line at a time.
#ifndef ORVANE_SCA_UTIL_FILELOGWRITER_H
#define ORVANE_SCA_UTIL_FILELOGWRITER_H

#include "orvane/sca/util/LogWriter.h"

#include <fstream>
#include <mutex>
#include <string>

namespace orvane {
namespace sca {

class FileLogWriter : public LogWriter {
public:
    // Opens the file in append mode, creating it if absent. A file that cannot be opened
    // leaves a failed stream: messages are then lost without an error.
    explicit FileLogWriter(const std::string& fileName);
    ~FileLogWriter() override;

    // Thread-safe: one lock per written line.
    void log(int level, const char* message) override;

private:
    std::ofstream logFile;
    std::mutex lineLock;
};

} // namespace sca
} // namespace orvane

#endif
