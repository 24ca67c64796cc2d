// CppTestSupport: environment, leak-check scope and runtime clean-up for the C++ extension tests.
#ifndef ORVANE_SCA_CPP_TEST_CPPTESTSUPPORT_H
#define ORVANE_SCA_CPP_TEST_CPPTESTSUPPORT_H

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/util/LogWriter.h"
#include "orvane/sca/util/Logger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// Keeps the "level:message" of every line logged while it lives; restores the level and a
// default writer afterwards.
class CapturedLog {
public:
    explicit CapturedLog(int level) : savedLevel(Logger::loggingLevel) {
        Logger::setLogWriter(new Writer(lines));
        Logger::setLogging(level);
    }
    ~CapturedLog() {
        Logger::setLogging(savedLevel);
        Logger::setLogWriter(nullptr);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool contains(const std::string& line) const {
        for (const std::string& logged : lines) {
            if (logged == line) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    class Writer : public LogWriter {
    public:
        explicit Writer(std::vector<std::string>& lines) : lines(lines) {}
        void log(int level, const char* message) override {
            lines.push_back(std::to_string(level) + ":" + message);
        }

    private:
        std::vector<std::string>& lines;
    };

    int savedLevel;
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
