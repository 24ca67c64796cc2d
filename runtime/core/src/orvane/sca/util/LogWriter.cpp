// LogWriter: the line layout shared by the library's log writers.
#include "orvane/sca/util/LogWriter.h"

#include <ostream>

namespace orvane {
namespace sca {

LogWriter::~LogWriter() = default;

void LogWriter::writeLine(std::ostream& out, int level, const char* message) {
    static const char spaces[] = "                                                                ";
    constexpr int spacesPerChunk = sizeof(spaces) - 1;
    long indentation = level > 0 ? 2L * level : 0;
    while (indentation > 0) {
        const long chunk = indentation < spacesPerChunk ? indentation : spacesPerChunk;
        out.write(spaces, chunk);
        indentation -= chunk;
    }
    out << (message ? message : "") << '\n';
    out.flush();
}

} // namespace sca
} // namespace orvane
