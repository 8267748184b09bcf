// Dialogs worked by the keys a user presses and seen on a screen of 1024 x 768, each opened by its
// command through the program's own hook registration: Return presses the button that has the
// focus and OK while the focus is in an entry, Cancel by any key cancels, Space changes a
// check-box cell of a grid, every dialog opens wholly on the screen with every button in reach,
// and the comment list shows its menus whole and opens them by click and by Alt and a letter.
#include "tests/annotations/labelsfixture.h"
#include "tests/series/seriesdialogfixture.h"

#include "annotations/ui/frmCommentMove.h"
#include "common/language.h"
#include "common/ui/chartdialogframe.h"
#include "common/ui/windows.h"
#include "datalist/ui/frmItiran.h"
#include "dialogs/appearance/ui/frmXlblSet.h"
#include "dialogs/appearance/ui/frmYAxesStyle.h"
#include "dialogs/series/ui/dlgTimeSet.h"
#include "dialogs/series/ui/frmSkipSet.h"
#include "ftp/FTPFile.h"
#include "ftp/ui/frmIPset.h"
#include "ftp/ui/ftpSetForm.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/digitbox.h"
#include "platform/ui/grid/gridview.h"
#include "printing/ui/SPRDprint.h"
#include "tests/support/chartseries.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "trend/window/commentlabels.h"
#include "trend/window/ui/trendcommandbars.h"
#include "trend/window/ui/trendlabels.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The widget that takes the keys in `window`.
QWidget* focusIn(QWidget& window)
{
    QWidget* f = window.focusWidget();
    return f ? f : &window;
}

// Brings the window to the front with the focus, as it opens on a desktop.
void activate(QWidget& window)
{
    window.activateWindow();
    window.raise();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Presses `key` (Tab or Shift+Tab) until `target` has the focus, at most `limit` times.
bool pressUntilFocused(QWidget& window, QWidget* target, Qt::Key key = Qt::Key_Tab, int limit = 120)
{
    for (int i = 0; i < limit && window.focusWidget() != target; ++i)
        QTest::keyClick(focusIn(window), key);
    return window.focusWidget() == target;
}

// Presses the arrow keys in the focused grid until cell (col, row) is current.
void arrowTo(platform::GridView& grid, int col, int row)
{
    for (int i = 0; i < 200 && grid.currentIndex().column() + 1 < col; ++i)
        QTest::keyClick(&grid, Qt::Key_Right);
    for (int i = 0; i < 200 && grid.currentIndex().column() + 1 > col; ++i)
        QTest::keyClick(&grid, Qt::Key_Left);
    for (int i = 0; i < 200 && grid.currentIndex().row() + 1 < row; ++i)
        QTest::keyClick(&grid, Qt::Key_Down);
    for (int i = 0; i < 200 && grid.currentIndex().row() + 1 > row; ++i)
        QTest::keyClick(&grid, Qt::Key_Up);
}

// Whether `w` lies wholly inside `area`, in global coordinates.
bool inside(const QWidget& w, const QRect& area)
{
    return area.contains(QRect(w.mapToGlobal(QPoint(0, 0)), w.size()));
}

// Whether `w` is an entry or a box of its own: no push button, and not in a grid (whose open
// editor takes Return to end the edit).
bool isEntry(const QWidget* w)
{
    if (!w || qobject_cast<const QPushButton*>(w))
        return false;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return false;
    return true;
}

// The first entry the Tab key reaches from the opening focus; nullptr when it reaches none.
QWidget* firstEntry(QWidget& window)
{
    for (int i = 0; i < 60 && !isEntry(window.focusWidget()); ++i)
        QTest::keyClick(focusIn(window), Qt::Key_Tab);
    return isEntry(window.focusWidget()) ? window.focusWidget() : nullptr;
}

// The chart dialogs that share the dialog frame, by the trend window's chart command.
struct ChartDialogCase {
    const char* name;
    int command;
};
constexpr ChartDialogCase kChartDialogs[] = {
    {"alarm marks", 9}, {"channel styles", 10}, {"Y axis", 11}, {"displayed span", 12},
    {"time labels", 13}, {"titles", 14},        {"legend", 15}, {"background", 16},
};

// One whole-number box of a dialog: `open` shows the dialog as the user reaches it, hands the box
// (enabled) to its argument and closes the dialog without taking anything.
struct WholeNumberBox {
    const char* name;
    std::function<void(const std::function<void(QLineEdit&)>&)> open;
    bool watchTip = false; // whether the tip is watched as it goes (once a dialog: it fades)
};

class DialogKeysTest : public SeriesDialogTest {
protected:
    // Every whole-number box of the dialogs, reached as the user reaches it from trend window `f`
    // (the FTP times in an editor of `ftp`).
    static std::vector<WholeNumberBox> wholeNumberBoxes(frmScrollTime& f, FTPFile& ftp);
    // Opens the dialog of chart command `command` and works it with `act` by keys.
    int chartDialog(frmScrollTime& f, int command, const std::function<void(ChartDialogFrame&)>& act)
    {
        return testsupport::workDialog<ChartDialogFrame>([&] { frmScrollTime::Hooks().ExecChartCommand(f, command); },
                                                         [&](ChartDialogFrame& d) {
                                                             activate(d);
                                                             act(d);
                                                         },
                                                         &boxes);
    }
    QStringList boxes;
};

} // namespace

