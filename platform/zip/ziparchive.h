#pragma once
// ZIP archives of a few named members, held in memory: a new archive is built in memory and
// written beside its path under a temporary name, then renamed over it (a save over an old
// archive never keeps its members); an archive is read whole and only the members asked for
// come back, each inflated up to its own cap whatever the archive claims about its sizes.
#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

namespace platform::zip {

struct Member {
    QString name;
    QByteArray data;
};

// Writes exactly `members` (deflated at `level` 0..9) to `path`. False, with `path` untouched,
// when the archive cannot be built or written.
bool WriteArchive(const QString& path, const std::vector<Member>& members, int level = 9, QString* error = nullptr);
// The archive as bytes (empty on failure).
QByteArray ArchiveBytes(const std::vector<Member>& members, int level = 9);

enum class ReadError {
    None,
    Open,       // not a readable ZIP archive
    BadName,    // a path, "..", an absolute or empty name
    Unexpected, // a member that was not asked for
    Duplicate,  // a name twice (letter case aside)
    Directory,
    Link,
    Encrypted,
    TooLarge, // inflates beyond its cap
    Corrupt,  // a member that does not inflate or fails its check
};

struct ReadResult {
    ReadError error = ReadError::None;
    QString member; // the member at fault
    std::map<QString, QByteArray> members; // by the name asked for; empty on any error
    bool ok() const { return error == ReadError::None; }
};

// The allowed member names with the most bytes each may inflate to. Names match without regard
// to letter case; every member of the archive must be one of them, bare, once.
using MemberCaps = std::map<QString, qint64>;
ReadResult ReadArchive(const QString& path, const MemberCaps& allowed, qint64 maxArchiveBytes = qint64(1) << 31);
ReadResult ReadArchiveBytes(const QByteArray& archive, const MemberCaps& allowed);

// The version of the archive library the program runs with; empty when it does not answer.
QString LibraryVersion();

} // namespace platform::zip
