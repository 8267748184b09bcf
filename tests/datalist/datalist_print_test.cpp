// Printing the data list as a user reaches it: the toolbar's print setup, print and PDF buttons
// of a list opened from a trend window through the program's registration, on fake printers
// that write PDFs, read back with pdftotext and pdfinfo.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/datalist/listplan.h"
#include "tests/support/waits.h"

#include "common/helpers.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmDataListFilterDialog.h"
#include "datalist/ui/frmItiran.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "printing/ui/SPRDprint.h"
#include "trend/interaction/ui/cursorreadout.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <optional>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kRecords = 30;

// Records 1..30 a second apart from 2024-01-05 08:00:00; channel 2 in alarm at records 5, 12
// and 20.
gen::ZtfPlan plan()
{
    return listPlan(2, kRecords, [](int32_t r, int32_t c) {
        const int32_t record = r + 1;
        gen::Sample x = gen::fixedSample(c == 0 ? record / 10.0 : 50.0);
        if (c == 1 && (record == 5 || record == 12 || record == 20))
            x.alarm12 = gen::alarmByte(1, 0);
        return x;
    });
}

QString timeOf(int record) { return QStringLiteral("8:00:%1").arg(record - 1, 2, 10, QLatin1Char('0')); }

class DataListPrint : public MainRoadTest {
protected:
    QString pdfAnswer, savedFont;
    std::function<void(SPRDprint&)> settingsDialog; // answers the print-settings dialog

    void SetUp() override
    {
        MainRoadTest::SetUp();
        datalist::ResetDataListSlots();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        savedFont = UIFontName; // the language file's font, as a user prints in it
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) {
            return pdfAnswer.isEmpty() ? QStringList{} : QStringList{pdfAnswer};
        });
        platform::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(13, 45, 10)); });
        {
            Boxes loadNotice;
            openLikeAUser({ztf(QStringLiteral("plant.ztf"), plan())});
        }
        ASSERT_NE(ExistingTrendWindow(1), nullptr);
        useFakes(true);
        etc::InitPrintSettings(); // Laser B (the default), A4 landscape
        G.PrintSettings.PrinterIndex = 1;
    }
    void TearDown() override
    {
        platform::setFileDialogHandler({});
        platform::setEventPumpHook({});
        platform::setClock({});
        platform::resetPrinters();
        UIFontName = savedFont;
        G.PrintSkipCount = 0;
        G.PrintSettings = PrintSettingsRecord{};
        datalist::ResetDataListSlots();
        MainRoadTest::TearDown();
    }
    void useFakes(bool any)
    {
        platform::FakePrinterSetup s;
        if (any)
            for (const QString& n : {QStringLiteral("Laser A"), QStringLiteral("Laser B")}) {
                platform::FakePrinter f;
                f.name = n;
                f.isDefault = n.endsWith('B');
                f.outputFile = printed(n);
                s.printers.push_back(f);
            }
        s.pdfPrinter = any;
        platform::setFakePrinters(s);
    }
    QString printed(const QString& printer) { return tmp.path(QString(printer).replace(' ', '_') + QStringLiteral(".pdf")); }
    frmItiran* openList()
    {
        ExistingTrendWindow(1)->ExecFileCommand(5);
        settle();
        return qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data());
    }
    // A toolbar button clicked; message boxes are kept, the settings dialog answered.
    QStringList click(frmItiran& list, int button)
    {
        Boxes boxes;
        platform::ScopedModalHandler inner([&](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                boxes.texts << box->MessageLabel()->text();
                box->Button(0)->click();
            } else if (auto* s = dynamic_cast<SPRDprint*>(&d)) {
                EXPECT_FALSE(s->Frame1->isVisibleTo(s)) << "the print range is not offered";
                for (int t = 1; t <= 3; ++t)
                    EXPECT_FALSE(s->SSTab1->isTabVisible(t)) << t;
                if (settingsDialog)
                    settingsDialog(*s);
                else
                    s->Command1->click();
            } else if (auto* f = dynamic_cast<frmDataListFilterDialog*>(&d)) {
                f->chkFilterEnabled->setChecked(true);
                f->chkDataEnabled->setChecked(false);
                f->chkPeriodEnabled->setChecked(false);
                f->cboAlarmChanel->setCurrentIndex(1);
                f->optAlarmFilterOn->setChecked(true);
                f->cmdOK->click();
            }
            return 0;
        });
        list.Buttons[size_t(button)]->trigger();
        EXPECT_TRUE(list.vaSpread1->TextTips()) << "tips back on after button " << button;
        return boxes.texts;
    }
    // The words of a PDF's pages.
    static QStringList words(const QString& pdf, int page = 0)
    {
        QStringList out;
        for (const auto& w : testutil::pdfWords(pdf))
            if (page == 0 || w.page == page)
                out << w.text;
        return out;
    }
};

} // namespace

