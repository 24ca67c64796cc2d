// ProblemLog: the log writer that keeps the errors of a load for reporting.
#include "ProblemLog.h"

#include <iostream>

namespace orvane {
namespace tools {

void ProblemLog::log(int level, const char* message) {
    std::lock_guard<std::mutex> lock(mutex);
    if (level <= 0 && keepErrors) {
        errors.push_back(message != nullptr ? message : "");
    } else {
        writeLine(std::cerr, level, message != nullptr ? message : "");
    }
}

std::vector<std::string> ProblemLog::takeErrors() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> taken;
    taken.swap(errors);
    return taken;
}

} // namespace tools
} // namespace orvane
