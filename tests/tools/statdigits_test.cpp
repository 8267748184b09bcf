// The mean and the deviation of a channel as a user reads them, in the session's own language
// and number forms: a recorder's CSV file handed to the running program, its readout, its marker
// list (on screen and in its text export) and its report sheet (the page and the CSV), in single,
// double and multi scale. Each keeps every digit the channel's values hold, whatever their size
// and count, and none of the working out's own rounding.
#include "tests/tools/penscalesfixture.h"

#include "annotations/markerlist.h"
#include "annotations/ui/frmMarkerView.h"
#include "datalist/ui/frmItiran.h"
#include "printing/reportsheet.h"
#include "printing/ui/frmChyouhyou.h"
#include "shell/MainSUB.h"
#include "common/printsettings.h"
#include "platform/printer/printers.h"
#include "tests/support/fakeprinters.h"
#include "tests/gen/csvgen.h"

#include <QAction>
#include <QFileInfo>
#include <map>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A channel of a CSV file: its values alternate between two fields; what its mean and deviation
// read as in the session.
struct Channel {
    QString tag;
    QString a, b;
    QString mean, deviation;
    bool onSheet = true; // its values' texts are numbers to the report sheet
};

class StatDigitsTest : public PenScalesTest {
protected:
    frmScrollTime* trend = nullptr;

