// An ordered list of properties: of a type, or the instance properties of a data object.
#ifndef COMMONJ_SDO_PROPERTYLIST_H
#define COMMONJ_SDO_PROPERTYLIST_H

#include "commonj/sdo/PointerListIterator.h"

#include <utility>
#include <vector>

namespace commonj {
namespace sdo {

class Property;

/// A value object. A list taken from a type views the type's own list (valid while the type
/// lives); a list of instance properties holds its own copy.
class PropertyList {
public:
    using const_iterator = PointerListIterator<Property>;

    PropertyList() = default;
    /// Views a list owned elsewhere.
    explicit PropertyList(const std::vector<const Property*>& viewed) : view_(&viewed) {}
    /// Holds its own list.
    explicit PropertyList(std::vector<const Property*>&& owned)
        : owned_(std::move(owned)), view_(nullptr) {}
    unsigned int size() const { return static_cast<unsigned int>(items().size()); }
    bool empty() const { return items().empty(); }
    /// The property at index; throws SDOIndexOutOfRangeException when out of range.
    const Property& operator[](unsigned int index) const;
    const Property& get(unsigned int index) const { return (*this)[index]; }

    const_iterator begin() const { return const_iterator(items().data()); }
    const_iterator end() const { return const_iterator(items().data() + items().size()); }

private:
    const std::vector<const Property*>& items() const { return view_ ? *view_ : owned_; }

    std::vector<const Property*> owned_;
    const std::vector<const Property*>* view_ = nullptr;
};

} // namespace sdo
} // namespace commonj

#endif
