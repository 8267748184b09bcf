#pragma once
// The program's FTP client: one connection to a recorder, its current folder, downloads and
// uploads, one-line commands and a folder listing walked one entry at a time into a remote-file
// record. Failures are turned into an error number and text, raised through FtpError (which no
// caller handles: they read the results). Works over platform::ftp::Session, so the UI thread
// keeps serving events during every transfer.
#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::ftp {
class Session;
struct ListEntry;
struct Result;
} // namespace platform::ftp

// The remote-file record: the entry found by the last listing step.
struct FtpRemoteRecord {
    QString FileName;   // the name as listed, decoded for display
    qint64 FileSize = 0;
    QDateTime FileDate; // the time as the server lists it
    int FileType = 0;   // 16 for a folder, 0 otherwise
    bool SearchEnd = false;
    QByteArray RawName; // the listed bytes, sent back unchanged for SIZE, RETR, CWD and DELE
    bool IsLink = false; // listed as a symbolic link: FileSize is the link's, not its file's
    // The size a download of this entry must reach; -1 when the listing cannot tell (a folder,
    // a link: the server's SIZE of the name, or the transfer's own end, decides).
    qint64 ExpectedSize() const { return FileType == 16 || IsLink ? -1 : FileSize; }
};

class McWinFTP {
public:
    McWinFTP();
    ~McWinFTP();
    McWinFTP(const McWinFTP&) = delete;
    McWinFTP& operator=(const McWinFTP&) = delete;

    FtpRemoteRecord& RemoteFile(); // creates an empty record when there is none
    void SetRemoteFile(std::unique_ptr<FtpRemoteRecord> record);
    bool HasRemoteFile() const { return remote_ != nullptr; }

    QString ClassName() const { return QStringLiteral("McWinFTP Class Module"); }
    QString Version() const { return QStringLiteral("0.9 b"); }
    QString Copyright() const { return QStringLiteral("FTP client of TERVO-P"); }
    int hInternet() const { return 1; }
    int hFTP() const { return hFTP_; }

    int RemotePort() const { return port_; }
    void SetRemotePort(int port) { port_ = port; }
    // An empty text is kept as a null text; reading a null text gives the empty text.
    QString RemoteHost() const { return host_.value_or(QString()); }
    void SetRemoteHost(const QString& host);
    QString User() const { return user_.value_or(QString()); }
    void SetUser(const QString& user);
    QString Password() const { return password_.value_or(QString()); }
    void SetPassword(const QString& password);
    bool IsUserNull() const { return !user_.has_value(); }
    bool PassiveFlag() const { return passive_ == 0x08000000u; }
    void SetPassiveFlag(bool passive) { passive_ = passive ? 0x08000000u : 0u; }

    // The current folder on the server ("/" and the levels below it); empty on failure.
    QString CurDir();
    // Changes folder. A leading "/" or "\" is dropped, so the name is taken below the current
    // folder; "../" goes up one level; "/" alone is an empty name and fails. False when the
    // server refused; the folder stays as it was.
    bool SetCurDir(const QString& dir);
    bool SetCurDirRaw(const QByteArray& dir);

    // Connects and logs in (an open connection is closed first); hFTP() tells whether it did.
    void OpenSession();
    // Ends the listing and the connection.
    void CloseSession();

    int PutFile(const QString& localFile, const QString& remoteFile, int nTransfer);
    int PutFileRaw(const QString& localFile, const QByteArray& remoteFile, int nTransfer);
    // The local file named by its own bytes (a name that is not UTF-8 reaches it unchanged).
    int PutLocalBytes(const QByteArray& localPath, const QByteArray& remoteFile, int nTransfer);
    // 1 when the file arrived whole; tries a refused download 5 times in all, each afresh. The
    // file goes to a temporary name in the target folder and replaces the target only once it is
    // complete (and of `expectedSize` when that is known); on failure the old file stays. The
    // first download of a connection into a folder removes there the temporaries that transfers
    // of a run that was ended (killed) left behind.
    int GetFile(const QString& remoteFile, const QString& localFile, bool bFailExists, int nTransfer);
    int GetFileRaw(const QByteArray& remoteFile, const QString& localFile, bool bFailExists, int nTransfer,
                   qint64 expectedSize = -1);
    int RenameFile(const QString& existFile, const QString& newFile);
    int DeleteFile(const QString& remoteFile);
    int DeleteFileRaw(const QByteArray& remoteFile);
    int CreateDir(const QString& remoteDir);
    int RemoveDir(const QString& remoteDir);

