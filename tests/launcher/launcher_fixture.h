#pragma once
// A launcher on a settings file in a temporary folder, with every seam answered by the test:
// message boxes are recorded (and answered), the opener and the menus are recorded.
#include "launcher/ui/LauncherApp.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/MovieWnd.h"

#include <QByteArray>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace kobrite::test {

// A player that only records what it is asked.
class FakePlayer : public MoviePlayer {
public:
    explicit FakePlayer(QWidget* parent);
    QWidget* widget() override { return view; }
    void setUrl(const QString& p) override { calls << "url:" + p; url = p; }
    int playState() const override { return state; }
    QString uiMode() const override { return mode; }
    void setUiMode(const QString& m) override { mode = m; }
    void play() override { calls << "play"; state = 3; }
    void stop() override { calls << "stop"; state = 1; }
    void pause() override { calls << "pause"; state = 2; }
    void close() override { calls << "close"; state = 0; url.clear(); }
    QWidget* view;
    QStringList calls;
    QString url;
    QString mode;
    int state = 0;
    static FakePlayer* last;
};

struct ShownMessage {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
};

class LauncherFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings file (UTF-8 unless raw bytes are given) and starts the launcher on it.
    CLauncherDlg* start(const QString& ini);
    CLauncherDlg* startBytes(const QByteArray& bytes);
    // Closes the main window the way the user does and returns the file's bytes.
    QByteArray closeAndRead();
    QByteArray fileBytes() const;
    QString programPath() const { return dir.path() + QStringLiteral("/prog/kobrite"); }
    QString settingsPath() const { return dir.path() + QStringLiteral("/prog/kobrite.dat"); }
    QString folder() const { return dir.path() + QStringLiteral("/prog"); }
    // A picture file of the given size and colour in the program folder.
    QString writePicture(const QString& name, QSize size, QColor color);

    QTemporaryDir dir;
    std::unique_ptr<CLauncherApp> app;
    CLauncherDlg* dlg = nullptr;
    QList<ShownMessage> messages;
    QStringList opened;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QString menuChoice;         // text of the menu entry to choose
    QStringList lastMenu;       // texts of the last menu shown
    QString savedCwd;
    // Answers the next modal dialogs: gets the dialog, returns nothing (call accept() or not).
    std::function<void(QDialog*)> onDialog;
    QStringList dialogTitles;
};

// A Japanese session for one test: the launcher's messages read as its own Japanese texts.
struct JapaneseSession {
    QLocale before;
    JapaneseSession() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }
    ~JapaneseSession() { QLocale::setDefault(before); }
    JapaneseSession(const JapaneseSession&) = delete;
    JapaneseSession& operator=(const JapaneseSession&) = delete;
};

// Reads a settings value back from written bytes.
QString iniValue(const QByteArray& bytes, const QString& section, const QString& key);
bool iniHasKey(const QByteArray& bytes, const QString& section, const QString& key);

} // namespace kobrite::test
