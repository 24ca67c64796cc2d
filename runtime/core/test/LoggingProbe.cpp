// LoggingProbe: writes a line per level 0-5 with logging as configured at load time.
#include "orvane/sca/util/Logger.h"

int main() {
    for (int level = 0; level <= 5; ++level) {
        orvane::sca::Logger::logArgs(level, "line %d", level);
    }
    return 0;
}
