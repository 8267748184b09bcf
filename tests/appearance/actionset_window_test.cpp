// The chart action tool of a trend window loaded offscreen, made through the program's own
// registration (chart commands 17 and 22 and the window table): the maps of each option, the
// window's ActionToolActive, depth and Reset, keep-in-front and help, closing and reopening, and
// a mouse drag on the chart under the move option.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "common/ui/windows.h"
#include "dialogs/appearance/axisstyle.h"
#include "dialogs/appearance/ui/frmActionSet.h"
#include "dialogs/appearance/ui/frmXlblSet.h"
#include "dialogs/appearance/ui/frmYAxesStyle.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/modalanswer.h"
#include "tests/support/testutil.h"
#include "trend/window/ui/toolwindows.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QScrollBar>
#include <QTest>
#include <QStringList>
#include <cmath>
#include <optional>
#include <set>

namespace {

using ScrollTM::TrendWindows;
using chart::AxisId;

class ActionSetTest : public RegisteredWindowTest {
protected:
    frmScrollTime& load(int w = 3)
    {
        gen::VdPlan s = testsupport::vdPlan(2, 300);
        for (gen::ChannelPlan& ch : s.channels)
            ch.color = 0; // the recorder's own colours
        const QString p = writeVd(s);
        return loadFiles({p}, w);
    }
    // The tool of window f after chart command `cmd`.
    frmActionSet* tool(frmScrollTime& f, int cmd)
    {
        EXPECT_TRUE(frmScrollTime::Hooks().ExecChartCommand);
        frmScrollTime::Hooks().ExecChartCommand(f, cmd);
        settle();
        return qobject_cast<frmActionSet*>(MainSUB::ActionWindows[size_t(f.WindowNo())].data());
    }
    static void closeTool(frmActionSet* t)
    {
        t->Command1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void shot(QWidget& w, const char* name) { testsupport::shot(w, QLatin1String(name)); }
};

} // namespace

TEST_F(ActionSetTest, EachOptionReplacesTheMapsAndSetsTheWindowsFlag)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    c.addActionMap(0x204, 0, 0, 5); // a map the chart carried before the tool
    frmActionSet* t = tool(f, 17);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GroupNo, f.WindowNo());
    EXPECT_EQ(t->ChartNo, 0);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->windowTitle(), Common::GetLangText(21));
    EXPECT_EQ(t->HelpContext(), 2023);
    // Load: option none, no maps, depth 10 in a box that takes no typing, in front.
    EXPECT_TRUE(t->OPaction[0]->isChecked());
    EXPECT_TRUE(c.actionMaps().empty());
    EXPECT_EQ(d.ActionToolActive, 0);
    EXPECT_EQ(t->txtDepth->text(), QStringLiteral("10"));
    EXPECT_FALSE(t->Frame2->isEnabled());
    EXPECT_FALSE(t->cmdReset->isEnabled());
    EXPECT_FALSE(t->cmdDUP->isEnabled());
    EXPECT_TRUE(t->gamen_1->isChecked());
    EXPECT_TRUE(t->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    shot(*t, "actionset.png");
    for (int option : {1, 2, 3, 4}) {
        c.addActionMap(0x204, 0, 0, 5);
        t->OPaction[size_t(option)]->click();
        EXPECT_EQ(c.actionMaps(), axisstyle::ActionMapsFor(option, false)) << option;
        EXPECT_EQ(d.ActionToolActive, -1) << option;
        EXPECT_TRUE(t->cmdReset->isEnabled());
        EXPECT_EQ(t->cmdDDown->isEnabled(), option == 4) << option;
    }
    EXPECT_EQ(c.view3D().depth, 10); // rotate applies the box
    EXPECT_EQ(c.actionFor(0x202, 0, 0), 2);
    t->OPaction[3]->click();
    EXPECT_EQ(c.actionFor(0x202, 0, 0), 12);
    t->OPaction[0]->click();
    EXPECT_TRUE(c.actionMaps().empty());
    EXPECT_EQ(d.ActionToolActive, 0);
    // Closing after an option removes every map, also one added in the meantime.
    t->OPaction[1]->click();
    c.addActionMap(0x204, 0, 0, 5);
    closeTool(t);
    EXPECT_TRUE(c.actionMaps().empty());
    EXPECT_EQ(d.ActionToolActive, 0);
    EXPECT_TRUE(MainSUB::ActionWindows[size_t(f.WindowNo())].isNull());
}

