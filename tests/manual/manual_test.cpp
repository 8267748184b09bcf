// The user manuals of the build: both PDFs in the program folder open in pdfinfo and hold every
// chapter's title (pdftotext), with a page for each chapter Help names; and Help in the main
// window, the trend window and a chart dialog opens the manual of the session's language at
// its chapter, through the program's own registration and the desktop seam.
#include "tests/support/trendwindowfixture.h"

#include "common/globals.h"
#include "common/manual.h"
#include "common/ui/helpers_ui.h"
#include "dialogs/appearance/ui/frmTitleSet.h"
#include "platform/seams.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/support/testutil.h"
#include "trend/window/ui/toolwindows.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct Chapter {
    const char* id;
    const char* english;
    const char* japanese;
};

// The chapters in their order, each with its title as the manual prints it.
const Chapter kChapters[] = {
    {"main", "The main window and options", "メインウィンドウとオプション"},
    {"open", "Opening files", "ファイルを開く"},
    {"trend", "The trend window", "トレンドウィンドウ"},
    {"datalist", "The data list", "データ一覧"},
    {"alarmaudit", "Alarm summary, audit trail and audit groups", "アラームサマリ、監査証跡、監査グループ"},
    {"properties", "File properties and signatures", "ファイルのプロパティと署名"},
    {"printing", "Printing and PDF", "印刷とPDF"},
    {"parameters", "The parameter list", "パラメータ一覧"},
    {"search", "Search and replay", "検索と連続再生"},
    {"ftp", "FTP collection and the manual FTP window", "FTP収集と手動FTPウィンドウ"},
    {"kobrite", "The menu launcher kobrite", "メニューランチャー kobrite"},
    {"limits", "Limits and messages", "制限とメッセージ"},
};

QString manualPath(bool japanese)
{
    return testutil::binDir() + (japanese ? "/TERVO-P(Japanese).pdf" : "/TERVO-P(English).pdf");
}

QString run(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext breaks lines, may space out CJK text and gives ligatures ("ﬁ") as one character:
// compare the compatibility forms without any white space.
QString squeezed(const QString& s)
{
    return s.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s+")));
}

} // namespace

TEST(ManualPdf, EachManualOpensAndHoldsEveryChapterTitleWithItsPage)
{
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        const QString pdf = manualPath(japanese);
        ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        int rc = 0;
        const QString info = run(QStringLiteral("pdfinfo"), {pdf}, &rc);
        ASSERT_EQ(rc, 0) << info.toStdString();
        const auto pagesLine = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        ASSERT_TRUE(pagesLine.hasMatch());
        const int pages = pagesLine.captured(1).toInt();
        EXPECT_GE(pages, int(std::size(kChapters)));

        const QString text = squeezed(run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}, &rc));
        ASSERT_EQ(rc, 0);
        int previous = 0;
        for (const Chapter& c : kChapters) {
            const QString title = QString::fromUtf8(japanese ? c.japanese : c.english);
            EXPECT_TRUE(text.contains(squeezed(title))) << c.id << ": " << title.toStdString();
            // Chapters start in order, each on a page of the document.
            const int page = Manual::ChapterPage(pdf, QLatin1String(c.id));
            EXPECT_GT(page, previous) << c.id;
            EXPECT_LE(page, pages) << c.id;
            previous = page;
        }
        // Every section a dialog's Help lands on is in the index too.
        for (int context = 2001; context <= 2023; ++context) {
            const QString ch = Manual::ChapterOfHelpContext(context);
            if (!ch.isEmpty()) {
                EXPECT_GT(Manual::ChapterPage(pdf, ch), 0) << context << " " << ch.toStdString();
            }
        }
        for (const char* ch : {"chartdialogs", "markers", "auditgroups", "replay"})
            EXPECT_GT(Manual::ChapterPage(pdf, QLatin1String(ch)), 0) << ch;
    }
}

namespace {

class ManualHelp : public TrendWindowTest {
protected:
    testutil::TempDir dir;
    QStringList opened;
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        MainSUB::RegisterProgramHooks();
        G.AppFolders[0] = testutil::binDir() + "/";
        platform::setDesktopOpener([this](const QString& p) {
            opened << p;
            return true;
        });
    }
    void TearDown() override
    {
        platform::setDesktopOpener({});
        if (frmMain* m = frmMain::Instance())
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
        TrendWindowTest::TearDown();
    }
    frmScrollTime& load(int w)
    {
        gen::VdPlan s;
        s.magic = "VD3 ";
        s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("CH1"), "degC", 1));
        s.setStart(2025, 2, 3, 8, 0, 0);
        s.interval = 10;
        s.setRecords(50, [](int32_t r, int32_t) { return gen::Sample::raw(uint16_t(100 + r), 0); });
        const QString file = dir.path(QStringLiteral("help%1.vd3").arg(w));
        EXPECT_TRUE(gen::writeVd(file, s));
        frmScrollTime* f = ScrollTM::TrendWindows(w);
        f->show();
        settle();
        f->Data().FileListNames = QStringList{file};
        f->Data().FileListCount = 1;
        TrendLoaders::Loaders().LoadBinaryFiles(w);
        for (int i = 0; i < 5; ++i)
            settle();
        return *f;
    }
    // What Help should open: the manual's address at the chapter's page.
    static QString at(bool japanese, const char* chapter)
    {
        const QString pdf = manualPath(japanese);
        const int page = Manual::ChapterPage(pdf, QLatin1String(chapter));
        EXPECT_GT(page, 0) << chapter;
        return Manual::ManualAddress(pdf, page);
    }
};

} // namespace

