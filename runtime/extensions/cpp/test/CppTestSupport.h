// CppTestSupport: environment, leak-check scope and runtime clean-up for the C++ extension tests.
#ifndef ORVANE_SCA_CPP_TEST_CPPTESTSUPPORT_H
#define ORVANE_SCA_CPP_TEST_CPPTESTSUPPORT_H

#include "CapturingLogWriter.h"
#include "ModelAllocations.h"

#include "orvane/sca/core/SCARuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvane {
namespace sca {
namespace cpp {
namespace test {

using ::orvane::sca::test::ModelAllocations;

// The shared captured log, asked for lines written as "level:message".
class CapturedLog : public ::orvane::sca::test::CapturedLog {
public:
    using ::orvane::sca::test::CapturedLog::CapturedLog;

    bool contains(const std::string& line) const {
        for (const ::orvane::sca::test::LogLine& logged : lines) {
            if (std::to_string(logged.level) + ":" + logged.message == line) {
                return true;
            }
        }
        return false;
    }
};

// Each test gets a runtime over the staged installation and the test application, released
// afterwards.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ORVANE_SCACPP", ORVANE_CPP_TEST_INSTALL_ROOT, 1);
        setenv("ORVANE_SCACPP_ROOT", ORVANE_CPP_TEST_APP, 1);
        setenv("ORVANE_SCACPP_COMPONENT", "Test", 1);
    }
    void TearDown() override { SCARuntime::releaseInstance(); }

    // Loads the test application (so that every later call finds it loaded).
    void loadApplication() {
        ModelAllocations allocations;
        SCARuntime::getInstance()->getDefaultComponent();
    }
};

} // namespace test
} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
