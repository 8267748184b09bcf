// The "setting" button of the main window shows the one parameter list window through the
// program's real hook registration; without the printing layer, Preview and Print say that
// they are not available yet and change nothing.
#include "windowfixture.h"
#include "common/globals.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "platform/ui/printer/systemprinters.h"
#include "common/printsettings.h"
#include "common/language.h"
#include "common/ui/artwork.h"
#include "parameters/ui/frmParamList.h"
#include "printing/ui/gridprinting.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztsgen.h"
#include "tests/support/printbox.h"
#include "tests/support/testutil.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QLabel>

namespace {

class SettingCommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m = frmMain::ShowMain();
        QApplication::processEvents();
        MainSUB::RegisterProgramHooks();
    }
    void TearDown() override
    {
        if (frmParamList* w = frmParamList::Instance())
            delete w;
        for (int i = 1; i <= frmMain::kButtonCount; ++i)
            frmMain::SetCommandHandler(i, {});
        platform::setFileDialogHandler({});
        MainWindowTest::TearDown();
    }
    // The system's one printer, the default, writes its pages to the PDF `path` until the guard
    // returned goes.
    [[nodiscard]] static auto printingTo(const QString& path)
    {
        platform::FakePrinter laser;
        laser.name = QStringLiteral("Laser A");
        laser.isDefault = true;
        laser.defaultPaper = 9;
        laser.outputFile = path;
        platform::FakePrinterSetup printers;
        printers.printers = {laser};
        printers.pdfPrinter = true;
        platform::setFakePrinters(printers);
        etc::InitPrintSettings();
        return qScopeGuard([] { platform::resetPrinters(); });
    }
    // The print's question answered Yes; any other dialog left as it is.
    static int answerYes(QDialog& d)
    {
        auto* box = dynamic_cast<frmMessageBox*>(&d);
        if (!box)
            return 0;
        for (int i = 0; i < box->ButtonCount(); ++i)
            if (box->ResultCode(i) == Message::IdYes)
                box->Button(i)->click();
        return box->result();
    }
    frmMain* m = nullptr;
};

} // namespace

TEST_F(SettingCommandTest, SettingButtonShowsTheProgramWideParameterList)
{
    ASSERT_EQ(frmParamList::Instance(), nullptr);
    m->ExecToolbarCommand(2);
    frmParamList* w = frmParamList::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), m);
    EXPECT_FALSE(w->btnPrev->isEnabled());
    m->ExecToolbarCommand(2);
    EXPECT_EQ(frmParamList::Instance(), w);

    // A file through the open command's dialog fills the list.
    testutil::TempDir tmp;
    const QString path = tmp.path(QStringLiteral("a.zts"));
    ASSERT_TRUE(gen::zts::writeZts(path, {}));
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{path}; });
    QStringList texts;
    platform::ScopedModalHandler h([&](QDialog& d) {
        QString t;
        for (QLabel* l : d.findChildren<QLabel*>())
            t += l->text();
        texts << t;
        return 1;
    });
    w->btnOpen->trigger();
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(w->btnPrev->isEnabled());
    EXPECT_EQ(w->SectionRows.size(), 20);

    // Preview goes to the grid print preview of this window's grid (source 2).
    G.ChartIndex = 0;
    int previews = 0;
    {
        platform::ScopedModalHandler preview([&](QDialog& d) {
            previews += d.inherits("sumPrev") ? 1 : 0;
            return 0;
        });
        w->btnPrev->trigger();
    }
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(G.ChartIndex, 2);
    EXPECT_EQ(etc::FindSpreadSheet(1, 2), w->vaSpread1);
}