TEST_F(ManualHelp, HelpOpensTheSessionLanguageAtTheWindowsChapter)
{
    for (bool japanese : {true, false}) {
        SCOPED_TRACE(japanese ? "Japanese session" : "English session");
        TrMdiForm::Load(testutil::binDir(), japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                                     : QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_EQ(LangIndex, japanese ? 0 : 1);
        opened.clear();

        // The main window's help button.
        frmMain* m = frmMain::ShowMain();
        settle();
        m->ExecToolbarCommand(11);
        // The trend window's Help menu, and a chart dialog's help button.
        frmScrollTime& f = load(japanese ? 3 : 4);
        f.CommandBars()->Item("Help1_1", 0)->trigger();
        settle();
        int shown = 0;
        {
            platform::ScopedModalHandler h([&](QDialog& d) {
                if (auto* dlg = dynamic_cast<frmTitleSet*>(&d)) {
                    ++shown;
                    dlg->Command3->click();
                    dlg->close();
                }
                return 0;
            });
            ASSERT_TRUE(ScrollTM::RunChartDialog(ScrollTM::ToolWindows().frmTitleSet, f, 0));
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(opened, QStringList({at(japanese, "main"), at(japanese, "trend"), at(japanese, "chartdialogs")}));
        for (const QString& o : opened)
            EXPECT_TRUE(o.startsWith(QStringLiteral("file://"))) << o.toStdString();
        m->close();
        settle();
    }
}

// The other language's manual when the user's is missing; the message only without either.
TEST_F(ManualHelp, AMissingManualFallsBackToTheOtherLanguageThenToTheMessage)
{
    testutil::TempDir prog;
    G.AppFolders[0] = prog.path() + "/";
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
    Boxes boxes;
    etc::OpenManual(QStringLiteral("trend"));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(Common::GetLangText(560)));
    EXPECT_TRUE(opened.isEmpty());

    // Only the Japanese manual, without a page index: opened as it is, at its first page.
    ASSERT_TRUE(QFile::copy(manualPath(true), prog.path("TERVO-P(Japanese).pdf")));
    etc::OpenManual(QStringLiteral("trend"));
    EXPECT_EQ(opened, QStringList{prog.path("TERVO-P(Japanese).pdf")});
    EXPECT_EQ(boxes.texts.size(), 1);

    // A desktop without a PDF viewer: the message names the manual instead of nothing happening.
    platform::setDesktopOpener([](const QString&) { return false; });
    etc::OpenManual(QStringLiteral("trend"));
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[1].startsWith(Common::GetLangText(1993)));
    EXPECT_FALSE(Common::GetLangText(1993).isEmpty());
    EXPECT_TRUE(boxes.texts[1].contains(QDir::toNativeSeparators(prog.path("TERVO-P(Japanese).pdf"))));
}

// The page index beside a manual: a missing index, an unknown chapter, a bad page or a broken
// line give page 0 (the manual opens at its start); a folder name with "#" stays part of the
// path, not a page.
TEST(ManualIndex, ChapterPagesAndAddresses)
{
    testutil::TempDir t;
    const QString pdf = t.path("a#b/TERVO-P(English).pdf");
    QDir().mkpath(t.path("a#b"));
    EXPECT_EQ(Manual::ChapterPage(pdf, QStringLiteral("trend")), 0); // no index
    testutil::writeFile(pdf + ".pages", "main\t2\r\ntrend\t7\nrange\t0\nlabels\tx\nstyles 9\n\nsearch\t12\textra\n");
    const struct { const char* chapter; int page; } cases[] = {
        {"main", 2}, {"trend", 7}, {"range", 0}, {"labels", 0}, {"styles", 0}, {"search", 0}, {"ftp", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Manual::ChapterPage(pdf, QLatin1String(c.chapter)), c.page) << c.chapter;

    EXPECT_EQ(Manual::ManualAddress(pdf, 0), pdf);
    const QUrl url(Manual::ManualAddress(pdf, 7));
    EXPECT_EQ(url.toLocalFile(), pdf);
    EXPECT_EQ(url.fragment(), QStringLiteral("page=7"));

    EXPECT_EQ(Manual::FileNames(0), QStringList({"TERVO-P(Japanese).pdf", "TERVO-P(English).pdf"}));
    EXPECT_EQ(Manual::FileNames(1), QStringList({"TERVO-P(English).pdf", "TERVO-P(Japanese).pdf"}));
}

// Help in a chart dialog that runs modally for real: the dialog leaves the keep-in-front band and
// stays open over the manual, its exec() still running, until the user closes it.
TEST_F(ManualHelp, AChartDialogStaysOpenAfterItsHelp)
{
    frmScrollTime& f = load(5);
    bool openAfterHelp = false, inFrontAfterHelp = true;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmTitleSet*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        dlg->Command3->click();
        QTimer::singleShot(50, [&, dlg] {
            openAfterHelp = dlg->isVisible() && QApplication::activeModalWidget() == dlg;
            inFrontAfterHelp = dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            dlg->reject();
        });
    });
    ASSERT_TRUE(ScrollTM::RunChartDialog(ScrollTM::ToolWindows().frmTitleSet, f, 0));
    EXPECT_TRUE(openAfterHelp);
    EXPECT_FALSE(inFrontAfterHelp);
    EXPECT_EQ(opened, QStringList{at(false, "chartdialogs")});
}