TEST_F(DataListPrint, PrintSetupCopiesTheSettingsIntoTheGridsOwnPrintProperties)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    platform::GridPrintProperties& p = list->vaSpread1->PrintProps;
    PrintSettingsRecord& s = G.PrintSettings;
    s.HeaderFontName = QStringLiteral("Sans");
    s.HeaderFontSize = 11;
    s.HeaderLeft = QStringLiteral("L");
    s.HeaderCenter = QStringLiteral("C");
    s.HeaderRight = QStringLiteral("R");
    s.FooterFontName = QStringLiteral("Serif");
    s.FooterFontSize = 9;
    s.FooterRight = QStringLiteral("f");
    s.MarginTop = 100;
    s.MarginLeft = 200;
    s.MarginBottom = 300;
    s.MarginRight = 400;
    s.Orientation = 1;
    struct Case {
        int16_t bold, italic;
        const char* style; // nullptr: the code string stays as it was
    } cases[] = {{0, 0, "/fb0/fi0/fu0/fk0"},  {0, -1, "/fb0/fi1/fu0/fk0"}, {-1, 0, "/fb1/fi0/fu0/fk0"},
                 {-1, -1, "/fb1/fi1/fu0/fk0"}, {1, 0, nullptr},            {0, 2, nullptr},
                 {-2, -1, nullptr}};
    for (const Case& c : cases) {
        p.PrintHeader = QStringLiteral("old header");
        p.PrintFooter = QStringLiteral("old footer");
        s.HeaderBold = c.bold;
        s.HeaderItalic = c.italic;
        s.FooterBold = c.italic; // the footer's pair mirrored
        s.FooterItalic = c.bold;
        EXPECT_TRUE(click(*list, 5).isEmpty());
        if (c.style) {
            EXPECT_EQ(p.PrintHeader, QStringLiteral("/fn\"Sans\"/fz\"11\"") + c.style + "/lL/cC/rR") << c.bold << c.italic;
            EXPECT_TRUE(p.PrintFooter.startsWith(QStringLiteral("/fn\"Serif\"/fz\"9\"/fb%1/fi%2/fu0/fk0")
                                                     .arg(c.italic ? 1 : 0)
                                                     .arg(c.bold ? 1 : 0)))
                << p.PrintFooter.toStdString();
            EXPECT_TRUE(p.PrintFooter.endsWith("/l/c/rf"));
        } else {
            EXPECT_EQ(p.PrintHeader, QStringLiteral("old header")) << c.bold << c.italic;
            EXPECT_EQ(p.PrintFooter, QStringLiteral("old footer")) << c.bold << c.italic;
        }
    }
    // Header and footer are judged each by its own pair.
    p.PrintHeader = QStringLiteral("old header");
    p.PrintFooter = QStringLiteral("old footer");
    s.HeaderBold = s.HeaderItalic = 0;
    s.FooterBold = 1;
    s.FooterItalic = 0;
    click(*list, 5);
    EXPECT_TRUE(p.PrintHeader.startsWith(QStringLiteral("/fn\"Sans\"")));
    EXPECT_EQ(p.PrintFooter, QStringLiteral("old footer"));
    s.HeaderItalic = 3;
    s.FooterBold = -1;
    click(*list, 5);
    EXPECT_TRUE(p.PrintHeader.startsWith(QStringLiteral("/fn\"Sans\"")));
    EXPECT_TRUE(p.PrintFooter.startsWith(QStringLiteral("/fn\"Serif\"")));
    p.PrintHeader = QStringLiteral("old header");
    click(*list, 5);
    EXPECT_EQ(p.PrintHeader, QStringLiteral("old header"));
    EXPECT_EQ(p.Printorientation, 1);
    EXPECT_EQ(p.PrintMarginTop, 100);
    EXPECT_EQ(p.PrintMarginLeft, 200);
    EXPECT_EQ(p.PrintMarginBottom, 300);
    EXPECT_EQ(p.PrintMarginRight, 400);
    EXPECT_TRUE(p.PrintGrid);
    EXPECT_EQ(p.PrintType, 0);
    EXPECT_EQ(p.Col, 1);
    EXPECT_EQ(p.Col2, 3);
    EXPECT_EQ(p.Row, 1);
    EXPECT_EQ(p.Row2, kRecords);

    // Type 1: columns 1 to 7 of the selected rows.
    s.PrintType = 1;
    list->vaSpread1->SelectBlock(2, 4, 3, 9);
    click(*list, 5);
    EXPECT_EQ(p.PrintType, 1);
    EXPECT_EQ(p.Col, 1);
    EXPECT_EQ(p.Col2, 7);
    EXPECT_EQ(p.Row, 4);
    EXPECT_EQ(p.Row2, 9);
    // Type 3: the page range in order.
    s.PrintType = 3;
    s.PageStart = 5;
    s.PageEnd = 2;
    click(*list, 5);
    EXPECT_EQ(p.PrintType, 3);
    EXPECT_EQ(p.PrintPageStart, 2);
    EXPECT_EQ(p.PrintPageEnd, 5);

    // Cancel keeps every property; the settings stay as they were.
    const platform::GridPrintProperties before = p;
    s.MarginTop = 999;
    s.PrintType = 0;
    settingsDialog = [](SPRDprint& d) { d.Command2->click(); };
    EXPECT_TRUE(click(*list, 5).isEmpty());
    EXPECT_EQ(s.DialogCancelled, -1);
    EXPECT_EQ(p.PrintMarginTop, before.PrintMarginTop);
    EXPECT_EQ(p.PrintType, 3);
    EXPECT_EQ(p.PrintHeader, before.PrintHeader);
    EXPECT_EQ(p.PrintPageStart, 2);
    // Nothing printed.
    EXPECT_FALSE(QFile::exists(printed("Laser B")));
    EXPECT_FALSE(QFile::exists(printed("Laser A")));
}

