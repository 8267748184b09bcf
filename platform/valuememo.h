#pragma once
// Remembered answers by the bits of a double, for loops that turn the same values into the same
// results again and again (recorder values repeat: a channel holds a few thousand distinct values
// over millions of points). Grows to a bounded number of entries, then works out the rest each
// time without keeping them. Not for answers that can change while it is used.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

template <class V>
class ValueMemo {
public:
    explicit ValueMemo(size_t maxEntries = size_t(1) << 16) : max_(maxEntries) {}

    // The answer for x: remembered, or make(x) (then remembered while there is room). The
    // reference holds until the next call.
    template <class F>
    const V& get(double x, F&& make)
    {
        uint64_t key;
        std::memcpy(&key, &x, sizeof key);
        if (slots_.empty())
            resize(64);
        for (;;) {
            size_t i = index(key);
            while (slots_[i].used) {
                if (slots_[i].key == key)
                    return slots_[i].value;
                i = (i + 1) & (slots_.size() - 1);
            }
            if (2 * (count_ + 1) <= slots_.size()) {
                slots_[i].used = true;
                slots_[i].key = key;
                slots_[i].value = make(x);
                ++count_;
                return slots_[i].value;
            }
            if (slots_.size() >= 2 * max_) {
                spare_ = make(x);
                return spare_;
            }
            resize(slots_.size() * 2);
        }
    }

private:
    struct Slot {
        uint64_t key = 0;
        bool used = false;
        V value{};
    };
    size_t index(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void resize(size_t n)
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(n, Slot{});
        shift_ = 64;
        for (size_t s = n; s > 1; s >>= 1)
            --shift_;
        for (Slot& s : old)
            if (s.used) {
                size_t i = index(s.key);
                while (slots_[i].used)
                    i = (i + 1) & (n - 1);
                slots_[i] = std::move(s);
            }
    }
    std::vector<Slot> slots_;
    size_t count_ = 0, max_;
    int shift_ = 64;
    V spare_{};
};

} // namespace platform
