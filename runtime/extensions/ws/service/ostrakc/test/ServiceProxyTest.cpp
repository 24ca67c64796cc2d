// Tests of WSServiceProxy over a hand-built composite service whose target records the call.
#include "orvane/sca/ws/WSServiceProxy.h"

#include "CapturingLogWriter.h"
#include "ModelAllocations.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeService.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/model/WSDLOperation.h"
#include "orvane/sca/ws/WSReferenceBinding.h"

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {
namespace sca {
namespace ws {
namespace {

using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;
using ::orvane::sca::test::CapturedLog;
using ::orvane::sca::test::ModelAllocations;

constexpr const char* ns = "urn:t";
constexpr const char* sdo = "commonj.sdo";

// Records each call and answers through the function the test sets.
class RecordingWrapper : public ServiceWrapper {
public:
    RecordingWrapper() : ServiceWrapper(nullptr) {}
    void invoke(Operation& operation) override {
        calls.push_back(operation.getName());
        types.clear();
        texts.clear();
        for (unsigned int i = 0; i < operation.getNParms(); ++i) {
            types.push_back(operation.getParameterType(i));
            void* value = operation.getParameterValue(i);
            switch (operation.getParameterType(i)) {
            case Operation::PARAM_LONG:
                texts.push_back(std::to_string(*static_cast<long*>(value)));
                break;
            case Operation::PARAM_STRING:
                texts.push_back(*static_cast<std::string*>(value));
                break;
            case Operation::PARAM_LONGDOUBLE:
                texts.push_back(std::to_string(static_cast<double>(*static_cast<long double*>(value))));
                break;
            default:
                texts.push_back("?");
                break;
            }
        }
        answer(operation);
    }
    std::function<void(Operation&)> answer = [](Operation&) {};
    std::vector<std::string> calls;
    std::vector<Operation::ParameterType> types;
    std::vector<std::string> texts;
};

class TargetBinding : public model::ServiceBinding {
public:
    explicit TargetBinding(ServiceWrapper* wrapper) : ServiceBinding(nullptr, ""), wrapper(wrapper) {}
    std::string getType() const override { return "test#Target"; }
    ServiceWrapper* getServiceWrapper() override { return wrapper; }

private:
    ServiceWrapper* wrapper;
};

class ServiceProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModelAllocations allocations;
        factory = composite.getDataFactory();
        factory->addType(ns, "RootType");
        factory->addType(ns, "add");
        factory->addType(ns, "addResponse");
        factory->addType(ns, "wide");
        factory->addType(ns, "wideResponse");
        factory->addType(ns, "greet");
        factory->addType(ns, "ping");
        factory->addPropertyToType(ns, "add", "x", sdo, "Integer");
        factory->addPropertyToType(ns, "add", "y", sdo, "Integer");
        factory->addPropertyToType(ns, "addResponse", "result", sdo, "Integer");
        factory->addPropertyToType(ns, "addResponse", "copy", sdo, "Integer");
        factory->addPropertyToType(ns, "wide", "x", sdo, "Long");
        factory->addPropertyToType(ns, "wideResponse", "result", sdo, "Long");
        factory->addPropertyToType(ns, "greet", "name", sdo, "String");
        factory->addPropertyToType(ns, "RootType", "add", ns, "add");
        factory->addPropertyToType(ns, "RootType", "addResponse", ns, "addResponse");
        service = new model::CompositeService(&composite, "CalcService", nullptr, nullptr, false,
                                              model::ReferenceType::ONE_ONE);
        binding = std::make_unique<WSReferenceBinding>(service->getReference(), "", "", "");
        service->getReference()->setBinding(binding.get());
        target = std::make_unique<TargetBinding>(&wrapper);
        binding->configure(target.get());
        proxy = static_cast<WSServiceProxy*>(binding->getServiceProxy());
    }

    static model::WSDLOperation operation(const std::string& name, const std::string& output) {
        model::WSDLOperation made;
        made.setOperationName(name);
        made.setInputType(std::string(ns) + "#" + name);
        made.setOutputType(output);
        return made;
    }

    void answerWith(long value) {
        returned = value;
        wrapper.answer = [this](Operation& op) { op.setReturnValue(&returned); };
    }

    model::Composite composite{"c", ""};
    DataFactoryPtr factory;
    model::CompositeService* service = nullptr;
    RecordingWrapper wrapper;
    std::unique_ptr<TargetBinding> target;
    std::unique_ptr<WSReferenceBinding> binding;
    WSServiceProxy* proxy = nullptr;
    long returned = 0;
};

TEST_F(ServiceProxyTest, PropertiesBecomeParametersAndTheResultFillsEveryDeclaredProperty) {
    DataObjectPtr request = factory->create(ns, "add");
    request->setInteger("x", 3);
    request->setInteger("y", 4);
    answerWith(7);
    DataObjectPtr response = proxy->invoke(operation("add", "urn:t#addResponse"), request);
    ASSERT_TRUE(response);
    EXPECT_EQ(wrapper.calls, std::vector<std::string>{"add"});
    EXPECT_EQ(wrapper.types,
              (std::vector<Operation::ParameterType>{Operation::PARAM_LONG, Operation::PARAM_LONG}));
    EXPECT_EQ(wrapper.texts, (std::vector<std::string>{"3", "4"}));
    EXPECT_STREQ(response->getType().getName(), "addResponse");
    EXPECT_EQ(response->getInteger("result"), 7);
    EXPECT_EQ(response->getInteger("copy"), 7);
}

TEST_F(ServiceProxyTest, WideResultsArriveWholeOrNotAtAll) {
    answerWith(5000000000L);
    DataObjectPtr response =
        proxy->invoke(operation("ping", "urn:t#wideResponse"), factory->create(ns, "ping"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->getLong("result"), 5000000000L);
    // An xsd:int result cannot hold it: no response, instead of its low 32 bits.
    CapturedLog log(0);
    EXPECT_FALSE(proxy->invoke(operation("ping", "urn:t#addResponse"), factory->create(ns, "ping")));
    EXPECT_EQ(log.messagesAt(0).size(), 1u);
}

TEST_F(ServiceProxyTest, UnsetStringsTravelEmptyAndEmptyRequestsWithoutParameters) {
    answerWith(1);
    ASSERT_TRUE(proxy->invoke(operation("greet", "urn:t#addResponse"), factory->create(ns, "greet")));
    EXPECT_EQ(wrapper.types, std::vector<Operation::ParameterType>{Operation::PARAM_STRING});
    EXPECT_EQ(wrapper.texts, std::vector<std::string>{""});
    ASSERT_TRUE(proxy->invoke(operation("ping", "urn:t#addResponse"), factory->create(ns, "ping")));
    EXPECT_TRUE(wrapper.types.empty());
    EXPECT_EQ(wrapper.calls.size(), 2u);
}

TEST_F(ServiceProxyTest, UnknownResponseTypesGiveAnOpenObjectWithTheReturnList) {
    answerWith(42);
    DataObjectPtr response =
        proxy->invoke(operation("ping", "urn:unknown#pingResponse"), factory->create(ns, "ping"));
    ASSERT_TRUE(response);
    EXPECT_STREQ(response->getType().getName(), "OpenDataObject");
    commonj::sdo::DataObjectList& values = response->getList("return");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values.getLong(0), 42);
}

TEST_F(ServiceProxyTest, RefusedRequestsNeverReachTheTarget) {
    CapturedLog log(0);
    DataObjectPtr wide = factory->create(ns, "wide");
    wide->setLong("x", 1);
    EXPECT_FALSE(proxy->invoke(operation("wide", "urn:t#addResponse"), wide));
    model::WSDLOperation rpc = operation("add", "urn:t#addResponse");
    rpc.setDocumentStyle(false);
    EXPECT_FALSE(proxy->invoke(rpc, factory->create(ns, "add")));
    model::WSDLOperation bare = operation("add", "urn:t#addResponse");
    bare.setWrappedStyle(false);
    EXPECT_FALSE(proxy->invoke(bare, factory->create(ns, "add")));
    EXPECT_TRUE(wrapper.calls.empty());
    EXPECT_EQ(log.messagesAt(0),
              (std::vector<std::string>{
                  "SDO LongType (int64_t) parameters are not yet supported (x)",
                  "CompositeServices with RPC style WSDL Operations are not yet supported",
                  "CompositeServices with non-wrapped document style WSDL Operations are not yet "
                  "supported"}));
}

// A number the request does not carry is no 0: the call is refused, not made with one.
TEST_F(ServiceProxyTest, AMissingNumberParameterIsRefused) {
    CapturedLog log(0);
    DataObjectPtr request = factory->create(ns, "add");
    request->setInteger("x", 3);
    EXPECT_FALSE(proxy->invoke(operation("add", "urn:t#addResponse"), request));
    EXPECT_TRUE(wrapper.calls.empty());
    EXPECT_EQ(log.messagesAt(0), std::vector<std::string>{
                                     "WSServiceProxy: the request to add has no value for the "
                                     "parameter y"});
    request->setInteger("y", 0);
    answerWith(3);
    EXPECT_TRUE(proxy->invoke(operation("add", "urn:t#addResponse"), request));
    EXPECT_EQ(wrapper.texts, (std::vector<std::string>{"3", "0"}));
}

TEST_F(ServiceProxyTest, FailuresOfTheCallAndOfTheResultGiveNoResponse) {
    static const char letter = 'x';
    const std::vector<std::pair<std::function<void(Operation&)>, std::string>> cases = {
        {[](Operation& op) { op.setReturnValue(&letter); },
         "OrvaneRuntimeException has been caught: Unsupported parameter type 13\n"},
        {[](Operation&) { throw std::runtime_error("boom"); },
         "std::exception has been caught: boom\n"},
        {[](Operation&) { throw 7; },
         "An unknown exception has been caught: the component threw something that is not an "
         "exception class\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        CapturedLog log(0);
        wrapper.answer = c.first;
        EXPECT_FALSE(proxy->invoke(operation("ping", "urn:t#addResponse"), factory->create(ns, "ping")));
        EXPECT_EQ(log.messagesAt(0), std::vector<std::string>{c.second});
    }
}

TEST_F(ServiceProxyTest, SoapBodyTypesAreDefinedOnce) {
    const unsigned int types = factory->getTypes().size();
    for (const char* soap :
         {"http://www.w3.org/2003/05/soap-envelope", "http://schemas.xmlsoap.org/soap/envelope/"}) {
        EXPECT_TRUE(factory->getType(soap, "Body").isOpenType());
        EXPECT_STREQ(factory->getType(soap, "RootType").getProperty("Body").getType().getName(),
                     "Body");
    }
    ModelAllocations allocations;
    WSServiceProxy again(service->getReference());
    EXPECT_EQ(factory->getTypes().size(), types);
}

} // namespace
} // namespace ws
} // namespace sca
} // namespace orvane
