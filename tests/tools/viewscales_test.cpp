// Multi-scale columns through saved views and restarts, in the session's own language and number
// forms: a view brings every column back as the window showed it (its end texts and label forms,
// the pen dialog's ends, the table the window's close then stores), a view of the previous build
// (the table's numbers alone) labels each tick with its own value in its channel's form, a pen
// without a channel shows no scale after a start or in a view, a falling range comes back as it
// was drawn, and a range typed into the pen dialog reaches the multi-scale table opened from it.
#include "tests/tools/penscalesfixture.h"

#include "common/globals.h"
#include "common/language.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartaxis.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "platform/zip/ziparchive.h"
#include "tests/gen/ztfgen.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "trend/interaction/multiscale.h"
#include "trend/window/savedview.h"
#include "trend/window/trendbackup.h"
#include "trend/window/viewmembers.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Two recorder channels in exponent form, of one mantissa decimal from 0.0E+0 to 100.0E-7
// (values about 7.8E-6) and of two from 0.00E+0 to 5.00E-1 (values about 0.05), and a plain
// one of one decimal from -20.0 to 180.0. The fourth pen of the window has no channel.
gen::ZtfPlan scalesPlan()
{
    gen::ZtfPlan p = gen::plantPlan(3, 200);
    exponentChannel(p.channels[0], 1, 0, 1, scaleWord(1000, true, 7), 1);
    exponentChannel(p.channels[1], 2, 0, 2, scaleWord(500, true, 1), 2);
    p.channels[2].scaleLow = -200;
    p.channels[2].scaleHigh = 1800;
    p.setRecords(200, [&p](int32_t r, int32_t c) {
        const double v[] = {7.8e-6 + 1.5e-6 * std::cos(r / 15.0), 0.05 + 0.03 * std::sin(r / 20.0), 50 + 60 * std::sin(r / 25.0)};
        gen::Sample x;
        x.word[0] = p.channels[size_t(c)].encode(v[c]);
        return x;
    });
    return p;
}

// Half the unit of a label's last digit (5.00003E+8: 500).
double halfLastDigit(const QString& text)
{
    const qsizetype e = text.indexOf(u'E');
    const QString mantissa = e < 0 ? text : text.left(e);
    const qsizetype at = mantissa.indexOf(sep());
    const int decimals = at < 0 ? 0 : int(mantissa.size() - at - 1);
    return 0.5 * std::pow(10.0, (e < 0 ? 0 : text.mid(e + 1).toInt()) - decimals);
}

// Each inner label of a column reads as its own tick's value (rounded to the label's last digit),
// and no two labels read alike.
void expectEachLabelItsTick(const std::vector<multiscale::Label>& col, const char* which)
{
    SCOPED_TRACE(which);
    ASSERT_GE(col.size(), 2u);
    const double lo = numberOf(col.front().text), hi = numberOf(col.back().text);
    QStringList seen;
    for (size_t k = 0; k < col.size(); ++k) {
        const double tick = lo + (hi - lo) * double(k) / double(col.size() - 1);
        EXPECT_NEAR(numberOf(col[k].text), tick, std::max(1e-6 * std::abs(hi - lo), halfLastDigit(col[k].text) * (1 + 1e-9)))
            << qPrintable(col[k].text);
        EXPECT_FALSE(seen.contains(col[k].text)) << qPrintable(col[k].text);
        seen << col[k].text;
    }
}

class ViewScalesTest : public PenScalesTest {
protected:
    // The file opened as a user opens it, then the pen dialog's Multi button: the table's ticked
    // scales shown, its cells edited by `edit` before its OK. The window in multi scale.
    frmScrollTime* openInMultiScale(const QString& path, const std::function<void(platform::GridView&)>& edit = {})
    {
        frmScrollTime* f = openKeepingBoxes(path);
        if (!f)
            return nullptr;
        multiScaleTable(*f, [&edit](frmMultiScaleSet& table) {
            if (!table.Check1->isChecked())
                table.Check1->click();
            if (edit)
                edit(*table.vaSpread1);
            table.cmdOK->click();
        });
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        EXPECT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
        return f->Data().MultiScaleTable.ScaleType == 2 ? f : nullptr;
    }
    // An end typed into the pen dialog: its column there, its column in the multi-scale table,
    // the pen, and the text typed.
    struct TypedEnd {
        int penCol;
        int tableCol;
        int pen;
        QString text;
    };
    // The ends' cells as the multi-scale table showed them and as the pen dialog's cells read
    // after the table's OK.
    struct Carried {
        QStringList inTable, afterTable;
    };
    // Types each end into the pen dialog (ended by Return), opens the multi-scale table from it
    // with the Multi button, reads the ends' cells there (a picture of it kept as `shotName`) and
    // presses its OK, then reads the pen dialog's cells again and presses its OK.
    Carried typeThenMulti(frmScrollTime& f, const std::vector<TypedEnd>& ends, const QString& shotName = {})
    {
        Carried c;
        other = [&](QDialog& dlg) {
            auto* table = qobject_cast<frmMultiScaleSet*>(&dlg);
            ASSERT_NE(table, nullptr);
            table->show();
            QCoreApplication::processEvents();
            for (const TypedEnd& e : ends)
                c.inTable << table->vaSpread1->grid()->text(e.tableCol, e.pen);
            if (!shotName.isEmpty())
                shot(*table, shotName);
            table->cmdOK->click();
        };
        pens(f, [&](frmRECSUB& p) {
            for (const TypedEnd& e : ends)
                editCell(*p.vaSpread1, e.penCol, e.pen, Key::Return, e.text);
            p.Command3[2]->click();
            for (const TypedEnd& e : ends)
                c.afterTable << p.vaSpread1->grid()->text(e.penCol, e.pen);
            p.Command1->click();
        });
        other = nullptr;
        return c;
    }
    // The window saved as a view by its toolbar's save button, the save dialog answering `path`.
    void saveView(frmScrollTime& f, const QString& path)
    {
        platform::setFileDialogHandler([path](const platform::FileDialogRequest&) { return QStringList{path}; });
        f.Toolbar1Button(3)->trigger();
        settle();
        platform::setFileDialogHandler({});
    }
    // The view as the previous build wrote it: the same members, the channel table's block of
    // forms in its directory entry, and no block of scale texts beside the multi-scale table.
    QString previousBuildView(const QString& path)
    {
        platform::zip::ArchiveReader archive;
        EXPECT_TRUE(archive.openFile(path, ScrollTM::ViewMemberCaps()).ok());
        EXPECT_FALSE(archive.extraField(ScrollTM::kViewScales, ScrollTM::kScaleTextsField).isNull());
        const QByteArray forms = archive.extraField(ScrollTM::kViewChannels, ScrollTM::kChannelFormsField);
        EXPECT_EQ(forms.size(), ScrollTM::kChannelFormsSize);
        const platform::zip::ReadResult r = platform::zip::ReadArchive(path, ScrollTM::ViewMemberCaps());
        EXPECT_TRUE(r.ok());
        // The table's member is the record alone, as every build reads it.
        EXPECT_EQ(r.members.count(ScrollTM::kViewScales) ? r.members.at(ScrollTM::kViewScales).size() : 0,
                  MultiScaleBackupRecord::kSize);
        std::vector<platform::zip::MadeMember> members;
        for (const auto& [name, bytes] : r.members) {
            platform::zip::MadeMember m{name, [b = bytes] { return b; }, bytes.size(), {}, {}};
            if (name == ScrollTM::kViewChannels)
                m.extra.push_back({ScrollTM::kChannelFormsField, forms});
            members.push_back(std::move(m));
        }
        const QString old = tmp.path(QStringLiteral("previous-build.vdb"));
        EXPECT_TRUE(platform::zip::WriteArchive(old, members));
        return old;
    }
    // The program ends (every window stores its tables) and starts again on `path`; with
    // `freshTable` the window's stored multi-scale table is gone first, so that what its close
    // stores next comes from what `path` shows.
    frmScrollTime* restartOn(const QString& path, bool freshTable = false)
    {
        frmMain::Instance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (freshTable)
            QFile::remove(etc::MultiScalePath(1));
        startUp(QLocale());
        return openKeepingBoxes(path);
    }
    // The scale cells of the pen dialog's first four rows (low, high), read and cancelled.
    QStringList penDialogEnds(frmScrollTime& f)
    {
        QStringList ends;
        pens(f, [&ends](frmRECSUB& p) {
            for (int r = 1; r <= 4; ++r)
                ends << p.vaSpread1->grid()->text(pens::kColLow, r) << p.vaSpread1->grid()->text(pens::kColHigh, r);
            p.Command2->click();
        });
        return ends;
    }
    // The scale cells of the multi-scale table's first four rows, read, then its OK.
    QStringList tableEnds(frmScrollTime& f)
    {
        QStringList ends;
        multiScaleTable(f, [&ends](frmMultiScaleSet& table) {
            for (int r = 1; r <= 4; ++r)
                ends << table.vaSpread1->grid()->text(frmMultiScaleSet::kColLow, r)
                     << table.vaSpread1->grid()->text(frmMultiScaleSet::kColHigh, r);
            table.cmdOK->click();
        });
        return ends;
    }
};

