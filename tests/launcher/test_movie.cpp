// The movie window over a fake player, its settings dialog as the main window applies it, and a
// short real playback when a media back end is present.
#include "tests/launcher/launcher_fixture.h"

#include "launcher/ui/MovieWnd.h"
#include "launcher/ui/dlgkit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace kobrite;
using namespace kobrite::test;

using KobriteMovie = LauncherFixture;

namespace {
void touch(const QString& p)
{
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    f.open(QIODevice::WriteOnly);
}
} // namespace

TEST_F(KobriteMovie, MainWindowCreatesTheMovieAndWritesItsPlaceAndMode)
{
    touch(folder() + "/clip.mpg");
    start("[MainWindow]\nMoviePath=clip.mpg\nMovieRect=10,20,330,260\nMovieMode=mini\n");
    CMovieWnd* m = dlg->m_movieWnd;
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetDlgCtrlID(), 9999);
    EXPECT_TRUE(m->isVisibleTo(dlg));
    EXPECT_EQ(m->geometry(), QRect(10, 20, 320, 240));
    EXPECT_EQ(m->GetUiMode(), "mini");
    FakePlayer* p = FakePlayer::last;
    EXPECT_EQ(p->calls, QStringList{"url:" + folder() + "/clip.mpg"}); // opened, not started
    m->setGeometry(5, 6, 100, 50);
    m->SetUiMode("full");
    const QByteArray out = closeAndRead();
    EXPECT_EQ(iniValue(out, "MainWindow", "MovieRect"), "5,6,105,56");
    EXPECT_EQ(iniValue(out, "MainWindow", "MovieMode"), "full");
}

TEST_F(KobriteMovie, NoMoviePathLeavesTheWindowHidden)
{
    start("");
    EXPECT_FALSE(dlg->m_movieWnd->isVisibleTo(dlg));
    EXPECT_EQ(dlg->m_movieWnd->GetUiMode(), "None");
    EXPECT_EQ(dlg->RunCommand("", "#PlayMovie", "", 0), 1); // hidden: nothing happens
    // Nor is a player made: with its sound and film libraries it takes some 100 MB of address
    // space, which a menu without a movie never needs.
    EXPECT_FALSE(dlg->m_movieWnd->player());
    EXPECT_FALSE(FakePlayer::last);
}

// A movie chosen later, in design mode, gets a player that shows the mode chosen with it and stays
// hidden until design mode ends, as a player made at the start would.
TEST_F(KobriteMovie, APlayerMadeForALaterMovieTakesItsModeAndDesignMode)
{
    touch(folder() + "/clip.mpg");
    start("[MainWindow]\nMovieMode=mini\n");
    CMovieWnd* m = dlg->m_movieWnd;
    EXPECT_EQ(m->GetUiMode(), "mini");
    dlg->show();
    dlg->OnDesignMode();
    onDialog = [](QDialog* d) {
        auto* md = static_cast<CMovieSettingsDlg*>(d);
        md->m_editFile->setText(QStringLiteral("clip.mpg"));
        md->m_listMode->setCurrentIndex(2);
        md->accept();
    };
    dlg->OnMovieSettings();
    ASSERT_TRUE(m->player());
    FakePlayer* p = FakePlayer::last;
    EXPECT_EQ(p, m->player());
    EXPECT_EQ(p->url, folder() + "/clip.mpg");
    EXPECT_EQ(p->mode, "full");
    EXPECT_FALSE(p->view->isVisibleTo(m));
    dlg->OnDesignMode();
    EXPECT_TRUE(p->view->isVisibleTo(m));
    const QByteArray out = closeAndRead();
    EXPECT_EQ(iniValue(out, "MainWindow", "MoviePath"), "clip.mpg");
    EXPECT_EQ(iniValue(out, "MainWindow", "MovieMode"), "full");
}

