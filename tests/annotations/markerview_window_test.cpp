// The marker value list offscreen, opened by the trend window's file command 6 as the
// program's own hook registration wires it: its grid, the cursor commands and their bounds,
// the recalculation between the cursors, the column groups, tips, the text export through the
// save dialog and a print to the PDF printer read back.
#include "tests/support/registeredwindows.h"

#include "tests/gen/ztfgen.h"
#include "tests/support/pagepicture.h"
#include "tests/support/printbox.h"

#include "annotations/ui/frmMarkerView.h"
#include "common/globals.h"
#include "common/manual.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/frmSplash.h"
#include "common/helpers.h"
#include "platform/chart/chart2d.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "platform/ui/printer/systemprinters.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/sumPrev.h"
#include "common/printsettings.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/circular.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/ui/toolwindows.h"
#include "trend/window/ui/ztfload.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QToolBar>
#include <QWindow>
#include <QWidget>
#include <QCoreApplication>
#include <QTest>
#include <QTabWidget>
#include <QTabBar>
#include <QLineEdit>
#include <cmath>
#include <optional>

namespace {

using ScrollTM::TrendWindows;

class MarkerViewTest : public CellsWindowTest {
protected:
    void SetUp() override
    {
        CellsWindowTest::SetUp();
        platform::setDesktopOpener([this](const QString& p) {
            opened << p;
            return true;
        });
        platform::setFileDialogHandler([this](const platform::FileDialogRequest& r) {
            filters << r.filter;
            return answer.isEmpty() ? QStringList{} : QStringList{answer};
        });
    }
    void TearDown() override
    {
        platform::setDesktopOpener({});
        platform::setFileDialogHandler({});
        DecimalSepCode = 46;
        CellsWindowTest::TearDown();
    }
    // One default printer, "Laser B", that prints into Laser_B.pdf in the test's folder, beside
    // the built-in PDF printer.
    platform::FakePrinter useLaserPrinter()
    {
        platform::FakePrinterSetup s;
        platform::FakePrinter laser;
        laser.name = QStringLiteral("Laser B");
        laser.isDefault = true;
        laser.outputFile = tmp.path("Laser_B.pdf");
        s.printers.push_back(laser);
        s.pdfPrinter = true;
        platform::setFakePrinters(s);
        etc::InitPrintSettings();
        return laser;
    }
    // Window w loaded as the loaders leave it: cells[ch - 1][r - 1] the value texts.
    // The list as file command 6 opens it.
    frmMarkerView& open(frmScrollTime& f)
    {
        f.ExecFileCommand(6);
        settle();
        frmMarkerView* list = frmMarkerView::Of(f.WindowNo());
        EXPECT_NE(list, nullptr);
        EXPECT_EQ(MainSUB::MarkerViews[size_t(f.WindowNo())].data(), list);
        return *list;
    }
    static QString cell(frmMarkerView& l, int c, int r) { return l.vaSpread1->grid()->text(c, r); }
    // Counts the busy windows shown while it lives: each recalculation between the cursors shows one.
    struct BusyWindowsShown : QObject {
        int count = 0;
        BusyWindowsShown() { qApp->installEventFilter(this); }
        ~BusyWindowsShown() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<frmSplash*>(o))
                ++count;
            return false;
        }
    };

    QStringList opened, filters;
    QString answer;
};

} // namespace

