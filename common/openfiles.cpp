/*
 * Copies file lists between a window and G by value, so neither side sees later changes of the
 * other. The count, not the length of a list, decides how many entries are copied. Both directions
 * handle a count of 0 or less before they copy.
 */
#include "common/openfiles.h"

#include "common/globals.h"

#include <algorithm>

namespace OpenFiles {
namespace {

// Copies `count` entries; a source shorter than the count gives default entries rather than a
// read past its end.
template <class T>
std::vector<T> firstEntries(const std::vector<T>& from, int32_t count)
{
    // The count must not be negative here, as size_t would make it huge. Two entries with count 3
    // give both entries and a 0.
    std::vector<T> out(size_t(count), T{});
    std::copy_n(from.begin(), std::min(from.size(), out.size()), out.begin());
    return out;
}

QStringList firstNames(const QStringList& from, int32_t count)
{
    QStringList out;
    out.reserve(count);
    for (int32_t i = 0; i < count; ++i)
        out << from.value(i);
    return out;
}

} // namespace

void TakeOpenFileList(QStringList& names, std::vector<int64_t>& starts, std::vector<int16_t>& startMsecs,
                      int32_t& count, int16_t& type, int32_t& sampleInterval)
{
    count = G.OpenFileCount;
    names.clear();
    starts.clear();
    startMsecs.clear();
    // Type and sampleInterval keep the caller's values on this path.
    if (count <= 0)
        return;
    names = firstNames(G.OpenFileNames, count);
    starts = firstEntries(G.OpenFileStarts, count);
    startMsecs = firstEntries(G.OpenFileStartMsecs, count);
    sampleInterval = G.OpenFileInterval;
    type = G.OpenFileType;
}

void GiveOpenFileList(const QStringList& names, const std::vector<int64_t>& starts,
                      const std::vector<int16_t>& startMsecs, int32_t count, int16_t type)
{
    // Empties G's lists before the copying, so the arguments must not be those lists themselves.
    ClearOpenFileList();
    G.OpenFileCount = count;
    if (count <= 0) {
        G.OpenFileType = -1;
        return;
    }
    G.OpenFileNames = firstNames(names, count);
    G.OpenFileStarts = firstEntries(starts, count);
    G.OpenFileStartMsecs = firstEntries(startMsecs, count);
    G.OpenFileType = type;
}

void ClearOpenFileList()
{
    G.OpenFileNames.clear();
    G.OpenFileStarts.clear();
    G.OpenFileStartMsecs.clear();
    G.OpenFileCount = 0;
}

} // namespace OpenFiles
