#pragma once
// The folded values of a window in circular display: value (c, t, k) of channel c at position k
// (1..360) of revolution t (1..turns). Channel 0 and revolution 0 are allocated and never used;
// a missing value and every position after the last record hold the hole value. Each window
// has its own, so two windows in circular display never share or free each other's values.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace chart {
class SeriesSource;
}

namespace ScrollTM {

constexpr int kTurnPositions = 360; // records of one revolution

struct PolarDataTable {
    int32_t Channels = 0;
    int32_t Turns = 0;
    std::vector<double> Values; // (Channels + 1) × (Turns + 1) × 360
    // The channel series' own value sources when they were folded (index = channel), so the
    // unfold gives back the very series, not a copy of its values.
    std::vector<std::shared_ptr<const chart::SeriesSource>> Sources;

    bool Empty() const { return Values.empty(); }
    void Allocate(int32_t channels, int32_t turns)
    {
        Channels = channels;
        Turns = turns;
        Values.assign(size_t(channels + 1) * size_t(turns + 1) * kTurnPositions, 0.0);
        Sources.assign(size_t(channels + 1), nullptr);
    }
    void Free()
    {
        Channels = Turns = 0;
        std::vector<double>().swap(Values);
        Sources.clear();
    }
    // Position k is 1-based; unchecked.
    size_t Index(int32_t c, int32_t t, int32_t k) const
    {
        return (size_t(c) * size_t(Turns + 1) + size_t(t)) * kTurnPositions + size_t(k - 1);
    }
    double& At(int32_t c, int32_t t, int32_t k) { return Values[Index(c, t, k)]; }
    double At(int32_t c, int32_t t, int32_t k) const { return Values[Index(c, t, k)]; }
    // The 360 values of revolution t of channel c.
    const double* Turn(int32_t c, int32_t t) const { return Values.data() + Index(c, t, 1); }
    double* Turn(int32_t c, int32_t t) { return Values.data() + Index(c, t, 1); }
};

} // namespace ScrollTM