TEST_F(DataListPrint, WithoutPrintersTheCommandsWarnAndEnd)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    useFakes(false);
    const platform::GridPrintProperties before = list->vaSpread1->PrintProps;
    bool dialogShown = false;
    settingsDialog = [&](SPRDprint& d) {
        dialogShown = true;
        d.Command1->click();
    };
    for (int b : {5, 7})
        EXPECT_EQ(click(*list, b), QStringList{Common::GetLangText(564)}) << b;
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(list->vaSpread1->PrintProps.PrintHeader, before.PrintHeader);
    // Without the PDF printer either: its own warning.
    const QStringList pdf = click(*list, 10);
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_TRUE(pdf[0].startsWith(Common::GetLangText(706))) << pdf[0].toStdString();
}

TEST_F(DataListPrint, PrintsTheListedRowsWithHeaderAndFooter)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->ListFileProperties);
    ASSERT_EQ(list->ListFileProperties->size(), 1u);

    // Every third row: records 1, 4, 7 ... 28.
    G.PrintSkipCount = 2;
    EXPECT_TRUE(click(*list, 7).isEmpty());
    const QString out = printed("Laser B");
    ASSERT_TRUE(QFile::exists(out));
    QStringList w = words(out);
    for (int r = 1; r <= kRecords; ++r)
        EXPECT_EQ(w.contains(timeOf(r)), (r - 1) % 3 == 0) << r;
    const int pages = testutil::pdfInfo(out).pages;
    ASSERT_GE(pages, 1);
    EXPECT_TRUE(w.contains(QStringLiteral("%1/%1").arg(pages)));
    // The header: print time, the one data file, computer and user; a file-list page.
    const QString page1 = testutil::pdfPageWords(testutil::pdfWords(out), 1);
    EXPECT_TRUE(page1.contains(QStringLiteral("2024/05/31 13:45:10"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("plant.ztf"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(Common::GetLangText(991) + QStringLiteral(" : ") + Win32API::GetMachineName()));
    EXPECT_TRUE(page1.contains(Common::GetLangText(992) + QStringLiteral(" : ") + Win32API::GetLoginUserName()));
    EXPECT_TRUE(words(out, 1).contains(QStringLiteral("TAG1")));
    EXPECT_TRUE(words(out, 1).contains(QStringLiteral("TAG2")));
    EXPECT_GE(pages, 2) << "a page of the data files follows";
    EXPECT_TRUE(testutil::pdfText(out, pages, pages).contains(QStringLiteral("plant.ztf")));

    // A filter: its three rows only.
    G.PrintSkipCount = 0;
    click(*list, 13);
    ASSERT_EQ(list->RowIndex()->count(), 3);
    QFile::remove(out);
    EXPECT_TRUE(click(*list, 7).isEmpty());
    w = words(out);
    for (int r = 1; r <= kRecords; ++r)
        EXPECT_EQ(w.contains(timeOf(r)), r == 5 || r == 12 || r == 20) << r;
    EXPECT_EQ(list->RowIndex()->count(), 3) << "printing leaves the list's rows alone";
    EXPECT_FALSE(QFile::exists(printed("Laser A")));
}

// Each listed row is numbered on paper as the list numbers it on the screen (the chart point of
// its record), between the cursors and under a filter alike, not 1, 2, 3 ...
TEST_F(DataListPrint, RowsPrintTheNumbersTheListShows)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    frmScrollTime* trend = ExistingTrendWindow(1);
    ASSERT_NE(trend, nullptr);
    const QString out = printed("Laser B");
    // The whole numbers left of the time column's title, page by page, top down.
    auto printedNumbers = [&] {
        const auto all = testutil::pdfWords(out);
        const QString timeTitle = list->vaSpread1->grid()->text(1, 0).split(QRegularExpression(QStringLiteral("\\s+"))).first();
        QStringList numbers;
        for (int page = 1; page <= testutil::pdfInfo(out).pages; ++page) {
            double column1 = 0;
            for (const auto& w : all)
                if (w.page == page && w.text == timeTitle)
                    column1 = w.xMin;
            std::vector<std::pair<double, QString>> found;
            for (const auto& w : all)
                if (w.page == page && w.xMax < column1 && QRegularExpression(QStringLiteral("^[0-9]+$")).match(w.text).hasMatch())
                    found.emplace_back(w.yMin, w.text);
            std::sort(found.begin(), found.end());
            for (const auto& [y, t] : found)
                numbers << t;
        }
        return numbers;
    };
    auto shownNumbers = [&] {
        QStringList numbers;
        for (int r = 1; r <= list->RowIndex()->count(); ++r)
            numbers << list->vaSpread1->grid()->headerData(r - 1, Qt::Vertical, Qt::DisplayRole).toString();
        return numbers;
    };

    // Between the cursors: records 14 to 21.
    for (const auto& [ab, pos] : {std::pair{1, 13}, std::pair{2, 21}}) {
        trend->Data().MarkerPos[size_t(ab)] = pos;
        ScrollTM::PlaceMarkerLines(*trend);
        ScrollTM::MarkABset(*trend, int16_t(ab), pos);
    }
    click(*list, 2);
    ASSERT_EQ(list->RowIndex()->count(), 8);
    EXPECT_EQ(shownNumbers().first(), QStringLiteral("14"));
    QFile::remove(out);
    EXPECT_TRUE(click(*list, 7).isEmpty());
    EXPECT_EQ(printedNumbers(), shownNumbers());

    // Every record again, under the filter: records 5, 12 and 20.
    click(*list, 1);
    click(*list, 13);
    ASSERT_EQ(list->RowIndex()->count(), 3);
    QFile::remove(out);
    EXPECT_TRUE(click(*list, 7).isEmpty());
    EXPECT_EQ(printedNumbers(), (QStringList{"5", "12", "20"}));
    EXPECT_EQ(printedNumbers(), shownNumbers());
}

// The PDF's text holds every digit its page shows in the language file's font, in any session:
// the 12-point header line, the channel titles and values in exponent form.
TEST_F(DataListPrint, ThePdfTextHoldsEveryDigitOfTheHeaderTitlesAndExponents)
{
    ExistingTrendWindow(1)->Data().ChannelTable[2].FormatCode = 3; // two decimals in the exponent form
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    const QString exponent = list->vaSpread1->grid()->text(3, 1);
    ASSERT_TRUE(exponent.contains(QStringLiteral("E+"))) << exponent.toStdString();
    pdfAnswer = tmp.path(QStringLiteral("digits.pdf"));
    EXPECT_TRUE(click(*list, 10).isEmpty());
    const QString page1 = testutil::pdfPageWords(testutil::pdfWords(pdfAnswer), 1);
    for (const QString& shown : {QStringLiteral("2024/05/31 13:45:10"), QStringLiteral("TAG1"), QStringLiteral("TAG2"),
                                 exponent, timeOf(1)})
        EXPECT_TRUE(page1.contains(shown)) << shown.toStdString() << " in " << page1.toStdString();
}

TEST_F(DataListPrint, TwoDataFilesGiveNoFileNameInTheHeaderAndAPageOfBoth)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    auto files = std::make_shared<FilePropertyCollection>();
    for (const QString& n : {QStringLiteral("/data/line_1/one.ztf"), QStringLiteral("two.ztf")}) {
        auto p = std::make_shared<clsDataFileProperty>();
        p->DataFileName = n;
        files->push_back(p);
    }
    static_cast<FilePropertyReceiver*>(list)->SetFileProperty(files);
    EXPECT_TRUE(click(*list, 7).isEmpty());
    const QString out = printed("Laser B");
    const auto all = testutil::pdfWords(out);
    const int pages = testutil::pdfInfo(out).pages;
    ASSERT_GE(pages, 2);
    const QString page1 = testutil::pdfPageWords(all, 1);
    EXPECT_FALSE(page1.contains(QStringLiteral("one.ztf")));
    EXPECT_FALSE(page1.contains(QStringLiteral("two.ztf")));
    EXPECT_TRUE(page1.contains(QStringLiteral("2024/05/31 13:45:10")));
    const QString last = testutil::pdfPageWords(all, pages);
    EXPECT_TRUE(last.contains(QStringLiteral("/data/line_1/one.ztf"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("two.ztf")));
    for (int pg = 1; pg <= pages; ++pg)
        EXPECT_TRUE(testutil::pdfPageWords(all, pg).contains(QStringLiteral("%1/%2").arg(pg).arg(pages))) << pg;

    // Without file properties: no file page.
    static_cast<FilePropertyReceiver*>(list)->SetFileProperty(nullptr);
    QFile::remove(out);
    click(*list, 7);
    EXPECT_EQ(testutil::pdfInfo(out).pages, pages - 1);
}

TEST_F(DataListPrint, PdfRunsOnceOnThePdfPrinterAndKeepsTheUsersPrinter)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    G.PrintSettings.PrinterIndex = 0; // the user chose Laser A
    G.PrintSettings.PrinterName = QStringLiteral("Laser A");
    // Cancel in the PDF file dialog: nothing at all.
    pdfAnswer.clear();
    EXPECT_TRUE(click(*list, 10).isEmpty());
    EXPECT_FALSE(QFile::exists(printed("Laser A")));
    pdfAnswer = tmp.path(QStringLiteral("list.pdf"));
    EXPECT_TRUE(click(*list, 10).isEmpty());
    ASSERT_TRUE(QFile::exists(pdfAnswer));
    EXPECT_TRUE(words(pdfAnswer).contains(timeOf(kRecords)));
    EXPECT_EQ(G.PrintSettings.PrinterIndex, 0);
    EXPECT_EQ(G.PrintSettings.PrinterName, QStringLiteral("Laser A"));
    EXPECT_FALSE(QFile::exists(printed("Laser A")));
    // The print command prints on the chosen printer again.
    QFile::remove(pdfAnswer);
    EXPECT_TRUE(click(*list, 7).isEmpty());
    EXPECT_TRUE(QFile::exists(printed("Laser A")));
    EXPECT_FALSE(QFile::exists(pdfAnswer));
    EXPECT_FALSE(QFile::exists(printed("Laser B")));
}

