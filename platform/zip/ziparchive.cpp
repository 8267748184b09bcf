#include "platform/zip/ziparchive.h"

#include "platform/files.h"

#include <QFile>
#include <algorithm>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <zip.h>

namespace platform::zip {

namespace {

QString foldedName(const QString& n) { return n.toCaseFolded(); }

bool bareName(const QString& n)
{
    if (n.isEmpty() || n.contains(u'/') || n.contains(u'\\') || n.contains(QLatin1String("..")) || n.contains(u':'))
        return false;
    for (QChar c : n)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

QByteArray ArchiveBytes(const std::vector<Member>& members, int level)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!buffer)
        return {};
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
    if (!z) {
        zip_source_free(buffer);
        zip_error_fini(&err);
        return {};
    }
    zip_source_keep(buffer); // kept past zip_close to read the result
    bool ok = true;
    for (const Member& m : members) {
        zip_source_t* s = zip_source_buffer(z, m.data.constData(), zip_uint64_t(m.data.size()), 0);
        const QByteArray name = m.name.toUtf8();
        const zip_int64_t i = s ? zip_file_add(z, name.constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            if (s)
                zip_source_free(s);
            ok = false;
            break;
        }
        if (zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, zip_uint32_t(std::clamp(level, 0, 9))) != 0) {
            ok = false;
            break;
        }
    }
    if (!ok || zip_close(z) != 0) {
        zip_discard(z); // a failed close leaves the archive open
        zip_source_free(buffer);
        return {};
    }
    QByteArray out;
    if (zip_source_open(buffer) == 0) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            out.resize(qsizetype(st.size));
            if (zip_source_read(buffer, out.data(), st.size) != zip_int64_t(st.size))
                out.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

bool WriteArchive(const QString& path, const std::vector<Member>& members, int level, QString* error)
{
    const QByteArray bytes = ArchiveBytes(members, level);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("the archive could not be built");
        return false;
    }
    return writeFileAtomic(path, bytes, error);
}

struct ArchiveReader::Handle {
    zip_t* z = nullptr;
    ~Handle()
    {
        if (z)
            zip_discard(z);
    }
};

ArchiveReader::ArchiveReader() = default;
ArchiveReader::~ArchiveReader() = default;

ReadResult ArchiveReader::openFile(const QString& path, const MemberCaps& allowed, qint64 maxArchiveBytes)
{
    ReadResult r;
    QFile f;
    if (!openRegularFile(f, path) || f.size() > maxArchiveBytes) {
        r.error = ReadError::Open;
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.size() != f.size()) {
        r.error = ReadError::Open;
        return r;
    }
    return open(bytes, allowed);
}

ReadResult ArchiveReader::open(const QByteArray& archive, const MemberCaps& allowed)
{
    h_.reset();
    declared_.clear();
    index_.clear();
    bytes_ = archive;
    ReadResult r;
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
    h_->z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    zip_error_fini(&err);
    if (!h_->z) {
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
        if (name.endsWith(u'/') || name.endsWith(u'\\'))
            return fail(ReadError::Directory, name);
        if (!bareName(name))
            return fail(ReadError::BadName, name);
        const auto known = canonical.find(foldedName(name));
        if (known == canonical.end())
            return fail(ReadError::Unexpected, name);
        const QString& asked = known->second;
        if (declared_.count(asked))
            return fail(ReadError::Duplicate, name);

        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(z, zip_uint64_t(i), 0, &opsys, &attributes) == 0) {
            const zip_uint32_t mode = attributes >> 16;
            if (opsys == ZIP_OPSYS_UNIX && (mode & S_IFMT) == S_IFLNK)
                return fail(ReadError::Link, name);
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
        declared_[asked] = qint64(st.size);
        index_[asked] = i;
    }
    return r;
}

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
    if (broken || got != size)
        return ReadError::Corrupt;
    out = std::move(data);
    return ReadError::None;
}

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
    while (!broken_ && got_ < size_)
        pull(scratch.data(), scratch.size());
    if (broken_)
        return false;
    char spare = 0;
    if (zip_fread(file_->f, &spare, 1) != 0)
        broken_ = true;
    return !broken_;
}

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

namespace {

// Every member of an opened archive, inflated.
ReadResult readEvery(ArchiveReader& a, ReadResult r)
{
    if (!r.ok())
        return r;
    for (const auto& [name, size] : a.declared()) {
        QByteArray data;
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
    return readEvery(a, a.openFile(path, allowed, maxArchiveBytes));
}

ReadResult ReadArchiveBytes(const QByteArray& archive, const MemberCaps& allowed)
{
    ArchiveReader a;
    return readEvery(a, a.open(archive, allowed));
}

QString LibraryVersion()
{
    const char* v = zip_libzip_version();
    return v ? QString::fromLatin1(v) : QString();
}

} // namespace platform::zip
