// The progress window of a print or export stands in front of the window whose work it shows,
// from its first pump to its end, and its Cancel can be clicked: each work is asked for through
// the program's own file dialog (the name of an older file chosen, and Yes to replace it), and at
// its pumps the progress window is read as the window manager reads it: a dialog of that window
// (its transient window), kept on top, with its Cancel up and reached by a click that goes
// through the window system. The window's close asked meanwhile waits for the work's end, and the
// progress window says so; its Cancel then stops the work: the older file stays, and the close is
// carried out. Its lift in front is judged on the window manager's stacking order: it goes back in
// front of the window whose work it shows when that window came over it, never over another
// program's window, and never by the clock alone.
#include "tests/printing/printroad.h"

#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/frmSplash.h"
#include "common/ui/wrappedlabel.h"
#include "platform/seams.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace {

class ProgressFront;

struct Case {
    const char* name;
    const char* file;
    bool cancel; // the progress window has Cancel
    std::function<void(ProgressFront&)> start; // opens the window and runs its command
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// What a pump saw of the progress window.
struct Seen {
    bool transientOfWindow = false; // a transient window of the window whose work it shows
    bool keptOnTop = false;
    bool cancelUp = false;
};

// Counts the progress window's lifts in front (each raise reaches it as a change of its place).
class LiftCount : public QObject {
public:
    QPointer<QWidget> box;
    int lifts = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::ZOrderChange && box && o == box)
            ++lifts;
        return false;
    }
};

// An output of a window run through its own buttons, its file question answered with an older
// file's name.
class OutputRoad : public PrintRoadTest {
public:
    QString target;
    QPointer<QWidget> window; // the window whose work runs: the report sheet, the data list

protected:
    // The program's own file dialog answered as a user answers it: the older file's name, then
    // Yes to its question whether to replace that file.
    int chooseTheOlderFile(QFileDialog& files)
    {
        QTimer::singleShot(0, &timers, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->button(QMessageBox::Yes))
                    box->button(QMessageBox::Yes)->click();
        });
        files.selectFile(target);
        static_cast<QDialog&>(files).accept(); // as the Save button does
        return files.result();
    }
    static frmSplash* progressOf(const QWidget* w)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmSplash*>(top); s && s->isVisible() && w && s->parentWidget() == w)
                return s;
        return nullptr;
    }
    QObject timers;
};

class ProgressFront : public OutputRoad, public ::testing::WithParamInterface<Case> {};

const Case kCases[] = {
    {"the report sheet's CSV", "sheet.csv", true,
     [](ProgressFront& t) {
         t.report([&t](frmChyouhyou& w) {
             t.window = &w;
             w.cmdCsvEx->click();
         });
     }},
    {"the report sheet's print", "sheet.pdf", true,
     [](ProgressFront& t) {
         t.report([&t](frmChyouhyou& w) {
             t.window = &w;
             w.cmdPrint->click();
         });
     }},
    {"the data list's PDF", "list.pdf", true,
     [](ProgressFront& t) {
         frmItiran* l = t.openList();
         ASSERT_TRUE(l);
         t.window = l;
         l->Buttons[10]->trigger();
     }},
    {"the data list's print", "print.pdf", true,
     [](ProgressFront& t) {
         frmItiran* l = t.openList();
         ASSERT_TRUE(l);
         t.window = l;
         l->Buttons[7]->trigger();
     }},
    {"the data list's workbook", "list.xlsx", true,
     [](ProgressFront& t) {
         frmItiran* l = t.openList();
         ASSERT_TRUE(l);
         t.window = l;
         l->Buttons[9]->trigger();
     }},
    {"the data list's text export", "list.csv", false,
     [](ProgressFront& t) {
         frmItiran* l = t.openList();
         ASSERT_TRUE(l);
         t.window = l;
         l->Buttons[8]->trigger();
     }},
};

} // namespace

