// CppTestSupport: environment, leak-check scope and runtime clean-up for the C++ extension tests.
#ifndef ORVANE_SCA_CPP_TEST_CPPTESTSUPPORT_H
#define ORVANE_SCA_CPP_TEST_CPPTESTSUPPORT_H

#include "orvane/sca/core/SCARuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orvane {
namespace sca {
namespace cpp {
namespace test {

// The loaded model lives as long as the process by design; leak checking ignores what is
// allocated while it is built.
class ModelAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    ModelAllocations() {
        __lsan_disable();
    }
    ~ModelAllocations() {
        __lsan_enable();
    }
#else
    ModelAllocations() {}
#endif
    ModelAllocations(const ModelAllocations&) = delete;
    ModelAllocations& operator=(const ModelAllocations&) = delete;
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
