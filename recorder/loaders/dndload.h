#pragma once
// The load of a trend window's list of DND data files: the first file's time base (record 1,
// the interval of records 2 and 3), equal spacing from record 3 on, the one-second join of
// consecutive files, channel tables and pen scales from the header records, and one record a
// row into the record store. Window-free like the binary loader: it works on the same target
// and hooks, and its result goes through the same finishing steps.
#include "recorder/loaders/binaryload.h"

#include <QStringList>

namespace recorder {

// Language texts of the DND load's own messages.
namespace dndtext {
constexpr int kSpacing = 493;   // records not evenly spaced (also an interval of 0 or less)
constexpr int kLimit = 492;     // more than 128 channels: the first 128 were loaded
constexpr int kStamp = 1978;    // a record's date and time missing or no date
constexpr int kValue = 1979;    // a value too large for a sample code
} // namespace dndtext

BinaryLoadResult LoadDndFiles(const QStringList& files, BinaryLoadTarget& target, const BinaryLoadHooks& hooks);

} // namespace recorder
