#pragma once
// A data file named at start-up read in the background while the windows are built, so that its
// load finds the bytes in memory, their mask already taken off, instead of reading them then.
// Only the very file that was read is handed over: the same device, inode, size and modification
// time as the one the load has open, before and after the read. A file of up to
// kMaxDecodeAheadValues values is then decoded into its grid columns as well, which the load
// writes as they are when it finds the same columns; and its channels' envelopes and statistics
// are worked out from those columns, which the chart set-up takes over when the grid's channels
// are that file's alone.
#include "recorder/loaders/ztfcolumns.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

namespace recorder {

// Files larger than this are left to the load.
constexpr qint64 kMaxPrereadBytes = qint64(512) << 20;
// Read in pieces of this size, so that a read let go stops soon.
constexpr qint64 kPrereadPiece = qint64(8) << 20;

// Files with more values than this are decoded by the load (the cells decoded ahead take eight
// bytes a value until the grid takes them over).
constexpr int64_t kMaxDecodeAheadValues = int64_t(8) << 20;

struct PrereadFile {
    QByteArray bytes;
    // The mask is taken off the bytes already (with the mask in force when they are taken);
    // otherwise they are as read.
    bool unmasked = false;
    int32_t sumCheck = 0; // clsVDP::SumCheck of the unmasked bytes
    // Its records decoded, when the file was small enough and decoded without fault.
    std::unique_ptr<DecodedZtfColumns> columns;
};

// Starts reading `path` in the background (a regular masked data file of up to
// kMaxPrereadBytes); a read of another file started before is let go, one of the same file goes
// on. Its header is read first: a file the load would refuse from its header and size (the
// load limits, the 2 GB rule) is read no further, and nothing of it is kept.
void StartPreread(const QString& path);
// Lets go of any read started and not taken (its memory goes at once).
void StopPreread();
// The same for the read of `path` only (the load has refused that file); a read of another file
// goes on.
void LetGoOfPreread(const QString& path);
// The bytes read (and the records decoded) ahead when `file` (open for reading) is the file read from `path`; nothing
// otherwise. Waits for the read to end. The bytes are handed over once; whatever was read ahead
// is let go either way.
std::optional<PrereadFile> TakePreread(const QString& path, QFile& file);

} // namespace recorder
