// Type lists: checked access by index.
#include "commonj/sdo/TypeList.h"

#include "commonj/sdo/SDORuntimeException.h"

#include <string>

namespace commonj {
namespace sdo {

// Checks the index before reading the list, so an empty list refuses 0 as well; get goes through
// here too, while the iterators do no check.
const Type& TypeList::operator[](unsigned int index) const {
    if (index >= types_.size()) {
        throw SDOIndexOutOfRangeException("Index " + std::to_string(index) +
                                          " out of range for a type list of size " +
                                          std::to_string(types_.size()));
    }
    return *types_[index];
}

} // namespace sdo
} // namespace commonj
