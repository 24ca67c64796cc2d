// ModelFixtures: test interface, recording bindings, a binding component type, a model arena.
#ifndef ORVANE_SCA_TEST_MODELFIXTURES_H
#define ORVANE_SCA_TEST_MODELFIXTURES_H

#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/ComponentType.h"
#include "orvane/sca/model/Interface.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceBinding.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/model/ServiceType.h"

#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace sca {
namespace test {

class TestInterface : public model::Interface {
public:
    TestInterface() : Interface(true, false) {}
    const std::string& getInterfaceType() const override { return type; }

private:
    const std::string type = "urn:test#TestInterface";
};

class TestServiceBinding : public model::ServiceBinding {
public:
    explicit TestServiceBinding(model::Service* service) : ServiceBinding(service, "") {}
    std::string getType() const override { return "urn:test#TestServiceBinding"; }
    ServiceWrapper* getServiceWrapper() override { return nullptr; }
};

// Records every service binding it is configured with, in order.
class TestReferenceBinding : public model::ReferenceBinding {
public:
    explicit TestReferenceBinding(model::Reference* reference) : ReferenceBinding(reference, "") {}
    std::string getType() const override { return "urn:test#TestReferenceBinding"; }
    ServiceProxy* getServiceProxy() override { return nullptr; }
    void configure(model::ServiceBinding* binding) override { configured.push_back(binding); }
    std::vector<model::ServiceBinding*> configured;
};

// Binds every service and reference after the base has created them, as extensions do, and
// notes how many services existed when the override started binding.
class BindingComponentType : public model::ComponentType {
public:
    using ComponentType::ComponentType;
    void initializeComponent(model::Component* component) override {
        ComponentType::initializeComponent(component);
        servicesSeenByOverride = component->getServices().size();
        for (const auto& entry : component->getServices()) {
            entry.second->setBinding(new TestServiceBinding(entry.second));
        }
        for (const auto& entry : component->getReferences()) {
            entry.second->setBinding(new TestReferenceBinding(entry.second));
        }
    }
    size_t servicesSeenByOverride = 0;
};

// Model objects that no composite has adopted (the loader has them adopted) are deleted by
// nobody; tests hand what they build by hand to an arena that deletes it all at the end.
class ModelArena {
public:
    ModelArena() = default;
    ModelArena(const ModelArena&) = delete;
    ModelArena& operator=(const ModelArena&) = delete;
    ~ModelArena() {
        for (model::Component* component : components) {
            deleteParts(*component);
            delete component;
        }
        for (model::ComponentType* type : types) {
            deleteParts(*type);
            delete type;
        }
    }

    template <class T>
    T* type(std::unique_ptr<T> type) {
        types.push_back(type.get());
        return type.release();
    }
    template <class T>
    T* component(std::unique_ptr<T> component) {
        components.push_back(component.get());
        return component.release();
    }
    // A component type of its own made by a composite service or reference constructor.
    void ownTypeOf(model::Component* component) { types.push_back(component->getType()); }

private:
    static void deleteParts(model::Component& component) {
        for (const auto& entry : component.getServices()) {
            delete entry.second->getBinding();
            delete entry.second;
        }
        for (const auto& entry : component.getReferences()) {
            delete entry.second->getBinding();
            delete entry.second;
        }
    }
    static void deleteParts(model::ComponentType& type) {
        for (const auto& entry : type.getServiceTypes()) {
            delete entry.second;
        }
        for (const auto& entry : type.getReferenceTypes()) {
            delete entry.second;
        }
    }

    std::vector<model::Component*> components;
    std::vector<model::ComponentType*> types;
};

} // namespace test
} // namespace sca
} // namespace orvane

#endif