// In every chart dialog: Return on a focused Cancel cancels, as Space does; Return in the first
// entry the Tab key reaches presses OK (a dialog that finds its entries wrong then says so);
// Return on a focused Preview previews and leaves the dialog open for Escape, which puts the
// chart back.
TEST_F(DialogKeysTest, ReturnPressesTheFocusedButtonInEveryChartDialog)
{
    frmScrollTime& f = load();
    for (const ChartDialogCase& c : kChartDialogs) {
        SCOPED_TRACE(c.name);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            EXPECT_EQ(chartDialog(f, c.command, [&](ChartDialogFrame& d) {
                QSignalSpy ok(d.Command2[0], &QPushButton::clicked);
                ASSERT_TRUE(pressUntilFocused(d, d.Command2[1])) << "Tab reaches Cancel";
                QTest::keyClick(d.Command2[1], key);
                EXPECT_TRUE(d.Unloaded()) << "Cancel by key " << key;
                EXPECT_EQ(d.result(), QDialog::Rejected) << "Cancel by key " << key;
                EXPECT_EQ(ok.count(), 0);
            }), 1);
        }
        chartDialog(f, c.command, [&](ChartDialogFrame& d) {
            QSignalSpy ok(d.Command2[0], &QPushButton::clicked), cancel(d.Command2[1], &QPushButton::clicked);
            QWidget* entry = firstEntry(d);
            if (!entry)
                return; // a dialog of grids alone
            QTest::keyClick(entry, Qt::Key_Return);
            EXPECT_EQ(ok.count(), 1) << "Return in an entry is OK";
            EXPECT_EQ(cancel.count(), 0);
            EXPECT_TRUE(d.Unloaded() || !boxes.isEmpty()) << "OK closes the dialog or says what is wrong";
        });
        boxes.clear();
        chartDialog(f, c.command, [&](ChartDialogFrame& d) {
            if (d.Command2[2]->isHidden())
                return;
            ASSERT_TRUE(pressUntilFocused(d, d.Command2[2])) << "Tab reaches Preview";
            QTest::keyClick(d.Command2[2], Qt::Key_Return);
            EXPECT_FALSE(d.Unloaded());
            EXPECT_EQ(d.PreviewApplied, -1);
            QTest::keyClick(focusIn(d), Qt::Key_Escape);
            EXPECT_TRUE(d.Unloaded());
            EXPECT_EQ(d.result(), QDialog::Rejected);
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        boxes.clear();
    }
}

// The Y axis dialog by keys: Reversed ticked by Space, Tab to Cancel, Return: the axis keeps its
// direction. The same with Return on OK: the axis is reversed.
TEST_F(DialogKeysTest, TheYAxisKeepsItsDirectionWhenCancelIsPressedByReturn)
{
    frmScrollTime& f = load();
    const auto reversed = [&] { return f.TrendChart().axis(chart::AxisId::Y).isReversed(); };
    ASSERT_FALSE(reversed());
    for (int button : {1, 0}) {
        SCOPED_TRACE(button == 1 ? "Cancel" : "OK");
        EXPECT_EQ(testsupport::workDialog<frmYAxesStyle>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 11); },
                                                         [&](frmYAxesStyle& d) {
                                                             activate(d);
                                                             ASSERT_TRUE(pressUntilFocused(d, d.Check1[1]));
                                                             QTest::keyClick(d.Check1[1], Qt::Key_Space);
                                                             ASSERT_TRUE(d.Check1[1]->isChecked());
                                                             QPushButton* b = d.Command2[size_t(button)];
                                                             ASSERT_TRUE(pressUntilFocused(d, b));
                                                             QTest::keyClick(b, Qt::Key_Return);
                                                             EXPECT_TRUE(d.Unloaded());
                                                         }),
                  1);
        EXPECT_EQ(reversed(), button == 0);
    }
}

