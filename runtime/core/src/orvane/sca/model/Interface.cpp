// Interface: the flags every interface kind carries.
#include "orvane/sca/model/Interface.h"

namespace orvane {
namespace sca {
namespace model {

Interface::Interface(bool remotable, bool conversational)
    : remotable(remotable), conversational(conversational) {}

Interface::~Interface() = default;

} // namespace model
} // namespace sca
} // namespace orvane