// Print through the program's own registration and the printer layer: the PDF of the list
// holds its section titles and the password masks, and none of the file's passwords.
TEST_F(SettingCommandTest, PrintedListReadsBackFromItsPdf)
{
    testutil::TempDir tmp;
    const QString pdf = tmp.path(QStringLiteral("list.pdf"));
    const auto restore = printingTo(pdf);

    m->ExecToolbarCommand(2);
    frmParamList* w = frmParamList::Instance();
    ASSERT_NE(w, nullptr);
    // A font whose digits and signs poppler reads back as they were drawn.
    w->vaSpread1->setFont(QFont(QStringLiteral("IPAPGothic")));
    const QString path = tmp.path(QStringLiteral("a.zts"));
    gen::zts::ZtsPlan plan;
    plan.extension = true;
    ASSERT_TRUE(gen::zts::writeZts(path, plan));
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{path}; });
    w->btnOpen->trigger();
    ASSERT_TRUE(w->btnPrnt->isEnabled());

    QStringList texts;
    {
        platform::ScopedModalHandler answer([&](QDialog& d) {
            auto* box = dynamic_cast<frmMessageBox*>(&d);
            if (!box)
                return 0;
            texts << box->MessageLabel()->text();
            for (int i = 0; i < box->ButtonCount(); ++i)
                if (box->ResultCode(i) == Message::IdYes)
                    box->Button(i)->click();
            return box->result();
        });
        w->btnPrnt->trigger();
    }
    ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString(); // the question only
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = testutil::pdfText(pdf).simplified();

    // Every section's title that is shown, read off the grid.
    platform::GridModel* g = w->vaSpread1->grid();
    int titles = 0;
    for (auto it = w->SectionRows.cbegin(); it != w->SectionRows.cend(); ++it) {
        QString title;
        if (w->vaSpread1->RowHidden(it.value()) || !g->GetText(1, it.value(), title) || title.trimmed().isEmpty())
            continue;
        ++titles;
        EXPECT_TRUE(text.contains(title.simplified())) << it.key().toStdString() << ": " << title.toStdString();
    }
    EXPECT_GE(titles, 15);
    EXPECT_TRUE(text.contains(QStringLiteral("******")));
    // The labels' grey fill prints as it shows; the Print button shows a printer.
    const QImage page = testutil::pdfPage(pdf, 1, 72);
    int grey = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            grey += page.pixelColor(x, y) == QColor(225, 225, 225);
    EXPECT_GT(grey, 500) << "the labels' fill";
    EXPECT_EQ(w->btnPrnt->icon().pixmap(32).toImage(), artwork::ToolbarIcon(QStringLiteral("print"), 32).pixmap(32).toImage());
    for (const QString& secret : gen::zts::sentinelPasswords())
        EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
}

// The list printed through the program's own registration holds every text its grid shows,
// whole: a marker's message that the screen wraps after its hyphen ("Marker text -35-" over
// "abcdefghijklmno") prints both lines on the last column page too, and every character of the
// shown cells is in the PDF.
TEST_F(SettingCommandTest, PrintedListHoldsEveryTextItShowsWhole)
{
    testutil::TempDir tmp;
    const QString pdf = tmp.path(QStringLiteral("list.pdf"));
    const auto restore = printingTo(pdf);

    m->ExecToolbarCommand(2);
    frmParamList* w = frmParamList::Instance();
    ASSERT_NE(w, nullptr);
    const QString path = tmp.path(QStringLiteral("std.zts"));
    gen::zts::ZtsPlan plan;
    plan.markerText = QStringLiteral("Marker text -%1-abcdefghijklmno");
    ASSERT_TRUE(gen::zts::writeZts(path, plan));
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{path}; });
    w->btnOpen->trigger();
    ASSERT_TRUE(w->btnPrnt->isEnabled());
    {
        platform::ScopedModalHandler yes(answerYes);
        w->btnPrnt->trigger();
    }
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = testutil::pdfText(pdf);

    // Every marker's message, both of its lines.
    platform::GridView* v = w->vaSpread1;
    platform::GridModel* g = v->grid();
    int messages = 0;
    QHash<QChar, int> shown;
    for (int r = 1; r <= g->MaxRows(); ++r) {
        if (v->RowHidden(r))
            continue;
        for (int c = 1; c <= g->MaxCols(); ++c) {
            QString t;
            if (v->ColHidden(c) || !g->GetText(c, r, t) || g->CellTypeAt(c, r) == platform::CellType::CheckBox)
                continue;
            messages += t.startsWith(QStringLiteral("Marker text -"));
            for (QChar ch : t)
                if (!ch.isSpace())
                    ++shown[ch];
        }
    }
    EXPECT_EQ(messages, 50);
    EXPECT_EQ(text.count(QStringLiteral("abcdefghijklmno")), messages) << text.toStdString();
    for (int k = 0; k < messages; ++k)
        EXPECT_TRUE(text.contains(QStringLiteral("Marker text -%1-").arg(k))) << k;
    // Every character of the shown cells prints, each as often as it shows (the list prints
    // without header and footer, so nothing else does).
    QHash<QChar, int> printed;
    for (QChar ch : text)
        if (!ch.isSpace())
            ++printed[ch];
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        EXPECT_EQ(printed.value(it.key()), it.value()) << QString(it.key()).toStdString();
    EXPECT_EQ(printed.size(), shown.size());
}

