// What lies under the pointer on a trend window's charts: the record's date and time, the
// crosshair, the pointer shape in cursor mode and, once the pointer rests for 200 ms, the box
// Text1 that lists the channels whose value at that record lies near the pointer's value; on the
// bar chart the value of the bar under the pointer in its "OnBar" label.
#include "trend/interaction/ui/chartmouse.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <exception>

namespace ScrollTM {

namespace {

// Samples in one turn of the polar chart. Its points count 0 to 359 within a turn, so the sample
// in the whole record is the point plus 360 for each earlier turn.
constexpr int kRevolution = 360;
constexpr int kStillPixels = 5;
constexpr int32_t kReadoutGreen = 0x80FF80; // colour codes: red in the low byte
constexpr int32_t kReadoutRed = 0x8080FF;
constexpr int kMissingText = 179;

etc::SampleTimeBase timeBase(const TrendWindowData& d) { return {d.SampleInterval, d.StartTime, d.StartMsec}; }

// A twip is 1/1440 inch, so 96 dots per inch give 15 twips a pixel. The same 15 stands in when
// there is no screen or it reports no resolution, which keeps the callers' divisions valid.
double twipsPerPixel(const QWidget* w, bool vertical)
{
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return 15.0;
    const double dpi = vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

void setPointerShape(QWidget* w, Qt::CursorShape shape)
{
    if (w->cursor().shape() != shape)
        w->setCursor(shape);
}

// Two lines a channel within the 360 twips the readout gives each, whatever font the window's
// set-up gave the box.
void fitReadoutFont(QLabel* box, double twipsPerPixelY)
{
    // At 15 twips a pixel the 360 twips are 24 pixels, less the frame and margin on both sides.
    const int room = int(360 / twipsPerPixelY) - 2 * box->frameWidth() - 2 * box->margin();
    QFont font = box->font();
    if (2 * QFontMetrics(font).lineSpacing() <= room)
        return;
    // Takes the largest size from 12 down to 7 pixels at which two lines fit. If none does, the
    // font stays at 7.
    for (int px = 12; px >= 7; --px) {
        font.setPixelSize(px);
        if (2 * QFontMetrics(font).lineSpacing() <= room)
            break;
    }
    box->setFont(font);
}

} // namespace

// One anchor for all trend windows, handed out by reference so that TrackHover can move it.
QPoint& HoverAnchorPos()
{
    static QPoint anchor;
    return anchor;
}

// -1 while the pointer rests, 0 once it has moved away. HoverTimerStep starts the timer only on
// -1, so TrackHover has to run before it for the same move.
int16_t& HoverPointerStill()
{
    static int16_t still = 0;
    return still;
}

// NULs turn into blanks first, so padding such as "bar" followed by two NULs is trimmed away as
// well. A NUL inside the text stays as a blank, and tabs are not trimmed.
QString TrimNulText(const QString& text)
{
    QString s = text;
    s.replace(QChar(0), QChar(u' '));
    while (s.startsWith(u' '))
        s.remove(0, 1);
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

QString HoverValueText(double value, int decimals, QChar sep)
{
    namespace vt = platform::valuetext;
    const int d = vt::valueDecimals(decimals);
    QString t = vt::fixedText(value, d, sep);
    if (d > 4 && std::isfinite(value)) {
        // Only texts with more than four decimals lose their trailing zeros: with six, 1.500000
        // becomes 1.5 and 2.000000 becomes 2. The zeros cut are all decimals, since the loop stops
        // at the separator at the latest; without decimals, 100 would shrink to 1.
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(sep))
            t.chop(1);
    }
    return t;
}

void TrackHover(frmScrollTime& f, const QPoint& screenPos)
{
    G.CommandCursorPos = screenPos;
    QPoint& anchor = HoverAnchorPos();
    // The distance is measured from the anchor, not from the last position, so a slow drift adds
    // up and counts as a move in the end. With the anchor at x = 100, 105 still rests and 106 does
    // not.
    if (std::abs(screenPos.x() - anchor.x()) <= kStillPixels && std::abs(screenPos.y() - anchor.y()) <= kStillPixels) {
        HoverPointerStill() = -1;
        return;
    }
    anchor = screenPos;
    HoverPointerStill() = 0;
    if (f.Timer1)
        f.Timer1->stop();
    if (f.Text1)
        f.Text1->hide();
}

void ChartMouseLeave(frmScrollTime& f, int index)
{
    if (index != 0)
        return;
    // It loses its place too: a zoom reset or a cursor mode that shows it again shows no line
    // where the pointer once was.
    if (chart::ChartMarker* m = f.TrendChart().marker(QStringLiteral("X"))) {
        m->setShown(false);
        m->setValue(chart::Hole);
    }
}

// Returns the time text and fills date and point for the record under the pointer; all three stay
// empty or 0 when there is none. The point counts from 1 and, on the polar chart, within the turn
// shown.
QString TrendReadoutBranch(frmScrollTime& f, int x, int y, QString& date, int32_t& point)
{
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    QWidget* w = f.Chart2D1[0];
    date.clear();
    point = 0;
    QString time;
    double dx = t.hitTest(x, y).x;
    const bool polar = t.chartType() == chart::Polar;
    if (chart::isHole(dx)) {
        setPointerShape(w, Qt::ArrowCursor);
    } else {
        const double first = t.x(1, 1);
        // Distance from the first plotted point in steps of the time axis, -1 when that point is a
        // hole, so that no record is looked up. A scale of 0 counts as 1 to avoid dividing by
        // zero.
        const double span = chart::isHole(first) ? -1 : std::floor((dx - first) / std::max(1, d.TimeAxis.RecordXScale));
        if (span >= 0 && span < double(d.RecordCount)) {
            // 360 degrees is the same direction as 0: a hit at 359.7 rounds to 360 and belongs to
            // the turn's first sample. The marker below gets the changed value too.
            if (polar && std::nearbyint(dx) == kRevolution)
                dx = 0;
            const int32_t p = int32_t(std::nearbyint(dx));
            int64_t sample = p;
            // In turn 3, point 10 is sample 2 * 360 + 10 = 730.
            if (polar)
                sample += int64_t(std::max(1, d.CurrentTurn) - 1) * kRevolution;
            // Checked again after rounding: with 500 records a hit at 499.6 passes the span test
            // but rounds to sample 500, one past the last.
            if (sample >= 0 && sample < d.RecordCount) {
                QString label, plain, hour;
                etc::FormatSampleTime(int32_t(sample), timeBase(d), date, time, label, plain, hour);
                f.lblDateTemp->setText(date + u' ' + time);
                point = p + 1;
            }
        }
        // Either cursor mode at -1 gives the pointer the shape of the direction in which time
        // runs, which is vertical when the axes are swapped.
        if (d.CursorModeA == -1 || d.CursorModeB == -1)
            setPointerShape(w, t.isSwapped() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        else
            setPointerShape(w, Qt::ArrowCursor);
    }
    d.PointerX = x;
    d.PointerY = y;
    if (chart::ChartMarker* m = t.marker(QStringLiteral("X"))) {
        if (chart::isHole(dx)) {
            m->setShown(false);
            f.lblDateTemp->clear();
            f.Commentset->clear();
        } else {
            m->setValue(dx);
            // Past either end of the record the line still follows the pointer; only the two texts
            // go blank.
            if (dx > d.RecordCount - 1 || dx < 0) {
                f.lblDateTemp->clear();
                f.Commentset->clear();
            }
            m->setShown(true);
        }
    }
    return time;
}

void BarValueBranch(frmScrollTime& f, int x, int y)
{
    TrendWindowData& d = f.Data();
    MainSUB::ResetMousePointer();
    chart::Chart2D& b = f.BarChart();
    const chart::NearestPoint np = b.nearestPoint(x, y, 1);
    const QString name = QStringLiteral("OnBar");
    if (b.findLabel(name) == 0)
        AddBarValueLabel(f);
    // Looked up again because the label may have been added just now; 0 means there is still none.
    const int li = b.findLabel(name);
    if (li == 0)
        return;
    chart::ChartLabel& l = b.label(li);
    chart::ChartBatch batch(b);
    if (np.region == chart::InChartArea && np.series > 0 && np.point > 0) {
        double value;
        bool missing;
        // On the stacking bar the value is the sum of both series, whichever part was hit: 30 and
        // 12 show 42. If either is a hole there is no sum, as the hole marker would otherwise be
        // added in as a number.
        if (b.chartType() == chart::StackingBar) {
            const double a = b.y(2, np.point), c = b.y(1, np.point);
            missing = chart::isHole(a) || chart::isHole(c);
            value = a + c;
        } else {
            value = b.y(np.series, np.point);
            missing = chart::isHole(value);
        }
        // A bar without a value (an unset cursor, a missing summand) shows a blank.
        const int16_t format = np.point <= d.ChannelCount ? d.ChannelTable[np.point].FormatCode : int16_t(0);
        l.setText(missing ? QStringLiteral(" ") : etc::FormatValueText(value, format));
        l.setAttachMethod(chart::AttachDataIndex);
        l.setAttachSeries(np.series);
        l.setAttachPoint(np.point);
        l.setAnchor(chart::AnchorAuto);
        l.setOffset(0);
    } else {
        l.setText(QStringLiteral(" "));
    }
}

void HoverTimerStep(frmScrollTime& f, const QString& date, const QString& time, int32_t point, int x, int y)
{
    if (HoverPointerStill() != -1)
        return;
    TrendWindowData& d = f.Data();
    const qsizetype k = time.indexOf(recorder::locale().decimalSep);
    if (k >= 0) {
        d.HoverTime = time.left(k);
        QString digits;
        // The digits are kept as written, not scaled to tenths: with a point as separator,
        // "12:30:05.250" gives the time "12:30:05" and 250. Four digits at most, so the number
        // fits 16 bits.
        for (qsizetype i = k + 1; i < time.size() && time[i].isDigit() && digits.size() < 4; ++i)
            digits += time[i];
        d.HoverTenths = int16_t(digits.toInt());
    } else {
        d.HoverTime = time;
        d.HoverTenths = 0;
    }
    d.HoverDate = date;
    d.HoverPoint = point;
    d.HoverX = x;
    d.HoverY = y;
    // Starting a running timer begins its interval anew, so the box waits until the last small
    // move is a full interval old.
    if (f.Timer1)
        f.Timer1->start();
}

void HoverTimerTick(frmScrollTime& f)
{
    // Stopped first, so each rest shows the box once instead of at every interval.
    f.Timer1->stop();
    const TrendWindowData& d = f.Data();
    ShowHoverReadout(f, d.HoverDate, d.HoverTime, d.HoverTenths, d.HoverX, d.HoverY, d.HoverPoint);
}

// Turns the pointer's pixel into a value on the Y axis and lists the channels plotted close to it
// at that record. The conversion is linear, so a logarithmic axis gets no readout.
void ShowHoverReadout(frmScrollTime& f, const QString& date, const QString& time, int16_t tenths, int32_t x,
                      int32_t y, int32_t point)
{
    try {
        TrendWindowData& d = f.Data();
        chart::Chart2D& t = f.TrendChart();
        const chart::ChartAxis& ay = t.axis(chart::AxisId::Y);
        if (ay.isLogarithmic())
            return;
        const bool polar = t.chartType() == chart::Polar;
        const bool swapped = t.isSwapped() && !polar;
        // The point of the record under the pointer as the move found it; without one the record
        // of the date and time texts (-1 when they do not convert).
        int32_t row = point > 0 ? point : etc::GetSampleRow(date, time, tenths, timeBase(d));
        // Row indexes the chart's points, record the whole recording. They differ on the polar
        // chart: point 11 in turn 3 is record 731, which the alarm states need while the plotted
        // values need 11.
        int32_t record = row;
        if (polar && point > 0)
            record += (std::max(1, d.CurrentTurn) - 1) * kRevolution;

        // The rectangle where values map, and the pointer's fraction of the value range.
        const QRect pr = t.plotRect();
        // Built from width and height because QRect's right() and bottom() lie one pixel short of
        // the true edge; the fraction is to reach exactly 0 and 1 at the edges.
        const int top = pr.top(), bottom = pr.top() + pr.height(), left = pr.left(), right = pr.left() + pr.width();
        if (x < left || x > right || y < top || y > bottom)
            return;
        float fraction;
        if (polar) {
            const double cx = std::nearbyint((right - left) / 2.0 + left), cy = std::nearbyint((bottom - top) / 2.0 + top);
            const float r = std::sqrt(float((x - cx) * (x - cx) + (y - cy) * (y - cy)));
            const double radius = std::min(bottom - cy, cx - left);
            if (radius <= 0)
                return;
            // On the polar chart values grow outward from the centre: 100 pixels away with a
            // radius of 200 is half the range.
            fraction = float(r / radius);
        } else if (swapped) {
            // Swapped, values grow from left to right: with edges at 50 and 250, x = 100 gives 1 -
            // 150 / 200 = 0.25.
            fraction = float(1.0 - double(x - right) / double(left - right));
        } else {
            fraction = float(1.0 - double(y - top) / double(bottom - top));
        }
        const double ymin = ay.min(), ymax = ay.max();
        double v = (ymax - ymin) * double(fraction) + ymin;
        // Mirrors the value within the range: on an axis from 0 to 200, 50 becomes 150.
        if (ay.isReversed())
            v = ymax - v + ymin;
        // One percent of the range to either side, 0.7 percent when swapped: 2 or 1.4 on an axis
        // from 0 to 200.
        double tol = (ymax - ymin) / 100.0;
        if (swapped)
            tol *= 0.7;

        QString text;
        bool alarm = false;
        int count = 0;
        const QChar sep = recorder::locale().decimalSep;
        const int16_t scaleType = d.MultiScaleTable.ScaleType;
        const int16_t w = f.WindowNo();
        // Row must lie within the plotted points and record within the recording; the first test
        // also drops the -1 of a date that did not convert.
        if (row >= 1 && record <= d.RecordCount && row <= t.series(1).pointCount()) {
            const int n = std::min<int>(d.ChannelCount, kPenCount);
            for (int ch = 1; ch <= n; ++ch) {
                if (d.PenSettings.ValueKind[size_t(ch)] == 1)
                    continue;
                const double raw = t.y(ch, row);
                if (chart::isHole(raw))
                    continue;
                // Compared as plotted, since v was read off the same axis; the text below shows
                // the pen's own value, which can be on another scale.
                if (raw < v - tol || raw > v + tol)
                    continue;
                ++count;
                // The value as the cursors, the lists and the report read it (in double and multi
                // scale from the values themselves, not from the plotted percent), in the pen's decimals.
                const double value = etc::PenPointValue(d, t, ch, row, raw, int16_t(ch), w);
                const QString valueText = chart::isHole(value)
                                              ? Common::GetLangText(kMissingText)
                                              : HoverValueText(value, d.PenSettings.Decimals[size_t(ch)], sep);
                const recorder::ChannelEntry& e = d.ChannelTable[ch];
                text += e.Tag.trimmed() + QStringLiteral(" \r\n") + valueText + u' ' + TrimNulText(e.Unit)
                        + QStringLiteral("\r\n");
                // The alarm table can cover fewer channels or records than the chart, so both are
                // checked before the lookup. One channel in alarm turns the whole box red.
                if (ch <= d.AlarmStates.Channels() && record <= d.AlarmStates.Records()
                    && d.AlarmStates.any(ch, record, G.AlarmLevelCount))
                    alarm = true;
            }
        }

        QLabel* box = f.Text1;
        if (text.isEmpty()) {
            box->clear();
            box->hide();
            return;
        }
        box->setProperty("readoutText", text); // the lines as built, CR LF between them
        box->setText(QString(text).remove(u'\r').trimmed());
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, ColorOfCode(alarm ? kReadoutRed : kReadoutGreen));
        box->setPalette(pal);
        const double tx = twipsPerPixel(&f, false), ty = twipsPerPixel(&f, true);
        // Before the width is set below, because the size hint depends on the font.
        fitReadoutFont(box, ty);
        // Three channels at 15 twips a pixel make 72 pixels with 360 twips each and 80 with 400.
        // For other languages the height is left alone.
        if (LangIndex == 0 || LangIndex == 1)
            box->setFixedHeight(int(std::nearbyint(count * (LangIndex == 0 ? 360 : 400) / ty)));
        // As wide as its widest line needs (a value of twenty decimals, a long tag), never narrower
        // than the window's set-up made it.
        QVariant design = box->property("designWidth");
        // Remembered before the first widening; otherwise one long line would become the minimum
        // width of every later box.
        if (!design.isValid()) {
            design = box->width();
            box->setProperty("designWidth", design);
        }
        box->setFixedWidth(std::max(design.toInt(), box->sizeHint().width()));
        const QPoint chartPos = f.Chart2D1[0]->pos();
        // The box stands 13 pixels right of the pointer and 20 above it, so a chart at 10 and x =
        // 100 put its left edge at 123. With swapped axes and scale type 2 it is not raised.
        const double leftTw = std::nearbyint(chartPos.x() * tx + tx * x) + 13 * tx;
        double topTw = std::nearbyint(chartPos.y() * ty + ty * y);
        if (!(scaleType == 2 && t.isSwapped()))
            topTw -= 20 * ty;
        box->move(int(std::nearbyint(leftTw / tx)), int(std::nearbyint(topTw / ty)));
        box->raise();
        box->show();
    } catch (const std::exception&) {
        // The box stays as far as it got.
    }
}

} // namespace ScrollTM
