// A channel's statistics under a multi-scale range that falls (its Minimum above its Maximum, the
// curve drawn upside down), in the session's own language and number forms: Maximum reads the
// greatest value and Minimum the least in the readout, the marker list (all data and between the
// cursors), its text export and its print, and the calculated lines stand at those values;
// whether the range was typed into the table (the pen dialog then left with Cancel) or a stored
// table took it from the file's own falling scale without any act of the user.
#include "tests/tools/penscalesfixture.h"

#include "annotations/markerlist.h"
#include "annotations/ui/frmMarkerView.h"
#include "common/globals.h"
#include "common/printsettings.h"
#include "common/ui/windows.h"
#include "common/ui/frmMessageBox.h"
#include "datalist/ui/frmItiran.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/chart/chart2d.h"
#include "platform/printer/printers.h"
#include "platform/grid/valuetext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/fakeprinters.h"
#include "tests/support/testutil.h"
#include "tools/ui/frmRECSUB.h"
#include "tools/ui/frmSearch.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/trendbackup.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QScopeGuard>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Maximum and Minimum of a channel as one place shows them.
struct Extremes {
    std::string max, min;
};

class FallingStatsTest : public PenScalesTest {
protected:
    // Multi scale with the No.1 range rising (the pen dialog's Multi button, the table's ticked
    // scales shown, No.1 typed -20.0 .. 180.0, its OK, the pen dialog's OK); then the Multi button
    // again, No.1 typed `low` .. `high`, the table's OK, and the pen dialog's Cancel, which keeps
    // what the table applied.
    void typeTableRange(frmScrollTime& f, const char* low, const char* high)
    {
        multiScaleTable(f, [](frmMultiScaleSet& table) {
            if (!table.Check1->isChecked())
                table.Check1->click();
            editCell(*table.vaSpread1, frmMultiScaleSet::kColLow, 1, Key::Return, local("-20.0"));
            editCell(*table.vaSpread1, frmMultiScaleSet::kColHigh, 1, Key::Return, local("180.0"));
            table.cmdOK->click();
        });
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        EXPECT_EQ(f.Data().MultiScaleTable.ScaleType, 2);
        other = [&](QDialog& dlg) {
            auto* table = qobject_cast<frmMultiScaleSet*>(&dlg);
            ASSERT_NE(table, nullptr);
            table->show();
            QCoreApplication::processEvents();
            if (!table->Check1->isChecked())
                table->Check1->click();
            editCell(*table->vaSpread1, frmMultiScaleSet::kColLow, 1, Key::Return, local(low));
            editCell(*table->vaSpread1, frmMultiScaleSet::kColHigh, 1, Key::Return, local(high));
            table->cmdOK->click();
        };
        pens(f, [](frmRECSUB& p) {
            p.Command3[2]->click();
            p.Command2->click();
        });
        other = nullptr;
    }
    // The window's stored multi-scale table shown at the next load, its entries of both channels
    // never filled (both ends 0): the load fills them from the file's scales.
    static void storeUnfilledTable()
    {
        MultiScaleBackupRecord rec;
        etc::SetMultiScaleDefaults(rec);
        rec.ScaleType = 2;
        rec.SelectShown = -1;
        rec.Entries[1] = {0.0f, 0.0f, 1, 4, 5, -1};
        rec.Entries[2] = {0.0f, 0.0f, 1, 4, 5, -1};
        for (int e = 3; e <= 4; ++e)
            rec.Entries[size_t(e)].Shown = 0;
        MultiScaleBackupRecord first = rec;
        ASSERT_TRUE(etc::WriteMultiScale(1, first)); // a new file starts from the defaults
        ASSERT_TRUE(etc::WriteMultiScale(1, rec));
    }
    // Cursor `ab` (1 A, 2 B) set on record `pos` as a click on the chart sets it.
    static void place(frmScrollTime& f, int ab, int32_t pos)
    {
        f.Data().MarkerPos[size_t(ab)] = pos;
        ScrollTM::PlaceMarkerLines(f);
        ScrollTM::MarkABset(f, int16_t(ab), pos);
    }
    // The program ended (its windows store their tables), the window's stored table replaced
    // by an unfilled one, and the program started again on `path`.
    frmScrollTime* startWithUnfilledTableOn(const QString& path)
    {
        if (frmMain* m = frmMain::Instance())
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        storeUnfilledTable();
        startUp(QLocale());
        return openKeepingBoxes(path);
    }
    static Extremes readout(frmScrollTime& f, int pen)
    {
        const platform::GridModel& g = *f.vaSpread2->grid();
        return {g.text(1, pen + 2).toStdString(), g.text(2, pen + 2).toStdString()};
    }
    static Extremes listCells(frmMarkerView& l, int first, int pen)
    {
        const platform::GridModel& g = *l.vaSpread1->grid();
        return {g.text(first, pen + 1).toStdString(), g.text(first + 1, pen + 1).toStdString()};
    }
    // The list's text export (comma separated, or tab separated where the decimal sign is a
    // comma) read back: field by header of the channel's row.
    std::map<QString, std::string> exported(frmMarkerView& l, const QString& tag)
    {
        const bool comma = sep() == u',';
        const QString path = tmp.path(comma ? QStringLiteral("list.txt") : QStringLiteral("list.csv"));
        platform::setFileDialogHandler([path](const platform::FileDialogRequest&) { return QStringList{path}; });
        platform::setDesktopOpener([](const QString&) { return true; });
        const auto restore = qScopeGuard([] {
            platform::setFileDialogHandler({});
            platform::setDesktopOpener({});
        });
        platform::ScopedModalHandler boxes([this](QDialog& d) {
            if (auto* box = qobject_cast<frmMessageBox*>(&d))
                messages << box->MessageLabel()->text();
            return int(QDialog::Accepted);
        });
        l.ToolbarSet(13);
        settle();
        const QChar field = comma ? QChar(u'\t') : QChar(u',');
        const QStringList lines = QString::fromUtf8(testutil::readFile(path)).split(QStringLiteral("\r\n"));
        std::map<QString, std::string> row;
        if (lines.size() < 2)
            return row;
        const QStringList head = lines[0].split(field);
        for (const QString& line : lines) {
            const QStringList cells = line.split(field);
            if (cells.value(0) != tag)
                continue;
            for (qsizetype i = 1; i < cells.size() && i < head.size(); ++i)
                row[head[i]] = cells[i].toStdString();
        }
        return row;
    }
    // The line of the list's print (read back from the PDF printer) that names the channel.
    QString printedLine(frmMarkerView& l, const QString& tag)
    {
        const QString pdf = tmp.path(QStringLiteral("list-%1.pdf").arg(tag));
        testsupport::useOnePrinter(pdf);
        etc::InitPrintSettings();
        const auto restore = qScopeGuard([] { platform::resetPrinters(); });
        platform::ScopedModalHandler boxes([this](QDialog& d) {
            if (auto* box = qobject_cast<frmMessageBox*>(&d))
                messages << box->MessageLabel()->text();
            return int(QDialog::Accepted);
        });
        l.ToolbarSet(12);
        settle();
        for (const QString& line : testutil::pdfText(pdf).split(u'\n'))
            if (line.trimmed().startsWith(tag + u' '))
                return line.simplified();
        return QString();
    }
};

