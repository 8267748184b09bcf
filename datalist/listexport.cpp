#include "datalist/listexport.h"

#include "datalist/sampleclock.h"

#include "common/language.h"
#include "platform/valuememo.h"
#include "platform/chart/chart2d.h"
#include "platform/csvfield.h"
#include "platform/files.h"
#include "recorder/recorderenv.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/trendwindowdata.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace datalist {

namespace {

constexpr double kHole = 1e308;

// Appends a text as UTF-8; ASCII (all the numbers, dates and times) without a converter.
void appendUtf8(std::string& out, QStringView t)
{
    const size_t at = out.size();
    for (const QChar ch : t) {
        if (ch.unicode() >= 0x80) {
            out.resize(at);
            const QByteArray u = t.toUtf8();
            out.append(u.constData(), size_t(u.size()));
            return;
        }
        out.push_back(char(ch.unicode()));
    }
}

// Field bytes of the exported channels' values. The same value of a channel always gives the same
// field, recorder values repeat and channels often share a scale and a format: the channels of
// one scale and format share one table of fields, in which each distinct value is converted and
// formatted once (remembered by the bits of what it is worked out from: the chart's value, or
// where the chart plots percents the value itself, etc::PenPointReader).
class ValueFields {
public:
    ValueFields(const ListSource& s, const std::vector<int>& channels, QChar sep) : sep_(sep)
    {
        // The channels' kinds first, then each kind's tables, sized so that all of them stay
        // within about a quarter million fields however many kinds there are.
        struct Found {
            int channel;
            int16_t code;
            size_t at; // its reader
        };
        std::vector<Found> found;
        std::vector<size_t> kindOf;
        for (int c : channels) {
            readers_.push_back(s.Reader(c, 0));
            const std::optional<etc::PenPointReader>& reader = readers_.back();
            const int16_t code = s.window && c >= 1 && c <= kPenCount ? s.window->ChannelTable[c].FormatCode : 0;
            // A channel without a reader (no chart) shares no table.
            const auto same = std::find_if(found.begin(), found.end(), [&](const Found& f) {
                const std::optional<etc::PenPointReader>& other = readers_[f.at];
                return f.code == code && reader && other && reader->SameAs(*other);
            });
            kindOf.push_back(size_t(same - found.begin()));
            if (same == found.end())
                found.push_back({c, code, readers_.size() - 1});
        }
        const size_t each = std::clamp<size_t>((size_t(1) << 18) / std::max<size_t>(found.size(), 1), 256, 65536);
        for (const Found& f : found)
            kinds_.push_back(std::make_unique<Kind>(s.Reader(f.channel, each), f.code, each, s.group, f.channel));
        for (size_t k : kindOf)
            channels_.push_back(kinds_[k].get());
    }
    // The field of the j-th exported channel's value at chart point `point`, whose chart value
    // is y (not a hole).
    void append(std::string& out, size_t j, int32_t point, double y)
    {
        Kind& k = *channels_[j];
        const std::optional<etc::PenPointReader>& reader = readers_[j];
        const QByteArray& f = k.fields.get(reader ? reader->Raw(point, y) : y, [&](double raw) {
            const double value = k.reader ? k.reader->ValueOf(raw) : etc::PercentToValue(raw, k.channel, k.group);
            return PlainField(etc::FormatValueText(value, k.code), sep_).toUtf8();
        });
        out.append(f.constData(), size_t(f.size()));
    }

private:
    struct Kind {
        Kind(std::optional<etc::PenPointReader> r, int16_t c, size_t remembered, int16_t g, int ch)
            : reader(std::move(r)), code(c), fields(remembered), group(g), channel(int16_t(ch))
        {
        }
        std::optional<etc::PenPointReader> reader;
        int16_t code;
        platform::ValueMemo<QByteArray> fields; // by what the value is worked out from
        int16_t group, channel;
    };
    QChar sep_;
    std::vector<std::optional<etc::PenPointReader>> readers_; // by exported channel: what to read
    std::vector<std::unique_ptr<Kind>> kinds_;                 // one per scale and format
    std::vector<Kind*> channels_;                              // by exported channel
};

// Date and time fields of consecutive rows: a date changes once a day, so its field is made
// when its text changes; a time is quoted only when it holds the separator (never, in practice).
class ClockFields {
public:
    explicit ClockFields(QChar sep) : sep_(sep) {}
    void append(std::string& out, const QString& date, const QString& time)
    {
        const bool sameDate =
            date.size() == lastDate_.size() && (date.constData() == lastDate_.constData() || date == lastDate_);
        if (!sameDate) {
            lastDate_ = date;
            dateField_ = PlainField(date, sep_).toUtf8();
        }
        out.append(dateField_.constData(), size_t(dateField_.size()));
        out.push_back(char(sep_.unicode()));
        bool plain = true;
        for (QChar c : time)
            plain = plain && c != sep_ && c != u'"' && c != u'\r' && c != u'\n';
        if (plain)
            appendUtf8(out, time);
        else
            appendUtf8(out, PlainField(time, sep_));
    }

private:
    QChar sep_;
    QString lastDate_;
    QByteArray dateField_;
};

QChar separatorOf(int kind) { return kind == 1 ? u',' : u'\t'; }

// Writes lines to a sink in blocks of UTF-8 bytes; the sink may take a block's bytes over.
template <class Sink>
bool writeLines(int kind, const ExportInput& in, Sink& sink, const std::function<void(int)>& progress)
{
    const QChar S = separatorOf(kind);
    const char s8 = char(S.unicode());
    const QString crlf = QStringLiteral("\r\n");
    QString line;
    line.reserve(1024);
    // Header: an empty first field, the time title, the shown channels' titles.
    line += TextField(in.timeTitle, S);
    line.prepend(S);
    for (const QString& t : in.channelTitles)
        line += S + TextField(t, S);
    line += crlf;
    std::string head = line.toStdString();
    if (!sink(head))
        return false;

    const ListSource& src = in.source;
    const int32_t n = in.index ? in.index->count() : 0;
    const int32_t step = std::max<int32_t>(in.skipCount, 0) + 1;
    const bool circular = src.Circular();
    const int32_t offset = in.recordOffset != 0 ? in.recordOffset : src.TurnOffset();
    SampleClock clock(src);
    ClockFields clockFields(S);
    ValueFields values(src, in.channels, S);
    constexpr size_t kBlock = 1 << 16;
    std::string block;
    block.reserve(kBlock + 4096);
    auto flush = [&] {
        if (!sink(block))
            return false;
        block.clear();
        if (block.capacity() < kBlock)
            block.reserve(kBlock + 4096);
        return true;
    };
    QString date, time;
    int lastPercent = -1;
    for (int64_t i = 1; i <= n; i += step) {
        const int32_t p = int32_t(i) + (circular ? 0 : in.recordOffset);
        if (p < 1 || p > n)
            break;
        const int32_t r = in.index->Item(p);
        const int32_t k = circular ? src.SampleIndexWith(r, offset) : src.SampleIndexWith(r, 0);
        clock.texts(k, date, time);
        clockFields.append(block, date, time);
        for (size_t j = 0; j < in.channels.size(); ++j) {
            const int c = in.channels[j];
            const double y = src.Y(c, r);
            block.push_back(s8);
            if (y == kHole) {
                QString status;
                if (k != kNoSample)
                    status = etc::GetValueStatusText(src.group, k + 1, int16_t(c));
                appendUtf8(block, TextField(status.isEmpty() ? NoValueText() : status, S));
            } else {
                values.append(block, j, r, y);
            }
        }
        block += "\r\n";
        if (block.size() > kBlock - 2048 && !flush())
            return false;
        if (progress && i % 100 == 1) {
            const int percent = int(int64_t(i) * 100 / std::max<int32_t>(n, 1));
            if (percent != lastPercent)
                progress(lastPercent = percent);
        }
    }
    if (in.withComments) {
        std::vector<commentlabels::CommentRow> rows = in.comments;
        std::stable_sort(rows.begin(), rows.end(),
                         [](const commentlabels::CommentRow& a, const commentlabels::CommentRow& b) { return a.time < b.time; });
        QString tail;
        tail += crlf;
        tail += TextField(Common::GetLangText(292), S) + crlf;
        tail += TextField(Common::GetLangText(220), S) + S + TextField(Common::GetLangText(77), S) + S +
                TextField(Common::GetLangText(293), S) + crlf;
        for (const commentlabels::CommentRow& c : rows) {
            if (c.time.isEmpty())
                continue;
            const QStringList parts = c.time.split(u' ');
            tail += PlainField(parts.value(0), S) + S + PlainField(RowTimeForm(parts.value(1)), S) + S +
                    TextField(c.text, S) + crlf;
        }
        appendUtf8(block, tail);
    }
    if (!block.empty() && !flush())
        return false;
    if (progress)
        progress(100);
    return true;
}

} // namespace

