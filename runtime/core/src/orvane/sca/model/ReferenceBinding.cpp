// ReferenceBinding: the binding of a reference.
#include "orvane/sca/model/ReferenceBinding.h"

namespace orvane {
namespace sca {
namespace model {

ReferenceBinding::ReferenceBinding(Reference* reference, const std::string& uri)
    : Binding(uri), reference(reference) {}

ReferenceBinding::~ReferenceBinding() = default;

} // namespace model
} // namespace sca
} // namespace orvane
