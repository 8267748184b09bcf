// Saved views of every kind come back: a window in single scale, single with a fixed range,
// double, multi, circular and styled display, each saved by file command 3 and opened again by
// a hand-off into a window of its own, shows what it showed (scale type, scale panel, axes,
// series, cursor lines, the marker list's cursor columns, the readout grid's font and widths),
// except what opening a view resets on purpose: a single axis goes back to its automatic range.
// A view keeps its display also in a window whose style backup was taken in another one.
#include "tests/mainroad/mainroadfixture.h"

#include "annotations/ui/frmMarkerView.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartstate.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "platform/zip/ziparchive.h"
#include "trend/interaction/multiscale.h"
#include "trend/interaction/timerange.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/savedview.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/savedviews.h"
#include "tools/ui/frmRECSUB.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <cmath>
#include <functional>

using ScrollTM::ExistingTrendWindow;

namespace {

// What a user sees of a window's scales, series, cursors and readout.
struct Drawn {
    int16_t yMode = 0, scaleType = 0, display = 0;
    std::vector<int> panel; // the table entries of the scale columns on the screen
    QStringList panelLabels;
    bool y2Shown = false;
    double yMin = 0, yMax = 0;
    QStringList yLabels, y2Labels;
    std::vector<std::vector<double>> series;
    std::vector<chart::LineStyle> seriesLines;
    std::vector<int> seriesSymbols;
    QColor plot;
    bool legend = false;
    struct Line {
        int display = 0;
        std::vector<double> x, y;
        chart::LineStyle style;
        bool operator==(const Line&) const = default;
    };
    std::array<Line, 2> cursors;
    std::array<int32_t, 2> markerPos{};
    QString readoutFont; // as the cells are drawn
    std::vector<double> readoutWidths;
    std::vector<int> readoutHeights;
    QStringList readoutCursorCells; // date, time and the values of A and B

