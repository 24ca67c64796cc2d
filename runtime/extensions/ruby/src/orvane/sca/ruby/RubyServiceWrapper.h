// RubyServiceWrapper: the target side of a call into a Ruby component.
#ifndef ORVANE_SCA_RUBY_RUBYSERVICEWRAPPER_H
#define ORVANE_SCA_RUBY_RUBYSERVICEWRAPPER_H

#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/ruby/RubyInterpreter.h"

#include <set>
#include <string>

namespace orvane {
namespace sca {

namespace model {
class Component;
class Interface;
class Service;
} // namespace model

namespace ruby {

class RubyImplementation;
struct ResultStorage;

class RubyServiceWrapper : public ServiceWrapper {
public:
    explicit RubyServiceWrapper(model::Service* service);
    RubyServiceWrapper(const RubyServiceWrapper& other);
    RubyServiceWrapper& operator=(const RubyServiceWrapper& other);
    ~RubyServiceWrapper() override;

    // On the interpreter thread, with the component as the current one: creates an instance
    // of the class, sets @<reference> to each wired reference's proxy and @<property> to each
    // set property (true and false for exactly "true" and "false", else the text), calls the
    // public method named after the operation with the converted parameters and stores its
    // converted result. Any thread may call; calls are run one at a time. Throws
    // RubyServiceRuntimeException with the conversion's message, or "Ruby exception in
    // <class>#<operation>: <Ruby class>: <message> (<location>)" for what Ruby raised, or
    // "Ruby class <class> does not offer the operation <name>" for a method that every Ruby
    // object has (Kernel's, Object's) or one that is not public.
    void invoke(Operation& operation) override;

    model::Component* getComponent() const { return component; }
    model::Interface* getInterface() const { return interface; }
    RubyImplementation* getImplementation() const { return implementation; }

private:
    void invokeOnInterpreter(Operation& operation, ResultStorage& results);
    void perform(Operation& operation, ResultStorage& results);
    void checkOffered(RubyValue instance, RubyValue method, const std::string& name);

    model::Component* component;
    model::Interface* interface;
    RubyImplementation* implementation;
    // Methods already found to be offered; used on the interpreter thread only.
    std::set<RubyValue> offeredMethods;
};

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