TEST_F(MarkerViewTest, FileCommandSixOpensTheListWithHeadersAndAllDataStatistics)
{
    frmScrollTime& f = loaded(2, {{"12.5", "10.25", "OVER", "4"}, {"1", "2", "3", "4"}, {"OVER", "", "", ""}});
    frmMarkerView& l = open(f);
    const platform::GridModel& g = *l.vaSpread1->grid();
    EXPECT_EQ(f.Data().MarkerViewOpen, -1);
    // The list's own name, as its toolbar button names it; "Marker lines" (text 78) names the
    // cursor lines that the marker line dialog sets.
    EXPECT_EQ(l.windowTitle(), Common::GetLangText(231));
    EXPECT_NE(l.windowTitle(), Common::GetLangText(78));
    EXPECT_EQ(g.MaxCols(), 13);
    EXPECT_EQ(g.MaxRows(), 4);
    // Row headers of one and two lines, the time row.
    EXPECT_EQ(cell(l, 0, 1), Common::GetLangText(77));
    EXPECT_EQ(cell(l, 0, 2), "CH1\n[degC]");
    EXPECT_EQ(cell(l, 0, 3), "CH2");
    EXPECT_GT(l.vaSpread1->RowHeight(2), l.vaSpread1->RowHeight(3));
    EXPECT_EQ(cell(l, 1, 0), Common::GetLangText(8));
    EXPECT_EQ(cell(l, 3, 0), "A-B");
    EXPECT_EQ(cell(l, 4, 0), Common::GetLangText(230) + "\n" + Common::GetLangText(71));
    EXPECT_EQ(cell(l, 13, 0), Common::GetLangText(78) + "\n" + Common::GetLangText(75));
    // All data: maximum, minimum, mean, deviation, median; a channel without values gives 179.
    EXPECT_EQ(cell(l, 4, 2), "12.5");
    EXPECT_EQ(cell(l, 5, 2), "4");
    EXPECT_EQ(cell(l, 6, 3), "2.5");
    EXPECT_EQ(cell(l, 8, 3), "2.5");
    for (int c = 4; c <= 8; ++c)
        EXPECT_EQ(cell(l, c, 4), missing()) << c;
    // No cursor: columns 1 and 2 empty, A-B 179.
    EXPECT_EQ(cell(l, 1, 2), "");
    EXPECT_EQ(cell(l, 2, 2), "");
    EXPECT_EQ(cell(l, 3, 2), missing());
    // Colours and borders of the statistic blocks; everything locked.
    EXPECT_EQ(g.BackColor(4, 2), QColor(192, 255, 255));
    EXPECT_EQ(g.BackColor(9, 2), QColor(192, 255, 192));
    EXPECT_EQ(g.BorderColor(13, 4), QColor(192, 192, 192));
    EXPECT_EQ(g.BorderSides(13, 4), 15);
    EXPECT_TRUE(g.IsLocked(1, 2));
    EXPECT_TRUE(l.gamen_1->isChecked());
    EXPECT_TRUE(l.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(l.disp_1->isChecked() && l.disp_2->isChecked());
    EXPECT_FALSE(l.CAl_1->isChecked());

    // Command 6 again brings the same list to the front.
    f.ExecFileCommand(6);
    EXPECT_EQ(frmMarkerView::Of(2), &l);
    // Closing it lets the cursors write only the readout grid.
    l.close();
    settle();
    EXPECT_EQ(f.Data().MarkerViewOpen, 0);
    EXPECT_EQ(frmMarkerView::Of(2), nullptr);
    place(f, 1, 1); // no list to write into
}

TEST_F(MarkerViewTest, UnsetCursorsWarnWithText565)
{
    frmScrollTime& f = loaded(1, channels(2, 5));
    frmMarkerView& l = open(f);
    Boxes boxes;
    for (int b : {1, 2, 4, 5, 8})
        l.ToolbarSet(int16_t(b));
    ASSERT_EQ(boxes.texts.size(), 5);
    for (const QString& t : boxes.texts)
        EXPECT_EQ(t, Common::GetLangText(565));
    EXPECT_EQ(f.Data().MarkerPos[1], 0);
    // Cursor A alone: its moves work, command 8 still warns.
    place(f, 1, 3);
    l.ToolbarSet(8);
    EXPECT_EQ(boxes.texts.size(), 6);
    EXPECT_EQ(cell(l, 9, 2), "");
    // A separator or an unknown button does nothing.
    l.ToolbarSet(3);
    l.ToolbarSet(99);
    EXPECT_EQ(boxes.texts.size(), 6);
}

TEST_F(MarkerViewTest, CursorMovesStopAtTheFirstAndLastRecord)
{
    frmScrollTime& f = loaded(1, channels(2, 5));
    frmMarkerView& l = open(f);
    TrendWindowData& d = f.Data();
    place(f, 1, 1);
    place(f, 2, 5);
    Boxes boxes;
    const int n = d.ChannelCount;
    l.ToolbarSet(1); // A on the first record
    l.ToolbarSet(5); // B on the last
    EXPECT_EQ(d.MarkerPos[1], 1);
    EXPECT_EQ(d.MarkerPos[2], 5);
    EXPECT_EQ(f.TrendChart().x(n + 1, 1), 0);
    EXPECT_EQ(f.TrendChart().x(n + 2, 1), 4);
    EXPECT_TRUE(boxes.texts.isEmpty());

    l.ToolbarSet(2); // A right
    l.ToolbarSet(4); // B left
    EXPECT_EQ(d.MarkerPos[1], 2);
    EXPECT_EQ(d.MarkerPos[2], 4);
    EXPECT_EQ(f.TrendChart().x(n + 1, 1), 1);
    EXPECT_EQ(f.TrendChart().x(n + 1, 2), 1);
    EXPECT_EQ(f.TrendChart().x(n + 2, 2), 3);
    EXPECT_EQ(cell(l, 1, 2), "1");
    EXPECT_EQ(cell(l, 2, 3), "13");
    EXPECT_EQ(cell(l, 3, 3), "-2");
    // The bar graph follows the moved cursor.
    EXPECT_EQ(f.BarChart().y(1, 2), 11);
    EXPECT_EQ(f.BarChart().y(2, 2), 13);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// A move steps from the cursor's record, whatever its line series holds (a rebuild of the chart
// lays the series out anew at X = 0): the line comes to the record the readout shows.
TEST_F(MarkerViewTest, AMoveStepsFromTheCursorsRecordWhateverItsLineHolds)
{
    frmScrollTime& f = loaded(1, channels(2, 5));
    frmMarkerView& l = open(f);
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    const int n = d.ChannelCount;
    place(f, 2, 4);
    t.setX(n + 2, 1, 0);
    t.setX(n + 2, 2, 0);
    l.ToolbarSet(4); // B left
    EXPECT_EQ(d.MarkerPos[2], 3);
    EXPECT_EQ(t.x(n + 2, 1), 2);
    EXPECT_EQ(t.x(n + 2, 2), 2);
    EXPECT_EQ(cell(l, 2, 3), "12"); // channel 2 at record 3
    t.setX(n + 2, 1, 0);
    t.setX(n + 2, 2, 0);
    l.ToolbarSet(5); // B right
    EXPECT_EQ(d.MarkerPos[2], 4);
    EXPECT_EQ(t.x(n + 2, 1), 3);
    EXPECT_EQ(f.vaSpread2->grid()->text(7, 4), "13");
}

TEST_F(MarkerViewTest, CircularBoundsAndTheRevolutionStep)
{
    std::vector<std::vector<QString>> cells(1);
    for (int r = 1; r <= 400; ++r)
        cells[0].push_back(QString::number(r));
    frmScrollTime& f = loaded(1, cells);
    TrendWindowData& d = f.Data();
    chart::Chart2D& trend = f.TrendChart();
    frmMarkerView& l = open(f);
    EXPECT_EQ(cell(l, 4, 2), "400");

    trend.setChartType(chart::Polar);
    ScrollTM::FoldIntoTurns(d, trend);
    ScrollTM::ShowTurn(d, trend, 1);
    d.CurrentTurn = 1;
    ScrollTM::MarkerListAllCalSet(1);
    EXPECT_EQ(cell(l, 4, 2), "360");
    EXPECT_EQ(cell(l, 5, 2), "1");

    // The next revolution: records 361..400.
    ScrollTM::ShowTurn(d, trend, 2);
    d.CurrentTurn = 2;
    ScrollTM::MarkerListAllCalSet(1);
    EXPECT_EQ(cell(l, 4, 2), "400");
    EXPECT_EQ(cell(l, 5, 2), "361");

    // Cursor A on the revolution's first angle, B on its last record: neither moves further.
    auto putLine = [&](int k, double angle, int32_t pos) {
        d.MarkerPos[size_t(k)] = pos;
        trend.setX(1 + k, 1, 0);
        trend.setX(1 + k, 2, angle);
    };
    putLine(1, 0, 361);
    putLine(2, 39, 400);
    Boxes boxes;
    l.ToolbarSet(1);
    l.ToolbarSet(5);
    EXPECT_EQ(d.MarkerPos[1], 361);
    EXPECT_EQ(d.MarkerPos[2], 400);
    EXPECT_EQ(trend.x(3, 2), 39);
    // One step inward moves the angle and the record.
    l.ToolbarSet(4);
    EXPECT_EQ(d.MarkerPos[2], 399);
    EXPECT_EQ(trend.x(3, 2), 38);
    // At angle 359 of a full revolution a move right stops too.
    ScrollTM::ShowTurn(d, trend, 1);
    d.CurrentTurn = 1;
    putLine(1, 359, 360);
    l.ToolbarSet(2);
    EXPECT_EQ(d.MarkerPos[1], 360);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// In the circular display a cursor standing in another revolution than the one shown moves as
// one in the shown revolution does: both arrows step it one record within its own revolution, its
// line keeps its own angle and stays hidden, and it never passes the last record.
TEST_F(MarkerViewTest, CircularArrowsMoveACursorOfAnotherRevolutionBothWays)
{
    std::vector<std::vector<QString>> cells(1);
    for (int r = 1; r <= 800; ++r) // revolutions 1..360, 361..720 and 721..800
        cells[0].push_back(QString::number(r));
    frmScrollTime& f = loaded(1, cells);
    TrendWindowData& d = f.Data();
    chart::Chart2D& trend = f.TrendChart();
    frmMarkerView& l = open(f);
    trend.setChartType(chart::Polar);
    ScrollTM::FoldIntoTurns(d, trend);
    ScrollTM::ShowTurn(d, trend, 2);
    d.CurrentTurn = 2;
    struct Case {
        const char* name;
        int k;          // cursor 1 (A) or 2 (B)
        int32_t from;   // its record
        int button;     // 1/2 A left/right, 4/5 B left/right
        int32_t to;     // its record after the arrow
    };
    const Case cases[] = {
        {"earlier revolution, left", 1, 100, 1, 99},
        {"earlier revolution, right", 1, 100, 2, 101},
        {"later revolution, left", 2, 750, 4, 749},
        {"later revolution, right", 2, 750, 5, 751},
        {"shown revolution, left", 1, 400, 1, 399},
        {"shown revolution, right", 2, 400, 5, 401},
        {"first angle of an earlier revolution", 1, 1, 1, 1},
        {"last angle of an earlier revolution", 1, 360, 2, 360},
        {"first angle of a later revolution", 2, 721, 4, 721},
        {"last record, in a later revolution", 2, 800, 5, 800},
    };
    Boxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.MarkerPos[size_t(c.k)] = c.from;
        ScrollTM::ShowTurnCursorLines(d, trend);
        ScrollTM::MarkABset(f, int16_t(c.k), c.from);
        const int line = 1 + c.k;
        const int display = trend.series(line).display();
        const double angle = trend.x(line, 2);
        l.ToolbarSet(int16_t(c.button));
        EXPECT_EQ(d.MarkerPos[size_t(c.k)], c.to);
        EXPECT_EQ(trend.series(line).display(), display);
        EXPECT_EQ(trend.x(line, 2), c.to == c.from ? angle : double((c.to - 1) % 360));
        // The list's cursor column shows the cursor's own record (channel values are record numbers).
        EXPECT_EQ(cell(l, c.k, 2), QString::number(c.to));
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(MarkerViewTest, PercentModeHidesTheDeviationColumnsForGood)
{
    frmScrollTime& f = loaded(1, channels(2, 5));
    f.Data().YAxisMode = -1;
    frmMarkerView& l = open(f);
    EXPECT_TRUE(l.vaSpread1->ColHidden(7));
    EXPECT_TRUE(l.vaSpread1->ColHidden(12));
    l.disp_1->trigger();
    for (int c = 4; c <= 8; ++c)
        EXPECT_TRUE(l.vaSpread1->ColHidden(c)) << c;
    l.disp_1->trigger();
    l.disp_2->trigger();
    l.disp_2->trigger();
    for (int c = 4; c <= 13; ++c)
        EXPECT_EQ(l.vaSpread1->ColHidden(c), c == 7 || c == 12) << c;
}

TEST_F(MarkerViewTest, AutomaticRecalculationWaitsForTheNextPlacement)
{
    frmScrollTime& f = loaded(1, {{"1", "2", "3", "4", "5"}, {"OVER", "OVER", "OVER", "OVER", "OVER"}});
    frmMarkerView& l = open(f);
    place(f, 1, 2);
    place(f, 2, 4);
    EXPECT_EQ(cell(l, 9, 2), "");
    l.CAl_1->trigger();
    EXPECT_EQ(f.Data().MarkerAutoCalc, -1);
    EXPECT_EQ(cell(l, 9, 2), ""); // nothing recomputed yet
    place(f, 2, 5);
    EXPECT_EQ(cell(l, 9, 2), "5");
    EXPECT_EQ(cell(l, 10, 2), "2");
    EXPECT_EQ(cell(l, 11, 2), "3.5");
    EXPECT_EQ(cell(l, 13, 2), "3.5");
    // A channel without values between the cursors: text 179 in every span column.
    for (int c = 9; c <= 13; ++c)
        EXPECT_EQ(cell(l, c, 3), missing()) << c;
    // Off again: a move changes the cursor columns only.
    l.CAl_1->trigger();
    l.ToolbarSet(4);
    EXPECT_EQ(cell(l, 9, 2), "5");
    l.ToolbarSet(8);
    EXPECT_EQ(cell(l, 9, 2), "4");
    // The list remembers the switch for the next opening.
    EXPECT_EQ(f.Data().MarkerAutoCalc, 0);
    // Opening with the switch on and both cursors set fills the span columns at once.
    l.close();
    settle();
    f.Data().MarkerAutoCalc = -1;
    frmMarkerView& again = open(f);
    EXPECT_TRUE(again.CAl_1->isChecked());
    EXPECT_EQ(cell(again, 9, 2), "4");
    EXPECT_EQ(cell(again, 10, 2), "2");
}

TEST_F(MarkerViewTest, AlarmTipsListEveryLevelInAlarm)
{
    frmScrollTime& f = loaded(1, channels(2, 5));
    TrendWindowData& d = f.Data();
    d.AlarmStates.set(2, 3, 1, 1);
    d.AlarmStates.set(2, 3, 4, 2);
    frmMarkerView& l = open(f);
    place(f, 1, 3);
    place(f, 2, 3);
    EXPECT_EQ(l.vaSpread1->grid()->ForeColor(1, 3), QColor(255, 0, 0));
    const QString alarm = Common::GetLangText(229);
    EXPECT_EQ(l.CellTip(1, 3), Common::GetLangText(8) + "\n" + alarm + "1 " + MainSUB::GetAlarmKindText(1) + "\n" +
                                   alarm + "4 " + MainSUB::GetAlarmKindText(2));
    EXPECT_EQ(l.CellTip(2, 3).section('\n', 0, 0), Common::GetLangText(9));
    EXPECT_EQ(l.CellTip(1, 2), ""); // black value
    EXPECT_EQ(l.CellTip(3, 3), ""); // not a cursor column
    EXPECT_EQ(l.CellTip(1, 1), ""); // the time row
}

TEST_F(MarkerViewTest, HintStripAndHeaderDoubleClick)
{
    frmScrollTime& f = loaded(1, channels(2, 5));
    frmMarkerView& l = open(f);
    l.show();
    settle();
    QWidget* b8 = l.Toolbar1->widgetForAction(l.Buttons[8]);
    ASSERT_NE(b8, nullptr);
    l.Toolbar1_MouseMove(b8->geometry().center());
    EXPECT_EQ(l.Label1->text(), Common::GetLangText(407));
    QWidget* sep = l.Toolbar1->widgetForAction(l.Buttons[9]);
    if (sep) {
        l.Toolbar1_MouseMove(sep->geometry().center());
        EXPECT_EQ(l.Label1->text(), "");
    }
    l.Toolbar1_MouseMove(b8->geometry().center());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(l.vaSpread1->viewport(), &move);
    EXPECT_EQ(l.Label1->text(), "");

    l.vaSpread1->SetColWidth(4, 2);
    l.vaSpread1_DblClick(4, 2); // a data cell: nothing
    EXPECT_EQ(l.vaSpread1->ColWidth(4), 2);
    l.vaSpread1_DblClick(4, 0);
    EXPECT_GT(l.vaSpread1->ColWidth(4), 2);
}

TEST_F(MarkerViewTest, CalculatedLineCommandOpensTheRegisteredDialogOrSaysNotYet)
{
    frmScrollTime& f = loaded(1, channels(2, 5));
    frmMarkerView& l = open(f);
    auto& entry = ScrollTM::ToolWindows().frmCalcLineSet;
    const auto saved = entry;
    if (!entry) {
        l.ToolbarSet(7);
        QStringList notices;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<frmMessageBox*>(top);
                box && top->objectName() == QLatin1String("TrendNotice") && top->isVisible()) {
                notices << box->MessageLabel()->text();
                top->close();
            }
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0], Common::GetLangText(1991));
    }
    int shown = 0;
    entry = [&](frmScrollTime& t) -> QDialog* {
        EXPECT_EQ(&t, &f);
        return new QDialog;
    };
    {
        platform::ScopedModalHandler h([&](QDialog&) { return ++shown, 0; });
        l.ToolbarSet(7);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(G.ChartIndex, 0);
    entry = saved;
}

TEST_F(MarkerViewTest, TheListOpensAtItsFirstColumnsWithBothCursorsSet)
{
    frmScrollTime& f = loaded(1, channels(12, 30));
    place(f, 1, 3);
    place(f, 2, 20);
    frmMarkerView& l = open(f);
    l.resize(500, 250); // narrower and lower than the grid
    settle();
    ASSERT_GT(l.vaSpread1->horizontalScrollBar()->maximum(), 0);
    ASSERT_GT(l.vaSpread1->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(l.vaSpread1->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(l.vaSpread1->verticalScrollBar()->value(), 0);
    // Cursor A's column stands whole beside the row headers.
    EXPECT_EQ(l.vaSpread1->columnViewportPosition(0), 0);
}

TEST_F(MarkerViewTest, DialogsAndMessagesOfTheListKeptInFrontStandOverIt)
{
    frmScrollTime& f = loaded(1, channels(2, 5));
    frmMarkerView& l = open(f);
    ASSERT_TRUE(l.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The trend window has the focus beside the list kept in front of it.
    f.activateWindow();
    struct Shown {
        QString kind;
        QWidget* parent;
        Qt::WindowModality modality;
        bool onTop;
        QWindow* over; // what the window manager keeps it in front of
    };
    std::vector<Shown> shown;
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            shown.push_back({QString::fromLatin1(d.metaObject()->className()), d.parentWidget(), d.windowModality(),
                             d.windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                             d.windowHandle() ? d.windowHandle()->transientParent() : nullptr});
            return 0;
        });
        l.ToolbarSet(7); // the calculated-line dialog of the trend window
        answer = tmp.path("list.csv");
        l.ToolbarSet(13); // saved: the information box
        l.ToolbarSet(8);  // no cursor: the warning
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, "frmCalcLineSet");
    EXPECT_EQ(shown[1].kind, "frmMessageBox");
    EXPECT_EQ(shown[2].kind, "frmMessageBox");
    for (const Shown& s : shown) {
        EXPECT_EQ(s.parent, &l) << s.kind.toStdString();
        EXPECT_NE(s.modality, Qt::NonModal) << s.kind.toStdString();
        EXPECT_TRUE(s.onTop) << s.kind.toStdString();
        EXPECT_EQ(s.over, l.windowHandle()) << s.kind.toStdString();
    }
    EXPECT_TRUE(QFile::exists(answer));
}

// The list's print to the PDF printer while the trend window has the focus: the file question
// stands on the list, and the box with Cancel that shows while the pages print is a dialog of
// the list, kept on top as the list is, so the list never hides it. Printed from the list's
// preview, the box stands on the preview.
TEST_F(MarkerViewTest, ThePrintsFileQuestionAndBoxStandOverTheListKeptInFront)
{
    platform::FakePrinterSetup onlyPdf;
    onlyPdf.pdfPrinter = true;
    platform::setFakePrinters(onlyPdf);
    etc::InitPrintSettings();
    const auto restore = qScopeGuard([] { platform::resetPrinters(); });
    frmScrollTime& f = loaded(1, channels(2, 5));
    frmMarkerView& l = open(f);
    ASSERT_TRUE(l.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    f.activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), &f);

    QWidget* questionOver = nullptr;
    const QString pdf = tmp.path("list.pdf");
    platform::setFileDialogHandler([&](const platform::FileDialogRequest& r) {
        questionOver = r.parent;
        return QStringList{pdf};
    });
    testsupport::PrintBoxWatch box;
    l.ToolbarSet(12);
    EXPECT_EQ(questionOver, &l);
    ASSERT_FALSE(box.seen.empty());
    for (const testsupport::PrintBoxSeen& b : box.seen) {
        EXPECT_EQ(b.parent, &l);
        EXPECT_EQ(b.over, l.windowHandle());
        EXPECT_TRUE(b.onTop);
        EXPECT_TRUE(b.visible);
    }
    EXPECT_GE(testutil::pdfInfo(pdf).pages, 1);

    // Print from the preview: the box stands on the preview.
    box.seen.clear();
    QFile::remove(pdf);
    QWidget* preview = nullptr;
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* p = dynamic_cast<sumPrev*>(&d)) {
                preview = p;
                p->cmdPrint->click();
            }
            return 0;
        });
        l.ToolbarSet(11);
    }
    ASSERT_NE(preview, nullptr);
    ASSERT_FALSE(box.seen.empty());
    for (const testsupport::PrintBoxSeen& b : box.seen) {
        EXPECT_EQ(b.parent, preview);
        EXPECT_TRUE(b.visible);
    }
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