std::vector<std::string> columnTexts(const std::vector<std::vector<multiscale::Label>>& cols)
{
    std::vector<std::string> out;
    for (const auto& c : cols)
        out.push_back(texts(c));
    return out;
}

} // namespace

// Table ends set in exponent form (0.0E+0 to 2.0E-5, 0.00E+0 to 10.00E-2), the ticked columns
// shown, a view saved. After the program ends and starts again on the file, and in a fresh start
// that opens the view, the panel draws every column as it did (1.5E-5 and 2.50E-2 are their own
// ticks' labels) and the pen dialog and the table show the ends they showed; the table the
// view's window stores at its close brings the same panel back at the next load. The fourth
// column, of a pen without a channel, shows no scale in all of them, as it shows none live. The
// view as the previous build wrote it (the table's numbers without their texts) writes each
// exponent column in its channel's form, each label its own tick's value.
TEST_F(ViewScalesTest, AViewBringsBackEveryColumnAsTheWindowShowedIt)
{
    const QString path = ztf(QStringLiteral("scales.ztf"), scalesPlan());
    frmScrollTime* f = openInMultiScale(path, [](platform::GridView& v) {
        editCell(v, frmMultiScaleSet::kColHigh, 1, Key::Return, local("2.0E-5"));
        editCell(v, frmMultiScaleSet::kColHigh, 2, Key::Return, local("10.00E-2"));
    });
    ASSERT_NE(f, nullptr);
    const auto live = columnTexts(panel(*f));
    const std::vector<std::string> expected = {column("0.0E+0 | 5.0E-6 | 1.0E-5 | 1.5E-5 | 2.0E-5"),
                                               column("0.00E+0 | 2.50E-2 | 5.00E-2 | 7.50E-2 | 10.00E-2"),
                                               column("-20.0 | 30.0 | 80.0 | 130.0 | 180.0"), " | "};
    ASSERT_EQ(live, expected);
    const QStringList pensLive = penDialogEnds(*f);
    const QStringList tableLive = tableEnds(*f);
    EXPECT_EQ(pensLive[1], local("2.0E-5"));
    EXPECT_EQ(pensLive[3], local("10.00E-2"));
    shot(*f, QStringLiteral("view-scales-live.png"));
    const QString view = tmp.path(QStringLiteral("scales.vdb"));
    saveView(*f, view);
    const QString old = previousBuildView(view);

    auto same = [&](frmScrollTime* w, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        ASSERT_EQ(w->Data().MultiScaleTable.ScaleType, 2);
        EXPECT_EQ(columnTexts(panel(*w)), live);
        EXPECT_EQ(penDialogEnds(*w), pensLive);
        EXPECT_EQ(tableEnds(*w), tableLive);
        EXPECT_EQ(columnTexts(panel(*w)), live) << "after the table's OK";
    };
    same(restartOn(path), "started again on the file");
    f = restartOn(view, true);
    same(f, "the view in a fresh start");
    shot(*f, QStringLiteral("view-scales-view.png"));
    same(restartOn(path), "the table the view's window stored");

    f = restartOn(old, true);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const auto cols = panel(*f);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(columnTexts(cols), (std::vector<std::string>{expected[0], column("0.00E+0 | 2.50E-2 | 5.00E-2 | 7.50E-2 | 1.00E-1"),
                                                           expected[2], expected[3]}));
    for (size_t k = 0; k < 3; ++k)
        expectEachLabelItsTick(cols[k], k == 0 ? "column 1" : k == 1 ? "column 2" : "column 3");
    const QStringList pensOld = penDialogEnds(*f);
    EXPECT_EQ(pensOld[1], local("2.0E-5"));
    EXPECT_EQ(pensOld[3], local("1.00E-1"));
    shot(*f, QStringLiteral("view-scales-previous-build.png"));
}

