// The iterator of PropertyList and TypeList: walks a vector of pointers, yielding references.
#ifndef COMMONJ_SDO_POINTERLISTITERATOR_H
#define COMMONJ_SDO_POINTERLISTITERATOR_H

#include <cstddef>
#include <iterator>

namespace commonj {
namespace sdo {

/// Iterates over `const T* const*`, dereferencing to `const T&`.
template <class T>
class PointerListIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    PointerListIterator() = default;
    explicit PointerListIterator(const T* const* at) : at_(at) {}
    reference operator*() const { return **at_; }
    pointer operator->() const { return *at_; }
    PointerListIterator& operator++() {
        ++at_;
        return *this;
    }
    PointerListIterator operator++(int) {
        PointerListIterator before = *this;
        ++at_;
        return before;
    }
    bool operator==(const PointerListIterator& o) const { return at_ == o.at_; }
    bool operator!=(const PointerListIterator& o) const { return at_ != o.at_; }

private:
    const T* const* at_ = nullptr;
};

} // namespace sdo
} // namespace commonj

#endif