TEST_F(MarkerViewTest, SaveWritesWhatTheListShowsAndOpensIt)
{
    frmScrollTime& f = loaded(1, {{"12.5", "-3", "4"}, {"1", "2", "3"}});
    f.Data().ChannelTable.SetTag(2, QStringLiteral("=flow"));
    frmMarkerView& l = open(f);
    place(f, 1, 1);
    place(f, 2, 2);
    l.disp_2->trigger(); // the span group off
    Boxes boxes;
    answer = tmp.path("list.CsV");
    l.ToolbarSet(13);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], Common::GetLangText(563));
    EXPECT_EQ(opened, QStringList{answer});
    EXPECT_TRUE(filters[0].contains("*.csv"));
    const QByteArray bytes = testutil::readFile(answer);
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(bytes.startsWith(",Cursor A,Cursor B,A-B,All data Maximum,All data Minimum,All data Mean,All "
                                 "data Standard deviation,All data Median\r\n"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\r\n\"CH1\n[degC]\",12.5,-3,15.5,12.5,-3,4.5,"));
    EXPECT_TRUE(bytes.contains("\r\n'=flow,1,2,-1,3,1,2,"));
    // Every line has the header's nine fields.
    EXPECT_EQ(bytes.count("\r\n"), 4);

    // Another ending: the warning with the name, no file.
    answer = tmp.path("x.dat");
    opened.clear();
    l.ToolbarSet(13);
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts[1], answer + "\n" + Common::GetLangText(562));
    EXPECT_FALSE(QFile::exists(answer));
    EXPECT_TRUE(opened.isEmpty());

    // Cancel: nothing at all.
    answer.clear();
    l.ToolbarSet(13);
    EXPECT_EQ(boxes.texts.size(), 2);

    // A decimal comma offers text files only.
    DecimalSepCode = 44;
    l.ToolbarSet(13);
    EXPECT_FALSE(filters.last().contains("csv"));
    EXPECT_TRUE(filters.last().contains("*.txt"));
}