    static Drawn of(frmScrollTime& f)
    {
        Drawn s;
        const TrendWindowData& d = f.Data();
        chart::Chart2D& t = f.TrendChart();
        s.yMode = d.YAxisMode;
        s.scaleType = d.MultiScaleTable.ScaleType;
        s.display = f.DisplayMode();
        for (QWidget* box : f.Picture1)
            if (const ScrollTM::ScaleDrawing* p = ScrollTM::ScaleDrawingOf(box); p && box->isVisible()) {
                s.panel.push_back(p->entry);
                for (const multiscale::Label& l : p->labels)
                    s.panelLabels << l.text;
            }
        const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
        const chart::ChartAxis& y2 = t.axis(chart::AxisId::Y2);
        s.y2Shown = y2.isShown();
        s.yMin = y.min();
        s.yMax = y.max();
        for (const chart::ValueLabel& l : y.valueLabels())
            s.yLabels << QStringLiteral("%1=%2").arg(l.value).arg(l.text);
        if (s.y2Shown)
            for (const chart::ValueLabel& l : y2.valueLabels())
                s.y2Labels << QStringLiteral("%1=%2").arg(l.value).arg(l.text);
        for (int c = 1; c <= d.ChannelCount; ++c) {
            s.series.push_back(t.series(c).yValues());
            s.seriesLines.push_back(t.series(c).line());
            s.seriesSymbols.push_back(t.series(c).symbol().shape);
        }
        s.plot = t.plotBackground();
        s.legend = t.legend().isShown();
        for (int k = 0; k < 2; ++k) {
            const chart::ChartSeries& line = t.series(d.ChannelCount + 1 + k);
            Line& l = s.cursors[size_t(k)];
            l.display = line.display();
            for (int p = 1; p <= line.pointCount(); ++p) {
                l.x.push_back(line.x(p));
                l.y.push_back(line.y(p));
            }
            l.style = line.line();
            s.markerPos[size_t(k)] = d.MarkerPos[size_t(k + 1)];
        }
        platform::GridView& g = *f.vaSpread2;
        s.readoutFont = g.grid()->DefaultFont().resolve(g.font()).toString();
        for (int c = 0; c <= g.grid()->MaxCols(); ++c)
            s.readoutWidths.push_back(g.ColWidth(c));
        s.readoutHeights.push_back(g.horizontalHeader()->height());
        for (int r = 1; r <= g.grid()->MaxRows(); ++r)
            s.readoutHeights.push_back(g.rowHeight(r - 1));
        for (int c : {6, 7})
            for (int r = 1; r <= std::min(g.grid()->MaxRows(), 4); ++r)
                s.readoutCursorCells << g.grid()->text(c, r);
        return s;
    }
};

void expectSame(const Drawn& a, const Drawn& b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(a.yMode, b.yMode);
    EXPECT_EQ(a.scaleType, b.scaleType);
    EXPECT_EQ(a.display, b.display);
    EXPECT_EQ(a.panel, b.panel);
    EXPECT_EQ(a.panelLabels.join(u'|').toStdString(), b.panelLabels.join(u'|').toStdString());
    EXPECT_EQ(a.y2Shown, b.y2Shown);
    EXPECT_EQ(a.yMin, b.yMin);
    EXPECT_EQ(a.yMax, b.yMax);
    EXPECT_EQ(a.yLabels.join(u'|').toStdString(), b.yLabels.join(u'|').toStdString());
    EXPECT_EQ(a.y2Labels.join(u'|').toStdString(), b.y2Labels.join(u'|').toStdString());
    EXPECT_EQ(a.series, b.series);
    EXPECT_TRUE(a.seriesLines == b.seriesLines);
    EXPECT_EQ(a.seriesSymbols, b.seriesSymbols);
    EXPECT_EQ(a.plot, b.plot);
    EXPECT_EQ(a.legend, b.legend);
    EXPECT_EQ(a.markerPos, b.markerPos);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(a.cursors[k].display, b.cursors[k].display) << "cursor " << k;
        EXPECT_EQ(a.cursors[k].x, b.cursors[k].x) << "cursor " << k;
        EXPECT_EQ(a.cursors[k].y, b.cursors[k].y) << "cursor " << k;
        EXPECT_EQ(a.cursors[k].style, b.cursors[k].style) << "cursor " << k;
    }
    EXPECT_EQ(a.readoutFont.toStdString(), b.readoutFont.toStdString());
    EXPECT_EQ(a.readoutWidths, b.readoutWidths);
    EXPECT_EQ(a.readoutHeights, b.readoutHeights);
    EXPECT_EQ(a.readoutCursorCells.join(u'|').toStdString(), b.readoutCursorCells.join(u'|').toStdString());
}

class ViewRoundTrip : public UserRoadTest {
protected:
    using UserRoadTest::handOver;
    // Four channels on scales of their own: TEMP up to 180, FLOW up to 500, SPEED up to 1,500.
    frmScrollTime* opened()
    {
        static const double top[] = {180, 500, 1500, 60};
        gen::ZtfPlan p = gen::plantPlan(4, 600, [](int32_t r, int32_t c) {
            return top[c] / 2 + top[c] / 3 * std::sin((r + 25 * c) / 41.0);
        });
        static const char* const tags[] = {"TEMP1", "FLOW", "SPEED", "LEVEL"};
        for (size_t c = 0; c < 4; ++c) {
            p.channels[c].tag = QLatin1String(tags[c]);
            p.channels[c].scaleHigh = int16_t(top[c] * 10);
        }
        openLikeAUser({ztf(QStringLiteral("plant.ztf"), p)});
        frmScrollTime* f = ExistingTrendWindow(1);
        EXPECT_NE(f, nullptr);
        return f;
    }
    // The pen dialog's scale button `type` (1 double, 2 multi with the ticked scales shown).
    void scaleType(frmScrollTime& f, int type)
    {
        dialogs = [type](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                pen->Command3[size_t(type)]->click();
                pen->Command1->click();
            } else if (auto* table = qobject_cast<frmMultiScaleSet*>(&d)) {
                table->Check1->setChecked(true);
                table->cmdOK->click();
            }
        };
        command(f, 4);
        dialogs = nullptr;
    }
    // Cursor `ab` (1 A, 2 B) placed on record `record` by its button and a click on the chart.
    static void placeCursor(frmScrollTime& f, int ab, int32_t record)
    {
        chart::Chart2D& t = f.TrendChart();
        f.Toolbar2Button(ab == 1 ? 6 : 7)->trigger();
        QPointF p;
        ASSERT_TRUE(t.dataToPixel(record - 1, t.y(1, record), p));
        t.mouseMove(0, 0, int(p.x()), int(p.y()));
        t.mousePress(1, 0, int(p.x()), int(p.y()));
        t.mouseRelease(1, 0, int(p.x()), int(p.y()));
        settle();
    }
    // The view handed over to the running copy: it opens in the first free window.
    frmScrollTime* handOver(const QString& path, int window)
    {
        handOver(path);
        return ExistingTrendWindow(window);
    }
    // The marker list's cursor columns (date, then the channels) of window f, opened by command 6.
    QStringList markerListCursors(frmScrollTime& f)
    {
        command(f, 6);
        QStringList cells;
        auto* list = qobject_cast<frmMarkerView*>(MainSUB::MarkerViews[size_t(f.WindowNo())].data());
        EXPECT_NE(list, nullptr);
        if (!list)
            return cells;
        for (int c : {1, 2})
            for (int r = 1; r <= f.Data().ChannelCount + 1; ++r)
                cells << list->vaSpread1->grid()->text(c, r);
        list->close();
        settle();
        return cells;
    }
};

} // namespace

