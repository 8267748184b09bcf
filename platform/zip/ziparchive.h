#pragma once
// ZIP archives of a few named members, held in memory: a new archive is built in memory and
// written beside its path under a temporary name, then renamed over it (a save over an old
// archive never keeps its members); an archive is judged member by member before anything is
// inflated (names, kinds and the sizes it declares against each member's cap), then only the
// members asked for are inflated, each never beyond the size it declares.
#include "platform/le.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

// A block of a member's entry in the archive's directory under its header id, beside the member's
// bytes: a reader that does not know the id passes over it, and the member reads the same.
struct ExtraField {
    uint16_t id = 0;
    QByteArray data; // at most 65,531 bytes
};

// A member whose bytes are made only when the archive packs it and let go once packed, so that
// an archive of large members never holds more than one of them. A null array from `make` fails
// the archive. A member given `stream` instead is read from the source it opens as it is packed,
// never held whole; a null source fails the archive.
struct MadeMember {
    QString name;
    std::function<QByteArray()> make;
    qint64 size = -1; // the size `make` gives, when it is known beforehand
    std::function<std::unique_ptr<platform::ByteSource>()> stream;
    std::vector<ExtraField> extra; // written in the member's directory entry
};
// The same as WriteArchive and ArchiveBytes, with the members made one at a time. `keepGoing`,
// when given, is asked between the blocks the archive packs and writes (a caller lets events run
// there); false ends the write with `path` untouched.
bool WriteArchive(const QString& path, const std::vector<MadeMember>& members, int level = 9, QString* error = nullptr,
                  const std::function<bool()>& keepGoing = {});
QByteArray ArchiveBytes(const std::vector<MadeMember>& members, int level = 9);

enum class ReadError {
    None,
    Open,       // not a readable ZIP archive
    BadName,    // a path, "..", an absolute or empty name
    Unexpected, // a member that was not asked for
    Duplicate,  // a name twice (letter case aside)
    Directory,
    Link,
    Encrypted,
    TooLarge, // declares more than its cap, or than what the reader allows in all
    Corrupt,  // a member that does not inflate, inflates to another size than it declares or fails its check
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

// The member names a ZIP file lists in its central directory, read from its end alone (nothing is
// inflated, a large archive is not read whole); nullopt for a file that is not a regular file or
// holds no readable ZIP directory.
std::optional<std::vector<QString>> MemberNames(const QString& path);

// One member of an ArchiveReader inflated a block at a time as a reader takes it: a source of the
// size the member declares, never inflated beyond that. After the reader, finish() says whether
// the member inflated to exactly what it declares and passed its check, inflating what the reader
// left of it (a reader that stopped at a fault). It lives no longer than its archive.
class MemberStream final : public platform::ByteSource {
public:
    ~MemberStream() override;
    MemberStream(const MemberStream&) = delete;
    MemberStream& operator=(const MemberStream&) = delete;
    qint64 size() const { return size_; }
    size_t pull(uint8_t* to, size_t n) override;
    bool finish();

private:
    friend class ArchiveReader;
    struct File;
    MemberStream(std::unique_ptr<File> file, qint64 size);
    std::unique_ptr<File> file_;
    qint64 size_ = 0, got_ = 0;
    bool broken_ = false;
};

// An archive held in memory whose members are inflated one at a time, when asked for. Opening it
// checks every member (bare name, once, no folder, link or encryption, the size it declares
// within its cap) and inflates nothing.
class ArchiveReader {
public:
    ArchiveReader();
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // The archive's bytes, or the file's (a file larger than maxArchiveBytes is no archive).
    ReadResult open(const QByteArray& archive, const MemberCaps& allowed);
    ReadResult openFile(const QString& path, const MemberCaps& allowed, qint64 maxArchiveBytes = qint64(1) << 31);
    qint64 archiveSize() const { return bytes_.size(); }
    // The members the archive holds, by the names asked for, with the sizes they declare.
    const std::map<QString, qint64>& declared() const { return declared_; }
    bool has(const QString& name) const { return declared_.count(name) != 0; }
    // One member inflated: never beyond the size it declares, which it must reach exactly.
    ReadError read(const QString& name, QByteArray& out);
    // One member to be read as it inflates (null for a name the archive does not hold or a
    // member that cannot be opened).
    std::unique_ptr<MemberStream> stream(const QString& name);
    // The block `id` of the member's directory entry; null when the member has none.
    QByteArray extraField(const QString& name, uint16_t id) const;

private:
    struct Handle;
    std::unique_ptr<Handle> h_;
    QByteArray bytes_;
    std::map<QString, qint64> declared_;
    std::map<QString, qint64> index_;
};

// The version of the archive library the program runs with; empty when it does not answer.
QString LibraryVersion();

} // namespace platform::zip
