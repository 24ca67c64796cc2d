// OrvaneRuntime: settings held for the host until start.
#include "orvane/sca/core/OrvaneRuntime.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {

// Buffers three settings in the facade and passes them on only at start, so setters called after
// that do not reach SCARuntime until start runs again. The constructor goes through the setters,
// so the initial values are logged like later ones. SCARuntime is shared by the whole process, so
// each facade starts and stops the same one.
OrvaneRuntime::OrvaneRuntime(const std::string& defaultComponentName, const std::string& systemRoot,
                             const std::string& systemPath) {
    TraceScope trace("OrvaneRuntime::constructor");
    setSystemRoot(systemRoot);
    setSystemPath(systemPath);
    setDefaultComponentName(defaultComponentName);
}

OrvaneRuntime::OrvaneRuntime(const OrvaneRuntime& other) = default;
OrvaneRuntime& OrvaneRuntime::operator=(const OrvaneRuntime& other) = default;
OrvaneRuntime::~OrvaneRuntime() = default;

void OrvaneRuntime::setSystemRoot(const std::string& root) {
    Logger::logArgs(3, "OrvaneRuntime::setSystemRoot - set to %s", root.c_str());
    systemRoot = root;
}

void OrvaneRuntime::setSystemPath(const std::string& path) {
    Logger::logArgs(3, "OrvaneRuntime::setSystemPath - set to %s", path.c_str());
    systemPath = path;
}

void OrvaneRuntime::setDefaultComponentName(const std::string& name) {
    Logger::logArgs(3, "OrvaneRuntime::setDefaultComponentName - set to %s", name.c_str());
    defaultComponentName = name;
}

void OrvaneRuntime::start() {
    TraceScope trace("OrvaneRuntime::start");
    // The settings go first because getInstance reads the root and path while it creates the
    // runtime.
    SCARuntime::setSystemRoot(systemRoot);
    SCARuntime::setSystemPath(systemPath);
    SCARuntime::setDefaultComponentName(defaultComponentName);
    SCARuntime::getInstance();
}

void OrvaneRuntime::stop() {
    TraceScope trace("OrvaneRuntime::stop");
    // SCARuntime's settings are emptied, but this object keeps its own copies, so start can follow
    // again.
    SCARuntime::releaseInstance();
}

} // namespace sca
} // namespace orvane
