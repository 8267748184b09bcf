// The program's end during any print or export of the program's windows: the report sheet's
// print and CSV, the data list's print, text export and workbook (also while the workbook is
// packed after its rows), the marker list's print and export, the parameter list's print, the trend window's print and its picture saved, a view
// saved. The real main window's close is fired from inside the work (a pump after the work has
// begun, or the answer to the work's own file question); the windows then go within a short
// wait, the file that stood at the chosen name stays byte for byte (no name: none appears, no
// temporary is left beside it) and no box and no desktop opener come up after the close. Fired
// while the box that says a file was written stands, the file stays whole and is not opened.
// Fired while the file dialog asks whether to replace the older file, that question ends too.
#include "tests/printing/printroad.h"

#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/frmChyouhyou.h"
#include "printing/ui/frmPrintSet.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <functional>

namespace {

class ProgramsEnd;

struct Case {
    const char* name;
    const char* file;  // the name chosen for the output, in a folder of its own
    bool olderStands;  // an older file of that name stands there
    // The pump after the file question that fires the close; 0: its answer; -1: the box that
    // says the file was written; -2: the file dialog's question whether to replace the older file.
    int firePump;
    std::function<void(ProgramsEnd&)> start; // opens the window and runs its command
    // Fires only while the workbook is packed after its rows (its archive stands beside the target).
    bool packing = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ProgramsEnd : public PrintRoadTest, public ::testing::WithParamInterface<Case> {
public:
    QString target; // the work's own answer

protected:
    bool armed = false, fired = false, ranOn = false;
    int pumps = 0, opened = 0;
    QStringList shownAfter;
    QStringList leftStanding; // questions still standing a second after the close
    QObject timers;           // the timers of one test

    // The program's own file dialog, answered as a user answers it: the older file's name, then
    // its question whether to replace that file, which the close reaches first.
    int chooseTheOlderFile(QFileDialog& files)
    {
        armed = true;
        const auto question = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    return box;
            return static_cast<QMessageBox*>(nullptr);
        };
        QTimer::singleShot(0, &timers, [this, question] {
            if (question())
                fire();
        });
        QTimer::singleShot(1000, &timers, [this, question] {
            if (QMessageBox* box = question()) {
                leftStanding << box->text();
                box->reject();
            }
        });
        files.selectFile(target);
        static_cast<QDialog&>(files).accept(); // as the Save button does
        return files.result();
    }

    void SetUp() override
    {
        PrintRoadTest::SetUp();
        platform::setDesktopOpener([this](const QString&) {
            opened += fired ? 1 : 0;
            return true;
        });
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) {
            if (!answers.isEmpty())
                return QStringList{answers.takeFirst()};
            armed = true;
            if (GetParam().firePump == 0)
                fire();
            return QStringList{target};
        });
        platform::setEventPumpHook([this] {
            if (armed && !fired && GetParam().firePump > 0 && packing() && ++pumps >= GetParam().firePump)
                fire();
            pumpLikeTheLoop();
        });
        // Enough records that every work here lets events run many times before its end: 600
        // records give the report sheet 60 pages and the exports a few dozen blocks.
        openPlant(plantPlan(600));
    }
    void TearDown() override
    {
        platform::setDesktopOpener({});
        PrintRoadTest::TearDown();
    }
    bool packing() const
    {
        const QDir folder = QFileInfo(target).dir();
        return !GetParam().packing || !folder.entryList({QStringLiteral(".workbook-*")}, QDir::Files | QDir::Hidden).isEmpty();
    }
    // The main window's close, as its close box gives it, from inside the work.
    void fire()
    {
        fired = true;
        ranOn = uikit::WindowWork::AnyRuns() || (trend && trend->ChartHeld(false));
        frmMain::Instance()->close();
    }
};

