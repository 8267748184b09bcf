// The trend window at the size it opens at, as a user drives it, read off its picture in English
// and in Japanese: with cursors A and B placed by clicks, both cursors' values of the first
// channel are in view in the readout grid; with eight channels the bar chart shows its channel
// labels above its scroll bar. Pictures are saved to $TERVO_SHOT_DIR when it is set.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/support/picturetext.h"

#include "annotations/ui/frmMarkerGraph.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kChannels = 8;
constexpr int32_t kRecords = 600;
constexpr int32_t kA = 124, kB = 457; // the cursors' records

// Channel c (from 0) at record index r (from 0): 100 + 10 c + r / 10, one decimal.
double valueOf(int32_t r, int32_t c) { return 100 + 10 * c + r / 10.0; }

class DefaultSizeRoad : public MainRoadTest, public ::testing::WithParamInterface<const char*> {
protected:
    frmScrollTime* opened()
    {
        startUp(QLocale(QString::fromLatin1(GetParam())));
        openLikeAUser({ztf(QStringLiteral("eight.ztf"), gen::plantPlan(kChannels, kRecords, valueOf))});
        frmScrollTime* f = ExistingTrendWindow(1);
        if (f) {
            // The size a trend window opens at.
            f->resize(800, 560);
            settle();
        }
        return f;
    }
    // A click on the trend chart at `record` with cursor mode `cursor` (1 A, 2 B) on, as the
    // widget forwards a click: the pointer moves there first; the mode off again.
    static void place(frmScrollTime& f, int cursor, int32_t record)
    {
        QAction* mode = f.Toolbar2Button(cursor == 1 ? 6 : 7);
        mode->trigger();
        chart::Chart2D& t = f.TrendChart();
        t.layout();
        QPointF p;
        ASSERT_TRUE(t.dataToPixel(record - 1, t.y(1, record), p));
        const QPoint at = p.toPoint();
        t.mouseMove(0, 0, at.x(), at.y());
        t.mousePress(1, 0, at.x(), at.y());
        t.mouseRelease(1, 0, at.x(), at.y());
        mode->trigger();
        settle();
    }
    void save(QWidget& w, const char* what)
    {
        const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR");
        if (!dir.isEmpty() && QDir().mkpath(dir))
            w.grab().save(dir + QStringLiteral("/%1-%2.png").arg(QLatin1String(what), QLatin1String(GetParam())));
    }
};

} // namespace

TEST_P(DefaultSizeRoad, BothCursorValuesOfTheFirstChannelShowInTheReadout)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().ChannelCount, kChannels);
    ASSERT_TRUE(f->vaSpread2->isVisible()) << "the readout grid is the panel a window opens with";
    place(*f, 1, kA);
    place(*f, 2, kB);
    ASSERT_EQ(f->Data().MarkerPos[1], kA);
    ASSERT_EQ(f->Data().MarkerPos[2], kB);
    save(*f, "readout");

    platform::GridView& v = *f->vaSpread2;
    const platform::GridModel& g = *v.grid();
    const QImage shot = f->grab().toImage();
    const QRect viewport(v.viewport()->mapTo(f, QPoint(0, 0)), v.viewport()->size());
    // The value as the readout grid draws it: a grid of the same fonts, its one cell wide.
    auto asTheGridDrawsIt = [&](const QString& text) {
        platform::GridView probe;
        probe.setFont(v.font());
        platform::GridModel& m = *probe.grid();
        m.SetMaxCols(1);
        m.SetMaxRows(1);
        m.SetDefaultFont(g.DefaultFont());
        m.SetText(1, 1, text);
        probe.SetColWidth(1, 30);
        probe.resize(400, 120);
        probe.show();
        settle();
        const QRect cell = probe.visualRect(m.index(0, 0)).translated(probe.viewport()->pos());
        return probe.grab().toImage().copy(cell);
    };
    for (int k = 1; k <= 2; ++k) {
        const int col = 5 + k; // the cursor's column
        const QString text = g.text(col, 3);
        const double expected = valueOf((k == 1 ? kA : kB) - 1, 0);
        ASSERT_EQ(text, QLocale::c().toString(expected, 'f', 1).replace(u'.', recorder::locale().decimalSep))
            << "cursor " << k;
        // Where the cell is drawn, as far as the grid shows it without scrolling.
        QRect cell = v.visualRect(g.index(2, col - 1));
        cell.translate(viewport.topLeft());
        if (k == 1) { // cursor A's column whole, none of its texts cut at the grid's left edge
            EXPECT_GE(cell.left(), viewport.left()) << GetParam() << ": cursor A's column starts left of the grid";
        }
        const QRect shown = cell.intersected(viewport).adjusted(-2, -2, 2, 2);
        const testsupport::TextHit hit = testsupport::FindInk(shot, shown, asTheGridDrawsIt(text));
        EXPECT_TRUE(hit.found) << GetParam() << ": cursor " << k << "'s value \"" << text.toStdString()
                               << "\" is not readable in the readout (best mismatch " << hit.mismatch << ")";
    }
}

TEST_P(DefaultSizeRoad, TheBarChartKeepsItsChannelLabelsAboveItsScrollBar)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    // The bar graph in the panel: the panel dialog's first content item, the bar chart.
    {
        int dialogs = 0;
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* panel = qobject_cast<frmMarkerGraph*>(&d)) {
                ++dialogs;
                platform::GridModel& m = *panel->vaSpread1->grid();
                EXPECT_TRUE(m.UserEdit(1, 2, m.ListItems(1, 2).value(0)));
                panel->Command2[0]->click();
            }
            return d.result();
        });
        G.CurrentGroupNo = f->WindowNo();
        f->ExecFileCommand(8);
        settle();
        ASSERT_EQ(dialogs, 1);
    }
    ASSERT_EQ(f->Data().BarPanelKind, 0);
    place(*f, 1, kA);
    place(*f, 2, kB);
    settle();
    ASSERT_TRUE(f->BarGrpHscroll->isVisible()) << "seven channels or more scroll";
    save(*f, "bars");

    chart::ChartWidget& w = *f->Chart2D1[1];
    const QImage shot = f->grab().toImage();
    const QRect bars(w.mapTo(f, QPoint(0, 0)), w.size());
    const int scrollTop = f->BarGrpHscroll->mapTo(f, QPoint(0, 0)).y();
    // The foot of the bar chart, above the scroll bar: where the channel labels are.
    QRect above = bars;
    above.setBottom(scrollTop - 1);
    above.setTop(std::max(bars.top(), scrollTop - 80));
    const QFont font = w.chart().axis(chart::AxisId::X).font().toQFont();
    for (const char* label : {"No.1", "No.3", "No.6"}) {
        const testsupport::TextHit hit = testsupport::FindText(shot, above, QString::fromLatin1(label), font);
        EXPECT_TRUE(hit.found) << GetParam() << ": \"" << label << "\" above the scroll bar (best mismatch "
                               << hit.mismatch << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultSizeRoad, ::testing::Values("en_US", "ja_JP"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });
