// An ordered list of types, as a data factory hands them out.
#ifndef COMMONJ_SDO_TYPELIST_H
#define COMMONJ_SDO_TYPELIST_H

#include "commonj/sdo/PointerListIterator.h"

#include <utility>
#include <vector>

namespace commonj {
namespace sdo {

class Type;

/// A value object holding its own copy of the list; the types belong to their factory.
class TypeList {
public:
    using const_iterator = PointerListIterator<Type>;

    TypeList() = default;
    explicit TypeList(std::vector<const Type*> types) : types_(std::move(types)) {}

    unsigned int size() const { return static_cast<unsigned int>(types_.size()); }
    bool empty() const { return types_.empty(); }
    /// The type at index; throws SDOIndexOutOfRangeException when out of range.
    const Type& operator[](unsigned int index) const;
    const Type& get(unsigned int index) const { return (*this)[index]; }

    const_iterator begin() const { return const_iterator(types_.data()); }
    const_iterator end() const { return const_iterator(types_.data() + types_.size()); }

private:
    std::vector<const Type*> types_;
};

} // namespace sdo
} // namespace commonj

#endif