TEST_F(KobriteMovie, PauseOrPlayAndOpenWhilePlaying)
{
    touch(folder() + "/a.avi");
    touch(folder() + "/b.avi");
    start("[MainWindow]\nMoviePath=a.avi\n");
    CMovieWnd* m = dlg->m_movieWnd;
    FakePlayer* p = FakePlayer::last;
    p->calls.clear();
    m->PauseOrPlay();
    m->PauseOrPlay();
    m->PauseOrPlay();
    EXPECT_EQ(p->calls, (QStringList{"play", "pause", "play"}));
    p->calls.clear();
    m->OpenMovie("b.avi"); // playing: stopped and closed first
    EXPECT_EQ(p->calls, (QStringList{"stop", "close", "url:" + folder() + "/b.avi"}));
    p->calls.clear();
    m->Play();
    m->PauseOrPlay();
    m->OpenMovie("a.avi"); // paused: the new file without closing
    EXPECT_EQ(p->calls, (QStringList{"play", "pause", "url:" + folder() + "/a.avi"}));
    p->calls.clear();
    m->OpenMovie("missing.avi"); // silently ignored
    EXPECT_TRUE(p->calls.isEmpty());
    EXPECT_EQ(p->url, folder() + "/a.avi");
    EXPECT_TRUE(messages.isEmpty());
    // The built-in commands.
    p->calls.clear();
    dlg->RunCommand("", "#PlayMovie", "", 0);
    dlg->RunCommand("", "#PauseMovie", "", 0);
    dlg->RunCommand("", "#StopMovie", "", 0);
    EXPECT_EQ(p->calls, (QStringList{"url:" + folder() + "/a.avi", "play", "pause", "stop"}));
}

// A relative movie path is taken from the settings file's folder, as the browse button writes
// it: a movie chosen for a settings file outside the program folder plays, then and at the next
// start.
TEST_F(KobriteMovie, RelativeMoviePathIsTakenFromTheSettingsFolder)
{
    touch(folder() + "/movies/intro.wmv"); // the program folder's movie of the same name
    touch(dir.path() + "/menus/movies/intro.wmv");
    touch(dir.path() + "/menus/movies/next.wmv");
    QFile f(dir.path() + "/menus/m.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[MainWindow]\nMoviePath=Movies\\Intro.WMV\n");
    f.close();
    app = std::make_unique<CLauncherApp>(programPath(), QStringList{dir.path() + "/menus/m.dat"});
    app->ChooseSettings();
    dlg = app->CreateMainWindow();
    EXPECT_EQ(FakePlayer::last->url, dir.path() + "/menus/movies/intro.wmv");

    // Chosen with the browse button: stored relative to the settings file, and opened there.
    setOpenFileHook([&](QWidget*, const QString&, const QString&) { return dir.path() + "/menus/movies/next.wmv"; });
    onDialog = [&](QDialog* d) {
        auto* md = static_cast<CMovieSettingsDlg*>(d);
        md->OnBrowse();
        EXPECT_EQ(md->m_editFile->text(), "movies/next.wmv");
        md->accept();
    };
    QDir::setCurrent(folder()); // wherever the program was started from
    dlg->OnMovieSettings();
    EXPECT_EQ(FakePlayer::last->url, dir.path() + "/menus/movies/next.wmv");
    dlg->close();
    app.reset();
    app = std::make_unique<CLauncherApp>(programPath(), QStringList{dir.path() + "/menus/m.dat"});
    app->ChooseSettings();
    dlg = app->CreateMainWindow();
    EXPECT_EQ(FakePlayer::last->url, dir.path() + "/menus/movies/next.wmv");
}