// Space in the pen dialog's Show column switches the pen off and on, as a click does; OK keeps
// what the keys left.
TEST_F(DialogKeysTest, SpaceSwitchesAPenInThePenDialog)
{
    frmScrollTime& f = load();
    ASSERT_EQ(f.Data().PenSettings.PenOn[2], 1);
    int shown = 0;
    platform::ScopedModalHandler h([&](QDialog& dlg) {
        auto* d = qobject_cast<frmRECSUB*>(&dlg);
        if (!d)
            return 0;
        ++shown;
        activate(*d);
        platform::GridView& grid = *d->vaSpread1;
        EXPECT_TRUE(pressUntilFocused(*d, &grid));
        arrowTo(grid, pens::kColOn, 2);
        EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, pens::kColOn - 1));
        for (const char* expected : {"0", "1", "0"}) {
            QTest::keyClick(&grid, Qt::Key_Space);
            EXPECT_EQ(grid.grid()->text(pens::kColOn, 2), QLatin1String(expected));
        }
        d->Command1->click();
        return d->result();
    });
    f.ExecFileCommand(4);
    settle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.Data().PenSettings.PenOn[2], 0);
    EXPECT_EQ(f.Data().PenSettings.PenOn[1], 1);
}

// On a screen of 1024 x 768 every dialog a trend window opens lies wholly on the screen at its
// first size, OK, Cancel and help within it; the settings grids scroll where they are wider.
TEST_F(DialogKeysTest, EveryDialogOpensWhollyOnASmallScreen)
{
    frmScrollTime& f = load();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const auto chart = [&](int n) { return [&f, n] { frmScrollTime::Hooks().ExecChartCommand(f, n); }; };
    const auto file = [&](int n) { return [&f, n] { f.ExecFileCommand(n); }; };
    const Case cases[] = {
        {"display", chart(10)},      {"alarm points", file(11)}, {"pen settings", file(4)},
        {"alarm marks", chart(9)},   {"Y axis", chart(11)},      {"displayed span", chart(12)},
        {"time labels", chart(13)},  {"titles", chart(14)},      {"legend", chart(15)},
        {"background", chart(16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0;
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (!qobject_cast<ChartDialogFrame*>(&d) && !qobject_cast<frmRECSUB*>(&d))
                return 0;
            ++shown;
            QCoreApplication::processEvents();
            EXPECT_GE(d.frameGeometry().left(), area.left());
            EXPECT_GE(d.frameGeometry().top(), area.top());
            EXPECT_TRUE(area.contains(d.frameGeometry())) << d.frameGeometry().width() << " x " << d.frameGeometry().height()
                                                          << " at " << d.x() << ", " << d.y();
            for (QPushButton* b : d.findChildren<QPushButton*>()) {
                if (b->isVisible()) {
                    EXPECT_TRUE(inside(*b, area)) << b->text().toStdString();
                }
            }
            if (auto* frame = qobject_cast<ChartDialogFrame*>(&d))
                frame->Command2[1]->click();
            else
                static_cast<frmRECSUB&>(d).Command2->click();
            return int(QDialog::Rejected);
        });
        c.open();
        settle();
        EXPECT_EQ(shown, 1);
    }
}

namespace {

class CommentListKeysTest : public LabelsTest {
protected:
    // The comment list as it opens, in front with the focus.
    static frmCommentMove& open(frmScrollTime& f)
    {
        frmCommentMove& list = openCommentList(f);
        activate(list);
        return list;
    }
};

} // namespace

// Space in the comment list's Show column hides a comment and shows it again.
TEST_F(CommentListKeysTest, SpaceHidesAndShowsAComment)
{
    frmScrollTime& f = loaded(1);
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 10, 40, QStringLiteral("a"));
    ScrollTM::AddCommentLabel(f, 20, 40, QStringLiteral("b"));
    const int b = t.labelCount();
    frmCommentMove& l = open(f);
    platform::GridView& grid = *l.vaSpread2;
    ASSERT_TRUE(pressUntilFocused(l, &grid));
    arrowTo(grid, frmCommentMove::ColShown, b);
    ASSERT_EQ(grid.currentIndex().row() + 1, b);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_FALSE(t.label(b).isShown());
    EXPECT_EQ(grid.grid()->text(frmCommentMove::ColShown, b), QStringLiteral("0"));
    EXPECT_TRUE(t.label(b - 2).isShown()) << "the other comment stays";
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(t.label(b).isShown());
}