TEST_F(ViewRoundTrip, EveryScaleDisplayAndStyleComesBackAsItWasSaved)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    chart::Chart2D& t = f->TrendChart();
    // Both cursors on, A styled wide and green as the cursor-line dialog leaves it.
    placeCursor(*f, 1, 120);
    placeCursor(*f, 2, 410);
    chart::LineStyle wide = t.series(f->Data().ChannelCount + 1).line();
    wide.width = 5;
    wide.color = QColor(0, 160, 0);
    t.series(f->Data().ChannelCount + 1).setLine(wide);
    ASSERT_NEAR(f->Data().MarkerPos[1], 120, 2);
    ASSERT_NEAR(f->Data().MarkerPos[2], 410, 2);

    const struct {
        const char* name;
        std::function<void(frmScrollTime&)> set;
        bool automaticY; // a single axis comes back to its automatic range
    } cases[] = {
        {"single", [](frmScrollTime&) {}, false},
        {"single with a fixed range",
         [](frmScrollTime& w) {
             chart::ChartAxis& y = w.TrendChart().axis(chart::AxisId::Y);
             y.setMin(-50);
             y.setMax(300);
             w.TrendChart().refresh();
         },
         true},
        {"double", [this](frmScrollTime& w) { scaleType(w, 1); }, false},
        {"multi", [this](frmScrollTime& w) { scaleType(w, 2); }, false},
        {"vertical", [](frmScrollTime& w) { w.formChange_Click(1); }, false},
        {"multi in vertical display",
         [this](frmScrollTime& w) {
             w.formChange_Click(1);
             scaleType(w, 2);
         },
         false},
        {"circular", [](frmScrollTime& w) { w.formChange_Click(2); }, false},
        {"styled",
         [](frmScrollTime& w) {
             // As the series style, background and legend dialogs leave them.
             chart::Chart2D& c = w.TrendChart();
             chart::LineStyle l = c.series(2).line();
             l.width = 4;
             l.pattern = chart::LineLongDash;
             c.series(2).setLine(l);
             chart::SymbolStyle m = c.series(3).symbol();
             m.shape = 2;
             c.series(3).setSymbol(m);
             c.setPlotBackground(QColor(255, 255, 200));
             c.legend().setShown(false);
             c.refresh();
         },
         false},
    };
    int window = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*f);
        settle();
        // The marker list first: opening it fills the readout's cursor columns as well.
        const QStringList savedList = markerListCursors(*f);
        const Drawn saved = Drawn::of(*f);
        const QString path = tmp.path(QStringLiteral("%1.vdb").arg(window));
        boxes.texts.clear();
        saveByCommand(*f, path);
        ASSERT_TRUE(QFileInfo::exists(path));
        frmScrollTime* g = handOver(path, window);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->Data().RecordCount, 600);
        Drawn expected = saved;
        // The window's style is its own: without a style backup of its number it shows the
        // legend whatever the view's chart held.
        expected.legend = true;
        if (c.automaticY) {
            const chart::ChartAxis& y = g->TrendChart().axis(chart::AxisId::Y);
            EXPECT_TRUE(y.minAutomatic() && y.maxAutomatic());
            expected.yMin = y.min();
            expected.yMax = y.max();
            EXPECT_FALSE(expected.yMin == -50 && expected.yMax == 300);
            EXPECT_EQ(saved.yMin, -50);
            // The cursor lines span the axis as it is.
            for (Drawn::Line& l : expected.cursors)
                l.y = {expected.yMin, expected.yMax};
        }
        expectSame(expected, Drawn::of(*g), c.name);
        EXPECT_EQ(markerListCursors(*g).join(u'|').toStdString(), savedList.join(u'|').toStdString());
        expectSame(expected, Drawn::of(*g), c.name);
        ++window;
        if (HasFailure())
            return;
        // Back to single scale and the horizontal display for the next case.
        if (c.automaticY) {
            t.axis(chart::AxisId::Y).setMinAutomatic(true);
            t.axis(chart::AxisId::Y).setMaxAutomatic(true);
        }
        if (f->Data().MultiScaleTable.ScaleType != 0)
            scaleType(*f, 0);
        if (f->DisplayMode() != 0)
            f->formChange_Click(0);
    }

    // Opened into a window whose style backup was taken in circular display, a circular view
    // comes back circular: a view keeps the display it was saved in whatever the backup holds.
    f->formChange_Click(2);
    const QString circular = tmp.path(QStringLiteral("circular.vdb"));
    saveByCommand(*f, circular);
    TrendStyleRecord style;
    style.TrendChartType = chart::Polar;
    ASSERT_TRUE(etc::WriteTrendStyle(window, style));
    frmScrollTime* g = handOver(circular, window);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->DisplayMode(), 2);
    EXPECT_EQ(g->Data().RecordCount, 600);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}

