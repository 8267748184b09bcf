#include "platform/labelparting.h"

#include <algorithm>
#include <cstddef>

namespace platform {

int DistinctTexts(std::vector<QString> texts)
{
    std::sort(texts.begin(), texts.end());
    return int(std::unique(texts.begin(), texts.end()) - texts.begin());
}

Parting PartingDecimals(int from, int most, const std::function<std::vector<QString>(int)>& textsAt)
{
    Parting best{from, false};
    int bestCount = -1;
    for (int d = from; d <= std::max(from, most); ++d) {
        const std::vector<QString> texts = textsAt(d);
        const int n = DistinctTexts(texts);
        if (n == int(texts.size()))
            return {d, true};
        if (n > bestCount) {
            bestCount = n;
            best.decimals = d;
        }
    }
    return best;
}

std::vector<bool> KeptLabels(const std::vector<QString>& texts, bool keepEnds)
{
    const size_t n = texts.size();
    std::vector<bool> kept(n, false);
    std::vector<QString> shown;
    auto take = [&](size_t i) {
        if (kept[i] || std::find(shown.begin(), shown.end(), texts[i]) != shown.end())
            return;
        kept[i] = true;
        shown.push_back(texts[i]);
    };
    if (keepEnds && n > 0) {
        take(0);
        kept.back() = true;
        shown.push_back(texts.back());
    }
    for (size_t i = 0; i < n; ++i)
        take(i);
    return kept;
}

} // namespace platform
