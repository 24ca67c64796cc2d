// LoaderTestSupport: the environment, paths and clean-up shared by the runtime and loader tests.
#ifndef ORVANE_SCA_TEST_LOADERTESTSUPPORT_H
#define ORVANE_SCA_TEST_LOADERTESTSUPPORT_H

#include "ModelAllocations.h"

#include "orvane/sca/core/SCARuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace orvane {
namespace sca {
namespace test {

inline std::string installRoot() {
    return ORVANE_TEST_INSTALL_ROOT;
}
inline std::string bareInstallRoot() {
    return ORVANE_TEST_BARE_INSTALL_ROOT;
}
inline std::string brokenInstallRoot() {
    return ORVANE_TEST_BROKEN_INSTALL_ROOT;
}
inline std::string testData(const std::string& relative) {
    return std::string(ORVANE_LOADER_TEST_DATA) + "/" + relative;
}

// Clears the runtime's variables for the test and restores them afterwards.
class RuntimeEnvironment {
public:
    RuntimeEnvironment() {
        for (const char* name : variables) {
            if (const char* value = std::getenv(name)) {
                saved[name] = value;
            }
            unsetenv(name);
        }
    }
    ~RuntimeEnvironment() {
        for (const char* name : variables) {
            const auto found = saved.find(name);
            if (found != saved.end()) {
                setenv(name, found->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    void set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

private:
    static constexpr const char* variables[] = {
        "ORVANE_SCACPP",      "ORVANE_SCACPP_ROOT",      "ORVANE_SCACPP_SYSTEM_ROOT",
        "ORVANE_SCACPP_PATH", "ORVANE_SCACPP_COMPONENT", "ORVANE_SCACPP_DEFAULT_COMPONENT"};
    std::map<std::string, std::string> saved;
};

// Each test starts without a runtime and a clean environment, and releases what it created.
class RuntimeTest : public ::testing::Test {
protected:
    void TearDown() override {
        SCARuntime::releaseInstance();
        SCARuntime::setSystemRoot("");
        SCARuntime::setSystemPath("");
        SCARuntime::setDefaultComponentName("");
    }

    // The system composite of a runtime over the given installation and system root.
    model::Composite* loadSystem(const std::string& root, const std::string& path = "",
                                 const std::string& install = installRoot()) {
        environment.set("ORVANE_SCACPP", install);
        environment.set("ORVANE_SCACPP_ROOT", root);
        if (!path.empty()) {
            environment.set("ORVANE_SCACPP_PATH", path);
        }
        ModelAllocations allocations;
        return SCARuntime::getInstance()->getSystem();
    }

    RuntimeEnvironment environment;
};

} // namespace test
} // namespace sca
} // namespace orvane

#endif