// A view saved in an English session opened in a Japanese one: the chart's title and time
// labels and the readout's cursor dates read as the same file loaded in that session reads.
TEST_F(ViewRoundTrip, AViewOpensWithTheDatesOfTheSessionItOpensIn)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    placeCursor(*f, 1, 200);
    const int32_t a = f->Data().MarkerPos[1];
    ASSERT_GT(a, 0);
    const QString english = f->vaSpread2->grid()->text(6, 1);
    ASSERT_TRUE(english.startsWith(QStringLiteral("06/01/2024"))) << english.toStdString();
    const QString path = tmp.path(QStringLiteral("english.vdb"));
    saveByCommand(*f, path);

    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::Japanese, QLocale::Japan));
    MainSUB::ApplyRecorderEnvironment();
    frmScrollTime* g = handOver(path, 2);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    // The same file loaded in the Japanese session, its cursor A on the same record.
    frmScrollTime& h = loadActivated(3, {tmp.path(QStringLiteral("plant.ztf"))});
    ASSERT_EQ(h.Data().RecordCount, 600);
    h.Data().MarkerPos[1] = a;
    ScrollTM::PlaceMarkerLine(h, 1);
    ScrollTM::MarkABset(h, 1, a);

    auto labels = [](frmScrollTime& w) {
        QStringList l;
        for (const chart::ValueLabel& v : w.TrendChart().axis(chart::AxisId::X).valueLabels())
            l << v.text;
        return l.join(u'|').toStdString();
    };
    auto title = [](frmScrollTime& w) {
        const int i = trend::FindTitleLabel(w.TrendChart());
        return i ? w.TrendChart().label(i).text().toStdString() : std::string();
    };
    EXPECT_EQ(title(*g), title(h));
    EXPECT_EQ(title(*g), "2024/06/01");
    // The labels where the saved window had them (the label spacing is the chart's own).
    EXPECT_EQ(labels(*g), labels(*f));
    for (int r : {1, 2})
        EXPECT_EQ(g->vaSpread2->grid()->text(6, r).toStdString(), h.vaSpread2->grid()->text(6, r).toStdString()) << r;
    EXPECT_TRUE(g->vaSpread2->grid()->text(6, 1).startsWith(QStringLiteral("2024/06/01")));
}