// The trend window whose records a list print reads is neither closed nor given new files
// while the print pumps events: a file dropped meanwhile loads once the print is over;
// afterwards the window closes as usual.
TEST_F(DataListPrint, TheTrendWindowWaitsForARunningListPrint)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    QPointer<frmScrollTime> trend(ExistingTrendWindow(1));
    ASSERT_TRUE(trend);
    const QString other = ztf(QStringLiteral("other.ztf"), listPlan(2, 12, [](int32_t, int32_t) {
        return gen::fixedSample(20.0);
    }));
    bool closed = true;
    int injected = 0;
    platform::setEventPumpHook([&] {
        if (trend && MainSUB::ProgressWindows[1] && injected == 0) {
            ++injected;
            closed = trend->close();
            trend->DropFiles({other});
        }
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(click(*list, 7).isEmpty());
    platform::setEventPumpHook({});
    EXPECT_EQ(injected, 1);
    EXPECT_FALSE(closed) << "closing waits for the print";
    ASSERT_TRUE(trend);
    const QStringList w = words(printed("Laser B"));
    EXPECT_TRUE(w.contains(timeOf(kRecords)));
    EXPECT_EQ(trend->Data().RecordCount, kRecords) << "the print read the window's own records";
    {
        Boxes verified;
        QElapsedTimer t;
        t.start();
        while (G.Windows[1].WindowFileName != u"other.ztf" && t.elapsed() < 30000) {
            settle();
            QThread::msleep(5);
        }
        (void)QTest::qWaitFor([trend] { return trend->Data().LoadIdle == -1; }, testsupport::kWaitMs);
    }
    EXPECT_EQ(trend->Data().LoadIdle, -1) << "the window's commands are back";
    EXPECT_EQ(trend->Data().RecordCount, 12) << "the drop loaded once the print was over";
    EXPECT_TRUE(trend->close());
}

// From inside a running print: a second print, the filter, print setup, a rebuild from the trend
// window and the list's close, then (second round) the list unloaded as well. The commands are
// refused and the close waits: the document holds every row, and the list closes afterwards.
// An unload is a deletion of the list: the print stops at its next pump and leaves no document,
// and the list goes once the run has let go.
TEST_F(DataListPrint, CommandsArrivingWhileAPrintRunsWaitForIt)
{
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    const auto everyPoll = qScopeGuard([] { platform::setEventPumpPeriod(std::nullopt); });
    for (const bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "the list closed and unloaded" : "the list closed");
        QFile::remove(printed("Laser B"));
        frmItiran* list = openList();
        ASSERT_NE(list, nullptr);
        QPointer<frmItiran> alive(list);
        int injected = 0;
        QStringList late;
        platform::setEventPumpHook([&] {
            // The print's busy window is up: the run is on the stack.
            if (alive && MainSUB::ProgressWindows[1] && injected == 0) {
                ++injected;
                platform::ScopedModalHandler any([&](QDialog& d) {
                    late << d.metaObject()->className();
                    return 0;
                });
                alive->Buttons[7]->trigger();
                alive->Buttons[13]->trigger();
                alive->Buttons[5]->trigger();
                alive->CircleRechange();
                alive->close();
                if (unload) {
                    MainSUB::UnloadWindow(MainSUB::DataListWindows[1]);
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            }
            QCoreApplication::processEvents();
        });
        EXPECT_TRUE(click(*list, 7).isEmpty());
        platform::setEventPumpHook({});
        EXPECT_EQ(injected, 1);
        EXPECT_TRUE(late.isEmpty()) << late.join(' ').toStdString() << ": no dialog of a refused command";
        ASSERT_TRUE(alive) << "the list outlives the run that reads it";
        EXPECT_EQ(alive->RowIndex()->count(), kRecords) << "the filter did not run into the print";
        if (unload) {
            EXPECT_FALSE(QFile::exists(printed("Laser B"))) << "no document of a stopped print";
        } else {
            // One document with every row.
            const QStringList w = words(printed("Laser B"));
            EXPECT_TRUE(w.contains(timeOf(1)));
            EXPECT_TRUE(w.contains(timeOf(kRecords)));
        }
        // Afterwards the deferred close or unload goes through.
        for (int i = 0; i < 3; ++i) {
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        (void)QTest::qWaitFor([&alive] { return !alive; }, testsupport::kWaitMs);
        EXPECT_FALSE(alive);
        EXPECT_EQ(TrendData(1).DataListOpen, 0);
    }
}