int ExportKindOfPath(const QString& path)
{
    const QString end = path.right(3).toUpper();
    if (end == QLatin1String("CSV"))
        return 1;
    if (end == QLatin1String("TXT"))
        return 2;
    return 0;
}

QString RowTimeForm(const QString& time)
{
    // The rows write the hour without a leading zero ("8:00:09"); a comment's time has two
    // digits ("08:00:02").
    if (time.size() >= 3 && time[0] == u'0' && time[1].isDigit() && !time[2].isDigit())
        return time.mid(1);
    return time;
}

QString TextField(const QString& text, QChar sep) { return platform::csv::TextField(text, sep); }

QString PlainField(const QString& text, QChar sep) { return platform::csv::Quoted(text, sep); }

bool WantsCommentBlock(int labelCount, int16_t fileListType)
{
    return labelCount > 1 && (fileListType == 0 || fileListType == 1 || fileListType == -1);
}

bool WriteListFile(int kind, const QString& path, const ExportInput& in, const std::function<void(int)>& progress,
                   QString* error)
{
    if (kind != 1 && kind != 2) {
        if (error)
            *error = QStringLiteral("unknown file type");
        return false;
    }
    platform::AtomicFile file(path);
    auto failed = [&](const QString& why) {
        if (error)
            *error = why.isEmpty() ? file.error() : why;
        file.cancel();
        return false;
    };
    if (!file.open())
        return failed(QString());
    auto sink = [&file](const std::string& bytes) {
        return file.write(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    };
    bool ok = false;
    QString why;
    try {
        ok = writeLines(kind, in, sink, progress);
    } catch (const std::exception& e) {
        ok = false;
        why = QString::fromLocal8Bit(e.what());
    }
    if (!ok)
        return failed(file.failed() ? QString() : why);
    return file.commit() || failed(QString());
}

QByteArray ListFileBytes(int kind, const ExportInput& in)
{
    // The blocks are taken over as they come and joined once at the end.
    std::vector<std::string> blocks;
    auto sink = [&blocks](std::string& bytes) {
        blocks.push_back(std::move(bytes));
        bytes = std::string();
        return true;
    };
    writeLines(kind == 1 ? 1 : 2, in, sink, {});
    qsizetype total = 0;
    for (const std::string& b : blocks)
        total += qsizetype(b.size());
    QByteArray out(total, Qt::Uninitialized);
    char* to = out.data();
    for (const std::string& b : blocks) {
        std::memcpy(to, b.data(), b.size());
        to += b.size();
    }
    return out;
}

} // namespace datalist
