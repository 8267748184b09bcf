#include "recorder/loaders/preread.h"

#include "platform/chart/chartpool.h"
#include "platform/files.h"
#include "recorder/decoder/clsVDP.h"
#include "recorder/decoder/recordermask.h"
#include "recorder/loaders/ztfloader.h"
#include "recorder/ztf/ztffile.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace recorder {

namespace {

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    struct timespec modified {};
    bool operator==(const Identity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<Identity> identityOf(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// The reader and threads of its own decode the records, on every core the process may use but
// one, which the windows being built meanwhile keep; on two cores, two all the same (the windows
// spend much of their time waiting for the display, and one thread alone would finish after
// the windows are up).
int decodeAheadThreads() { return std::clamp(chart::computeThreads() - 1, 2, 8); }

// Takes the mask off an image (or puts it back on: the mask is its own inverse) as the load does.
void flipMask(QByteArray& bytes, int multiplier)
{
    if (bytes.size() <= qsizetype(RecorderMask::kDataMaskStart))
        return;
    std::span<uint8_t> img(reinterpret_cast<uint8_t*>(bytes.data()), size_t(bytes.size()));
    RecorderMask::applyMask(img, RecorderMask::kDataMaskStart, img[RecorderMask::kDataKeyOffset], multiplier);
}

// The records of a data file's unmasked image decoded into its grid columns; nothing for a file
// too large for it or one the decoder refuses (the load says why).
std::unique_ptr<DecodedZtfColumns> decodeAhead(const QByteArray& clear, int multiplier,
                                               const std::atomic<bool>& abandoned)
{
    if (clear.size() <= qsizetype(RecorderMask::kDataMaskStart))
        return nullptr;
    try {
        clsVDP image;
        image.iniByteArry(clear); // shared, only read
        ztf::ZtfFile file;
        if (file.decode(image) != ztf::ZtfError::None || !ztf::HeaderDescribesData(file.header()))
            return nullptr;
        const ztf::ZtfHeader& h = file.header();
        const int64_t values = int64_t(h.data.count) * (h.twoValues() ? 2 : 1) * h.channelCount;
        if (values <= 0 || values > kMaxDecodeAheadValues)
            return nullptr;
        auto d = std::make_unique<DecodedZtfColumns>(DecodeAllZtfColumns(file, decodeAheadThreads(), &abandoned));
        d->maskMultiplier = multiplier;
        // The channels' envelopes and statistics too, which the load would work out next.
        PrepareZtfColumnSeries(*d, decodeAheadThreads(), &abandoned);
        return d;
    } catch (...) {
        return nullptr; // the load meets the same fault and reports it
    }
}

struct Preread {
    QString path;
    std::thread reader;
    // Written by the reader only, read after it has been joined.
    QByteArray bytes;
    int clearWith = 0;
    int32_t sumCheck = 0;
    std::unique_ptr<DecodedZtfColumns> columns;
    std::optional<Identity> identity;
    // Set when nobody will take the read any more (a new read, the program's end): the reader
    // stops at its next chunk.
    std::atomic<bool> abandoned{false};
};

std::mutex& guard()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<Preread>& current()
{
    static std::unique_ptr<Preread> p;
    return p;
}

// Joins the reader and takes the read away; an abandoned read is stopped first.
std::unique_ptr<Preread> finish(bool abandon = false)
{
    std::unique_ptr<Preread> p = std::move(current());
    if (p && abandon)
        p->abandoned = true;
    if (p && p->reader.joinable())
        p->reader.join();
    return p;
}

struct JoinAtExit {
    ~JoinAtExit()
    {
        std::lock_guard<std::mutex> lock(guard());
        finish(true);
    }
};

} // namespace

void StartPreread(const QString& path)
{
    // The reader never outlives the program's statics: the join at exit is set up after the
    // statics it uses, so it runs before they go.
    std::lock_guard<std::mutex> lock(guard());
    current();
    static JoinAtExit joinAtExit;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (current() && current()->path == absolute)
        return; // that very read is under way, or done and not taken yet
    finish(true);
    auto p = std::make_unique<Preread>();
    p->path = absolute;
    Preread* self = p.get();
    const int multiplier = RecorderMask::MaskMultiplier(); // read here, not on the reader
    p->reader = std::thread([self, path, multiplier] {
        QFile f;
        if (!platform::openRegularFile(f, path))
            return;
        const std::optional<Identity> before = identityOf(f.handle());
        if (!before || before->size > kMaxPrereadBytes)
            return;
        // The header first: only a masked data file the load would read whole is read further.
        const QByteArray head = f.read(std::min<qint64>(before->size, clsVDP::kSummaryHeaderBytes));
        if (head.size() < 3 || !(head.startsWith("N2V") || head.startsWith("N3V")))
            return;
        QByteArray clearHead = head;
        flipMask(clearHead, multiplier);
        if (RefusedByHeader(clearHead, before->size))
            return;
        QByteArray bytes(qsizetype(before->size), Qt::Uninitialized);
        std::copy(head.begin(), head.end(), bytes.begin());
        qint64 done = head.size();
        while (done < before->size) {
            if (self->abandoned)
                return;
            const qint64 got = f.read(bytes.data() + done, std::min(kPrereadPiece, before->size - done));
            if (got <= 0)
                return;
            done += got;
        }
        // A file that changed while it was read is left to the load.
        if (!f.atEnd() || identityOf(f.handle()) != before)
            return;
        // The load would take the mask off and test the check words next: done here, on the
        // very bytes it is handed.
        flipMask(bytes, multiplier);
        {
            clsVDP image;
            image.iniByteArry(bytes); // shared, only read
            self->sumCheck = image.SumCheck();
        }
        self->columns = decodeAhead(bytes, multiplier, self->abandoned);
        self->bytes = std::move(bytes);
        self->clearWith = multiplier;
        self->identity = before;
    });
    current() = std::move(p);
}

std::optional<PrereadFile> TakePreread(const QString& path, QFile& file)
{
    std::unique_ptr<Preread> p;
    {
        std::lock_guard<std::mutex> lock(guard());
        p = finish();
    }
    if (!p || !p->identity || p->path != QFileInfo(path).absoluteFilePath())
        return std::nullopt;
    const std::optional<Identity> open = identityOf(file.handle());
    if (!open || !(*open == *p->identity))
        return std::nullopt;
    if (p->clearWith != RecorderMask::MaskMultiplier()) {
        // Unmasked with a mask no longer in force: the bytes as read, decoded by the load.
        flipMask(p->bytes, p->clearWith);
        return PrereadFile{std::move(p->bytes), false, 0, nullptr};
    }
    return PrereadFile{std::move(p->bytes), true, p->sumCheck, std::move(p->columns)};
}

void StopPreread()
{
    std::unique_ptr<Preread> gone;
    {
        std::lock_guard<std::mutex> lock(guard());
        gone = finish(true);
    }
}

void LetGoOfPreread(const QString& path)
{
    std::unique_ptr<Preread> gone;
    std::lock_guard<std::mutex> lock(guard());
    if (current() && current()->path == QFileInfo(path).absoluteFilePath())
        gone = finish(true);
}

} // namespace recorder
