// The cell kinds of the settings sheets: lists that pick an item or none, numbers within their
// limits in the user's locale, check boxes turned by a click, colour cells; the Change event
// only for the user's edits; the editors the view opens; rows fitted to their tallest text;
// the colour and font dialogs behind their seams.
#include "platform/ui/dialogs.h"
#include "platform/typednumber.h"
#include "platform/ui/grid/gridview.h"
#include "platform/ui/numberbox.h"
#include "tests/support/typedcells.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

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
    // Taken as typed or refused: never clamped to a limit or rounded to the cell's decimals.
    struct Case {
        int row;
        const char* typed;
        const char* want; // C-locale form of the kept text; nullptr: refused
    } cases[] = {
        {2, "7", "7"},      {2, "15", nullptr},   {2, "-3", nullptr}, {2, "4.6", nullptr}, {2, "abc", nullptr},
        {2, "", ""},        {3, "1.234", nullptr}, {3, "-9", nullptr}, {3, "2", "2.00"},    {3, "1.50", "1.50"},
    };
    const QString sign = platform::TypedNumberSession().decimalPoint();
    for (const Case& c : cases) {
        const QString before = s.m.text(1, c.row);
        // Typed as the user's locale writes it.
        QString typed = QString::fromLatin1(c.typed);
        typed.replace(QLatin1Char('.'), sign);
        const bool ok = s.m.UserEdit(1, c.row, typed);
        if (!c.want) {
            EXPECT_FALSE(ok) << c.typed;
            EXPECT_EQ(s.m.text(1, c.row), before);
            continue;
        }
        EXPECT_TRUE(ok) << c.typed;
        QString want = QString::fromLatin1(c.want);
        want.replace(QLatin1Char('.'), sign);
        EXPECT_EQ(s.m.text(1, c.row), want) << c.typed;
    }
    // Limits move with the cell (the spacing cell follows its axis maximum).
    s.m.SetNumberLimits(1, 2, 0, 3);
    EXPECT_FALSE(s.m.UserEdit(1, 2, QStringLiteral("9")));
    EXPECT_TRUE(s.m.UserEdit(1, 2, QStringLiteral("3")));
    double v = 0;
    ASSERT_TRUE(s.m.Number(1, 2, v));
    EXPECT_EQ(v, 3);

    // The box the view opens: the cell's limits and decimals, the cell's text as it stands, its
    // arrows stepping by 1 within the limits; what it holds goes to the cell as typed.
    auto box = editorOf<platform::NumberSpinBox>(s.view, 1, 3);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Rule().min, -5);
    EXPECT_EQ(box->Rule().max, 5);
    EXPECT_EQ(box->Rule().decimals, 2);
    EXPECT_EQ(box->Text(), s.m.text(1, 3));
    box->SetText(QStringLiteral("4") + sign + QStringLiteral("5"));
    box->stepUp();
    EXPECT_EQ(box->Text(), QStringLiteral("5") + sign + QStringLiteral("00")) << "one step up, held at the maximum";
    box->stepUp();
    EXPECT_EQ(box->Text(), QStringLiteral("5") + sign + QStringLiteral("00"));
    box->stepDown();
    s.view.itemDelegate()->setModelData(box.get(), s.view.model(), s.view.model()->index(2, 0));
    ASSERT_TRUE(s.m.Number(1, 3, v));
    EXPECT_DOUBLE_EQ(v, 4);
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