// The comment list's menu bar, in English and in Japanese, shows every menu's title whole; a
// click on a title and Alt with the title's letter open its menu.
TEST_F(CommentListKeysTest, TheMenuBarShowsItsMenusWholeAndOpensThemByClickAndKey)
{
    for (const QLocale& language : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Japanese, QLocale::Japan)}) {
        SCOPED_TRACE(language.name().toStdString());
        TrMdiForm::Load(testutil::binDir(), language);
        frmScrollTime& f = loaded(1, 4);
        f.Data().BarPanelPosition = 1;
        testsupport::addDroppedLabel(f.BarChart(), commentlabels::kDroppedName, 1, 3, QStringLiteral("high"), Qt::blue);
        frmCommentMove& l = open(f);
        QMenuBar& bar = *l.menuBar;
        EXPECT_GE(bar.height(), bar.sizeHint().height());
        EXPECT_GE(bar.height(), bar.fontMetrics().height());
        EXPECT_TRUE(l.rect().contains(bar.geometry()));
        for (QMenu* menu : {l.gamen, l.disp}) {
            SCOPED_TRACE(menu->title().toStdString());
            const QRect title = bar.actionGeometry(menu->menuAction());
            ASSERT_TRUE(title.isValid());
            EXPECT_TRUE(bar.rect().contains(title));
            EXPECT_GE(title.width(), bar.fontMetrics().horizontalAdvance(QString(menu->title()).remove(u'&')));
            const QKeySequence letter = QKeySequence::mnemonic(menu->title());
            ASSERT_FALSE(letter.isEmpty());
            QTest::keyClick(focusIn(l), Qt::Key(letter[0].key()), letter[0].keyboardModifiers());
            EXPECT_TRUE(menu->isVisible()) << "by " << letter.toString().toStdString();
            menu->close();
            settle();
            QTest::mouseClick(&bar, Qt::LeftButton, {}, title.center());
            EXPECT_TRUE(menu->isVisible()) << "by click";
            menu->close();
            settle();
        }
        const QRect help = bar.actionGeometry(l.help);
        EXPECT_TRUE(help.isValid() && bar.rect().contains(help));
        testsupport::shot(l, QStringLiteral("commentlist-%1.png").arg(language.name()));
        l.close();
        settle();
    }
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
}

// The keyboard reaches the trend window's menus: the Menu key and Shift+F10 open the chart's
// context menu at the chart, F10 the menu bar's first menu.
TEST_F(DialogKeysTest, MenuKeysOpenTheChartsMenuAndF10TheMenuBar)
{
    frmScrollTime& f = load();
    activate(f);
    std::vector<QPoint> at;
    TrendCommandBars::SetPopupHandler([&](QMenu& m, const QPoint& p) -> QAction* {
        EXPECT_EQ(m.objectName(), QStringLiteral("RmenuPopup"));
        at.push_back(p);
        return nullptr;
    });
    const QRect chart(f.Chart2D1[0]->mapToGlobal(QPoint(0, 0)), f.Chart2D1[0]->size());
    QTest::keyClick(focusIn(f), Qt::Key_Menu);
    QTest::keyClick(focusIn(f), Qt::Key_F10, Qt::ShiftModifier);
    TrendCommandBars::SetPopupHandler({});
    ASSERT_EQ(at.size(), 2u);
    for (const QPoint& p : at)
        EXPECT_TRUE(chart.contains(p));
    QTest::keyClick(focusIn(f), Qt::Key_F10);
    QAction* active = f.MenuBar->activeAction();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(active->menu(), nullptr);
    EXPECT_TRUE(active->menu()->isVisible());
    EXPECT_EQ(active, f.MenuBar->actions().first());
    active->menu()->close();
    settle();
}

