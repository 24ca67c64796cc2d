// Interface: the abstract description of a service contract's operations.
#ifndef ORVANE_SCA_MODEL_INTERFACE_H
#define ORVANE_SCA_MODEL_INTERFACE_H

#include <string>

namespace orvane {
namespace sca {
namespace model {

// Interface extensions derive one per interface kind.
class Interface {
public:
    Interface(bool remotable, bool conversational);
    virtual ~Interface();

    // The type key: the SCA namespace, "#" and the element type name (e.g. "CPPInterface").
    virtual const std::string& getInterfaceType() const = 0;

    bool isRemotable() const { return remotable; }
    bool isConversational() const { return conversational; }

private:
    bool remotable;
    bool conversational;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
