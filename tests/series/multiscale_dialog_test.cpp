// The multi-scale table on trend windows loaded offscreen, opened through the program's own
// window registry as the pen dialog's multi-scale button opens it: the fill from the pens or
// the stored table, the division and shown-box rules, and the store on every close.
#include "tests/series/seriesdialogfixture.h"

#include "common/language.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/ui/grid/gridview.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/toolwindows.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

namespace {

using M = frmMultiScaleSet;

class MultiScaleDialogTest : public SeriesDialogTest {
protected:
    // Opens the table of window f as the pen dialog does (scale type 2, CurrentGroupNo, the
    // registry's instance shown modally), works it with `act` and closes it by its close box
    // when `act` leaves it open.
    int open(frmScrollTime& f, const std::function<void(M&)>& act)
    {
        const auto& factory = ScrollTM::ToolWindows().frmMultiScaleSet;
        EXPECT_TRUE(factory);
        if (!factory)
            return 0;
        return testsupport::workDialog<M>(
            [&] {
                f.Data().MultiScaleTable.ScaleType = 2;
                G.CurrentGroupNo = f.WindowNo();
                std::unique_ptr<QDialog> dlg(factory(f));
                platform::execModal(*dlg);
            },
            [&](M& d) {
                d.show();
                QCoreApplication::processEvents();
                act(d);
            });
    }
    static platform::GridModel& grid(M& d) { return *d.vaSpread1->grid(); }
    static QString cell(M& d, int col, int row) { return grid(d).text(col, row); }
    static std::vector<int> ticked(M& d)
    {
        std::vector<int> rows;
        for (int r = 1; r <= M::kRows; ++r)
            if (cell(d, M::kColShown, r) == QLatin1String("1"))
                rows.push_back(r);
        return rows;
    }
    static void pens(TrendWindowData& d)
    {
        for (int p = 1; p <= kMultiScaleEntries; ++p) {
            d.PenSettings.ScaleLow[size_t(p)] = QStringLiteral("0");
            d.PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("100");
            d.PenSettings.Decimals[size_t(p)] = 0;
        }
        d.PenSettings.Decimals[1] = 1;
        d.PenSettings.ScaleLow[1] = QStringLiteral("-50");
        d.PenSettings.ScaleHigh[1] = QStringLiteral("150");
        d.PenSettings.ScaleLow[2] = QStringLiteral("1e308"); // unset
        d.PenSettings.ScaleHigh[2] = QStringLiteral("-1e308");
        d.PenSettings.ScaleLow[3] = QStringLiteral("-400000"); // beyond the cells' limits
        d.PenSettings.ScaleHigh[3] = QStringLiteral("300000");
        d.PenSettings.ScaleLow[5].clear(); // no scale text
        d.PenSettings.ScaleHigh[5] = QStringLiteral("7");
        d.PenSettings.Decimals[6] = 2;
        d.PenSettings.ScaleLow[6] = QStringLiteral("0.125");
    }
};

} // namespace