// A view saved in an English session opened in a German one: the readout's statistics, cursor
// values and differences read in the German decimal sign, as the same file loaded there reads,
// in horizontal and in circular display.
TEST_F(ViewRoundTrip, TheReadoutOfAViewReadsInTheDecimalSignOfTheSessionItOpensIn)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    placeCursor(*f, 1, 200);
    placeCursor(*f, 2, 410);
    auto values = [](frmScrollTime& w) {
        const platform::GridModel& g = *w.vaSpread2->grid();
        QStringList v;
        for (int r = 3; r <= g.MaxRows(); ++r)
            for (int c = 1; c <= 8; ++c)
                v << g.text(c, r);
        return v;
    };
    const QStringList english = values(*f);
    ASSERT_TRUE(english.join(u'|').contains(u'.')) << qPrintable(english.join(u'|'));
    const QString path = tmp.path(QStringLiteral("english.vdb"));
    saveByCommand(*f, path);
    f->formChange_Click(2);
    ASSERT_EQ(f->DisplayMode(), 2);
    const QString circularPath = tmp.path(QStringLiteral("english-circular.vdb"));
    saveByCommand(*f, circularPath);

    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::German, QLocale::Germany));
    MainSUB::ApplyRecorderEnvironment();
    frmScrollTime* g = handOver(path, 2);
    ASSERT_NE(g, nullptr);
    frmScrollTime* c = handOver(circularPath, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    ASSERT_EQ(c->DisplayMode(), 2);
    // The same file loaded in the German session, its cursors on the same records.
    frmScrollTime& h = loadActivated(4, {tmp.path(QStringLiteral("plant.ztf"))});
    ASSERT_EQ(h.Data().RecordCount, 600);
    for (int k = 1; k <= 2; ++k) {
        h.Data().MarkerPos[size_t(k)] = f->Data().MarkerPos[size_t(k)];
        ScrollTM::PlaceMarkerLine(h, int16_t(k));
        ScrollTM::MarkABset(h, int16_t(k), h.Data().MarkerPos[size_t(k)]);
    }
    const QStringList german = values(h);
    ASSERT_TRUE(german.join(u'|').contains(u',')) << qPrintable(german.join(u'|'));
    EXPECT_EQ(values(*g).join(u'|').toStdString(), german.join(u'|').toStdString());
    EXPECT_EQ(values(*c).join(u'|').toStdString(), german.join(u'|').toStdString());
    EXPECT_EQ(QString(english.join(u'|')).replace(u'.', u',').toStdString(), german.join(u'|').toStdString());
}

// Channels whose scales the file stores in exponent form keep their exponent labels on the Y
// and Y2 axes of a double-scale window when a view of it opens.
TEST_F(ViewRoundTrip, ExponentScaleLabelsComeBackAsTheyWereShown)
{
    Boxes boxes;
    gen::ZtfPlan p = gen::plantPlan(2, 300, [](int32_t r, int32_t c) { return (c + 1) * 100.0 + r % 50; });
    for (gen::ChannelPlan& ch : p.channels) {
        ch.sampleWord = true;
        ch.decimals = 2;
        ch.scaleLow = 0;
        ch.scaleLowDp = 2;
        ch.scaleHigh = int16_t((500 << 5) | 2); // 5.00E+2
        ch.scaleHighDp = 2;
    }
    openLikeAUser({ztf(QStringLiteral("words.ztf"), p)});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().PenSettings.ValueKind[2], 1);
    scaleType(*f, 1);
    ASSERT_EQ(f->Data().YAxisMode, -1);
    const Drawn saved = Drawn::of(*f);
    ASSERT_FALSE(saved.y2Labels.isEmpty());
    ASSERT_TRUE(saved.y2Labels.join(u'|').contains(QStringLiteral("E+2"))) << qPrintable(saved.y2Labels.join(u'|'));
    const QString path = tmp.path(QStringLiteral("words.vdb"));
    saveByCommand(*f, path);
    frmScrollTime* g = handOver(path, 2);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    const Drawn back = Drawn::of(*g);
    EXPECT_EQ(back.yLabels.join(u'|').toStdString(), saved.yLabels.join(u'|').toStdString());
    EXPECT_EQ(back.y2Labels.join(u'|').toStdString(), saved.y2Labels.join(u'|').toStdString());
    EXPECT_EQ(g->Data().PenSettings.ValueKind[1], 1);
    EXPECT_EQ(g->Data().PenSettings.ValueKind[2], 1);
}

