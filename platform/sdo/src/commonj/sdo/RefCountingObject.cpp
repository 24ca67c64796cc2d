// Base class of counted objects: the out-of-line destructor anchors its vtable here.
#include "commonj/sdo/RefCountingObject.h"

namespace commonj {
namespace sdo {

RefCountingObject::~RefCountingObject() = default;

} // namespace sdo
} // namespace commonj
