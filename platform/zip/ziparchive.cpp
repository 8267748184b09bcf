/*
 * Packs members into a zip archive in memory with libzip and reads archives back under a caller's
 * table of permitted names and sizes. On the writing side packArchive hands libzip one callback
 * source per member, lets zip_close pull the bytes through them, then passes the finished archive
 * on block by block, to a byte array or an atomic file. On the reading side ArchiveReader::open
 * judges the whole directory before anything is inflated and fills declared_ and index_, which
 * read, stream and extraField look names up in, so an open must succeed first. MemberNames parses
 * the directory by hand instead and checks nothing against a table.
 */
#include "platform/zip/ziparchive.h"

#include "platform/files.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <zip.h>

namespace platform::zip {

namespace {

// The key under which names are compared, so that "Data.XML" and "data.xml" count as one member.
QString foldedName(const QString& n) { return n.toCaseFolded(); }

// True for a plain file name with no path in it. The test for ".." looks anywhere in the name, so
// "a..b" is refused as well as "..".
bool bareName(const QString& n)
{
    if (n.isEmpty() || n.contains(u'/') || n.contains(u'\\') || n.contains(QLatin1String("..")) || n.contains(u':'))
        return false;
    // Control characters, line breaks and NUL among them, are refused too.
    for (QChar c : n)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

namespace {

// A made member's source: its bytes are made when libzip opens it to pack it, and let go when it
// closes it. Only a size known beforehand is told, so nothing is made before its turn.
struct MadeSource {
    // Points into the caller's vector, which has to stay unchanged until the archive is closed.
    const MadeMember* member = nullptr;
    const std::function<bool()>* keepGoing = nullptr; // asked before each block
    // Filled at OPEN and emptied at CLOSE; unused for a streamed member.
    QByteArray bytes;
    std::unique_ptr<ByteSource> stream; // a streamed member while it is packed
    // How much of `bytes` has been handed out; a stream keeps its own position.
    zip_uint64_t at = 0;
    zip_error_t error{};

    // The callback libzip drives a member's source with. A failing command leaves its reason in
    // `error` and returns -1; libzip then fetches the reason with ZIP_SOURCE_ERROR.
    static zip_int64_t call(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto* m = static_cast<MadeSource*>(self);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            m->at = 0;
            // A stream takes precedence over `make` when a member has both.
            if (m->member->stream) {
                m->stream = m->member->stream();
                if (!m->stream) {
                    zip_error_set(&m->error, ZIP_ER_READ, 0);
                    return -1;
                }
                return 0;
            }
            m->bytes = m->member->make ? m->member->make() : QByteArray();
            // Null means the making failed, while an empty array that is not null is a valid
            // member of 0 bytes. A member with neither `stream` nor `make` fails here too.
            if (m->bytes.isNull()) {
                zip_error_set(&m->error, ZIP_ER_READ, 0);
                return -1;
            }
            return 0;
        case ZIP_SOURCE_READ: {
            // The pointer may lead to an empty function, hence the two tests before the call. A
            // false answer is reported as a read error, which makes zip_close fail and so ends the
            // packing.
            if (m->keepGoing && *m->keepGoing && !(*m->keepGoing)()) {
                zip_error_set(&m->error, ZIP_ER_READ, 0);
                return -1;
            }
            if (m->stream) {
                // As much as the source gives, up to `len`: fewer only at its end.
                auto* to = static_cast<uint8_t*>(data);
                zip_uint64_t got = 0;
                // One pull may give less than was asked without being at the end, so it is
                // repeated until `len` is filled or a pull gives 0. Returning 0 in total tells
                // libzip that the member is complete.
                while (got < len) {
                    const std::size_t k = m->stream->pull(to + got, std::size_t(std::min<zip_uint64_t>(len - got, 1 << 20)));
                    if (k == 0)
                        break;
                    got += k;
                }
                return zip_int64_t(got);
            }
            // With 10000 bytes and a `len` of 8192 the calls return 8192, 1808 and then 0, which
            // is the end.
            const zip_uint64_t n = std::min(len, zip_uint64_t(m->bytes.size()) - m->at);
            std::copy_n(m->bytes.constData() + m->at, n, static_cast<char*>(data));
            m->at += n;
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            // Letting the bytes go here keeps a made member's data in memory only while it is
            // being packed.
            m->bytes = QByteArray();
            m->stream.reset();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            // A negative size means unknown: the valid bit stays unset and libzip finds the length
            // by reading.
            if (m->member->size >= 0) {
                st->size = zip_uint64_t(m->member->size);
                st->valid |= ZIP_STAT_SIZE;
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m->error, data, len);
        case ZIP_SOURCE_FREE:
            // Nothing to release: the MadeSource belongs to the vector in packArchive, not to
            // libzip.
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The list of commands is variadic and ends at the -1.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&m->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// Packs `members` into an archive in memory and gives its bytes to `take` a block at a time
// (its whole size first, then the blocks); false when it cannot be built or `take` refuses.
bool packArchive(const std::vector<MadeMember>& members, int level,
                 const std::function<bool(qint64 size, const char* block, qint64 n)>& take,
                 const std::function<bool()>& keepGoing = {})
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!buffer)
        return false;
    // On success the archive takes over the buffer source; on failure it still belongs to this
    // function and is freed below.
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
    if (!z) {
        zip_source_free(buffer);
        zip_error_fini(&err);
        return false;
    }
    zip_source_keep(buffer); // kept past zip_close to read the result
    // The sources live until the archive is closed.
    std::vector<MadeSource> sources(members.size());
    bool ok = true;
    for (size_t k = 0; k < members.size() && ok; ++k) {
        // libzip keeps this element's address, so the vector gets its full size beforehand and
        // must not grow in the loop.
        MadeSource& m = sources[k];
        m.member = &members[k];
        m.keepGoing = &keepGoing;
        zip_error_init(&m.error);
        zip_source_t* s = zip_source_function(z, &MadeSource::call, &m);
        const QByteArray name = members[k].name.toUtf8();
        // Only registers the member; its bytes are asked for in zip_close. Once added, the source
        // belongs to the archive, but after a failed add it has to be freed here.
        const zip_int64_t i = s ? zip_file_add(z, name.constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            if (s)
                zip_source_free(s);
            ok = false;
        } else if (zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, zip_uint32_t(std::clamp(level, 0, 9)))
                   != 0) {
            ok = false;
        } else {
            // An extra field's 4 byte header counts towards the 16-bit length of the extra area,
            // so its data may have at most 65531 bytes. The fields go into the central directory
            // only, which is where extraField looks for them.
            for (const ExtraField& e : members[k].extra)
                if (e.data.size() > 0xFFFF - 4
                    || zip_file_extra_field_set(z, zip_uint64_t(i), e.id, ZIP_EXTRA_FIELD_NEW,
                                                reinterpret_cast<const zip_uint8_t*>(e.data.constData()),
                                                zip_uint16_t(e.data.size()), ZIP_FL_CENTRAL)
                           != 0)
                    ok = false;
        }
    }
    // zip_close does the actual packing and runs the source callbacks. It is skipped when a member
    // could not be added, and after a success `z` is no longer valid.
    if (!ok || zip_close(z) != 0) {
        zip_discard(z); // a failed close leaves the archive open
        // Gives back the reference taken by zip_source_keep; the archive's own one went with
        // zip_discard.
        zip_source_free(buffer);
        for (MadeSource& m : sources)
            zip_error_fini(&m.error);
        return false;
    }
    for (MadeSource& m : sources)
        zip_error_fini(&m.error);
    bool ok2 = false;
    if (zip_source_open(buffer) == 0) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An archive whose size is unknown or 0 counts as not built.
        if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > 0) {
            const qint64 size = qint64(st.size);
            // Blocks are at most 1 MiB: an archive of 2.5 MiB reaches `take` as 1, 1 and 0.5 MiB.
            std::vector<char> block(std::size_t(std::min<qint64>(size, 1 << 20)));
            ok2 = true;
            for (qint64 at = 0; at < size && ok2;) {
                const zip_int64_t n = zip_source_read(buffer, block.data(), block.size());
                // A read that ends early or fails stops the loop before `take` sees it. keepGoing
                // is asked after the last block as well, so a false there still makes the whole
                // packing fail.
                ok2 = n > 0 && take(size, block.data(), n) && (!keepGoing || keepGoing());
                at += n;
            }
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return ok2;
}

} // namespace

// Gives a null array when the packing fails, so a part of an archive is not handed out.
QByteArray ArchiveBytes(const std::vector<MadeMember>& members, int level)
{
    QByteArray out;
    const bool packed = packArchive(members, level, [&out](qint64 size, const char* block, qint64 n) {
        // Every block has at least one byte, so `out` is empty only at the first one, and the room
        // for the whole archive is reserved once.
        if (out.isEmpty())
            out.reserve(qsizetype(size));
        out.append(block, qsizetype(n));
        return true;
    });
    return packed ? out : QByteArray();
}

// Wraps finished data as made members. The lambdas refer to `members` without copying, which holds
// because the packing is over before this returns.
QByteArray ArchiveBytes(const std::vector<Member>& members, int level)
{
    std::vector<MadeMember> made;
    made.reserve(members.size());
    // Null data is turned into an empty array that is not null, since a null result from `make`
    // would be taken as a failure. It then becomes a member of 0 bytes.
    for (const Member& m : members)
        made.push_back({m.name, [&m] { return m.data.isNull() ? QByteArray("") : m.data; }, m.data.size(), {}, {}});
    return ArchiveBytes(made, level);
}

namespace {

// Empty bytes are how ArchiveBytes reports a failure, so nothing is written for them and an
// existing target is not replaced.
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("the archive could not be built");
        return false;
    }
    return writeFileAtomic(path, bytes, error);
}

} // namespace

bool WriteArchive(const QString& path, const std::vector<Member>& members, int level, QString* error)
{
    return writeBytes(path, ArchiveBytes(members, level), error);
}

bool WriteArchive(const QString& path, const std::vector<MadeMember>& members, int level, QString* error,
                  const std::function<bool()>& keepGoing)
{
    // The archive goes to the file a block at a time as it is read from memory: never a second
    // copy of it.
    AtomicFile file(path);
    // The file is opened at the first finished block, so a packing that fails or is stopped before
    // then does not open it.
    bool opened = false;
    const bool packed = packArchive(
        members, level,
        [&](qint64, const char* block, qint64 n) {
            if (!opened && !(opened = file.open()))
                return false;
            // A view of the block without a copy, valid only until packArchive reads the next
            // block into the same memory.
            return file.write(QByteArray::fromRawData(block, qsizetype(n)));
        },
        keepGoing);
    // A failure of the file is told with its own reason; a member that could not be made and a
    // stop by keepGoing both give the general text.
    if (!packed) {
        if (error)
            *error = file.failed() ? file.error() : QStringLiteral("the archive could not be built");
        return false;
    }
    // Reached only after every block was written; the earlier returns leave the file uncommitted.
    if (!file.commit()) {
        if (error)
            *error = file.error();
        return false;
    }
    return true;
}

// Owns the opened archive. Discarding suits a reader, as it closes without writing anything back.
struct ArchiveReader::Handle {
    zip_t* z = nullptr;
    ~Handle()
    {
        if (z)
            zip_discard(z);
    }
};

ArchiveReader::ArchiveReader() = default;
// Defined here because destroying the handle needs the complete Handle type.
ArchiveReader::~ArchiveReader() = default;

// Loads the whole file and passes it to `open`. The size is compared before the reading, so a file
// over the limit is not loaded; one of exactly maxArchiveBytes is accepted.
ReadResult ArchiveReader::openFile(const QString& path, const MemberCaps& allowed, qint64 maxArchiveBytes)
{
    ReadResult r;
    QFile f;
    if (!openRegularFile(f, path) || f.size() > maxArchiveBytes) {
        r.error = ReadError::Open;
        return r;
    }
    const QByteArray bytes = f.readAll();
    // A short read, or a file whose size changed meanwhile, counts as a failure to open.
    if (bytes.size() != f.size()) {
        r.error = ReadError::Open;
        return r;
    }
    return open(bytes, allowed);
}

// One member that breaks a rule refuses the whole archive, and the reader is then left empty. It
// can be called again on the same reader, which drops the archive opened before.
ReadResult ArchiveReader::open(const QByteArray& archive, const MemberCaps& allowed)
{
    // The old archive goes before bytes_ is replaced, because its source still reads from them.
    h_.reset();
    declared_.clear();
    index_.clear();
    bytes_ = archive;
    ReadResult r;
    // Resets the reader in the same order and names the offending member as the archive spells it.
    auto fail = [&](ReadError e, const QString& member = {}) {
        h_.reset();
        declared_.clear();
        index_.clear();
        bytes_.clear();
        r.error = e;
        r.member = member;
        return r;
    };
    constexpr qsizetype kEndRecord = 22; // the smallest archive is its end record
    if (bytes_.size() < kEndRecord)
        return fail(ReadError::Open);
    std::map<QString, QString> canonical; // folded -> the name asked for
    for (const auto& [name, cap] : allowed)
        canonical[foldedName(name)] = name;

    zip_error_t err;
    zip_error_init(&err);
    // The source reads the reader's own copy of the bytes, which lives as long as the archive.
    zip_source_t* src = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &err);
    if (!src) {
        zip_error_fini(&err);
        return fail(ReadError::Open);
    }
    h_ = std::make_unique<Handle>();
    // ZIP_CHECKCONS makes libzip compare the directory with the members' local headers and refuse
    // an archive where they disagree.
    h_->z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    zip_error_fini(&err);
    if (!h_->z) {
        // A failed open does not take over the source. The handle with its null `z` is harmless to
        // drop.
        zip_source_free(src);
        return fail(ReadError::Open);
    }
    zip_t* z = h_->z;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    if (n < 0)
        return fail(ReadError::Open);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            return fail(ReadError::Corrupt);
        const QString name = QString::fromUtf8(raw);
        // Tested before bareName, which would report the trailing slash as a bad name instead of a
        // directory.
        if (name.endsWith(u'/') || name.endsWith(u'\\'))
            return fail(ReadError::Directory, name);
        if (!bareName(name))
            return fail(ReadError::BadName, name);
        const auto known = canonical.find(foldedName(name));
        if (known == canonical.end())
            return fail(ReadError::Unexpected, name);
        // From here on the caller's spelling is the key: if "Sheet.xml" is allowed and the archive
        // holds "SHEET.XML", it is found as "Sheet.xml".
        const QString& asked = known->second;
        // Compared by the allowed name, so "a.xml" beside "A.XML" is a duplicate too.
        if (declared_.count(asked))
            return fail(ReadError::Duplicate, name);

        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(z, zip_uint64_t(i), 0, &opsys, &attributes) == 0) {
            // Unix archivers put the file mode in the upper 16 bits. A symbolic link with mode
            // 0120777 has the attributes 0xA1FF0000; shifted that is 0xA1FF, and its type bits
            // 0xA000 equal S_IFLNK.
            const zip_uint32_t mode = attributes >> 16;
            if (opsys == ZIP_OPSYS_UNIX && (mode & S_IFMT) == S_IFLNK)
                return fail(ReadError::Link, name);
            // 0x10 is the DOS directory attribute, tested whatever system the entry names, which
            // catches a directory without a trailing slash.
            if ((opsys == ZIP_OPSYS_UNIX && (mode & S_IFMT) == S_IFDIR) || (attributes & 0x10) != 0)
                return fail(ReadError::Directory, name);
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return fail(ReadError::Corrupt, name);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return fail(ReadError::Encrypted, name);
        // The size the member declares, judged before anything of it is inflated.
        if (st.size > zip_uint64_t(allowed.at(asked)))
            return fail(ReadError::TooLarge, name);
        // Entered only once every test is passed; a size equal to the cap is allowed.
        declared_[asked] = qint64(st.size);
        index_[asked] = i;
    }
    return r;
}

