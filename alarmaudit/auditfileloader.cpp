#include "alarmaudit/auditfileloader.h"

#include "alarmaudit/auditrules.h"
#include "parameters/clsVDS.h"
#include "platform/files.h"
#include "recorder/decoder/clsZTA.h"
#include "recorder/recorderenv.h"
#include "recorder/ztf/ztffile.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include <QFileInfo>

namespace auditfiles {

namespace {

constexpr int kTextUnreadable = 560, kTextNotAudit = 553, kTextChecksum = 705;
// Reasons of an unreadable file, as the data loaders give them.
constexpr int kReasonNotRead = 1961, kReasonHeader = 1962, kReasonRecordSize = 1963, kReasonCounts = 1986;

int reasonOf(recorder::ztf::ZtfError e)
{
    using recorder::ztf::ZtfError;
    switch (e) {
    case ZtfError::DataRecordSize: return kReasonRecordSize;
    case ZtfError::DataSection:
    case ZtfError::MarkerSection:
    case ZtfError::AuditSection:
    case ZtfError::AlarmSection: return kReasonCounts;
    default: return kReasonHeader;
    }
}

// The pointer is the default again on every way out of a load.
struct WaitPointer {
    AuditLoadHost& host;
    explicit WaitPointer(AuditLoadHost& h) : host(h) { host.SetWaitPointer(); }
    ~WaitPointer() { host.SetDefaultPointer(); }
};

QString withName(int text, const QString& name) { return recorder::langText(text) + QStringLiteral("\r\n") + name; }

} // namespace

void TextPool::share(QString& s)
{
    if (s.isEmpty())
        return;
    // A text that already is one of the pool's (a literal, a table's text met before) is known
    // by where its characters are: the pool keeps them alive, so no other text can be there.
    const size_t slot = (reinterpret_cast<uintptr_t>(s.constData()) >> 4) % recent_.size();
    if (recent_[slot].first == s.constData() && recent_[slot].second == s.size())
        return;
    const auto it = texts_.constFind(s);
    if (it != texts_.constEnd())
        s = it.value();
    else
        texts_.insert(s, s);
    const size_t own = (reinterpret_cast<uintptr_t>(s.constData()) >> 4) % recent_.size();
    recent_[own] = {s.constData(), s.size()};
}

AuditFileStatus ReadAuditImage(QByteArray bytes, const QString& fileName, const clsVDS& texts, TextPool& pool,
                               std::vector<AuditRecord>& records, std::shared_ptr<clsDataFileProperty>& property,
                               int* reason, const std::function<void()>& tick)
{
    // The magic is in the clear part of the header.
    const QByteArray magic = bytes.left(3);
    if (magic != "N2V" && magic != "N3V")
        return AuditFileStatus::NotAudit;
    clsZTA image;
    image.iniByteArry(std::move(bytes));
    // Between the passes over a large file's bytes the caller may let events run.
    const auto between = [&tick] {
        if (tick)
            tick();
    };
    image.MaskCancel();
    between();
    // Structure before check words: every size, count and the header length are tested
    // against the file length (64-bit) before a record is read or a table reserved.
    recorder::ztf::ZtfFile file;
    if (const auto err = file.decode(image, recorder::ztf::DecodeMode::Audit); err != recorder::ztf::ZtfError::None) {
        if (reason)
            *reason = reasonOf(err);
        return AuditFileStatus::Unreadable;
    }
    between();
    if (image.SumCheck() != recorder::SumOk)
        return AuditFileStatus::Checksum;
    between();

    std::shared_ptr<clsDataFileProperty> p = recorder::MakeAuditFileProperty(file, fileName);
    const size_t before = records.size();
    const int32_t n = file.header().audit.count;
    try {
        records.reserve(before + size_t(n));
        for (int32_t k = 0; k < n; ++k) {
            if (tick && (k & 4095) == 4095)
                tick();
            records.push_back(auditrules::DecodeAuditRecord(file.audit(k), texts));
            AuditRecord& a = records.back();
            for (QString* s : {&a.BeforeValue, &a.AfterValue, &a.UserName, &a.FileName, &a.ExtraText,
                               &a.EventText, &a.EditTarget})
                pool.share(*s);
        }
    } catch (...) {
        records.resize(before); // never half a file
        throw;
    }
    property = std::move(p);
    return AuditFileStatus::Loaded;
}

namespace {

// Events a file can add at most, from its header prefix and its length: what the table is
// reserved for before the files are read. 0 for a file that is no audit file.
size_t auditCountBound(const QString& path)
{
    clsZTA head;
    const auto& n3v = recorder::ztf::kN3V;
    if (!head.LoadHeaderPrefix(path, n3v.auditCount + 4))
        return 0;
    const QByteArray magic = head.image().left(3);
    if (magic != "N2V" && magic != "N3V")
        return 0;
    const auto& L = recorder::ztf::offsetsOf(magic == "N3V" ? recorder::ztf::Layout::N3V : recorder::ztf::Layout::N2V);
    const int64_t count = head.getByteLong(L.auditCount, 4);
    const int64_t fits = QFileInfo(path).size() / recorder::ztf::Audit::MinSize;
    return size_t(std::clamp<int64_t>(std::min(count, fits), 0, INT32_MAX));
}

// The load's pumps: at each step (before and after each file, once at the end) and, while a
// file's events are decoded, whenever about 30 ms have passed. A user's close thus reaches the
// program while the load runs, not after it; the load then stops where it is.
struct LoadAbandoned {};
class Pacer {
public:
    explicit Pacer(AuditLoadHost& host) : host_(host), last_(std::chrono::steady_clock::now()) {}
    void Step()
    {
        host_.PumpEvents();
        last_ = std::chrono::steady_clock::now();
        if (host_.Abandoned())
            throw LoadAbandoned{};
    }
    void Tick()
    {
        if (std::chrono::steady_clock::now() - last_ >= std::chrono::milliseconds(30))
            Step();
    }

private:
    AuditLoadHost& host_;
    std::chrono::steady_clock::time_point last_;
};

// One file of a load: its events added whole to the table, or the file reported and skipped.
void loadOne(const QString& path, const clsVDS& texts, TextPool& pool, std::vector<AuditRecord>& table,
             FilePropertyCollection& result, AuditLoadHost& host, Pacer& pacer)
{
    pacer.Step();
    const QString name = QFileInfo(path).fileName();
    std::shared_ptr<clsDataFileProperty> property;
    AuditFileStatus status = AuditFileStatus::Unreadable;
    int reason = kReasonNotRead;
    try {
        if (std::optional<QByteArray> bytes = platform::readWholeFile(path)) {
            pacer.Step();
            status = ReadAuditImage(std::move(*bytes), name, texts, pool, table, property, &reason,
                                    [&pacer] { pacer.Tick(); });
        }
    } catch (const LoadAbandoned&) {
        throw;
    } catch (...) {
        status = AuditFileStatus::Unreadable;
        reason = kReasonHeader; // a record the decoder could not take
    }
    switch (status) {
    case AuditFileStatus::Loaded:
        result.push_back(std::move(property));
        break;
    case AuditFileStatus::Checksum:
        host.ShowMessage(MsgError, withName(kTextChecksum, name));
        break;
    case AuditFileStatus::NotAudit:
        host.ShowMessage(MsgWarning, withName(kTextNotAudit, name));
        break;
    case AuditFileStatus::Unreadable:
        host.ShowMessage(MsgError, withName(kTextUnreadable, name) + QStringLiteral("\r\n") + recorder::langText(reason));
        break;
    }
}

} // namespace

FilePropertyCollection LoadAuditFiles(QStringList paths, std::vector<AuditRecord>& table, AuditLoadHost& host)
{
    WaitPointer pointer(host);
    std::vector<AuditRecord>().swap(table);
    FilePropertyCollection result;
    clsVDS texts;
    TextPool pool;
    // One reservation for every file, bounded by the files' lengths; each file is checked
    // whole before its first event is added, so no file is ever half in the table.
    size_t bound = 0;
    for (const QString& path : std::as_const(paths))
        bound += auditCountBound(path);
    table.reserve(bound);
    Pacer pacer(host);
    try {
        for (const QString& path : std::as_const(paths))
            loadOne(path, texts, pool, table, result, host, pacer);
        pacer.Step();
    } catch (const LoadAbandoned&) {
        std::vector<AuditRecord>().swap(table);
        return {};
    }
    return result;
}

FilePropertyCollection LoadFileZTA(int16_t group, QStringList paths, AuditLoadHost& host)
{
    if (group < 1 || group > kWindowCount) {
        host.ShowMessage(MsgError, recorder::langText(kTextUnreadable));
        return {};
    }
    return LoadAuditFiles(std::move(paths), G.AuditGroupRecords[group], host);
}

} // namespace auditfiles
