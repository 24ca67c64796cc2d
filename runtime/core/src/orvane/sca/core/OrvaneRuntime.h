// OrvaneRuntime: the facade through which a host configures, starts and stops the runtime.
#ifndef ORVANE_SCA_CORE_ORVANERUNTIME_H
#define ORVANE_SCA_CORE_ORVANERUNTIME_H

#include <string>

namespace orvane {
namespace sca {

// Holds the three settings until start hands them to SCARuntime (empty values included, which
// leave the environment to supply them). Destroying a facade does not stop the runtime.
class OrvaneRuntime {
public:
    // Note the order: component name first.
    explicit OrvaneRuntime(const std::string& defaultComponentName = "",
                           const std::string& systemRoot = "", const std::string& systemPath = "");
    OrvaneRuntime(const OrvaneRuntime& other);
    OrvaneRuntime& operator=(const OrvaneRuntime& other);
    virtual ~OrvaneRuntime();

    void setSystemRoot(const std::string& root);
    void setSystemPath(const std::string& path);
    void setDefaultComponentName(const std::string& name);

    // Copies the settings into SCARuntime and creates it; its exceptions propagate.
    void start();
    // Releases the runtime.
    void stop();

private:
    std::string systemRoot;
    std::string systemPath;
    std::string defaultComponentName;
};

} // namespace sca
} // namespace orvane

#endif
