// A pen's values read at its points, as a user reaches every window that shows them from the trend
// window's commands: the data list's rows, its CSV, its print and its value filter, the report
// sheet, the bar graph at the cursors and the replay's bars. Where the chart plots percents of a
// pen's own range (double and multi scale), they read the values themselves: on a range far
// narrower than the values' distance from it, the percents keep none of their digits.
#include "tests/tools/penscalesfixture.h"

#include "common/globals.h"
#include "common/printsettings.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/windows.h"
#include "datalist/clsDataListFilter.h"
#include "datalist/clsDataListIndexCollection.h"
#include "datalist/listexport.h"
#include "datalist/listsource.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmDataListFilterDialog.h"
#include "datalist/ui/frmItiran.h"
#include "platform/chart/chart2d.h"
#include "platform/printer/printers.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/time/valueformat.h"
#include "printing/reportsheet.h"
#include "printing/reportsource.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/frmChyouhyou.h"
#include "tests/support/fakeprinters.h"
#include "tests/support/testutil.h"
#include "tools/ui/frmRenzokuForm.h"
#include "tools/replay.h"
#include "trend/interaction/seriesstats.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// What each window shows of EXA's values.
struct Seen {
    std::vector<std::string> list, csv, printed, sheet, filtered, bars, replay;
};

class PointValuesTest : public PenScalesTest {
protected:
    void SetUp() override
    {
        PenScalesTest::SetUp();
        datalist::ResetDataListSlots();
        pdf = tmp.path(QStringLiteral("laser.pdf"));
        testsupport::useOnePrinter(pdf);
        etc::InitPrintSettings();
        platform::setDesktopOpener([](const QString&) { return true; });
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) { return QStringList{answer}; });
        G.ShowHiddenTools = true; // the report sheet's button
    }
    void TearDown() override
    {
        G.ShowHiddenTools = false;
        platform::setDesktopOpener({});
        platform::setFileDialogHandler({});
        platform::resetPrinters();
        G.PrintSettings = PrintSettingsRecord{};
        datalist::ResetDataListSlots();
        PenScalesTest::TearDown();
    }
    QString pdf, answer;

    // A message box (an export's "done") answered by its first button.
    static bool box(QDialog& d)
    {
        auto* b = qobject_cast<frmMessageBox*>(&d);
        if (b)
            b->Button(0)->click();
        return b != nullptr;
    }
    // Field `at` (0-based) of a CSV line, its quotes taken off.
    static QString csvField(const QString& line, int at)
    {
        QStringList fields{QString()};
        bool quoted = false;
        for (QChar c : line) {
            if (c == u'"')
                quoted = !quoted;
            else if (c == u',' && !quoted)
                fields << QString();
            else
                fields.last() += c;
        }
        return fields.value(at);
    }
    // The value texts (one mantissa decimal) of a text, in order.
    static std::vector<std::string> valuesIn(const QString& text)
    {
        static const QRegularExpression value(QStringLiteral("-?\\d[.,]\\dE[-+]\\d\\d"));
        std::vector<std::string> out;
        for (auto it = value.globalMatch(text); it.hasNext();)
            out.push_back(it.next().captured().toStdString());
        return out;
    }
    Seen seen(frmScrollTime& f)
    {
        Seen s;
        const int16_t w = f.WindowNo();
        G.CurrentGroupNo = w;
        f.ExecFileCommand(5);
        settle();
        auto* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(w)].data());
        EXPECT_NE(list, nullptr);
        if (!list)
            return s;
        for (int row = 1; row <= 40; ++row) {
            list->FillRows({row, 1, platform::VirtualRequest::Top});
            s.list.push_back(list->vaSpread1->grid()->text(2, row).toStdString());
        }
        // Its CSV: the value field of each row.
        answer = tmp.path(QStringLiteral("list.csv"));
        {
            platform::ScopedModalHandler h([](QDialog& d) { return box(d) ? 0 : int(QDialog::Accepted); });
            list->ExecToolbarCommand(8);
            settle();
        }
        const QStringList lines = QString::fromUtf8(testutil::readFile(answer)).split(QStringLiteral("\r\n"));
        for (int r = 1; r <= 40 && r < lines.size(); ++r)
            s.csv.push_back(csvField(lines[r], 2).toStdString());
        // Its print: the values of the first page.
        answer = tmp.path(QStringLiteral("list.pdf"));
        {
            platform::ScopedModalHandler h([](QDialog& d) {
                if (auto* p = qobject_cast<SPRDprint*>(&d))
                    p->Command1->click();
                else
                    box(d);
                return 0;
            });
            list->Buttons[10]->trigger();
            settle();
        }
        s.printed = valuesIn(QFile::exists(answer) ? testutil::pdfText(answer, 1, 1) : QString());
        // The report sheet: its first page's rows and its MIN, MAX and AVE.
        {
            platform::ScopedModalHandler h([&](QDialog& d) {
                if (auto* sheet = qobject_cast<frmChyouhyou*>(&d)) {
                    sheet->show();
                    settle();
                    if (sheet->Book() && sheet->PageCount >= 1) {
                        const report::ReportPage p = sheet->Book()->Page(1);
                        for (const report::ReportRow& row : p.Rows)
                            s.sheet.push_back(row.Value[0].toStdString());
                        for (const auto* t : {&p.MinText, &p.MaxText, &p.AveText})
                            s.sheet.push_back((*t)[0].toStdString());
                    }
                    sheet->cmdClose->click();
                } else {
                    box(d);
                }
                return 0;
            });
            list->Buttons[11]->trigger();
            settle();
        }
        // The value filter from 1.0E-05 to 2.0E-05: the rows it keeps; then switched off.
        for (bool on : {true, false}) {
            platform::ScopedModalHandler h([&](QDialog& d) {
                auto* fd = qobject_cast<frmDataListFilterDialog*>(&d);
                if (!fd) {
                    box(d);
                    return 0;
                }
                fd->show();
                settle();
                if (fd->chkFilterEnabled->isChecked() != on)
                    fd->chkFilterEnabled->click();
                if (!fd->chkDataEnabled->isChecked())
                    fd->chkDataEnabled->click();
                for (QCheckBox* c : {fd->chkAlarmEnabled, fd->chkPeriodEnabled})
                    if (c->isChecked())
                        c->click();
                fd->cboDataChanel->setCurrentIndex(0);
                fd->txtDataMinFilter->setText(local("1.0E-05"));
                fd->txtDataMaxFilter->setText(local("2.0E-05"));
                QTest::keyClick(fd->txtDataMaxFilter, Qt::Key_Return);
                return fd->result();
            });
            list->Buttons[13]->trigger();
            settle();
            if (!on)
                break;
            s.filtered.push_back(std::to_string(list->vaSpread1->grid()->rowCount()));
            for (int row = 1; row <= 5; ++row) {
                list->FillRows({row, 1, platform::VirtualRequest::Top});
                s.filtered.push_back(list->vaSpread1->grid()->text(2, row).toStdString());
            }
        }
        EXPECT_EQ(list->vaSpread1->grid()->rowCount(), f.Data().RecordCount) << "the filter switched off";
        list->close();
        settle();
        // The bar graph at cursors A and B.
        f.Data().MarkerPos[1] = 7;
        f.Data().MarkerPos[2] = 130;
        ScrollTM::PlaceMarkerLines(f);
        // As a click on the chart sets each cursor.
        for (auto [ab, at] : {std::pair{1, 7}, std::pair{2, 130}}) {
            ScrollTM::MarkABset(f, int16_t(ab), at);
            ScrollTM::SetBarValues(f, int16_t(ab), 0, at);
        }
        for (int ab : {1, 2})
            s.bars.push_back(etc::FormatValueText(f.BarChart().y(ab, 1), f.Data().ChannelTable[1].FormatCode).toStdString());
        // The replay's bars at its left edge, after two steps.
        TrendWindowData& d = f.Data();
        d.BarPanelPosition = 3;
        d.BarPanelKind = 0;
        platform::ScopedModalHandler h([&](QDialog& dlg) {
            auto* r = dynamic_cast<frmRenzokuForm*>(&dlg);
            if (!r)
                return box(dlg), 1;
            r->show();
            r->resize(1000, 700);
            r->Start1->trigger();
            r->Engine().Timer1Tick();
            r->Engine().Timer1Tick();
            s.replay.push_back(etc::FormatValueText(r->Chart2D1[1]->chart().y(1, 1), d.ChannelTable[1].FormatCode).toStdString());
            r->reject();
            return r->result();
        });
        f.ExecFileCommand(12);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        return s;
    }
};

} // namespace

