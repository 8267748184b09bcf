// The marker list left open while the pens change in the pen dialog, in the session's own language
// and number forms: a pen added, one given another source, one switched off and on, one removed,
// each by the dialog's OK as a user works it. The open list shows, after the change and after the
// recalculation between the cursors, exactly what the list opened again then shows.
#include "tests/tools/penscalesfixture.h"

#include "annotations/markerlist.h"
#include "annotations/ui/frmMarkerView.h"
#include "common/globals.h"
#include "common/language.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "tests/gen/ztfgen.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace {

class MarkerListPensTest : public PenScalesTest {
protected:
    frmMarkerView* list(frmScrollTime& f) { return frmMarkerView::Of(f.WindowNo()); }
    frmMarkerView* openList(frmScrollTime& f)
    {
        f.ExecFileCommand(6);
        settle();
        return list(f);
    }
    // Cursor `ab` (1 A, 2 B) set on record `pos` as a click on the chart sets it.
    static void place(frmScrollTime& f, int ab, int32_t pos)
    {
        f.Data().MarkerPos[size_t(ab)] = pos;
        ScrollTM::PlaceMarkerLines(f);
        ScrollTM::MarkABset(f, int16_t(ab), pos);
    }
    // What the list shows: the columns shown, then each row shown with its title and cells (those
    // between the cursors only with `span`).
    static std::string shown(frmMarkerView& l, bool span = true)
    {
        const platform::GridModel& g = *l.vaSpread1->grid();
        QStringList out;
        QStringList cols;
        for (int c = 1; c <= markerlist::kLastCol; ++c)
            if (!l.vaSpread1->ColHidden(c))
                cols << QString::number(c);
        out << QStringLiteral("columns ") + cols.join(u',');
        for (int r = 0; r <= g.MaxRows(); ++r) {
            if (r > 0 && l.vaSpread1->RowHidden(r))
                continue;
            QStringList cells;
            for (int c = 0; c <= (span ? markerlist::kLastCol : markerlist::kAllLast); ++c)
                cells << g.text(c, r);
            out << cells.join(u'|');
        }
        return out.join(u'\n').toStdString();
    }
    // A list item of a cell of the pen dialog's grid chosen as a user chooses it.
    static void pick(frmRECSUB& p, int col, int row, int index)
    {
        platform::GridModel& m = *p.vaSpread1->grid();
        const QStringList items = m.ListItems(col, row);
        ASSERT_LT(index, items.size());
        p.vaSpread1->SetActiveCell(col, row);
        ASSERT_TRUE(m.UserEdit(col, row, items[index])) << "locked: " << m.IsLocked(col, row);
    }
};

} // namespace

// Three channels, the list open with both cursors placed and the statistics between them taken.
// Each change of the pens, made by the pen dialog's OK, reaches the open list: it shows what the
// list opened again shows, before the recalculation between the cursors and after it.
TEST_F(MarkerListPensTest, AnOpenListFollowsEveryChangeOfThePens)
{
    const QString path = ztf(QStringLiteral("three.ztf"), gen::plantPlan(3, 200));
    frmScrollTime* f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    TrendWindowData& d = f->Data();
    ASSERT_EQ(d.ChannelCount, 3);
    frmMarkerView* l = openList(*f);
    ASSERT_NE(l, nullptr);
    place(*f, 1, 50);
    place(*f, 2, 120);
    l->ToolbarSet(8);
    settle();
    ASSERT_EQ(l->vaSpread1->grid()->MaxRows(), 4);

    struct Case {
        const char* name;
        std::function<void(frmRECSUB&)> change;
        int pens;       // pens after it
        int copyOf = 0; // a pen (row - 1) that reads the same channel as `copied`
        int copied = 0;
        int off = 0;    // a pen switched off: it has no value
    };
    const Case cases[] = {
        {"a pen added, reading channel 1",
         [](frmRECSUB& p) {
             pick(p, pens::kColSourceA, 4, 1);
             if (p.vaSpread1->grid()->text(pens::kColOn, 4) != QLatin1String("1"))
                 p.vaSpread1->grid()->ClickCheck(pens::kColOn, 4);
         },
         4, 4, 1},
        {"a pen given another source", [](frmRECSUB& p) { pick(p, pens::kColSourceA, 2, 3); }, 4, 2, 3},
        {"a pen switched off", [](frmRECSUB& p) { p.vaSpread1->grid()->ClickCheck(pens::kColOn, 1); }, 4, 0, 0, 1},
        {"a pen switched on again", [](frmRECSUB& p) { p.vaSpread1->grid()->ClickCheck(pens::kColOn, 1); }, 4},
        {"a pen removed", [](frmRECSUB& p) { pick(p, pens::kColSourceA, 4, 0); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pens(*f, [&c](frmRECSUB& p) {
            c.change(p);
            p.Command1->click();
        });
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        ASSERT_EQ(d.ChannelCount, c.pens);
        l = list(*f);
        ASSERT_NE(l, nullptr) << "the list stays open";
        const platform::GridModel& g = *l->vaSpread1->grid();
        EXPECT_EQ(g.MaxRows(), c.pens + 1);
        for (int pen = 1; pen <= c.pens; ++pen) {
            EXPECT_FALSE(l->vaSpread1->RowHidden(pen + 1)) << "pen " << pen;
            EXPECT_EQ(g.text(markerlist::kAllFirst, pen + 1) == Common::GetLangText(markerlist::kMissingText), pen == c.off)
                << "pen " << pen;
        }
        // A pen reading another's channel reads as that one over all data and at the cursors.
        if (c.copyOf) {
            EXPECT_EQ(g.text(0, c.copyOf + 1), markerlist::RowHeader(d.ChannelTable[c.copyOf].Tag, d.ChannelTable[c.copyOf].Unit));
            for (int col = markerlist::kColA; col <= markerlist::kAllLast; ++col)
                EXPECT_EQ(g.text(col, c.copyOf + 1).toStdString(), g.text(col, c.copied + 1).toStdString()) << "column " << col;
        }
        const std::string now = shown(*l, false);
        l->ToolbarSet(8);
        settle();
        const std::string recalculated = shown(*l);
        if (c.copyOf) {
            for (int col = markerlist::kSpanFirst; col <= markerlist::kSpanLast; ++col)
                EXPECT_EQ(g.text(col, c.copyOf + 1).toStdString(), g.text(col, c.copied + 1).toStdString()) << "column " << col;
        }

        // The list opened again shows the same.
        l->close();
        settle();
        l = openList(*f);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(now, shown(*l, false));
        l->ToolbarSet(8);
        settle();
        EXPECT_EQ(recalculated, shown(*l));
    }
}