TEST_F(MultiScaleDialogTest, OpensFromThePensAndAnUntouchedCloseKeepsTheirTexts)
{
    frmScrollTime& f = load(4, 200, 2);
    TrendWindowData& d = f.Data();
    pens(d);
    d.MultiScaleTable.SelectShown = 0;
    d.MultiScaleTable.Entries[9] = {QStringLiteral("1"), QStringLiteral("2"), 2, 2, -1};
    f.Label1->clear();
    const int shown = open(f, [&](M& dlg) {
        EXPECT_EQ(dlg.WindowNo, 2);
        EXPECT_EQ(dlg.Loaded, -1);
        EXPECT_EQ(dlg.windowTitle(), Common::GetLangText(461));
        EXPECT_FALSE(dlg.windowTitle().isEmpty());
        EXPECT_EQ(dlg.Check1->text(), Common::GetLangText(462));
        EXPECT_FALSE(dlg.Check1->isChecked());
        EXPECT_EQ(dlg.cmdOK->text(), "OK");
        EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        platform::GridModel& m = grid(dlg);
        EXPECT_EQ(m.MaxRows(), 128);
        EXPECT_EQ(m.MaxCols(), 5);
        EXPECT_EQ(cell(dlg, 0, 0), Common::GetLangText(498));
        EXPECT_EQ(cell(dlg, 1, 0), Common::GetLangText(278));
        EXPECT_EQ(cell(dlg, 2, 0), Common::GetLangText(277));
        EXPECT_EQ(cell(dlg, 3, 0), Common::GetLangText(457));
        EXPECT_EQ(cell(dlg, 0, 1), "No.1");
        EXPECT_EQ(cell(dlg, 0, 128), "No.128");
        EXPECT_EQ(m.EditKindAt(1, 7), platform::EditKind::Real);
        EXPECT_EQ(m.NumberMin(2, 7), -300000);
        EXPECT_EQ(m.NumberMax(2, 7), 300000);
        EXPECT_EQ(m.NumberDecimals(1, 6), 2);
        EXPECT_EQ(m.NumberMax(3, 7), 10);
        EXPECT_EQ(m.CellTypeAt(5, 7), platform::CellType::CheckBox);
        // The pens' texts with their decimals; unset or out-of-range texts leave the cell
        // empty; a pen without a scale text shows 0 and 0.
        const QChar s{char16_t(DecimalSepCode)};
        EXPECT_EQ(cell(dlg, 1, 1), QString("-50") + s + "0");
        EXPECT_EQ(cell(dlg, 2, 1), QString("150") + s + "0");
        EXPECT_EQ(cell(dlg, 1, 2), "");
        EXPECT_EQ(cell(dlg, 2, 2), "");
        EXPECT_EQ(cell(dlg, 1, 3), "");
        EXPECT_EQ(cell(dlg, 2, 3), "300000");
        EXPECT_EQ(cell(dlg, 1, 5), "0");
        EXPECT_EQ(cell(dlg, 2, 5), "0");
        EXPECT_EQ(cell(dlg, 1, 6), QString("0") + s + "13");
        for (int r : {1, 9, 128}) {
            EXPECT_EQ(cell(dlg, 3, r), "4");
            EXPECT_EQ(cell(dlg, 4, r), "5");
        }
        EXPECT_EQ(ticked(dlg), (std::vector<int>{1, 2, 3, 4}));
        shot(dlg, "multiscale-table.png");
        d.MultiScaleTable.ScaleType = 0; // the close sets it, whatever it was
    });
    ASSERT_EQ(shown, 1);
    // The close box stored the table: type 2, flag 0, every pen's own text (the unset pen keeps
    // "1e308", the pen without text stays without), the defaults and rows 1 to 4 shown.
    const MultiScaleTableRecord& t = d.MultiScaleTable;
    EXPECT_EQ(t.ScaleType, 2);
    EXPECT_EQ(t.SelectShown, 0);
    EXPECT_EQ(t.Entries[1].Low, "-50");
    EXPECT_EQ(t.Entries[2].Low, "1e308");
    EXPECT_EQ(t.Entries[2].High, "-1e308");
    EXPECT_EQ(t.Entries[3].Low, "-400000");
    EXPECT_EQ(t.Entries[5].Low, "");
    EXPECT_EQ(t.Entries[5].High, "7");
    EXPECT_EQ(t.Entries[6].Low, "0.125");
    EXPECT_EQ(d.PenSettings.ScaleLow[2], "1e308");
    EXPECT_EQ(d.PenSettings.ScaleHigh[2], "-1e308");
    EXPECT_EQ(d.PenSettings.ScaleLow[5], "");
    EXPECT_EQ(d.PenSettings.ScaleHigh[5], "7");
    EXPECT_EQ(d.PenSettings.ScaleLow[1], "-50");
    for (int i = 1; i <= kMultiScaleEntries; ++i) {
        EXPECT_EQ(t.Entries[size_t(i)].Divisions, 4);
        EXPECT_EQ(t.Entries[size_t(i)].SubDivisions, 5);
        EXPECT_EQ(t.Entries[size_t(i)].Shown, i <= 4 ? -1 : 0) << i;
    }
    EXPECT_EQ(f.Label1->text(), "TAG");
}

