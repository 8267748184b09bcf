// Command execution: the click sequence of a button and the running of its command. Commands come
// from the settings file on the medium, so nothing here goes through a shell: a program gets its
// parameters as a list, everything else goes to the desktop opener.
#include "launcher/ui/LauncherDlg.h"

#include "launcher/core/settingspath.h"
#include "launcher/core/xdgassoc.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kobrite {

namespace {

QString shellErrorText(int result)
{
    switch (result) {
    case 0: return QStringLiteral("メモリまたはリソースが不足しています。");
    case 2: return QStringLiteral("指定されたファイルが見つかりませんでした。");
    case 3: return QStringLiteral("指定されたパスが見つかりませんでした。");
    case 5: return QStringLiteral("オペレーティングシステムが、指定されたファイルへのアクセスを拒否しました。");
    case 8: return QStringLiteral("操作を完了するのに十分なメモリがありません。");
    case 11: return QStringLiteral(".exe ファイルが無効です。Win32 の .exe ではないか、.exe イメージ内にエラーがあります。");
    case 26: return QStringLiteral("共有違反が発生しました。");
    case 27: return QStringLiteral("ファイル名の関連付けが不完全または無効です。");
    case 28: return QStringLiteral("要求がタイムアウトしたので、DDE トランザクションを完了できませんでした。");
    case 29: return QStringLiteral("DDE トランザクションが失敗しました。");
    case 30: return QStringLiteral("ほかの DDE トランザクションが現在処理中なので、DDE トランザクションを完了できませんでした。");
    case 31: return QStringLiteral("指定されたファイル拡張子に関連付けられたアプリケーションがありません。");
    case 32: return QStringLiteral("指定されたダイナミックリンクライブラリ（DLL）が見つかりませんでした。");
    default: return text::kCommandFailed;
    }
}

bool looksLikeUrl(const QString& c)
{
    const int colon = c.indexOf(u':');
    if (colon < 2)
        return false;
    for (int i = 0; i < colon; ++i)
        if (!c[i].isLetterOrNumber() && c[i] != u'+' && c[i] != u'-' && c[i] != u'.')
            return false;
    return true;
}

} // namespace

QString ShellErrorText(int result) { return shellErrorText(result); }

// Performs the verb on the command as the desktop allows; returns the shell's kind of result:
// above 32 success, else the failure number.
int ShellExecuteLike(const QString& settingsFolder, const QString& verb, const QString& command,
                     const QString& parameters)
{
    const QString v = verb.trimmed().toLower();
    const bool open = v.isEmpty() || v == u"open";
    const bool explore = v == u"explore";
    if (!open && !explore)
        return 31; // edit, print, properties and other verbs have no program here

    if (looksLikeUrl(command) && !command.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return OpenWithDesktop(command) ? 42 : 31;

    QString written = command;
    if (written.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        written = QUrl(written).toLocalFile();
    QString path = ResolveLauncherPath(settingsFolder, written);
    QFileInfo fi(path);
    if (!fi.exists()) {
        QString w = written;
        w.replace(u'\\', u'/');
        // A bare program name is looked for on PATH after the settings folder.
        if (!w.contains(u'/')) {
            const QString found = QStandardPaths::findExecutable(w);
            if (!found.isEmpty()) {
                path = found;
                fi = QFileInfo(path);
            }
        }
        if (!fi.exists())
            return QFileInfo(fi.absolutePath()).isDir() ? 2 : 3;
    }
    if (explore) {
        const QString folder = fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath();
        return OpenWithDesktop(folder) ? 42 : 31;
    }
    if (fi.isDir())
        return OpenWithDesktop(fi.absoluteFilePath()) ? 42 : 31;
    if (!fi.isReadable())
        return 5;
    if (fi.isExecutable()) {
        qint64 pid = 0;
        const bool ok = QProcess::startDetached(fi.absoluteFilePath(), QProcess::splitCommand(parameters),
                                                settingsFolder, &pid);
        return ok ? 42 : 104;
    }
    if (DefaultApplicationForFile(fi.absoluteFilePath()).id.isEmpty())
        return 31;
    return OpenWithDesktop(fi.absoluteFilePath()) ? 42 : 31;
}

void CLauncherDlg::ClickSequence(QWidget* item, const ItemCommandFields& cmd)
{
    // Copies: the command may delete or change the item.
    const ItemCommandFields c = cmd;
    if (c.m_bMsgShow == 1) {
        if (MessageBox(item, c.m_strMsgText, text::InUiLanguage(text::kConfirm), QMessageBox::Information,
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    if (!c.m_strCommand.isEmpty())
        RunCommand(c.m_strVerb, c.m_strCommand, c.m_strParameter, c.m_nShow);
    if (c.m_bExit == 1)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

int CLauncherDlg::RunCommand(const QString& verb, const QString& command, const QString& parameters,
                             int /*show*/)
{
    if (command.startsWith(u'#')) {
        const QString c = command.toLower();
        if (c == u"#playmovie")
            OnPlayMovie();
        else if (c == u"#stopmovie")
            StopMovie();
        else if (c == u"#pausemovie")
            PauseMovie();
        else if (c == u"#close")
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        else
            return 0;
        return 1;
    }
    // The window state (show) cannot be imposed on another program's window by X11 or Wayland.
    SetSettingsFolderCurrent(m_profile.path());
    const int result = ShellExecuteLike(SettingsFolder(m_profile.path()), verb, command, parameters);
    if (result > 32) {
        emit commandRun(command);
        return 1;
    }
    // The entry is named below the reason, in the user interface language.
    if (m_bShowError)
        AfxMessageBox(text::InUiLanguage(shellErrorText(result)) + u'\n' + command, QMessageBox::Critical);
    return 0;
}

} // namespace kobrite