TEST_F(MarkerViewTest, PrintSettingsPreviewAndAPrintToThePdfPrinter)
{
    const QString savedFont = UIFontName;
    UIFontName = QStringLiteral("IPAGothic");
    const platform::FakePrinter laser = useLaserPrinter();

    frmScrollTime& f = loaded(3, {{"12.5", "10.25", "4"}, {"1", "2", "3"}});
    frmMarkerView& l = open(f);
    place(f, 1, 1);
    place(f, 2, 3);
    l.ToolbarSet(8);
    EXPECT_EQ(markerview::SpreadSheetOf(3), l.vaSpread1);

    // Print settings: the dialog's OK puts the settings into the grid's print properties.
    G.PrintSettings.HeaderFontName = QStringLiteral("IPAGothic");
    G.PrintSettings.HeaderBold = -1;
    G.PrintSettings.HeaderCenter = QStringLiteral("Marker list");
    {
        platform::ScopedModalHandler h([](QDialog& d) {
            if (auto* dlg = dynamic_cast<SPRDprint*>(&d))
                dlg->Command1->click();
            return d.result();
        });
        l.ToolbarSet(10);
    }
    EXPECT_EQ(l.vaSpread1->PrintProps.Col2, 13);
    EXPECT_TRUE(l.vaSpread1->PrintProps.PrintHeader.contains("/fb1/fi0/fu0/fk0"));

    // The preview finds this list as source 1 of window 3.
    int previews = 0;
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* p = dynamic_cast<sumPrev*>(&d)) {
                ++previews;
                EXPECT_EQ(p->Grid, l.vaSpread1);
            }
            return 0;
        });
        l.ToolbarSet(11);
    }
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(G.ChartIndex, 1);
    EXPECT_EQ(G.CurrentGroupNo, 3);
    EXPECT_TRUE(l.vaSpread1->ReDraw());

    // The print goes to the printer of the settings and holds the list.
    l.ToolbarSet(12);
    EXPECT_TRUE(l.vaSpread1->ReDraw());
    const QString text = testutil::pdfText(laser.outputFile);
    EXPECT_TRUE(text.contains("CH1")) << text.toStdString();
    EXPECT_TRUE(text.contains("[degC]"));
    EXPECT_TRUE(text.contains("Maximum"));
    EXPECT_TRUE(text.contains("12.5"));
    EXPECT_TRUE(text.contains("10.25"));
    EXPECT_TRUE(text.contains("Marker list"));

    // Without a header the first sheet's rules are its first marks: they are black, as on
    // every later sheet, not a grey hairline.
    G.PrintSettings.HeaderCenter.clear();
    l.ToolbarSet(12);
    const int pages = testutil::pdfInfo(laser.outputFile).pages;
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page) {
        const std::vector<testsupport::PageRule> rules =
            testsupport::horizontalRules(testsupport::pagePicture(laser.outputFile, page, 150));
        ASSERT_GE(rules.size(), 3u) << "page " << page;
        for (const testsupport::PageRule& r : rules)
            EXPECT_LT(r.ink, 128) << "the rule at row " << r.y0 << " of page " << page;
    }
    UIFontName = savedFont;
}

