// LogWriter: the abstract sink that receives every line the Logger writes.
#ifndef ORVANE_SCA_UTIL_LOGWRITER_H
#define ORVANE_SCA_UTIL_LOGWRITER_H

#include <iosfwd>

namespace orvane {
namespace sca {

class LogWriter {
public:
    LogWriter() = default;
    LogWriter(const LogWriter&) = default;
    LogWriter& operator=(const LogWriter&) = default;
    virtual ~LogWriter();

    // Writes one message of the given level. Called only for messages that pass the level test.
    virtual void log(int level, const char* message) = 0;

protected:
    // The line layout shared by the library's writers: two spaces per level (none for a level
    // of 0 or below), the message, an end of line; the stream is flushed. No locking here.
    static void writeLine(std::ostream& out, int level, const char* message);
};

} // namespace sca
} // namespace orvane

#endif
