// DefaultLogWriter: log lines on standard output under a process-wide lock.
#include "orvane/sca/util/DefaultLogWriter.h"

#include <iostream>
#include <mutex>

namespace orvane {
namespace sca {

namespace {
// Shared by every writer on standard output; never destroyed, so that lines written while
// the process exits still find it.
std::mutex& standardOutputLock() {
    static std::mutex& lock = *new std::mutex;
    return lock;
}
} // namespace

DefaultLogWriter::~DefaultLogWriter() = default;

void DefaultLogWriter::log(int level, const char* message) {
    std::lock_guard<std::mutex> guard(standardOutputLock());
    writeLine(std::cout, level, message);
}

} // namespace sca
} // namespace orvane