// Settings with margins of 999 mm typed into the boxes, then Preview: the printer's refusal is
// asked once. Cancel leaves the preview open however often it comes to the front again, with
// Settings in reach by its key: margins the sheet holds typed there lay the pages out without a
// question, and Close leaves. Escape answers the question as Cancel does. OK on the question
// closes the preview at the first press.
TEST_F(MarkerViewTest, APreviewOfMarginsTheSheetCannotHoldAsksOnce)
{
    useLaserPrinter();
    frmScrollTime& f = loaded(3, {{"12.5", "10.25", "4"}, {"1", "2", "3"}});
    frmMarkerView& l = open(f);
    place(f, 1, 1);
    place(f, 2, 3);
    l.ToolbarSet(8);
    // The margins typed into all four boxes of the margins' page, then OK.
    const auto typeMargins = [](SPRDprint& s, const QString& mm) {
        s.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
        QTest::mouseClick(s.SSTab1->tabBar(), Qt::LeftButton, {}, s.SSTab1->tabBar()->tabRect(1).center());
        for (QLineEdit* box : s.txtMagin) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2)); // behind the text
            while (!box->text().isEmpty())
                QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, mm);
        }
        s.Command1->click();
    };
    constexpr int kEscape = 2; // the question answered by the Escape key
    for (const int answer : {1, kEscape, 0}) {
        SCOPED_TRACE(answer == 1 ? "Cancel" : answer == kEscape ? "Escape" : "OK");
        {
            platform::ScopedModalHandler h([&](QDialog& d) {
                if (auto* s = dynamic_cast<SPRDprint*>(&d))
                    typeMargins(*s, QStringLiteral("999"));
                return d.result();
            });
            l.ToolbarSet(10);
        }
        ASSERT_EQ(G.PrintSettings.MarginTop, int(std::nearbyint(999 * 56.7)));
        QStringList asked;
        int previews = 0;
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                asked << box->MessageLabel()->text().trimmed();
                if (answer == kEscape) {
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
                    EXPECT_FALSE(box->isVisible()) << "Escape answers the question";
                } else {
                    box->Button(answer)->click();
                }
                return d.result();
            }
            if (auto* s = dynamic_cast<SPRDprint*>(&d)) {
                typeMargins(*s, QStringLiteral("10"));
                return d.result();
            }
            auto* p = dynamic_cast<sumPrev*>(&d);
            if (!p)
                return 0;
            ++previews;
            QCoreApplication::processEvents();
            if (answer == 0) {
                EXPECT_FALSE(p->isVisible()) << "OK on the question closes the preview";
                EXPECT_FALSE(p->windowHandle() && p->windowHandle()->isVisible()) << "and leaves no frame on the screen";
                return p->result();
            }
            // As the desktop brings it to the front again whenever a box in front of it closes.
            for (int i = 0; i < 3; ++i) {
                QWidget other;
                other.show();
                other.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
                other.close();
                p->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(p));
            }
            EXPECT_EQ(asked.size(), 1) << "asked once";
            // The buttons' letters with Alt; a button shows itself pressed a moment before it acts.
            const auto keys = [p] { return p->focusWidget() ? p->focusWidget() : static_cast<QWidget*>(p); };
            QTest::keyClick(keys(), Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return p->PageCount() >= 1; }, 2000)) << "Settings by its key";
            EXPECT_EQ(asked.size(), 1) << "margins the sheet holds: no question";
            EXPECT_TRUE(p->isVisible());
            QTest::keyClick(keys(), Qt::Key_C, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !p->isVisible(); }, 2000)) << "Close by its key";
            return p->result();
        });
        l.ToolbarSet(11);
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(asked, QStringList{Common::GetLangText(566)});
        EXPECT_EQ(G.ModalDialogOpen, 0);
    }
}

