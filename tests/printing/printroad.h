#pragma once
// The program's print windows as a user reaches them, for the tests that run their prints and
// exports through the real windows: an English session at a fixed clock whose pumps let events
// run at every poll, a file opened like a user opens it in trend window 1, the PDF printer the
// current printer (after one fake printer), and the data list, the marker list, the report sheet,
// the trend window's print window and the main window's parameter list, each command run
// through the window's own button.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/gen/ztfgen.h"
#include "tests/gen/ztsgen.h"
#include "tests/support/fakeprinters.h"

#include "annotations/ui/frmMarkerView.h"
#include "common/printsettings.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmItiran.h"
#include "parameters/ui/frmParamList.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/frmChyouhyou.h"
#include "printing/ui/frmPrintSet.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <cctype>
#include <chrono>
#include <functional>
#include <string>

// A case of a table as a test's name: "the report sheet's print" -> "TheReportSheetsPrint".
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string out;
    bool up = true;
    for (const char* p = info.param.name; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            out += up ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
            up = false;
        } else if (*p == ' ') {
            up = true;
        }
    }
    return out;
}

class PrintRoadTest : public MainRoadTest {
public:
    QPointer<frmScrollTime> trend;
    QStringList answers; // the file questions before the work's own, in turn
    // The report sheet or the trend window's print window while it stands.
    std::function<void(QDialog&)> inside;

    frmItiran* openList()
    {
        trend->Toolbar1Button(5)->trigger();
        settle();
        return qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data());
    }
    // The data list's toolbar button `b`.
    void listButton(int b)
    {
        frmItiran* l = openList();
        ASSERT_TRUE(l);
        l->Buttons[size_t(b)]->trigger();
    }
    // The marker list's toolbar button `b`.
    void markerListButton(int b)
    {
        frmMarkerView* l = openMarkerList();
        ASSERT_TRUE(l);
        l->ToolbarSet(int16_t(b));
    }
    frmMarkerView* openMarkerList()
    {
        trend->ExecFileCommand(6);
        settle();
        return frmMarkerView::Of(1);
    }
    // The trend window's print command, `then` run in its print window.
    void trendPrint(std::function<void(frmPrintSet&)> then)
    {
        inside = [then](QDialog& d) {
            if (auto* w = dynamic_cast<frmPrintSet*>(&d))
                then(*w);
        };
        trend->ExecFileCommand(13);
    }
    // The data list's report command, `then` run in the report sheet.
    void report(std::function<void(frmChyouhyou&)> then)
    {
        inside = [then](QDialog& d) {
            if (auto* w = dynamic_cast<frmChyouhyou*>(&d))
                then(*w);
        };
        frmItiran* list = openList();
        ASSERT_TRUE(list);
        list->Buttons[11]->trigger();
    }
    // The main window's parameter list with a settings file opened (its file question answered
    // first), then its print.
    void paramListPrint()
    {
        openParamList();
        if (QPointer<frmParamList> w = frmParamList::Instance())
            w->btnPrnt->trigger();
    }
    void openParamList()
    {
        const QString settings = tmp.path(QStringLiteral("plant.zts"));
        gen::zts::ZtsPlan p;
        p.extension = true;
        ASSERT_TRUE(gen::zts::writeZts(settings, p));
        frmMain::Instance()->ExecToolbarCommand(2);
        QPointer<frmParamList> w = frmParamList::Instance();
        ASSERT_TRUE(w);
        answers = {settings};
        w->btnOpen->trigger();
    }

protected:
    static constexpr int kPdfPrinter = 1; // the built-in PDF printer, after the laser

    void SetUp() override
    {
        MainRoadTest::SetUp();
        datalist::ResetDataListSlots();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        G.MsgShow = 1;
        platform::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(13, 45, 10)); });
        // Every poll pumps: a small file's work lets events run as often as a large one's.
        platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    }
    // A plant's file: 13 channels of `records` records 10 s apart from 2024-01-05 8:00.
    static gen::ZtfPlan plantPlan(int32_t records)
    {
        gen::ZtfPlan s;
        s.setStart(2024, 1, 5, 8, 0, 0);
        s.interval = 10;
        s.instrumentName = QStringLiteral("REC");
        gen::addFixedChannels(s, 13, QStringLiteral("TAG"));
        s.setRecords(records, [](int32_t r, int32_t c) { return gen::fixedSample(10 * (c + 1) + (r % 97) / 10.0); });
        return s;
    }
    // The file opened in trend window 1; the PDF printer current, and the print settings its.
    void openPlant(const gen::ZtfPlan& plan)
    {
        {
            Boxes loadNotice;
            openLikeAUser({ztf(QStringLiteral("plant.ztf"), plan)});
        }
        trend = ScrollTM::ExistingTrendWindow(1);
        ASSERT_TRUE(trend);
        G.CurrentGroupNo = 1;
        testsupport::useOnePrinter(tmp.path(QStringLiteral("laser.pdf")));
        platform::SetCurrentPrinter(kPdfPrinter);
        etc::InitPrintSettings();
        G.PrintSettings.PrinterIndex = kPdfPrinter;
        G.PrintSettings.PrinterName = platform::Printers::DeviceName(kPdfPrinter);
    }
    void TearDown() override
    {
        platform::setEventPumpHook({});
        platform::setEventPumpPeriod(std::nullopt);
        platform::setFileDialogHandler({});
        platform::setClock({});
        platform::resetPrinters();
        G.PrintSettings = PrintSettingsRecord{};
        SPRDprint::PdfMode = 0;
        if (frmParamList* w = frmParamList::Instance())
            delete w;
        datalist::ResetDataListSlots();
        MainRoadTest::TearDown();
    }
};
