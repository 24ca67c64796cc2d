// Internal: an open-addressing hash index from names to positions, looked up without allocating.
#ifndef COMMONJ_SDO_NAMEINDEX_H
#define COMMONJ_SDO_NAMEINDEX_H

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace commonj {
namespace sdo {

/// Maps a hash to positions in a vector kept by the owner; the owner's key comparison decides
/// which candidate matches. Positions are added, never removed (clear and re-add instead).
class NameIndex {
public:
    /// Mixes the first and last eight bytes (fewer for short keys) and the length: names are
    /// short and mostly differ at their ends, and this stays inline and branch-light.
    static size_t hash(std::string_view key) {
        const char* p = key.data();
        const size_t n = key.size();
        uint64_t a = 0;
        uint64_t b = 0;
        if (n >= 8) {
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + n - 8, 8);
        } else if (n >= 4) {
            uint32_t x, y;
            std::memcpy(&x, p, 4);
            std::memcpy(&y, p + n - 4, 4);
            a = x;
            b = y;
        } else if (n > 0) {
            a = static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[n / 2]) << 8) |
                (static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
        }
        uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ n;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<size_t>(h ^ (h >> 32));
    }

    /// Equality of two names, without a library call for the usual short ones.
    static bool same(std::string_view a, std::string_view b) {
        const size_t n = a.size();
        if (n != b.size()) {
            return false;
        }
        if (n >= 8 && n <= 16) {
            uint64_t a0, a1, b0, b1;
            std::memcpy(&a0, a.data(), 8);
            std::memcpy(&b0, b.data(), 8);
            std::memcpy(&a1, a.data() + n - 8, 8);
            std::memcpy(&b1, b.data() + n - 8, 8);
            return ((a0 ^ b0) | (a1 ^ b1)) == 0;
        }
        if (n < 8) {
            for (size_t i = 0; i < n; ++i) {
                if (a[i] != b[i]) {
                    return false;
                }
            }
            return true;
        }
        return std::memcmp(a.data(), b.data(), n) == 0;
    }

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
