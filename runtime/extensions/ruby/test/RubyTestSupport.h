// RubyTestSupport: environment, runtime clean-up and calls into components for the Ruby tests.
#ifndef ORVANE_SCA_RUBY_TEST_RUBYTESTSUPPORT_H
#define ORVANE_SCA_RUBY_TEST_RUBYTESTSUPPORT_H

#include "ModelAllocations.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvane {
namespace sca {
namespace ruby {
namespace test {

using ::orvane::sca::test::ModelAllocations;

// Each test gets a runtime over the staged installation and an application (the test
// application unless it chooses another), released afterwards.
class RubyRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { useApplication(ORVANE_RUBY_TEST_APP); }
    void TearDown() override { SCARuntime::releaseInstance(); }

    static void useApplication(const std::string& root) {
        SCARuntime::releaseInstance();
        setenv("ORVANE_SCACPP", ORVANE_RUBY_TEST_INSTALL_ROOT, 1);
        setenv("ORVANE_SCACPP_ROOT", root.c_str(), 1);
        setenv("ORVANE_SCACPP_COMPONENT", "Test", 1);
    }

    // The application's composite, loaded on first use.
    static model::Composite* application() {
        ModelAllocations allocations;
        return static_cast<model::Composite*>(
            SCARuntime::getInstance()->getDefaultComponent()->getType());
    }

    // The wrapper of "component" or "component/service".
    static ServiceWrapper* wrapperOf(const std::string& name) {
        model::Service* service = application()->findComponentService(name);
        if (service == nullptr || service->getBinding() == nullptr) {
            ADD_FAILURE() << "no service " << name;
            return nullptr;
        }
        return service->getBinding()->getServiceWrapper();
    }

    // Invokes the operation on the named service; a runtime exception fails the test with its
    // message.
    static void invoke(const std::string& name, Operation& operation) {
        try {
            wrapperOf(name)->invoke(operation);
        } catch (const OrvaneRuntimeException& e) {
            ADD_FAILURE() << e.getEClassName() << ": " << e.getMessageText();
        }
    }
};

} // namespace test
} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
