// Counted pointer over RefCountingObject, and the pointer typedefs of the library.
#ifndef COMMONJ_SDO_REFCOUNTINGPOINTER_H
#define COMMONJ_SDO_REFCOUNTINGPOINTER_H

#include <type_traits>
#include <utility>

namespace commonj {
namespace sdo {

/// Throws SDONullPointerException "The referenced object is null".
[[noreturn]] void throwNullPointerException();

/// Holds one reference on a T (a RefCountingObject). Null by default; copying adds a
/// reference; destruction or reassignment releases it; the last release frees the object.
/// Dereferencing a null pointer throws SDONullPointerException.
template <class T>
class RefCountingPointer {
public:
    RefCountingPointer() noexcept = default;
    /// Takes a reference on p (which may be null).
    RefCountingPointer(T* p) noexcept : p_(p) { acquire(); }
    RefCountingPointer(const RefCountingPointer& other) noexcept : p_(other.p_) { acquire(); }
    RefCountingPointer(RefCountingPointer&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    RefCountingPointer(const RefCountingPointer<U>& other) noexcept : p_(other.get()) {
        acquire();
    }
    ~RefCountingPointer() { release(); }

    RefCountingPointer& operator=(const RefCountingPointer& other) noexcept {
        RefCountingPointer(other).swap(*this);
        return *this;
    }
    RefCountingPointer& operator=(RefCountingPointer&& other) noexcept {
        RefCountingPointer(std::move(other)).swap(*this);
        return *this;
    }
    RefCountingPointer& operator=(T* p) noexcept {
        RefCountingPointer(p).swap(*this);
        return *this;
    }

    T* operator->() const {
        if (!p_) {
            throwNullPointerException();
        }
        return p_;
    }
    T& operator*() const {
        if (!p_) {
            throwNullPointerException();
        }
        return *p_;
    }
    /// The raw pointer, null allowed; the caller does not own a reference through it.
    T* get() const noexcept { return p_; }

    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool operator!() const noexcept { return p_ == nullptr; }

    void swap(RefCountingPointer& other) noexcept { std::swap(p_, other.p_); }

    // Comparisons with plain pointers, null and 0 included.
    friend bool operator==(const RefCountingPointer& a, const T* b) noexcept { return a.p_ == b; }
    friend bool operator==(const T* a, const RefCountingPointer& b) noexcept { return a == b.p_; }
    friend bool operator!=(const RefCountingPointer& a, const T* b) noexcept { return a.p_ != b; }
    friend bool operator!=(const T* a, const RefCountingPointer& b) noexcept { return a != b.p_; }

private:
    void acquire() const noexcept {
        if (p_) {
            p_->addRef();
        }
    }
    void release() noexcept {
        if (p_) {
            T* old = p_;
            p_ = nullptr;
            old->releaseRef();
        }
    }

    T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const RefCountingPointer<T>& a, const RefCountingPointer<U>& b) noexcept {
    return a.get() == b.get();
}
template <class T, class U>
bool operator!=(const RefCountingPointer<T>& a, const RefCountingPointer<U>& b) noexcept {
    return a.get() != b.get();
}
template <class T>
bool operator<(const RefCountingPointer<T>& a, const RefCountingPointer<T>& b) noexcept {
    return a.get() < b.get();
}

class DataObject;
class DataFactory;
class XSDHelper;
class XMLHelper;
class XMLDocument;
class Sequence;

typedef RefCountingPointer<DataObject> DataObjectPtr;
typedef RefCountingPointer<DataFactory> DataFactoryPtr;
typedef RefCountingPointer<XSDHelper> XSDHelperPtr;
typedef RefCountingPointer<XMLHelper> XMLHelperPtr;
typedef RefCountingPointer<XMLDocument> XMLDocumentPtr;
/// A sequence belongs to its data object and lives as long as it: a plain pointer.
typedef Sequence* SequencePtr;

} // namespace sdo
} // namespace commonj

#endif
