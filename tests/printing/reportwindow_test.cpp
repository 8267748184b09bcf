// The report sheet window as the program reaches it: a generated file opened like a user
// opens it, the data list's report command through the program's own registration, the sheet
// on the screen, paging, printing every page on the current printer (read back from the PDF),
// the CSV with the window's own markers, and the failures each shown.
#include "tests/support/waits.h"
#include "tests/mainroad/mainroadfixture.h"

#include "platform/printer/printer.h"
#include "platform/ui/printer/systemprinters.h"
#include "datalist/ui/frmItiran.h"
#include "printing/ui/frmChyouhyou.h"
#include "printing/ui/sumPrev.h"
#include "annotations/ui/frmMarkerView.h"
#include "common/ui/chartdialogframe.h"
#include "trend/window/ui/toolwindows.h"
#include "tests/support/fakeprinters.h"
#include "platform/seams.h"
#include "common/ui/frmSplash.h"
#include "common/ui/windows.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <vector>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kRecords = 40, kChannels = 13;

gen::ZtfPlan plan(double offset = 0, int32_t records = kRecords)
{
    gen::ZtfPlan s;
    s.setStart(2024, 1, 5, 8, 0, 0);
    s.interval = 5; // half a second
    s.instrumentName = QStringLiteral("REC");
    gen::addFixedChannels(s, kChannels, QStringLiteral("TAG"));
    gen::setFixedRecords(s, records, [offset](int32_t r, int32_t c) { return offset + 10 * (c + 1) + r / 10.0; });
    s.markers = {{gen::recorderSeconds(2024, 1, 5, 8, 0, 3), 5, QStringLiteral("=Batch start"), {}, 50},
                 {gen::recorderSeconds(2024, 1, 5, 8, 0, 9), 0, QStringLiteral("Batch end"), {}, 50}};
    return s;
}

class ReportWindow : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        savedFont = UIFontName;
    }
    void TearDown() override
    {
        UIFontName = savedFont;
        platform::setFileDialogHandler({});
        platform::resetPrinters();
        MainRoadTest::TearDown();
    }
    // Start-up under the locale, fake printers, the file of `records` opened in trend window 1.
    void open(const QLocale& locale, int32_t records = kRecords)
    {
        startUp(locale);
        testsupport::useOnePrinter(tmp.path(QStringLiteral("laser.pdf")));
        platform::setFileDialogHandler([this](const platform::FileDialogRequest& r) {
            filters << r.filter;
            return csvAnswer.isEmpty() ? QStringList{} : QStringList{csvAnswer};
        });
        {
            Boxes loadNotice; // the loader's notice on a verified file
            openLikeAUser({ztf(QStringLiteral("plant.ztf"), plan(0, records))});
        }
        ASSERT_NE(ExistingTrendWindow(1), nullptr);
        ASSERT_EQ(ExistingTrendWindow(1)->Data().RecordCount, records);
        G.CurrentGroupNo = 1;
    }
    // The data list's report command (of `owner`, through its button when one is given);
    // `inside` runs while the window is up; message boxes are answered and kept.
    void report(const std::function<void(frmChyouhyou&)>& inside, frmItiran* owner = nullptr)
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                boxes << box->MessageLabel()->text();
                titles << box->windowTitle();
                box->Button(0)->click();
                return 0;
            }
            if (auto* w = dynamic_cast<frmChyouhyou*>(&d)) {
                ++shown;
                w->show();
                settle();
                inside(*w);
            }
            return 0;
        });
        ASSERT_TRUE(bool(ScrollTM::ToolWindows().ReportSheet));
        if (owner)
            owner->Buttons[11]->trigger();
        else
            ScrollTM::ToolWindows().ReportSheet(nullptr);
    }
    QString savedFont;
    QString csvAnswer;
    QStringList filters, boxes, titles;
    int shown = 0;
};

} // namespace