TEST_F(ActionSetTest, DepthStopsAtItsLimitsAndResetInRotateLeavesBoxAndChartAtTen)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    frmActionSet* t = tool(f, 17);
    ASSERT_NE(t, nullptr);
    t->OPaction[4]->click();
    struct Step {
        QString start;
        bool up;
        QString box;
        int depth;
    };
    const Step steps[] = {{"99", true, "100", 100}, {"100", true, "100", 100}, {"1", false, "0", 0},
                          {"0", false, "0", 0}, {"10", true, "11", 11}};
    for (const Step& s : steps) {
        t->txtDepth->setText(s.start);
        (s.up ? t->cmdDUP : t->cmdDDown)->click();
        EXPECT_EQ(t->txtDepth->text(), s.box) << s.start.toStdString();
        EXPECT_EQ(c.view3D().depth, s.depth) << s.start.toStdString();
    }
    c.setView3D({11, 30, -40});
    t->cmdReset->click();
    EXPECT_EQ(t->txtDepth->text(), QStringLiteral("10"));
    EXPECT_EQ(c.view3D(), (chart::View3D{10, 0, 0}));
    // Another option: only the chart's reset runs; the box stays.
    t->OPaction[1]->click();
    t->txtDepth->setText(QStringLiteral("33"));
    c.setView3D({33, 5, 5});
    t->cmdReset->click();
    EXPECT_EQ(t->txtDepth->text(), QStringLiteral("33"));
    EXPECT_EQ(c.view3D().depth, 33);
    // Reopened after Close: none, "10", in front; the chart keeps its depth until rotate.
    closeTool(t);
    t = tool(f, 17);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->OPaction[0]->isChecked());
    EXPECT_EQ(t->txtDepth->text(), QStringLiteral("10"));
    EXPECT_TRUE(t->gamen_1->isChecked());
    EXPECT_EQ(c.view3D().depth, 33);
    t->OPaction[4]->click();
    EXPECT_EQ(c.view3D().depth, 10);
}

TEST_F(ActionSetTest, KeepInFrontTogglesAndHelpTakesTheToolOutOfTheTopBand)
{
    frmScrollTime& f = load();
    frmActionSet* t = tool(f, 17);
    ASSERT_NE(t, nullptr);
    t->gamen_1->trigger();
    EXPECT_FALSE(t->gamen_1->isChecked());
    EXPECT_FALSE(t->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    t->gamen_1->trigger();
    EXPECT_TRUE(t->gamen_1->isChecked());
    EXPECT_TRUE(t->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Boxes boxes; // no manual in the test folder: the program says so
    t->help->trigger();
    EXPECT_FALSE(t->gamen_1->isChecked());
    EXPECT_FALSE(t->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ActionSetTest, TheBarChartToolActsOnTheBarChartAndAShowOnlyBringsItForward)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    frmActionSet* t = tool(f, 22);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ChartNo, 1);
    t->OPaction[2]->click();
    EXPECT_EQ(f.BarChart().actionMaps(), axisstyle::ActionMapsFor(2, false));
    EXPECT_TRUE(f.TrendChart().actionMaps().empty());
    EXPECT_EQ(d.ActionToolActive, -1); // the window's flag, whichever chart
    // The trend chart's command while the tool is open: the same tool, on the chart of its load.
    EXPECT_EQ(tool(f, 17), t);
    EXPECT_EQ(t->ChartNo, 1);
    EXPECT_TRUE(t->OPaction[2]->isChecked());
    // The trend window's close takes the tool with it and gives the chart back its mouse.
    MainSUB::UnloadWindow(MainSUB::TrendWindows[size_t(f.WindowNo())]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MainSUB::ActionWindows[3].isNull());
}

TEST_F(ActionSetTest, TheCircularDisplayHidesRotateAndEndsTheZoomWithEight)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    c.setChartType(chart::Polar);
    frmActionSet* t = tool(f, 17);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->OPaction[4]->isHidden());
    EXPECT_TRUE(t->frDepth->isHidden());
    t->OPaction[3]->click();
    EXPECT_EQ(c.actionFor(0x202, 0, 0), 8);
}