// What the user types into a number cell, through the box the view opens (on a click, a key, F2 or
// a double-click, the cell's text selected so that the keys replace it) and the Tab that ends
// the edit, for every kind of number cell: read as the session writes numbers, and in the plain
// form with a point where that point cannot be a group separator, a first group of "0" never
// being a thousands group; whatever does not read as typed is refused with the cell's message,
// and no digit is lost (150.5 never becomes 1505, 5 typed over 3000 never 30005).
TEST(SheetKinds, TypedNumbersAreTakenAsTheSessionReadsThemOrRefused)
{
    using testsupport::kTypedCount;
    using testsupport::kTypedNumbers;
    const bool comma = testsupport::commaSession();
    // What each kind keeps (C form; "!" followed by the reason letter: refused, N not a number,
    // W not whole; "" for a text cell that holds no number), in a point session and a comma one,
    // for each of kTypedNumbers.
    // A real cell of any decimals keeps the number as typed, in the session's decimal sign,
    // and drops only group separators, which no other reader takes.
    struct Kind {
        const char* what;
        EditKind kind;
        int decimals;
        const char* point[kTypedCount];
        const char* comma[kTypedCount];
    } kinds[] = {
        {"real cell, one decimal", EditKind::Real, 1,
         {"150.5", "!N", "-50.5", "!N", "1234.5", "1000.0", "0.5", "!N"},
         {"150.5", "150.5", "-50.5", "1234.5", "!N", "1000.0", "0.5", "0.5"}},
        {"real cell, any decimals", EditKind::Real, -1,
         {"150.5", "!N", "-50.5", "!N", "1234.5", "1e3", "0.500", "!N"},
         {"150.5", "150.5", "-50.5", "1234.5", "!N", "1e3", "0.500", "0.500"}},
        {"integer cell", EditKind::Integer, 0,
         {"!W", "!N", "!W", "!N", "!W", "1000", "!W", "!N"},
         {"!W", "!W", "!W", "!W", "!N", "1000", "!W", "!W"}},
        {"text cell read as a number", EditKind::Text, 0,
         {"150.5", "", "-50.5", "", "1234.5", "1000", "0.5", ""},
         {"150.5", "150.5", "-50.5", "1234.5", "", "1000", "0.5", "0.5"}},
    };
    std::vector<platform::NumberRefusal> told;
    platform::setNumberRefusalHandler([&](QWidget*, const platform::NumberRefusal& r) { told.push_back(r); });
    const QString sign = platform::TypedNumberSession().decimalPoint();
    int turn = 0;
    for (const Kind& k : kinds)
        for (int i = 0; i < kTypedCount; ++i, ++turn) {
            const testsupport::OpenBy how = testsupport::kOpenWays[turn % 4];
            const QString what = QStringLiteral("%1, typed %2, opened by %3")
                                     .arg(QLatin1String(k.what), QLatin1String(kTypedNumbers[i]),
                                          QLatin1String(testsupport::openName(how)));
            GridView view;
            GridModel& m = *view.grid();
            m.SetMaxCols(2);
            m.SetMaxRows(2);
            if (k.kind == EditKind::Real)
                m.SetRealCell(1, 1, -300000, 300000, k.decimals);
            else if (k.kind == EditKind::Integer)
                m.SetIntegerCell(1, 1, -300000, 300000);
            m.SetText(1, 1, QStringLiteral("3000"));
            view.setEditTriggers(testsupport::triggersFor(how));
            view.show();
            QString keys = QString::fromLatin1(kTypedNumbers[i]);
            QWidget* editor = testsupport::openCell(view, 1, 1, how, keys);
            ASSERT_NE(editor, nullptr) << what.toStdString();
            QTest::keyClicks(editor, keys);
            told.clear();
            QTest::keyClick(editor, Qt::Key_Tab);
            QCoreApplication::processEvents();

            const QString want = QString::fromLatin1((comma ? k.comma : k.point)[i]);
            if (k.kind == EditKind::Text) {
                double v = 0;
                const bool number = m.Number(1, 1, v);
                EXPECT_EQ(number, !want.isEmpty()) << what.toStdString() << ": " << m.text(1, 1).toStdString();
                if (number) {
                    EXPECT_DOUBLE_EQ(v, want.toDouble()) << what.toStdString();
                }
                continue;
            }
            if (want.startsWith(u'!')) {
                EXPECT_EQ(m.text(1, 1), QStringLiteral("3000")) << what.toStdString() << ": the cell keeps what it held";
                ASSERT_EQ(told.size(), 1u) << what.toStdString() << ": the refusal is told";
                EXPECT_EQ(told[0].typed, QString::fromLatin1(kTypedNumbers[i])) << what.toStdString();
                EXPECT_EQ(told[0].why, want == QStringLiteral("!N") ? platform::TypedVerdict::NotANumber
                                                                    : platform::TypedVerdict::NotWhole)
                    << what.toStdString();
                EXPECT_EQ(told[0].rule.decimals, k.decimals);
                // The box stays open with the text as typed, for mending.
                auto* box = view.viewport()->findChild<platform::NumberSpinBox*>();
                ASSERT_NE(box, nullptr) << what.toStdString();
                EXPECT_EQ(box->Text(), QString::fromLatin1(kTypedNumbers[i]));
            } else {
                EXPECT_TRUE(told.empty()) << what.toStdString();
                EXPECT_EQ(m.text(1, 1), QString(want).replace(QLatin1Char('.'), sign)) << what.toStdString();
            }
        }
    platform::setNumberRefusalHandler({});
}