TEST_F(ReportWindow, SheetPagesPrintAndCsvInEnglish)
{
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    csvAnswer = tmp.path(QStringLiteral("sheet")); // ".csv" is added
    report([&](frmChyouhyou& w) {
        EXPECT_EQ(w.windowTitle(), Common::GetLangText(591));
        EXPECT_EQ(w.cmdPrint->text(), Common::GetLangText(207));
        EXPECT_EQ(w.cmdCsvEx->text(), Common::GetLangText(590));
        EXPECT_EQ(w.cmdClose->text(), Common::GetLangText(18));
        EXPECT_EQ(w.cmdPageUp->text(), Common::GetLangText(250));
        EXPECT_EQ(w.cmdPageDown->text(), Common::GetLangText(251));
        EXPECT_EQ(w.GroupNo, 1);
        EXPECT_FLOAT_EQ(w.FontSizePt, 7.5f);
        EXPECT_EQ(w.PaperCode, 1) << "Letter for any language but Japanese";
        // 13 channels over 40 records: two channel groups of two pages.
        ASSERT_EQ(w.PageCount, 4);
        // The screen draws the book's page: the hour and minute of the record's time.
        ASSERT_NE(w.Book(), nullptr);
        EXPECT_EQ(w.Book()->Page(1).Rows.at(0).Time, "8:00");
        EXPECT_FALSE(w.cmdPageUp->isEnabled());
        EXPECT_TRUE(w.cmdPageDown->isEnabled());
        // The sheet is the paper at screen size and scrolls in its frame.
        const QImage sheet = w.SheetImage();
        EXPECT_NEAR(double(sheet.width()) / sheet.height(), 11.0 / 8.5, 0.01);
        EXPECT_GT(testutil::distinctColours(sheet), 1);
        EXPECT_GT(w.vsbDraw->maximum(), 0);
        if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty()) {
            w.grab().save(dir + QStringLiteral("/report-window.png"));
            sheet.save(dir + QStringLiteral("/report-sheet-page1.png"));
        }

        for (int p = 2; p <= 4; ++p)
            w.cmdPageDown->click();
        EXPECT_EQ(w.CurrentPage, 4);
        EXPECT_FALSE(w.cmdPageDown->isEnabled());
        EXPECT_TRUE(w.cmdPageUp->isEnabled());
        w.cmdPageUp->click();
        w.cmdPageUp->click();
        w.cmdPageUp->click();
        EXPECT_EQ(w.CurrentPage, 1);
        EXPECT_FALSE(w.cmdPageUp->isEnabled());

        w.cmdPrint->click();
        w.cmdCsvEx->click();
        w.cmdClose->click();
    });
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(boxes, QStringList{Common::GetLangText(563)}) << boxes.join('|').toStdString();

    const QString pdf = tmp.path(QStringLiteral("laser.pdf"));
    const auto info = testutil::pdfInfo(pdf);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.pages, 4) << "one sheet a report page";
    EXPECT_NEAR(info.widthPt, 792, 1);
    EXPECT_NEAR(info.heightPt, 612, 1);
    const auto words = testutil::pdfWords(pdf);
    const QString page1 = testutil::pdfPageWords(words, 1);
    for (const char* seen : {"PLANT NAME:", "FILE NAME:plant.ztf", "PAGE:1", "CH1", "CH12", "TAG1", "degC", "MIN:",
                             "MAX:", "AVE:", "SUMMARY:", "REMARK:", "CHECKED BY:", "NO.", "DATE", "TIME", "01/05/24",
                             "8:00", "10.1", "120", "12.9"})
        EXPECT_TRUE(page1.contains(QLatin1String(seen))) << seen;
    EXPECT_FALSE(page1.contains("8:00:")) << "the TIME column shows the hour and minute alone";
    EXPECT_TRUE(testutil::pdfPageWords(words, 2).contains("PAGE:2"));
    const QString page3 = testutil::pdfPageWords(words, 3);
    EXPECT_TRUE(page3.contains("CH13"));
    EXPECT_FALSE(page3.contains("CH12 "));
    EXPECT_TRUE(page3.contains("132.9"));

    // The CSV: every record and channel, the window's own markers with their milliseconds.
    const QByteArray csv = testutil::readFile(tmp.path(QStringLiteral("sheet.csv")));
    ASSERT_FALSE(csv.isEmpty());
    EXPECT_TRUE(filters.first().contains("(*.csv)"));
    const QStringList lines = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], "FILE NAME:plant.ztf");
    EXPECT_TRUE(lines[2].endsWith(",CH12,CH13"));
    // The hour and minute of each record as the user's locale writes them; natural number texts.
    EXPECT_EQ(lines[5], "1,01/05/2024,8:00,10,20,30,40,50,60,70,80,90,100,110,120,130");
    EXPECT_EQ(lines[6], "2,01/05/2024,8:00,10.1,20.1,30.1,40.1,50.1,60.1,70.1,80.1,90.1,100.1,110.1,120.1,130.1");
    EXPECT_EQ(lines[4 + kRecords].section(u',', 0, 4), "40,01/05/2024,8:00,13.9,23.9");
    EXPECT_EQ(lines[5 + kRecords], "MIN:,,,10,20,30,40,50,60,70,80,90,100,110,120,130");
    EXPECT_EQ(lines[6 + kRecords].section(u',', 0, 4), "MAX:,,,13.9,23.9");
    // The average of 10.0 .. 13.9 rounded to one decimal: 11.95 -> 12.0, shown in its natural form.
    EXPECT_EQ(lines[7 + kRecords].section(u',', 0, 4), "AVE:,,,12,22");
    const int markers = int(lines.indexOf(QStringLiteral("MARKER LIST")));
    ASSERT_GT(markers, 0) << "a ZTF file's markers";
    EXPECT_EQ(lines[markers + 1], "DATE,TIME,MARKER TEXT");
    EXPECT_EQ(lines[markers + 2], "01/05/2024,08:00:03.500,'=Batch start");
    EXPECT_EQ(lines[markers + 3], "01/05/2024,08:00:09.0,Batch end");
}