// The data lists and the alarm summaries of two trend windows open one beside the other, the
// second a title bar lower and to the right, never on top of the first.
TEST_F(DialogKeysTest, ListsOfTwoTrendWindowsOpenOneBesideTheOther)
{
    frmScrollTime& a = load(4, 600, 2);
    frmScrollTime& b = load(4, 600, 3);
    struct Case {
        const char* name;
        int command;
        std::function<QWidget*(frmScrollTime&)> window;
    } cases[] = {
        {"data list", 5, [](frmScrollTime& f) { return MainSUB::DataListWindows[size_t(f.WindowNo())].data(); }},
        {"alarm summary", 15, [](frmScrollTime& f) { return f.AlarmSummaryWindow.data(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.ExecFileCommand(c.command);
        settle();
        b.ExecFileCommand(c.command);
        settle();
        QWidget* first = c.window(a);
        QWidget* second = c.window(b);
        ASSERT_TRUE(first && second && first != second);
        ASSERT_TRUE(first->isVisible() && second->isVisible());
        EXPECT_GT(second->x(), first->x());
        EXPECT_GT(second->y(), first->y());
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(second->frameGeometry()));
    }
}

namespace {

// The tip the toolkit shows now, if any.
const QWidget* shownTip()
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("qtooltip_label"))
            return w;
    return nullptr;
}

// Pastes the clipboard into `box` by the Paste of its context menu, clicked as a user does.
void pasteByMenu(QLineEdit& box)
{
    const QPoint at(box.width() - 4, box.height() / 2);
    QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, at, box.mapToGlobal(at));
    QApplication::sendEvent(&box, &menuAsked);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The menu's Paste names its keys after a tab, in the words of the session's language.
    const QString keys = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu->actions())
        if (a->text().endsWith(keys)) {
            ASSERT_TRUE(a->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            // The window system takes the menu's window away, the menu goes as the event loop
            // ends it, and the paste follows.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no Paste in the box's menu";
    menu->close();
}

std::vector<WholeNumberBox> DialogKeysTest::wholeNumberBoxes(frmScrollTime& f, FTPFile& ftp)
{
    // A chart dialog by its command, with the box that `pick` enables and gives.
    const auto chartBox = [&](int command, std::function<QLineEdit*(ChartDialogFrame&)> pick) {
        return [&f, command, pick](const std::function<void(QLineEdit&)>& work) {
            EXPECT_EQ(testsupport::workDialog<ChartDialogFrame>([&] { frmScrollTime::Hooks().ExecChartCommand(f, command); },
                                                              [&](ChartDialogFrame& d) {
                                                                  activate(d);
                                                                  work(*pick(d));
                                                                  d.Command2[1]->click();
                                                              }),
                      1);
        };
    };
    const auto span = [&](int unit) {
        return chartBox(12, [unit](ChartDialogFrame& d) {
            auto& t = static_cast<dlgTimeSet&>(d);
            QTest::mouseClick(t.Option1[0], Qt::LeftButton);
            QTest::mouseClick(t.Option2[size_t(unit)], Qt::LeftButton);
            return static_cast<QLineEdit*>(t.Text1[size_t(unit)]);
        });
    };
    const auto timeLabels = [&](int box) {
        return chartBox(13, [box](ChartDialogFrame& d) {
            auto& x = static_cast<frmXlblSet&>(d);
            QTest::mouseClick(x.Option2[1], Qt::LeftButton);
            QTest::mouseClick(x.Option2[6], Qt::LeftButton);
            return x.Text1[size_t(box)];
        });
    };
    const auto rowStep = [&f](const std::function<void(QLineEdit&)>& work) {
        f.ExecFileCommand(5);
        settle();
        frmItiran* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(f.WindowNo())].data());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(testsupport::workDialog<frmSkipSet>([&] { list->skipset->trigger(); },
                                                      [&](frmSkipSet& s) {
                                                          activate(s);
                                                          QTest::mouseClick(s.Option1[1], Qt::LeftButton);
                                                          work(*s.Text1);
                                                          s.Command2[1]->click();
                                                      }),
                  1);
        list->close();
        settle();
    };
    const auto ftpTime = [&](int box) {
        return [&ftp, box](const std::function<void(QLineEdit&)>& work) {
            ftpSetForm editor(nullptr, ftp);
            editor.show();
            activate(editor);
            work(*editor.txt[size_t(box)]);
            editor.cmdCancel->click();
        };
    };
    const auto margin = [&](int box) {
        return [&f, box](const std::function<void(QLineEdit&)>& work) {
            platform::ScopedModalHandler h([&](QDialog& d) {
                auto* s = qobject_cast<SPRDprint*>(&d);
                if (!s)
                    return 0;
                activate(*s);
                QTest::mouseClick(s->SSTab1->tabBar(), Qt::LeftButton, {}, s->SSTab1->tabBar()->tabRect(1).center());
                work(*s->txtMagin[size_t(box)]);
                s->Command2->click();
                return s->result();
            });
            SPRDprint dlg(&f);
            dlg.Show();
        };
    };
    return {
        {"row step", rowStep, true},
        {"span seconds", span(0), true},
        {"span minutes", span(1)},
        {"span hours", span(2)},
        {"span days", span(3)},
        {"label spacing", timeLabels(1), true},
        {"tick spacing", timeLabels(6)},
        {"label angle", timeLabels(10)},
        {"FTP hour", ftpTime(0), true},
        {"FTP minute", ftpTime(1)},
        {"top margin", margin(0), true},
        {"left margin", margin(1)},
        {"bottom margin", margin(2)},
        {"right margin", margin(3)},
    };
}

} // namespace

