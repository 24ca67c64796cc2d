// CompositeReference: the component whose one service carries calls out of a composite.
#ifndef ORVANE_SCA_MODEL_COMPOSITEREFERENCE_H
#define ORVANE_SCA_MODEL_COMPOSITEREFERENCE_H

#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/ReferenceType.h"

namespace orvane {
namespace sca {
namespace model {

class Interface;

// Built with a component type of its own holding one service type with an empty name, and
// one service of that type. The objects it creates are model objects: not deleted by it.
class CompositeReference : public Component {
public:
    // The conversational flag and the multiplicity are accepted and ignored.
    CompositeReference(Composite* composite, const std::string& name, Interface* interface,
                       Interface* callbackInterface, bool conversational,
                       ReferenceType::Multiplicity multiplicity);
    ~CompositeReference() override;

    Service* getService() const { return service; }

private:
    Service* service;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
