#include "platform/ui/grid/gridview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QSignalSpy>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>

using namespace platform;

namespace {
// The data list's request handler: fills R .. min(R + N, count), one row more than asked.
struct ListHandler {
    GridModel* model;
    int count;
    std::vector<VirtualRequest> seen;
    VirtualReply operator()(const VirtualRequest& q)
    {
        seen.push_back(q);
        int last = std::min(q.firstRow + q.rowCount, count);
        for (int r = q.firstRow; r <= last; ++r) {
            model->SetText(0, r, QString::number(r));
            model->SetText(1, r, QStringLiteral("row %1").arg(r));
            model->SetForeColor(2, r, r % 2 ? Qt::red : Qt::black);
        }
        return {last - q.firstRow + 1, q.firstRow == 1, last == count};
    }
};

// A shown grid of three columns and three rows.
void showThreeByThree(GridView& v)
{
    v.grid()->SetMaxRows(3);
    v.grid()->SetMaxCols(3);
    v.resize(300, 200);
    v.show();
    QApplication::processEvents();
}

QPoint cellCentre(GridView& v, int col, int row)
{
    return v.visualRect(v.grid()->index(row - 1, col - 1)).center();
}
} // namespace

TEST(GridVirtual, BlockRequestsFollowTheRowsAsked)
{
    GridModel m;
    m.SetMaxCols(3);
    auto h = std::make_shared<ListHandler>(ListHandler{&m, 1000, {}});
    m.SetVirtualHandler([h](const VirtualRequest& q) { return (*h)(q); });
    m.SetVirtualMode(true);
    m.SetVirtualMaxRows(1000);
    EXPECT_EQ(m.rowCount(), 1000);

    EXPECT_EQ(m.text(1, 1), "");  // reading text does not fetch by itself
    m.EnsureRow(1);
    ASSERT_EQ(h->seen.size(), 1u);
    EXPECT_EQ(h->seen[0].firstRow, 1);
    EXPECT_EQ(h->seen[0].rowCount, 40);
    EXPECT_EQ(h->seen[0].direction, VirtualRequest::Top);
    EXPECT_TRUE(m.VirtualAtTop());
    EXPECT_FALSE(m.VirtualAtBottom());
    EXPECT_EQ(m.text(1, 41), "row 41"); // 41 rows filled for 40 asked
    m.EnsureRow(41);
    EXPECT_EQ(h->seen.size(), 1u);

    // Reading through the model fetches the next block downwards.
    EXPECT_EQ(m.data(m.index(41, 0), Qt::DisplayRole).toString(), "row 42");
    EXPECT_EQ(h->seen.back().direction, VirtualRequest::Down);
    EXPECT_EQ(h->seen.back().firstRow, 42);
    EXPECT_FALSE(m.VirtualAtTop());
    EXPECT_EQ(m.data(m.index(999, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(h->seen.back().direction, VirtualRequest::Bottom);
    EXPECT_TRUE(m.VirtualAtBottom());
    m.EnsureRow(500);
    EXPECT_EQ(h->seen.back().direction, VirtualRequest::Jump);
    EXPECT_EQ(h->seen.back().firstRow, 461); // upwards: the block ends at the row asked
    EXPECT_EQ(m.headerData(499, Qt::Vertical, Qt::DisplayRole).toString(), "500");

    // The buffer keeps about its size, whatever the number of rows visited.
    m.SetVirtualBufferSize(100);
    for (int r = 1; r <= 1000; r += 7)
        m.EnsureRow(r);
    EXPECT_LE(m.BufferedRows(), 100 + 41);
    m.RefreshVirtualBuffer();
    EXPECT_EQ(m.BufferedRows(), 0);
    m.EnsureRow(1);
    EXPECT_EQ(h->seen.back().direction, VirtualRequest::Top);
}

TEST(GridVirtual, ViewOfAMillionRowsAsksOnlyForVisibleBlocks)
{
    GridView v;
    v.resize(400, 300);
    GridModel& m = *v.grid();
    m.SetMaxCols(2);
    auto h = std::make_shared<ListHandler>(ListHandler{&m, 1'000'000, {}});
    m.SetVirtualHandler([h](const VirtualRequest& q) { return (*h)(q); });
    m.SetVirtualMode(true);
    m.SetVirtualMaxRows(1'000'000);
    v.SetFrozenCols(1);
    v.show();
    QApplication::processEvents();
    v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
    v.repaint();
    QApplication::processEvents();
    // A handful of blocks near the top and near the end, one of them reaching the last row.
    EXPECT_LT(h->seen.size(), 12u);
    EXPECT_TRUE(std::any_of(h->seen.begin(), h->seen.end(), [](const VirtualRequest& q) {
        return q.direction == VirtualRequest::Bottom && q.firstRow + q.rowCount >= 1'000'000;
    }));
    EXPECT_EQ(m.text(1, 1'000'000), "row 1000000");
    EXPECT_LE(m.BufferedRows(), 500 + 41);
}

TEST(GridView, ClipboardTextSkipsHiddenRowsAndColumns)
{
    GridView v;
    GridModel& m = *v.grid();
    m.SetMaxRows(5);
    m.SetMaxCols(4);
    const char* t[3][3] = {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            m.SetText(c, r, QString::fromLatin1(t[r - 1][c - 1]));
    v.SetColHidden(2, true);
    v.SetRowHidden(2, true);
    EXPECT_TRUE(v.ColHidden(2));
    EXPECT_TRUE(v.isColumnHidden(1));
    EXPECT_TRUE(v.isRowHidden(1));
    v.SelectBlock(3, 3, 1, 1);
    EXPECT_EQ(v.SelBlockRow(), 1);
    EXPECT_EQ(v.SelBlockRow2(), 3);
    EXPECT_EQ(v.SelectionText(), "a\tc\r\ng\ti\r\n");
    v.show();
    v.setFocus();
    QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "a\tc\r\ng\ti\r\n");
    v.SetColHidden(2, false);
    v.SelectBlock(2, 3, 3, 3);
    EXPECT_EQ(v.SelectionText(), "h\ti\r\n");
    v.SetColHidden(0, true);
    EXPECT_FALSE(v.verticalHeader()->isVisible());
}

TEST(GridView, EventsCarryColumnAndRow)
{
    GridView v;
    GridModel& m = *v.grid();
    m.SetMaxRows(4);
    m.SetMaxCols(3);
    m.SetLocked(2, 2, true);
    v.resize(400, 300);
    v.show();
    QApplication::processEvents();
    QSignalSpy click(&v, &GridView::Click), dbl(&v, &GridView::DblClick), right(&v, &GridView::RightClick),
        leave(&v, &GridView::LeaveCell), change(&v, &GridView::Change);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, cellCentre(v, 2, 3));
    ASSERT_EQ(click.size(), 1);
    EXPECT_EQ(click[0][0].toInt(), 2);
    EXPECT_EQ(click[0][1].toInt(), 3);
    ASSERT_GE(leave.size(), 1);
    EXPECT_EQ(leave.last()[2].toInt(), 2);
    EXPECT_EQ(leave.last()[3].toInt(), 3);
    QTest::mouseClick(v.viewport(), Qt::RightButton, {}, cellCentre(v, 3, 1));
    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(right[0][0].toInt(), 3);
    EXPECT_EQ(right[0][1].toInt(), 1);
    QTest::mouseDClick(v.horizontalHeader()->viewport(), Qt::LeftButton, {},
                       QPoint(v.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    ASSERT_GE(dbl.size(), 1);
    EXPECT_EQ(dbl.last()[0].toInt(), 2);
    EXPECT_EQ(dbl.last()[1].toInt(), 0);
    // User edits raise Change; locked cells refuse them.
    EXPECT_TRUE(m.setData(m.index(0, 0), "x", Qt::EditRole));
    EXPECT_FALSE(m.setData(m.index(1, 1), "y", Qt::EditRole));
    ASSERT_EQ(change.size(), 1);
    EXPECT_EQ(change[0][0].toInt(), 1);
    EXPECT_EQ(change[0][1].toInt(), 1);
    m.SetText(1, 2, "program"); // programmatic fills are not changes
    EXPECT_EQ(change.size(), 1);
    EXPECT_FALSE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
    m.SetAllLocked(true);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(GridView, TipsAfterDelayAndRedrawGuard)
{
    GridView v;
    showThreeByThree(v);
    v.SetTipHandler([](int c, int r) { return c == 2 ? QStringLiteral("TAG\r\nlevel %1 ").arg(r) : QString(); });
    v.SetTextTips(true, 50);
    QTest::mouseMove(v.viewport(), cellCentre(v, 2, 3));
    EXPECT_TRUE(v.LastTipText().isEmpty()); // not before the delay
    QTRY_COMPARE(v.LastTipText(), QStringLiteral("TAG\nlevel 3"));

    {
        GridView::RedrawGuard outer(v);
        {
            GridView::RedrawGuard inner(v);
            EXPECT_FALSE(v.updatesEnabled());
        }
        EXPECT_FALSE(v.updatesEnabled());
    }
    EXPECT_TRUE(v.updatesEnabled());
    v.SetReDraw(false);
    EXPECT_FALSE(v.ReDraw());
    v.SetReDraw(true);
    EXPECT_TRUE(v.updatesEnabled());
}

// A right click opens its menu clear of the cell's tip: a press cancels the tip that was
// waiting, and no tip comes while a menu is open.
TEST(GridView, ARightClickMenuIsNotCoveredByTheCellsTip)
{
    GridView v;
    showThreeByThree(v);
    v.SetTipHandler([](int, int r) { return QStringLiteral("alarm %1").arg(r); });
    v.SetTextTips(true, 30);
    int rightClicks = 0;
    QObject::connect(&v, &GridView::RightClick, &v, [&rightClicks](int, int, QPoint) { ++rightClicks; });
    QTest::mouseMove(v.viewport(), cellCentre(v, 2, 2));
    QTest::mousePress(v.viewport(), Qt::RightButton, {}, cellCentre(v, 2, 2));
    EXPECT_EQ(rightClicks, 1);
    QTest::qWait(120);
    EXPECT_TRUE(v.LastTipText().isEmpty()) << "the press cancels the waiting tip";

    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(v.mapToGlobal(QPoint(0, 0)));
    QTest::mouseMove(v.viewport(), cellCentre(v, 2, 3));
    QTest::qWait(120);
    EXPECT_TRUE(v.LastTipText().isEmpty()) << "no tip over an open menu";
    menu.close();
}

TEST(GridView, StateRoundTripWithLooksAndLayout)
{
    GridView v;
    GridModel& m = *v.grid();
    m.SetMaxRows(6);
    m.SetMaxCols(3);
    m.SetText(1, 0, "Time");
    m.SetText(2, 0, "TAG1\r\n[degC]");
    m.SetText(2, 4, "12.5");
    m.SetForeColor(2, 4, Qt::red);
    m.SetBackColor(3, 1, QColor(1, 2, 3));
    QFont bold;
    bold.setBold(true);
    m.SetCellFont(1, 1, bold);
    m.SetAlignment(3, 3, Qt::AlignRight | Qt::AlignVCenter);
    m.SetLocked(3, 3, true);
    v.SetColWidth(2, 20);
    v.SetRowHeights(14);
    v.SetColHidden(3, true);
    v.SetRowHidden(5, true);
    v.SetFrozenCols(1);
    v.SetGrayAreaColor(QColor(0xFF, 0xFF, 0xE1));
    v.SetRowHeight(2, 30);
    v.SetHeaderRowHeight(24);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "TAG1\n[degC]");
    const QByteArray state = v.SaveState();

    GridView w;
    ASSERT_TRUE(w.RestoreState(state));
    GridModel& n = *w.grid();
    EXPECT_EQ(n.MaxRows(), 6);
    EXPECT_EQ(n.text(2, 0), "TAG1\r\n[degC]");
    EXPECT_EQ(n.text(2, 4), "12.5");
    EXPECT_EQ(n.ForeColor(2, 4), QColor(Qt::red));
    EXPECT_EQ(n.data(n.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(1, 2, 3));
    EXPECT_TRUE(n.data(n.index(0, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(n.IsLocked(3, 3));
    EXPECT_NEAR(w.ColWidth(2), 20, 0.1);
    EXPECT_EQ(w.RowHeightPixels(), v.RowHeightPixels());
    EXPECT_TRUE(w.ColHidden(3));
    EXPECT_TRUE(w.RowHidden(5));
    EXPECT_EQ(w.FrozenCols(), 1);
    // A row of its own height and the header row's height come back as well.
    EXPECT_EQ(w.RowHeight(2), v.RowHeight(2));
    EXPECT_NE(w.RowHeight(2), w.RowHeight(3));
    EXPECT_EQ(w.horizontalHeader()->height(), v.horizontalHeader()->height());
    EXPECT_EQ(w.SaveState(), state);
    // A state of the first version (without those heights) still reads.
    {
        QByteArray first = state.left(state.size() - 8 - 4 - 12);
        first[4] = 1;
        GridView old;
        ASSERT_TRUE(old.RestoreState(first));
        EXPECT_EQ(old.grid()->text(2, 4), "12.5");
        EXPECT_EQ(old.RowHeight(2), old.RowHeight(3));
    }
    for (qsizetype k = 0; k < state.size(); k += 3)
        ASSERT_FALSE(w.RestoreState(state.left(k))) << k;
    EXPECT_EQ(n.text(2, 4), "12.5"); // unchanged after the bad loads
}

// A view whose own font differs from the application's: the cells' fonts (the default one
// with only a size set, a cell's with only bold) come back as this view drew them, also in a
// view that has the application's font, and its rows are measured in them.
TEST(GridView, StateKeepsTheFontsAsTheViewDrewThem)
{
    GridView v;
    QFont own = v.font();
    own.setFamily(own.family() == QLatin1String("Monospace") ? QStringLiteral("Serif") : QStringLiteral("Monospace"));
    own.setPointSize(7);
    v.setFont(own);
    GridModel& m = *v.grid();
    m.SetMaxRows(2);
    m.SetMaxCols(2);
    m.SetText(1, 1, "12.5");
    QFont size12;
    size12.setPointSize(12);
    m.SetDefaultFont(size12);
    QFont bold;
    bold.setBold(true);
    m.SetCellFont(2, 2, bold);
    const QFont drawn = size12.resolve(v.font());
    const QFont drawnBold = bold.resolve(v.font());
    ASSERT_NE(drawn.family(), QFont().family());

    GridView w;
    ASSERT_TRUE(w.RestoreState(v.SaveState()));
    const QFont back = w.grid()->DefaultFont().resolve(w.font());
    EXPECT_EQ(back.family().toStdString(), drawn.family().toStdString());
    EXPECT_EQ(back.pointSize(), 12);
    const QFont backBold = w.grid()->CellFont(2, 2).value_or(QFont()).resolve(w.font());
    EXPECT_EQ(backBold.family().toStdString(), drawnBold.family().toStdString());
    EXPECT_EQ(backBold.pointSize(), 7);
    EXPECT_TRUE(backBold.bold());
    // Rows are as high as their text needs in the font it is drawn in, before and after.
    EXPECT_EQ(w.MaxTextRowHeight(1), v.MaxTextRowHeight(1));
    EXPECT_EQ(v.MaxTextRowHeight(1), (QFontMetrics(drawn).height() + 4) * 72.0 / v.logicalDpiY());
}

TEST(GridView, FitColumnWidthToWidestText)
{
    GridView v;
    GridModel& m = *v.grid();
    m.SetMaxRows(3);
    m.SetMaxCols(2);
    m.SetText(1, 2, QString(30, u'W'));
    m.SetText(2, 0, "x");
    v.FitAllColumns(8);
    QFontMetrics fm(v.font());
    EXPECT_GE(v.columnWidth(0), fm.horizontalAdvance(QString(30, u'W')));
    EXPECT_NEAR(v.ColWidth(2), 8, 0.01); // short texts get the minimum
}

// A column fitted to a text wider than the grid shows (1E-300 written out) is no wider than the
// viewport, whether fitted while shown or before (bounded when it shows); a short text's column
// is fitted as before, and a width the owner sets afterwards stands.
TEST(GridView, AColumnFittedToItsTextsIsNoWiderThanTheGridShows)
{
    const QString tiny = QStringLiteral("0.") + QString(299, u'0') + u'1';
    const QFontMetrics fm(GridView().font());
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst);
        GridView v;
        GridModel& m = *v.grid();
        m.SetMaxRows(1);
        m.SetMaxCols(3);
        m.SetText(1, 1, QStringLiteral("12.25"));
        m.SetText(2, 1, tiny);
        m.SetText(3, 1, tiny);
        v.resize(400, 200);
        if (shownFirst) {
            v.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        }
        v.FitColumnWidth(1);
        v.FitColumnWidth(2);
        v.FitColumnWidth(3);
        const int ordinary = v.columnWidth(0);
        if (!shownFirst) {
            EXPECT_GT(v.columnWidth(1), fm.horizontalAdvance(tiny)); // no width to bound it by yet
            v.SetColWidth(3, 500);
            v.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
            EXPECT_NEAR(v.ColWidth(3), 500, 0.01) << "a width the owner set stands";
        }
        EXPECT_EQ(v.columnWidth(0), ordinary);
        EXPECT_GE(v.columnWidth(0), fm.horizontalAdvance(QStringLiteral("12.25")));
        EXPECT_LT(v.columnWidth(0), 100);
        EXPECT_LE(v.columnWidth(1), v.viewport()->width());
        EXPECT_GE(v.columnWidth(1), v.viewport()->width() - 1);
        EXPECT_FALSE(v.TextShownWhole(2, 1));
    }
}

// A framed, coloured cell (a list's statistic) keeps the rule of the plain cell: a number wider
// than its room is the ellipsis alone at its right, not its first digits from its left edge; a
// number that fits is drawn as before.
TEST(GridView, AFramedCellsNumberWithoutRoomIsTheEllipsisAlone)
{
    GridView v;
    GridModel& m = *v.grid();
    m.SetMaxRows(2);
    m.SetMaxCols(1);
    m.SetText(1, 1, QStringLiteral("0.") + QString(299, u'0') + u'1');
    m.SetText(1, 2, QStringLiteral("12.5"));
    for (int r = 1; r <= 2; ++r) {
        m.SetAlignment(1, r, Qt::AlignRight | Qt::AlignVCenter);
        m.SetBackColor(1, r, QColor(200, 255, 255));
        m.SetBorder(1, r, 15, Qt::black);
    }
    v.resize(400, 200);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.setColumnWidth(0, 200);
    const QImage shot = v.viewport()->grab().toImage();
    auto inkIn = [&](int row, int x0, int x1) {
        const QRect cell = v.visualRect(m.index(row - 1, 0)).adjusted(3, 3, -3, -3);
        int ink = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left() + x0; x < cell.left() + x1 && x <= cell.right(); ++x)
                ink += qGray(shot.pixel(x, y)) < 128;
        return ink;
    };
    EXPECT_EQ(inkIn(1, 0, 120), 0) << "no first digits at the cell's left";
    EXPECT_GT(inkIn(1, 120, 200), 0) << "the ellipsis at its right";
    EXPECT_GT(inkIn(2, 120, 200), 0) << "a number that fits";
}

TEST(GridCellLooks, BatchedEditsReachTheViewOnceAndLooksAccumulate)
{
    GridView v;
    GridModel* m = v.grid();
    QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(m, &QAbstractItemModel::modelReset);
    m->BeginBatch();
    m->BeginBatch(); // nested: one batch
    for (int r = 1; r <= 200; ++r)
        m->SetText(1, r, QStringLiteral("x"));
    m->SetMaxRows(50);
    m->EndBatch();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(v.model()->rowCount(), 50);
    m->EndBatch(); // nothing open: no-op
    EXPECT_EQ(reset.count(), 1);

    m->SetBorder(2, 2, BorderOutline, Qt::black);
    m->SetBackColor(2, 2, QColor(225, 225, 225));
    m->SetWordWrap(2, 2, true);
    m->SetText(2, 2, QStringLiteral("later"));
    EXPECT_EQ(m->BorderSides(2, 2), BorderOutline);
    EXPECT_EQ(m->BackColor(2, 2), QColor(225, 225, 225));
    EXPECT_TRUE(m->WordWrap(2, 2));
    m->SetCellType(3, 2, CellType::CheckBox);
    m->SetText(3, 2, QStringLiteral("1"));
    EXPECT_EQ(m->data(m->index(1, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::CheckStateRole).isValid()); // a text cell has no box

    m->SetHeadersBlank(true);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    m->SetOverflow(4, 2, true);

    // The looks travel with the grid's state.
    GridModel copy;
    ASSERT_TRUE(copy.RestoreState(m->SaveState()));
    EXPECT_EQ(copy.BorderSides(2, 2), BorderOutline);
    EXPECT_EQ(copy.BorderColor(2, 2), QColor(Qt::black));
    EXPECT_TRUE(copy.WordWrap(2, 2));
    EXPECT_TRUE(copy.Overflow(4, 2));
    EXPECT_EQ(copy.CellTypeAt(3, 2), CellType::CheckBox);
    EXPECT_EQ(copy.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    QByteArray bad = m->SaveState();
    bad[bad.size() - 1] = char(7);
    EXPECT_FALSE(copy.RestoreState(bad));

    m->Reset();
    EXPECT_EQ(m->DataRowCnt(), 0);
    EXPECT_EQ(m->BorderSides(2, 2), 0);
    EXPECT_EQ(m->MaxRows(), 500);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("A"));
}

TEST(GridCellLooks, RowHeightsFitTheirTallestText)
{
    GridView v;
    GridModel* m = v.grid();
    v.SetColWidth(1, 6);
    v.SetColWidth(2, 6);
    const QString longText = QStringLiteral("a text long enough to wrap over several lines of a narrow cell");
    m->SetText(1, 1, QStringLiteral("one line"));
    m->SetText(1, 2, longText);
    m->SetWordWrap(1, 2, true);
    m->SetText(2, 3, longText); // no wrap: one line, running past its cell
    EXPECT_EQ(v.MaxTextRowHeight(4), 0);
    const double one = v.MaxTextRowHeight(1);
    EXPECT_GT(one, 0);
    EXPECT_GT(v.MaxTextRowHeight(2), 2.5 * one);
    EXPECT_DOUBLE_EQ(v.MaxTextRowHeight(3), one);
    v.SetRowHeight(2, v.MaxTextRowHeight(2));
    EXPECT_NEAR(v.RowHeight(2), v.MaxTextRowHeight(2), 1.0);
    EXPECT_NEAR(v.RowHeight(1), 12, 1.0); // the common height stays for the others
}

TEST(GridView, RowsHiddenBeforeTheGridShrankAreShownAgain)
{
    GridView v;
    GridModel& m = *v.grid();
    m.SetMaxRows(10);
    m.SetMaxCols(2);
    v.SetRowHidden(8, true);
    v.SetRowHidden(3, true);
    m.Reset();
    m.SetMaxRows(2);
    v.ClearHiddenRows();
    EXPECT_FALSE(v.RowHidden(8));
    EXPECT_FALSE(v.RowHidden(3));
    // A new list of the same length: nothing of the old one is hidden.
    m.SetMaxRows(10);
    for (int r = 1; r <= 10; ++r) {
        EXPECT_FALSE(v.RowHidden(r)) << r;
        EXPECT_FALSE(v.isRowHidden(r - 1)) << r;
    }
}

// A font set on each widget of a form in turn, with the grids laying out once at the end of the
// batch: the grid ends laid out exactly as when it laid out at every step (header sizes, the
// viewport, the scroll ranges, the picture), and it is laid out by then.
TEST(GridView, GeometryBatchLaysOutOnceAsEveryStepWould)
{
    auto makeForm = [] {
        auto* form = new QWidget;
        form->resize(420, 300);
        auto* grid = new GridView(form);
        grid->setObjectName(QStringLiteral("grid"));
        grid->setGeometry(10, 10, 400, 280);
        GridModel& g = *grid->grid();
        g.SetMaxCols(6);
        g.SetMaxRows(40);
        g.SetText(0, 3, QStringLiteral("CH1\n[degC]"));
        g.SetText(2, 0, QStringLiteral("All data\nMaximum"));
        g.SetText(2, 5, QStringLiteral("123.45"));
        grid->SetColWidth(0, 14);
        return form;
    };
    auto setFonts = [](QWidget* form) {
        QList<QWidget*> all = form->findChildren<QWidget*>();
        all.prepend(form);
        for (QWidget* w : all) {
            QFont f = w->font();
            f.setFamily(QStringLiteral("DejaVu Serif"));
            f.setPointSize(11);
            w->setFont(f);
        }
    };
    std::unique_ptr<QWidget> stepwise(makeForm()), batched(makeForm());
    setFonts(stepwise.get());
    int heightInside = -1;
    {
        const GridView::GeometryBatch batch;
        setFonts(batched.get());
        heightInside = batched->findChild<GridView*>()->horizontalHeader()->height();
    }
    GridView* a = stepwise->findChild<GridView*>();
    GridView* b = batched->findChild<GridView*>();
    EXPECT_EQ(b->horizontalHeader()->height(), a->horizontalHeader()->height());
    EXPECT_NE(heightInside, a->horizontalHeader()->height()) << "the batch held the layout back";
    EXPECT_EQ(b->verticalHeader()->width(), a->verticalHeader()->width());
    EXPECT_EQ(b->viewport()->geometry(), a->viewport()->geometry());
    EXPECT_EQ(b->verticalScrollBar()->maximum(), a->verticalScrollBar()->maximum());
    EXPECT_EQ(b->horizontalScrollBar()->maximum(), a->horizontalScrollBar()->maximum());
    stepwise->show();
    batched->show();
    EXPECT_EQ(b->grab().toImage(), a->grab().toImage());
}

// The corner cell shows its text ("CH", "No.") as the header cells show theirs: the same text
// drawn in a header cell of the corner's size gives the same picture; a new text or blank
// headers repaint it.
TEST(GridView, TheCornerCellShowsItsText)
{
    auto corner = [](GridView& v) {
        QAbstractButton* b = v.findChild<QAbstractButton*>();
        EXPECT_NE(b, nullptr);
        return b;
    };
    GridView v;
    GridModel& m = *v.grid();
    m.SetMaxRows(3);
    m.SetMaxCols(2);
    v.SetColWidth(0, 8);
    v.SetColWidth(1, 8);
    v.resize(300, 200);
    v.show();
    QApplication::processEvents();
    QAbstractButton* b = corner(v);
    ASSERT_NE(b, nullptr);
    ASSERT_GT(b->width(), 10);
    const QImage empty = b->grab().toImage();
    for (const char* text : {"CH", "No.", "No"}) {
        m.SetText(0, 0, QString::fromLatin1(text));
        QApplication::processEvents();
        const QImage shown = b->grab().toImage();
        EXPECT_NE(shown, empty) << text;
        // The header cell of column 1 with the same text and the corner's size.
        m.SetText(1, 0, QString::fromLatin1(text));
        v.setColumnWidth(0, b->width());
        v.horizontalHeader()->setFixedHeight(b->height());
        QApplication::processEvents();
        const QImage header = v.horizontalHeader()->viewport()->grab(QRect(0, 0, b->width(), b->height())).toImage();
        int differ = 0;
        for (int y = 2; y < b->height() - 2; ++y)
            for (int x = 2; x < b->width() - 2; ++x)
                differ += shown.pixel(x, y) != header.pixel(x, y);
        EXPECT_EQ(differ, 0) << text;
    }
    m.SetHeadersBlank(true);
    QApplication::processEvents();
    EXPECT_EQ(b->grab().toImage(), empty);
}

namespace {
// Dark pixels (any channel below 100) in the right `width` pixels of cell (col, row) as drawn.
int darkAtRight(GridView& v, int col, int row, int width)
{
    const QRect r = v.visualRect(v.grid()->index(row - 1, col - 1));
    const QImage img = v.viewport()->grab().toImage();
    int dark = 0;
    for (int x = r.right() - width; x < r.right() - 1; ++x)
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y) {
            const QColor c = img.pixelColor(x, y);
            dark += c.red() < 100 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
    return dark;
}
} // namespace

// With list buttons a list cell is drawn as a combo box (its choice and an arrow at its right)
// and one left click opens its list; a pick reaches the sheet at once. Without them the cell is
// its text alone, and a locked list cell does not open.
TEST(GridView, ListCellsWithButtonsOpenWithOneClick)
{
    GridView v;
    showThreeByThree(v);
    GridModel& m = *v.grid();
    for (int c = 1; c <= 3; ++c)
        v.SetColWidth(c, 14);
    m.SetListCell(2, 2, QStringLiteral("OFF\tTEMP\tFLOW"));
    m.SetListIndex(2, 2, 0);
    m.SetListCell(3, 2, QStringLiteral("OFF\tTEMP"));
    m.SetLocked(3, 2, true);
    v.setEditTriggers(QAbstractItemView::AllEditTriggers);
    QApplication::processEvents();
    EXPECT_EQ(darkAtRight(v, 2, 2, 14), 0) << "a plain list cell has no arrow";

    v.SetListButtons(true);
    QApplication::processEvents();
    EXPECT_GT(darkAtRight(v, 2, 2, 14), 0) << "the arrow of a combo box";

    QSignalSpy picked(&v, &GridView::ListPicked);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, cellCentre(v, 2, 2));
    QApplication::processEvents();
    QComboBox* box = nullptr;
    for (QComboBox* b : v.viewport()->findChildren<QComboBox*>())
        if (b->isVisible())
            box = b;
    ASSERT_NE(box, nullptr) << "one click opens the cell";
    EXPECT_TRUE(box->view()->isVisible()) << "with its list shown";
    box->view()->setCurrentIndex(box->model()->index(2, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(m.ListIndex(2, 2), 2);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(2).toInt(), 2);

    EXPECT_FALSE(v.OpenListCell(3, 2)) << "a locked list cell stays shut";
    EXPECT_FALSE(v.OpenListCell(1, 1)) << "a text cell is no list";
}

// A colour cell (its own background colour, as the style dialogs' colour columns have) shows
// that colour also while it is the selected cell, framed; a cell of the grid's own colour shows
// the selection over it.
TEST(GridView, AColourCellKeepsItsColourWhileSelected)
{
    GridView v;
    showThreeByThree(v);
    GridModel& m = *v.grid();
    const QColor green(0, 128, 0);
    m.SetColorCell(2, 2, green);
    v.setSelectionMode(QAbstractItemView::SingleSelection);
    QApplication::processEvents();
    auto centre = [&v](int col, int row) {
        return v.viewport()->grab().toImage().pixelColor(cellCentre(v, col, row));
    };
    const QColor plainBefore = centre(3, 2);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, cellCentre(v, 2, 2));
    QApplication::processEvents();
    ASSERT_TRUE(v.selectionModel()->isSelected(m.index(1, 1)));
    EXPECT_EQ(centre(2, 2), green);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, cellCentre(v, 3, 2));
    QApplication::processEvents();
    EXPECT_NE(centre(3, 2), plainBefore) << "a plain cell shows that it is selected";
}

// Space on a check-box cell changes it as a click does (its Change, CheckClick and Click); on a
// locked check box and on any other cell it changes nothing.
TEST(GridView, SpaceChangesACheckBoxCellAsAClickDoes)
{
    GridView v;
    GridModel& m = *v.grid();
    m.SetMaxRows(3);
    m.SetMaxCols(2);
    for (int r = 1; r <= 3; ++r)
        m.SetCellType(1, r, CellType::CheckBox);
    m.SetText(1, 1, "1");
    m.SetLocked(1, 2, true);
    m.SetText(2, 1, "a");
    v.resize(300, 200);
    v.show();
    QApplication::processEvents();
    QSignalSpy checks(&v, &GridView::CheckClick), clicks(&v, &GridView::Click);
    const struct {
        int col, row;
        const char* before;
        const char* after;
    } cases[] = {{1, 1, "1", "0"}, {1, 3, "", "1"}, {1, 2, "", ""}, {2, 1, "a", "a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << ", " << c.row);
        v.SetActiveCell(c.col, c.row);
        const qsizetype before = checks.size();
        ASSERT_EQ(m.text(c.col, c.row), QLatin1String(c.before));
        QTest::keyClick(&v, Qt::Key_Space);
        EXPECT_EQ(m.text(c.col, c.row), QLatin1String(c.after));
        const bool changed = QLatin1String(c.before) != QLatin1String(c.after);
        EXPECT_EQ(checks.size(), before + (changed ? 1 : 0));
        if (changed) {
            EXPECT_EQ(checks.last()[2].toInt(), QString::fromLatin1(c.after).toInt());
            EXPECT_EQ(clicks.last()[0].toInt(), c.col);
            EXPECT_EQ(clicks.last()[1].toInt(), c.row);
        }
    }
}

namespace {

// The texts the style is asked to draw as column titles, by column, with the room each has and
// the font it is drawn in.
class TitleRecorder : public QProxyStyle {
public:
    struct Title {
        QString text;
        QRect room;
        QFont font;
    };
    mutable std::map<int, Title> seen; // drawn from the style's const painting
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(o); h && e == CE_HeaderLabel) {
            QFont f = p->font();
            if (h->state & State_On)
                f.setBold(true);
            seen[h->section] = {h->text, h->rect, f};
        }
        QProxyStyle::drawControl(e, o, p, w);
    }
};

} // namespace

// A two-line title over a column the grid shows in part (cut at its right edge, or wider than the
// whole grid) or over a column narrower than it: each of its lines wider than the part shown ends
// in an ellipsis after its own first characters, as a cell's text does, never cut at both ends;
// a title whose column shows it whole is drawn as it is.
TEST(GridView, ATitleWiderThanThePartOfItsColumnShownEndsInAnEllipsis)
{
    struct Case {
        const char* name;
        QString title;
        int gridWidth, firstWidth, secondWidth; // pixels
        int col;                     // the column looked at
        bool inPart;                 // the grid shows it in part
        bool whole;                  // its title fits the part shown
    };
    const QString english = QStringLiteral("All data\nStandard deviation");
    const QString japanese = QString::fromUtf8("全データ\n中央値");
    const Case cases[] = {
        {"English, cut at the grid's right edge", english, 360, 250, 400, 2, true, false},
        {"Japanese, cut at the grid's right edge", japanese, 360, 315, 200, 2, true, false},
        {"a column wider than the grid", english, 120, 900, 60, 1, true, false},
        {"a column narrower than its title", english, 360, 40, 60, 1, false, false},
        {"a column that shows its title whole", english, 360, 80, 300, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleRecorder style; // outlives the grid that draws with it
        GridView v;
        v.horizontalHeader()->setStyle(&style);
        GridModel& m = *v.grid();
        m.SetMaxRows(3);
        m.SetMaxCols(2);
        m.SetText(1, 0, c.title);
        m.SetText(2, 0, c.title);
        m.SetText(c.col, 1, QStringLiteral("123.456"));
        v.SetHeaderRowHeight(30);
        v.resize(c.gridWidth, 200);
        v.show();
        v.setColumnWidth(0, c.firstWidth);
        v.setColumnWidth(1, c.secondWidth);
        QApplication::processEvents();
        const int right = v.columnViewportPosition(c.col - 1) + v.columnWidth(c.col - 1);
        ASSERT_EQ(right > v.viewport()->width() || v.columnViewportPosition(c.col - 1) < 0, c.inPart);
        style.seen.clear();
        (void)v.horizontalHeader()->viewport()->grab();
        ASSERT_TRUE(style.seen.count(c.col - 1));
        const TitleRecorder::Title& t = style.seen[c.col - 1];
        if (c.whole) {
            EXPECT_EQ(t.text, c.title);
            continue;
        }
        const QFontMetrics fm(t.font);
        const QStringList lines = t.text.split(u'\n'), own = c.title.split(u'\n');
        ASSERT_EQ(lines.size(), own.size()) << qPrintable(t.text);
        bool cut = false;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            EXPECT_LE(fm.horizontalAdvance(lines[k]), t.room.width()) << qPrintable(lines[k]);
            if (lines[k] == own[k])
                continue;
            cut = true;
            ASSERT_TRUE(lines[k].endsWith(QChar(0x2026))) << qPrintable(lines[k]);
            EXPECT_TRUE(own[k].startsWith(lines[k].chopped(1))) << qPrintable(lines[k]);
        }
        EXPECT_TRUE(cut) << "a line of the title is wider than the part of its column shown";
    }
}


// A title line that fits the part of its column shown, though not the section less its margins,
// is drawn whole: every column of its ink as over a column with room to spare, nothing cut at
// either end and no ellipsis. In a column shown whole, at the grid's right edge, and bold over
// the current cell's column.
TEST(GridView, ATitleThatFitsThePartOfItsColumnShownIsShownWhole)
{
    struct Case {
        const char* name;
        int spare;      // pixels the column has beyond the line's width
        bool atEdge;    // the column stands at the grid's right edge, shown in part
    };
    const Case cases[] = {{"a column a pixel wider", 1, false},
                          {"a column as wide as the line", 0, false},
                          {"the part shown at the grid's edge", 1, true}};
    const QString title = QStringLiteral("All data\nMaximum");
    // The ink of a title's lines in the header: its first and last dark columns, left of `right`.
    const auto ink = [](const QImage& img, int left, int right) {
        int first = -1, last = -1;
        for (int x = std::max(0, left); x < std::min(img.width(), right); ++x)
            for (int y = 1; y < img.height() - 1; ++y)
                if (qGray(img.pixel(x, y)) < 120) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return std::pair{first, last};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleRecorder style;
        GridView v;
        v.horizontalHeader()->setStyle(&style);
        GridModel& m = *v.grid();
        m.SetMaxRows(3);
        m.SetMaxCols(2);
        m.SetText(1, 0, QStringLiteral("x"));
        m.SetText(2, 0, title);
        v.SetHeaderRowHeight(30);
        v.resize(500, 200);
        v.show();
        QApplication::processEvents();
        const QFontMetrics fm(v.horizontalHeader()->font());
        const int wide = fm.horizontalAdvance(QStringLiteral("Maximum")) + c.spare;
        // Over a column with room to spare first: the ink the line has.
        v.setColumnWidth(0, 60);
        v.setColumnWidth(1, 200);
        QApplication::processEvents();
        QImage img = v.horizontalHeader()->viewport()->grab().toImage();
        int x0 = v.columnViewportPosition(1);
        const auto [roomyFirst, roomyLast] = ink(img, x0 + 2, x0 + 198);
        ASSERT_GT(roomyLast, roomyFirst);
        const int inkWidth = roomyLast - roomyFirst;
        if (c.atEdge) {
            // The first column fills the grid up to the part of the second one shown.
            v.setColumnWidth(1, wide + 40);
            v.setColumnWidth(0, v.viewport()->width() - wide);
        } else {
            v.setColumnWidth(1, wide);
        }
        QApplication::processEvents();
        x0 = v.columnViewportPosition(1);
        const int shown = std::min(v.viewport()->width(), x0 + v.columnWidth(1)) - x0;
        ASSERT_EQ(shown, wide);
        style.seen.clear();
        img = v.horizontalHeader()->viewport()->grab().toImage();
        ASSERT_TRUE(style.seen.count(1));
        EXPECT_EQ(style.seen[1].text, title) << qPrintable(style.seen[1].text);
        EXPECT_LT(style.seen[1].room.width(), fm.horizontalAdvance(QStringLiteral("Maximum")))
            << "the line is wider than the section less its margins";
        const auto [first, last] = ink(img, x0 + 1, x0 + shown - 1);
        EXPECT_EQ(last - first, inkWidth) << "the line's ink is cut";
    }
}

namespace {

// The texts the style is given to draw in the grid's cells, by row and column (0-based).
class CellTextRecorder : public QProxyStyle {
public:
    std::map<std::pair<int, int>, QString> seen;
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (e == CE_ItemViewItem)
            if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(o))
                const_cast<CellTextRecorder*>(this)->seen[{item->index.row(), item->index.column()}] = item->text;
        QProxyStyle::drawControl(e, o, p, w);
    }
};

} // namespace

// A number wider than the room its cell gives it (the part shown of a column at the grid's right
// edge, a column narrower than it) is drawn as the ellipsis alone, never as its first digits with
// one ("2.50E…", "2.…" read as other numbers); a number that fits is drawn whole, and a word keeps
// its first characters before its ellipsis.
TEST(GridView, ANumberWithoutRoomIsNeverDrawnCut)
{
    CellTextRecorder style; // outlives the grid that draws with it
    GridView v;
    v.setStyle(&style);
    GridModel& m = *v.grid();
    m.SetMaxRows(4);
    m.SetMaxCols(3);
    const QString number = QStringLiteral("2.50E-05"), word = QStringLiteral("Temperature");
    m.SetText(1, 1, QStringLiteral("-123,456.5")); // a column narrower than it
    m.SetText(1, 2, QStringLiteral("7"));
    m.SetText(3, 1, number); // the part of the column shown is narrower than these
    m.SetText(3, 2, word);
    m.SetText(3, 3, QStringLiteral("7"));
    m.SetText(3, 4, QStringLiteral("-1,5"));
    for (int r = 1; r <= 4; ++r)
        m.SetAlignment(3, r, Qt::AlignRight | Qt::AlignVCenter);
    v.verticalHeader()->hide();
    v.resize(300, 200);
    v.show();
    QApplication::processEvents();
    const QFontMetrics fm(v.font());
    const int narrow = fm.horizontalAdvance(QStringLiteral("-123")), part = fm.horizontalAdvance(QStringLiteral("2.50E")) + 8;
    v.setColumnWidth(0, narrow);
    v.setColumnWidth(1, v.viewport()->width() - narrow - part);
    v.setColumnWidth(2, 400);
    QApplication::processEvents();
    const int shown = v.viewport()->width() - v.columnViewportPosition(2);
    ASSERT_EQ(shown, part);
    ASSERT_LT(shown, fm.horizontalAdvance(number));
    style.seen.clear();
    (void)v.viewport()->grab();
    const QString ellipsis(QChar(0x2026));
    EXPECT_EQ(style.seen[std::pair(0, 0)], ellipsis);
    EXPECT_EQ(style.seen[std::pair(1, 0)], QStringLiteral("7"));
    EXPECT_EQ(style.seen[std::pair(0, 2)], ellipsis);
    EXPECT_EQ(style.seen[std::pair(2, 2)], QStringLiteral("7"));
    EXPECT_EQ(style.seen[std::pair(3, 2)], QStringLiteral("-1,5"));
    // A word is left to the style, which cuts it after its first characters.
    EXPECT_EQ(style.seen[std::pair(1, 2)], word);
}

// A sliver of a column at the grid's edge, too narrow for the ellipsis itself: its numbers are
// drawn as nothing, not as a cut ellipsis ("··") nor a cut digit; a word there is left to the
// style, as before (it draws nothing it cannot elide). The ellipsis alone where it fits is kept
// (above).
TEST(GridView, ASliverOfAColumnDrawsNoNumberAndNoCutEllipsis)
{
    CellTextRecorder style; // outlives the grid that draws with it
    GridView v;
    v.setStyle(&style);
    GridModel& m = *v.grid();
    m.SetMaxRows(3);
    m.SetMaxCols(2);
    const QString word = QStringLiteral("Temperature");
    m.SetText(2, 1, QStringLiteral("2.50E-05"));
    m.SetText(2, 2, QStringLiteral("7"));
    m.SetText(2, 3, word);
    for (int r = 1; r <= 3; ++r)
        m.SetAlignment(2, r, Qt::AlignRight | Qt::AlignVCenter);
    v.verticalHeader()->hide();
    v.resize(300, 200);
    v.show();
    QApplication::processEvents();
    const QFontMetrics fm(v.font());
    const int sliver = 3;
    v.setColumnWidth(0, v.viewport()->width() - sliver);
    v.setColumnWidth(1, 200);
    QApplication::processEvents();
    ASSERT_EQ(v.viewport()->width() - v.columnViewportPosition(1), sliver);
    ASSERT_GT(fm.horizontalAdvance(QChar(0x2026)), sliver);
    style.seen.clear();
    (void)v.viewport()->grab();
    ASSERT_TRUE(style.seen.count(std::pair(0, 1))) << "the sliver is drawn";
    EXPECT_EQ(style.seen[std::pair(0, 1)], QString());
    EXPECT_EQ(style.seen[std::pair(1, 1)], QString());
    EXPECT_EQ(style.seen[std::pair(2, 1)], word);
}

// A number of any decimals the value range allows (1E-100 and 1E-300 written out, in either sign)
// is a number to the rule: too wide for its column it is the ellipsis alone, not its first zeros.
TEST(GridView, ANumberOfHundredsOfDecimalsIsTheEllipsisAloneWhereItHasNoRoom)
{
    CellTextRecorder style;
    GridView v;
    v.setStyle(&style);
    GridModel& m = *v.grid();
    const QStringList numbers = {QStringLiteral("0.") + QString(99, u'0') + u'1',
                                 QStringLiteral("-0,") + QString(299, u'0') + QStringLiteral("3"),
                                 QStringLiteral("1") + QString(120, u'0')};
    m.SetMaxRows(int(numbers.size()));
    m.SetMaxCols(1);
    for (int r = 1; r <= numbers.size(); ++r)
        m.SetText(1, r, numbers[r - 1]);
    v.resize(300, 200);
    v.show();
    QApplication::processEvents();
    v.setColumnWidth(0, 120);
    QApplication::processEvents();
    style.seen.clear();
    (void)v.viewport()->grab();
    for (int r = 0; r < numbers.size(); ++r)
        EXPECT_EQ(style.seen[std::pair(r, 0)], QString(QChar(0x2026))) << r;
}
