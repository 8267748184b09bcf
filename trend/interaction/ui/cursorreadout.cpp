#include "trend/interaction/ui/cursorreadout.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/grid/valuetext.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"
#include "trend/interaction/cursorvalues.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QObject>
#include <QScrollBar>

namespace ScrollTM {

namespace {

constexpr int kColA = 6, kColB = 7, kColDiff = 8;
constexpr double kRowHeaderUnits = 16;
constexpr int kMissingText = 179;
constexpr int kDayText = 183;
const QColor kRed(255, 0, 0), kBlack(0, 0, 0);

int levelsInUse() { return G.AlarmLevelCount > 0 ? G.AlarmLevelCount : 4; }

bool drawn(const chart::ChartSeries& s)
{
    return !(s.line().pattern == chart::LineNone && s.symbol().shape == chart::SymbolNone);
}

void dateAndTime(const TrendWindowData& d, int32_t r, QString& date, QString& time)
{
    QString label, plain, hour;
    etc::FormatSampleTime(r, {d.SampleInterval, d.StartTime, d.StartMsec}, date, time, label, plain, hour);
}

QString spanText(const TrendWindowData& d)
{
    const int64_t records = int64_t(d.MarkerPos[1]) - int64_t(d.MarkerPos[2]);
    return cursors::SpanText(records, d.SampleInterval, Common::GetLangText(kDayText));
}

int16_t formatCode(const TrendWindowData& d, int ch) { return d.ChannelTable[std::clamp(ch, 1, 372)].FormatCode; }

// The A - B cell of a row from the two cursor cells: text 179 unless both are numbers; a number
// is red below 0, text 179 keeps the colour the cell had.
void writeDiff(platform::GridModel& g, int diffCol, int row, const QString& a, const QString& b, int16_t code)
{
    g.SetText(diffCol, row, Common::GetLangText(kMissingText));
    bool negative = false;
    const QString text = cursors::DiffText(a, b, code, negative);
    if (text.isEmpty())
        return;
    g.SetText(diffCol, row, text);
    g.SetForeColor(diffCol, row, negative ? kRed : kBlack);
}

// The statistics columns come first: the grid scrolls sideways so that cursor A's column shows
// whole at its left edge with B beside it (or, when everything from A on fits, as far right as
// that takes), the rows staying where the user has them. Scrolled the other way, to B's right
// edge, a narrow panel would cut A's texts.
void showCursorColumns(platform::GridView& v)
{
    // The widths just set first give the scroll bar its range.
    v.doItemsLayout();
    const int top = std::max(0, v.rowAt(0));
    v.scrollTo(v.grid()->index(top, kColDiff - 1));
    v.scrollTo(v.grid()->index(top, kColA - 1));
    // The view scrolls by whole columns, but a scroll bar that keeps its value while the
    // columns left of it change width leaves the header at the old pixel offset, part of a
    // column cut at the left and the last one cut at the right: the offset follows the value.
    if (v.horizontalScrollMode() == QAbstractItemView::ScrollPerItem)
        v.horizontalHeader()->setOffsetToSectionPosition(v.horizontalScrollBar()->value());
}

} // namespace

std::function<MarkerListTarget*(int16_t w)>& MarkerListLookup()
{
    static std::function<MarkerListTarget*(int16_t)> lookup;
    return lookup;
}

void MarkerListAllCalSet(int16_t w)
{
    if (w < 1 || w > 10 || TrendData(w).MarkerViewOpen != -1 || !MarkerListLookup())
        return;
    if (MarkerListTarget* list = MarkerListLookup()(w))
        list->All_Cal_Set();
}

void MarkerListFollowPens(int16_t w)
{
    if (w < 1 || w > 10 || TrendData(w).MarkerViewOpen != -1 || !MarkerListLookup())
        return;
    if (MarkerListTarget* list = MarkerListLookup()(w))
        list->FollowPens();
}

void SetCursorCellColor(frmScrollTime& f, int col, int row, int16_t inAlarm)
{
    f.vaSpread2->grid()->SetForeColor(col, row, inAlarm == -1 ? kRed : kBlack);
}

void SetMarkerListColor(platform::GridView& grid, int col, int row, int16_t inAlarm)
{
    grid.grid()->SetForeColor(col, row, inAlarm == -1 ? kRed : kBlack);
}

void FillCursorGridStatistics(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    platform::GridModel& g = *f.vaSpread2->grid();
    const chart::Chart2D& trend = f.TrendChart();
    // Columns 1 to 5: Maximum, Minimum, mean, deviation and median.
    for (int ch = 1; ch <= d.ChannelCount; ++ch) {
        const std::array<QString, 5> texts = etc::StatisticTexts(d, trend, ch, ch, f.WindowNo());
        for (int c = 1; c <= 5; ++c)
            g.SetText(c, ch + 2, texts[size_t(c - 1)]);
    }
}

void HideUnshownChannelRows(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    const chart::Chart2D& trend = f.TrendChart();
    // Rows are only ever hidden here: a series styled visible again keeps its row hidden.
    for (int ch = 1; ch <= d.ChannelCount && ch <= trend.seriesCount(); ++ch)
        if (!drawn(trend.series(ch)))
            f.vaSpread2->SetRowHidden(ch + 2, true);
}

void DataList_disp_check(frmScrollTime& f)
{
    HideUnshownChannelRows(f);
    if (f.Data().YAxisMode == -1)
        f.vaSpread2->SetColHidden(4, true);
}

void TextCursorGridHeaders(frmScrollTime& f)
{
    platform::GridModel& g = *f.vaSpread2->grid();
    if (g.MaxCols() < kColDiff || g.MaxRows() < 2)
        return;
    const QString all = Common::GetLangText(230);
    for (int c = 1; c <= 5; ++c)
        g.SetText(c, 0, all + u'\n' + Common::GetLangText(70 + c));
    g.SetText(kColA, 0, Common::GetLangText(8));
    g.SetText(kColB, 0, Common::GetLangText(9));
    g.SetText(kColDiff, 0, QStringLiteral("A-B"));
    g.SetText(0, 1, Common::GetLangText(220));
    g.SetText(0, 2, Common::GetLangText(77));
}

void RetextReadoutValues(frmScrollTime& f)
{
    platform::GridModel& g = *f.vaSpread2->grid();
    const QChar sep = recorder::locale().decimalSep;
    for (int r = 3; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= std::min(g.MaxCols(), kColDiff); ++c)
            if (QString text = g.text(c, r); platform::valuetext::putInSign(text, sep))
                g.SetText(c, r, text);
}

void BuildCursorGrid(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    platform::GridView& v = *f.vaSpread2;
    platform::GridModel& g = *v.grid();
    const int n = std::max<int>(0, d.ChannelCount);
    platform::GridView::RedrawGuard redraw(v);
    g.SetMaxCols(kColDiff);
    g.SetMaxRows(n + 2);
    TextCursorGridHeaders(f);
    for (int ch = 1; ch <= n; ++ch) {
        const recorder::ChannelEntry& e = d.ChannelTable[ch];
        QString head = e.Tag.trimmed();
        if (!e.Unit.trimmed().isEmpty())
            head += u'\n' + QStringLiteral("[") + e.Unit.trimmed() + u']';
        g.SetText(0, ch + 2, head);
    }
    FillCursorGridStatistics(f);
    g.SetAllLocked(true);
    const TrendWindowData::ReadoutLook& kept = d.Readout;
    QFont font = g.DefaultFont();
    font.setPointSize(12);
    if (QFont own; !kept.Font.isEmpty() && own.fromString(kept.Font))
        font = own;
    g.SetDefaultFont(font);
    for (int c = 0; c <= kColDiff; ++c)
        for (int r = 0; r <= n + 2; ++r)
            g.SetAlignment(c, r, Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight));
    // The row headers and the cursor columns as wide as their texts (the row headers at most
    // 16 units), so that both cursors' values fit beside the channel names in a narrow panel;
    // a width the window keeps stays as it is.
    v.FitColumnWidth(0);
    if (v.ColWidth(0) > kRowHeaderUnits)
        v.SetColWidth(0, kRowHeaderUnits);
    for (int c = 1; c <= kColDiff; ++c)
        v.FitColumnWidth(c);
    // A kept width never cuts a value: a channel picked since (an exponent channel's 4.56E-06
    // where a plain one's 12.5 stood) widens its column as far as its texts need, but never
    // past what the panel shows (a value wider than that keeps its ellipsis and its tip).
    for (const auto& [c, units] : kept.Widths)
        if (c >= 0 && c <= kColDiff) {
            v.SetColWidth(c, units);
            v.WidenToCellTexts(c);
        }
    if (const double h = v.MaxTextRowHeight(0); h > 0)
        v.SetHeaderRowHeight(h);
    // Each row as high as its tallest text, the two-line channel label (tag over unit) included.
    v.FitRowHeights();
    DataList_disp_check(f);
    v.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    v.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    v.SetBlockSelection(false);
    v.setSelectionMode(QAbstractItemView::NoSelection);
    v.setFocusPolicy(Qt::NoFocus);
    v.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void KeepReadoutLook(frmScrollTime& f)
{
    const platform::GridView& v = *f.vaSpread2;
    TrendWindowData::ReadoutLook& kept = f.Data().Readout;
    kept.Widths.clear();
    for (int c = 0; c <= v.grid()->MaxCols(); ++c)
        kept.Widths[c] = v.ColWidth(c);
    kept.Font = v.grid()->DefaultFont().toString();
}

namespace {

// Tells the user's drags of a column edge (and double clicks on one) in the grid's header from
// the program's own width changes: only a change while a button is down on the header is the
// user's.
class UserWidthWatch final : public QObject {
public:
    explicit UserWidthWatch(frmScrollTime& f) : QObject(f.vaSpread2), f_(f)
    {
        QHeaderView* header = f.vaSpread2->horizontalHeader();
        header->viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
            if (buttonDown_)
                f_.Data().Readout.Widths[logical + 1] = f_.vaSpread2->ColWidth(logical + 1);
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            buttonDown_ = true;
        else if (e->type() == QEvent::MouseButtonRelease)
            buttonDown_ = false;
        return QObject::eventFilter(o, e);
    }

private:
    frmScrollTime& f_;
    bool buttonDown_ = false;
};

} // namespace

void WatchReadoutWidths(frmScrollTime& f) { new UserWidthWatch(f); }

void FillCursorColumn(frmScrollTime& f, int16_t ab, int32_t index)
{
    if (index <= 0)
        return;
    const TrendWindowData& d = f.Data();
    platform::GridView& v = *f.vaSpread2;
    platform::GridModel& g = *v.grid();
    const chart::Chart2D& trend = f.TrendChart();
    const int col = ab == 1 ? kColA : kColB;
    const int other = 13 - col;
    platform::GridView::RedrawGuard redraw(v);
    QString date, time;
    dateAndTime(d, cursors::SampleIndex(trend, index), date, time);
    g.SetText(col, 1, date);
    g.SetText(col, 2, time);
    if (!g.text(other, 2).isEmpty())
        g.SetText(kColDiff, 2, spanText(d));
    const int levels = levelsInUse();
    for (int ch = 1; ch <= d.ChannelCount; ++ch) {
        const int row = ch + 2;
        const cursors::CursorCell cell = cursors::ValueAt(d, trend, f.WindowNo(), ch, index, levels);
        g.SetText(col, row, cell.text);
        SetCursorCellColor(f, col, row, cell.inAlarm ? -1 : 0);
        writeDiff(g, kColDiff, row, g.text(kColA, row), g.text(kColB, row), formatCode(d, ch));
    }
    // Widened to their longest texts, titles included (never narrowed), at most to what the
    // panel shows.
    v.WidenToCellTexts(col, true);
    v.WidenToCellTexts(kColDiff, true);
    // The date and time rows as high as the texts they now hold (never lower), as the grid was
    // built when they held none.
    for (int r : {1, 2})
        if (const double h = v.MaxTextRowHeight(r); h > v.RowHeight(r))
            v.SetRowHeight(r, h);
    HideUnshownChannelRows(f);
    showCursorColumns(v);
}

void RefreshCursorTimes(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    platform::GridView& v = *f.vaSpread2;
    platform::GridModel& g = *v.grid();
    if (g.MaxCols() < kColDiff || g.MaxRows() < 2)
        return;
    platform::GridView::RedrawGuard redraw(v);
    for (int k = 1; k <= 2; ++k) {
        const int col = k == 1 ? kColA : kColB;
        const int32_t index = d.MarkerPos[size_t(k)];
        if (index <= 0 || g.text(col, 2).isEmpty())
            continue;
        QString date, time;
        dateAndTime(d, cursors::SampleIndex(f.TrendChart(), index), date, time);
        g.SetText(col, 1, date);
        g.SetText(col, 2, time);
    }
    if (!g.text(kColA, 2).isEmpty() && !g.text(kColB, 2).isEmpty())
        g.SetText(kColDiff, 2, spanText(d));
    if (!g.text(kColA, 2).isEmpty() || !g.text(kColB, 2).isEmpty())
        showCursorColumns(v);
}

namespace {

// The alarms of a cursor's value in alarm: the cursor's name, then a line for each level.
QString alarmTip(frmScrollTime& f, int col, int row)
{
    if ((col != kColA && col != kColB) || row < 3)
        return QString();
    if (f.vaSpread2->grid()->ForeColor(col, row) != kRed)
        return QString();
    const TrendWindowData& d = f.Data();
    const int k = col - 5;
    const int ch = row - 2;
    const int32_t rec = d.MarkerPos[size_t(k)];
    QString tip = Common::GetLangText(k == 1 ? 8 : 9);
    const recorder::AlarmStates& a = d.AlarmStates;
    if (ch >= 1 && ch <= a.Channels() && rec >= 1 && rec <= a.Records())
        for (int L = 1; L <= std::min(levelsInUse(), int(a.Levels())); ++L)
            if (const uint8_t state = a.at(ch, rec, L))
                tip += u'\n' + Common::GetLangText(229) + QString::number(L) + u' ' + MainSUB::GetAlarmKindText(state);
    return tip.trimmed();
}

} // namespace

QString CursorCellTip(frmScrollTime& f, int col, int row)
{
    // A text the cell shows cut (with its ellipsis, or at the panel's edge) is whole in its tip,
    // above the alarms of a cursor's value.
    const platform::GridView& v = *f.vaSpread2;
    const QString cut = v.TextSeenWhole(col, row) ? QString() : v.grid()->text(col, row);
    const QString alarms = alarmTip(f, col, row);
    return cut.isEmpty() || alarms.isEmpty() ? cut + alarms : cut + u'\n' + alarms;
}

void MarkABset(frmScrollTime& f, int16_t ab, int32_t index)
{
    FillCursorColumn(f, ab, index);
    TrendWindowData& d = f.Data();
    if (d.MarkerViewOpen == 0 || index <= 0)
        return;
    MarkerListTarget* list = MarkerListLookup() ? MarkerListLookup()(f.WindowNo()) : nullptr;
    platform::GridView* view = list ? list->MarkerGrid() : nullptr;
    if (!view)
        return;
    platform::GridModel& g = *view->grid();
    const chart::Chart2D& trend = f.TrendChart();
    {
        // The cells are written where they stand: the user's current cell and the list's scroll
        // position stay as they are.
        platform::GridView::RedrawGuard redraw(*view);
        QString date, time;
        dateAndTime(d, cursors::SampleIndex(trend, index), date, time);
        g.SetText(ab, 1, date + u' ' + time);
        if (!g.text(3 - ab, 1).isEmpty())
            g.SetText(3, 1, spanText(d));
        const int levels = levelsInUse();
        for (int ch = 1; ch <= d.ChannelCount; ++ch) {
            const cursors::CursorCell cell = cursors::ValueAt(d, trend, f.WindowNo(), ch, index, levels);
            g.SetText(ab, ch + 1, cell.text);
            SetMarkerListColor(*view, ab, ch + 1, cell.inAlarm ? -1 : 0);
            writeDiff(g, 3, ch + 1, g.text(1, ch + 1), g.text(2, ch + 1), formatCode(d, ch));
        }
        view->FitColumnWidth(ab);
        view->FitColumnWidth(3);
    }
    if (d.MarkerAutoCalc == -1 && d.MarkerPos[1] > 0 && d.MarkerPos[2] > 0)
        list->ToolbarSet(8);
}

void PlaceMarkerLine(frmScrollTime& f, int16_t k)
{
    const TrendWindowData& d = f.Data();
    chart::Chart2D& trend = f.TrendChart();
    if (k < 1 || k > 2 || trend.chartType() == chart::Polar)
        return;
    const chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    chart::ChartBatch batch(trend);
    chart::ChartSeries& s = trend.series(d.ChannelCount + k);
    const double x = d.MarkerPos[size_t(k)] - 1;
    s.setX(1, x);
    s.setX(2, x);
    s.setY(1, y.min());
    s.setY(2, y.max());
}

void PlaceMarkerLines(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    chart::Chart2D& trend = f.TrendChart();
    const int n = d.ChannelCount;
    const chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    chart::ChartBatch batch(trend);
    for (int k = 1; k <= 2; ++k) {
        chart::ChartSeries& s = trend.series(n + k);
        const double x = d.MarkerPos[size_t(k)] - 1;
        s.setX(1, x);
        s.setX(2, x);
        s.setY(1, y.min());
        s.setY(2, y.max());
        // A cursor never placed has no line to show: its line stays as it was (hidden after a
        // load), so the cursor line dialog does not tick it.
        if (d.MarkerPos[size_t(k)] > 0)
            s.setDisplay(chart::Show);
    }
}

std::array<bool, 3> CursorLinesHiddenByUser(frmScrollTime& f)
{
    std::array<bool, 3> hidden{};
    const TrendWindowData& d = f.Data();
    const chart::Chart2D& trend = f.TrendChart();
    // In circular display the lines come and go with the revolution shown.
    if (trend.chartType() == chart::Polar)
        return hidden;
    for (int k = 1; k <= 2; ++k) {
        const int s = d.ChannelCount + k;
        hidden[size_t(k)] = d.MarkerPos[size_t(k)] > 0 && s <= trend.seriesCount()
                            && trend.series(s).display() != chart::Show;
    }
    return hidden;
}

void ShowCursorsAfterPens(frmScrollTime& f, bool rebuilt, const std::array<bool, 3>& hiddenByUser)
{
    TrendWindowData& d = f.Data();
    chart::Chart2D& trend = f.TrendChart();
    const int n = d.ChannelCount;
    if (trend.seriesCount() < n + 2)
        return;
    if (trend.chartType() != chart::Polar) {
        // The circular display places its spokes for the revolution it shows.
        chart::ChartBatch batch(trend);
        std::array<chart::Display, 3> before{};
        for (int k = 1; k <= 2; ++k)
            before[size_t(k)] = chart::Display(trend.series(n + k).display());
        PlaceMarkerLines(f);
        for (int k = 1; k <= 2; ++k) {
            if (rebuilt ? hiddenByUser[size_t(k)] : before[size_t(k)] != chart::Show)
                trend.series(n + k).setDisplay(rebuilt ? chart::Exclude : before[size_t(k)]);
        }
    }
    // In circular display a cursor outside the revolution shown has its spoke hidden but keeps
    // its readout: the pens read at its record as they are now, a pen just added too.
    const bool circular = trend.chartType() == chart::Polar;
    for (int k = 1; k <= 2; ++k)
        if (d.MarkerPos[size_t(k)] > 0 && (circular || trend.series(n + k).display() == chart::Show))
            MarkABset(f, int16_t(k), d.MarkerPos[size_t(k)]);
    // The bars at the cursors: a rebuilt chart starts with none, and new scales change them.
    for (int k = 1; k <= 2; ++k) {
        const int32_t position = d.MarkerPos[size_t(k)];
        if (position > 0)
            SetBarValues(f, int16_t(k), 0, position);
    }
}

} // namespace ScrollTM
