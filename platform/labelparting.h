#pragma once
// The rule that keeps the labels of one scale apart (an axis's, a scale column's): the fewest
// decimals in which no two read alike, and where none parts them, which of them stand.
#include <QString>

#include <functional>
#include <vector>

namespace platform {

// How many of `texts` read differently.
int DistinctTexts(std::vector<QString> texts);

// The fewest decimals from `from` up to `most` in which no two of the texts `textsAt` gives read
// alike (`parted`); where none parts them all (the values themselves alike in their precision),
// the fewest in which the most of them read apart.
struct Parting {
    int decimals = 0;
    bool parted = true;
};
Parting PartingDecimals(int from, int most, const std::function<std::vector<QString>(int)>& textsAt);

// Which of a scale's labels (bottom to top) are shown where some read alike: each text once, the
// first to read so; with `keepEnds` the two ends first, so that a column keeps its ends and
// leaves out the inner labels that read as another.
std::vector<bool> KeptLabels(const std::vector<QString>& texts, bool keepEnds);

} // namespace platform