// Every whole-number box, after it has dropped a decimal sign: each way of selecting and typing
// replaces the selection as in a plain box and the tip that said why goes with the digit taken;
// a paste goes in; a deletion lets the user type on; and a digit typed where the sign was
// dropped still does not join the digit before it.
TEST_F(DialogKeysTest, EveryWholeNumberBoxTakesWhatIsTypedAfterARefusal)
{
    frmScrollTime& f = load();
    const QString wholeOnly = Common::GetLangText(3177);
    FTPFile ftp;
    ftp.FTPDataInit();
    const std::vector<WholeNumberBox> boxes = wholeNumberBoxes(f, ftp);
    // What the user does after "1." left 1 in the box with the tip, and what the box then holds.
    struct Way {
        const char* name;
        std::function<void(QLineEdit&)> keys;
        const char* stands;
    };
    const Way ways[] = {
        {"Ctrl+A and a digit",
         [](QLineEdit& b) {
             QTest::keyClick(&b, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(&b, QStringLiteral("7"));
         },
         "7"},
        {"End, Shift+Home and a digit",
         [](QLineEdit& b) {
             QTest::keyClick(&b, Qt::Key_End);
             QTest::keyClick(&b, Qt::Key_Home, Qt::ShiftModifier);
             QTest::keyClicks(&b, QStringLiteral("8"));
         },
         "8"},
        {"Shift+Left and a digit",
         [](QLineEdit& b) {
             QTest::keyClick(&b, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClicks(&b, QStringLiteral("6"));
         },
         "6"},
        {"a selection by the mouse and a digit",
         [](QLineEdit& b) {
             const int y = b.height() / 2;
             QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(b.width() - 3, y));
             QTest::mouseMove(&b, QPoint(1, y));
             QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(1, y));
             QCoreApplication::processEvents(); // what a click in the box starts
             QTest::keyClicks(&b, QStringLiteral("4"));
         },
         "4"},
        {"Ctrl+A and a paste",
         [](QLineEdit& b) {
             QGuiApplication::clipboard()->setText(QStringLiteral("12"));
             QTest::keyClick(&b, Qt::Key_A, Qt::ControlModifier);
             if (qobject_cast<platform::DigitBox*>(&b))
                 pasteByMenu(b); // the menu here, Ctrl+V in the other boxes
             else
                 QTest::keyClick(&b, Qt::Key_V, Qt::ControlModifier);
         },
         "12"},
        {"Backspace and a digit",
         [](QLineEdit& b) {
             QTest::keyClick(&b, Qt::Key_Backspace);
             QTest::keyClicks(&b, QStringLiteral("9"));
         },
         "9"},
        {"a digit where the sign was dropped", [](QLineEdit& b) { QTest::keyClicks(&b, QStringLiteral("5")); }, "1"},
    };
    for (const WholeNumberBox& box : boxes) {
        SCOPED_TRACE(box.name);
        box.open([&](QLineEdit& b) {
            ASSERT_TRUE(b.isEnabled() && b.isVisible());
            for (const Way& way : ways) {
                SCOPED_TRACE(way.name);
                QTest::mouseClick(&b, Qt::LeftButton);
                QCoreApplication::processEvents(); // what a click in the box starts
                QTest::keyClick(&b, Qt::Key_End);
                for (int i = 0; i < 6 && !b.text().isEmpty(); ++i)
                    QTest::keyClick(&b, Qt::Key_Backspace);
                ASSERT_EQ(b.text(), QString());
                QTest::keyClicks(&b, QStringLiteral("1."));
                ASSERT_EQ(b.text(), QStringLiteral("1"));
                EXPECT_TRUE(QToolTip::isVisible());
                EXPECT_EQ(QToolTip::text(), wholeOnly);
                way.keys(b);
                EXPECT_EQ(b.text(), QLatin1String(way.stands));
                if (QLatin1String(way.stands) == QLatin1String("1")) {
                    EXPECT_TRUE(QToolTip::isVisible()) << "the digit is dropped with the sign's tip";
                    EXPECT_EQ(QToolTip::text(), wholeOnly);
                } else if (box.watchTip && &way == &ways[0]) {
                    // A tip fades out as it goes (a few tenths of a second).
                    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
                        << "the tip goes with the digit taken";
                }
                QToolTip::hideText();
            }
        });
    }
}

