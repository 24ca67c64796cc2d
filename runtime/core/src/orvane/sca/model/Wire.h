// Wire: a connection declared in a composite from a component reference to a component service.
#ifndef ORVANE_SCA_MODEL_WIRE_H
#define ORVANE_SCA_MODEL_WIRE_H

#include <string>

namespace orvane {
namespace sca {
namespace model {

class Wire {
public:
    // The source "component/reference" is split at its first "/" (reference empty without
    // one); the target ("component/service" or "component") is kept whole.
    Wire(const std::string& source, const std::string& target);
    virtual ~Wire();

    const std::string& getSourceComponent() const { return sourceComponent; }
    const std::string& getSourceReference() const { return sourceReference; }
    const std::string& getTarget() const { return target; }

private:
    std::string sourceComponent;
    std::string sourceReference;
    std::string target;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
