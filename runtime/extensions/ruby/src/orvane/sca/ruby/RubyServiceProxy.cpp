// RubyServiceProxy: the client side of a call from Ruby, behind an Orvane::ServiceProxy object.
#include "orvane/sca/ruby/RubyServiceProxy.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/ruby/RubyModule.h"
#include "orvane/sca/ruby/RubyProtect.h"
#include "orvane/sca/ruby/RubyReferenceBinding.h"
#include "orvane/sca/ruby/RubyServiceRuntimeException.h"
#include "orvane/sca/ruby/RubyTypeKeys.h"
#include "orvane/sca/ruby/RubyValues.h"
#include "orvane/sca/util/TraceScope.h"

#include "commonj/sdo/SDORuntimeException.h"

#include <exception>
#include <string>

namespace orvane {
namespace sca {
namespace ruby {

namespace {

void releaseHandle(void* proxy);

// The data object in @cppProxy. The collector deletes a located service's proxy with it.
const rb_data_type_t proxyHandleType = {
    "Orvane::ServiceProxy handle", {nullptr, releaseHandle, nullptr, nullptr, {nullptr}},
    nullptr, nullptr, 0};

VALUE proxyClassValue = Qnil;

// Orvane::ServiceProxy, defined on first use (on the interpreter thread).
VALUE proxyClass() {
    if (NIL_P(proxyClassValue)) {
        proxyClassValue = protect([] {
            VALUE orvane = rb_define_module("Orvane");
            VALUE proxy = rb_define_class_under(orvane, "ServiceProxy", rb_cObject);
            rb_define_method(proxy, "initialize",
                             reinterpret_cast<VALUE (*)(ANYARGS)>(orvane_sca_ruby_proxy_initialize),
                             1);
            rb_define_method(
                proxy, "method_missing",
                reinterpret_cast<VALUE (*)(ANYARGS)>(orvane_sca_ruby_proxy_method_missing), -1);
            rb_gc_register_mark_object(proxy);
            return proxy;
        });
    }
    return proxyClassValue;
}

ID cppProxyId() {
    static const ID id = rubyId("@cppProxy");
    return id;
}

// A failed proxy call: the Ruby exception class and message to raise.
struct CallFailure {
    VALUE exceptionClass;
    std::string message;
};

std::string invocationFailure(const char* className, const char* message) {
    return std::string("Exception while invoking a service: ") + className + ": " + message;
}

} // namespace

RubyServiceProxy::RubyServiceProxy(model::Reference* reference)
    : ServiceProxy(reference), serviceWrapper(nullptr), rubyProxy(Qnil),
      component(reference->getComponent()), ownedByRuby(false) {
    TraceScope trace("RubyServiceProxy::RubyServiceProxy");
    model::ReferenceBinding* binding = reference->getBinding();
    if (binding != nullptr && binding->getType() == rubyImplementationBindingKey()) {
        model::ServiceBinding* target = static_cast<RubyReferenceBinding*>(binding)->getTargetBinding();
        serviceWrapper = target != nullptr ? target->getServiceWrapper() : nullptr;
    }
    auto create = [this] {
        try {
            createRubyProxy();
        } catch (const RubyError& e) {
            throw RubyServiceRuntimeException(
                ("The Ruby proxy could not be created: " + e.describe()).c_str());
        }
    };
    RubyInterpreter::run(create);
}

RubyServiceProxy::RubyServiceProxy(model::Service* service)
    : ServiceProxy(nullptr), serviceWrapper(nullptr), rubyProxy(Qnil),
      component(service->getComponent()), ownedByRuby(true) {
    TraceScope trace("RubyServiceProxy::RubyServiceProxy");
    if (service->getBinding() != nullptr) {
        serviceWrapper = service->getBinding()->getServiceWrapper();
    }
    createRubyProxy();
}

RubyServiceProxy::~RubyServiceProxy() {
    if (ownedByRuby) {
        return; // deleted by the collector along with its handle
    }
    auto detach = [this] {
        VALUE handle = protect([this] { return rb_ivar_get(static_cast<VALUE>(rubyProxy), cppProxyId()); });
        if (rb_typeddata_is_kind_of(handle, &proxyHandleType)) {
            RTYPEDDATA_DATA(handle) = nullptr;
        }
        protect([this] {
            rb_gc_unregister_address(reinterpret_cast<VALUE*>(&rubyProxy));
            return Qnil;
        });
    };
    try {
        RubyInterpreter::run(detach);
    } catch (...) {
        // The interpreter is gone or failed; nothing is left to detach from.
    }
}

void RubyServiceProxy::createRubyProxy() {
    VALUE proxy = proxyClass();
    VALUE handle = protect([] { return rb_data_typed_object_wrap(rb_cObject, nullptr, &proxyHandleType); });
    rubyProxy = protect([&] { return rb_class_new_instance(1, &handle, proxy); });
    if (!ownedByRuby) {
        protect([this] {
            rb_gc_register_address(reinterpret_cast<VALUE*>(&rubyProxy));
            return Qnil;
        });
    }
    // Only now may the collector delete a located service's proxy with its handle.
    RTYPEDDATA_DATA(handle) = this;
    RB_GC_GUARD(handle);
}

RubyServiceProxy* RubyServiceProxy::fromRuby(RubyValue wrapped) {
    auto* proxy = static_cast<RubyServiceProxy*>(
        rb_check_typeddata(static_cast<VALUE>(wrapped), &proxyHandleType));
    if (proxy == nullptr) {
        rb_raise(rb_eRuntimeError, "The service proxy is no longer connected to a service");
    }
    return proxy;
}

RubyValue RubyServiceProxy::methodMissing(int argc, const RubyValue* argv,
                                          RubyValue* error) noexcept {
    TraceScope trace("RubyServiceProxy::methodMissing");
    CallFailure failure{rb_eRuntimeError, std::string()};
    try {
        const VALUE name = static_cast<VALUE>(argv[0]);
        const std::string operationName =
            RB_SYMBOL_P(name) ? rubyText(protect([&] { return rb_sym2str(name); })) : rubyText(name);
        // The operation is found by its name as a C string, which would end at a NUL.
        if (operationName.find('\0') != std::string::npos) {
            throw CallFailure{rb_eArgError, "Operation name holds a NUL character"};
        }
        model::Composite* composite = component->getComposite();
        Operation operation(operationName.c_str());
        ArgumentStorage arguments(argc - 1);
        try {
            for (int i = 1; i < argc; ++i) {
                addArgument(operation, static_cast<VALUE>(argv[i]), arguments, composite);
            }
        } catch (const ConversionError& e) {
            throw CallFailure{rb_eTypeError, e.message};
        }
        if (serviceWrapper == nullptr) {
            throw CallFailure{rb_eRuntimeError,
                              getReference() != nullptr
                                  ? "Reference not wired to a service: " +
                                        getReference()->getType()->getName()
                                  : std::string("Service has no binding to call")};
        }
        try {
            serviceWrapper->invoke(operation);
        } catch (const OrvaneRuntimeException& e) {
            throw CallFailure{rb_eRuntimeError,
                              invocationFailure(e.getEClassName(), e.getMessageText())};
        } catch (const commonj::sdo::SDORuntimeException& e) {
            throw CallFailure{rb_eRuntimeError,
                              invocationFailure(e.getEClassName(), e.getMessageText())};
        } catch (const char* text) {
            throw CallFailure{rb_eRuntimeError, invocationFailure("Error", text)};
        } catch (const std::exception& e) {
            throw CallFailure{rb_eRuntimeError, invocationFailure("std::exception", e.what())};
        }
        // A target that set no return value (a void operation) gives nil.
        if (operation.getReturnType() == Operation::PARAM_POINTER &&
            operation.getReturnValue() == nullptr) {
            return Qnil;
        }
        try {
            return toRuby(operation.getReturnValue(), operation.getReturnType(), composite);
        } catch (const ConversionError& e) {
            throw CallFailure{rb_eRuntimeError, e.message};
        }
    } catch (const CallFailure& e) {
        failure = e;
    } catch (const RubyError& e) {
        failure.message = e.describe();
    } catch (...) {
        failure.message = "The call through the service proxy failed";
    }
    try {
        *error = protect([&] {
            return rb_exc_new(failure.exceptionClass, failure.message.data(),
                              static_cast<long>(failure.message.size()));
        });
    } catch (...) {
        *error = rb_eNoMemError; // raised as a class: no memory was left for a message
    }
    return Qnil;
}

namespace {

void releaseHandle(void* data) {
    // Only a located service's proxy belongs to its handle; a reference's proxy belongs to its
    // binding and clears the handle before it goes.
    auto* proxy = static_cast<RubyServiceProxy*>(data);
    if (proxy != nullptr && proxy->isOwnedByRuby()) {
        delete proxy;
    }
}

} // namespace

} // namespace ruby
} // namespace sca
} // namespace orvane