// Each way a falling range reaches the window, FALL's range falling: FALL and RISE alike read
// Maximum 110 and Minimum -10 over all data and 105.5 and 6.2 between the cursors at records
// 50 and 100, in the readout, the marker list, its export and its print; the calculated Maximum
// and Minimum lines stand at 110 and -10 on each pen's own scale.
TEST_F(FallingStatsTest, MaximumIsTheGreatestValueWhicheverWayTheScaleRuns)
{
    struct Case {
        const char* name;
        bool stored; // a stored table takes the file's scale; else the range typed into the table
    };
    const Case cases[] = {{"typed into the table, the pen dialog cancelled", false},
                          {"a stored table filled from the file's falling scale", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = ztf(QStringLiteral("fallrise.ztf"), fallRisePlan());
        frmScrollTime* f = c.stored ? startWithUnfilledTableOn(path) : openKeepingBoxes(path);
        ASSERT_NE(f, nullptr);
        if (!c.stored)
            typeTableRange(*f, "180.0", "-20.0");
        messages.clear();
        TrendWindowData& d = f->Data();
        ASSERT_EQ(d.MultiScaleTable.ScaleType, 2);
        ASSERT_EQ(d.YAxisMode, -1);
        // FALL's range falls, RISE's rises, whatever way they got there.
        EXPECT_EQ(numberOf(d.PenSettings.ScaleLow[1]), 180.0);
        EXPECT_EQ(numberOf(d.PenSettings.ScaleHigh[1]), -20.0);
        EXPECT_EQ(numberOf(d.PenSettings.ScaleLow[2]), -20.0);
        EXPECT_EQ(numberOf(d.PenSettings.ScaleHigh[2]), 180.0);
        expectColumnsReadTrue(panel(*f), *f, {1, 2}, c.name);

        // Whole values read without decimals, as the channel's values do.
        const Extremes all{"110", "-10"}, span{column("105.5"), column("6.2")};
        for (int pen : {1, 2}) {
            const Extremes r = readout(*f, pen);
            EXPECT_EQ(r.max, all.max) << "readout, pen " << pen;
            EXPECT_EQ(r.min, all.min) << "readout, pen " << pen;
        }

        f->ExecFileCommand(6);
        settle();
        frmMarkerView* l = frmMarkerView::Of(f->WindowNo());
        ASSERT_NE(l, nullptr);
        place(*f, 1, 50);
        place(*f, 2, 100);
        l->ToolbarSet(8); // the statistics between the cursors
        settle();
        for (int pen : {1, 2}) {
            const Extremes a = listCells(*l, markerlist::kAllFirst, pen), s = listCells(*l, markerlist::kSpanFirst, pen);
            EXPECT_EQ(a.max, all.max) << "marker list, pen " << pen;
            EXPECT_EQ(a.min, all.min) << "marker list, pen " << pen;
            EXPECT_EQ(s.max, span.max) << "marker list between the cursors, pen " << pen;
            EXPECT_EQ(s.min, span.min) << "marker list between the cursors, pen " << pen;
        }
        for (const QString& tag : {QStringLiteral("FALL"), QStringLiteral("RISE")}) {
            std::map<QString, std::string> row = exported(*l, tag);
            EXPECT_EQ(row[markerlist::ExportHeader(markerlist::kAllFirst)], all.max) << "export of " << qPrintable(tag);
            EXPECT_EQ(row[markerlist::ExportHeader(markerlist::kAllFirst + 1)], all.min) << "export of " << qPrintable(tag);
            EXPECT_EQ(row[markerlist::ExportHeader(markerlist::kSpanFirst)], span.max) << "export of " << qPrintable(tag);
            EXPECT_EQ(row[markerlist::ExportHeader(markerlist::kSpanFirst + 1)], span.min) << "export of " << qPrintable(tag);
        }
        // The print's row: the cursors' values (105.5, 6.2, 99.3), then all data's Maximum,
        // Minimum and mean.
        const std::string printed =
            printedLine(*l, QStringLiteral("FALL")).split(u' ').mid(0, 6).join(u' ').toStdString();
        EXPECT_EQ(printed,
                  "FALL " + span.max + ' ' + span.min + ' ' + column("99.3") + ' ' + all.max + ' ' + all.min);

        // The calculated Maximum and Minimum lines of each pen, read on the pen's own scale.
        for (int pen : {1, 2}) {
            SCOPED_TRACE(pen);
            etc::CalcLineGroupSettings whole, none;
            whole.Channel = pen;
            whole.Lines[1].Shown = whole.Lines[2].Shown = true;
            etc::DrawCalcLines(d, f->TrendChart(), whole, none);
            const double lo = numberOf(d.PenSettings.ScaleLow[size_t(pen)]), hi = numberOf(d.PenSettings.ScaleHigh[size_t(pen)]);
            auto valueOf = [&](int kind) {
                const chart::ChartSeries& line = f->TrendChart().series(d.ChannelCount + kind);
                return line.pointCount() == 2 ? lo + line.y(1) / 100 * (hi - lo) : std::nan("");
            };
            EXPECT_NEAR(valueOf(etc::KindMax), 110.0, 1e-9);
            EXPECT_NEAR(valueOf(etc::KindMin), -10.0, 1e-9);
        }
        shot(*l, QStringLiteral("falling-marker-list-%1.png").arg(c.stored ? 2 : 1));
        shot(*f, QStringLiteral("falling-readout-%1.png").arg(c.stored ? 2 : 1));
        l->close();
        settle();
    }
}

// Channels EXA, exponent values of one mantissa decimal on the recorder's scale 0.0E+0 ..
// 30.0E-6, and BIG, exponent values of two on 0.00E+0 .. 10.00E+1: over 201 records EXA takes
// 5E-6, 1.5E-5 and 2.5E-5 in turn (mean and median 1.5E-5, deviation 8.16E-6), BIG 90, 10 and 50.
gen::ZtfPlan tinyPlan()
{
    gen::ZtfPlan p = gen::plantPlan(2, 201);
    gen::ChannelPlan& exa = p.channels[0];
    exa.tag = QStringLiteral("EXA");
    exa.unit.clear();
    exponentChannel(exa, 1, 0, 1, scaleWord(300, true, 6), 1);
    gen::ChannelPlan& big = p.channels[1];
    big.tag = QStringLiteral("BIG");
    big.unit.clear();
    exponentChannel(big, 2, 0, 2, scaleWord(1000, false, 1), 2);
    p.setRecords(201, [&p](int32_t r, int32_t c) {
        const double exa[] = {5e-6, 1.5e-5, 2.5e-5}, big[] = {90, 10, 50};
        gen::Sample x;
        x.word[0] = p.channels[size_t(c)].encode(c == 0 ? exa[r % 3] : big[r % 3]);
        return x;
    });
    return p;
}

// The statistics of an exponent pen whose values lie below 1E-4 read in the pen's exponent form,
// every one of them as its Maximum and Minimum do, in single and double scale: in the readout,
// the marker list and its export.
TEST_F(FallingStatsTest, StatisticsOfTinyExponentValuesReadInThePensForm)
{
    const QString path = ztf(QStringLiteral("tiny.ztf"), tinyPlan());
    frmScrollTime* f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    messages.clear();
    // Maximum, Minimum, mean, deviation and median.
    const std::vector<std::string> want = {column("2.5E-05"), column("5.0E-06"), column("1.5E-05"), column("8.2E-06"),
                                           column("1.5E-05")};
    auto readoutRow = [&](int pen) {
        std::vector<std::string> out;
        for (int c = 1; c <= 5; ++c)
            out.push_back(f->vaSpread2->grid()->text(c, pen + 2).toStdString());
        return out;
    };
    EXPECT_EQ(readoutRow(1), want) << "single scale";
    scaleType(*f, 1);
    ASSERT_EQ(f->Data().YAxisMode, -1);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(readoutRow(1), want) << "double scale";

    scaleType(*f, 0);
    f->ExecFileCommand(6);
    settle();
    frmMarkerView* l = frmMarkerView::Of(f->WindowNo());
    ASSERT_NE(l, nullptr);
    place(*f, 1, 1);
    place(*f, 2, 201);
    l->ToolbarSet(8); // the statistics between the cursors: the whole file
    settle();
    const platform::GridModel& g = *l->vaSpread1->grid();
    std::map<QString, std::string> row = exported(*l, QStringLiteral("EXA"));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(g.text(markerlist::kAllFirst + k, 2).toStdString(), want[size_t(k)]) << "marker list, statistic " << k;
        EXPECT_EQ(g.text(markerlist::kSpanFirst + k, 2).toStdString(), want[size_t(k)]) << "between the cursors, " << k;
        EXPECT_EQ(row[markerlist::ExportHeader(markerlist::kAllFirst + k)], want[size_t(k)]) << "export, statistic " << k;
        EXPECT_EQ(row[markerlist::ExportHeader(markerlist::kSpanFirst + k)], want[size_t(k)]) << "export, " << k;
    }
    l->close();
    settle();
}