    void SetUp() override
    {
        PenScalesTest::SetUp();
        // No printer of the machine's: the report sheet and the lists see one PDF printer.
        testsupport::useOnePrinter(tmp.path(u"sheet.pdf"_s));
        etc::InitPrintSettings();
    }
    void TearDown() override
    {
        platform::resetPrinters();
        platform::setFileDialogHandler({});
        platform::setDesktopOpener({});
        G.ShowHiddenTools = false;
        PenScalesTest::TearDown();
    }
    // A CSV file of `records` records a second apart, opened as a double click on it opens it
    // in the running program: its trend window.
    frmScrollTime* openCsv(const QString& name, int records, const std::vector<Channel>& channels)
    {
        gen::CsvPlan plan;
        plan.setChannels(int(channels.size()), QStringLiteral("m3"));
        for (size_t c = 0; c < channels.size(); ++c)
            plan.tags[qsizetype(c)] = channels[c].tag;
        plan.setStart(2024, 3, 1, 0, 0, 0);
        plan.records = records;
        plan.valueFn = [&](int32_t r, int32_t c) { return r % 2 ? channels[size_t(c)].b : channels[size_t(c)].a; };
        plan.alarmFn = [](int32_t, int32_t) { return QString(); };
        const QString path = tmp.path(name);
        EXPECT_TRUE(gen::writeCsv(path, plan));
        // A CSV file is handed over to the program started without files.
        if (!frmMain::Instance())
            openLikeAUser({});
        testutil::writeFile(G.AppFolders[4] + u"D_Click.ini"_s,
                            ("FILECOUNT=1\r\nFILETYPE=5\r\nINTVAL=1000\r\nNAME=" + path + "\r\nSTART=0\r\nSTARTMSEC=0\r\n")
                                .toUtf8());
        frmMain::Instance()->timDoubleClick_Timer();
        const int before = trend ? trend->WindowNo() : 0;
        trend = nullptr;
        runUntil([&] {
            for (int w = before + 1; w <= 10; ++w)
                if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(w);
                    f && f->isVisible() && G.Windows[w].WindowFileName == name && f->Data().RecordCount == records)
                    trend = f;
            return trend != nullptr;
        });
        return trend;
    }
    // The mean and the deviation of pen `pen` in the readout.
    std::pair<std::string, std::string> readout(int pen) const
    {
        const platform::GridModel& g = *trend->vaSpread2->grid();
        return {g.text(3, pen + 2).toStdString(), g.text(4, pen + 2).toStdString()};
    }
    // The marker list's all-data mean and deviation of every pen, on screen and in its export,
    // each as "mean deviation" (the export's deviation "-" where pens are drawn in percent, whose
    // list hides that column).
    std::vector<std::pair<std::string, std::string>> markerList(const std::vector<Channel>& channels)
    {
        G.CurrentGroupNo = trend->WindowNo();
        trend->ExecFileCommand(6);
        settle();
        frmMarkerView* l = frmMarkerView::Of(trend->WindowNo());
        std::vector<std::pair<std::string, std::string>> out;
        if (!l) {
            ADD_FAILURE() << "no marker list";
            return out;
        }
        const platform::GridModel& g = *l->vaSpread1->grid();
        const int mean = markerlist::kAllFirst + 2, deviation = markerlist::kAllFirst + 3;
        for (size_t c = 0; c < channels.size(); ++c)
            out.emplace_back(g.text(mean, int(c) + 2).toStdString() + ' ' + g.text(deviation, int(c) + 2).toStdString(),
                             std::string());
        // The export: comma separated, tab separated where the decimal sign is a comma.
        const bool comma = sep() == u',';
        const QString path = tmp.path(comma ? QStringLiteral("list.txt") : QStringLiteral("list.csv"));
        platform::setFileDialogHandler([path](const platform::FileDialogRequest&) { return QStringList{path}; });
        platform::setDesktopOpener([](const QString&) { return true; });
        {
            platform::ScopedModalHandler boxes([](QDialog&) { return int(QDialog::Accepted); });
            l->ToolbarSet(13);
            settle();
        }
        const QStringList lines = QString::fromUtf8(testutil::readFile(path)).split(QStringLiteral("\r\n"));
        const QStringList head = lines.value(0).split(comma ? u'\t' : u',');
        const qsizetype m = head.indexOf(markerlist::ExportHeader(mean)), s = head.indexOf(markerlist::ExportHeader(deviation));
        for (const QString& line : lines) {
            const QStringList cells = line.split(comma ? u'\t' : u',');
            // The first field: the tag, a line break and the unit in brackets, quoted.
            const QString tag = cells.value(0).remove(u'"').section(u'\n', 0, 0);
            for (size_t c = 0; c < channels.size(); ++c)
                if (tag == channels[c].tag)
                    out[c].second = cells.value(m).toStdString() + ' ' + (s < 0 ? "-" : cells.value(s).toStdString());
        }
        l->close();
        settle();
        return out;
    }
    // The report sheet's AVE of every channel as the data list's report button shows it: on its
    // first page and in its CSV (over every record).
    std::pair<QStringList, QStringList> reportAverages()
    {
        G.ShowHiddenTools = true; // the list's report button
        G.CurrentGroupNo = trend->WindowNo();
        trend->ExecFileCommand(5);
        settle();
        auto* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(trend->WindowNo())].data());
        std::pair<QStringList, QStringList> out;
        if (!list) {
            ADD_FAILURE() << "no data list";
            return out;
        }
        const QString csv = tmp.path(QStringLiteral("sheet.csv"));
        platform::setFileDialogHandler([csv](const platform::FileDialogRequest&) { return QStringList{csv}; });
        {
            platform::ScopedModalHandler h([&](QDialog& d) {
                if (auto* box = qobject_cast<frmMessageBox*>(&d)) {
                    box->Button(0)->click(); // the CSV written
                } else if (auto* w = qobject_cast<frmChyouhyou*>(&d)) {
                    w->show();
                    settle();
                    if (w->Book() && w->PageCount >= 1) {
                        const report::ReportPage p = w->Book()->Page(1);
                        for (int q = 0; q < w->Book()->Channels(); ++q)
                            out.first << p.AveText[size_t(q)];
                    }
                    w->cmdCsvEx->click();
                    w->cmdClose->click();
                }
                return 0;
            });
            list->Buttons[11]->trigger();
        }
        // The CSV's AVE line, its fields unquoted (a decimal comma is quoted).
        for (const QString& line : QString::fromUtf8(testutil::readFile(csv)).split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1String("AVE:"))) {
                QStringList fields{QString()};
                bool quoted = false;
                for (QChar ch : line)
                    if (ch == u'"')
                        quoted = !quoted;
                    else if (ch == u',' && !quoted)
                        fields << QString();
                    else
                        fields.last() += ch;
                out.second = fields.mid(3);
            }
        list->close();
        settle();
        return out;
    }
    // Window `w`'s stored multi-scale table shown at its next load, its entries of `channels`
    // channels never filled: the load fills them from the channels and the window opens in
    // multi scale.
    static void storeMultiScale(int w, int channels)
    {
        MultiScaleBackupRecord rec;
        etc::SetMultiScaleDefaults(rec);
        rec.ScaleType = 2;
        rec.SelectShown = -1;
        for (int e = 1; e < int(rec.Entries.size()); ++e)
            if (e <= channels)
                rec.Entries[size_t(e)] = {0.0f, 0.0f, 1, 4, 5, -1};
            else
                rec.Entries[size_t(e)].Shown = 0;
        MultiScaleBackupRecord first = rec;
        ASSERT_TRUE(etc::WriteMultiScale(w, first)); // a new file starts from the defaults
        ASSERT_TRUE(etc::WriteMultiScale(w, rec));
    }
    // The trend window's pens taken into double scale as a user does it: the pen dialog's double
    // button, then OK, without a word.
    void intoDoubleScale()
    {
        scaleType(*trend, 1);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        messages.clear();
        ASSERT_EQ(trend->Data().MultiScaleTable.ScaleType, 1);
        ASSERT_EQ(trend->Data().YAxisMode, -1);
    }
    // Every window shows each channel's mean and deviation as `channels` says.
    void expectEverywhere(const std::vector<Channel>& channels, const char* scale, bool sheet)
    {
        SCOPED_TRACE(scale);
        const auto listed = markerList(channels);
        ASSERT_EQ(listed.size(), channels.size());
        for (size_t c = 0; c < channels.size(); ++c) {
            SCOPED_TRACE(channels[c].tag.toStdString());
            const std::string mean = channels[c].mean.toStdString(), sd = channels[c].deviation.toStdString();
            EXPECT_EQ(readout(int(c) + 1), std::pair(mean, sd)) << "the readout";
            EXPECT_EQ(listed[c].first, mean + ' ' + sd) << "the marker list";
            EXPECT_EQ(listed[c].second, mean + ' ' + (trend->Data().YAxisMode == -1 ? "-" : sd)) << "the marker list's export";
        }
        if (!sheet)
            return;
        const auto [page, csv] = reportAverages();
        ASSERT_EQ(page.size(), qsizetype(channels.size()));
        ASSERT_EQ(csv.size(), qsizetype(channels.size()));
        for (size_t c = 0; c < channels.size(); ++c) {
            if (!channels[c].onSheet)
                continue;
            SCOPED_TRACE(channels[c].tag.toStdString());
            EXPECT_EQ(page[qsizetype(c)].toStdString(), channels[c].mean.toStdString()) << "the sheet's page";
            EXPECT_EQ(csv[qsizetype(c)].toStdString(), channels[c].mean.toStdString()) << "the sheet's CSV";
        }
    }
};

} // namespace

