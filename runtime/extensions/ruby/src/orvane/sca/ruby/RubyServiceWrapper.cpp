// RubyServiceWrapper: the target side of a call into a Ruby component.
#include "orvane/sca/ruby/RubyServiceWrapper.h"

#include "orvane/sca/core/NestedCall.h"
#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceBinding.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/ruby/RubyImplementation.h"
#include "orvane/sca/ruby/RubyProtect.h"
#include "orvane/sca/ruby/RubyServiceProxy.h"
#include "orvane/sca/ruby/RubyServiceRuntimeException.h"
#include "orvane/sca/ruby/RubyTypeKeys.h"
#include "orvane/sca/ruby/RubyValues.h"
#include "orvane/sca/util/TraceScope.h"

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Type.h"

#include <string>

namespace orvane {
namespace sca {
namespace ruby {

namespace {

using commonj::sdo::DataObjectPtr;

// true and false for exactly "true" and "false", else the text.
VALUE propertyValue(const char* text) {
    const std::string value = text != nullptr ? text : "";
    if (value == "true") {
        return Qtrue;
    }
    if (value == "false") {
        return Qfalse;
    }
    return newRubyString(value);
}

void setInstanceVariable(VALUE instance, const std::string& name, VALUE value) {
    const ID id = rubyId(("@" + name).c_str());
    protect([&] { return rb_ivar_set(instance, id, value); });
}

void setProperties(VALUE instance, model::Component* component) {
    DataObjectPtr properties = component->getProperties();
    if (!properties) {
        return;
    }
    for (const commonj::sdo::Property& property : properties->getInstanceProperties()) {
        if (!properties->isSet(property)) {
            continue;
        }
        VALUE value = Qnil;
        if (!property.getType().isDataType()) {
            DataObjectPtr object = properties->getDataObject(property);
            value = toRuby(&object, Operation::PARAM_DATAOBJECT, component->getComposite());
        } else if (property.isMany()) {
            commonj::sdo::DataObjectList& values = properties->getList(property);
            value = protect([&] { return rb_ary_new_capa(values.size()); });
            for (unsigned int i = 0; i < values.size(); ++i) {
                VALUE item = propertyValue(values.getCString(i));
                protect([&] { return rb_ary_push(value, item); });
            }
        } else {
            value = propertyValue(properties->getCString(property));
        }
        setInstanceVariable(instance, property.getNameString(), value);
        RB_GC_GUARD(value);
    }
}

// Calls of Ruby components nested on the interpreter thread (see NestedCall).
thread_local int nestedCalls = 0;

} // namespace

RubyServiceWrapper::RubyServiceWrapper(model::Service* service)
    : ServiceWrapper(service), component(service->getComponent()),
      interface(service->getType() != nullptr ? service->getType()->getInterface() : nullptr),
      implementation(static_cast<RubyImplementation*>(service->getComponent()->getType())) {}

RubyServiceWrapper::RubyServiceWrapper(const RubyServiceWrapper& other) = default;

RubyServiceWrapper& RubyServiceWrapper::operator=(const RubyServiceWrapper& other) = default;

RubyServiceWrapper::~RubyServiceWrapper() = default;

void RubyServiceWrapper::invoke(Operation& operation) {
    TraceScope trace("RubyServiceWrapper::invoke");
    // Results the wrapper stores itself belong to the calling thread until its next call.
    thread_local ResultStorage callerResults;
    ResultStorage* results = &callerResults;
    auto work = [&] { invokeOnInterpreter(operation, *results); };
    RubyInterpreter::run(work);
}

void RubyServiceWrapper::invokeOnInterpreter(Operation& operation, ResultStorage& results) {
    NestedCall nesting(nestedCalls, "Ruby", *component, [](const std::string& message) {
        throw RubyServiceRuntimeException(message.c_str());
    });
    SCARuntime::CurrentComponentScope current(SCARuntime::getInstance(), component);
    try {
        perform(operation, results);
    } catch (const ConversionError& e) {
        throw RubyServiceRuntimeException(e.message.c_str());
    } catch (const RubyError& e) {
        throw RubyServiceRuntimeException(("Ruby exception in " + implementation->getClassName() +
                                           "#" + operation.getName() + ": " + e.describe())
                                              .c_str());
    } catch (const commonj::sdo::SDORuntimeException& e) {
        throw RubyServiceRuntimeException((std::string(e.getEClassName()) + ": " +
                                           e.getMessageText())
                                              .c_str());
    }
}

void RubyServiceWrapper::perform(Operation& operation, ResultStorage& results) {
    const VALUE rubyClass = static_cast<VALUE>(implementation->getRubyClass());
    VALUE instance = protect([&] { return rb_class_new_instance(0, nullptr, rubyClass); });

    for (const auto& entry : component->getReferences()) {
        model::ReferenceBinding* binding = entry.second->getBinding();
        if (binding == nullptr || binding->getType() != rubyImplementationBindingKey()) {
            continue;
        }
        auto* proxy = static_cast<RubyServiceProxy*>(binding->getServiceProxy());
        if (proxy != nullptr) {
            setInstanceVariable(instance, entry.first, static_cast<VALUE>(proxy->getRubyProxy()));
        }
    }
    setProperties(instance, component);

    const ID method = rubyId(operation.getName().c_str());
    checkOffered(instance, method, operation.getName());

    model::Composite* composite = component->getComposite();
    const unsigned int count = operation.getNParms();
    // public_send(name, *parameters): a Ruby frame of its own, so that what the method raises
    // (NoMethodError included) carries its usual message.
    VALUE arguments = protect([&] {
        VALUE list = rb_ary_new_capa(count + 1);
        rb_ary_push(list, ID2SYM(method));
        return list;
    });
    for (unsigned int i = 0; i < count; ++i) {
        VALUE argument =
            toRuby(operation.getParameterValue(i), operation.getParameterType(i), composite);
        protect([&] { return rb_ary_push(arguments, argument); });
    }
    VALUE result = protect([&] {
        return rb_funcallv(instance, rb_intern("public_send"), RARRAY_LENINT(arguments),
                           RARRAY_CONST_PTR(arguments));
    });
    setResult(operation, result, results, composite);
    RB_GC_GUARD(instance);
    RB_GC_GUARD(arguments);
    RB_GC_GUARD(result);
}

void RubyServiceWrapper::checkOffered(RubyValue instance, RubyValue method,
                                      const std::string& name) {
    if (offeredMethods.count(method) != 0) {
        return;
    }
    const VALUE object = static_cast<VALUE>(instance);
    const ID id = static_cast<ID>(method);
    // A method the instance does not have goes to its method_missing, as Ruby would do.
    const bool defined = protect([&] { return rb_obj_respond_to(object, id, 1) ? Qtrue : Qfalse; }) == Qtrue;
    if (defined) {
        const bool offered = protect([&] {
            if (!rb_obj_respond_to(object, id, 0)) {
                return Qfalse;
            }
            VALUE owner = rb_funcall(rb_obj_method(object, ID2SYM(id)), rb_intern("owner"), 0);
            return RTEST(rb_ary_includes(rb_mod_ancestors(rb_cObject), owner)) ? Qfalse : Qtrue;
        }) == Qtrue;
        if (!offered) {
            throw RubyServiceRuntimeException(("Ruby class " + implementation->getClassName() +
                                               " does not offer the operation " + name)
                                                  .c_str());
        }
        offeredMethods.insert(method);
    }
}

} // namespace ruby
} // namespace sca
} // namespace orvane