// A pen switched off in the pen dialog has no value anywhere: its readout rows show the missing
// text and it draws nothing, and a view saved so opens the same way, in single and in double
// scale (the marker list's cursor columns too).
TEST_F(ViewRoundTrip, APenSwitchedOffShowsNoNumberAfterTheViewOpens)
{
    Boxes boxes;
    const QString missing = Common::GetLangText(179).trimmed();
    for (int scale : {0, 1}) {
        SCOPED_TRACE(scale);
        frmScrollTime* f = scale == 0 ? opened() : &loadActivated(1, {tmp.path(QStringLiteral("plant.ztf"))});
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Data().PenSettings.PenOn[2], 1);
        dialogs = [scale](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                if (scale != 0)
                    pen->Command3[size_t(scale)]->click();
                pen->vaSpread1->grid()->ClickCheck(1, 2); // pen 2's "on" box cleared
                pen->Command1->click();
            }
        };
        command(*f, 4);
        dialogs = nullptr;
        ASSERT_EQ(f->Data().PenSettings.PenOn[2], 0);
        placeCursor(*f, 1, 200);
        placeCursor(*f, 2, 300);
        auto noNumber = [&](frmScrollTime& w, const char* what) {
            SCOPED_TRACE(what);
            const platform::GridModel& g = *w.vaSpread2->grid();
            for (int c = 1; c <= 7; ++c)
                EXPECT_EQ(g.text(c, 2 + 2).toStdString(), missing.toStdString()) << "column " << c;
            EXPECT_NE(g.text(6, 1 + 2).toStdString(), missing.toStdString()) << "pen 1 has its value";
            const chart::ChartSeries& s = w.TrendChart().series(2);
            int numbers = 0;
            for (int p = 1; p <= s.pointCount(); ++p)
                numbers += chart::isHole(s.y(p)) ? 0 : 1;
            EXPECT_EQ(numbers, 0) << "pen 2 draws nothing";
            const QStringList list = markerListCursors(w);
            ASSERT_EQ(list.size(), 2 * (w.Data().ChannelCount + 1));
            EXPECT_EQ(list[2].toStdString(), missing.toStdString()) << "marker list, cursor A";
            EXPECT_EQ(list[w.Data().ChannelCount + 3].toStdString(), missing.toStdString()) << "marker list, cursor B";
        };
        noNumber(*f, "before the save");
        const QString path = tmp.path(QStringLiteral("off%1.vdb").arg(scale));
        saveByCommand(*f, path);
        frmScrollTime* g = handOver(path, 2);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        ASSERT_EQ(g->Data().PenSettings.PenOn[2], 0);
        ASSERT_EQ(g->Data().MarkerPos[1], f->Data().MarkerPos[1]);
        noNumber(*g, "after the open");
        for (frmScrollTime* w : {f, g}) {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        settle();
    }
}