// The printed list looks as it shows: a negative A - B in red, the all-data and the span
// columns on their own fills.
TEST_F(MarkerViewTest, ThePrintedListKeepsItsColours)
{
    const platform::FakePrinter laser = useLaserPrinter();

    frmScrollTime& f = loaded(3, {{"12.5", "10.25", "4"}, {"1", "2", "3"}});
    frmMarkerView& l = open(f);
    place(f, 1, 3);
    place(f, 2, 1);
    l.ToolbarSet(8);
    platform::GridModel& g = *l.vaSpread1->grid();
    int diffCol = 0;
    for (int c = 1; c <= g.MaxCols() && !diffCol; ++c)
        if (g.text(c, 2).startsWith(u'-') && g.ForeColor(c, 2) == QColor(255, 0, 0))
            diffCol = c;
    ASSERT_GT(diffCol, 0) << "a red A - B on the screen";
    const QString diff = g.text(diffCol, 2);
    const QColor allBack = g.BackColor(4, 2), spanBack = g.BackColor(13, 2);
    ASSERT_TRUE(allBack.isValid() && spanBack.isValid() && allBack != spanBack);

    l.ToolbarSet(12);
    const int dpi = 100;
    const QImage page = testutil::pdfPage(laser.outputFile, 1, dpi);
    auto count = [](const QImage& img, const QRect& area, const QColor& want, int tolerance) {
        int n = 0;
        for (int y = std::max(0, area.top()); y <= std::min(img.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(img.width() - 1, area.right()); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance &&
                     std::abs(c.blue() - want.blue()) <= tolerance;
            }
        return n;
    };
    const testutil::PdfWord* word = nullptr;
    const auto words = testutil::pdfWords(laser.outputFile);
    for (const auto& w : words)
        if (w.page == 1 && w.text == diff)
            word = &w;
    ASSERT_TRUE(word) << diff.toStdString();
    const double k = dpi / 72.0;
    const QRect box(QPoint(int(word->xMin * k), int(word->yMin * k)), QPoint(int(word->xMax * k), int(word->yMax * k)));
    EXPECT_GT(count(page, box, QColor(255, 0, 0), 70), 5) << "the negative A - B prints red";
    // The columns may run on to further sheets.
    int all = 0, span = 0;
    for (int p = 1; p <= testutil::pdfInfo(laser.outputFile).pages; ++p) {
        const QImage sheet = p == 1 ? page : testutil::pdfPage(laser.outputFile, p, dpi);
        all += count(sheet, sheet.rect(), allBack, 6);
        span += count(sheet, sheet.rect(), spanBack, 6);
    }
    EXPECT_GT(all, 500) << "the all-data columns' fill";
    EXPECT_GT(span, 500) << "the span columns' fill";
}

TEST_F(MarkerViewTest, AGeneratedFileWithBothCursorsAsTheUserSeesIt)
{
    gen::ZtfPlan plan;
    plan.setStart(2024, 6, 1, 8, 0, 0);
    plan.interval = 10;
    plan.instrumentName = QStringLiteral("REC");
    for (int c = 0; c < 6; ++c)
        plan.addChannel(gen::ChannelPlan::fixed(QStringLiteral("TIC-10%1").arg(c + 1), c == 5 ? QString() : QStringLiteral("degC"), 1));
    gen::setFixedRecords(plan, 600, [](int32_t r, int32_t c) { return 50 + 40 * std::sin((r + 20 * c) / 60.0); });
    const QString path = tmp.path("demo.ztf");
    ASSERT_TRUE(gen::writeZtf(path, plan));
    G.MsgShow = -1; // no verification notice
    frmScrollTime* f = TrendWindows(1);
    f->resize(1100, 640);
    f->move(0, 0);
    f->show();
    settle();
    TrendWindowData& d = f->Data();
    d.FileListNames = QStringList{path};
    d.FileListCount = 1;
    d.ActivatedOnce = -1;
    TrendLoaders::Loaders().LoadBinaryFiles(1);
    settle();
    ASSERT_EQ(d.RecordCount, 600);
    // The chart steps the main window runs after a load.
    G.OpenFileCount = 1;
    G.Windows[1].WindowFileName = path;
    EXPECT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(1), -1);
    frmScrollTime::Hooks().MakerGraphSet(*f);
    ASSERT_GE(f->TrendChart().seriesCount(), 8);
    place(*f, 1, 120);
    place(*f, 2, 420);
    frmMarkerView& l = open(*f);
    l.CAl_1->trigger();
    l.ToolbarSet(2); // A one record right, with the recalculation
    EXPECT_EQ(d.MarkerPos[1], 121);
    EXPECT_EQ(cell(l, 0, 2), "TIC-101\n[degC]");
    EXPECT_EQ(cell(l, 0, 7), "TIC-106");
    for (int c = 1; c <= 13; ++c)
        EXPECT_FALSE(cell(l, c, 2).isEmpty()) << c;
    EXPECT_NE(cell(l, 9, 2), cell(l, 4, 2)); // the span's maximum is not the whole file's

    const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR");
    if (dir.isEmpty())
        return;
    l.move(360, 360);
    l.resize(1180, 330);
    l.raise();
    for (int i = 0; i < 20; ++i) {
        settle();
        QThread::msleep(50);
    }
    QDir().mkpath(dir);
    l.grab().save(dir + QStringLiteral("/markerview.png"));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(dir + QStringLiteral("/screen.png"));
    // Its column widths and its print, to set beside another build's.
    QFile widths(dir + QStringLiteral("/markerview-widths.txt"));
    if (widths.open(QIODevice::WriteOnly))
        for (int c = 0; c < l.vaSpread1->model()->columnCount(); ++c)
            widths.write(QByteArray::number(l.vaSpread1->columnWidth(c)) + '\n');
    const platform::FakePrinter laser = useLaserPrinter();
    l.ToolbarSet(12);
    QFile::remove(dir + QStringLiteral("/markerview.pdf"));
    QFile::copy(laser.outputFile, dir + QStringLiteral("/markerview.pdf"));
}

// The list opened before the cursors are placed prints the cursor times and A - B whole, as it
// shows them; a print of the selection prints the row the user clicked and no other.
TEST_F(MarkerViewTest, OpenedBeforeTheCursorsItPrintsTheirTimesWholeAndTheClickedRow)
{
    const platform::FakePrinter laser = useLaserPrinter();

    std::vector<std::vector<QString>> cells(3);
    for (int ch = 0; ch < 3; ++ch)
        for (int r = 0; r < 20; ++r)
            cells[size_t(ch)].push_back(QString::number(ch * 10 + r));
    frmScrollTime& f = loaded(3, cells, 3600 * 1000); // a record an hour
    f.showMaximized();
    frmMarkerView& l = open(f);
    l.showMaximized();
    settle();
    place(f, 1, 2);
    place(f, 2, 18);
    l.ToolbarSet(8);
    settle();
    platform::GridView& v = *l.vaSpread1;
    QStringList times;
    for (int c = 1; c <= 3; ++c) {
        times << cell(l, c, 1);
        ASSERT_FALSE(times.back().isEmpty()) << c;
        EXPECT_TRUE(v.TextShownWhole(c, 1)) << times.back().toStdString();
    }
    EXPECT_TRUE(times[2].contains(QStringLiteral("16:00:00"))) << times[2].toStdString();
    l.ToolbarSet(12);
    const QString text = testutil::pdfText(laser.outputFile).simplified();
    for (const QString& t : times)
        EXPECT_TRUE(text.contains(t.simplified())) << t.toStdString() << " in\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("###"))) << text.toStdString();

    // Selection: nothing is selected until the user selects (the program's own moves of the
    // active cell select nothing); nothing prints then, with a word why.
    G.PrintSettings.PrintType = 1;
    EXPECT_EQ(v.SelBlockRow(), 0);
    QFile::remove(laser.outputFile);
    {
        int said = 0;
        platform::ScopedModalHandler h([&](QDialog& d) {
            ++said;
            d.reject();
            return 0;
        });
        l.ToolbarSet(12);
        EXPECT_EQ(said, 1);
    }
    EXPECT_FALSE(QFile::exists(laser.outputFile));
    // The user clicks a value of CH2; the print holds that row only.
    const QRect box = v.visualRect(v.model()->index(2, 0)); // row 3: CH2
    ASSERT_TRUE(box.isValid());
    QMouseEvent press(QEvent::MouseButtonPress, box.center(), v.viewport()->mapToGlobal(box.center()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, box.center(), v.viewport()->mapToGlobal(box.center()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &press);
    QApplication::sendEvent(v.viewport(), &release);
    ASSERT_EQ(v.SelBlockRow(), 3);
    ASSERT_EQ(v.SelBlockRow2(), 3);
    // A cursor move rewrites the cursor columns: the user's row stays selected.
    place(f, 1, 4);
    l.ToolbarSet(8);
    settle();
    ASSERT_EQ(v.SelBlockRow(), 3);
    ASSERT_EQ(v.SelBlockRow2(), 3);
    l.ToolbarSet(12);
    const QString selection = testutil::pdfText(laser.outputFile);
    EXPECT_TRUE(selection.contains(QStringLiteral("CH2"))) << selection.toStdString();
    EXPECT_FALSE(selection.contains(QStringLiteral("CH1"))) << selection.toStdString();
    EXPECT_FALSE(selection.contains(QStringLiteral("CH3"))) << selection.toStdString();
    EXPECT_FALSE(selection.contains(times[0].simplified())) << "not the time row";
}

// The list as the user works in it: a click on a row's header selects that row; a cursor move
// rewrites the cursor columns without moving the user's current cell or scrolling the list; the
// print preview of the selection with no row selected says so first, as the print does, instead
// of opening on an empty sheet.
TEST_F(MarkerViewTest, RowHeadersSelectACursorMoveKeepsTheCurrentCellAndThePreviewNeedsRows)
{
    useLaserPrinter();
    frmScrollTime& f = loaded(1, channels(12, 30));
    place(f, 1, 3);
    place(f, 2, 20);
    frmMarkerView& l = open(f);
    l.resize(500, 250); // lower than the grid: it scrolls
    settle();
    platform::GridView& v = *l.vaSpread1;
    ASSERT_GT(v.verticalScrollBar()->maximum(), 0);
    v.SetActiveCell(2, 2);
    v.verticalScrollBar()->setValue(0);

    // A cursor move: the current cell and the scroll position stay where the user left them.
    place(f, 1, 5);
    l.ToolbarSet(8);
    settle();
    EXPECT_EQ(v.ActiveRow(), 2);
    EXPECT_EQ(v.ActiveCol(), 2);
    EXPECT_EQ(v.verticalScrollBar()->value(), 0);
    EXPECT_EQ(v.SelBlockRow(), 0) << "a cursor move selects nothing";

    // The preview of the selection with no row selected: the word why, no preview.
    G.PrintSettings.PrintType = 1;
    QStringList said;
    int previews = 0;
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (dynamic_cast<sumPrev*>(&d))
                ++previews;
            else if (auto* box = dynamic_cast<frmMessageBox*>(&d))
                said << box->MessageLabel()->text();
            d.reject();
            return 0;
        });
        l.ToolbarSet(11);
    }
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(said, QStringList{Common::GetLangText(3110)});

    // A click on the header of row 3 (CH2) selects that row; the preview then opens on it.
    QHeaderView* rows = v.verticalHeader();
    const int y = rows->sectionViewportPosition(2) + rows->sectionSize(2) / 2;
    const QPoint at(rows->width() / 2, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, rows->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, rows->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(rows->viewport(), &press);
    QApplication::sendEvent(rows->viewport(), &release);
    EXPECT_EQ(v.SelBlockRow(), 3);
    EXPECT_EQ(v.SelBlockRow2(), 3);
    said.clear();
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (dynamic_cast<sumPrev*>(&d)) {
                ++previews;
            } else if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                said << box->MessageLabel()->text();
            }
            d.reject();
            return 0;
        });
        l.ToolbarSet(11);
    }
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(said.isEmpty()) << qPrintable(said.join(u'|'));
    G.PrintSettings.PrintType = 0;
}

