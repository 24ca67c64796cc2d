// RubyImplementationExtension: turns an implementation.ruby element into a RubyImplementation.
#include "orvane/sca/ruby/RubyImplementationExtension.h"

#include "orvane/sca/ruby/RubyImplementation.h"
#include "orvane/sca/ruby/RubyTypeKeys.h"
#include "orvane/sca/util/TraceScope.h"

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/Type.h"

#include <cstring>

namespace orvane {
namespace sca {
namespace ruby {

namespace {
std::string stringAttribute(const commonj::sdo::DataObjectPtr& element, const char* name) {
    if (!element->isSet(name)) {
        return std::string();
    }
    const char* text = element->getCString(name);
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

RubyImplementationExtension::RubyImplementationExtension() = default;

RubyImplementationExtension::~RubyImplementationExtension() = default;

const std::string& RubyImplementationExtension::getExtensionName() {
    return rubyExtensionName();
}

const std::string& RubyImplementationExtension::getExtensionType() {
    return rubyImplementationKey();
}

model::ComponentType*
RubyImplementationExtension::getImplementation(model::Composite* composite,
                                               commonj::sdo::DataObjectPtr implementation) {
    TraceScope trace("RubyImplementationExtension::getImplementation");
    if (!implementation) {
        return nullptr;
    }
    const char* typeName = implementation->getType().getName();
    if (typeName == nullptr || std::strcmp(typeName, "RubyImplementation") != 0) {
        return nullptr;
    }
    const std::string module = stringAttribute(implementation, "module");
    const std::string className = stringAttribute(implementation, "class");
    const std::string script = stringAttribute(implementation, "script");
    return new RubyImplementation(composite, module, className, script);
}

} // namespace ruby
} // namespace sca
} // namespace orvane
