// What a window shows comes back: a window closed in multi scale is drawn in its scales at the
// next load of its file.
#include "tests/mainroad/mainroadfixture.h"

#include "annotations/ui/frmMarkerView.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "trend/interaction/multiscale.h"
#include "trend/interaction/timerange.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/savedviews.h"
#include "tools/ui/frmRECSUB.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <cmath>
#include <functional>

using ScrollTM::ExistingTrendWindow;

namespace {

// What a user sees of a window's scales, series, cursors and readout.
struct Drawn {
    int16_t yMode = 0, scaleType = 0, display = 0;
    std::vector<int> panel; // the table entries of the scale columns on the screen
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
            if (const ScrollTM::ScaleDrawing* p = ScrollTM::ScaleDrawingOf(box); p && box->isVisible())
                s.panel.push_back(p->entry);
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
        for (int c : {6, 7})
            for (int r = 1; r <= std::min(g.grid()->MaxRows(), 4); ++r)
                s.readoutCursorCells << g.grid()->text(c, r);
        return s;
    }
};

class ViewRoundTrip : public MainRoadTest {
protected:
    std::function<void(QDialog&)> dialogs; // answers the modal dialogs of a command

    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        G.MsgShow = 1;
    }
    void TearDown() override
    {
        platform::setFileDialogHandler({});
        MainRoadTest::TearDown();
    }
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
    // A file command with its modal dialogs answered by `dialogs`.
    void command(frmScrollTime& f, int cmd)
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (dialogs)
                dialogs(d);
            return d.result() == 0 ? int(QDialog::Accepted) : d.result();
        });
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(int16_t(cmd));
        settle();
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
    void saveByCommand(frmScrollTime& f, const QString& path)
    {
        platform::setFileDialogHandler([path](const platform::FileDialogRequest&) { return QStringList{path}; });
        f.Toolbar1Button(3)->trigger();
        settle();
        platform::setFileDialogHandler({});
    }
    // The view handed over to the running copy: it opens in the first free window.
    frmScrollTime* handOver(const QString& path, int window)
    {
        testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                            ("FILECOUNT=1\r\nFILETYPE=1\r\nINTVAL=1000\r\nNAME=" + path + "\r\nSTART=0\r\nSTARTMSEC=0\r\n")
                                .toUtf8());
        frmMain::Instance()->timDoubleClick_Timer();
        for (int i = 0; i < 4; ++i)
            settle();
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