TEST_F(MultiScaleDialogTest, EditsBoxesAndDivisionsAreStoredAndTheCloseBoxStoresWhatOkStores)
{
    frmScrollTime& f = load(4, 200, 2);
    TrendWindowData& d = f.Data();
    const QLocale loc;
    // The same edits, closed once by OK and once by the close box, and once by Escape.
    enum Close { Ok, CloseBox, Escape };
    std::vector<MultiScaleTableRecord> results;
    std::vector<std::array<QString, 3>> penTexts;
    for (Close how : {Ok, CloseBox, Escape}) {
        pens(d);
        d.MultiScaleTable = {};
        d.MultiScaleTable.SelectShown = 0;
        open(f, [&](M& dlg) {
            platform::GridModel& m = grid(dlg);
            // Division cells: below 1 and above 10 are refused by the grid and become 1 and 10;
            // an emptied cell takes 1.
            const struct {
                QString typed, kept;
                bool taken;
            } divisions[] = {{"0", "1", false}, {"11", "10", false}, {"7", "7", true}, {"", "1", true}, {"-3", "1", false}};
            int row = 10;
            for (const auto& [typed, kept, taken] : divisions) {
                EXPECT_EQ(m.UserEdit(3, row, typed), taken) << typed.toStdString();
                EXPECT_EQ(cell(dlg, 3, row), kept) << typed.toStdString();
                ++row;
            }
            EXPECT_TRUE(m.UserEdit(4, 20, ""));
            EXPECT_EQ(cell(dlg, 4, 20), "1");
            // Scale cells: the pen's decimals and the user's separator; the limits hold.
            EXPECT_TRUE(m.UserEdit(1, 1, loc.toString(12.3, 'f', 1)));
            // A scale beyond them is refused, never clamped.
            const QString before = cell(dlg, 2, 2);
            EXPECT_FALSE(m.UserEdit(2, 2, "400000"));
            EXPECT_EQ(cell(dlg, 2, 2), before);
            EXPECT_TRUE(m.UserEdit(2, 2, "300000"));
            EXPECT_EQ(cell(dlg, 2, 2), "300000");
            // An emptied scale cell takes back the number it held.
            EXPECT_TRUE(m.UserEdit(1, 7, ""));
            EXPECT_EQ(cell(dlg, 1, 7), "0");
            EXPECT_TRUE(m.UserEdit(2, 7, "75"));
            EXPECT_TRUE(m.UserEdit(2, 7, " "));
            EXPECT_EQ(cell(dlg, 2, 7), "75");
            // A fifth box clears the highest of the four set; clearing one does nothing else.
            m.ClickCheck(5, 7);
            EXPECT_EQ(ticked(dlg), (std::vector<int>{1, 2, 3, 7}));
            m.ClickCheck(5, 2);
            EXPECT_EQ(ticked(dlg), (std::vector<int>{1, 3, 7}));
            m.ClickCheck(5, 128);
            m.ClickCheck(5, 50);
            EXPECT_EQ(ticked(dlg), (std::vector<int>{1, 3, 7, 50}));
            dlg.Check1->setChecked(true);
            if (how == Ok)
                dlg.cmdOK->click();
            else if (how == Escape)
                dlg.reject();
            EXPECT_EQ(dlg.Unloaded(), how != CloseBox);
        });
        results.push_back(d.MultiScaleTable);
        penTexts.push_back({d.PenSettings.ScaleLow[1], d.PenSettings.ScaleHigh[2], d.PenSettings.ScaleLow[7]});
    }
    const QChar s{char16_t(DecimalSepCode)};
    for (size_t k = 0; k < results.size(); ++k) {
        SCOPED_TRACE(k);
        const MultiScaleTableRecord& t = results[k];
        EXPECT_EQ(t.ScaleType, 2);
        EXPECT_EQ(t.SelectShown, -1);
        EXPECT_EQ(t.Entries[1].Low, QString("12") + s + "3"); // one decimal: the pen's
        EXPECT_EQ(t.Entries[2].High, "300000");
        EXPECT_EQ(t.Entries[7].Low, "0");
        EXPECT_EQ(t.Entries[7].High, "75");
        EXPECT_EQ(t.Entries[10].Divisions, 1);
        EXPECT_EQ(t.Entries[11].Divisions, 10);
        EXPECT_EQ(t.Entries[12].Divisions, 7);
        EXPECT_EQ(t.Entries[13].Divisions, 1);
        EXPECT_EQ(t.Entries[20].SubDivisions, 1);
        EXPECT_EQ(multiscale::ShownEntries(t), (std::vector<int>{1, 3, 7, 50}));
        EXPECT_EQ(penTexts[k][0], t.Entries[1].Low);
        EXPECT_EQ(penTexts[k][1], "300000");
        EXPECT_EQ(penTexts[k][2], "0");
        EXPECT_EQ(t.Entries[30].Low, results[0].Entries[30].Low);
    }
}