// A paste into a whole-number box is judged whole, as typed text is: by the box's menu, Ctrl+V and
// Shift+Insert alike it goes in at the caret or over the selection when the box takes what it
// then holds, and otherwise nothing of it goes in and the box's tip says why. The seconds and the
// FTP hour were cut to their two places before ("2.5" after "1" gave 12), a margin to its three
// ("10" gave 102), and Ctrl+V into a margin said nothing. The boxes that correct what is typed
// refuse a paste that mixes digits with other characters ("2.5" after "1" gave 0 in an address
// part, 12 in the comment list's step) and take digits alone or a word for their own correction
// (300 or 1234 becomes the top, a word the lowest number; 12 into an emptied part gave 012).
TEST_F(DialogKeysTest, APasteIntoAWholeNumberBoxIsTakenWholeOrRefusedWithTheTip)
{
    frmScrollTime& f = load();
    FTPFile ftp;
    ftp.FTPDataInit();
    const std::vector<WholeNumberBox> all = wholeNumberBoxes(f, ftp);
    const auto box = [&all](const char* name) {
        for (const WholeNumberBox& b : all)
            if (QLatin1String(b.name) == QLatin1String(name))
                return b;
        ADD_FAILURE() << name;
        return all.front();
    };
    // The second part of the address entry, opened by a double click on a recorder's address in
    // the recorder list editor.
    const WholeNumberBox addressPart{"address part", [&ftp](const std::function<void(QLineEdit&)>& work) {
                                         ftpSetForm editor(nullptr, ftp);
                                         editor.show();
                                         activate(editor);
                                         int shown = 0;
                                         platform::ScopedModalHandler h([&](QDialog& d) {
                                             auto* ip = qobject_cast<frmIPset*>(&d);
                                             if (!ip)
                                                 return 0;
                                             ++shown;
                                             activate(*ip);
                                             work(*ip->Text1[1]);
                                             ip->cmdCancel->click();
                                             return ip->result();
                                         });
                                         platform::GridView& grid = *editor.vaSpread1;
                                         const QPoint at = grid.visualRect(grid.model()->index(0, 1)).center();
                                         QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
                                         EXPECT_EQ(shown, 1);
                                         editor.cmdCancel->click();
                                     }};
    // The step of the comment list's arrows, in the list opened by the trend window's command.
    const WholeNumberBox commentStep{"comment step", [&f](const std::function<void(QLineEdit&)>& work) {
                                         f.ExecFileCommand(10);
                                         settle();
                                         frmCommentMove* list = frmCommentMove::Of(f.WindowNo());
                                         ASSERT_NE(list, nullptr);
                                         activate(*list);
                                         work(*list->Text1);
                                         list->close();
                                         settle();
                                     }};
    const QString wholeOnly = Common::GetLangText(3177);
    const QString range = Common::GetLangText(3175);
    // A box with what it holds before each paste and its tip for a number it cannot hold.
    const struct {
        WholeNumberBox box;
        const char* holds;
        QString pastTip;
    } boxes[] = {
        {box("span seconds"), "1", range.arg(1).arg(59)},
        {box("FTP hour"), "1", range.arg(0).arg(23)},
        {box("top margin"), "10", wholeOnly},
        {addressPart, "1", range.arg(0).arg(255)},
        {commentStep, "5", range.arg(1).arg(200)},
    };
    // Where the paste goes: at the caret after the digits, over them all, or into the box
    // emptied by Backspace (where the address part shows the "0" it puts in).
    enum class Where { After, Over, Emptied };
    // What is pasted, and what each box (in the order above) then holds; a box left as it was
    // has said why by its tip.
    const struct {
        const char* name;
        const char* clip;
        Where where;
        std::array<const char*, std::extent_v<decltype(boxes)>> holds;
    } pastes[] = {
        {"2.5 after the digits", "2.5", Where::After, {"1", "1", "10", "1", "5"}},
        {"2.5 over them", "2.5", Where::Over, {"1", "1", "10", "1", "5"}},
        {"-5 over them", "-5", Where::Over, {"1", "1", "10", "1", "5"}},
        {"12 over them", "12", Where::Over, {"12", "12", "12", "12", "12"}},
        {"a copied cell of 12", "12\r\n", Where::Over, {"12", "12", "12", "12", "12"}},
        {"5 after them", "5", Where::After, {"15", "15", "105", "15", "55"}},
        {"12 after them", "12", Where::After, {"1", "1", "10", "112", "200"}},
        {"75 over them", "75", Where::Over, {"1", "1", "75", "75", "75"}},
        {"300 over them", "300", Where::Over, {"1", "1", "300", "255", "200"}},
        {"a word", "abc", Where::Over, {"1", "1", "10", "0", "1"}},
        {"a word longer than a part", "hello", Where::Over, {"1", "1", "10", "0", "1"}},
        {"a word after them", "abc", Where::After, {"1", "1", "10", "0", "1"}},
        {"too long a number", "1234", Where::Over, {"1", "1", "10", "1", "200"}},
        {"12 into the emptied box", "12", Where::Emptied, {"12", "12", "12", "12", "12"}},
    };
    const struct {
        const char* name;
        std::function<void(QLineEdit&)> paste;
    } ways[] = {
        {"the menu's Paste", [](QLineEdit& b) { pasteByMenu(b); }},
        {"Ctrl+V", [](QLineEdit& b) { QTest::keyClick(&b, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QLineEdit& b) { QTest::keyClick(&b, Qt::Key_Insert, Qt::ShiftModifier); }},
    };
    for (size_t k = 0; k < std::size(boxes); ++k) {
        SCOPED_TRACE(boxes[k].box.name);
        boxes[k].box.open([&](QLineEdit& b) {
            ASSERT_TRUE(b.isEnabled() && b.isVisible());
            for (const auto& way : ways) {
                for (const auto& p : pastes) {
                    SCOPED_TRACE(std::string(way.name) + ", " + p.name);
                    QTest::mouseClick(&b, Qt::LeftButton);
                    QCoreApplication::processEvents(); // what a click in the box starts
                    QTest::keyClick(&b, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(&b, QLatin1String(boxes[k].holds));
                    ASSERT_EQ(b.text(), QLatin1String(boxes[k].holds));
                    if (p.where == Where::Over)
                        QTest::keyClick(&b, Qt::Key_A, Qt::ControlModifier);
                    else
                        QTest::keyClick(&b, Qt::Key_End);
                    if (p.where == Where::Emptied)
                        for (size_t i = 0; i < std::strlen(boxes[k].holds); ++i)
                            QTest::keyClick(&b, Qt::Key_Backspace);
                    const QString before = b.text();
                    QGuiApplication::clipboard()->setText(QString::fromLatin1(p.clip));
                    // A tip fades out as it goes: a paste taken is told by no refusal.
                    QSignalSpy refused(b.findChild<platform::WholeNumberKeys*>(), &platform::WholeNumberKeys::Refused);
                    way.paste(b);
                    EXPECT_EQ(b.text().toStdString(), p.holds[k]);
                    const bool taken = b.text() != before;
                    EXPECT_EQ(refused.count(), taken ? 0 : 1);
                    if (!taken) {
                        const bool digits = QString::fromLatin1(p.clip).contains(QRegularExpression(QStringLiteral("^[0-9]+$")));
                        EXPECT_TRUE(QToolTip::isVisible());
                        EXPECT_EQ(QToolTip::text().toStdString(), (digits ? boxes[k].pastTip : wholeOnly).toStdString());
                        // Where the box lies beyond its window's edge (the comment step, which
                        // only the keyboard reaches), inside the window, at the edge nearest to
                        // the box; elsewhere under the box.
                        const QWidget* tip = shownTip();
                        ASSERT_NE(tip, nullptr);
                        const QWidget* window = b.window();
                        const bool beyond = !window->rect().contains(QRect(b.mapTo(window, QPoint(0, 0)), b.size()));
                        EXPECT_EQ(beyond, std::string(boxes[k].box.name) == "comment step");
                        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
                        const QPoint below = b.mapToGlobal(QPoint(0, b.height()));
                        if (beyond) {
                            EXPECT_TRUE(area.contains(tip->frameGeometry()));
                            EXPECT_EQ(tip->frameGeometry().right(), area.right());
                            EXPECT_EQ(tip->y(), below.y());
                        } else {
                            EXPECT_GE(tip->y(), below.y());
                            EXPECT_LE(std::abs(tip->x() - below.x()), 4);
                        }
                    }
                }
            }
            QToolTip::hideText();
        });
    }
}
