// The click sequence and the running of commands: programs get their parameters literally, with
// no shell between; documents, folders and URLs go to the desktop opener.
#include "tests/launcher/launcher_fixture.h"

#include "launcher/core/xdgassoc.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <utility>

using namespace kobrite;
using namespace kobrite::test;

namespace {

// An empty desktop: no MIME associations unless a test writes them.
class KobriteCommand : public LauncherFixture {
protected:
    // Points the desktop lookups at folders inside the temporary one, so the programs and
    // associations installed on the machine cannot change a result.
    void SetUp() override
    {
        LauncherFixture::SetUp();
        for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            saved.append({v, qgetenv(v)});
        QDir(dir.path()).mkpath("xdg/data/applications");
        QDir(dir.path()).mkpath("xdg/config");
        qputenv("XDG_DATA_HOME", (dir.path() + "/xdg/data").toUtf8());
        // The system's MIME types, but none of its programs.
        QDir(dir.path()).mkpath("xdg/sys");
        QFile::link("/usr/share/mime", dir.path() + "/xdg/sys/mime");
        qputenv("XDG_DATA_DIRS", (dir.path() + "/xdg/sys").toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/xdg/config").toUtf8());
        // This folder is not created, so no system-wide associations are found.
        qputenv("XDG_CONFIG_DIRS", (dir.path() + "/xdg/none").toUtf8());
        // Commands started by the launcher inherit this variable, and recorded() reads the file it
        // names.
        qputenv("KOBRITE_ARGV_OUT", (dir.path() + "/argv.txt").toUtf8());
    }
    void TearDown() override
    {
        // qgetenv gives a null array for a variable that was not set, and such a variable is
        // removed again. One that was set gets its old value back.
        for (const auto& [k, v] : saved)
            v.isNull() ? qunsetenv(k) : qputenv(k, v);
        qunsetenv("KOBRITE_ARGV_OUT");
        LauncherFixture::TearDown();
    }
    QString copyRecorder(const QString& to)
    {
        QDir().mkpath(QFileInfo(to).absolutePath());
        EXPECT_TRUE(QFile::copy(KOBRITE_ARGV_RECORDER, to));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return to;
    }
    // Returns the lines the recorder wrote: the working folder first, then one line for each
    // argument. Waits up to five seconds for the file, since the program runs as a process of its
    // own, and gives an empty list if it cannot be opened.
    QStringList recorded()
    {
        QFile f(dir.path() + "/argv.txt");
        (void)QTest::qWaitFor([&f] { return f.exists(); }, 5000);
        // The file can exist before its content is complete, so the writer gets a little more
        // time.
        QTest::qWait(50);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        // The text ends with a line end, so the split leaves an empty last piece that is no
        // argument.
        lines.removeLast();
        return lines;
    }
    // Makes one editor the default for text/plain. Its print action has no Exec line, which
    // VerbLookupOnATestDesktop relies on. A failed ASSERT in here leaves only this helper, not the
    // test that called it.
    void associateText()
    {
        QFile e(dir.path() + "/xdg/data/applications/kobrite-test-editor.desktop");
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %f\nActions=new-window;print;\n"
                "[Desktop Action new-window]\nName=New\nExec=editor --new %f\n"
                "[Desktop Action print]\nName=Print\n");
        e.close();
        QFile m(dir.path() + "/xdg/config/mimeapps.list");
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write("[Default Applications]\ntext/plain=kobrite-test-editor.desktop\n");
    }
    QList<QPair<const char*, QByteArray>> saved;
};

} // namespace

TEST_F(KobriteCommand, ParametersReachTheProgramLiterally)
{
    copyRecorder(folder() + "/rec");
    start("");
    // Double quotes group "two words" into one argument and vanish. Single quotes, backquotes, the
    // pipe and the redirection arrive as plain characters.
    EXPECT_EQ(dlg->RunCommand("", "rec", R"(a;b $(touch x) "two words" *.txt 'q' `id` | >out)", 0), 1);
    EXPECT_EQ(recorded(), (QStringList{folder(), "a;b", "$(touch", "x)", "two words", "*.txt", "'q'", "`id`", "|",
                                       ">out"}));
    // The program runs in this folder, so a shell would have left x from the touch and out from
    // the redirection here.
    EXPECT_FALSE(QFile::exists(folder() + "/x"));
    EXPECT_FALSE(QFile::exists(folder() + "/out"));
}

