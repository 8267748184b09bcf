// The progress window of a print or export stands in front of the window whose work it shows,
// from its first pump to its end, and its Cancel can be clicked: each work is asked for through
// the program's own file dialog (the name of an older file chosen, and Yes to replace it), and at
// its pumps the progress window is read as the window manager reads it: a dialog of that window
// (its transient window), kept on top, with its Cancel up and reached by a click that goes
// through the window system; the window whose work it shows, brought back to the front as the
// window manager does once a file question has closed, gets its progress window back in front
// of it. The window's close asked meanwhile waits for the work's end, and the progress window
// says so; its Cancel then stops the work: the older file stays, and the close is carried out.
#include "tests/printing/printroad.h"

#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/frmSplash.h"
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
#include <QTimer>
#include <QWindow>
#include <functional>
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
    bool raisedSinceActivation = true; // lifted after the window last came to the front
};

// Watches the window whose work the progress shows coming to the front and the progress window
// going up in front of it, in the order they come.
class FrontWatch : public QObject {
public:
    QPointer<QWidget> window, box;
    bool raisedSinceActivation = true;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate && window && o == window)
            raisedSinceActivation = false;
        if (e->type() == QEvent::ZOrderChange && box && o == box)
            raisedSinceActivation = true;
        return false;
    }
};

class ProgressFront : public PrintRoadTest, public ::testing::WithParamInterface<Case> {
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
    FrontWatch watch;
    qApp->installEventFilter(&watch);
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
        watch.window = window;
        watch.box = s;
        seen.push_back({s->windowHandle() && window && s->windowHandle()->transientParent() == window->windowHandle() &&
                            s->windowType() == Qt::Dialog,
                        s->windowFlags().testFlag(Qt::WindowStaysOnTopHint), s->Command1->isVisible() && s->Command1->isEnabled(),
                        watch.raisedSinceActivation});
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
    const auto restore = qScopeGuard([&] {
        platform::setEventPumpHook({});
        qApp->removeEventFilter(&watch);
    });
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
        EXPECT_TRUE(seen[i].raisedSinceActivation) << "the window came to the front over its progress window";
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