// EXA's values read alike in single, double and multi scale on a range far narrower than their
// distance from it (1E+15 .. 1.000000000000001E+15): in the data list, its CSV, its print and its
// value filter, the report sheet, the bar graph and the replay's bars; not the percents of that
// range turned back, which read 0.0E+00.
TEST_F(PointValuesTest, EveryWindowReadsTheValuesOnAnyRange)
{
    frmScrollTime* f = openKeepingBoxes(ztf(QStringLiteral("points.ztf"), exaSinePlan()));
    ASSERT_NE(f, nullptr);
    messages.clear();
    const Seen single = seen(*f);
    // Single scale reads the file: record 1 (sin 0) is 1.5E-05, and nothing reads 0.
    ASSERT_EQ(single.list.size(), 40u);
    EXPECT_EQ(single.list[0], column("1.5E-05"));
    for (const auto* part : {&single.list, &single.csv, &single.printed, &single.sheet, &single.bars, &single.replay}) {
        EXPECT_FALSE(part->empty());
        for (const std::string& t : *part)
            EXPECT_NE(t, column("0.0E+00"));
    }
    EXPECT_EQ(single.csv, single.list);
    EXPECT_GT(std::stoi(single.filtered.at(0)), 100);
    EXPECT_LT(std::stoi(single.filtered.at(0)), 600);

    pens(*f, [](frmRECSUB& p) {
        p.Command3[1]->click();
        editCell(*p.vaSpread1, pens::kColLow, 1, Key::Return, local("1.0E+15"));
        editCell(*p.vaSpread1, pens::kColHigh, 1, Key::Return, local("1.000000000000001E+15"));
        p.Command1->click();
    });
    const TrendWindowData& d = f->Data();
    ASSERT_EQ(d.YAxisMode, -1);
    ASSERT_EQ(numberOf(d.PenSettings.ScaleHigh[1]), 1.000000000000001e15);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const Seen twice = seen(*f);
    multiScaleTable(*f, [](frmMultiScaleSet& table) { table.cmdOK->click(); });
    ASSERT_EQ(d.MultiScaleTable.ScaleType, 2);
    ASSERT_EQ(numberOf(d.PenSettings.ScaleHigh[1]), 1.000000000000001e15);
    const Seen multi = seen(*f);
    for (const auto& [name, run] : {std::pair{"double", &twice}, std::pair{"multi", &multi}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run->list, single.list) << "the data list";
        EXPECT_EQ(run->csv, single.csv) << "its CSV";
        EXPECT_EQ(run->printed, single.printed) << "its print";
        EXPECT_EQ(run->filtered, single.filtered) << "its value filter";
        EXPECT_EQ(run->sheet, single.sheet) << "the report sheet";
        EXPECT_EQ(run->bars, single.bars) << "the bar graph";
        EXPECT_EQ(run->replay, single.replay) << "the replay's bars";
    }
}

