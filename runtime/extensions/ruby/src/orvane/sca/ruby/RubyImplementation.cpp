// RubyImplementation: the component type of a component implemented by a Ruby class, derived
// from the class itself.
#include "orvane/sca/ruby/RubyImplementation.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/ruby/RubyProtect.h"
#include "orvane/sca/ruby/RubyReferenceBinding.h"
#include "orvane/sca/ruby/RubyServiceBinding.h"
#include "orvane/sca/util/TraceScope.h"

#include <algorithm>
#include <vector>

namespace orvane {
namespace sca {
namespace ruby {

namespace {

constexpr const char* xsdStringKey = "http://www.w3.org/2001/XMLSchema#string";

bool isIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

// The public instance method names of the class, its ancestors' included.
std::vector<std::string> publicMethodNames(VALUE rubyClass) {
    std::vector<std::string> names;
    VALUE methods = protect([&] { return rb_class_public_instance_methods(0, nullptr, rubyClass); });
    const long count = RARRAY_LEN(methods);
    for (long i = 0; i < count; ++i) {
        names.push_back(rubyText(protect([&] { return rb_sym2str(RARRAY_AREF(methods, i)); })));
    }
    RB_GC_GUARD(methods);
    return names;
}

thread_local int scriptsBeingRequired = 0;

struct RequiringScript {
    RequiringScript() { ++scriptsBeingRequired; }
    ~RequiringScript() { --scriptsBeingRequired; }
    RequiringScript(const RequiringScript&) = delete;
    RequiringScript& operator=(const RequiringScript&) = delete;
};

} // namespace

bool RubyImplementation::isRequiringScript() {
    return scriptsBeingRequired > 0;
}

RubyImplementation::RubyImplementation(model::Composite* composite, const std::string& module,
                                       const std::string& className, const std::string& script)
    : ComponentType(composite, componentTypeName(script)), module(module), className(className),
      script(script), rubyClass(Qnil) {
    TraceScope trace("RubyImplementation::RubyImplementation");
    std::vector<std::string> methodNames;
    auto load = [&] {
        if (!script.empty()) {
            std::string root = composite != nullptr ? composite->getRoot() : std::string();
            std::replace(root.begin(), root.end(), '\\', '/');
            const std::string path = root + "/" + script;
            try {
                VALUE rubyPath = newRubyString(path);
                RequiringScript requiring;
                protect([&] { return rb_funcall(rb_cObject, rb_intern("require"), 1, rubyPath); });
            } catch (const RubyError& e) {
                throw SystemConfigurationException(
                    ("Unable to load Ruby script " + path + ": " + e.describe()).c_str());
            }
        }
        try {
            const VALUE found = protect([&] { return rb_path2class(className.c_str()); });
            protect([&] {
                rb_gc_register_mark_object(found);
                return Qnil;
            });
            rubyClass = found;
            methodNames = publicMethodNames(found);
        } catch (const RubyError& e) {
            throw SystemConfigurationException(
                ("Ruby class not found: " + className + ": " + e.describe()).c_str());
        }
    };
    RubyInterpreter::run(load);

    addServiceType(new model::ServiceType(this, "", nullptr, nullptr));
    for (const std::string& methodName : methodNames) {
        const std::string attribute = writtenAttribute(methodName);
        if (attribute.empty()) {
            continue;
        }
        addReferenceType(new model::ReferenceType(this, attribute, nullptr, nullptr,
                                                  model::ReferenceType::ONE_ONE));
        addPropertyType(attribute, xsdStringKey, false, nullptr);
    }
}

RubyImplementation::~RubyImplementation() = default;

void RubyImplementation::initializeComponent(model::Component* component) {
    TraceScope trace("RubyImplementation::initializeComponent");
    ComponentType::initializeComponent(component);
    for (const auto& entry : component->getServices()) {
        entry.second->setBinding(new RubyServiceBinding(entry.second));
    }
    for (const auto& entry : component->getReferences()) {
        entry.second->setBinding(new RubyReferenceBinding(entry.second));
    }
}

std::string RubyImplementation::componentTypeName(const std::string& script) {
    const std::string::size_type slash = script.rfind('/');
    const std::string::size_type dot = script.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return script;
    }
    return script.substr(0, dot);
}

std::string RubyImplementation::writtenAttribute(const std::string& methodName) {
    if (methodName.size() < 2 || methodName.back() != '=' || !isIdentifierStart(methodName[0])) {
        return std::string();
    }
    const std::string attribute = methodName.substr(0, methodName.size() - 1);
    if (!std::all_of(attribute.begin(), attribute.end(), isIdentifierPart)) {
        return std::string();
    }
    return attribute;
}

} // namespace ruby
} // namespace sca
} // namespace orvane
