// The cell kinds of the settings sheets: lists that pick an item or none, numbers within their
// limits in the user's locale, check boxes turned by a click, colour cells; the Change event
// only for the user's edits; the editors the view opens; rows fitted to their tallest text;
// the colour and font dialogs behind their seams.
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <gtest/gtest.h>

using platform::CellType;
using platform::EditKind;
using platform::GridModel;
using platform::GridView;

namespace {

struct Sheet {
    GridView view;
    GridModel& m = *view.grid();
    // What the signals carried: the third argument of each (index, state) or 0.
    struct Spy {
        std::vector<int> seen;
        int count() const { return int(seen.size()); }
        int last() const { return seen.back(); }
    } changes, picks, checks;
    Sheet()
    {
        QObject::connect(&m, &GridModel::Change, [this](int, int) { changes.seen.push_back(0); });
        QObject::connect(&m, &GridModel::ListPicked, [this](int, int, int i) { picks.seen.push_back(i); });
        QObject::connect(&m, &GridModel::CheckClick, [this](int, int, int st) { checks.seen.push_back(st); });
        m.SetMaxCols(2);
        m.SetMaxRows(6);
        m.SetListCell(1, 1, QStringLiteral("OFF\tSolid\tDotted"));
        m.SetIntegerCell(1, 2, 0, 10);
        m.SetRealCell(1, 3, -5, 5, 2);
        m.SetCellType(1, 4, CellType::CheckBox);
        m.SetColorCell(1, 5, QColor(10, 20, 30));
    }
};

// The editor the view opens on a cell, filled from the cell.
template <class Editor> std::unique_ptr<Editor> editorOf(GridView& v, int col, int row)
{
    const QModelIndex i = v.model()->index(row - 1, col - 1);
    QStyleOptionViewItem o;
    std::unique_ptr<QWidget> w(v.itemDelegate()->createEditor(v.viewport(), o, i));
    auto* e = qobject_cast<Editor*>(w.get());
    if (!e)
        return nullptr;
    w.release();
    v.itemDelegate()->setEditorData(e, i);
    return std::unique_ptr<Editor>(e);
}

} // namespace

TEST(SheetKinds, ListCellsPickAnItemOrNone)
{
    Sheet s;
    // The program's own fills are no user changes.
    s.m.SetListIndex(1, 1, 2);
    EXPECT_EQ(s.m.text(1, 1), "Dotted");
    EXPECT_EQ(s.m.ListIndex(1, 1), 2);
    EXPECT_EQ(s.changes.count(), 0);

    EXPECT_TRUE(s.m.UserEdit(1, 1, QStringLiteral("Solid")));
    ASSERT_EQ(s.picks.count(), 1);
    EXPECT_EQ(s.picks.last(), 1);
    EXPECT_EQ(s.changes.count(), 1);
    // A text that is no item leaves no item chosen.
    EXPECT_TRUE(s.m.UserEdit(1, 1, QStringLiteral("Dashed")));
    EXPECT_EQ(s.m.ListIndex(1, 1), -1);
    EXPECT_EQ(s.picks.last(), -1);
    // The same text again is no change.
    s.m.UserEdit(1, 1, QString());
    EXPECT_EQ(s.changes.count(), 2);

    // The view's list editor: choose-only, the cell's items, its choice written back.
    auto box = editorOf<QComboBox>(s.view, 1, 1);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), -1);
    box->setCurrentIndex(2);
    s.view.itemDelegate()->setModelData(box.get(), s.view.model(), s.view.model()->index(0, 0));
    EXPECT_EQ(s.m.ListIndex(1, 1), 2);
    EXPECT_EQ(s.picks.last(), 2);
}

