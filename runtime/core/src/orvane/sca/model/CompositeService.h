// CompositeService: the component whose one reference leads a composite service inside.
#ifndef ORVANE_SCA_MODEL_COMPOSITESERVICE_H
#define ORVANE_SCA_MODEL_COMPOSITESERVICE_H

#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/ReferenceType.h"

namespace orvane {
namespace sca {
namespace model {

class Interface;

// Built with a component type of its own holding one reference type with an empty name, and
// one reference of that type. The objects it creates are model objects: not deleted by it.
class CompositeService : public Component {
public:
    // The conversational flag is accepted and ignored.
    CompositeService(Composite* composite, const std::string& name, Interface* interface,
                     Interface* callbackInterface, bool conversational,
                     ReferenceType::Multiplicity multiplicity);
    ~CompositeService() override;

    Reference* getReference() const { return reference; }

private:
    Reference* reference;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
