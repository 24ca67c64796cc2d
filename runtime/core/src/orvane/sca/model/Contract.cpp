// Contract: the interfaces of a service or reference type.
#include "orvane/sca/model/Contract.h"

namespace orvane {
namespace sca {
namespace model {

Contract::Contract(Interface* interface, Interface* callbackInterface)
    : interface(interface), callbackInterface(callbackInterface) {}

Contract::~Contract() = default;

} // namespace model
} // namespace sca
} // namespace orvane