TEST_F(MultiScaleDialogTest, TheDivisionEditorCorrectsWhatTheUserTypes)
{
    frmScrollTime& f = load(4, 200, 2);
    pens(f.Data());
    f.Data().MultiScaleTable.SelectShown = 0;
    open(f, [&](M& dlg) {
        platform::GridView& v = *dlg.vaSpread1;
        const std::vector<std::pair<const char*, QString>> cases = {{"0", "1"}, {"11", "10"}, {"99", "10"}, {"6", "6"}, {"", "1"}};
        int row = 1;
        for (const auto& [typed, kept] : cases) {
            const QModelIndex i = v.model()->index(row - 1, M::kColDiv - 1);
            v.setCurrentIndex(i);
            v.edit(i);
            auto* e = v.findChild<QLineEdit*>();
            ASSERT_NE(e, nullptr);
            e->clear();
            QTest::keyClicks(e, "ab-");
            EXPECT_EQ(e->text(), ""); // letters and signs do not get in
            QTest::keyClicks(e, typed);
            QTest::keyClick(e, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(cell(dlg, M::kColDiv, row), kept) << typed;
            ++row;
        }
        // Three digits never get in.
        const QModelIndex i = v.model()->index(9, M::kColDiv - 1);
        v.setCurrentIndex(i);
        v.edit(i);
        auto* e = v.findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        e->clear();
        QTest::keyClicks(e, "100");
        EXPECT_EQ(e->text(), "10");
        // Pasted text goes through the same filter.
        e->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("7a"));
        e->paste();
        EXPECT_EQ(e->text(), "");
        QGuiApplication::clipboard()->setText(QStringLiteral("8"));
        e->paste();
        EXPECT_EQ(e->text(), "8");
        QTest::keyClick(e, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // A click on a shown box turns it; the fifth clears the highest of the four.
        v.scrollToTop();
        const QRect box = v.visualRect(v.model()->index(6, M::kColShown - 1));
        QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_EQ(ticked(dlg), (std::vector<int>{1, 2, 3, 7}));
    });
}

// A character no number holds (a letter, a blank), typed into a scale cell or a division cell,
// is dropped there, and a tip under the cell's box says what it takes, as the table's other
// refusals say why; the next character taken removes the tip.
TEST_F(MultiScaleDialogTest, ALetterTypedIntoACellIsDroppedWithATipThatSaysWhy)
{
    frmScrollTime& f = load(4, 200, 2);
    pens(f.Data());
    f.Data().MultiScaleTable.SelectShown = 0;
    open(f, [&](M& dlg) {
        platform::GridView& v = *dlg.vaSpread1;
        const struct Case {
            int col;
            const char* keys; // "5", then a character dropped
            int tip;
        } cases[] = {{M::kColHigh, "5x", 3311}, {M::kColLow, "5 ", 3311}, {M::kColDiv, "5a", 3177}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.keys);
            const QModelIndex i = v.model()->index(0, c.col - 1);
            v.setCurrentIndex(i);
            v.edit(i);
            QCoreApplication::processEvents();
            auto* line = v.viewport()->findChild<QLineEdit*>();
            ASSERT_NE(line, nullptr);
            QWidget* box = line;
            while (box->parentWidget() && box->parentWidget() != v.viewport())
                box = box->parentWidget();
            box->setFocus();
            line->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.keys));
            QCoreApplication::processEvents();
            EXPECT_EQ(line->text(), QStringLiteral("5")) << "the character is dropped";
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), Common::GetLangText(c.tip));
            QTest::keyClicks(box, QStringLiteral("0"));
            QCoreApplication::processEvents();
            EXPECT_EQ(line->text(), QStringLiteral("50"));
            // The tip goes as the toolkit hides a tip, a moment later (once is enough to see).
            if (&c == &cases[0]) {
                EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) << "a character taken removes the tip";
            }
            QTest::keyClick(box, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}