TEST_F(ActionSetTest, AMoveDragShiftsTheAxesAndPushesNoZoomLevel)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    frmActionSet* t = tool(f, 17);
    ASSERT_NE(t, nullptr);
    t->OPaction[1]->click();
    QWidget* w = f.Chart2D1[0];
    c.layout();
    const QRectF plot = c.plotRect();
    ASSERT_FALSE(plot.isEmpty());
    const double x0 = c.axis(AxisId::X).min(), y0 = c.axis(AxisId::Y).min();
    const int16_t level = d.TimeAxis.ZoomLevel;
    const QPoint start = plot.center().toPoint();
    mouse(w, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        mouse(w, QEvent::MouseMove, start + QPoint(-20 * step, 10 * step), Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, start + QPoint(-100, 50), Qt::LeftButton, Qt::NoButton);
    settle();
    EXPECT_GT(c.axis(AxisId::X).min(), x0); // dragged left: later records come in
    EXPECT_GT(c.axis(AxisId::Y).min(), y0); // dragged down: higher values come in
    EXPECT_EQ(d.TimeAxis.ZoomLevel, level);
    EXPECT_FALSE(c.isActionRunning());
    // Reset gives the untransformed view back.
    t->cmdReset->click();
    EXPECT_DOUBLE_EQ(c.axis(AxisId::X).min(), x0);
}

// A zoom drag under the tool's zoom option, then Reset: the axes and the time labels are those
// of the span shown before the drag, and the zoom level with them; a move drag's Reset on a
// zoomed window goes back to that zoom level.
TEST_F(ActionSetTest, ResetAfterAZoomDragGivesBackTheTimeLabelsOfTheSpanShownBefore)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    frmActionSet* t = tool(f, 17);
    ASSERT_NE(t, nullptr);
    QWidget* w = f.Chart2D1[0];
    auto labels = [&c] {
        c.layout();
        QStringList out;
        for (const auto& [v, text] : c.axis(AxisId::X).annotations())
            out << QString::number(v) + u'=' + text;
        return out;
    };
    auto drag = [&](QPoint from, QPoint to) {
        mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            mouse(w, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        settle();
    };
    for (const int startLevel : {0, 1}) {
        if (startLevel == 1) {
            d.DisplayRange = {50, 250};
            f.ZoomToDisplayRange();
            settle();
        }
        ASSERT_EQ(d.TimeAxis.ZoomLevel, startLevel);
        c.layout();
        const QRectF plot = c.plotRect();
        const QStringList before = labels();
        ASSERT_FALSE(before.isEmpty());
        const double x0 = c.axis(AxisId::X).min(), x1 = c.axis(AxisId::X).max();
        t->OPaction[3]->click();
        drag(QPointF(plot.left() + plot.width() * 0.4, plot.top() + 10).toPoint(),
             QPointF(plot.left() + plot.width() * 0.6, plot.bottom() - 10).toPoint());
        ASSERT_EQ(d.TimeAxis.ZoomLevel, startLevel + 1);
        ASSERT_NE(labels(), before);
        t->cmdReset->click();
        settle();
        EXPECT_DOUBLE_EQ(c.axis(AxisId::X).min(), x0) << startLevel;
        EXPECT_DOUBLE_EQ(c.axis(AxisId::X).max(), x1) << startLevel;
        EXPECT_EQ(labels(), before) << startLevel;
        EXPECT_EQ(d.TimeAxis.ZoomLevel, startLevel);
        EXPECT_EQ(d.TimeAxis.ShownFirst, int32_t(std::nearbyint(x0)) + 1);
        // A move drag and Reset: back at the same level and labels.
        t->OPaction[1]->click();
        drag(plot.center().toPoint(), plot.center().toPoint() + QPoint(-80, 0));
        ASSERT_NE(c.axis(AxisId::X).min(), x0);
        t->cmdReset->click();
        settle();
        EXPECT_DOUBLE_EQ(c.axis(AxisId::X).min(), x0) << startLevel;
        EXPECT_EQ(labels(), before) << startLevel;
        EXPECT_EQ(d.TimeAxis.ZoomLevel, startLevel);
    }
}

