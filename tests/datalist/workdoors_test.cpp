// One data list a trend window, however fast its button is pressed, gone with its window.
// Through the program's own start, hooks and windows, with the clicks fired from inside the
// list's event pumps.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/datalist/listplan.h"
#include "tests/datalist/workbookreader.h"

#include "datalist/rowmodel.h"
#include "datalist/ui/frmDataListSearchDialog.h"
#include "datalist/ui/frmItiran.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QToolTip>
#include <cmath>
#include <functional>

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
    int fileQuestions = 0;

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
        platform::FakePrinterSetup s;
        platform::FakePrinter laser;
        laser.name = QStringLiteral("Laser");
        laser.isDefault = true;
        laser.outputFile = tmp.path(QStringLiteral("laser.pdf"));
        s.printers.push_back(laser);
        s.pdfPrinter = true;
        platform::setFakePrinters(s);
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
    static void pumpLikeTheLoop()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Events run, the clock's too (what waits, waits on a timer), until `done` or 30 s.
    static bool runUntil(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 30000) {
            pumpLikeTheLoop();
            QThread::msleep(5);
        }
        return done();
    }
};

} // namespace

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
        EXPECT_FALSE(trend) << "the window went";
        EXPECT_TRUE(listsOnScreen().isEmpty()) << "no list outlives its window";
        EXPECT_EQ(list(w), nullptr);
        EXPECT_EQ(TrendData(w).DataListOpen, 0);
    }
}