TEST_F(ReportWindow, JapaneseSheetIsA4AndItsMarkersAreTheWindowsOwn)
{
    open(QLocale(QLocale::Japanese, QLocale::Japan));
    // Another load fills the program's marker grid afterwards; the report keeps window 1's.
    TrMdiForm::MessageSet().Reset();
    TrMdiForm::MessageSet().SetText(1, 1, QStringLiteral("2030/01/01 00:00:00"));
    TrMdiForm::MessageSet().SetText(3, 1, QStringLiteral("other window"));
    csvAnswer = tmp.path(QStringLiteral("ja.CSV"));
    report([&](frmChyouhyou& w) {
        EXPECT_EQ(w.PaperCode, 9);
        EXPECT_FLOAT_EQ(w.FontSizePt, 8.0f);
        const QImage sheet = w.SheetImage();
        EXPECT_NEAR(double(sheet.width()) / sheet.height(), 297.0 / 210, 0.01);
        w.cmdPrint->click();
        w.cmdCsvEx->click();
    });
    const auto info = testutil::pdfInfo(tmp.path(QStringLiteral("laser.pdf")));
    EXPECT_EQ(info.pages, 4);
    EXPECT_NEAR(info.widthPt, 841.9, 1);
    EXPECT_NEAR(info.heightPt, 595.3, 1);
    EXPECT_TRUE(testutil::pdfText(tmp.path(QStringLiteral("laser.pdf")), 1, 1).contains("24/01/05"));
    const QString csv = QString::fromUtf8(testutil::readFile(tmp.path(QStringLiteral("ja.CSV"))));
    EXPECT_TRUE(csv.contains("2024/01/05,08:00:03.500,'=Batch start"));
    EXPECT_FALSE(csv.contains("other window"));
}