// A data file freshly loaded beside the readout grid, in a window of the size a first start
// gives: its time labels are spaced for the trend chart as the window lays it out, so a zoom
// drag and Reset, and a zoom back, bring back the labels the load showed.
TEST_F(ActionSetTest, AfterAZoomTheTimeLabelsComeBackAsTheLoadShowedThem)
{
    const QString p = dir.path(QStringLiteral("plant.ztf"));
    ASSERT_TRUE(gen::writeZtf(p, gen::plantPlan(8, 3600)));
    Boxes boxes; // the load's "verified" notice
    frmScrollTime& f = handOver(p, 3, 0, QStringLiteral("ZTF"), QSize(800, 580));
    TrendWindowData& d = f.Data();
    ASSERT_EQ(d.RecordCount, 3600);
    chart::Chart2D& c = f.TrendChart();
    ASSERT_TRUE(f.vaSpread2->isVisible()); // the readout grid narrows the chart
    auto labels = [&c] {
        c.layout();
        QStringList out;
        for (const auto& [v, text] : c.axis(AxisId::X).annotations())
            out << QString::number(v) + u'=' + text;
        return out;
    };
    const QStringList loaded = labels();
    ASSERT_GE(loaded.size(), 2);
    // At the chart's own step for its width as shown.
    EXPECT_TRUE(loaded[1].startsWith(QString::number(c.axis(AxisId::X).labelSpacing()) + u'='))
        << loaded.join(u' ').toStdString();

    frmActionSet* t = tool(f, 17);
    ASSERT_NE(t, nullptr);
    t->OPaction[3]->click();
    QWidget* w = f.Chart2D1[0];
    const QRectF plot = c.plotRect();
    const QPoint from = QPointF(plot.left() + plot.width() * 0.2, plot.top() + 10).toPoint();
    const QPoint to = QPointF(plot.left() + plot.width() * 0.6, plot.bottom() - 10).toPoint();
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        mouse(w, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    settle();
    ASSERT_EQ(d.TimeAxis.ZoomLevel, 1);
    ASSERT_NE(labels(), loaded);
    t->cmdReset->click();
    settle();
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
    EXPECT_EQ(labels().join(u' ').toStdString(), loaded.join(u' ').toStdString());

    // The same through the zoom history: a level pushed and left again.
    d.DisplayRange = {600, 2400};
    f.ZoomToDisplayRange();
    settle();
    ASSERT_EQ(d.TimeAxis.ZoomLevel, 1);
    f.ZoomBack();
    settle();
    EXPECT_EQ(labels().join(u' ').toStdString(), loaded.join(u' ').toStdString());
    closeTool(t);
}

// A window of marks alone (an older recorder's file with two event strokes and no record): a zoom
// drag of the action tool, its Reset and the Y-axis dialog leave the value axis on the marks' 0 to
// 100 with its own labels and no second scale, and the stroke stands at its time and value after
// each: from 75 at 10:01:00 down to 25 at 10:00:30 (records 60 and 30).
TEST_F(ActionSetTest, AMarksOnlyWindowKeepsItsAxisAndStrokesThroughZoomResetAndTheYAxisDialog)
{
    gen::VdPlan p = testsupport::vdPlan(3, 0);
    p.setStart(2025, 2, 3, 10, 0, 0);
    gen::VdEventPlan a;
    a.field0 = uint32_t(gen::recorderSeconds(2025, 2, 3, 10, 1, 0));
    a.y = 250;
    a.link = 1;
    a.orientation = 1;
    a.color = 9; // magenta: no other part of the chart has it
    a.penWidth = 3;
    gen::VdEventPlan b;
    b.field0 = 30;
    b.y = 750;
    p.events = {a, b};
    Boxes boxes; // the load's notices
    frmScrollTime& f = handOver(writeVd(p, QStringLiteral("marks.ztf")), 3, 0, QStringLiteral("ZTF"), QSize(1000, 700));
    ASSERT_EQ(f.Data().MarkTable.HasMarks, -1);
    chart::Chart2D& t = f.TrendChart();
    chart::ChartAxis& y = t.axis(AxisId::Y);
    ASSERT_DOUBLE_EQ(y.min(), 0);
    ASSERT_DOUBLE_EQ(y.max(), 100);
    const QString title = y.title();

    // The value axis as shown: no second scale, each label reading the value it stands at.
    auto plainAxis = [&](const char* what) {
        SCOPED_TRACE(what);
        t.layout();
        EXPECT_FALSE(t.axis(AxisId::Y2).isShown());
        EXPECT_EQ(y.title(), title);
        const auto labels = y.annotations();
        ASSERT_GE(labels.size(), 2u);
        for (const auto& [value, text] : labels) {
            bool ok = false;
            const double read = QString(text).replace(u',', u'.').toDouble(&ok);
            EXPECT_TRUE(ok) << text.toStdString();
            EXPECT_NEAR(read, value, 1e-9) << text.toStdString();
        }
    };
    // The magenta pixels of the chart as drawn, overlays included, against the stroke's ends.
    auto strokeAt = [&](const char* what) {
        SCOPED_TRACE(what);
        t.layout();
        QImage img(t.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter painter(&img);
        t.render(painter);
        painter.end();
        QRect box;
        for (int yy = 0; yy < img.height(); ++yy)
            for (int xx = 0; xx < img.width(); ++xx)
                if (img.pixel(xx, yy) == qRgb(255, 0, 255))
                    box |= QRect(xx, yy, 1, 1);
        QPointF from, to;
        ASSERT_TRUE(t.dataToPixel(60, 75, from));
        ASSERT_TRUE(t.dataToPixel(30, 25, to));
        ASSERT_FALSE(box.isEmpty()) << "no stroke drawn";
        EXPECT_NEAR(box.left(), to.x(), 3);
        EXPECT_NEAR(box.right(), from.x(), 3);
        EXPECT_NEAR(box.top(), from.y(), 3);
        EXPECT_NEAR(box.bottom(), to.y(), 3);
    };
    plainAxis("loaded");
    strokeAt("loaded");

    frmActionSet* tl = tool(f, 17);
    ASSERT_NE(tl, nullptr);
    tl->OPaction[3]->click();
    QWidget* w = f.Chart2D1[0];
    QPointF from, to;
    ASSERT_TRUE(t.dataToPixel(15, 95, from));
    ASSERT_TRUE(t.dataToPixel(80, 10, to));
    mouse(w, QEvent::MouseButtonPress, from.toPoint(), Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        mouse(w, QEvent::MouseMove, (from + (to - from) * step / 4).toPoint(), Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to.toPoint(), Qt::LeftButton, Qt::NoButton);
    settle();
    ASSERT_GT(y.min(), 0);
    ASSERT_LT(y.max(), 100);
    plainAxis("zoomed");
    strokeAt("zoomed");
    shot(f, "marks-zoomed.png");

    tl->cmdReset->click();
    settle();
    EXPECT_DOUBLE_EQ(y.min(), 0);
    EXPECT_DOUBLE_EQ(y.max(), 100);
    plainAxis("reset");
    strokeAt("reset");
    closeTool(tl);

    // The time labels as drawn, the chart's picture put on a wider page: nothing of them stands
    // left of the chart's own edge (where the window cuts it), and the first reads its time.
    auto firstTimeLabelWhole = [&](const char* what) {
        SCOPED_TRACE(what);
        t.layout();
        const chart::ChartAxis& x = t.axis(AxisId::X);
        ASSERT_GE(x.valueLabelCount(), 1);
        EXPECT_EQ(x.valueLabels().front().text, QStringLiteral("10:00:00"));
        constexpr int kMargin = 120;
        QImage img(t.size() + QSize(kMargin, 0), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.translate(kMargin, 0);
        t.render(painter);
        painter.end();
        int outside = 0, inside = 0;
        for (int yy = t.plotRect().bottom() + 3; yy < img.height(); ++yy)
            for (int xx = 0; xx < kMargin + int(t.plotRect().left()); ++xx)
                if (qGray(img.pixel(xx, yy)) < 128)
                    ++(xx < kMargin ? outside : inside);
        EXPECT_GT(inside, 0) << "the first time label is drawn";
        EXPECT_EQ(outside, 0) << "the first time label runs past the chart's left edge";
    };
    firstTimeLabelWhole("loaded");

    // The Y-axis dialog, OK clicked without a change.
    EXPECT_EQ(testsupport::workDialog<frmYAxesStyle>([&] { f.Toolbar2Button(11)->trigger(); },
                                                    [](frmYAxesStyle& dlg) {
                                                        QTest::mouseClick(dlg.Command2[0], Qt::LeftButton);
                                                    }),
              1);
    settle();
    EXPECT_DOUBLE_EQ(y.min(), 0);
    EXPECT_DOUBLE_EQ(y.max(), 100);
    plainAxis("after the Y-axis dialog");
    strokeAt("after the Y-axis dialog");
    firstTimeLabelWhole("after the Y-axis dialog");
    shot(f, "marks-after-yaxis-dialog.png");
}

// The colour the user gives the time labels in their dialog stays through every rebuild of the
// labels: a zoom drag of the action tool, a scroll by the keys and by a click on the scroll bar,
// Reset, and a resize of the window.
TEST_F(ActionSetTest, TimeLabelsKeepTheirColourThroughZoomScrollAndResize)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    chart::ChartAxis& x = c.axis(AxisId::X);
    const QColor red(200, 0, 0);
    platform::setColorDialogHandler([&](const QColor&) -> std::optional<QColor> { return red; });
    EXPECT_EQ(testsupport::workDialog<frmXlblSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 13); },
                                                  [](frmXlblSet& dlg) {
                                                      QTest::mouseClick(dlg.ColorButton, Qt::LeftButton);
                                                      QTest::mouseClick(dlg.Command2[0], Qt::LeftButton);
                                                  }),
              1);
    platform::setColorDialogHandler({});
    settle();
    // Every label and tick of the axis as shown, in the colour chosen.
    auto colours = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_GT(x.valueLabelCount(), 1);
        std::set<QRgb> seen;
        for (const chart::ValueLabel& l : x.valueLabels())
            seen.insert(l.color.rgb());
        EXPECT_EQ(seen, std::set<QRgb>{red.rgb()});
    };
    colours("after the dialog");
    const QStringList before = [&] {
        QStringList t;
        for (const chart::ValueLabel& l : x.valueLabels())
            t << l.text;
        return t;
    }();

    frmActionSet* t = tool(f, 17);
    ASSERT_NE(t, nullptr);
    t->OPaction[3]->click();
    QWidget* w = f.Chart2D1[0];
    c.layout();
    const QRectF plot = c.plotRect();
    const QPoint from = QPointF(plot.left() + plot.width() * 0.1, plot.top() + 10).toPoint();
    const QPoint to = QPointF(plot.left() + plot.width() * 0.4, plot.bottom() - 10).toPoint();
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        mouse(w, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    settle();
    ASSERT_EQ(f.Data().TimeAxis.ZoomLevel, 1);
    colours("zoomed");

    QScrollBar* bar = f.scrGraph;
    ASSERT_TRUE(bar->isVisible());
    const double shownFrom = x.min();
    QTest::keyClick(bar, Qt::Key_PageDown);
    settle();
    ASSERT_GT(x.min(), shownFrom) << "the keys scroll";
    colours("scrolled by the keys");
    const double keyed = x.min();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2)); // the right arrow
    settle();
    ASSERT_GT(x.min(), keyed) << "the arrow scrolls";
    colours("scrolled by the arrow");
    shot(f, "timelabels-coloured-scrolled.png");

    t->cmdReset->click();
    settle();
    colours("reset");
    closeTool(t);
    f.resize(f.width() + 400, f.height() + 200);
    settle();
    colours("resized");
    f.resize(f.width() - 400, f.height() - 200);
    settle();
    colours("back to its size");
    QStringList after;
    for (const chart::ValueLabel& l : x.valueLabels())
        after << l.text;
    EXPECT_EQ(after, before);
}