// The list prints while events run; from inside the print's pump come, one case at a time: the
// list's own close, its commands (cursor moves, the recalculation, print settings, preview,
// print and export, a column group hidden), the trend window's cursor placed anew with its
// statistics refilled, the trend window's close and the main window's close. The print reads the
// list as it stood when the print began: the PDF is the run left alone; the list's commands are
// off until its end (a command that still arrives is refused, and leaves nothing to do after
// it), but Help opens the manual meanwhile; what the trend window changed reaches the list once
// the print has ended, with a single recalculation between the cursors when that is automatic.
// The list's close waits for the end of the print; the trend window's or the program's end stops
// the print at its next pump, no PDF is written, and the list goes.
TEST_F(MarkerViewTest, WhatComesWhileTheListPrintsWaitsForThePrintOrEndsIt)
{
    const platform::FakePrinter laser = useLaserPrinter();
    const auto noPumpHook = qScopeGuard([] { platform::setEventPumpHook({}); });
    const auto likeTheLoop = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    QStringList dialogs;
    platform::ScopedModalHandler any([&](QDialog& d) {
        dialogs << QString::fromLatin1(d.metaObject()->className());
        d.reject();
        return 0;
    });
    struct Setup {
        QPointer<frmScrollTime> f;
        QPointer<frmMarkerView> l;
    };
    const auto setUpList = [&]() -> Setup {
        if (!frmMain::Instance())
            frmMain::ShowMain();
        frmScrollTime& f = loaded(3, channels(40, 20));
        frmMarkerView& l = open(f);
        place(f, 1, 2);
        place(f, 2, 18);
        l.ToolbarSet(8);
        settle();
        return {&f, &l};
    };

    // Help finds a manual to open.
    const QString manual = G.AppFolders[0] + Manual::FileNames(LangIndex).first();
    testutil::writeFile(manual, "%PDF-1.4\n");

    // A run left alone.
    Setup s = setUpList();
    ASSERT_TRUE(s.l);
    int pumps = 0;
    platform::setEventPumpHook([&] { ++pumps, likeTheLoop(); });
    s.l->Buttons[12]->trigger();
    const int pages = testutil::pdfInfo(laser.outputFile).pages;
    const QString text = testutil::pdfText(laser.outputFile);
    ASSERT_GE(pages, 2);
    ASSERT_GE(pumps, 1);
    const QString timeA = cell(*s.l, 1, 1);
    QFile::remove(laser.outputFile);

    enum Fired { ListClose, ListCommands, TrendCursor, TrendClose, MainClose };
    const char* names[] = {"the list's close", "the list's commands", "a cursor placed in the trend window",
                           "the trend window's close", "the main window's close"};
    for (const Fired fired : {ListClose, ListCommands, TrendCursor, TrendClose, MainClose}) {
        SCOPED_TRACE(names[fired]);
        s = setUpList();
        ASSERT_TRUE(s.l);
        // The span columns follow every placement from now on.
        s.f->Data().MarkerAutoCalc = -1;
        opened.clear();
        QPointer<frmMain> main = frmMain::Instance();
        pumps = 0;
        bool aliveInPump = false;
        QStringList inPump;
        platform::setEventPumpHook([&] {
            if (++pumps > 1) {
                likeTheLoop();
                return;
            }
            dialogs.clear();
            switch (fired) {
            case ListClose: s.l->close(); break;
            case ListCommands:
                // The buttons that are off ignore a click: the commands as one would reach them.
                for (int b : {2, 5, 8, 10, 11, 12, 13}) {
                    s.l->Buttons[size_t(b)]->trigger();
                    s.l->ToolbarSet(int16_t(b));
                }
                s.l->disp_1->trigger();
                EXPECT_TRUE(s.l->Buttons[15]->isEnabled()) << "Help stays on";
                s.l->Buttons[15]->trigger();
                break;
            case TrendCursor:
                place(*s.f, 1, 7);
                ScrollTM::MarkerListAllCalSet(3);
                break;
            case TrendClose: s.f->close(); break;
            case MainClose: main->close(); break;
            }
            likeTheLoop();
            likeTheLoop();
            aliveInPump = !s.l.isNull();
            inPump = dialogs;
        });
        std::optional<BusyWindowsShown> busy(std::in_place);
        s.l->Buttons[12]->trigger();
        platform::setEventPumpHook({});
        const int recalculations = busy->count;
        busy.reset();
        EXPECT_TRUE(aliveInPump) << "the list went under its printer";
        EXPECT_TRUE(inPump.isEmpty()) << inPump.join(u' ').toStdString();
        for (int i = 0; i < 5; ++i)
            likeTheLoop();
        if (fired == TrendClose || fired == MainClose) {
            EXPECT_TRUE(s.l.isNull());
            EXPECT_TRUE(s.f.isNull());
            EXPECT_LT(pumps, pages) << "the print ends at its next pump";
            EXPECT_FALSE(QFileInfo::exists(laser.outputFile)) << "no half PDF";
            continue;
        }
        EXPECT_EQ(testutil::pdfInfo(laser.outputFile).pages, pages);
        EXPECT_TRUE(testutil::pdfText(laser.outputFile) == text) << "the PDF differs from the run left alone";
        QFile::remove(laser.outputFile);
        if (fired == ListClose) {
            EXPECT_TRUE(s.l.isNull()) << "the list closes once the print is over";
            continue;
        }
        ASSERT_TRUE(s.l);
        EXPECT_TRUE(s.l->Buttons[12]->isEnabled());
        EXPECT_FALSE(s.l->vaSpread1->ColHidden(4)) << "the column group shows as before";
        EXPECT_EQ(recalculations, fired == TrendCursor ? 1 : 0) << "recalculations after the print";
        if (fired == ListCommands) {
            EXPECT_EQ(opened.size(), 1) << "Help opened the manual";
            EXPECT_TRUE(opened.value(0).contains(QFileInfo(manual).fileName())) << opened.value(0).toStdString();
            EXPECT_EQ(s.f->Data().MarkerPos[1], 2);
            EXPECT_EQ(s.f->Data().MarkerPos[2], 18);
            EXPECT_EQ(cell(*s.l, 1, 1), timeA);
        } else {
            // The placement made while the list printed reaches it afterwards.
            EXPECT_EQ(s.f->Data().MarkerPos[1], 7);
            EXPECT_NE(cell(*s.l, 1, 1), timeA);
            EXPECT_EQ(cell(*s.l, 1, 2), QStringLiteral("6"));
        }
        s.l->close();
        likeTheLoop();
    }
}