TEST(SheetKinds, NumbersStayWithinTheirLimits)
{
    Sheet s;
    struct Case {
        int row;
        const char* typed;
        const char* want; // C-locale form of the kept text; nullptr: refused
    } cases[] = {
        {2, "7", "7"},   {2, "15", "10"},   {2, "-3", "0"}, {2, "4.6", "5"}, {2, "abc", nullptr},
        {2, "", ""},     {3, "1.234", "1.23"}, {3, "-9", "-5.00"}, {3, "2", "2.00"},
    };
    for (const Case& c : cases) {
        const QString before = s.m.text(1, c.row);
        // Typed as the user's locale writes it.
        QString typed = QString::fromLatin1(c.typed);
        typed.replace(QLatin1Char('.'), QLocale().decimalPoint());
        const bool ok = s.m.UserEdit(1, c.row, typed);
        if (!c.want) {
            EXPECT_FALSE(ok) << c.typed;
            EXPECT_EQ(s.m.text(1, c.row), before);
            continue;
        }
        EXPECT_TRUE(ok) << c.typed;
        QString want = QString::fromLatin1(c.want);
        want.replace(QLatin1Char('.'), QLocale().decimalPoint());
        EXPECT_EQ(s.m.text(1, c.row), want) << c.typed;
    }
    // Limits move with the cell (the spacing cell follows its axis maximum).
    s.m.SetNumberLimits(1, 2, 0, 3);
    s.m.UserEdit(1, 2, QStringLiteral("9"));
    double v = 0;
    ASSERT_TRUE(s.m.Number(1, 2, v));
    EXPECT_EQ(v, 3);

    // The spin the view opens: the cell's limits, no wrap-around, the cell's decimals.
    auto spin = editorOf<QDoubleSpinBox>(s.view, 1, 3);
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->minimum(), -5);
    EXPECT_EQ(spin->maximum(), 5);
    EXPECT_FALSE(spin->wrapping());
    EXPECT_EQ(spin->decimals(), 2);
    spin->setValue(4.5);
    s.view.itemDelegate()->setModelData(spin.get(), s.view.model(), s.view.model()->index(2, 0));
    ASSERT_TRUE(s.m.Number(1, 3, v));
    EXPECT_DOUBLE_EQ(v, 4.5);
}

TEST(SheetKinds, NumbersReadBackInTheUsersLocale)
{
    Sheet s;
    s.m.SetNumber(1, 3, 2.5);
    const QString t = s.m.text(1, 3);
    EXPECT_TRUE(t.contains(QLocale().decimalPoint())) << t.toStdString();
    double v = 0;
    ASSERT_TRUE(s.m.Number(1, 3, v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    // A whole number shows no group separators, however large.
    s.m.SetIntegerCell(1, 6, 0, 1e7);
    s.m.SetNumber(1, 6, 1234567);
    EXPECT_EQ(s.m.text(1, 6), "1234567");
}

TEST(SheetKinds, CheckBoxesTurnOnAClickAndLockedCellsRefuse)
{
    Sheet s;
    s.m.SetText(1, 4, QStringLiteral("0"));
    s.m.ClickCheck(1, 4);
    EXPECT_EQ(s.m.text(1, 4), "1");
    ASSERT_EQ(s.checks.count(), 1);
    EXPECT_EQ(s.checks.last(), 1);
    s.m.ClickCheck(1, 4);
    EXPECT_EQ(s.checks.last(), 0);
    // A read-only box and a colour cell take no user change.
    s.m.SetLocked(1, 4, true);
    s.m.ClickCheck(1, 4);
    EXPECT_EQ(s.checks.count(), 2);
    EXPECT_FALSE(s.m.UserEdit(1, 5, QStringLiteral("x")));
    EXPECT_TRUE(s.m.IsLocked(1, 5));
    EXPECT_EQ(s.m.BackColor(1, 5), QColor(10, 20, 30));
    EXPECT_EQ(s.changes.count(), 2);
}

TEST(SheetKinds, RowsAreAsHighAsTheirTallestText)
{
    Sheet s;
    s.m.SetText(0, 1, QStringLiteral("one line"));
    s.m.SetText(0, 2, QStringLiteral("two\nlines"));
    s.m.SetText(0, 3, QStringLiteral("three\nlines\nhere"));
    s.view.SetRowHeights(2);
    s.view.FitRowHeights();
    EXPECT_GT(s.view.RowHeight(2), s.view.RowHeight(1));
    EXPECT_GT(s.view.RowHeight(3), s.view.RowHeight(2));
    // A row without any text keeps its height.
    EXPECT_NEAR(s.view.RowHeight(6), 2, 1);
}

TEST(SheetKinds, ColourAndFontDialogsAnswerThroughTheirSeams)
{
    QColor seen;
    platform::setColorDialogHandler([&](const QColor& start) -> std::optional<QColor> {
        seen = start;
        return QColor(Qt::red);
    });
    EXPECT_EQ(platform::runColorDialog(nullptr, Qt::blue), QColor(Qt::red));
    EXPECT_EQ(seen, QColor(Qt::blue));
    platform::setColorDialogHandler([](const QColor&) { return std::nullopt; });
    EXPECT_FALSE(platform::runColorDialog(nullptr, Qt::blue).has_value());
    platform::setColorDialogHandler({});

    platform::setFontDialogHandler([](const QFont& f) -> std::optional<QFont> {
        QFont g = f;
        g.setBold(true);
        return g;
    });
    EXPECT_TRUE(platform::runFontDialog(nullptr, QFont()).value().bold());
    platform::setFontDialogHandler({});
}
