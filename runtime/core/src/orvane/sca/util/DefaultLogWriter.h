// DefaultLogWriter: writes log lines to standard output, one whole line at a time.
#ifndef ORVANE_SCA_UTIL_DEFAULTLOGWRITER_H
#define ORVANE_SCA_UTIL_DEFAULTLOGWRITER_H

#include "orvane/sca/util/LogWriter.h"

namespace orvane {
namespace sca {

class DefaultLogWriter : public LogWriter {
public:
    DefaultLogWriter() = default;
    ~DefaultLogWriter() override;

    // Thread-safe: every writer on standard output shares one lock, taken for each line.
    void log(int level, const char* message) override;
};

} // namespace sca
} // namespace orvane

#endif
