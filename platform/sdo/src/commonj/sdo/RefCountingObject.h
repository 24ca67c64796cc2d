// Base class of every object reached through a counted pointer: an intrusive, atomic count.
#ifndef COMMONJ_SDO_REFCOUNTINGOBJECT_H
#define COMMONJ_SDO_REFCOUNTINGOBJECT_H

#include <atomic>

namespace commonj {
namespace sdo {

/// Holds the reference count. A new object starts at zero; the first counted pointer takes it
/// to one and the last release deletes the object. The count is atomic, so pointers to one
/// object may be copied and dropped on several threads.
class RefCountingObject {
public:
    RefCountingObject() noexcept = default;
    RefCountingObject(const RefCountingObject&) noexcept {}
    RefCountingObject& operator=(const RefCountingObject&) noexcept { return *this; }
    virtual ~RefCountingObject();

    void addRef() const noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    /// Drops one reference; deletes the object when it was the last.
    void releaseRef() const noexcept {
        if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }
    /// The current number of references (for diagnostics and tests).
    unsigned int getRefCount() const noexcept { return count_.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<unsigned int> count_{0};
};

} // namespace sdo
} // namespace commonj

#endif