    // Lists the current folder (one LIST, walked from a snapshot) and fills the record with the
    // first entry matching the pattern ("*.*" and "*" match everything); SearchEnd when none.
    void FindFile(const QString& searchString);
    void NextFile();

    // True when listed bytes can name one remote file: not empty, not "." or "..", no "/" and
    // no control characters (a "\\" byte is allowed: it is the second byte of CP932 characters).
    static bool IsRemoteFileName(const QByteArray& raw);

    // Raised for every failure except the end of a listing.
    std::function<void(int errNumber, const QString& errString)> FtpError;
    int LastErrNumber = 0;
    QString LastErrString;

    // Makes a running call end at once as a failure (callable while the call runs).
    void Abort();
    bool Busy() const;

    // Name bytes <-> text: listed names decode as UTF-8 when they are valid UTF-8, else as the
    // program reads every file name that is not UTF-8 (the session's code page, CP932 for
    // Japanese and CP1252 otherwise, then the other; see platform::ReadableFileName); that text
    // is also the local file's name. Texts typed by the user are encoded in the recorders' code
    // page (ASCII stays ASCII), and only when it holds every character: nullopt otherwise, and
    // the members taking a text then fail with ReasonUnsendable, since a name with substitutes
    // would name something else. A listed name is always sent back as its own bytes (the *Raw
    // members).
    static QString DecodeName(const QByteArray& raw);
    static std::optional<QByteArray> EncodeName(const QString& text);
    // True when listed bytes read as `text` in this session or in the other (UTF-8, CP932,
    // CP1252): a name taken from a listing in either session finds its entry again.
    static bool NameReadsAs(const QByteArray& raw, const QString& text);
    // Why a typed name is not sent: the recorders' code page cannot hold all of it.
    static QString ReasonUnsendable();
    // The error number of a result and its reason in the user's language: the server's reply
    // when it refused (whatever the status), else a text for what happened (no address, a name
    // that does not resolve, a refused or unreachable connection, no answer in time, a
    // connection cut off, a stall, a stop), else text `fallbackText`.
    static QString ErrorText(const platform::ftp::Result& r, int* number, int fallbackText = 570);
    static QString ReasonText(const platform::ftp::Result& r, int fallbackText = 570);
    // A count with the locale's group separator, "," where the locale has none ("#,##0"): the
    // form of a number standing alone in a list. Inside a sentence, Common::NumberInText.
    static QString GroupedNumber(qint64 n);
    // The system's text for an error number.
    static QString SystemReason(int osErrno);
    // What a row or a transfer that was stopped says.
    static QString StoppedText();

private:
    int RunCommands(const std::vector<QByteArray>& commands);
    // Commands of a verb and a typed name each; none is sent when a name cannot be.
    int RunNamed(const std::vector<std::pair<const char*, QString>>& commands);
    void ReportError(int number, const QString& text);
    void Report(const platform::ftp::Result& r, int fallbackText = 570);
    void FillRemoteFile(const platform::ftp::ListEntry& e);
    void ReportUnsendable();
    void CloseFind();

    std::unique_ptr<platform::ftp::Session> session_;
    std::shared_ptr<bool> alive_;
    std::unique_ptr<FtpRemoteRecord> remote_;
    std::optional<QString> host_, user_, password_;
    int port_ = 21;
    unsigned passive_ = 0;
    int hFTP_ = 0;
    std::vector<QByteArray> dir_; // folders below the one the server started in
    // The local folders this connection has cleared of left temporaries: a folder of years of
    // collected files is read once a connection, not at every file.
    QSet<QString> sweptFolders_;
    std::vector<platform::ftp::ListEntry> listing_;
    size_t next_ = 0;
    bool searching_ = false;
    QString pattern_;
};