const Case kCases[] = {
    {"the report sheet's print", "sheet.pdf", true, 2,
     [](ProgramsEnd& t) { t.report([](frmChyouhyou& w) { w.cmdPrint->click(); }); }},
    {"the report sheet's CSV", "sheet.csv", true, 2,
     [](ProgramsEnd& t) { t.report([](frmChyouhyou& w) { w.cmdCsvEx->click(); }); }},
    {"the data list's PDF", "list.pdf", false, 2,
     [](ProgramsEnd& t) { t.listButton(10); }},
    {"the data list's text export", "list.csv", true, 2,
     [](ProgramsEnd& t) { t.listButton(8); }},
    {"the data list's workbook", "list.xlsx", true, 3,
     [](ProgramsEnd& t) { t.listButton(9); }},
    {"the data list's workbook as it is packed", "packed.xlsx", true, 2,
     [](ProgramsEnd& t) { t.listButton(9); }, true},
    {"the marker list's print", "markers.pdf", false, 1,
     [](ProgramsEnd& t) { t.markerListButton(12); }},
    {"the marker list's export", "markers.csv", true, 1,
     [](ProgramsEnd& t) { t.markerListButton(13); }},
    {"the parameter list's print", "settings.pdf", false, 1,
     [](ProgramsEnd& t) { t.paramListPrint(); }},
    {"the trend window's PDF", "trend.pdf", true, 0,
     [](ProgramsEnd& t) { t.trendPrint([](frmPrintSet& w) { w.Toolbar1Button(7)->trigger(); }); }},
    {"the trend window's picture saved", "trend.bmp", true, 0,
     [](ProgramsEnd& t) { t.trendPrint([](frmPrintSet& w) { w.ExecPrintCommand(5); }); }},
    {"a view saved", "view.vdb", true, 2, [](ProgramsEnd& t) { t.trend->Toolbar1Button(3)->trigger(); }},
    {"the data list's text export at its last box", "written.csv", true, -1,
     [](ProgramsEnd& t) { t.listButton(8); }},
    {"the trend window's picture saved at its last box", "written.bmp", true, -1,
     [](ProgramsEnd& t) { t.trendPrint([](frmPrintSet& w) { w.ExecPrintCommand(5); }); }},
    {"the report sheet's print at the question whether to replace the older file", "sheet.pdf", true, -2,
     [](ProgramsEnd& t) {
         platform::setFileDialogHandler({});
         t.report([](frmChyouhyou& w) { w.cmdPrint->click(); });
     }},
};

} // namespace

TEST_P(ProgramsEnd, EndsWithinSecondsKeepsTheOlderFileAndShowsNothing)
{
    const Case& c = GetParam();
    QDir(tmp.path()).mkpath(QStringLiteral("out"));
    target = tmp.path(QStringLiteral("out/") + QLatin1String(c.file));
    const QByteArray older("an older file of this name\r\n");
    if (c.olderStands)
        testutil::writeFile(target, older);
    const QStringList before = QDir(tmp.path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden);
    QPointer<frmMain> main = frmMain::Instance();
    platform::ScopedModalHandler dialogs([this, &c](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            if (fired)
                shownAfter << box->MessageLabel()->text();
            else if (armed && c.firePump < 0)
                fire();
            int answer = 0; // the parameter list's question to print: Yes
            for (int i = 0; i < box->ButtonCount(); ++i)
                if (box->ResultCode(i) == Message::IdYes)
                    answer = i;
            box->Button(answer)->click();
            return box->result();
        }
        if (auto* files = qobject_cast<QFileDialog*>(&d); files && !fired)
            return chooseTheOlderFile(*files);
        if (auto* s = dynamic_cast<SPRDprint*>(&d)) {
            s->Command1->click();
            return s->result();
        }
        if (fired)
            shownAfter << QString::fromLatin1(d.metaObject()->className());
        else if (inside)
            inside(d);
        return int(QDialog::Rejected);
    });
    c.start(*this);
    ASSERT_TRUE(fired) << "the close was fired";
    if (c.firePump >= 0) {
        EXPECT_TRUE(ranOn) << "the work was still running when the close came";
    }
    // The windows go within a short wait.
    QElapsedTimer waited;
    waited.start();
    while ((main || trend) && waited.elapsed() < 5000) {
        pumpLikeTheLoop();
        QThread::msleep(5);
    }
    EXPECT_TRUE(main.isNull()) << "the main window still stands";
    EXPECT_TRUE(trend.isNull()) << "the trend window still stands";
    EXPECT_EQ(QDir(tmp.path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), before)
        << "a file appeared beside the older one, or it went";
    if (c.firePump == -1) {
        EXPECT_GT(QFileInfo(target).size(), older.size()) << "the file written before the close stays";
    } else if (c.olderStands) {
        EXPECT_EQ(testutil::readFile(target), older) << "the older file changed";
    }
    EXPECT_TRUE(shownAfter.isEmpty()) << shownAfter.join(u'|').toStdString();
    EXPECT_TRUE(leftStanding.isEmpty()) << leftStanding.join(u'|').toStdString();
    EXPECT_EQ(opened, 0) << "the desktop opened the file";
}

INSTANTIATE_TEST_SUITE_P(EveryPrintAndExport, ProgramsEnd, ::testing::ValuesIn(kCases), caseName<Case>);