// A window left in multi scale (the ticked scales shown) and closed comes back in it when the
// same file is loaded into the window of its number: the table, the panel and every series in
// percent of its own scale, on the axis of 0 to 100.
TEST_F(ViewRoundTrip, AMultiScaleWindowComesBackInItsScalesAtTheNextLoad)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    scaleType(*f, 2);
    settle();
    const Drawn saved = Drawn::of(*f);
    ASSERT_EQ(saved.scaleType, 2);
    ASSERT_EQ(saved.yMode, -1);
    ASSERT_EQ(saved.panel, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(f->Data().MultiScaleTable.SelectShown, -1);
    ASSERT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ExistingTrendWindow(1), nullptr);

    frmScrollTime* g = handOver(tmp.path(QStringLiteral("plant.ztf")), 1);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    ASSERT_EQ(g->Data().RecordCount, 600);
    const Drawn back = Drawn::of(*g);
    EXPECT_EQ(back.scaleType, 2);
    EXPECT_EQ(back.yMode, -1);
    EXPECT_EQ(back.panel, saved.panel);
    EXPECT_EQ(back.yMin, 0);
    EXPECT_EQ(back.yMax, 100);
    EXPECT_EQ(back.series, saved.series);
    // Every point in percent of its channel's scale, inside the axis.
    const TrendWindowData& d = g->Data();
    for (int c = 1; c <= d.ChannelCount; ++c) {
        const double low = QString(d.PenSettings.ScaleLow[size_t(c)]).replace(u',', u'.').toDouble();
        const double high = QString(d.PenSettings.ScaleHigh[size_t(c)]).replace(u',', u'.').toDouble();
        for (int p = 1; p <= d.RecordCount; p += 37) {
            double value = 0;
            ASSERT_TRUE(d.vaSpread1.GetNumber(2 * c, p, value));
            const double percent = g->TrendChart().series(c).y(p);
            EXPECT_NEAR(percent, (value - low) / (high - low) * 100, 1e-9) << c << " " << p;
            EXPECT_GE(percent, back.yMin);
            EXPECT_LE(percent, back.yMax);
        }
    }
}

namespace {

// The bundle as the build before views held the multi-scale table wrote it: the same members
// without MultiScale.sys, the charts in their state of version 3 (no lines across the plot).
QString olderBundle(const QString& path)
{
    const platform::zip::ReadResult r = platform::zip::ReadArchive(path, ScrollTM::ViewMemberCaps());
    EXPECT_TRUE(r.ok());
    std::vector<platform::zip::Member> members;
    for (const auto& [name, data] : r.members) {
        if (name == ScrollTM::kViewScales)
            continue;
        QByteArray bytes = data;
        if (name == ScrollTM::kViewTrendChart || name == ScrollTM::kViewBarChart) {
            chart::Chart2D c(name == ScrollTM::kViewTrendChart ? 0 : 1);
            EXPECT_TRUE(chart::loadChartState(c, bytes));
            for (int s = 1; s <= c.seriesCount(); ++s)
                c.series(s).setAcrossPlot(false);
            bytes = chart::saveChartState(c);
            bytes[4] = 3; // the version, before the list of lines across the plot (now empty)
            bytes[5] = 0;
            bytes.chop(4);
        }
        members.push_back({name, bytes});
    }
    EXPECT_EQ(members.size(), 8u);
    const QString old = path + QStringLiteral(".old.vdb");
    EXPECT_TRUE(platform::zip::WriteArchive(old, members));
    return old;
}

} // namespace

// A double or multi view of the older format, opened into a window without a multi-scale backup,
// comes up in single scale as a load would show it: the Y axis with its values and its own
// title, the plot without the scale panel's margin.
TEST_F(ViewRoundTrip, AnOlderViewWithoutAMultiScaleBackupShowsItsSingleAxisWithItsValues)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    const Drawn single = Drawn::of(*f);
    chart::Chart2D& t = f->TrendChart();
    const QString singleTitle = t.axis(chart::AxisId::Y).title();
    const int singleAnnotation = t.axis(chart::AxisId::Y).annotationMethod();
    const int singleInset = t.plotInset(chart::Side::Left);
    ASSERT_TRUE(t.plotInsetAutomatic(chart::Side::Left));
    int window = 2;
    for (int type : {1, 2}) {
        SCOPED_TRACE(type == 1 ? "double" : "multi");
        scaleType(*f, type);
        const QString path = tmp.path(QStringLiteral("older%1.vdb").arg(type));
        saveByCommand(*f, path);
        const QString old = olderBundle(path);
        ASSERT_FALSE(QFileInfo::exists(etc::MultiScalePath(window)));
        frmScrollTime* g = handOver(old, window);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        ASSERT_EQ(g->Data().RecordCount, 600);
        const Drawn back = Drawn::of(*g);
        EXPECT_EQ(back.yMode, 0);
        EXPECT_EQ(back.scaleType, 0);
        EXPECT_TRUE(back.panel.empty());
        EXPECT_FALSE(back.y2Shown);
        EXPECT_EQ(back.series, single.series);
        const chart::Chart2D& c = g->TrendChart();
        const chart::ChartAxis& y = c.axis(chart::AxisId::Y);
        EXPECT_TRUE(y.isShown());
        EXPECT_EQ(y.annotationMethod(), singleAnnotation);
        EXPECT_NE(y.lineColor(), c.chartAreaBackground());
        EXPECT_EQ(y.title(), singleTitle);
        EXPECT_TRUE(c.plotInsetAutomatic(chart::Side::Left));
        EXPECT_EQ(c.plotInset(chart::Side::Left), singleInset);
        scaleType(*f, 0);
        ++window;
    }
}