TEST_F(ReportWindow, FailuresAreShownAndLeaveNothingHalfDone)
{
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    // A cancelled save dialog writes nothing and says nothing; a file that cannot be written
    // is named with text 562.
    report([&](frmChyouhyou& w) {
        csvAnswer.clear();
        w.cmdCsvEx->click();
        EXPECT_TRUE(boxes.isEmpty());
        csvAnswer = tmp.path(QStringLiteral("no/such/folder/r.csv"));
        w.cmdCsvEx->click();
    });
    ASSERT_EQ(boxes.size(), 1);
    // The file, text 562 and the system's reason, one a line.
    const QStringList lines = boxes[0].split(u'\n');
    ASSERT_EQ(lines.size(), 3) << boxes[0].toStdString();
    EXPECT_EQ(lines[0], csvAnswer);
    EXPECT_EQ(lines[1], Common::GetLangText(562));
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("*.csv")}).isEmpty());

    // A pen of decimals above four (a file whose values need seven) makes its sheet as any
    // other: no error box, the action buttons on, channel 3's figures as its values read.
    boxes.clear();
    titles.clear();
    ExistingTrendWindow(1)->Data().PenSettings.Decimals[3] = 7;
    report([&](frmChyouhyou& w) {
        EXPECT_TRUE(w.cmdPrint->isEnabled());
        EXPECT_TRUE(w.cmdCsvEx->isEnabled());
        EXPECT_TRUE(w.cmdPageDown->isEnabled());
        EXPECT_TRUE(w.cmdClose->isEnabled());
        ASSERT_NE(w.Book(), nullptr);
        const report::ReportPage p = w.Book()->Page(1);
        EXPECT_EQ(p.Rows.at(1).Value[2], "30.1");
        EXPECT_EQ(p.MinText[2], "30");
        EXPECT_EQ(p.MaxText[2], "32.9");
        EXPECT_EQ(p.AveText[2], "31.45") << "the mean, within the pen's seven decimals";
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    ExistingTrendWindow(1)->Data().PenSettings.Decimals[3] = 1;

    // A printer that refuses to start a document: the print is cancelled and the error shown.
    boxes.clear();
    const QString broken = tmp.path(QStringLiteral("no/such/folder/broken.pdf"));
    testsupport::useOnePrinter(broken, QStringLiteral("Broken"));
    report([&](frmChyouhyou& w) { w.cmdPrint->click(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Error No.=")) << boxes[0].toStdString();
    EXPECT_FALSE(QFile::exists(broken));

    // No printer at all: the command says so and shows no window.
    boxes.clear();
    shown = 0;
    platform::FakePrinterSetup none;
    none.pdfPrinter = false;
    platform::setFakePrinters(none);
    report([](frmChyouhyou&) {});
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(boxes, QStringList{Common::GetLangText(564)});
}

// The report's print lets events run (the PDF printer's file dialog, the pages): the program's
// end asked then stops the print before its next page, with the trend window's records under it
// until then. No PDF is written (the older file of that name stays as it was), nothing is shown,
// the report closes and the program ends.
TEST_F(ReportWindow, TheProgramsEndDuringAPrintStopsItAndKeepsTheOlderPdf)
{
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::SetCurrentPrinter(1); // the built-in PDF printer after the laser
    const QString pdf = tmp.path(QStringLiteral("sheet.pdf"));
    const QByteArray older("%PDF-1.4 an older sheet\n");
    testutil::writeFile(pdf, older);
    QPointer<frmScrollTime> f = ExistingTrendWindow(1);
    int asked = 0;
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) {
        ++asked;
        frmMain::Instance()->close();
        EXPECT_EQ(TrendData(1).RecordCount, kRecords) << "the records stay under the print";
        return QStringList{pdf};
    });
    report([&](frmChyouhyou& w) {
        ASSERT_EQ(w.PageCount, 4);
        w.cmdPrint->click();
        EXPECT_TRUE(f) << "the window waits for the print";
        runUntil([&] { return !w.isVisible(); });
        EXPECT_FALSE(w.isVisible()) << "the close asked during the print ends the report after it";
    });
    ASSERT_EQ(asked, 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(testutil::readFile(pdf), older) << "the older PDF stays as it was";
    runUntil([&] { return f.isNull(); });
    EXPECT_TRUE(f.isNull()) << "the program ends after the print";
}

namespace {

// The progress window up in front of `w`, if any.
frmSplash* progressOf(QWidget& w)
{
    for (frmSplash* s : w.findChildren<frmSplash*>())
        if (s->isVisible())
            return s;
    return nullptr;
}

} // namespace

// The print (on the PDF printer, after its file question) and the CSV let events run while they
// work: at every pump the busy pointer and the progress window with its Cancel stand in front of
// the sheet, and the bar moves. The commands fired from inside the pump are kept out: the sheet's
// buttons, the trend window's close (refused) and the sheet's close (carried out after the work);
// the file is whole. Cancel, pressed from inside the pump after the first page or block of rows,
// stops the work there: the file that stood at the chosen name stays as it was, nothing is left
// beside it, no box comes up, and the sheet stays with its commands back.
TEST_F(ReportWindow, PrintAndCsvShowTheirProgressAndCancelKeepsTheOlderFile)
{
    // Records for two blocks of the CSV's rows; a print of a few pages.
    constexpr int32_t kWorkRecords = 130;
    open(QLocale(QLocale::English, QLocale::UnitedStates), kWorkRecords);
    platform::SetCurrentPrinter(1); // the built-in PDF printer after the laser
    const auto restore = qScopeGuard([] { platform::setEventPumpHook({}); });
    QPointer<frmScrollTime> f = ExistingTrendWindow(1);
    const QString folder = tmp.path(QStringLiteral("out"));
    struct Output {
        const char* name;
        QPushButton* frmChyouhyou::*command;
        int doneBoxes; // after a whole run: the CSV's "The operation is complete."
    };
    const Output outputs[] = {{"sheet.pdf", &frmChyouhyou::cmdPrint, 0}, {"sheet.csv", &frmChyouhyou::cmdCsvEx, 1}};
    for (const Output& o : outputs) {
        SCOPED_TRACE(o.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        csvAnswer = folder + QLatin1Char('/') + QLatin1String(o.name);
        struct Seen {
            bool busyPointer, inFront;
            int bar;
        };
        std::vector<Seen> seen;
        int32_t pages = 0, page = 0;
        bool closedAfter = false;
        filters.clear();
        boxes.clear();
        report([&](frmChyouhyou& w) {
            pages = w.PageCount;
            platform::setEventPumpHook([&] {
                pumpLikeTheLoop();
                const frmSplash* s = progressOf(w);
                const QCursor* c = QApplication::overrideCursor();
                seen.push_back({c && c->shape() == Qt::WaitCursor,
                                s && s->Command1->isVisible() && s->isWindow() && s->parentWidget() == &w,
                                s ? s->ProgressBar1->value() : -1});
                if (seen.size() != 2)
                    return;
                for (QPushButton* b : {w.cmdPageDown, w.cmdPrint, w.cmdCsvEx})
                    b->click();
                if (f)
                    f->close();
                w.close();
                pumpLikeTheLoop();
            });
            (w.*o.command)->click();
            platform::setEventPumpHook({});
            page = w.CurrentPage;
            EXPECT_EQ(progressOf(w), nullptr) << "the progress window goes with the work";
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            closedAfter = runUntil([&] { return !w.isVisible(); });
        });
        ASSERT_GE(seen.size(), 2u) << "events run while it works";
        for (const Seen& x : seen) {
            EXPECT_TRUE(x.busyPointer);
            EXPECT_TRUE(x.inFront) << "the progress window with Cancel in front of the sheet";
        }
        EXPECT_EQ(seen.front().bar, 0);
        EXPECT_GT(seen.back().bar, 0) << "the bar moves between the pumps";
        EXPECT_EQ(page, 1) << "no page change inside the work";
        EXPECT_EQ(filters.size(), 1) << "no second print or export inside the work";
        EXPECT_TRUE(f && f->isVisible()) << "the trend window's close is refused";
        EXPECT_TRUE(closedAfter) << "the sheet's close is carried out after the work";
        EXPECT_EQ(boxes, QStringList(o.doneBoxes, Common::GetLangText(563)));
        if (csvAnswer.endsWith(QLatin1String(".pdf"))) {
            EXPECT_EQ(testutil::pdfInfo(csvAnswer).pages, pages) << "the PDF is whole";
        } else {
            const QString csv = QString::fromUtf8(testutil::readFile(csvAnswer));
            EXPECT_TRUE(csv.contains(QStringLiteral("\r\n130,01/05/2024,")) && csv.contains(QStringLiteral("\r\nAVE:")))
                << "the CSV is whole";
        }

        // Cancel from inside the pump after the first page or block of rows.
        const QByteArray older("an older file of this name\r\n");
        testutil::writeFile(csvAnswer, older);
        boxes.clear();
        int pumps = 0;
        bool standing = false, commandsBack = false;
        report([&](frmChyouhyou& w) {
            platform::setEventPumpHook([&] {
                pumpLikeTheLoop();
                if (++pumps != 2)
                    return;
                frmSplash* s = progressOf(w);
                ASSERT_NE(s, nullptr);
                s->Command1->click();
            });
            (w.*o.command)->click();
            platform::setEventPumpHook({});
            standing = w.isVisible() && !progressOf(w);
            commandsBack = w.cmdPrint->isEnabled() && w.cmdCsvEx->isEnabled() && w.cmdClose->isEnabled();
            w.cmdClose->click();
        });
        EXPECT_EQ(pumps, 2) << "the work stops at the step that saw Cancel";
        EXPECT_EQ(testutil::readFile(csvAnswer), older) << "the older file changed";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(o.name)})
            << "a file beside the older one";
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        EXPECT_TRUE(standing) << "the sheet stays, its progress gone";
        EXPECT_TRUE(commandsBack);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The data list's report command asked while a view dropped on its trend window is read (the
// list stands until the view has gone in) is turned away with the busy tip, whether the view is
// read or the chart is set up for it: no report of the records being replaced. Once the view has
// gone in, the list has gone with the files it listed, and the report of the list opened again
// shows the view's first record. Data files dropped on the window close the list as their load
// begins.
TEST_F(ReportWindow, TheReportAskedWhileItsWindowLoadsIsTurnedAway)
{
    constexpr int32_t kViewRecords = 30;
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    QPointer<frmScrollTime> f = ExistingTrendWindow(1);
    const QString plant = tmp.path(QStringLiteral("plant.ztf")), view = tmp.path(QStringLiteral("newer.vdb"));
    const auto drop = [&](const QString& path, const std::function<bool()>& done) {
        Boxes loadNotice;
        f->DropFiles({path});
        ASSERT_TRUE(runUntil(done));
    };
    drop(ztf(QStringLiteral("newer.ztf"), plan(1000, kViewRecords)),
         [&] { return f->Data().RecordCount == kViewRecords && f->Data().LoadIdle == -1; });
    csvAnswer = view;
    f->Toolbar1Button(3)->trigger(); // the window saved as a view
    settle();
    csvAnswer.clear();
    ASSERT_TRUE(QFile::exists(view));
    struct Case {
        const char* name;
        int32_t records; // the window holds as the report is asked
    };
    const Case cases[] = {{"while the view is read", kRecords}, {"while the chart is set up for it", kViewRecords}};
    QPointer<frmItiran> list;
    QStringList firstRows;
    auto firstRow = [&](frmChyouhyou& w) {
        firstRows << (w.Book() ? w.Book()->Page(1).Rows.at(0).Value[0] : QString());
        w.cmdClose->click();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop(plant, [&] { return f->Data().RecordCount == kRecords && f->Data().LoadIdle == -1; });
        f->ExecFileCommand(5);
        settle();
        list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data());
        ASSERT_TRUE(list);
        firstRows.clear();
        shown = 0;
        int asked = 0;
        QString tip;
        platform::setEventPumpHook([&] {
            if (f && list && asked == 0 && f->ChartHeld(false) && f->Data().RecordCount == c.records) {
                ++asked;
                report(firstRow, list);
                tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            }
            pumpLikeTheLoop();
        });
        drop(view, [&] { return G.Windows[1].WindowFileName == u"newer.vdb" && !f->ChartHeld(false); });
        platform::setEventPumpHook({});
        settle();
        ASSERT_EQ(asked, 1);
        ASSERT_EQ(f->Data().RecordCount, kViewRecords);
        EXPECT_EQ(shown, 0) << "no report while the records are replaced";
        EXPECT_EQ(tip, Common::GetLangText(3310));
        EXPECT_FALSE(list) << "the data list went with the files it listed";
        f->ExecFileCommand(5);
        settle();
        list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data());
        ASSERT_TRUE(list);
        report(firstRow, list);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(firstRows.join('|').toStdString(), "1010") << "channel 1 of the view's first record";
    }
    // Data files dropped on the window: the list is closed at the load's first pump.
    int pumps = 0;
    bool standing = false;
    platform::setEventPumpHook([&] {
        pumpLikeTheLoop();
        if (pumps++ == 0)
            standing = bool(list);
    });
    drop(plant, [&] { return f->Data().RecordCount == kRecords && f->Data().LoadIdle == -1; });
    platform::setEventPumpHook({});
    EXPECT_GT(pumps, 0);
    EXPECT_FALSE(standing) << "the data list stood as the data load began";
}

// The report sheet of a data list reads the list's own trend window, whichever trend window was
// active last: window 1 holds plant.ztf (40 records), window 2 other.ztf (60 records of other
// values). The sheet and its CSV name the list's file and list its records, after the other
// window was active, after the other window's marker list previewed its list, and after the
// window last active has closed.
TEST_F(ReportWindow, ADataListsSheetReadsItsOwnWindowWhicheverWasActiveLast)
{
    constexpr int32_t kOtherRecords = 60;
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString other = ztf(QStringLiteral("other.ztf"), plan(1000, kOtherRecords));
    {
        Boxes loadNotice;
        testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                            ("FILECOUNT=1\r\nFILETYPE=1\r\nINTVAL=1000\r\nNAME=" + other +
                             "\r\nSTART=0\r\nSTARTMSEC=0\r\n")
                                .toUtf8());
        frmMain::Instance()->timDoubleClick_Timer();
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return ExistingTrendWindow(2) && ExistingTrendWindow(2)->Data().RecordCount == kOtherRecords; },
            30000));
    }
    QPointer<frmScrollTime> f1 = ExistingTrendWindow(1), f2 = ExistingTrendWindow(2);
    // Each window's data list (its file command), window 1's marker list.
    const auto listOf = [](int w) { return qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(w)].data()); };
    for (frmScrollTime* f : {f1.data(), f2.data()}) {
        f->Toolbar1Button(5)->trigger();
        const int w = f->WindowNo();
        ASSERT_TRUE(QTest::qWaitFor([&] { return listOf(w) && listOf(w)->RowIndex()->count() == f->Data().RecordCount; },
                                    30000));
    }
    f1->ExecFileCommand(6);
    ASSERT_TRUE(QTest::qWaitFor([] { return frmMarkerView::Of(1) && frmMarkerView::Of(1)->isVisible(); }, 10000));
    const QPointer<frmItiran> list1 = listOf(1), list2 = listOf(2);
    const auto activate = [](QWidget* w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w, testsupport::kWaitMs);
    };
    // A click on trend window 2 from `list`, then on the list again: window 2 is the trend window
    // active last.
    const auto window2ActiveFrom = [&](frmItiran* list) {
        return activate(list) && activate(f2) &&
               QTest::qWaitFor([] { return G.CurrentGroupNo == 2; }, testsupport::kWaitMs) && activate(list);
    };

    // The sheet of `list` and its CSV: the window, file name and records they show.
    struct Shown {
        int group = 0;
        QString fileName, csvFileName;
        int32_t records = -1, csvRecords = -1;
        QString firstValue;
    };
    const auto sheetOf = [&](frmItiran* list, const QString& csvName) {
        Shown s;
        boxes.clear();
        shown = 0;
        csvAnswer = tmp.path(csvName);
        report(
            [&](frmChyouhyou& w) {
                s.group = w.GroupNo;
                s.fileName = G.Windows[w.GroupNo].WindowFileName;
                if (w.Book()) {
                    s.records = w.Book()->ListedRecords();
                    s.firstValue = w.Book()->Page(1).Rows.at(0).Value[0];
                }
                w.cmdCsvEx->click();
                w.cmdClose->click();
            },
            list);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(boxes, QStringList{Common::GetLangText(563)}) << "the CSV's end alone: " << boxes.join(u'|').toStdString();
        const QStringList lines = QString::fromUtf8(testutil::readFile(csvAnswer)).split(QStringLiteral("\r\n"));
        s.csvFileName = lines.value(0);
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("MIN:")))
                s.csvRecords = int32_t(i - 5); // records from the sixth line to the figures
        return s;
    };
    const auto expectWindow = [](const Shown& s, int group, const char* file, int32_t records, const char* first) {
        EXPECT_EQ(s.group, group);
        EXPECT_EQ(s.fileName.toStdString(), file);
        EXPECT_EQ(s.csvFileName.toStdString(), std::string("FILE NAME:") + file);
        EXPECT_EQ(s.records, records);
        EXPECT_EQ(s.csvRecords, records);
        EXPECT_EQ(s.firstValue.toStdString(), first) << "channel 1 of the first record";
    };

    {
        SCOPED_TRACE("window 2 active last");
        ASSERT_TRUE(window2ActiveFrom(list1));
        expectWindow(sheetOf(list1, QStringLiteral("one.csv")), 1, "plant.ztf", kRecords, "10");
    }
    {
        SCOPED_TRACE("window 1's marker list's calculated lines and preview, window 2 active");
        ASSERT_TRUE(window2ActiveFrom(list2));
        QStringList opened; // each dialog with the trend window and grid it works on
        {
            platform::ScopedModalHandler h([&](QDialog& d) {
                if (auto* lines = qobject_cast<ChartDialogFrame*>(&d))
                    opened << d.objectName() + QStringLiteral(" %1").arg(lines->GroupNo);
                else if (auto* preview = dynamic_cast<sumPrev*>(&d))
                    opened << QStringLiteral("sumPrev %1 ").arg(preview->WindowNo)
                                  + (preview->Grid == frmMarkerView::Of(1)->vaSpread1 ? "its list" : "another grid");
                return 0;
            });
            frmMarkerView::Of(1)->Buttons[7]->trigger();
            frmMarkerView::Of(1)->ToolbarSet(11);
        }
        EXPECT_EQ(opened.join(u'|').toStdString(), "frmCalcLineSet 1|sumPrev 1 its list");
        expectWindow(sheetOf(list2, QStringLiteral("two.csv")), 2, "other.ztf", kOtherRecords, "1010");
    }
    {
        SCOPED_TRACE("window 2, active last, closed");
        ASSERT_TRUE(window2ActiveFrom(list1));
        f2->close();
        ASSERT_TRUE(QTest::qWaitFor([] { return ExistingTrendWindow(2) == nullptr; }, 10000));
        ASSERT_TRUE(list1 && activate(list1));
        ASSERT_EQ(G.CurrentGroupNo, 2) << "the window last active has gone";
        expectWindow(sheetOf(list1, QStringLiteral("three.csv")), 1, "plant.ztf", kRecords, "10");
    }
}
