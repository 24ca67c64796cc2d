// PythonTestSupport: environment, captured log and hand-built Python components for the Python
// extension's tests.
#ifndef ORVANE_SCA_PYTHON_TEST_PYTHONTESTSUPPORT_H
#define ORVANE_SCA_PYTHON_TEST_PYTHONTESTSUPPORT_H

#include "CapturingLogWriter.h"
#include "ModelAllocations.h"

#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceBinding.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/python/PythonImplementation.h"
#include "orvane/sca/python/PythonInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace sca {
namespace python {
namespace test {

using ::orvane::sca::test::CapturedLog;
using ::orvane::sca::test::ModelAllocations;

// Every test runs over the staged installation; the embedded interpreter uses the C allocator
// so that the sanitizers see its memory.
class PythonTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("PYTHONMALLOC", "malloc", 1);
        setenv("ORVANE_SCACPP", ORVANE_PYTHON_TEST_INSTALL_ROOT, 1);
        setenv("ORVANE_SCACPP_ROOT", ORVANE_PYTHON_TEST_APP, 1);
        setenv("ORVANE_SCACPP_COMPONENT", "Test", 1);
    }
    void TearDown() override { SCARuntime::releaseInstance(); }
};

// A Python component with the given services, built without the loader over the hand-written
// modules, and everything it made deleted afterwards.
class HandBuiltComponent {
public:
    HandBuiltComponent(const std::string& module, const std::string& className,
                       const std::string& scope, const std::vector<std::string>& services = {""})
        : composite("hand", ORVANE_PYTHON_TEST_DATA "/hand"), interface(true, false),
          implementation(&composite, module, "scripts", className, scope) {
        for (const std::string& service : services) {
            serviceTypes.push_back(std::make_unique<model::ServiceType>(&implementation, service,
                                                                        &interface, nullptr));
            implementation.addServiceType(serviceTypes.back().get());
        }
        ModelAllocations allocations;
        component = std::make_unique<model::Component>(&composite, "Hand", &implementation);
    }
    ~HandBuiltComponent() {
        for (const auto& entry : component->getServices()) {
            delete entry.second->getBinding();
            delete entry.second;
        }
        for (const auto& entry : component->getReferences()) {
            delete entry.second->getBinding();
            delete entry.second;
        }
    }

    ServiceWrapper* wrapper(const std::string& service = "") {
        return component->findService(service)->getBinding()->getServiceWrapper();
    }

    model::Composite composite;
    PythonInterface interface;
    PythonImplementation implementation;
    std::vector<std::unique_ptr<model::ServiceType>> serviceTypes;
    std::unique_ptr<model::Component> component;
};

// The message of the runtime-family exception the call throws, or "no exception".
inline std::string failureOf(const std::function<void()>& call, std::string* className = nullptr) {
    try {
        call();
    } catch (const OrvaneRuntimeException& e) {
        if (className != nullptr) {
            *className = e.getEClassName();
        }
        return e.getMessageText();
    }
    return "no exception";
}

} // namespace test
} // namespace python
} // namespace sca
} // namespace orvane

#endif