// Channels of exponent values whose mantissa has more decimals than the format patterns show (4
// and 12: format codes 5 and 13, shown in the values' own text) read their values, 2E-07 and
// 4E-07 in turn, in the readout and the data list, in single and double scale: their pens keep
// the values' digits rather than rounding them to their scale's one decimal.
TEST_F(FallingStatsTest, ExponentChannelsOfManyMantissaDecimalsReadTheirValues)
{
    gen::ZtfPlan p = gen::plantPlan(2, 200);
    for (int c = 0; c < 2; ++c) {
        gen::ChannelPlan& ch = p.channels[size_t(c)];
        ch.tag = c == 0 ? QStringLiteral("M4") : QStringLiteral("M12");
        ch.unit.clear();
        exponentChannel(ch, c == 0 ? 4 : 12, 0, 1, scaleWord(10, true, 6), 1);
    }
    p.setRecords(200, [&p](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = p.channels[size_t(c)].encode(r % 2 ? 4e-7 : 2e-7);
        return x;
    });
    frmScrollTime* f = openKeepingBoxes(ztf(QStringLiteral("mantissa.ztf"), p));
    ASSERT_NE(f, nullptr);
    messages.clear();
    ASSERT_EQ(f->Data().ChannelTable[1].FormatCode, 5);
    ASSERT_EQ(f->Data().ChannelTable[2].FormatCode, 13);
    auto check = [&](const char* where) {
        for (int pen = 1; pen <= 2; ++pen) {
            const platform::GridModel& g = *f->vaSpread2->grid();
            EXPECT_EQ(g.text(1, pen + 2).toStdString(), "4E-07") << where << ": Maximum of " << pen;
            EXPECT_EQ(g.text(2, pen + 2).toStdString(), "2E-07") << where << ": Minimum of " << pen;
            EXPECT_EQ(g.text(3, pen + 2).toStdString(), "3E-07") << where << ": mean of " << pen;
            double deviation = 0;
            EXPECT_TRUE(platform::valuetext::parseNumber(g.text(4, pen + 2), deviation, recorder::locale().decimalSep));
            EXPECT_NEAR(deviation, 1e-7, 1e-9) << where << ": deviation of " << pen;
        }
        shot(*f, QStringLiteral("mantissa-%1.png").arg(QLatin1String(where).left(6)));
        f->ExecFileCommand(5);
        settle();
        auto* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(f->WindowNo())].data());
        ASSERT_NE(list, nullptr);
        shot(*list, QStringLiteral("mantissa-list-%1.png").arg(QLatin1String(where).left(6)));
        for (int r = 1; r <= 4; ++r) {
            list->FillRows({r, 1, platform::VirtualRequest::Top});
            for (int pen = 1; pen <= 2; ++pen)
                EXPECT_EQ(list->vaSpread1->grid()->text(pen + 1, r).toStdString(), r % 2 ? "2E-07" : "4E-07")
                    << where << ": pen " << pen << ", row " << r;
        }
        list->close();
        settle();
    };
    check("single scale");
    // The pen dialog shows each pen's format and its OK keeps it.
    pens(*f, [](frmRECSUB& d) {
        const QChar sep = DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.');
        EXPECT_EQ(d.vaSpread1->grid()->text(pens::kColFormat, 1), QStringLiteral("##") + sep + QStringLiteral("####E###"));
        EXPECT_EQ(d.vaSpread1->grid()->text(pens::kColFormat, 2), QStringLiteral("##") + sep + QString(12, u'#') + QStringLiteral("E###"));
        d.Command3[1]->click();
        d.Command1->click();
    });
    ASSERT_EQ(f->Data().YAxisMode, -1);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(f->Data().ChannelTable[1].FormatCode, 5);
    EXPECT_EQ(f->Data().ChannelTable[2].FormatCode, 13);
    check("double scale");
}

