// TraceScope: writes the "Entering: " and "Exiting: " trace lines of an operation.
#ifndef ORVANE_SCA_UTIL_TRACESCOPE_H
#define ORVANE_SCA_UTIL_TRACESCOPE_H

#include "orvane/sca/util/Logger.h"

namespace orvane {
namespace sca {

// Put one at the top of a public operation with "Class::operation". With tracing off each of
// the two lines costs one integer comparison; the text is formatted only when it is written.
class TraceScope {
public:
    explicit TraceScope(const char* operation) : operation(operation) {
        if (Logger::loggingLevel > 0) {
            Logger::logArgs(1, "Entering: %s", operation);
        }
    }
    ~TraceScope() {
        if (Logger::loggingLevel > 0) {
            Logger::logArgs(1, "Exiting: %s", operation);
        }
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    const char* operation;
};

} // namespace sca
} // namespace orvane

#endif
