// Property lists: checked access by index.
#include "commonj/sdo/PropertyList.h"

#include "commonj/sdo/SDORuntimeException.h"

#include <string>

namespace commonj {
namespace sdo {

// The index is unsigned, so one comparison suffices: size 3 accepts 0 to 2, and an empty list
// always throws. The result refers to the property itself, not a copy.
const Property& PropertyList::operator[](unsigned int index) const {
    if (index >= items().size()) {
        throw SDOIndexOutOfRangeException("Index " + std::to_string(index) +
                                          " out of range for a property list of size " +
                                          std::to_string(items().size()));
    }
    return *items()[index];
}

} // namespace sdo
} // namespace commonj
