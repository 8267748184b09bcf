#include "datalist/listexport.h"

#include "datalist/sampleclock.h"

#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/csvfield.h"
#include "recorder/recorderenv.h"
#include "recorder/time/valueformat.h"
#include "trend/window/trendwindowdata.h"

#include <QDate>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace datalist {

namespace {

constexpr double kHole = 1e308;

// Value texts of one channel: the same chart value always gives the same text, and recorder
// values repeat, so each distinct value is formatted once.
class ValueTexts {
public:
    ValueTexts(const ListSource& s, int channel, QChar sep) : s_(s), channel_(channel), sep_(sep)
    {
        code_ = s.window && channel >= 1 && channel <= kPenCount ? s.window->ChannelTable[channel].FormatCode : 0;
    }
    QString text(double y)
    {
        auto it = cache_.constFind(y);
        if (it != cache_.cend())
            return *it;
        QString t = PlainField(etc::FormatValueText(etc::PercentToValue(y, int16_t(channel_), s_.group), code_), sep_);
        if (cache_.size() < 65536)
            cache_.insert(y, t);
        return t;
    }

private:
    const ListSource& s_;
    int channel_;
    QChar sep_;
    int16_t code_ = 0;
    QHash<double, QString> cache_; // the field of each value met
};

QChar separatorOf(int kind) { return kind == 1 ? u',' : u'\t'; }

// Writes lines to a sink in blocks.
template <class Sink>
bool writeLines(int kind, const ExportInput& in, Sink& sink, const std::function<void(int)>& progress)
{
    const QChar S = separatorOf(kind);
    const QString crlf = QStringLiteral("\r\n");
    QString line;
    line.reserve(1024);
    // Header: an empty first field, the time title, the shown channels' titles.
    line += TextField(in.timeTitle, S);
    line.prepend(S);
    for (const QString& t : in.channelTitles)
        line += S + TextField(t, S);
    line += crlf;
    if (!sink(line))
        return false;

    const ListSource& src = in.source;
    const int32_t n = in.index ? in.index->count() : 0;
    const int32_t step = std::max<int32_t>(in.skipCount, 0) + 1;
    const bool circular = src.Circular();
    const int32_t offset = in.recordOffset != 0 ? in.recordOffset : src.TurnOffset();
    SampleClock clock(src);
    std::vector<ValueTexts> values;
    values.reserve(in.channels.size());
    for (int c : in.channels)
        values.emplace_back(src, c, S);
    QString block, date, time;
    block.reserve(1 << 16);
    int lastPercent = -1;
    for (int64_t i = 1; i <= n; i += step) {
        const int32_t p = int32_t(i) + (circular ? 0 : in.recordOffset);
        if (p < 1 || p > n)
            break;
        const int32_t r = in.index->Item(p);
        const int32_t k = circular ? src.SampleIndexWith(r, offset) : src.SampleIndexWith(r, 0);
        clock.texts(k, date, time);
        block += PlainField(date, S);
        block += S;
        block += PlainField(time, S);
        for (size_t j = 0; j < in.channels.size(); ++j) {
            const int c = in.channels[j];
            const double y = src.Y(c, r);
            block += S;
            if (y == kHole) {
                QString status;
                if (k != kNoSample)
                    status = etc::GetValueStatusText(src.group, k + 1, int16_t(c));
                block += TextField(status.isEmpty() ? NoValueText() : status, S);
            } else {
                block += values[j].text(y);
            }
        }
        block += crlf;
        if (block.size() > (1 << 16) - 2048) {
            if (!sink(block))
                return false;
            block.clear();
        }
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
        block += crlf;
        block += TextField(Common::GetLangText(292), S) + crlf;
        block += TextField(Common::GetLangText(220), S) + S + TextField(Common::GetLangText(77), S) + S +
                 TextField(Common::GetLangText(293), S) + crlf;
        for (const commentlabels::CommentRow& c : rows) {
            if (c.time.isEmpty())
                continue;
            const QStringList parts = c.time.split(u' ');
            block += PlainField(parts.value(0), S) + S + PlainField(parts.value(1), S) + S + TextField(c.text, S) + crlf;
        }
    }
    if (!block.isEmpty() && !sink(block))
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    auto sink = [&file](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        return file.write(bytes) == bytes.size();
    };
    bool ok = false;
    try {
        ok = writeLines(kind, in, sink, progress);
    } catch (const std::exception& e) {
        ok = false;
    }
    if (!ok) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray ListFileBytes(int kind, const ExportInput& in)
{
    QByteArray out;
    auto sink = [&out](const QString& text) {
        out += text.toUtf8();
        return true;
    };
    writeLines(kind == 1 ? 1 : 2, in, sink, {});
    return out;
}

} // namespace datalist
