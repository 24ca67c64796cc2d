// Binding: the URI every binding carries.
#include "orvane/sca/model/Binding.h"

namespace orvane {
namespace sca {
namespace model {

Binding::Binding(const std::string& uri) : uri(uri) {}

Binding::~Binding() = default;

} // namespace model
} // namespace sca
} // namespace orvane
