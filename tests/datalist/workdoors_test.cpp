// While a trend window's work lets events run (a load, or its data list printing or exporting
// the records), every way into what that work fills or reads waits or is refused: the chart's
// context menu by mouse and by key, its entries, its mouse, a drop, the list's own commands. The
// work then ends as a clean run ends, row by row and pixel by pixel. And one data list a window,
// however fast its button is pressed, gone with its window. Through the program's own start,
// hooks and windows, with the commands fired from inside the work's event pumps.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/datalist/listplan.h"
#include "tests/datalist/workbookreader.h"
#include "tests/support/waits.h"
#include "tests/support/fakeprinters.h"

#include "datalist/rowmodel.h"
#include "datalist/ui/frmDataListSearchDialog.h"
#include "datalist/ui/frmItiran.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>
#include <cmath>

using ScrollTM::ExistingTrendWindow;

namespace {

// More records than one revolution of the circular display holds: a display switch under the
// work would leave rows without their values.
constexpr int kRecords = 400;

gen::ZtfPlan plan(int32_t records = kRecords, double level = 50)
{
    return listPlan(2, records, [level](int32_t r, int32_t c) {
        return gen::fixedSample(level + 20 * std::sin((r + 30 * c) / 25.0));
    });
}

class WorkDoors : public MainRoadTest {
protected:
    QString fileAnswer;
    int menusShown = 0, dialogsShown = 0, fileQuestions = 0;
    QStringList refusals; // the tips that said why

