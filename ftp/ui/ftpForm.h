#pragma once
// The manual FTP window: connect to one recorder, browse its folders in the remote list, and
// get, put and delete files between it and a local folder. Remembers the last address and local
// folder in FTPset.ini. Keeps its own FTP client; nothing of the collection is touched.
#include "ftp/FTPFile.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class DriveFolderPicker;
class McWinFTP;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
namespace platform {
class GridView;
}

class ftpForm : public QWidget {
    Q_OBJECT
public:
    // The program-wide instance, made when first shown; it ends when the window closes.
    static ftpForm& Instance();
    static bool IsLoaded();
    // Shows the window modeless, without an owner.
    static void ShowWindow();
    ~ftpForm() override;

    // The files of the working folder: the last address and local folder, and the login's
    // default password (a setting of its own, readable by the user only).
    static QString SettingsPath();
    static QString LoginPath();

    QToolBar* Toolbar1 = nullptr;
    std::array<QAction*, 7> Button{}; // 1..6
    QWidget* Pic = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TAddress = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TUserID = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TPassword = nullptr;
    QWidget* Picture1 = nullptr;
    DriveFolderPicker* Dir = nullptr; // the drive list and the folder list
    QListWidget* File = nullptr;
    QWidget* PicCenter = nullptr;
    QToolButton* CPut = nullptr;
    QToolButton* CGet = nullptr;
    platform::GridView* vaSpread1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label5 = nullptr;
    QMenu* PM = nullptr;
    QAction* Delete = nullptr;
    std::unique_ptr<McWinFTP> clsFtp;

    void ToolbarCommand(int index);
    void Connect();
    void Disconnect();
    void ShowLoginFields(bool show);
    void LoadSettings();
    bool SaveSettings(const QString& address, const QString& folder);
    void ClearRemoteList();
    void RefreshRemoteList();
    void SortByColumn(int col);
    void Navigate(int row);
    void Get();
    void Put();
    void DeleteFiles();
    void RefreshFileList();
    // A local file's item holds its name's own bytes in this role.
    static constexpr int kLocalBytesRole = Qt::UserRole + 1;
    bool Busy() const { return busy_ > 0; }
    // A close was asked for while a command ran: the command ends at once and says nothing.
    bool Closing() const { return closeAsked_; }
    // A close or a disconnect was asked for while a command ran: it ends at once, silently, and
    // the asked-for step follows when it has returned.
    bool Ending() const { return closeAsked_ || disconnectAsked_; }
    // Local files and their listed entries (by the name shown in column 2).
    QHash<QString, FtpRemoteRecord> Entries;
    bool RowSelected(int row) const;
    int RowKind(int row) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    ftpForm();
    void SetCaptions();
    void ShowTransferPanel(int mode, const QString& name);
    static bool SetLocalFileTime(const QString& path, const QDateTime& date);
    // Names `folder` with the reason when it is gone (a transfer into or out of it failed).
    void NameLocalFolderIfGone(const QString& folder);
    void ReadLoginDefault();
    // The client's reason for the step that just failed, on a line after `text`.
    QString WithReason(const QString& text) const;
    // Held by every command that talks to the recorder: the window stays until the command has
    // returned, and a close asked for meanwhile follows then. Get, Put, Delete and Connect are off
    // meanwhile (every call lets events run); Disconnect and Close stay, they end the command.
    class BusyScope {
    public:
        explicit BusyScope(ftpForm& f);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        QPointer<ftpForm> f_;
    };
    // Get, Put, Delete and Connect as the connection has them (`idle`), or all off (a command runs).
    void EnableTransfers(bool idle);
    int busy_ = 0;
    bool closeAsked_ = false;
    bool disconnectAsked_ = false;
};