// A view saved in circular display in an English session and opened in a Japanese one: its title
// and the readout's headers read as the same file shown in circular display there.
TEST_F(ViewRoundTrip, ACircularViewOpensWithTheTitleAndHeadersOfTheSessionItOpensIn)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    f->formChange_Click(2);
    ASSERT_EQ(f->DisplayMode(), 2);
    const QString path = tmp.path(QStringLiteral("english-circular.vdb"));
    saveByCommand(*f, path);
    auto title = [](frmScrollTime& w) {
        const int i = trend::FindTitleLabel(w.TrendChart());
        return i ? w.TrendChart().label(i).text().toStdString() : std::string();
    };
    auto headers = [](frmScrollTime& w) {
        const platform::GridModel& g = *w.vaSpread2->grid();
        QStringList h;
        for (int c = 1; c <= g.MaxCols(); ++c)
            h << g.text(c, 0);
        h << g.text(0, 1) << g.text(0, 2);
        return h.join(u'|').toStdString();
    };
    ASSERT_EQ(title(*f), "06/01/2024");

    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::Japanese, QLocale::Japan));
    MainSUB::ApplyRecorderEnvironment();
    frmScrollTime* g = handOver(path, 2);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    ASSERT_EQ(g->DisplayMode(), 2);
    frmScrollTime& h = loadActivated(3, {tmp.path(QStringLiteral("plant.ztf"))});
    ASSERT_EQ(h.Data().RecordCount, 600);
    h.formChange_Click(2);
    EXPECT_EQ(title(*g), title(h));
    EXPECT_EQ(title(*g), "2024/06/01");
    EXPECT_EQ(headers(*g), headers(h));
    EXPECT_NE(headers(*g), headers(*f));
}

// A circular view in double scale keeps the scales it was saved with; opened in a session of the
// other decimal sign, they read in that session's sign (52,5 in German, not 52.5).
TEST_F(ViewRoundTrip, ACircularViewShowsItsScalesInTheDecimalSignOfTheSessionItOpensIn)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    f->Data().PenSettings.ScaleHigh[1] = QStringLiteral("52.5");
    f->Data().PenSettings.Decimals[1] = 1;
    scaleType(*f, 1);
    f->formChange_Click(2);
    ASSERT_EQ(f->DisplayMode(), 2);
    const Drawn saved = Drawn::of(*f);
    ASSERT_TRUE(saved.yLabels.join(u'|').contains(QStringLiteral("52.5"))) << qPrintable(saved.yLabels.join(u'|'));
    const QString path = tmp.path(QStringLiteral("circular-double.vdb"));
    saveByCommand(*f, path);

    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::German, QLocale::Germany));
    MainSUB::ApplyRecorderEnvironment();
    frmScrollTime* g = handOver(path, 2);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    ASSERT_EQ(g->DisplayMode(), 2);
    const Drawn back = Drawn::of(*g);
    EXPECT_EQ(back.yLabels.join(u'|').toStdString(), QString(saved.yLabels.join(u'|')).replace(u'.', u',').toStdString());
    EXPECT_EQ(back.y2Labels.join(u'|').toStdString(), saved.y2Labels.join(u'|').toStdString()) << "whole numbers";
    for (const auto& [v, text] : g->TrendChart().axis(chart::AxisId::Y).annotations())
        EXPECT_FALSE(text.contains(u'.')) << v << " " << qPrintable(text);
}