// A number that is not zero is never taken as 0: a cell refuses it for its decimals as it refuses
// "0,04" in a cell of one decimal, however small the number (1E-300).
TEST(SheetKinds, ANumberThatIsNotZeroIsNeverTakenAsZero)
{
    const QString sign = platform::TypedNumberSession().decimalPoint();
    const struct {
        int decimals; // below 0: an integer cell
        QString typed;
        platform::TypedVerdict why; // Taken: the cell shows `shown`
        QString shown;
    } cases[] = {
        {1, QStringLiteral("0") + sign + QStringLiteral("04"), platform::TypedVerdict::TooManyDecimals, {}},
        {1, QStringLiteral("1E-300"), platform::TypedVerdict::TooManyDecimals, {}},
        {2, QStringLiteral("-1e-20"), platform::TypedVerdict::TooManyDecimals, {}},
        {-1, QStringLiteral("1E-300"), platform::TypedVerdict::NotWhole, {}},
        {1, QStringLiteral("1E-1"), platform::TypedVerdict::Taken, QStringLiteral("0") + sign + QStringLiteral("1")},
        {1, QStringLiteral("0E-300"), platform::TypedVerdict::Taken, QStringLiteral("0") + sign + QStringLiteral("0")},
    };
    std::vector<platform::NumberRefusal> told;
    platform::setNumberRefusalHandler([&](QWidget*, const platform::NumberRefusal& r) { told.push_back(r); });
    for (const auto& c : cases) {
        GridView view;
        GridModel& m = *view.grid();
        m.SetMaxCols(2);
        m.SetMaxRows(2);
        if (c.decimals < 0)
            m.SetIntegerCell(1, 1, -100, 100);
        else
            m.SetRealCell(1, 1, -100, 100, c.decimals);
        m.SetNumber(1, 1, 7);
        const QString before = m.text(1, 1);
        view.setEditTriggers(QAbstractItemView::AllEditTriggers);
        view.show();
        told.clear();
        ASSERT_TRUE(testsupport::typeIntoCell(view, 1, 1, c.typed)) << c.typed.toStdString();
        if (c.why == platform::TypedVerdict::Taken) {
            EXPECT_TRUE(told.empty()) << c.typed.toStdString();
            EXPECT_EQ(m.text(1, 1), c.shown) << c.typed.toStdString();
        } else {
            ASSERT_EQ(told.size(), 1u) << c.typed.toStdString();
            EXPECT_EQ(told[0].why, c.why) << c.typed.toStdString();
            EXPECT_EQ(m.text(1, 1), before) << c.typed.toStdString();
        }
    }
    platform::setNumberRefusalHandler({});
}

// A number editor opened any way starts with the cell's whole text selected: the first key
// replaces it, and the caret keys then move in what was typed (Home, then a digit before it). A
// double-click keeps the whole number selected, not the word of it under the pointer.
TEST(SheetKinds, ANumberEditorOpensWithItsTextSelected)
{
    const QString sign = platform::TypedNumberSession().decimalPoint();
    for (const testsupport::OpenBy how : testsupport::kOpenWays) {
        GridView view;
        GridModel& m = *view.grid();
        m.SetMaxCols(2);
        m.SetMaxRows(2);
        m.SetRealCell(1, 1, 0, 100000, 1);
        m.SetNumber(1, 1, 3000.5);
        view.setEditTriggers(testsupport::triggersFor(how));
        view.show();
        QString keys = QStringLiteral("5");
        QWidget* editor = testsupport::openCell(view, 1, 1, how, keys);
        ASSERT_NE(editor, nullptr) << testsupport::openName(how);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_2);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(m.text(1, 1), QStringLiteral("25") + sign + QStringLiteral("0")) << testsupport::openName(how);
    }
}

// A number the cell does not take, left by a click elsewhere: the message says so, the box
// closes and the cell keeps what it held.
TEST(SheetKinds, ARefusedNumberLeftByTheFocusKeepsTheCell)
{
    std::vector<platform::NumberRefusal> told;
    platform::setNumberRefusalHandler([&](QWidget*, const platform::NumberRefusal& r) { told.push_back(r); });
    QWidget window;
    auto* view = new GridView(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 300);
    GridModel& m = *view->grid();
    m.SetMaxCols(2);
    m.SetMaxRows(2);
    m.SetIntegerCell(1, 1, 0, 100);
    m.SetText(1, 1, QStringLiteral("90"));
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    window.show();
    QApplication::setActiveWindow(&window);
    const QModelIndex cell = m.index(0, 0);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* box = view->viewport()->findChild<platform::NumberSpinBox*>();
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("87") + platform::TypedNumberSession().decimalPoint()
                                                       + QStringLiteral("5"));
    other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].why, platform::TypedVerdict::NotWhole);
    EXPECT_EQ(told[0].rule.max, 100);
    EXPECT_EQ(m.text(1, 1), QStringLiteral("90"));
    EXPECT_EQ(view->viewport()->findChild<platform::NumberSpinBox*>(), nullptr);
    platform::setNumberRefusalHandler({});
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

// The real colour picker opens on the colour it is given and nowhere else: the keys are on its
// OK button, not in its table of basic colours, where they would frame black.
TEST(SheetKinds, TheColourPickerOpensOnTheColourItIsGiven)
{
    const QColor start(0, 128, 0);
    QColor shown;
    QWidget* focus = nullptr;
    QPushButton* ok = nullptr;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        auto* dlg = qobject_cast<QColorDialog*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        shown = dlg->currentColor();
        focus = dlg->focusWidget();
        if (auto* box = dlg->findChild<QDialogButtonBox*>())
            ok = box->button(QDialogButtonBox::Ok);
        dlg->accept(); // as the OK button does: the colour shown is the one chosen
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(platform::runColorDialog(nullptr, start), start);
    EXPECT_EQ(shown, start);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(focus, ok);
}
