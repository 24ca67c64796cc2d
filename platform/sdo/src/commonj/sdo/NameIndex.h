// Internal: an open-addressing hash index from names to positions, looked up without allocating.
#ifndef COMMONJ_SDO_NAMEINDEX_H
#define COMMONJ_SDO_NAMEINDEX_H

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace commonj {
namespace sdo {

/// Maps a hash to positions in a vector kept by the owner; the owner's key comparison decides
/// which candidate matches. Positions are added, never removed (clear and re-add instead).
class NameIndex {
public:
    static size_t hash(std::string_view key) { return std::hash<std::string_view>()(key); }

    void clear() {
        slots_.clear();
        count_ = 0;
    }

    void add(size_t keyHash, uint32_t position) {
        if ((count_ + 1) * 2 > slots_.size()) {
            grow();
        }
        insert(static_cast<uint32_t>(keyHash), position);
        ++count_;
    }

    /// The first position whose key `matches` accepts, or -1.
    template <class Matches>
    int64_t find(size_t keyHash, Matches&& matches) const {
        if (slots_.empty()) {
            return -1;
        }
        const uint32_t h = static_cast<uint32_t>(keyHash);
        const size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.position == 0) {
                return -1;
            }
            if (s.hash == h && matches(s.position - 1)) {
                return s.position - 1;
            }
        }
    }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t position = 0; // position + 1; 0 is empty
    };

    void insert(uint32_t h, uint32_t position) {
        const size_t mask = slots_.size() - 1;
        size_t i = h & mask;
        while (slots_[i].position != 0) {
            i = (i + 1) & mask;
        }
        slots_[i] = Slot{h, position + 1};
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 8 : old.size() * 2, Slot{});
        for (const Slot& s : old) {
            if (s.position != 0) {
                insert(s.hash, s.position - 1);
            }
        }
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

} // namespace sdo
} // namespace commonj

#endif