// The list closed while it prints: the close comes from inside the print's pump, as the window
// manager's close does. The list stays until the print has ended, the PDF is whole (the pages
// of a run left alone), and then the list closes. The list's commands fired from the same pump
// (another file opened into the grid, a second print, the preview) are kept out: the PDF is the
// run left alone and the list still shows its file. The main window's close during the print
// ends the print at its next pump, writes no PDF, and ends the program's windows.
TEST_F(SettingCommandTest, ClosingWhileTheListPrintsWaitsForThePrintOrEndsIt)
{
    testutil::TempDir tmp;
    const QString pdf = tmp.path(QStringLiteral("list.pdf"));
    const auto restore = printingTo(pdf);
    const QString path = tmp.path(QStringLiteral("a.zts")), other = tmp.path(QStringLiteral("b.zts"));
    gen::zts::ZtsPlan plan;
    plan.extension = true;
    ASSERT_TRUE(gen::zts::writeZts(path, plan));
    plan.markerText = QStringLiteral("Other file %1");
    ASSERT_TRUE(gen::zts::writeZts(other, plan));
    QString chosen = path;
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{chosen}; });
    const auto noPumpHook = qScopeGuard([] { platform::setEventPumpHook({}); });
    QStringList dialogs;
    platform::ScopedModalHandler yes([&](QDialog& d) {
        dialogs << QString::fromLatin1(d.metaObject()->className());
        return answerYes(d);
    });
    // What the event loop does next: the window manager's close, then the deletions it posted.
    const auto likeTheLoop = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto openList = [&]() -> QPointer<frmParamList> {
        if (!frmMain::Instance())
            m = frmMain::ShowMain();
        frmMain::Instance()->ExecToolbarCommand(2);
        QPointer<frmParamList> w = frmParamList::Instance();
        chosen = path;
        if (w)
            w->btnOpen->trigger();
        return w;
    };

    // A run left alone.
    QPointer<frmParamList> w = openList();
    ASSERT_TRUE(w);
    int pumps = 0;
    platform::setEventPumpHook([&] { ++pumps, likeTheLoop(); });
    w->btnPrnt->trigger();
    const int pages = testutil::pdfInfo(pdf).pages;
    const QString text = testutil::pdfText(pdf);
    ASSERT_GE(pages, 2);
    ASSERT_GE(pumps, 1);
    ASSERT_FALSE(text.contains(QStringLiteral("Other file")));
    QFile::remove(pdf);

    enum Fired { ListClose, Commands, MainClose };
    const char* names[] = {"the list's close", "the list's commands", "the main window's close"};
    for (const Fired fired : {ListClose, Commands, MainClose}) {
        SCOPED_TRACE(names[fired]);
        w = openList();
        ASSERT_TRUE(w);
        QPointer<frmMain> main = frmMain::Instance();
        pumps = 0;
        bool aliveAfterClose = false;
        QStringList inPump;
        platform::setEventPumpHook([&] {
            if (++pumps == 1) {
                dialogs.clear();
                if (fired == MainClose)
                    main->close();
                else if (fired == ListClose)
                    w->close();
                else {
                    chosen = other;
                    for (QAction* a : {w->btnOpen, w->btnPrnt, w->btnPrev})
                        a->trigger();
                    w->tlbMain_ButtonClick(QStringLiteral("open"));
                }
                likeTheLoop();
                likeTheLoop();
                aliveAfterClose = !w.isNull();
                inPump = dialogs;
            } else {
                likeTheLoop();
            }
        });
        w->btnPrnt->trigger();
        platform::setEventPumpHook({});
        EXPECT_TRUE(aliveAfterClose) << "the list went under its printer";
        EXPECT_TRUE(inPump.isEmpty()) << inPump.join(u' ').toStdString();
        for (int i = 0; i < 5; ++i)
            likeTheLoop();
        if (fired == MainClose) {
            EXPECT_TRUE(w.isNull());
            EXPECT_TRUE(main.isNull());
            EXPECT_LT(pumps, pages) << "the print ends at its next pump";
            EXPECT_FALSE(QFileInfo::exists(pdf)) << "no half PDF";
            continue;
        }
        EXPECT_EQ(testutil::pdfInfo(pdf).pages, pages);
        EXPECT_TRUE(testutil::pdfText(pdf) == text) << "the PDF differs from the run left alone";
        QFile::remove(pdf);
        if (fired == ListClose) {
            EXPECT_TRUE(w.isNull()) << "the list closes once the print is over";
        } else {
            ASSERT_TRUE(w);
            EXPECT_EQ(w->LoadedFile.toStdString(), path.toStdString());
            EXPECT_TRUE(w->btnOpen->isEnabled() && w->btnPrnt->isEnabled() && w->btnPrev->isEnabled());
        }
    }
}