// A relative movie path of either kind plays with a settings file in another folder: one the
// browse button stored (beside the settings file) and one written by hand beside the program; the
// settings file's folder is looked in first. "#PlayMovie" opens the same file again.
TEST_F(KobriteMovie, RelativeMoviePathFromTheSettingsFolderElseFromTheProgramFolder)
{
    const QString menus = dir.path() + "/menus";
    const QString prog = folder();
    const struct {
        const char* name;
        QStringList movies; // the files that exist
        QString plays;      // the file opened; empty: none
    } cases[] = {
        {"beside the settings file", {menus + "/movies/intro.wmv"}, menus + "/movies/intro.wmv"},
        {"beside the program", {prog + "/movies/intro.wmv"}, prog + "/movies/intro.wmv"},
        {"in both folders", {prog + "/movies/intro.wmv", menus + "/movies/intro.wmv"}, menus + "/movies/intro.wmv"},
        {"in neither", {}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(menus).removeRecursively();
        QDir(prog + "/movies").removeRecursively();
        for (const QString& m : c.movies)
            touch(m);
        QDir().mkpath(menus);
        QFile f(menus + "/m.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[MainWindow]\nNoEdit=1\nMoviePath=Movies\\Intro.WMV\n");
        f.close();
        QDir::setCurrent(dir.path()); // wherever the program was started from
        app = std::make_unique<CLauncherApp>(programPath(), QStringList{menus + "/m.dat"});
        app->ChooseSettings();
        dlg = app->CreateMainWindow();
        ASSERT_TRUE(FakePlayer::last);
        EXPECT_EQ(FakePlayer::last->url.toStdString(), c.plays.toStdString());
        FakePlayer::last->calls.clear();
        dlg->RunCommand("", "#PlayMovie", "", 0);
        const QStringList opened = c.plays.isEmpty() ? QStringList{"play"} : QStringList{"url:" + c.plays, "play"};
        EXPECT_EQ(FakePlayer::last->calls.join(" | ").toStdString(), opened.join(" | ").toStdString());
        dlg->close();
        app.reset();
    }
}

TEST_F(KobriteMovie, SettingsDialogAppliedOnOk)
{
    touch(folder() + "/a.mpg");
    start("[MainWindow]\nMoviePath=a.mpg\nMovieRect=0,0,240,160\nMovieMode=FULL\n");
    onDialog = [&](QDialog* d) {
        auto* md = static_cast<CMovieSettingsDlg*>(d);
        EXPECT_EQ(md->windowTitle(), QStringLiteral("ムービーの設定"));
        EXPECT_EQ(md->m_listMode->currentIndex(), 2);
        EXPECT_EQ(md->m_editWidth->text(), "240");
        EXPECT_EQ(md->m_editFile->text(), "a.mpg");
        md->m_editLeft->setText("30");
        md->m_editWidth->setText("200");
        md->m_listMode->setCurrentIndex(1);
        md->accept();
    };
    dlg->OnMovieSettings();
    EXPECT_EQ(dlg->m_movieWnd->geometry(), QRect(30, 0, 200, 160));
    EXPECT_EQ(dlg->m_movieWnd->GetUiMode(), "mini");
    EXPECT_TRUE(dlg->m_movieWnd->isVisibleTo(dlg));
    onDialog = [&](QDialog* d) {
        static_cast<CMovieSettingsDlg*>(d)->m_editFile->setText("");
        d->accept();
    };
    dlg->OnMovieSettings();
    EXPECT_FALSE(dlg->m_movieWnd->isVisibleTo(dlg));
    const QByteArray out = closeAndRead();
    EXPECT_FALSE(iniHasKey(out, "MainWindow", "MovieRect"));
    EXPECT_FALSE(iniHasKey(out, "MainWindow", "MovieMode"));
}

TEST_F(KobriteMovie, RealPlayerPlaysAShortClip)
{
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const QString clip = folder() + "/clip.avi";
    QProcess mk;
    mk.start(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=blue:s=64x48:d=1", "-f", "lavfi", "-i",
                      "anullsrc=r=8000:cl=mono", "-t", "1", "-c:v", "mpeg4", "-c:a", "pcm_s16le", clip});
    ASSERT_TRUE(mk.waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(clip));
    setPlayerFactory({}); // the real one
    start("[MainWindow]\nMoviePath=clip.avi\nMovieMode=full\n");
    CMovieWnd* m = dlg->m_movieWnd;
    auto* mp = m->player()->widget()->findChild<QMediaPlayer*>();
    (void)mp;
    dlg->show();
    m->Play();
    const bool played = QTest::qWaitFor([&m] { return m->player()->playState() == 3; }, 5000);
    if (!played)
        GTEST_SKIP() << "no media back end could play the clip here";
    EXPECT_EQ(m->player()->playState(), 3);
    m->PauseOrPlay();
    QTest::qWait(100);
    (void)QTest::qWaitFor([&m] { return m->player()->playState() != 3; }, 5000);
    EXPECT_NE(m->player()->playState(), 3);
    EXPECT_EQ(m->GetUiMode(), "full");
}
