// LoggingProbe: a program that writes one line at each level from 0 to 5 through the logger
// as configured from the environment at load time, so tests can check that configuration.
#include "orvane/sca/util/Logger.h"

int main() {
    for (int level = 0; level <= 5; ++level) {
        orvane::sca::Logger::logArgs(level, "line %d", level);
    }
    return 0;
}
