#pragma once
// The order in which files registered together are joined: by the moment each file's first
// record was taken, as its own header gives it, whatever their paths or the order they came in.
#include "recorder/time/timebase.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace recorder::fileset {

// Start of a data file to the millisecond (recorder seconds and 0..999 ms).
struct FileStart {
    etc::RecorderSeconds seconds = 0;
    int32_t msec = 0;
    friend auto operator<=>(const FileStart&, const FileStart&) = default;
};

// The start of a masked ZTF file from its unmasked header; of an older ZTF, WJF, T5W or
// QN-family file from its header; of a DND file from its first record. nullopt when the file
// cannot be read that far or is of no data family (CSV, VDB).
std::optional<FileStart> DataFileStart(const QString& path);

// Positions of `paths` in the order of their starts; equal starts keep the given order, and
// files whose start cannot be read come last, in the given order. Files of different families
// (by extension) are no one record set and keep the given order.
std::vector<qsizetype> StartOrder(const QStringList& paths);

// Puts `v` into `order` (positions from StartOrder); a list shorter than the order stays as it is.
template <class List>
void Reorder(List& v, const std::vector<qsizetype>& order)
{
    if (qsizetype(v.size()) < qsizetype(order.size()))
        return;
    List out;
    for (const qsizetype i : order)
        out.push_back(v[i]);
    for (qsizetype i = qsizetype(order.size()); i < qsizetype(v.size()); ++i)
        out.push_back(v[i]);
    v = std::move(out);
}

} // namespace recorder::fileset
