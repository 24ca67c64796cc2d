// ProblemLog: the log writer that keeps the errors of a load for reporting.
#ifndef ORVANE_TOOLS_PROBLEMLOG_H
#define ORVANE_TOOLS_PROBLEMLOG_H

#include "orvane/sca/util/LogWriter.h"

#include <mutex>
#include <string>
#include <vector>

namespace orvane {
namespace tools {

// Keeps every level-0 line; lines of higher levels (when the user asked for them with
// ORVANE_SCACPP_LOGGING) go to standard error as the default writer would lay them out.
class ProblemLog : public sca::LogWriter {
public:
    // When keepErrors is false, level-0 lines go to standard error as well.
    explicit ProblemLog(bool keepErrors = true) : keepErrors(keepErrors) {}
    void log(int level, const char* message) override;
    // The kept lines, in the order written.
    std::vector<std::string> takeErrors();

private:
    const bool keepErrors;
    std::mutex mutex;
    std::vector<std::string> errors;
};

} // namespace tools
} // namespace orvane

#endif