namespace {

// An exponent channel of one mantissa decimal (values about 1.5E-5) and a plain one of three
// decimals whose file scale runs from 0.000 to 0.002; two more exponent channels of two mantissa
// decimals, of values 1.00E+6 and 5.00E+8.
gen::ZtfPlan fineScalesPlan()
{
    gen::ZtfPlan p = gen::plantPlan(4, 200);
    exponentChannel(p.channels[0], 1, 0, 1, scaleWord(1000, true, 7), 1);
    gen::ChannelPlan& fine = p.channels[1];
    fine.decimals = 3;
    fine.scaleLow = 0;
    fine.scaleLowDp = 3;
    fine.scaleHigh = 2;
    fine.scaleHighDp = 3;
    exponentChannel(p.channels[2], 2, scaleWord(100, false, 6), 2, scaleWord(200, false, 6), 2);
    exponentChannel(p.channels[3], 2, scaleWord(500, false, 8), 2, scaleWord(600, false, 8), 2);
    p.setRecords(200, [&p](int32_t r, int32_t c) {
        const double v[] = {1.5e-5 + 1.0e-5 * std::cos(r / 15.0), 0.001 + 0.0008 * std::sin(r / 20.0), 1.0e6, 5.0e8};
        gen::Sample x;
        x.word[0] = p.channels[size_t(c)].encode(v[c]);
        return x;
    });
    return p;
}

} // namespace

// Table ends whose own form would write two ticks alike: 0E+0 to 3E-5 (1.5E-5 and 2.25E-5 both
// 2E-5), 0 to 0.002 on a pen of three decimals (0.0005 and 0.001 both 0.001), 1000000 to 1000001 on
// an exponent pen (1000000.25 and 1000000.5 both 1000000) and 5E+8 to 5.0001E+8 (three decimals
// more still read 5.000E+8 four times). Each column's labels take the decimals that part them, its
// ends too, live, after the program starts again on the file and in a fresh start that opens a
// view saved so: the same labels everywhere. In that view as the previous build wrote it (the
// table's numbers alone) each label is its own tick's value and no two read alike.
TEST_F(ViewScalesTest, NoTwoLabelsOfAColumnReadAlikeLiveAfterAStartAndInAView)
{
    const QString path = ztf(QStringLiteral("fine.ztf"), fineScalesPlan());
    frmScrollTime* f = openInMultiScale(path, [](platform::GridView& v) {
        editCell(v, frmMultiScaleSet::kColLow, 1, Key::Return, local("0E+0"));
        editCell(v, frmMultiScaleSet::kColHigh, 1, Key::Return, local("3E-5"));
        editCell(v, frmMultiScaleSet::kColLow, 2, Key::Return, QStringLiteral("0"));
        editCell(v, frmMultiScaleSet::kColHigh, 2, Key::Return, local("0.002"));
        editCell(v, frmMultiScaleSet::kColHigh, 3, Key::Return, QStringLiteral("1000001"));
        editCell(v, frmMultiScaleSet::kColLow, 3, Key::Return, QStringLiteral("1000000"));
        editCell(v, frmMultiScaleSet::kColHigh, 4, Key::Return, local("5.0001E+8"));
        editCell(v, frmMultiScaleSet::kColLow, 4, Key::Return, local("5E+8"));
    });
    ASSERT_NE(f, nullptr);
    const auto live = columnTexts(panel(*f));
    ASSERT_EQ(live.size(), 4u);
    EXPECT_EQ(live[0], column("0.0E+0 | 7.5E-6 | 1.5E-5 | 2.3E-5 | 3.0E-5"));
    EXPECT_EQ(live[1], column("0.0000 | 0.0005 | 0.0010 | 0.0015 | 0.0020"));
    EXPECT_EQ(live[2], column("1000000.0 | 1000000.3 | 1000000.5 | 1000000.8 | 1000001.0"));
    EXPECT_EQ(live[3], column("5.00000E+8 | 5.00003E+8 | 5.00005E+8 | 5.00008E+8 | 5.00010E+8"));
    shot(*f, QStringLiteral("fine-scales-live.png"));
    const QString view = tmp.path(QStringLiteral("fine.vdb"));
    saveView(*f, view);
    const QString old = previousBuildView(view);

    auto same = [&](frmScrollTime* w, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        ASSERT_EQ(w->Data().MultiScaleTable.ScaleType, 2);
        EXPECT_EQ(columnTexts(panel(*w)), live);
    };
    same(restartOn(path), "started again on the file");
    f = restartOn(view, true);
    same(f, "the view in a fresh start");
    shot(*f, QStringLiteral("fine-scales-view.png"));
    f = restartOn(old, true);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const auto cols = panel(*f);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(texts(cols[0]), live[0]);
    EXPECT_EQ(texts(cols[1]), live[1]);
    for (size_t k = 2; k < 4; ++k)
        expectEachLabelItsTick(cols[k], k == 2 ? "column 3 of the previous build's view" : "column 4 of the previous build's view");
    shot(*f, QStringLiteral("fine-scales-previous-build.png"));
}

