// Contract: the interface and callback interface of a service or reference type.
#ifndef ORVANE_SCA_MODEL_CONTRACT_H
#define ORVANE_SCA_MODEL_CONTRACT_H

namespace orvane {
namespace sca {
namespace model {

class Interface;

// Neither interface is owned.
class Contract {
public:
    Contract(Interface* interface, Interface* callbackInterface);
    virtual ~Contract();

    Interface* getInterface() const { return interface; }
    // Null when there is none.
    Interface* getCallbackInterface() const { return callbackInterface; }

private:
    Interface* interface;
    Interface* callbackInterface;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