TEST_F(MultiScaleDialogTest, ReopeningFollowsTheSelectFlag)
{
    frmScrollTime& f = load(4, 200, 2);
    TrendWindowData& d = f.Data();
    pens(d);
    d.MultiScaleTable.SelectShown = 0;
    // First close with the switch on: the next opening shows the stored table as it is.
    open(f, [&](M& dlg) {
        grid(dlg).UserEdit(3, 8, "2");
        grid(dlg).ClickCheck(5, 8);
        dlg.Check1->setChecked(true);
    });
    d.MultiScaleTable.Entries[9].Low = QStringLiteral("1e308"); // a stored text beyond the limits
    d.MultiScaleTable.Entries[12].Shown = -1;                   // more than four shown
    open(f, [&](M& dlg) {
        EXPECT_TRUE(dlg.Check1->isChecked());
        EXPECT_EQ(cell(dlg, 3, 8), "2");
        EXPECT_EQ(cell(dlg, 3, 9), "4");
        EXPECT_EQ(cell(dlg, 1, 9), "");
        EXPECT_EQ(ticked(dlg), (std::vector<int>{1, 2, 3, 8})); // the four the panel draws
        dlg.Check1->setChecked(false);
    });
    EXPECT_EQ(d.MultiScaleTable.SelectShown, 0);
    EXPECT_EQ(d.MultiScaleTable.Entries[9].Low, "1e308");
    EXPECT_EQ(d.MultiScaleTable.Entries[12].Shown, 0);
    // Closed with the switch off: the next opening rebuilds the grid from the pens, whatever
    // the stored entries hold.
    open(f, [&](M& dlg) {
        EXPECT_FALSE(dlg.Check1->isChecked());
        EXPECT_EQ(cell(dlg, 3, 8), "4");
        EXPECT_EQ(ticked(dlg), (std::vector<int>{1, 2, 3, 4}));
    });
}

TEST_F(MultiScaleDialogTest, TheStoredTableComesBackWithTheFileAndDrawsItsPanel)
{
    QFile::remove(etc::MultiScalePath(3));
    frmScrollTime* f = &load(4, 200, 3);
    open(*f, [&](M& dlg) {
        platform::GridModel& m = grid(dlg);
        for (int r : {1, 4})
            m.ClickCheck(5, r); // rows 2 and 3 stay shown
        m.UserEdit(1, 3, "-10");
        m.UserEdit(2, 3, "90");
        m.UserEdit(3, 3, "2");
        dlg.Check1->setChecked(true);
        dlg.cmdOK->click();
    });
    ASSERT_EQ(f->Data().MultiScaleTable.SelectShown, -1);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ScrollTM::ExistingTrendWindow(3), nullptr);
    MultiScaleBackupRecord b;
    short result = 1;
    etc::ReadMultiScale(3, b, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(b.SelectShown, -1);
    EXPECT_EQ(b.Entries[3].Low, -10.0f);
    EXPECT_EQ(b.Entries[3].Divisions, 2);

    // Loading the file again into a new window 3 restores the table and draws columns 2 and 3.
    f = &load(4, 200, 3);
    const MultiScaleTableRecord& t = f->Data().MultiScaleTable;
    EXPECT_EQ(t.ScaleType, 2);
    EXPECT_EQ(t.SelectShown, -1);
    EXPECT_EQ(multiscale::ShownEntries(t), (std::vector<int>{2, 3}));
    EXPECT_EQ(t.Entries[3].Divisions, 2);
    settle();
    int boxes = 0;
    for (QWidget* p : f->Picture1)
        boxes += p->isVisible() && ScrollTM::ScaleDrawingOf(p) ? 1 : 0;
    EXPECT_EQ(boxes, 2);
    const ScrollTM::ScaleDrawing* second = ScrollTM::ScaleDrawingOf(f->Picture1[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->entry, 3);
    ASSERT_FALSE(second->labels.empty());
    EXPECT_TRUE(t.Entries[3].Low.startsWith("-10")) << t.Entries[3].Low.toStdString();
    EXPECT_EQ(second->labels.front().text, t.Entries[3].Low);
    EXPECT_EQ(second->labels.back().text, t.Entries[3].High);
    shot(*f, "multiscale-reloaded.png");
}

// Every heading of the table shows whole, in both languages (Subdiv. in Japanese is wider than
// its designed width).
TEST_F(MultiScaleDialogTest, EveryHeadingShowsWhole)
{
    frmScrollTime& f = load(4, 200, 2);
    for (const QLocale& language : {QLocale(QLocale::Japanese, QLocale::Japan), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        TrMdiForm::Load(testutil::binDir(), language);
        open(f, [&](M& dlg) {
            platform::GridView& v = *dlg.vaSpread1;
            const QFontMetrics fm(v.horizontalHeader()->font());
            const int margins = 2 * v.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v.horizontalHeader());
            for (int c = 1; c <= M::kColShown; ++c) {
                const QString heading = cell(dlg, c, 0);
                EXPECT_LE(fm.horizontalAdvance(heading) + margins, v.columnWidth(c - 1))
                    << qPrintable(language.name()) << " " << qPrintable(heading);
            }
            shot(dlg, language.language() == QLocale::Japanese ? "multiscale-table-ja.png" : "multiscale-table-en.png");
        });
    }
}