// The list printed to the PDF printer while the focus is on the main window, as the desktop may
// leave it when the print's question closes: the PDF printer's file question stands on the list,
// and so does the box with Cancel that shows while the pages print (a dialog of the list,
// which the window manager keeps in front of it).
TEST_F(SettingCommandTest, ThePrintsFileQuestionAndBoxStandOnTheList)
{
    testutil::TempDir tmp;
    platform::FakePrinterSetup onlyPdf;
    onlyPdf.pdfPrinter = true;
    platform::setFakePrinters(onlyPdf);
    etc::InitPrintSettings();
    const auto restore = qScopeGuard([] { platform::resetPrinters(); });

    m->ExecToolbarCommand(2);
    frmParamList* w = frmParamList::Instance();
    ASSERT_NE(w, nullptr);
    const QString path = tmp.path(QStringLiteral("a.zts")), pdf = tmp.path(QStringLiteral("list.pdf"));
    ASSERT_TRUE(gen::zts::writeZts(path, {}));
    QWidget *questionOver = nullptr, *activeAtQuestion = nullptr;
    int questions = 0;
    platform::setFileDialogHandler([&](const platform::FileDialogRequest& r) {
        if (r.filter.contains(QStringLiteral("*.pdf"))) {
            ++questions;
            questionOver = r.parent;
            activeAtQuestion = QApplication::activeWindow();
            return QStringList{pdf};
        }
        return QStringList{path};
    });
    w->btnOpen->trigger();
    ASSERT_TRUE(w->btnPrnt->isEnabled());

    testsupport::PrintBoxWatch box;
    {
        platform::ScopedModalHandler yes([&](QDialog& d) {
            const int r = answerYes(d);
            // The question closes and the desktop gives the focus to another window.
            m->activateWindow();
            QApplication::processEvents();
            return r;
        });
        w->btnPrnt->trigger();
    }
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(activeAtQuestion, m);
    EXPECT_EQ(questionOver, w);
    ASSERT_FALSE(box.seen.empty());
    for (const testsupport::PrintBoxSeen& b : box.seen) {
        EXPECT_EQ(b.parent, w);
        EXPECT_EQ(b.over, w->windowHandle());
        EXPECT_TRUE(b.visible);
    }
    EXPECT_GE(testutil::pdfInfo(pdf).pages, 2);
}