TEST_P(ProgressFront, StandsInFrontWithItsCancelAndTellsAWaitingClose)
{
    const Case& c = GetParam();
    QDir(tmp.path()).mkpath(QStringLiteral("out"));
    target = tmp.path(QStringLiteral("out/") + QLatin1String(c.file));
    const QByteArray older("an older file of this name\r\n");
    testutil::writeFile(target, older);
    openPlant(plantPlan(600));
    // The PDF printer asks through the program's own file dialog.
    platform::setFileDialogHandler({});
    std::vector<Seen> seen;
    QString told;
    int pumps = 0;
    bool clicked = false;
    platform::setEventPumpHook([&] {
        pumpLikeTheLoop();
        frmSplash* s = progressOf(window);
        if (!s || clicked)
            return;
        ++pumps;
        seen.push_back({s->windowHandle() && window && s->windowHandle()->transientParent() == window->windowHandle() &&
                            s->windowType() == Qt::Dialog,
                        s->windowFlags().testFlag(Qt::WindowStaysOnTopHint), s->Command1->isVisible() && s->Command1->isEnabled()});
        if (pumps == 2) {
            // The window manager gives the window the focus back and lifts it, as it does once
            // a file question over it has closed; the user closes it.
            s->activateWindow();
            pumpLikeTheLoop();
            window->activateWindow();
            pumpLikeTheLoop();
            window->close();
            pumpLikeTheLoop();
            told = s->Label1->text();
        } else if (pumps == 4 && c.cancel) {
            // Cancel, clicked through the window system: a modal window over it would take it.
            clicked = true;
            QTest::mouseClick(s->windowHandle(), Qt::LeftButton, {}, s->Command1->geometry().center());
        }
    });
    const auto restore = qScopeGuard([&] { platform::setEventPumpHook({}); });
    QStringList boxes;
    bool closedAfter = false;
    platform::ScopedModalHandler dialogs([&](QDialog& d) {
        if (auto* files = qobject_cast<QFileDialog*>(&d))
            return chooseTheOlderFile(*files);
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            boxes << box->MessageLabel()->text();
            box->Button(0)->click();
            return box->result();
        }
        if (inside)
            inside(d); // the sheet's command, its work run to its end
        if (auto* sheet = dynamic_cast<frmChyouhyou*>(&d))
            closedAfter = runUntil([sheet] { return !sheet->isVisible(); });
        return int(QDialog::Rejected);
    });
    c.start(*this);
    if (!dynamic_cast<frmChyouhyou*>(window.data()))
        closedAfter = runUntil([&] { return !window || !window->isVisible(); });

    ASSERT_GE(seen.size(), 3u) << "the work let events run with its progress window up";
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen[i].transientOfWindow) << "a dialog of the window whose work it shows";
        EXPECT_TRUE(seen[i].keptOnTop);
        EXPECT_EQ(seen[i].cancelUp, c.cancel);
    }
    EXPECT_EQ(told, Common::GetLangText(c.cancel ? 3343 : 3344)) << "the waiting close is told";
    EXPECT_TRUE(told.startsWith(QLatin1String("This window closes once its work has ended."))) << told.toStdString();
    EXPECT_TRUE(closedAfter) << "the close is carried out once the work has ended";
    if (c.cancel) {
        EXPECT_TRUE(clicked);
        EXPECT_EQ(testutil::readFile(target), older) << "Cancel keeps the older file";
        EXPECT_EQ(QDir(tmp.path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QLatin1String(c.file)});
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    } else {
        EXPECT_NE(testutil::readFile(target), older) << "the work left alone is written";
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, ProgressFront, ::testing::ValuesIn(kCases), caseName<Case>);

namespace {
class ProgressLift : public OutputRoad {};

// Events run for `ms`, the clock's too.
void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}
} // namespace

// The lift on the window manager's stacking order, the lowest first: a raise takes the box to the
// top of its layer, past every window above it.
TEST(ProgressLiftRule, LiftsOnlyWhereItsWindowCameOverItAndNoOtherProgramsWindowWouldBeCovered)
{
    using L = frmSplash::Lift;
    const WId main = 11, list = 12, sheet = 13, box = 14, other = 99;
    const std::vector<WId> ours{main, list, sheet, box};
    const std::vector<WId> standsOn{sheet, list};
    struct Row {
        const char* what;
        std::vector<WId> stacking;
        L lift;
    } rows[] = {
        {"in front of its window", {main, list, sheet, box}, L::None},
        {"in front, another program's window above it", {main, list, sheet, box, other}, L::None},
        {"its window came over it", {main, list, box, sheet}, L::Due},
        {"its window's window came over it", {main, box, sheet, list}, L::Due},
        {"another program's window below it", {other, main, list, box, sheet}, L::Due},
        {"another program's window above its window", {main, list, box, sheet, other}, L::WouldCover},
        {"another program's window between", {main, list, box, other, sheet}, L::WouldCover},
        {"not put up yet", {main, list, sheet}, L::None},
    };
    for (const Row& r : rows)
        EXPECT_EQ(frmSplash::JudgeLift(r.stacking, box, standsOn, ours), r.lift) << r.what;
}

