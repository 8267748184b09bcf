#pragma once
// The movie window: a black child of the main window hosting the movie player, with the few
// operations the launcher needs. The player sits behind MoviePlayer, so tests use a fake and the
// program uses Qt Multimedia.
#include "launcher/ui/dlgkit.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;

namespace kobrite {

class CLauncherDlg;

// The members of the player that the launcher uses.
class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;
    virtual QWidget* widget() = 0; // the player's own window, filling the movie window
    virtual void setUrl(const QString& fullPath) = 0;
    virtual int playState() const = 0; // 3 while playing
    virtual QString uiMode() const = 0;
    virtual void setUiMode(const QString& mode) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void close() = 0;
};

using PlayerFactory = std::function<std::unique_ptr<MoviePlayer>(QWidget* parent)>;
// Empty restores the Qt Multimedia player.
void setPlayerFactory(PlayerFactory factory);
std::unique_ptr<MoviePlayer> CreateQtPlayer(QWidget* parent);

class CMovieWnd : public QWidget {
    Q_OBJECT
public:
    // A relative movie path is taken from settingsFolder, as every path of the settings file is,
    // and when no file is there from programFolder.
    CMovieWnd(CLauncherDlg* mainDlg, const QString& settingsFolder, const QString& programFolder);
    ~CMovieWnd() override;

    int GetDlgCtrlID() const { return 9999; }
    void OpenMovie(const QString& path);
    void Play();
    void Stop();
    void PauseOrPlay();
    void CloseMovie();
    void ShowPlayer(bool show);
    void SetUiMode(const QString& mode);
    QString GetUiMode() const;
    // The player, made when the first movie is opened (null before).
    MoviePlayer* player() const { return m_player.get(); }
    void UpdateCursor();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Makes the player where the limits leave room for it, else says so for the movie at `path`;
    // null when it is not made.
    MoviePlayer* MakePlayer(const QString& path);

    CLauncherDlg* m_pMainDlg;
    QString m_settingsFolder;
    QString m_programFolder;
    std::unique_ptr<MoviePlayer> m_player;
    // What the player takes when it is made.
    QString m_strUiMode = QStringLiteral("None");
    bool m_bPlayerShown = true;
};

// The movie settings dialog: file, mode and rectangle.
class CMovieSettingsDlg : public LauncherDialog {
    Q_OBJECT
public:
    CMovieSettingsDlg(const QString& settingsFile, QWidget* parent = nullptr);

    int m_nHeight = 1;
    int m_nLeft = 0;
    QString m_strMovieFile;
    int m_nTop = 0;
    int m_nWidth = 1;
    int m_nMode = 0; // 0 None, 1 Mini, 2 Full

    SpinEdit* m_editHeight;
    SpinEdit* m_editLeft;
    QLineEdit* m_editFile;
    SpinEdit* m_editTop;
    SpinEdit* m_editWidth;
    QComboBox* m_listMode;

    void OnBrowse();
    static int IndexFromMode(const QString& mode);
    static QString ModeFromIndex(int index);

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    QString m_settingsFile;
};

} // namespace kobrite