    void SetUp() override
    {
        MainRoadTest::SetUp();
        datalist::ResetDataListSlots();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) {
            ++fileQuestions;
            return fileAnswer.isEmpty() ? QStringList{} : QStringList{fileAnswer};
        });
        platform::setDesktopOpener([](const QString&) { return true; });
        platform::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(13, 45, 10)); });
        {
            Boxes loadNotice;
            openLikeAUser({ztf(QStringLiteral("plant.ztf"), plan())});
        }
        ASSERT_NE(ExistingTrendWindow(1), nullptr);
        ASSERT_EQ(TrendData(1).RecordCount, kRecords);
        testsupport::useOnePrinter(tmp.path(QStringLiteral("laser.pdf")));
        etc::InitPrintSettings();
        G.PrintSettings.PrinterIndex = 0;
    }
    void TearDown() override
    {
        platform::setEventPumpHook({});
        platform::setFileDialogHandler({});
        platform::setDesktopOpener({});
        platform::setClock({});
        platform::resetPrinters();
        TrendCommandBars::SetPopupHandler({});
        G.PrintSettings = PrintSettingsRecord{};
        datalist::ResetDataListSlots();
        MainRoadTest::TearDown();
    }
    frmItiran* list(int w = 1) { return qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(w)].data()); }
    static QList<frmItiran*> listsOnScreen()
    {
        QList<frmItiran*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmItiran*>(top); l && l->isVisible())
                out << l;
        return out;
    }
    // The data list of window 1 opened by its button.
    frmItiran* openList()
    {
        ExistingTrendWindow(1)->Toolbar1Button(5)->trigger();
        settle();
        return list();
    }
    static void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at)
    {
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Every way into window f's chart a user takes: the Shift+F10 and Menu keys and the
    // keyboard's context-menu event (each would open the chart's menu, whose entry here is
    // "Circular"), the right button outside the plot (the menu again), a left drag over the plot
    // (a time band that zooms), the Escape key on the chart, and the entries of a context menu
    // that stood open as the work began: "Circular", "Close the files shown", the pen dialog.
    void knockOnTheChart(frmScrollTime& f)
    {
        TrendCommandBars* bars = f.CommandBars();
        TrendCommandBars::SetPopupHandler([this, bars](QMenu&, const QPoint&) -> QAction* {
            ++menusShown;
            return bars->Item("menubar1", 2);
        });
        platform::ScopedModalHandler any([this](QDialog& d) {
            ++dialogsShown;
            if (auto* box = dynamic_cast<frmMessageBox*>(&d))
                box->Button(0)->click(); // "Yes": the files shown would go
            return 0;
        });
        for (const auto& [key, mods] : {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
            QKeyEvent press(QEvent::KeyPress, key, mods);
            QApplication::sendEvent(&f, &press);
        }
        // The keys are told why nothing comes up.
        refusals << (QToolTip::isVisible() ? QToolTip::text() : QString());
        QContextMenuEvent byKeys(QContextMenuEvent::Keyboard, QPoint(5, 5), f.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&f, &byKeys);
        chart::ChartWidget* c = f.Chart2D1[0];
        mouse(c, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(1, 1));
        mouse(c, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(1, 1));
        // So is the click, once its button is up.
        refusals << (QToolTip::isVisible() ? QToolTip::text() : QString());
        const PlotAreaBounds p = f.GetPlotAreaPixels();
        const QPoint from((p.PlotLeft * 3 + p.PlotRight) / 4, (p.PlotTop + p.PlotBottom) / 2);
        const QPoint to((p.PlotLeft + p.PlotRight * 3) / 4, from.y());
        mouse(c, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        mouse(c, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
        mouse(c, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
        mouse(c, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(c, &escape);
        for (const auto& [name, index] : {std::pair{"menubar1", 2}, std::pair{"topmenu", 0}, std::pair{"topmenu", 3}})
            if (QAction* a = bars->Item(name, index)) {
                a->setEnabled(true);
                a->setVisible(true);
                a->trigger();
            }
        // The entries run once their menu has closed.
        QCoreApplication::processEvents();
        TrendCommandBars::SetPopupHandler({});
    }
    // Window f saved as a view by its button; the view's path.
    QString saveView(frmScrollTime& f)
    {
        const QString view = tmp.path(QStringLiteral("view.vdb"));
        fileAnswer = view;
        f.Toolbar1Button(3)->trigger();
        settle();
        return view;
    }
    // What the window's chart shows, drawn at one size.
    static QImage drawn(frmScrollTime& f)
    {
        f.resize(1100, 760);
        for (int i = 0; i < 3; ++i)
            settle();
        return f.Chart2D1[0]->grab().toImage();
    }
};

// The list's commands that write what the work reads: each run's output read back whole.
struct ListWork {
    const char* name;
    int button;
    const char* file; // the answer to its file question
};
const ListWork kListWorks[] = {
    {"print", 7, nullptr},
    {"PDF print", 10, "list.pdf"},
    {"text export", 8, "list.csv"},
    {"workbook export", 9, "list.xlsx"},
};

} // namespace

// A display switch, a band zoom or "Close the files shown" reached through the chart while the
// data list prints or exports would change the chart the rows are read from: the rows came out
// without their times and values. Now every way in is refused while the list works, the tip says
// why, and each output is the clean run's to the byte (the workbook to the cell).
TEST_F(WorkDoors, EveryWayIntoTheChartWaitsForAListPrintOrExport)
{
    frmScrollTime* trend = ExistingTrendWindow(1);
    ASSERT_NE(trend, nullptr);
    QPointer<frmItiran> l = openList();
    ASSERT_TRUE(l);
    const int16_t zoom = trend->Data().TimeAxis.ZoomLevel;
    auto run = [&](const ListWork& work) -> QString {
        const QString out = work.file ? tmp.path(QString::fromLatin1(work.file)) : tmp.path(QStringLiteral("laser.pdf"));
        QFile::remove(out);
        fileAnswer = work.file ? out : QString();
        {
            Boxes boxes; // "The operation is complete."
            l->Buttons[size_t(work.button)]->trigger();
        }
        if (!QFile::exists(out))
            return QStringLiteral("(nothing written)");
        if (work.button == 7 || work.button == 10)
            return testutil::pdfText(out);
        if (work.button == 9) {
            const testwb::Book b = testwb::read(out, true);
            QStringList cells;
            for (const testwb::Sheet& s : b.sheets)
                for (const QStringList& row : s.rows)
                    cells << row.join(u'|');
            return b.ok ? cells.join(u'\n') : b.error;
        }
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    for (const ListWork& work : kListWorks) {
        SCOPED_TRACE(work.name);
        const QString clean = run(work);
        ASSERT_TRUE(clean.contains(QStringLiteral("8:06:39"))) << "the last record is written";
        int knocks = 0;
        menusShown = dialogsShown = 0;
        refusals.clear();
        platform::setEventPumpHook([&] {
            if (knocks == 0 && l && l->Printing() && ExistingTrendWindow(1)) {
                ++knocks;
                knockOnTheChart(*ExistingTrendWindow(1));
            }
            QCoreApplication::processEvents();
        });
        const QString knocked = run(work);
        platform::setEventPumpHook({});
        settle();
        EXPECT_EQ(knocks, 1) << "the work let events run";
        EXPECT_EQ(menusShown, 0) << "no context menu came up";
        EXPECT_EQ(dialogsShown, 0) << "no question and no dialog";
        EXPECT_EQ(knocked.toStdString(), clean.toStdString());
        EXPECT_EQ(refusals, QStringList(2, Common::GetLangText(3310)));
        ASSERT_TRUE(ExistingTrendWindow(1));
        EXPECT_EQ(trend->DisplayMode(), 0);
        EXPECT_EQ(trend->Data().TimeAxis.ZoomLevel, zoom);
        EXPECT_EQ(trend->Data().RecordCount, kRecords);
        ASSERT_TRUE(l) << "the list stays";
    }
    // The work over, the same ways in work again: the menu comes up.
    TrendCommandBars::SetPopupHandler([this](QMenu&, const QPoint&) -> QAction* {
        ++menusShown;
        return nullptr;
    });
    trend->ShowChartMenuByKey();
    EXPECT_EQ(menusShown, 1);
}

// Shift+F10 and the chart's menu during a load: the load used to end in a horizontal chart with
// its time axis reversed. The chart's ways in are refused while the load runs, and the window
// ends as a clean load of the same file draws it.
TEST_F(WorkDoors, AChartKnockedOnDuringItsLoadIsDrawnAsACleanLoadDrawsIt)
{
    const QString again = ztf(QStringLiteral("again.ztf"), plan());
    QPointer<frmScrollTime> two = ScrollTM::TrendWindows(2);
    two->show();
    settle();
    int knocks = 0;
    platform::setEventPumpHook([&] {
        if (knocks < 3 && two && TrendData(2).LoadIdle == 0) {
            ++knocks;
            knockOnTheChart(*two);
        }
        pumpLikeTheLoop();
    });
    {
        Boxes verified;
        two->DropFiles({again});
        runUntil([] { return TrendData(2).RecordCount == kRecords && TrendData(2).LoadIdle == -1; });
    }
    platform::setEventPumpHook({});
    ASSERT_TRUE(two);
    EXPECT_EQ(knocks, 3) << "the load let events run";
    EXPECT_EQ(menusShown, 0);
    EXPECT_EQ(dialogsShown, 0);
    ASSERT_EQ(TrendData(2).RecordCount, kRecords);
    EXPECT_EQ(two->DisplayMode(), 0);
    EXPECT_FALSE(two->TrendChart().axis(chart::AxisId::X).isReversed());
    const QImage clean = drawn(*ExistingTrendWindow(1));
    const QImage knocked = drawn(*two);
    if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
        two->grab().save(dir + QStringLiteral("/knocked-load.png"));
    EXPECT_EQ(knocked, clean) << "the chart as a clean load draws it";
}

// What shares a load's window is kept out while the load runs. The data list stands while a view
// dropped onto its window is read and checked (a refused view leaves the window and its list as
// they were): its filter, row models, find, print and exports, which read the chart the view is
// to fill, are refused (the tip says why), and the list goes with the files it listed once the
// view is taken. A load of data files closes the list as it begins; a second drop onto the
// window during that load waits and loads once the load has ended.
TEST_F(WorkDoors, ALoadKeepsOutWhatSharesItsWindowAndADropWaitsForIt)
{
    frmScrollTime* trend = ExistingTrendWindow(1);
    ASSERT_NE(trend, nullptr);
    const QString view = saveView(*trend);
    ASSERT_TRUE(QFile::exists(view));
    fileQuestions = 0;
    QPointer<frmItiran> l = openList();
    ASSERT_TRUE(l);
    l->ExecToolbarCommand(14); // the find window stands open
    ASSERT_TRUE(l->SearchDialog);
    const QString second = ztf(QStringLiteral("second.ztf"), plan(300, 40));
    const QString third = ztf(QStringLiteral("third.ztf"), plan(200, 60));
    fileAnswer = tmp.path(QStringLiteral("during.csv"));
    int knocks = 0;
    platform::setEventPumpHook([&] {
        if (knocks == 0 && trend->ChartHeld(false) && l) {
            ++knocks;
            platform::ScopedModalHandler any([this](QDialog&) {
                ++dialogsShown;
                return 0;
            });
            for (int button : {13, 2, 7, 8, 9, 10})
                l->ExecToolbarCommand(button);
            if (QToolTip::isVisible())
                refusals << QToolTip::text();
            l->SearchDialog->FindNext();
        }
        pumpLikeTheLoop();
    });
    {
        Boxes verified;
        trend->DropFiles({view});
        runUntil([] { return G.Windows[1].WindowFileName == u"view.vdb" && TrendData(1).LoadIdle == -1; });
    }
    platform::setEventPumpHook({});
    EXPECT_EQ(knocks, 1);
    EXPECT_EQ(dialogsShown, 0) << "no filter dialog, no message";
    EXPECT_EQ(fileQuestions, 0) << "no export asked for its file";
    EXPECT_EQ(refusals, QStringList{Common::GetLangText(3310)});
    EXPECT_FALSE(QFile::exists(fileAnswer));
    EXPECT_FALSE(QFile::exists(tmp.path(QStringLiteral("laser.pdf"))));
    EXPECT_FALSE(l) << "the list went with the files it listed";
    EXPECT_EQ(TrendData(1).DataListOpen, 0);

    bool dropped = false;
    platform::setEventPumpHook([&] {
        if (!dropped && TrendData(1).LoadIdle == 0 && G.Windows[1].WindowFileName == u"second.ztf") {
            dropped = true;
            trend->DropFiles({third});
        }
        pumpLikeTheLoop();
    });
    {
        Boxes verified;
        trend->DropFiles({second});
        runUntil([] { return G.Windows[1].WindowFileName == u"third.ztf" && TrendData(1).LoadIdle == -1; });
    }
    platform::setEventPumpHook({});
    EXPECT_TRUE(dropped);
    // The drop made during the load was taken after it.
    EXPECT_EQ(G.Windows[1].WindowFileName.toStdString(), "third.ztf");
    EXPECT_EQ(TrendData(1).RecordCount, 200);
}

// A view dropped onto its window is read, checked and set up with events running. The window's
// own buttons that would change what it fills (close the files shown, open, zoom back and reset)
// are refused then with the tip, and a drop of data files waits: the view goes in whole, then
// the dropped file loads. Before, the buttons ran inside the view's open and the drop loaded its
// file there, under the view still going in.
TEST_F(WorkDoors, AViewBeingReadKeepsTheWindowsButtonsOutAndADropWaitsForIt)
{
    frmScrollTime* trend = ExistingTrendWindow(1);
    ASSERT_NE(trend, nullptr);
    const QString view = saveView(*trend);
    ASSERT_TRUE(QFile::exists(view));
    fileAnswer.clear();
    fileQuestions = 0;
    const QString other = ztf(QStringLiteral("other.ztf"), plan(250, 70));
    {
        Boxes verified;
        trend->DropFiles({other});
        runUntil([] { return G.Windows[1].WindowFileName == u"other.ztf" && TrendData(1).LoadIdle == -1; });
    }
    ASSERT_EQ(TrendData(1).RecordCount, 250);

    int knocks = 0;
    QStringList names; // the window's file as each pump of the view's open saw it
    platform::setEventPumpHook([&] {
        names << G.Windows[1].WindowFileName;
        if (knocks == 0 && trend->ChartHeld(false) && TrendData(1).LoadIdle == -1) {
            ++knocks;
            platform::ScopedModalHandler any([this](QDialog& d) {
                ++dialogsShown;
                if (auto* box = dynamic_cast<frmMessageBox*>(&d))
                    box->Button(0)->click(); // "Yes": the files shown would go
                return 0;
            });
            for (int button : {1, 2}) {
                QToolTip::hideText();
                trend->Toolbar1Button(button)->trigger();
                refusals << (QToolTip::isVisible() ? QToolTip::text() : QString());
            }
            for (int button : {1, 2}) {
                QToolTip::hideText();
                trend->Toolbar2Button(button)->trigger();
                refusals << (QToolTip::isVisible() ? QToolTip::text() : QString());
            }
            trend->DropFiles({tmp.path(QStringLiteral("plant.ztf"))});
        }
        pumpLikeTheLoop();
    });
    {
        Boxes verified;
        trend->DropFiles({view});
        runUntil([] { return G.Windows[1].WindowFileName == u"plant.ztf" && TrendData(1).LoadIdle == -1; });
    }
    platform::setEventPumpHook({});
    settle();
    ASSERT_EQ(knocks, 1);
    EXPECT_EQ(dialogsShown, 0) << "no open dialog, no question";
    EXPECT_EQ(fileQuestions, 0);
    const QString busy = Common::GetLangText(3310);
    EXPECT_EQ(refusals, (QStringList{busy, busy, busy, busy}));
    // The view went in before the dropped file loaded, and the dropped file is the window's now.
    const qsizetype viewAt = names.indexOf(QStringLiteral("view.vdb"));
    EXPECT_GE(viewAt, 0) << names.join(u'|').toStdString();
    EXPECT_EQ(names.indexOf(QStringLiteral("plant.ztf")), names.indexOf(QStringLiteral("plant.ztf"), viewAt))
        << names.join(u'|').toStdString();
    EXPECT_EQ(G.Windows[1].WindowFileName.toStdString(), "plant.ztf");
    EXPECT_EQ(TrendData(1).RecordCount, kRecords);
}

// Clicks of the data-list button while the list loads (its set-up lets events run) made a list
// each, and the extra ones outlived their window. Now one list comes up however often the button
// is pressed meanwhile, and a close of the window, then or later, leaves none.
TEST_F(WorkDoors, OneDataListAWindowHoweverFastItsButtonIsPressed)
{
    for (const bool closeWhileItLoads : {false, true}) {
        SCOPED_TRACE(closeWhileItLoads ? "the window closed while its list loads" : "the window closed later");
        // Window 1 holds the start's file; window 2 is given it by a drop.
        const int w = closeWhileItLoads ? 2 : 1;
        QPointer<frmScrollTime> trend = ScrollTM::TrendWindows(w);
        ASSERT_TRUE(trend);
        if (TrendData(w).RecordCount == 0) {
            Boxes verified;
            trend->show();
            settle();
            trend->DropFiles({tmp.path(QStringLiteral("plant.ztf"))});
            settle();
        }
        ASSERT_EQ(TrendData(w).RecordCount, kRecords);
        int clicks = 0;
        // The list's busy window is up and the list not in its place yet: the list loads.
        platform::setEventPumpHook([&] {
            if (trend && clicks == 0 && MainSUB::ProgressWindows[size_t(w)] && !MainSUB::DataListWindows[size_t(w)]) {
                for (clicks = 1; clicks <= 3; ++clicks)
                    trend->Toolbar1Button(5)->trigger();
                if (closeWhileItLoads)
                    trend->close();
            }
            pumpLikeTheLoop();
        });
        trend->Toolbar1Button(5)->trigger();
        platform::setEventPumpHook({});
        settle();
        EXPECT_GT(clicks, 0) << "the list's set-up let events run";
        if (!closeWhileItLoads) {
            ASSERT_TRUE(trend);
            EXPECT_EQ(listsOnScreen().size(), 1);
            EXPECT_EQ(listsOnScreen().value(0), list(w));
            EXPECT_EQ(TrendData(w).DataListOpen, -1);
            trend->close();
        }
        for (int i = 0; i < 4; ++i) {
            settle();
            pumpLikeTheLoop();
        }
        (void)QTest::qWaitFor([&trend] { return !trend; }, testsupport::kWaitMs);
        EXPECT_FALSE(trend) << "the window went";
        EXPECT_TRUE(listsOnScreen().isEmpty()) << "no list outlives its window";
        EXPECT_EQ(list(w), nullptr);
        EXPECT_EQ(TrendData(w).DataListOpen, 0);
    }
}
