/*
 * Runs the launcher in a temporary folder with its message boxes, menus, dialogs, opener and movie
 * player replaced by recorders that a test steers and reads. SetUp installs the hooks before a
 * launcher exists, startBytes writes the settings file and then builds the application on it, and
 * closeAndRead ends the launcher and hands back what the file holds. TearDown destroys the
 * application before it clears the hooks, so a close during destruction still meets the fakes.
 * iniValue and iniHasKey parse bytes without a running launcher.
 */
#include "tests/launcher/launcher_fixture.h"

#include "launcher/core/profile.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/dlgkit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>

namespace kobrite::test {

FakePlayer* FakePlayer::last = nullptr;

FakePlayer::FakePlayer(QWidget* parent) : view(new QWidget(parent))
{
    last = this;
}

void LauncherFixture::SetUp()
{
    FakePlayer::last = nullptr;
    savedCwd = QDir::currentPath();
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    setMessageBoxHook([this](QWidget*, const QString& text, const QString& caption, QMessageBox::Icon icon,
                             QMessageBox::StandardButtons buttons) {
        messages.append({text, caption, icon});
        // The answer counts only if the box offers that button. With Yes set and a box that has
        // only Ok, the bitwise test gives 0 and Ok is returned.
        return (buttons & answer) ? answer : QMessageBox::Ok;
    });
    setDesktopOpenerHook([this](const QString& p) {
        opened << p;
        return true;
    });
    setMenuHook([this](QMenu* menu, const QPoint&) -> QAction* {
        lastMenu.clear();
        QAction* pick = nullptr;
        for (QAction* a : menu->actions()) {
            lastMenu << (a->isSeparator() ? QStringLiteral("-") : a->text());
            // The match is on the full text, with its "&" mark. A disabled entry is listed in
            // lastMenu but not picked, so the menu then ends as if dismissed.
            if (!a->isSeparator() && a->text() == menuChoice && a->isEnabled())
                pick = a;
        }
        return pick;
    });
    setModalHook([this](QDialog* d) {
        dialogTitles << d->windowTitle();
        if (onDialog)
            onDialog(d);
        // The dialog's own loop does not run here. The result is what onDialog left through
        // accept() or reject().
        return d->result();
    });
    setPlayerFactory([](QWidget* parent) { return std::make_unique<FakePlayer>(parent); });
}

void LauncherFixture::TearDown()
{
    app.reset();
    setMessageBoxHook({});
    setDesktopOpenerHook({});
    setMenuHook({});
    setModalHook({});
    setCursorPosHook({});
    setSystemMoveHook({});
    setPlayerFactory({});
    setOpenFileHook({});
    QDir::setCurrent(savedCwd);
}

CLauncherDlg* LauncherFixture::startBytes(const QByteArray& bytes)
{
    QFile f(settingsPath());
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    app = std::make_unique<CLauncherApp>(programPath(), QStringList());
    app->ChooseSettings();
    dlg = app->CreateMainWindow();
    return dlg;
}

CLauncherDlg* LauncherFixture::start(const QString& ini)
{
    return startBytes(ini.toUtf8());
}

QByteArray LauncherFixture::fileBytes() const
{
    QFile f(settingsPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray LauncherFixture::closeAndRead()
{
    dlg->close();
    app.reset();
    dlg = nullptr;
    return fileBytes();
}

QString LauncherFixture::writePicture(const QString& name, QSize size, QColor color)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    const QString p = folder() + u'/' + name;
    EXPECT_TRUE(img.save(p));
    return p;
}

QString iniValue(const QByteArray& bytes, const QString& section, const QString& key)
{
    ProfileFile p;
    p.loadBytes(bytes);
    // The default tells an absent key from a key with an empty value.
    return p.GetProfileString(section, key, QStringLiteral("<missing>"));
}

bool iniHasKey(const QByteArray& bytes, const QString& section, const QString& key)
{
    ProfileFile p;
    p.loadBytes(bytes);
    return p.hasKey(section, key);
}

} // namespace kobrite::test
