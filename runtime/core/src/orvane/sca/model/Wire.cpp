// Wire: a connection from a component reference to a component service.
#include "orvane/sca/model/Wire.h"

#include "orvane/sca/util/Utils.h"

namespace orvane {
namespace sca {
namespace model {

Wire::Wire(const std::string& source, const std::string& target) : target(target) {
    Utils::tokeniseUri(source, sourceComponent, sourceReference);
}

Wire::~Wire() = default;

} // namespace model
} // namespace sca
} // namespace orvane