// Inflates one member whole. `name` must be spelled as in the table given to `open`, since no
// folding is done here, and `out` stays empty on every failure.
ReadError ArchiveReader::read(const QString& name, QByteArray& out)
{
    out.clear();
    const auto at = index_.find(name);
    if (!h_ || at == index_.end())
        return ReadError::Unexpected;
    const qint64 size = declared_.at(name);
    zip_file_t* zf = zip_fopen_index(h_->z, zip_uint64_t(at->second), 0);
    if (!zf)
        return ReadError::Corrupt;
    // Inflated in blocks into room for the size declared; one byte more than that is a header
    // that lies, and the reading stops there.
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    qint64 got = 0;
    bool broken = false;
    // For a declared size of 5 the first read may give all 5; `room` is then 0 and one more byte
    // is tried into `spare`. Getting 0 there is the proper end, getting 1 means too much data. A
    // member of 0 bytes starts with that trial.
    for (;;) {
        char spare = 0;
        const qint64 room = size - got;
        const zip_int64_t n = room > 0 ? zip_fread(zf, data.data() + got, zip_uint64_t(std::min<qint64>(room, 1 << 20)))
                                       : zip_fread(zf, &spare, 1);
        if (n < 0 || (room == 0 && n > 0)) {
            broken = true;
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    zip_fclose(zf);
    // Data that ended before the declared size leaves the loop without `broken`, so the count is
    // compared as well.
    if (broken || got != size)
        return ReadError::Corrupt;
    out = std::move(data);
    return ReadError::None;
}

// Closes the member when the stream goes. It reads from the reader's archive, so the stream is to
// be used while that archive is open.
struct MemberStream::File {
    zip_file_t* f = nullptr;
    ~File()
    {
        if (f)
            zip_fclose(f);
    }
};

MemberStream::MemberStream(std::unique_ptr<File> file, qint64 size) : file_(std::move(file)), size_(size) {}
MemberStream::~MemberStream() = default;

// Gives up to `n` bytes, possibly fewer, and not beyond the declared size. 0 stands for the end,
// for a failure and for an `n` of 0 alike, so only `finish` tells whether the member was whole.
size_t MemberStream::pull(uint8_t* to, size_t n)
{
    const qint64 room = size_ - got_;
    if (broken_ || room <= 0 || n == 0)
        return 0;
    const zip_int64_t k = zip_fread(file_->f, to, zip_uint64_t(std::min<qint64>(room, qint64(n))));
    if (k <= 0) {
        broken_ = true; // fails to inflate, or ends before the size it declares
        return 0;
    }
    got_ += k;
    return size_t(k);
}

bool MemberStream::finish()
{
    // What the reader left, then one byte more: a member that goes on is a header that lies,
    // and its end is where the check of its bytes is made.
    std::vector<uint8_t> scratch(size_t(1) << 16);
    // Ends in any case: each pull here either adds to got_ or sets broken_.
    while (!broken_ && got_ < size_)
        pull(scratch.data(), scratch.size());
    if (broken_)
        return false;
    char spare = 0;
    // 0 is the proper end; 1 means more data than declared, and -1 a failed read or checksum.
    if (zip_fread(file_->f, &spare, 1) != 0)
        broken_ = true;
    return !broken_;
}

// Opens a member for reading in pieces, without room for all of it; null when the name is not in
// the archive or it cannot be opened. The caller ends with `finish`.
std::unique_ptr<MemberStream> ArchiveReader::stream(const QString& name)
{
    const auto at = index_.find(name);
    if (!h_ || at == index_.end())
        return nullptr;
    auto file = std::make_unique<MemberStream::File>();
    file->f = zip_fopen_index(h_->z, zip_uint64_t(at->second), 0);
    if (!file->f)
        return nullptr;
    return std::unique_ptr<MemberStream>(new MemberStream(std::move(file), declared_.at(name)));
}

QByteArray ArchiveReader::extraField(const QString& name, uint16_t id) const
{
    const auto at = index_.find(name);
    if (!h_ || at == index_.end())
        return {};
    zip_uint16_t length = 0;
    // Takes the first field with this id from the central directory. The data belongs to the
    // archive, so a copy is returned.
    const zip_uint8_t* data = zip_file_extra_field_get_by_id(h_->z, zip_uint64_t(at->second), id, 0, &length, ZIP_FL_CENTRAL);
    if (!data)
        return {};
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
}

namespace {

// Every member of an opened archive, inflated.
ReadResult readEvery(ArchiveReader& a, ReadResult r)
{
    // A failed open is passed on unchanged, with its error and member.
    if (!r.ok())
        return r;
    for (const auto& [name, size] : a.declared()) {
        QByteArray data;
        // All or nothing: one member that fails to inflate also drops those read before it.
        if (const ReadError e = a.read(name, data); e != ReadError::None) {
            r.error = e;
            r.member = name;
            r.members.clear();
            return r;
        }
        r.members[name] = std::move(data);
    }
    return r;
}

} // namespace

ReadResult ReadArchive(const QString& path, const MemberCaps& allowed, qint64 maxArchiveBytes)
{
    ArchiveReader a;
    // The argument is evaluated before readEvery runs, so the reader is already open when its
    // declared members are walked.
    return readEvery(a, a.openFile(path, allowed, maxArchiveBytes));
}

ReadResult ReadArchiveBytes(const QByteArray& archive, const MemberCaps& allowed)
{
    ArchiveReader a;
    return readEvery(a, a.open(archive, allowed));
}

// Lists the names from the directory alone, reading the file's tail and then the directory but no
// member. Anything that does not parse gives nullopt, not a partial list.
std::optional<std::vector<QString>> MemberNames(const QString& path)
{
    QFile f;
    if (!openRegularFile(f, path))
        return std::nullopt;
    const qint64 size = f.size();
    // The end record (22 bytes) closes the archive, after a comment of up to 65,535 bytes.
    constexpr qint64 kEndRecord = 22, kLongestComment = 0xFFFF;
    if (size < kEndRecord)
        return std::nullopt;
    // A file of 100000 bytes is read from 34443 on; one shorter than 65557 bytes is read from its
    // start.
    const qint64 tailAt = std::max<qint64>(0, size - kEndRecord - kLongestComment);
    if (!f.seek(tailAt))
        return std::nullopt;
    const QByteArray tail = f.read(size - tailAt);
    if (tail.size() != size - tailAt)
        return std::nullopt;
    // Zip numbers are little-endian: the bytes 34 12 give 0x1234. Neither helper checks its
    // position, so the callers make sure beforehand that the bytes are there.
    auto u16 = [](const QByteArray& b, qsizetype at) { return quint32(uchar(b[at]) | uchar(b[at + 1]) << 8); };
    auto u32 = [&](const QByteArray& b, qsizetype at) { return u16(b, at) | u16(b, at + 2) << 16; };
    // The search runs from the back because the end record is the last one; its 22 fixed bytes
    // must also fit in the tail.
    const qsizetype end = tail.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (end < 0 || end + kEndRecord > tail.size())
        return std::nullopt;
    const quint32 entries = u16(tail, end + 10);
    // Held in 64 bits so that the sum below cannot wrap. The directory has to end no later than
    // the end record, whose place in the file is tailAt + end, and may have at most 16 MiB.
    const qint64 dirSize = u32(tail, end + 12), dirAt = u32(tail, end + 16);
    // A directory beyond the file (or a 64-bit one, marked by all ones) is none this reader takes.
    if (dirAt + dirSize > tailAt + end || dirSize > (qint64(1) << 24) || !f.seek(dirAt))
        return std::nullopt;
    const QByteArray dir = f.read(dirSize);
    if (dir.size() != dirSize)
        return std::nullopt;
    std::vector<QString> names;
    qsizetype at = 0;
    for (quint32 k = 0; k < entries; ++k) {
        constexpr qsizetype kEntry = 46;
        // The fixed part must be there in full before its length fields are read.
        if (at + kEntry > dir.size() || !dir.mid(at, 4).startsWith(QByteArrayLiteral("PK\x01\x02")))
            return std::nullopt;
        const qsizetype nameLen = u16(dir, at + 28);
        // An entry is 46 fixed bytes, then name, extra fields and comment, whose lengths stand at
        // 28, 30 and 32. With a name of 5 bytes, 4 of extra fields and no comment the next entry
        // starts 55 bytes on.
        const qsizetype next = at + kEntry + nameLen + u16(dir, at + 30) + u16(dir, at + 32);
        if (next > dir.size())
            return std::nullopt;
        // Names are given as the directory spells them, read as UTF-8, with folders and duplicates
        // included.
        names.push_back(QString::fromUtf8(dir.mid(at + kEntry, nameLen)));
        at = next;
    }
    return names;
}

QString LibraryVersion()
{
    const char* v = zip_libzip_version();
    return v ? QString::fromLatin1(v) : QString();
}

} // namespace platform::zip