// The export and the recalculation between the cursors show the busy window, which lets events
// run before they read the list and the trend chart. A close of the list from that pump waits
// for their end (the file written, the span columns filled, and then the list closes); the trend
// window's close from that pump ends them without writing, and the list goes with its window.
// Closed at the export's last pump (the busy window going), after the file was written, the
// trend window takes the list with it without a word about the file and without opening it.
TEST_F(MarkerViewTest, TheListsCloseWaitsForItsExportAndRecalculation)
{
    const auto noPumpHook = qScopeGuard([] { platform::setEventPumpHook({}); });
    const auto likeTheLoop = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    Boxes boxes;
    struct Case {
        const char* name;
        int button;
        bool trendCloses; // else the list's own close
        int atPump = 1;   // the pump that closes
    };
    for (const Case c : {Case{"the export, the list's close", 13, false}, Case{"the export, the trend window's close", 13, true},
                         Case{"the export, the trend window's close at its last pump", 13, true, 2},
                         Case{"the recalculation, the list's close", 8, false},
                         Case{"the recalculation, the trend window's close", 8, true}}) {
        SCOPED_TRACE(c.name);
        QPointer<frmScrollTime> f = &loaded(1, {{"1", "2", "3", "4", "5"}, {"6", "7", "8", "9", "10"}});
        QPointer<frmMarkerView> l = &open(*f);
        place(*f, 1, 2);
        place(*f, 2, 4);
        answer = tmp.path(QStringLiteral("list%1_%2.csv").arg(c.button * 2 + c.trendCloses).arg(c.atPump));
        opened.clear();
        boxes.texts.clear();
        bool aliveInPump = false;
        int pumps = 0;
        platform::setEventPumpHook([&] {
            if (++pumps == c.atPump) {
                if (c.trendCloses)
                    f->close();
                else
                    l->close();
                likeTheLoop();
                likeTheLoop();
                aliveInPump = !l.isNull();
            }
            likeTheLoop();
        });
        l->Buttons[size_t(c.button)]->trigger();
        platform::setEventPumpHook({});
        EXPECT_GE(pumps, c.atPump);
        EXPECT_TRUE(aliveInPump) << "the list went under its own work";
        if (c.button == 13) {
            EXPECT_EQ(opened.size(), c.trendCloses ? 0 : 1) << "the written file opened";
            EXPECT_EQ(boxes.texts.size(), c.trendCloses ? 0 : 1) << "the word that the file is written";
        }
        if (!c.trendCloses) {
            ASSERT_TRUE(l);
            if (c.button == 13)
                EXPECT_TRUE(testutil::readFile(answer).contains("\r\n\"CH1\n[degC]\",2,4,")) << "the file is whole";
            else
                EXPECT_EQ(cell(*l, 9, 2), "4") << "the span's maximum";
        } else {
            EXPECT_EQ(QFile::exists(answer), c.atPump > 1) << "written before its last pump only";
        }
        for (int i = 0; i < 5; ++i)
            likeTheLoop();
        EXPECT_TRUE(l.isNull()) << "the list closes once its work is over";
        if (f)
            f->close();
        likeTheLoop();
    }
}

// A channel of values written out with 300 decimals (1E-300 … 3E-300) beside an ordinary one:
// no column is wider than the list shows (a value cut there keeps its ellipsis), and the print
// puts every column within the paper's printable width, the other pen's figures on it and
// the long figures in the shortest form that holds them.
TEST_F(MarkerViewTest, AColumnOfFiguresOfThreeHundredDecimalsStaysWithinTheListAndThePaper)
{
    const platform::FakePrinter laser = useLaserPrinter();
    frmScrollTime* f = &shownWindow(3, {1000, 700});
    TrendWindowData& d = f->Data();
    const std::vector<std::vector<QString>> cells = {{"1E-300", "3E-300", "2E-300", "1E-300"}, {"12.5", "10.25", "4", "7"}};
    d.RecordCount = 4;
    d.ChannelCount = 2;
    d.SampleInterval = 1000;
    d.StartTime = 45000;
    d.vaSpread1.GrowTo(4, 4);
    for (int ch = 1; ch <= 2; ++ch) {
        d.ChannelTable.SetTag(ch, QStringLiteral("CH%1").arg(ch));
        for (int r = 1; r <= 4; ++r)
            d.vaSpread1.SetText(2 * ch, r, cells[size_t(ch - 1)][size_t(r - 1)]);
    }
    d.PenSettings.Decimals[1] = 300;
    d.PenSettings.Decimals[2] = 2;
    G.OpenFileCount = 1;
    G.Windows[3].WindowFileName = QStringLiteral("/data/a.ztf");
    ASSERT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(3), -1);
    d.AlarmStates.Reset(2, 4, 4);
    frmScrollTime::Hooks().MakerGraphSet(*f);
    frmMarkerView& l = open(*f);
    l.resize(900, 300);
    settle();
    place(*f, 1, 1);
    place(*f, 2, 3);
    l.ToolbarSet(8);
    settle();
    platform::GridView& v = *l.vaSpread1;
    QStringList other;
    bool anyLong = false;
    for (int c = 1; c <= 13; ++c) {
        EXPECT_LE(v.columnWidth(c - 1), v.viewport()->width()) << "column " << c;
        anyLong = anyLong || cell(l, c, 2).size() > 250;
        if (!cell(l, c, 3).isEmpty())
            other << cell(l, c, 3);
    }
    ASSERT_TRUE(anyLong) << "a figure of CH1 is written out whole";
    ASSERT_GE(other.size(), 8);

    l.ToolbarSet(12);
    const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QFile::remove(dir + QStringLiteral("/markerlist-1e-300.pdf"));
        QFile::copy(laser.outputFile, dir + QStringLiteral("/markerlist-1e-300.pdf"));
    }
    const QString text = testutil::pdfText(laser.outputFile).simplified();
    for (const QString& t : other)
        EXPECT_TRUE(text.contains(t.simplified())) << t.toStdString() << " in\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1E-300"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("###"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0.0000000000"))) << text.toStdString();
    // Nothing stands beyond the printable width of any page: the ink ends before the margin.
    const int pages = testutil::pdfInfo(laser.outputFile).pages;
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page) {
        const QImage grey = testsupport::pagePicture(laser.outputFile, page, 72).grey;
        const int margin = std::max(1, int(std::lround(G.PrintSettings.MarginRight / 1440.0 * 72)) - 2);
        for (int y = 0; y < grey.height(); ++y)
            for (int x = grey.width() - margin; x < grey.width(); ++x)
                ASSERT_GT(qGray(grey.pixel(x, y)), 200) << "ink at " << x << "," << y << " of page " << page;
    }
}
