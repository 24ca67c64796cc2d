// RubyImplementation: the component type of a component implemented by a Ruby class, derived
// from the class itself.
#ifndef ORVANE_SCA_RUBY_RUBYIMPLEMENTATION_H
#define ORVANE_SCA_RUBY_RUBYIMPLEMENTATION_H

#include "orvane/sca/model/ComponentType.h"
#include "orvane/sca/ruby/RubyInterpreter.h"

#include <string>

namespace orvane {
namespace sca {
namespace ruby {

class RubyImplementation : public model::ComponentType {
public:
    // Named componentTypeName(script). On the interpreter thread: requires root + "/" + script
    // (root being the composite's directory with backslashes turned into "/"; skipped for an
    // empty script), finds the class by its path ("A::B") and declares one unnamed service and,
    // for every public attribute writer of the class (name=), a reference of multiplicity 1..1
    // and a string property of that name. Throws SystemConfigurationException "Unable to load
    // Ruby script <path>: <Ruby error>" or "Ruby class not found: <class>: <Ruby error>".
    RubyImplementation(model::Composite* composite, const std::string& module,
                       const std::string& className, const std::string& script);
    ~RubyImplementation() override;

    // Gives every service a RubyServiceBinding and every reference a RubyReferenceBinding,
    // each in name order.
    void initializeComponent(model::Component* component) override;

    const std::string& getModule() const { return module; }
    const std::string& getClassName() const { return className; }
    const std::string& getScript() const { return script; }
    // The class object; it stays alive for the rest of the process.
    RubyValue getRubyClass() const { return rubyClass; }

    // The script up to the "." that starts its file's extension: "calc.rb" gives "calc",
    // "scripts/calc.rb" gives "scripts/calc", "calc" stays "calc".
    static std::string componentTypeName(const std::string& script);
    // The attribute an instance method name writes ("total=" gives "total"), or empty when
    // the name is not that of an attribute writer (operators such as "==", "!=" or "[]=").
    static std::string writtenAttribute(const std::string& methodName);

    // Whether the calling thread is requiring a component's script for the load of an
    // application right now.
    static bool isRequiringScript();

private:
    std::string module;
    std::string className;
    std::string script;
    RubyValue rubyClass;
};

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
