// CPPImplementation: the component type of a component implemented by a C++ class.
#ifndef ORVANE_SCA_CPP_CPPIMPLEMENTATION_H
#define ORVANE_SCA_CPP_CPPIMPLEMENTATION_H

#include "orvane/sca/model/ComponentType.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace orvane {
namespace sca {
namespace cpp {

// The one implementation instance of a composite-scoped component, shared by the wrappers of
// all its services and created once, whichever thread calls first.
struct CompositeScopeInstance {
    std::once_flag created;
    void* instance = nullptr;
    // Set once the instance exists, so that later calls skip the once_flag.
    std::atomic<void*> ready{nullptr};
};

class CPPImplementation : public model::ComponentType {
public:
    enum Scope { COMPOSITE_SCOPE = 0, STATELESS_SCOPE = 1 };

    // name is headerPath + headerStem; scope is COMPOSITE_SCOPE exactly for "composite".
    CPPImplementation(model::Composite* composite, const std::string& name,
                      const std::string& library, const std::string& header,
                      const std::string& headerStem, const std::string& headerPath,
                      const std::string& className, const std::string& scope);
    ~CPPImplementation() override;

    // Gives every service a CPPServiceBinding (which loads the library and creates the
    // wrapper) and every reference a CPPReferenceBinding, each in name order.
    void initializeComponent(model::Component* component) override;

    const std::string& getLibrary() const { return library; }
    const std::string& getHeader() const { return header; }
    const std::string& getHeaderStem() const { return headerStem; }
    const std::string& getHeaderPath() const { return headerPath; }
    const std::string& getClassName() const { return className; }
    Scope getScope() const { return scope; }

    // The composite-scope slot of the component, shared by everyone who holds it; created on
    // the first request for the component (during loading, on one thread).
    std::shared_ptr<CompositeScopeInstance> getCompositeScopeInstance(model::Component* component);

    // Splits a header the way the "header" attribute is read: the directory part up to the
    // last "/" (with that "/", empty without one) and the file part up to its last ".h"
    // (empty when it has none).
    static void splitHeader(const std::string& header, std::string& headerPath,
                            std::string& headerStem);

private:
    std::string library;
    std::string header;
    std::string headerStem;
    std::string headerPath;
    std::string className;
    Scope scope;
    std::map<model::Component*, std::weak_ptr<CompositeScopeInstance>> compositeInstances;
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