// In double scale a pen's range far narrower than its distance from the values (1.00E+15 ..
// 1.01E+15 for values of 10 to 90) leaves the readout's statistics their digits: they are the
// values' own, not the percents of that range turned back; the marker list's too.
TEST_F(FallingStatsTest, ReadoutStatisticsKeepTheirDigitsOnAnyRange)
{
    const QString path = ztf(QStringLiteral("narrow.ztf"), tinyPlan());
    frmScrollTime* f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    messages.clear();
    pens(*f, [](frmRECSUB& p) {
        p.Command3[1]->click();
        editCell(*p.vaSpread1, pens::kColLow, 2, Key::Return, local("1.00E+15"));
        editCell(*p.vaSpread1, pens::kColHigh, 2, Key::Return, local("1.01E+15"));
        p.Command1->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const TrendWindowData& d = f->Data();
    ASSERT_EQ(d.YAxisMode, -1);
    ASSERT_EQ(numberOf(d.PenSettings.ScaleLow[2]), 1e15);
    ASSERT_EQ(numberOf(d.PenSettings.ScaleHigh[2]), 1.01e15);
    std::vector<std::string> stats;
    for (int c : {1, 2, 3, 5})
        stats.push_back(f->vaSpread2->grid()->text(c, 4).toStdString());
    const std::vector<std::string> want{column("9.00E+01"), column("1.00E+01"), column("5.00E+01"), column("5.00E+01")};
    EXPECT_EQ(stats, want) << "readout";
    // The marker list takes them from the same place, over all data and between the cursors.
    f->ExecFileCommand(6);
    settle();
    frmMarkerView* l = frmMarkerView::Of(f->WindowNo());
    ASSERT_NE(l, nullptr);
    place(*f, 1, 1);
    place(*f, 2, 201);
    l->ToolbarSet(8);
    settle();
    for (int first : {markerlist::kAllFirst, markerlist::kSpanFirst}) {
        std::vector<std::string> list;
        for (int k : {0, 1, 2, 4})
            list.push_back(l->vaSpread1->grid()->text(first + k, 3).toStdString());
        EXPECT_EQ(list, want) << "marker list from column " << first;
    }
    l->close();
    settle();
}

// The search "Standard deviation, inside" on EXA, through the search window: its band (the
// bounds it leaves in the value boxes) and the records it lists, in single, double and multi
// scale alike: the band the values' mean and deviation give, every value inside it a hit.
TEST_F(FallingStatsTest, TheSearchBandIsTheSameInEveryScaleType)
{
    frmScrollTime* f = openKeepingBoxes(ztf(QStringLiteral("sine.ztf"), exaSinePlan()));
    ASSERT_NE(f, nullptr);
    messages.clear();
    const TrendWindowData& d = f->Data();
    struct Run {
        QString low, high;
        std::vector<int> records;
    };
    auto search = [&] {
        G.CurrentGroupNo = f->WindowNo();
        f->ExecFileCommand(7);
        settle();
        auto* s = dynamic_cast<frmSearch*>(MainSUB::SearchWindows[size_t(f->WindowNo())].data());
        Run run;
        EXPECT_NE(s, nullptr);
        if (!s)
            return run;
        platform::GridModel& g = *s->vaSpread2->grid();
        EXPECT_TRUE(g.UserEdit(1, 1, g.ListItems(1, 1).value(3))) << "the band kind";
        EXPECT_TRUE(g.UserEdit(2, 1, g.ListItems(2, 1).value(0))) << "EXA";
        s->Option1[0]->click();
        {
            platform::ScopedModalHandler boxes([&](QDialog& dlg) {
                if (auto* box = qobject_cast<frmMessageBox*>(&dlg))
                    messages << box->MessageLabel()->text();
                return int(QDialog::Accepted);
            });
            s->Command2[0]->click();
            settle();
        }
        run.low = s->Text1->text();
        run.high = s->Text2->text();
        const auto* m = s->vaSpread1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            run.records.push_back(m->index(r, 1).data().toInt());
        s->close();
        settle();
        return run;
    };
    const Run single = search();
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    // The band read back from the file's values: every record whose value (as the pen keeps its
    // digits, one mantissa decimal) lies in it, and a band as wide as the deviation makes it.
    double low = 0, high = 0;
    ASSERT_TRUE(platform::valuetext::parseNumber(single.low, low, sep())) << qPrintable(single.low);
    ASSERT_TRUE(platform::valuetext::parseNumber(single.high, high, sep())) << qPrintable(single.high);
    EXPECT_GT(high - low, 1.2e-5);
    std::vector<int> inside;
    for (int r = 1; r <= d.RecordCount; ++r) {
        double v = 0;
        ASSERT_TRUE(d.vaSpread1.GetNumber(2, r, v));
        v = etc::RoundAsValues(v, 1, f->WindowNo());
        if (low <= v && v <= high)
            inside.push_back(r - 1);
    }
    EXPECT_EQ(single.records, inside);
    EXPECT_GT(inside.size(), 200u);

    scaleType(*f, 1);
    ASSERT_EQ(d.YAxisMode, -1);
    const Run twice = search();
    multiScaleTable(*f, [](frmMultiScaleSet& table) { table.cmdOK->click(); });
    ASSERT_EQ(d.MultiScaleTable.ScaleType, 2);
    ASSERT_EQ(d.YAxisMode, -1);
    const Run multi = search();
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    for (const auto& [name, run] : {std::pair{"double", &twice}, std::pair{"multi", &multi}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run->low.toStdString(), single.low.toStdString());
        EXPECT_EQ(run->high.toStdString(), single.high.toStdString());
        EXPECT_EQ(run->records, single.records);
    }
}

// Cursors A and B read the values of the file at their records in double and multi scale on a
// range far narrower than the values' distance from it (1E+15 .. 1.000000000000001E+15 for
// values near 1.5E-05), as they read them in single scale: not the percents of that range turned
// back, which keep none of their digits.
TEST_F(FallingStatsTest, CursorValuesAreTheFilesOnAnyRange)
{
    frmScrollTime* f = openKeepingBoxes(ztf(QStringLiteral("cursors.ztf"), exaSinePlan()));
    ASSERT_NE(f, nullptr);
    messages.clear();
    auto cursors = [&] {
        place(*f, 1, 7);
        place(*f, 2, 130);
        const platform::GridModel& g = *f->vaSpread2->grid();
        return std::pair{g.text(6, 3).toStdString(), g.text(7, 3).toStdString()};
    };
    const auto single = cursors();
    EXPECT_EQ(single, std::pair(column("1.8E-05"), column("1.7E-05")));
    pens(*f, [](frmRECSUB& p) {
        p.Command3[1]->click();
        editCell(*p.vaSpread1, pens::kColLow, 1, Key::Return, local("1.0E+15"));
        editCell(*p.vaSpread1, pens::kColHigh, 1, Key::Return, local("1.000000000000001E+15"));
        p.Command1->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const TrendWindowData& d = f->Data();
    ASSERT_EQ(d.YAxisMode, -1);
    ASSERT_EQ(numberOf(d.PenSettings.ScaleHigh[1]), 1.000000000000001e15);
    EXPECT_EQ(cursors(), single) << "double scale";
    multiScaleTable(*f, [](frmMultiScaleSet& table) { table.cmdOK->click(); });
    ASSERT_EQ(d.MultiScaleTable.ScaleType, 2);
    ASSERT_EQ(numberOf(d.PenSettings.ScaleHigh[1]), 1.000000000000001e15);
    EXPECT_EQ(cursors(), single) << "multi scale";
}

} // namespace