TEST_F(KobriteCommand, RelativeCommandResolvesAgainstASettingsFolderElsewhere)
{
    const QString menus = dir.path() + "/media/menus";
    copyRecorder(menus + "/Tools/Rec");
    QDir().mkpath(menus);
    QFile f(menus + "/m.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The command says tools\rec while the file is Tools/Rec, so both the backslash and the letter
    // case have to be resolved.
    f.write("[Settings]\nColorButton=1\n[ColorButton0]\nCommand=tools\\rec\nParameter=one\n");
    f.close();
    app = std::make_unique<CLauncherApp>(programPath(), QStringList{menus + "/m.dat"});
    app->ChooseSettings();
    dlg = app->CreateMainWindow();
    QDir::setCurrent(folder()); // whatever the current folder is when the click comes
    dlg->m_colorButtons[0]->click();
    // The working folder is the one of the settings file, not the program's folder that was made
    // current just before.
    EXPECT_EQ(recorded(), (QStringList{menus, "one"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(KobriteCommand, BuiltInCommandsInAnyCase)
{
    start("");
    dlg->show();
    // An unknown built-in returns 0 and, unlike a missing program, shows no message, as the check
    // of messages below confirms.
    EXPECT_EQ(dlg->RunCommand("", "#Foo", "", 0), 0);
    EXPECT_EQ(dlg->RunCommand("", "#PLAYMOVIE", "", 0), 1);
    EXPECT_EQ(dlg->RunCommand("", "#stopMovie", "", 0), 1);
    EXPECT_EQ(dlg->RunCommand("", "#pausemovie", "", 0), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dlg->RunCommand("", "#cLoSe", "", 0), 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(KobriteCommand, UnknownBuiltInDoesNothingButExitStillCloses)
{
    start("[Settings]\nColorButton=1\n[ColorButton0]\nCommand=#Foo\nExit=1\n");
    dlg->show();
    dlg->m_colorButtons[0]->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(KobriteCommand, AnsweringNoRunsNothingAndStaysOpen)
{
    copyRecorder(folder() + "/rec");
    answer = QMessageBox::No;
    start("[Settings]\nColorButton=1\n[ColorButton0]\nCommand=rec\nExit=1\nMsgShow=1\nMsgText=実行しますか？\n");
    dlg->show();
    // The question's caption in the session's language, as its buttons are.
    const QLocale before;
    for (const auto& [session, caption] : {std::pair{QLocale(QLocale::Japanese, QLocale::Japan), "確認"},
                                           std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "Confirm"},
                                           std::pair{QLocale(QLocale::German, QLocale::Germany), "Confirm"}}) {
        // The same launcher is asked again after each change, so the caption has to be chosen when
        // the question is shown, not at the start. German stands for a session that is neither
        // Japanese nor English.
        QLocale::setDefault(session);
        messages.clear();
        dlg->m_colorButtons[0]->click();
        // The fixed wait leaves time for an unwanted second box, which the exact count below would
        // reveal.
        QTest::qWait(200);
        (void)QTest::qWaitFor([this] { return !messages.isEmpty(); }, 5000);
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.size(), 1) << caption;
        EXPECT_EQ(messages[0].caption, QString::fromUtf8(caption));
    }
    QLocale::setDefault(before);
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    // Three refusals have passed by now. A recorder started by one of them would have had its file
    // written here.
    EXPECT_FALSE(QFile::exists(dir.path() + "/argv.txt"));
    EXPECT_TRUE(dlg->isVisible());
    // MsgShow other than exactly 1 does not ask.
    dlg->m_colorButtons[0]->m_bMsgShow = 2;
    // With Exit cleared, the window stays open after this command has run.
    dlg->m_colorButtons[0]->m_bExit = 0;
    dlg->m_colorButtons[0]->click();
    EXPECT_EQ(recorded().value(0), folder());
    // The count is still the 1 of the last refusal, so this click asked nothing.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(KobriteCommand, FailureMessagesOnlyWithShowError)
{
    // The result is the error code whose text the message must show. RunCommand itself returns 0
    // for all of these cases.
    const struct { const char* verb; const char* command; int result; } cases[] = {
        {"", "missing.exe", 2},
        {"", "nofolder\\missing.exe", 3},
        {"", "doc.txt", 31},       // no program for the type here
        {"edit", "doc.txt", 31},   // verbs other than open and explore
        {"print", "doc.txt", 31},
        {"properties", "doc.txt", 31},
    };
    QFile d(folder() + "/doc.txt");
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.close();
    start("");
    for (const auto& c : cases) {
        messages.clear();
        EXPECT_EQ(dlg->RunCommand(c.verb, c.command, "", 0), 0) << c.command;
        ASSERT_EQ(messages.size(), 1) << c.command;
        // The reason in the user interface language, then the entry's command.
        EXPECT_EQ(messages[0].text, text::InUiLanguage(ShellErrorText(c.result)) + u'\n' + c.command) << c.command;
        EXPECT_EQ(messages[0].caption, text::kAppTitle);
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    }
    EXPECT_EQ(ShellErrorText(2), QStringLiteral("指定されたファイルが見つかりませんでした。"));
    EXPECT_EQ(ShellErrorText(31), QStringLiteral("指定されたファイル拡張子に関連付けられたアプリケーションがありません。"));
    // A code without a text of its own, such as 7, gets the general failure message.
    EXPECT_EQ(ShellErrorText(7), QStringLiteral("コマンドの実行に失敗しました。"));
    // A Japanese session reads the fixed texts, any other one English.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(text::InUiLanguage(ShellErrorText(2)), ShellErrorText(2));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(text::InUiLanguage(ShellErrorText(2)), QStringLiteral("The file was not found."));
    // Each code must have an English text. A missing translation would leave the Japanese one in
    // place and make the two equal.
    for (int r : {0, 2, 3, 5, 8, 11, 26, 27, 28, 29, 30, 31, 32, 7})
        EXPECT_NE(text::InUiLanguage(ShellErrorText(r)), ShellErrorText(r)) << r;
    QLocale::setDefault(before);
    // Without ShowError the command fails just the same and still returns 0, but no message
    // appears.
    dlg->m_bShowError = false;
    messages.clear();
    EXPECT_EQ(dlg->RunCommand("", "missing.exe", "", 0), 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(KobriteCommand, DocumentsFoldersAndUrlsGoToTheOpener)
{
    // Without this association a text file would end in error 31, as in
    // FailureMessagesOnlyWithShowError.
    associateText();
    QDir(folder()).mkpath("Docs");
    QFile d(folder() + "/Docs/Read Me.txt");
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("hello");
    d.close();
    start("");
    // The file on disk is Docs/Read Me.txt, so the folder and the name are both matched without
    // regard to case.
    EXPECT_EQ(dlg->RunCommand("", "docs\\read me.TXT", "", 5), 1);
    EXPECT_EQ(dlg->RunCommand("open", "Docs", "", 1), 1);
    // The explore verb on a file opens the folder that holds it, which is why Docs stands twice in
    // the expected list.
    EXPECT_EQ(dlg->RunCommand("explore", "Docs\\Read Me.txt", "", 2), 1);
    EXPECT_EQ(dlg->RunCommand("", "https://example.com/a?b=c;d", "", 0), 1);
    EXPECT_EQ(opened, (QStringList{folder() + "/Docs/Read Me.txt", folder() + "/Docs", folder() + "/Docs",
                                   "https://example.com/a?b=c;d"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(KobriteCommand, VerbLookupOnATestDesktop)
{
    associateText();
    EXPECT_EQ(MimeTypeForExtension(".txt"), "text/plain");
    EXPECT_EQ(MimeTypeForExtension(".kobrite-unknown"), "");
    const DesktopEntryInfo e = DefaultApplicationFor("text/plain");
    EXPECT_EQ(e.id, "kobrite-test-editor.desktop");
    // The entry's own Exec line counts as the action "open" and comes first. The two named actions
    // follow in the order of the Actions key, which makes three.
    ASSERT_EQ(e.actions.size(), 3);
    EXPECT_EQ(e.actions[0].name, "open");
    EXPECT_EQ(e.actions[0].exec, "editor %f");
    EXPECT_EQ(e.actions[1].name, "new-window");
    EXPECT_EQ(e.actions[1].exec, "editor --new %f");
    EXPECT_EQ(e.actions[2].name, "print");
    // An action without an Exec line stays in the list with an empty command instead of being
    // dropped.
    EXPECT_EQ(e.actions[2].exec, "");
    EXPECT_TRUE(DefaultApplicationFor("image/png").id.isEmpty());
}