// A pen's values read a block at a time, as the walks over the records read them (forwards,
// backwards, by jumps, past the last record), are the values each point read alone gives, in
// every scale type; and the data list's CSV of every row and the report sheet's CSV are the same
// bytes in single, double and multi scale.
TEST_F(PointValuesTest, AWalkReadsEveryValueAsThePointAloneReadsIt)
{
    frmScrollTime* f = openKeepingBoxes(ztf(QStringLiteral("walk.ztf"), exaSinePlan()));
    ASSERT_NE(f, nullptr);
    messages.clear();
    const TrendWindowData& d = f->Data();
    const chart::Chart2D& chart = f->TrendChart();
    const int16_t w = f->WindowNo();
    const int32_t n = d.RecordCount;
    ASSERT_EQ(n, 600);
    auto walks = [&] {
        std::vector<std::vector<int32_t>> out(4);
        for (int32_t p = 1; p <= n + 3; ++p)
            out[0].push_back(p);
        for (int32_t p = n; p >= 1; --p)
            out[1].push_back(p);
        for (int32_t p = 1; p <= n; p += 37)
            out[2].push_back(p);
        for (int32_t p : {5, 590, 17, 300, 299, 301, 1, 600})
            out[3].push_back(p);
        return out;
    };
    auto bytes = [&] {
        std::vector<QByteArray> out;
        const datalist::ListSource s = datalist::SourceOf(w, chart);
        clsDataListIndexCollection all;
        datalist::BuildRowIndex(all, datalist::AllRecords, clsDataListFilter(), s);
        datalist::ExportInput in;
        in.source = s;
        in.index = &all;
        in.timeTitle = QStringLiteral("Time");
        in.channels = {1};
        in.channelTitles << s.ChannelHeader(1);
        out.push_back(datalist::ListFileBytes(1, in));
        const report::TrendReportSource src(chart, d, w, report::WholeWindowList(chart, d));
        const report::ReportBook book(src, 0, QStringLiteral("*"), QStringLiteral("yyyy/MM/dd"));
        const QString path = tmp.path(QStringLiteral("report.csv"));
        QString why;
        EXPECT_TRUE(report::WriteReportCsv(path, book, report::ReportCsvExtras{}, &why, {})) << qPrintable(why);
        out.push_back(testutil::readFile(path));
        return out;
    };
    auto check = [&](const char* scale) {
        SCOPED_TRACE(scale);
        for (const std::vector<int32_t>& walk : walks()) {
            etc::PenPointReader reader(d, chart, 1, 1, w);
            for (int32_t p : walk) {
                const double y = chart.y(1, p);
                const double alone = etc::PenPointValue(d, chart, 1, p, y, 1, w);
                ASSERT_EQ(reader.Value(p, y), alone) << "point " << p;
            }
        }
    };
    check("single");
    const std::vector<QByteArray> single = bytes();
    ASSERT_GT(single[0].size(), 600 * 10);
    ASSERT_GT(single[1].size(), 600 * 10);
    scaleType(*f, 1);
    ASSERT_EQ(d.YAxisMode, -1);
    check("double");
    EXPECT_EQ(bytes(), single) << "double scale";
    multiScaleTable(*f, [](frmMultiScaleSet& table) { table.cmdOK->click(); });
    ASSERT_EQ(d.MultiScaleTable.ScaleType, 2);
    check("multi");
    EXPECT_EQ(bytes(), single) << "multi scale";
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
}