// A day at one second of a counter alternating 5300000.0001 and 5300000.0003 reads Mean
// 5300000.0002 and deviation 0.0001 in single, double and multi scale, as a channel of 12.3456
// and 12.3458 beside it reads its own; a constant channel's deviation stays 0. The same mean
// reads the same text in every scale type, window and on the report sheet.
TEST_F(StatDigitsTest, ADayOfLargeValuesKeepsItsDecimalsInEveryScaleType)
{
    const std::vector<Channel> channels = {
        {u"TOT"_s, u"5300000.0001"_s, u"5300000.0003"_s, local("5300000.0002"), local("0.0001")},
        {u"FINE"_s, u"12.3456"_s, u"12.3458"_s, local("12.3457"), local("0.0001")},
        {u"FLAT"_s, u"5300000.0001"_s, u"5300000.0001"_s, local("5300000.0001"), u"0"_s},
    };
    // The file opened twice: in window 1 in single scale and then in double scale, in window 2
    // in multi scale.
    storeMultiScale(2, int(channels.size()));
    ASSERT_NE(openCsv(u"day.csv"_s, 86400, channels), nullptr);
    ASSERT_EQ(trend->WindowNo(), 1);
    ASSERT_EQ(trend->Data().YAxisMode, 0);
    expectEverywhere(channels, "single scale", true);
    ASSERT_NO_FATAL_FAILURE(intoDoubleScale());
    expectEverywhere(channels, "double scale", true);
    ASSERT_NE(openCsv(u"day.csv"_s, 86400, channels), nullptr);
    ASSERT_EQ(trend->WindowNo(), 2);
    ASSERT_EQ(trend->Data().MultiScaleTable.ScaleType, 2);
    ASSERT_EQ(trend->Data().YAxisMode, -1);
    expectEverywhere(channels, "multi scale", true);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
}

// Short files too: 600 records of 987654321.0001 and .0003; a channel of tenths whose deviation
// (0.05, worked out 0.0499…) must not read 0 (at its one decimal: 0.1; its mean 0.15: 0.2);
// values of 1E-160 and 3E-160, whose squares underflowed to a deviation of 0; a constant channel;
// in single scale and then in double scale.
TEST_F(StatDigitsTest, ShortFilesOfLargeTenthAndTinyValues)
{
    const QString zeros(159, u'0');
    const std::vector<Channel> channels = {
        {u"BIG"_s, u"987654321.0001"_s, u"987654321.0003"_s, local("987654321.0002"), local("0.0001")},
        {u"TENTH"_s, u"0.1"_s, u"0.2"_s, local("0.2"), local("0.1")},
        {u"TINY"_s, u"1E-160"_s, u"3E-160"_s, local("0.") + zeros + u'2', local("0.") + zeros + u'1', false},
        {u"CONST"_s, u"0.0001"_s, u"0.0001"_s, local("0.0001"), u"0"_s},
    };
    ASSERT_NE(openCsv(u"short.csv"_s, 600, channels), nullptr);
    expectEverywhere(channels, "single scale", true);
    ASSERT_NO_FATAL_FAILURE(intoDoubleScale());
    expectEverywhere(channels, "double scale", true);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
}