// Ranges set falling in the multi-scale table (a Minimum above its Maximum: 2.0E-5 to 0.0E+0 on the
// exponent pen, 180.0 to -20.0 on the plain one). The pen dialog's OK keeps the ranges the table
// applied as they stand: each column is labelled from its
// Minimum at the bottom to its Maximum at the top in its form, and its curve is drawn upside down,
// each value read off the column the file's. After the program ends and starts again, and in a
// fresh start that opens a view saved so, the panel, the curves and the pen dialog's ends are as
// they were live.
TEST_F(ViewScalesTest, AFallingRangeComesBackAsTheWindowShowedIt)
{
    const QString path = ztf(QStringLiteral("scales.ztf"), scalesPlan());
    frmScrollTime* f = openInMultiScale(path);
    ASSERT_NE(f, nullptr);
    multiScaleTable(*f, [](frmMultiScaleSet& table) {
        platform::GridView& v = *table.vaSpread1;
        editCell(v, frmMultiScaleSet::kColLow, 1, Key::Return, local("2.0E-5"));
        editCell(v, frmMultiScaleSet::kColHigh, 1, Key::Return, local("0.0E+0"));
        editCell(v, frmMultiScaleSet::kColLow, 3, Key::Return, local("180.0"));
        editCell(v, frmMultiScaleSet::kColHigh, 3, Key::Return, local("-20.0"));
        table.cmdOK->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    const auto live = columnTexts(panel(*f));
    ASSERT_EQ(live.size(), 4u);
    EXPECT_EQ(live[0], column("2.0E-5 | 1.5E-5 | 1.0E-5 | 5.0E-6 | 0.0E+0"));
    EXPECT_EQ(live[2], column("180.0 | 130.0 | 80.0 | 30.0 | -20.0"));
    expectColumnsReadTrue(panel(*f), *f, {1, 2, 3}, "live");
    const QStringList pensLive = penDialogEnds(*f);
    EXPECT_EQ(pensLive.mid(0, 2), (QStringList{local("2.0E-5"), local("0.0E+0")}));
    EXPECT_EQ(pensLive.mid(4, 2), (QStringList{local("180.0"), local("-20.0")}));
    shot(*f, QStringLiteral("falling-live.png"));
    const QString view = tmp.path(QStringLiteral("falling.vdb"));
    saveView(*f, view);

    auto same = [&](frmScrollTime* w, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        ASSERT_EQ(w->Data().MultiScaleTable.ScaleType, 2);
        EXPECT_EQ(columnTexts(panel(*w)), live);
        expectColumnsReadTrue(panel(*w), *w, {1, 2, 3}, when);
        EXPECT_EQ(penDialogEnds(*w), pensLive);
    };
    f = restartOn(path);
    same(f, "started again on the file");
    shot(*f, QStringLiteral("falling-started-again.png"));
    f = restartOn(view, true);
    same(f, "the view in a fresh start");
    shot(*f, QStringLiteral("falling-view.png"));
}

// A range set falling in the multi-scale table (180.0 to -20.0 on pen 3) stays the pen's as it
// stands through the pen dialog's OK, which takes the other changes made with it (pen 1's Maximum,
// pen 2's tag); a falling range typed into the pen dialog itself (pen 2's Minimum above its
// Maximum) is refused with the reason, and the table's range still stands.
TEST_F(ViewScalesTest, ThePenDialogTakesOtherChangesBesideAFallingTableRange)
{
    frmScrollTime* f = openInMultiScale(ztf(QStringLiteral("scales.ztf"), scalesPlan()));
    ASSERT_NE(f, nullptr);
    multiScaleTable(*f, [](frmMultiScaleSet& table) {
        editCell(*table.vaSpread1, frmMultiScaleSet::kColLow, 3, Key::Return, local("180.0"));
        editCell(*table.vaSpread1, frmMultiScaleSet::kColHigh, 3, Key::Return, local("-20.0"));
        table.cmdOK->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << "the pen dialog's OK after the table: " << qPrintable(messages.join(u'|'));
    messages.clear();
    const TrendWindowData& d = f->Data();
    auto fallingStands = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(d.MultiScaleTable.Entries[3].Low, local("180.0"));
        EXPECT_EQ(d.MultiScaleTable.Entries[3].High, local("-20.0"));
        EXPECT_EQ(numberOf(d.PenSettings.ScaleLow[3]), 180);
        EXPECT_EQ(numberOf(d.PenSettings.ScaleHigh[3]), -20);
        const auto cols = panel(*f);
        ASSERT_GE(cols.size(), 3u);
        EXPECT_EQ(texts(cols[2]), column("180.0 | 130.0 | 80.0 | 30.0 | -20.0"));
    };
    fallingStands("after the table");

    pens(*f, [](frmRECSUB& p) {
        editCell(*p.vaSpread1, pens::kColHigh, 1, Key::Return, local("3.0E-5"));
        ASSERT_TRUE(p.vaSpread1->grid()->UserEdit(pens::kColTag, 2, QStringLiteral("FLOW")));
        p.Command1->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    messages.clear();
    EXPECT_EQ(d.PenSettings.ScaleHigh[1], local("3.0E-5"));
    EXPECT_EQ(d.MultiScaleTable.Entries[1].High, local("3.0E-5"));
    EXPECT_EQ(QString(d.ChannelTable[2].Tag).trimmed(), QStringLiteral("FLOW"));
    fallingStands("after the pen dialog's OK");

    const QString lowBefore = d.PenSettings.ScaleLow[2];
    pens(*f, [](frmRECSUB& p) {
        editCell(*p.vaSpread1, pens::kColLow, 2, Key::Return, local("9.0E-1"));
        p.Command1->click();
    });
    const QString notAbove =
        Common::GetLangText(3129).arg(pens::PenCellName(pens::kColHigh), pens::PenCellName(pens::kColLow));
    EXPECT_EQ(messages, QStringList{QStringLiteral("No2\n") + notAbove});
    messages.clear();
    EXPECT_EQ(d.PenSettings.ScaleLow[2], lowBefore);
    fallingStands("after a falling range typed into the pen dialog");
}

// Ends typed into the multi-scale table in exponent form (0.0E+0 over a pen of two mantissa
// decimals, 2.0E-5): after the pen dialog's OK, the table opened again shows each as it was typed,
// also after the program starts again and in a view. (A recorder's own scale text, of a mantissa
// beyond one digit such as 50.0E-3, still shows its value: PenScalesTest.)
TEST_F(ViewScalesTest, TheTableShowsAnEndInTheFormItWasTyped)
{
    const QString path = ztf(QStringLiteral("scales.ztf"), scalesPlan());
    frmScrollTime* f = openInMultiScale(path, [](platform::GridView& v) {
        editCell(v, frmMultiScaleSet::kColLow, 2, Key::Return, local("0.0E+0"));
        editCell(v, frmMultiScaleSet::kColHigh, 1, Key::Return, local("2.0E-5"));
    });
    ASSERT_NE(f, nullptr);
    auto typedShown = [&](frmScrollTime* w, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(w, nullptr);
        pens(*w, [](frmRECSUB& p) { p.Command1->click(); });
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        const QStringList ends = tableEnds(*w);
        EXPECT_EQ(ends[1], local("2.0E-5"));
        EXPECT_EQ(ends[2], local("0.0E+0"));
        EXPECT_EQ(w->Data().MultiScaleTable.Entries[2].Low, local("0.0E+0"));
    };
    typedShown(f, "after the pen dialog's OK");
    const QString view = tmp.path(QStringLiteral("typed-form.vdb"));
    saveView(*f, view);
    typedShown(restartOn(path), "started again on the file");
    typedShown(restartOn(view, true), "the view in a fresh start");
}

// Recorder scales in exponent form whose two ends the file writes alike but for the length of
// their mantissas (0.00E+0 and 10.00E-1; 0.0E+0 and 50.0E-3; 0.0E+0 and 100.0E-7), and one whose
// ends are alike (0.00E+0 and 5.00E-1): each row of the multi-scale table shows its two ends in
// one form, live and after a start: their values where plain numbers hold both (50.0E-3 still
// reads 0.05), else both as written. An end typed beside a recorder's stands as it was typed, and
// the recorder's beside it as written.
TEST_F(ViewScalesTest, ATableRowShowsItsTwoEndsInOneForm)
{
    gen::ZtfPlan plan = gen::plantPlan(4, 200);
    exponentChannel(plan.channels[0], 2, 0, 2, scaleWord(1000, true, 1), 2);
    exponentChannel(plan.channels[1], 1, 0, 1, scaleWord(500, true, 3), 1);
    exponentChannel(plan.channels[2], 1, 0, 1, scaleWord(1000, true, 7), 1);
    exponentChannel(plan.channels[3], 2, 0, 2, scaleWord(500, true, 1), 2);
    plan.setRecords(200, [&plan](int32_t r, int32_t c) {
        const double v[] = {0.5 + 0.3 * std::sin(r / 20.0), 0.02 + 0.01 * std::sin(r / 20.0), 5e-6 + 2e-6 * std::sin(r / 20.0),
                            0.2 + 0.1 * std::sin(r / 20.0)};
        gen::Sample x;
        x.word[0] = plan.channels[size_t(c)].encode(v[c]);
        return x;
    });
    const QString path = ztf(QStringLiteral("lengths.ztf"), plan);
    frmScrollTime* f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    // The four rows' ends, low | high, row after row.
    auto ends = [this](frmScrollTime* w) {
        EXPECT_NE(w, nullptr);
        return w ? tableEnds(*w).join(QStringLiteral(" | ")).toStdString() : std::string();
    };
    const std::string fileEnds = column("0.00 | 1.00 | 0.00 | 0.05 | 0.0E+0 | 100.0E-7 | 0.00E+0 | 5.00E-1");
    EXPECT_EQ(ends(f), fileEnds);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(ends(startAgainOn(path)), fileEnds) << "after a start";

    f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    multiScaleTable(*f, [](frmMultiScaleSet& table) {
        if (!table.Check1->isChecked())
            table.Check1->click(); // the next load takes the table as it stands
        editCell(*table.vaSpread1, frmMultiScaleSet::kColLow, 1, Key::Return, local("0.0E+0"));
        table.cmdOK->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const std::string typed = column("0.0E+0 | 10.00E-1 | 0.00 | 0.05 | 0.0E+0 | 100.0E-7 | 0.00E+0 | 5.00E-1");
    EXPECT_EQ(ends(f), typed);
    EXPECT_EQ(ends(startAgainOn(path)), typed) << "after a start";
}

// A pen's Maximum typed into the pen dialog in multi scale (80 on a plain pen, 3.0E-5 on an
// exponent pen), Return, then the Multi button before OK: the table opened from it shows the
// typed ends, and after its OK the pen dialog's cells still read them; its OK then draws them on
// the panel, which a view brings back in a fresh start with the pen dialog's ends.
TEST_F(ViewScalesTest, ARangeTypedInThePenDialogReachesTheTableOpenedFromIt)
{
    frmScrollTime* f = openInMultiScale(ztf(QStringLiteral("scales.ztf"), scalesPlan()));
    ASSERT_NE(f, nullptr);
    const Carried c = typeThenMulti(*f,
                                    {{pens::kColHigh, frmMultiScaleSet::kColHigh, 1, local("3.0E-5")},
                                     {pens::kColHigh, frmMultiScaleSet::kColHigh, 3, QStringLiteral("80")}},
                                    QStringLiteral("typed-range-table.png"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(c.inTable, (QStringList{local("3.0E-5"), local("80.0")})) << "the table shows the typed ends";
    EXPECT_EQ(c.afterTable, (QStringList{local("3.0E-5"), local("80.0")})) << "the pen dialog keeps them";
    auto ends = [&](frmScrollTime* w, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(w, nullptr);
        const auto cols = panel(*w);
        ASSERT_GE(cols.size(), 3u);
        EXPECT_EQ(cols[0].back().text, local("3.0E-5"));
        EXPECT_EQ(cols[2].back().text, local("80.0"));
        const QStringList shown = penDialogEnds(*w);
        EXPECT_EQ(shown[1], local("3.0E-5"));
        EXPECT_EQ(shown[5], local("80.0"));
    };
    ends(f, "the pen dialog's OK");
    const QString view = tmp.path(QStringLiteral("typed.vdb"));
    saveView(*f, view);
    ends(restartOn(view, true), "the view in a fresh start");
}

// Ends typed into the pen dialog that no cell of the table holds (a word on an exponent pen, an
// exponent beyond the table's scales), then the Multi button: the table shows the stored ends,
// never an empty cell, and its OK keeps them as the window's table and the pens' scales; the pen
// dialog keeps what was typed, and its OK says why it refuses it.
TEST_F(ViewScalesTest, AnEndTypedInThePenDialogThatTheTableRefusesStaysInThePenDialog)
{
    frmScrollTime* f = openInMultiScale(ztf(QStringLiteral("scales.ztf"), scalesPlan()));
    ASSERT_NE(f, nullptr);
    const TrendWindowData& d = f->Data();
    const QStringList stored = {d.PenSettings.ScaleHigh[1], d.PenSettings.ScaleLow[2]};
    const auto before = columnTexts(panel(*f));
    const Carried c = typeThenMulti(*f, {{pens::kColHigh, frmMultiScaleSet::kColHigh, 1, QStringLiteral("abc")},
                                         {pens::kColLow, frmMultiScaleSet::kColLow, 2, local("5.0E+20")}});
    ASSERT_EQ(c.inTable.size(), 2);
    EXPECT_FALSE(c.inTable[0].isEmpty());
    EXPECT_EQ(numberOf(c.inTable[0]), numberOf(stored[0])) << qPrintable(c.inTable[0]);
    EXPECT_EQ(numberOf(c.inTable[1]), numberOf(stored[1])) << qPrintable(c.inTable[1]);
    EXPECT_EQ(c.afterTable, (QStringList{QStringLiteral("abc"), local("5.0E+20")})) << "the pen dialog keeps them";
    EXPECT_EQ(messages.size(), 1) << "its OK says why: " << qPrintable(messages.join(u'|'));
    EXPECT_EQ((QStringList{d.PenSettings.ScaleHigh[1], d.PenSettings.ScaleLow[2]}), stored);
    EXPECT_EQ((QStringList{d.MultiScaleTable.Entries[1].High, d.MultiScaleTable.Entries[2].Low}), stored);
    EXPECT_EQ(columnTexts(panel(*f)), before);
}

// The table's record holds its ends as Singles. An end nearer 0 than the least it holds with its
// precision (1.0E-40, -1.0E-40, 1.1754943E-38 just below it), typed into an exponent scale cell,
// is refused with the cell's message, which names that least; the least as named (1.1754944E-38)
// and 1.2E-38 are taken. A view saved with it opens again in a fresh start, and the table its
// window stores comes back at the next start. Typed into the pen dialog's cell of a scale in
// exponent form, the table opened from it shows the stored end, and the pen dialog's OK refuses it
// with the reason.
TEST_F(ViewScalesTest, AnEndNearerZeroThanTheTableHoldsIsRefusedWithTheLeastItTakes)
{
    const QString path = ztf(QStringLiteral("scales.ztf"), scalesPlan());
    const QString least = local("1.1754944E-38");
    const char* tooNear[] = {"1.0E-40", "-1.0E-40", "1.1754943E-38"};
    QStringList refused;
    frmScrollTime* f = openInMultiScale(path, [&](platform::GridView& v) {
        const platform::GridModel& m = *v.grid();
        const QString before = m.text(frmMultiScaleSet::kColLow, 1);
        for (const char* typed : tooNear) {
            editCell(v, frmMultiScaleSet::kColLow, 1, Key::Return, local(typed));
            EXPECT_EQ(m.text(frmMultiScaleSet::kColLow, 1), before) << typed;
        }
        refused = messages;
        messages.clear();
        for (const QString& typed : {local("1.2E-38"), least}) {
            editCell(v, frmMultiScaleSet::kColLow, 1, Key::Return, typed);
            EXPECT_EQ(m.text(frmMultiScaleSet::kColLow, 1), typed);
        }
    });
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(refused.size(), 3) << qPrintable(refused.join(u'|'));
    const QString takes = Common::GetLangText(3312).arg(QStringLiteral("-1E+19"), QStringLiteral("1E+19"), least);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(refused[qsizetype(k)], Common::GetLangText(3174).arg(local(tooNear[k])) + u'\n' + takes);
    EXPECT_EQ(f->Data().MultiScaleTable.Entries[1].Low, least);
    const auto live = columnTexts(panel(*f));
    const QString view = tmp.path(QStringLiteral("least.vdb"));
    saveView(*f, view);
    auto same = [&](frmScrollTime* w, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        ASSERT_EQ(w->Data().MultiScaleTable.ScaleType, 2);
        EXPECT_EQ(w->Data().MultiScaleTable.Entries[1].Low, least);
        EXPECT_EQ(columnTexts(panel(*w)), live);
    };
    same(restartOn(view, true), "the view in a fresh start");
    f = restartOn(path);
    same(f, "the table the view's window stored");
    ASSERT_NE(f, nullptr);

    // Pen 2's format turned plain (its list is open in double scale): its scale stays in exponent
    // form, 0.00E+0 to 5.00E-1, and its cells take what is typed as text.
    pens(*f, [](frmRECSUB& p) {
        p.Command3[1]->click();
        ASSERT_TRUE(p.vaSpread1->grid()->UserEdit(pens::kColFormat, 2, QStringLiteral("---")));
        p.Command1->click();
    });
    ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const TrendWindowData& d = f->Data();
    const QString stored = d.PenSettings.ScaleLow[2];
    const Carried c = typeThenMulti(*f, {{pens::kColLow, frmMultiScaleSet::kColLow, 2, local("1.0E-40")}});
    ASSERT_EQ(c.inTable.size(), 1);
    EXPECT_EQ(numberOf(c.inTable[0]), numberOf(stored)) << "the table shows the stored end: " << qPrintable(c.inTable[0]);
    EXPECT_EQ(c.afterTable, QStringList{local("1.0E-40")}) << "the pen dialog keeps what was typed";
    ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(messages[0], QStringLiteral("No2\n") + Common::GetLangText(3313).arg(pens::PenCellName(pens::kColLow), least));
    EXPECT_EQ(d.PenSettings.ScaleLow[2], stored);
    EXPECT_EQ(d.MultiScaleTable.Entries[2].Low, stored);
}

// Ranges whose two ends are one Single, which the table's record cannot keep apart: 123456789 to
// 123456790 typed into the table (pen 1), 1E+15 to 1.000000000000001E+15 typed into the pen dialog
// (pen 2, whose range is its entry's). After the program ends and starts again on the file, in a
// fresh start that opens a view saved so, and from the table that view's window stores, the table,
// the pens and the panel hold each range as it was taken, never the 0 to 1000 that stands in for it
// in the record.
TEST_F(ViewScalesTest, ARangeWhoseEndsAreOneSingleComesBackAsItWasTaken)
{
    const QString path = ztf(QStringLiteral("scales.ztf"), scalesPlan());
    const QString counter[2] = {QStringLiteral("123456789"), QStringLiteral("123456790")};
    const QString huge[2] = {QStringLiteral("1E+15"), local("1.000000000000001E+15")};
    ASSERT_EQ(float(numberOf(counter[0])), float(numberOf(counter[1])));
    ASSERT_EQ(float(numberOf(huge[0])), float(numberOf(huge[1])));
    frmScrollTime* f = openInMultiScale(path, [&](platform::GridView& v) {
        editCell(v, frmMultiScaleSet::kColLow, 1, Key::Return, counter[0]);
        editCell(v, frmMultiScaleSet::kColHigh, 1, Key::Return, counter[1]);
    });
    ASSERT_NE(f, nullptr);
    pens(*f, [&](frmRECSUB& p) {
        editCell(*p.vaSpread1, pens::kColHigh, 2, Key::Return, huge[1]);
        editCell(*p.vaSpread1, pens::kColLow, 2, Key::Return, huge[0]);
        p.Command1->click();
    });
    ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const TrendWindowData& d = f->Data();
    // Both ranges taken live, each end as typed.
    const QStringList taken = {counter[0], counter[1], huge[0], huge[1]};
    auto ends = [](const TrendWindowData& w) {
        QStringList out;
        for (size_t i : {1u, 2u})
            out << w.MultiScaleTable.Entries[i].Low << w.MultiScaleTable.Entries[i].High;
        for (size_t i : {1u, 2u})
            out << w.PenSettings.ScaleLow[i] << w.PenSettings.ScaleHigh[i];
        return out;
    };
    ASSERT_EQ(ends(d), taken + taken);
    const auto live = columnTexts(panel(*f));
    const QStringList pensLive = penDialogEnds(*f);
    const QString view = tmp.path(QStringLiteral("one-single.vdb"));
    saveView(*f, view);
    auto same = [&](frmScrollTime* w, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(w, nullptr);
        // The file's values lie below these ranges, which a load of a stored table tells.
        for (const QString& m : std::as_const(messages))
            EXPECT_TRUE(m.startsWith(Common::GetLangText(3204))) << qPrintable(m);
        messages.clear();
        ASSERT_EQ(w->Data().MultiScaleTable.ScaleType, 2);
        EXPECT_EQ(ends(w->Data()), taken + taken);
        EXPECT_EQ(columnTexts(panel(*w)), live);
        EXPECT_EQ(penDialogEnds(*w), pensLive);
    };
    same(restartOn(path), "started again on the file");
    same(restartOn(view, true), "the view in a fresh start");
    same(restartOn(path), "the table the view's window stored");
}

namespace {

// The labels of a value axis that carry a text, bottom to top: their percents and texts.
std::vector<std::pair<double, QString>> axisLabels(const chart::ChartAxis& a)
{
    std::vector<std::pair<double, QString>> out;
    for (const auto& [p, text] : a.annotations())
        if (!text.isEmpty())
            out.emplace_back(p, text);
    return out;
}

// A channel's axis of the double scale labels its scale from its low end at the bottom to its high
// end at the top, whichever way the scale runs: its first label `bottom` at 0 percent and its last
// `top` at 100, each label its value's percent; and each value of the channel's curve, read off its
// own axis between the labels around it, is the value the file holds.
void expectAxisReadsTrue(frmScrollTime& f, chart::AxisId id, int pen, double bottom, double top, const char* when)
{
    SCOPED_TRACE(when);
    SCOPED_TRACE(id == chart::AxisId::Y ? "Y" : "Y2");
    const chart::ChartAxis& axis = f.TrendChart().axis(id);
    EXPECT_TRUE(axis.isShown());
    const auto labels = axisLabels(axis);
    ASSERT_GE(labels.size(), 3u) << "the axis shows its scale";
    EXPECT_EQ(labels.front().first, 0);
    EXPECT_EQ(numberOf(labels.front().second), bottom) << qPrintable(labels.front().second);
    EXPECT_EQ(labels.back().first, 100);
    EXPECT_EQ(numberOf(labels.back().second), top) << qPrintable(labels.back().second);
    QStringList seen;
    for (const auto& [p, text] : labels) {
        EXPECT_NEAR(numberOf(text), bottom + p / 100 * (top - bottom), 1e-9 * std::abs(top - bottom)) << qPrintable(text);
        EXPECT_FALSE(seen.contains(text)) << qPrintable(text);
        seen << text;
    }
    const TrendWindowData& d = f.Data();
    for (int r = 1; r <= d.RecordCount; r += 23) {
        double v = 0;
        ASSERT_TRUE(d.vaSpread1.GetNumber(2 * pen, r, v));
        const double y = f.TrendChart().series(pen).y(r);
        size_t k = 1;
        while (k + 1 < labels.size() && labels[k].first < y)
            ++k;
        const auto &a = labels[k - 1], &b = labels[k];
        const double read = numberOf(a.second) + (y - a.first) / (b.first - a.first) * (numberOf(b.second) - numberOf(a.second));
        EXPECT_NEAR(read, v, 1e-9 * std::abs(top - bottom)) << "record " << r;
    }
}

} // namespace

// FALL (file scale 180.0 .. -20.0) and RISE (-20.0 .. 180.0) in the double scale (the pen dialog's
// Double, OK), FALL on the Y axis and RISE on Y2, and the other way round in a file that holds RISE
// first: FALL's axis is labelled 180 at the bottom up to -20 at the top, RISE's -20 up to 180, and
// each curve reads its file's values off its own axis; after the program starts again on the file
// and the double scale is chosen again (the axes' channels from the window's backup), and in a
// fresh start that opens a view saved so.
// A column's end label as wide as its column reaches over the end's tick: at the bottom edge it
// stands clear of that tick, a row of the column's own grey between the label's ink and the
// tick's line, as every label between the ends stands clear of its own.
TEST_F(ViewScalesTest, AColumnsEndLabelStandsClearOfItsTick)
{
    const QString path = ztf(QStringLiteral("scales.ztf"), scalesPlan());
    frmScrollTime* f = openInMultiScale(path, [](platform::GridView& v) {
        editCell(v, frmMultiScaleSet::kColLow, 1, Key::Return, QStringLiteral("123456789"));
        editCell(v, frmMultiScaleSet::kColHigh, 1, Key::Return, QStringLiteral("123456790"));
    });
    ASSERT_NE(f, nullptr);
    QWidget* box = f->Picture1[0];
    ASSERT_NE(ScrollTM::ScaleDrawingOf(box), nullptr);
    // Columns of any height: where the end's tick stands within a pixel of the edge moves with it.
    for (int height = 360; height <= 900; height += 27) {
        SCOPED_TRACE(height);
        box->resize(box->width(), height);
        const QImage img = box->grab().toImage();
        const int W = img.width(), H = img.height();
        ASSERT_GT(W, 20);
        auto X = [W](double x) { return int(x * (W - 1) / 100.0); };
        const QColor grey(0xC0, 0xC0, 0xC0);
        auto ink = [&img, &grey](int x, int y) {
            const QColor c = img.pixelColor(x, y);
            return std::abs(c.red() - grey.red()) + std::abs(c.green() - grey.green()) + std::abs(c.blue() - grey.blue()) > 60;
        };
        // The bottom tick's line, read in the last column, right of the axis line, where only
        // ticks are drawn.
        int bottomTick = -1;
        for (int y = H - 1; y > 0 && bottomTick < 0; --y)
            if (ink(W - 1, y))
                bottomTick = y;
        while (bottomTick > 0 && ink(W - 1, bottomTick - 1))
            --bottomTick; // the line's top row
        ASSERT_GT(bottomTick, H / 2);
        // The row above it, where the label reaches over the major tick's left part, is the column's.
        int touching = 0;
        for (int x = X(72); x < X(96); ++x)
            touching += ink(x, bottomTick - 1) ? 1 : 0;
        EXPECT_EQ(touching, 0) << "label ink touches the bottom tick";
    }
    shot(*box, QStringLiteral("column-end-labels.png"));
}

TEST_F(ViewScalesTest, TheDoubleScaleLabelsAFallingChannelOnEitherAxis)
{
    for (const bool fallFirst : {true, false}) {
        SCOPED_TRACE(fallFirst ? "FALL on Y" : "FALL on Y2");
        const QString name = fallFirst ? QStringLiteral("fallrise") : QStringLiteral("risefall");
        const QString path = ztf(name + QStringLiteral(".ztf"), fallRisePlan(fallFirst));
        frmScrollTime* f = fallFirst ? openKeepingBoxes(path) : restartOn(path, true);
        ASSERT_NE(f, nullptr);
        scaleType(*f, 1);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        auto same = [&](frmScrollTime* w, const char* when) {
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->Data().YAxisMode, -1) << when;
            ASSERT_EQ(w->Data().MultiScaleTable.ScaleType, 1) << when;
            const int fall = fallFirst ? 1 : 2, rise = fallFirst ? 2 : 1;
            ASSERT_EQ(w->Data().YAxisChannel[1], 1) << when;
            ASSERT_EQ(w->Data().YAxisChannel[2], 2) << when;
            const chart::AxisId fallAxis = fallFirst ? chart::AxisId::Y : chart::AxisId::Y2;
            const chart::AxisId riseAxis = fallFirst ? chart::AxisId::Y2 : chart::AxisId::Y;
            expectAxisReadsTrue(*w, fallAxis, fall, 180, -20, when);
            expectAxisReadsTrue(*w, riseAxis, rise, -20, 180, when);
        };
        same(f, "live");
        shot(*f, QStringLiteral("double-%1-live.png").arg(name));
        const QString view = tmp.path(name + QStringLiteral(".vdb"));
        saveView(*f, view);
        // A start opens the file in the single scale; the double scale chosen again takes the
        // axes' channels the window's backup kept.
        f = restartOn(path);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Data().YAxisMode, 0);
        scaleType(*f, 1);
        same(f, "started again on the file, the double scale chosen again");
        shot(*f, QStringLiteral("double-%1-started-again.png").arg(name));
        f = restartOn(view, true);
        same(f, "the view in a fresh start");
        shot(*f, QStringLiteral("double-%1-view.png").arg(name));
    }
}

// The pen dialog's source cell of `row` given the item `index` of its list, as a user picks it.
namespace {
void pickSource(frmRECSUB& p, int row, int index)
{
    platform::GridModel& m = *p.vaSpread1->grid();
    const QStringList items = m.ListItems(pens::kColSourceA, row);
    ASSERT_LT(index, items.size());
    p.vaSpread1->SetActiveCell(pens::kColSourceA, row);
    ASSERT_TRUE(m.UserEdit(pens::kColSourceA, row, items[index]));
}
} // namespace

// A new pen whose source is a falling channel in double scale: pen 3 and pen 4 (its box left
// clear) given FALL (file scale 180.0 .. -20.0) as their source take its range, and the pen
// dialog's OK adds them with it as FALL's own pen keeps it, each drawn as FALL is. A pen given
// FALL whose Maximum is then typed over by hand still falls by hand, and OK refuses it.
TEST_F(ViewScalesTest, ANewPenTakesItsSourcesFallingScaleInDoubleScale)
{
    frmScrollTime* f = openKeepingBoxes(ztf(QStringLiteral("fallrise.ztf"), fallRisePlan()));
    ASSERT_NE(f, nullptr);
    scaleType(*f, 1);
    ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    QStringList copied;
    pens(*f, [&](frmRECSUB& p) {
        for (int row : {3, 4})
            pickSource(p, row, 1);
        if (p.vaSpread1->grid()->text(pens::kColOn, 3) != QLatin1String("1"))
            p.vaSpread1->grid()->ClickCheck(pens::kColOn, 3);
        for (int row : {3, 4})
            copied << p.vaSpread1->grid()->text(pens::kColLow, row) << p.vaSpread1->grid()->text(pens::kColHigh, row);
        p.Command1->click();
    });
    ASSERT_EQ(copied.size(), 4);
    for (qsizetype k = 0; k < copied.size(); ++k)
        EXPECT_EQ(numberOf(copied[k]), k % 2 == 0 ? 180 : -20) << qPrintable(copied[k]);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    messages.clear();
    const TrendWindowData& d = f->Data();
    EXPECT_EQ(d.YAxisMode, -1);
    for (size_t pen : {3u, 4u}) {
        SCOPED_TRACE(pen);
        EXPECT_EQ(d.PenSettings.SourceA[pen], 1);
        EXPECT_EQ(numberOf(d.PenSettings.ScaleLow[pen]), 180);
        EXPECT_EQ(numberOf(d.PenSettings.ScaleHigh[pen]), -20);
    }
    EXPECT_EQ(d.PenSettings.PenOn[3], 1);
    ASSERT_GE(f->TrendChart().seriesCount(), 3);
    for (int r = 1; r <= d.RecordCount; r += 23)
        EXPECT_EQ(f->TrendChart().series(3).y(r), f->TrendChart().series(1).y(r)) << "record " << r;

    pens(*f, [&](frmRECSUB& p) {
        pickSource(p, 5, 1);
        editCell(*p.vaSpread1, pens::kColHigh, 5, Key::Return, local("-30.0"));
        p.Command1->click();
    });
    const QString notAbove =
        Common::GetLangText(3129).arg(pens::PenCellName(pens::kColHigh), pens::PenCellName(pens::kColLow));
    EXPECT_EQ(messages, QStringList{QStringLiteral("No5\n") + notAbove});
    EXPECT_EQ(d.PenSettings.SourceA[5], 0);
}

// The scale a source pick copies follows the last source picked: a new pen given FALL (180.0 ..
// -20.0) and then RISE (-20.0 .. 180.0) takes RISE's range, and OK draws it as RISE is drawn, not
// upside down; given FALL and then a channel whose pen is off (its cells empty), it keeps nothing
// of FALL's, but the range a pick of no scale gives. A cell typed by hand stays through a pick.
TEST_F(ViewScalesTest, ANewPensCopiedScaleFollowsTheLastSourcePicked)
{
    frmScrollTime* f = openKeepingBoxes(ztf(QStringLiteral("fallrise.ztf"), fallRisePlan()));
    ASSERT_NE(f, nullptr);
    scaleType(*f, 1);
    ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    auto range = [](frmRECSUB& p, int row) {
        const platform::GridModel& m = *p.vaSpread1->grid();
        return std::pair{numberOf(m.text(pens::kColLow, row)), numberOf(m.text(pens::kColHigh, row))};
    };
    std::pair<double, double> afterRise, afterNone, typed;
    pens(*f, [&](frmRECSUB& p) {
        pickSource(p, 3, 1); // FALL
        pickSource(p, 3, 2); // RISE
        afterRise = range(p, 3);
        if (p.vaSpread1->grid()->text(pens::kColOn, 3) != QLatin1String("1"))
            p.vaSpread1->grid()->ClickCheck(pens::kColOn, 3);
        p.Command1->click();
    });
    EXPECT_EQ(afterRise, std::pair(-20.0, 180.0));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    messages.clear();
    const TrendWindowData& d = f->Data();
    EXPECT_EQ(d.PenSettings.SourceA[3], 2);
    EXPECT_EQ(numberOf(d.PenSettings.ScaleLow[3]), -20);
    EXPECT_EQ(numberOf(d.PenSettings.ScaleHigh[3]), 180);
    ASSERT_GE(f->TrendChart().seriesCount(), 3);
    for (int r = 1; r <= d.RecordCount; r += 23)
        EXPECT_EQ(f->TrendChart().series(3).y(r), f->TrendChart().series(2).y(r)) << "record " << r;

    pens(*f, [&](frmRECSUB& p) {
        pickSource(p, 5, 1); // FALL, its Maximum then typed over
        editCell(*p.vaSpread1, pens::kColHigh, 5, Key::Return, local("190.0"));
        pickSource(p, 5, 2);
        typed = range(p, 5);
        pickSource(p, 2, 0); // RISE's own pen off: its row copies no scale
        pickSource(p, 4, 1); // FALL
        pickSource(p, 4, 2); // RISE, whose row is empty now
        afterNone = range(p, 4);
        p.Command2->click();
    });
    EXPECT_EQ(afterNone, std::pair(0.0, 1000.0)) << "nothing of FALL's range";
    EXPECT_EQ(typed, std::pair(-20.0, 190.0)) << "the typed Maximum stays, the copied Minimum follows";
}
