/*
 * Walks the chart's labels once and turns the comment labels into rows. A label's position gives
 * the record, the record gives the clock text, and that clock text decides whether the label's
 * first word is cut off.
 */
#include "trend/window/commentrows.h"

#include "platform/chart/chart2d.h"
#include "recorder/recorderenv.h"
#include "trend/window/commentlabels.h"

#include <cmath>

namespace commentlabels {

namespace {

QString two(const QString& s) { return s.trimmed().rightJustified(2, u'0'); }

} // namespace

std::vector<CommentRow> CommentRows(const chart::Chart2D& trend, const etc::SampleTimeBase& time, int32_t turn)
{
    std::vector<CommentRow> rows;
    const QChar sep = recorder::locale().timeSep;
    for (int i = 1; i <= trend.labelCount(); ++i) {
        const chart::ChartLabel& l = const_cast<chart::Chart2D&>(trend).label(i);
        const bool message = l.name() == kMessageName;
        if (!message && l.name() != kDroppedName)
            continue;
        // A "Dropped" label's attach point counts from 1, so point 5 is record 4; a "Message"
        // carries its record as data X.
        const double pos = message ? l.attachDataX() : double(l.attachPoint() - 1);
        // A position that is not finite or reaches 2e9 becomes record 0, so the casts to int32_t
        // start from a value in range.
        double s = std::isfinite(pos) && std::fabs(pos) < 2e9 ? std::nearbyint(pos) : 0;
        if (trend.chartType() == 9) {
            // 360 is the same angle as 0. In turn 3, position 10 becomes 10 + 2 × 360 = 730.
            if (s == 360)
                s = 0;
            s += double(turn - 1) * 360;
        }
        QString date, t, label, plain, hour;
        etc::FormatSampleTime(int32_t(s), time, date, t, label, plain, hour);
        const QStringList parts = plain.split(sep);
        const QString hh = two(parts.value(0)), nn = two(parts.value(1)),
                      ss = parts.size() > 2 ? two(parts.value(2)) : QStringLiteral("00");
        CommentRow r;
        r.labelIndex = i;
        r.sample = int32_t(s);
        r.time = date + u' ' + hh + sep + nn + sep + ss;
        const QString text = l.text();
        const qsizetype blank = text.indexOf(u' ');
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        // Only a first word equal to this row's own hh:nn is cut: at 09:05, "09:05 pump on" gives
        // "pump on", while "10:00 pump on" stays whole.
        if (words.size() >= 2 && blank > 0 && text.left(blank) == hh + sep + nn)
            r.text = text.mid(blank + 1);
        else
            r.text = text;
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace commentlabels
