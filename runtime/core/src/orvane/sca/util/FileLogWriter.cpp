// FileLogWriter: log lines appended to a file under the writer's own lock.
#include "orvane/sca/util/FileLogWriter.h"

namespace orvane {
namespace sca {

FileLogWriter::FileLogWriter(const std::string& fileName)
    : logFile(fileName, std::ios::out | std::ios::app) {}

FileLogWriter::~FileLogWriter() = default;

void FileLogWriter::log(int level, const char* message) {
    std::lock_guard<std::mutex> guard(lineLock);
    writeLine(logFile, level, message);
}

} // namespace sca
} // namespace orvane