// While the report sheet's CSV runs, the window manager publishes orders in turn, each told to
// the progress window as the window manager's change reaches it; the progress window goes up in
// front of the sheet where the sheet came over it and only this program's windows stand above
// it, else stays where it is, and the clock alone never lifts it.
TEST_F(ProgressLift, GoesBackInFrontOfItsWindowOnlyNeverOverAnotherProgramsWindow)
{
    QDir(tmp.path()).mkpath(QStringLiteral("out"));
    target = tmp.path(QStringLiteral("out/sheet.csv"));
    testutil::writeFile(target, QByteArray("an older file of this name\r\n"));
    openPlant(plantPlan(600));
    platform::setFileDialogHandler({});
    std::optional<std::vector<WId>> published;
    frmSplash::SetStackingSource([&published] { return published; });
    LiftCount count;
    qApp->installEventFilter(&count);
    const WId other = WId(0x7ffe0001); // another program's window, kept on top
    enum Order { BoxInFront, SheetOverBox, OtherOverBoth, OtherOverSheetOverBox, Unknown };
    struct Step {
        const char* what;
        Order order;
        bool lifted;
    };
    const Step steps[] = {
        {"the box in front of the sheet", BoxInFront, false},
        {"the sheet lifted over the box by the window manager", SheetOverBox, true},
        {"another program's window brought forward over both", OtherOverBoth, false},
        {"the sheet over the box, another program's window over both", OtherOverSheetOverBox, false},
        {"no order published", Unknown, false},
    };
    std::vector<int> lifts;
    bool clicked = false;
    platform::setEventPumpHook([&] {
        pumpLikeTheLoop();
        frmSplash* s = progressOf(window);
        if (!s || clicked)
            return;
        if (lifts.size() == std::size(steps)) {
            clicked = true;
            QTest::mouseClick(s->windowHandle(), Qt::LeftButton, {}, s->Command1->geometry().center());
            return;
        }
        const Step& step = steps[lifts.size()];
        std::vector<WId> rest;
        for (const QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && w != s->windowHandle() && w != window->windowHandle())
                rest.push_back(w->winId());
        const WId box = s->windowHandle()->winId(), sheet = window->windowHandle()->winId();
        const auto with = [&rest](std::initializer_list<WId> top) {
            std::vector<WId> order = rest;
            order.insert(order.end(), top);
            return order;
        };
        switch (step.order) {
        case BoxInFront: published = with({sheet, box}); break;
        case SheetOverBox: published = with({box, sheet}); break;
        case OtherOverBoth: published = with({sheet, box, other}); break;
        case OtherOverSheetOverBox: published = with({box, sheet, other}); break;
        case Unknown: published.reset(); break;
        }
        count.box = s;
        const int before = count.lifts;
        s->StackingChanged();
        // The clock runs on: no lift comes from it alone.
        runFor(150);
        lifts.push_back(count.lifts - before);
    });
    const auto restore = qScopeGuard([&] {
        platform::setEventPumpHook({});
        frmSplash::SetStackingSource({});
        qApp->removeEventFilter(&count);
    });
    platform::ScopedModalHandler dialogs([&](QDialog& d) {
        if (auto* files = qobject_cast<QFileDialog*>(&d))
            return chooseTheOlderFile(*files);
        if (inside)
            inside(d);
        return int(QDialog::Rejected);
    });
    report([this](frmChyouhyou& w) {
        window = &w;
        w.cmdCsvEx->click();
    });

    ASSERT_EQ(lifts.size(), std::size(steps)) << "the work let events run with its progress window up";
    for (size_t i = 0; i < lifts.size(); ++i)
        EXPECT_EQ(lifts[i], steps[i].lifted ? 1 : 0) << steps[i].what;
    EXPECT_TRUE(clicked);
}

namespace {
class JapaneseProgress : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::Japanese, QLocale::Japan));
    }
};

// The lines a label shows at its width.
QStringList shownLines(const QLabel& label)
{
    if (const auto* wrapped = qobject_cast<const uikit::WrappedLabel*>(&label))
        return wrapped->Lines();
    // Qt's own wrap of a label's text.
    QStringList lines;
    QTextLayout layout(label.text(), label.font());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}
} // namespace

// The progress window's text in Japanese never breaks its line inside a quoted word: the waiting
// close's text (「キャンセル」) and every other text of the table with a quoted word, each shown in
// the progress window's label.
TEST_F(JapaneseProgress, ItsTextNeverBreaksInsideAQuotedWord)
{
    etc::ShowBusyWindow(-1, 1, -1, 1);
    auto* box = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[1].data());
    ASSERT_TRUE(box);
    box->TellCloseWaits();
    ASSERT_TRUE(box->Label1->text().contains(QString::fromUtf8("「キャンセル」"))) << box->Label1->text().toStdString();
    QStringList texts{box->Label1->text()};
    for (int row = 1; row <= 3400; ++row)
        if (const QString t = Common::GetLangText(row); t.contains(QChar(0x300C)) && t != texts.first())
            texts << t;
    for (const QString& text : texts) {
        box->Label1->setText(text);
        const QStringList lines = shownLines(*box->Label1);
        SCOPED_TRACE(lines.join(u'|').toStdString());
        EXPECT_EQ(lines.join(QString()).remove(u' '), QString(text).remove(u' ')) << "every character shows";
        for (const QString& line : lines)
            EXPECT_EQ(line.count(QChar(0x300C)), line.count(QChar(0x300D))) << "a quoted word broken";
    }
    etc::ShowBusyWindow(0, 1, 0, 0);
}
