#pragma once
// The collection manager: the recorder list of the FTP collection (FtpSettings), its settings
// file FTPDataSet.ini in the working folder, and the download of one recorder row into its local
// folder through the FTP client. Windows show and edit it; it holds no widgets.
#include "ftp/McWinFTP.h"

#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct FtpSettingsRecord {
    static constexpr int kRows = 30;
    int FileReadFlg = 0;
    int AutoReadFlg = 0; // 1 = collect at the main window's first activation
    int Retry = 3;
    int Wait = 1;
    int RegularH = 0;
    int RegularM = 0;
    // Rows 1..30; index 0 unused.
    std::array<QString, kRows + 1> Tag, IPAddress, Password, VDDir, PCDir, Status, Time;
};

extern FtpSettingsRecord FtpSettings;
extern int FtpBusyRow;       // 0 = no collection runs, else the row being read
extern short FtpStopRequest; // -1 asks the running collection to stop
// Collection runs under way (Read all, a read click, the automatic collection), counted from
// their start until the outermost has returned. Stop clears FtpBusyRow at once while the run is
// still inside a file; this count keeps a second run from starting meanwhile.
extern int FtpRunActive;

// One folder listing as the remote lists show it: whether the folder is the root, then the
// entries in listing order.
struct RemoteListing {
    bool atRoot = true;
    std::vector<FtpRemoteRecord> entries;
};

// A collection of recorder rows as ReadRows runs it: the rows in order, the tries of each and the
// pause after a failed try (after the last one too when `pauseAfterLast`).
struct RowsToRead {
    std::vector<int> rows;
    int tries = 1;
    std::chrono::milliseconds pause{0};
    bool pauseAfterLast = false;
};

// What ReadRows tells, on the thread that called it: a row's read begins, a row's read has ended
// (read or not, with the reason as GetFile's LastFailure gives it).
struct RowEvents {
    std::function<void(int row)> begins;
    std::function<void(int row, bool read, const QString& reason)> ended;
};

// Doubles as the client's remote-file record (its public fields).
class FTPFile : public FtpRemoteRecord {
public:
    FTPFile();
    ~FTPFile();

    // Defaults of FtpSettings (Status is left alone).
    void FTPDataInit();
    // Reads FTPDataSet.ini into FtpSettings; a missing file keeps the values; reading stops at
    // the first bad line and keeps what was read before it.
    void FTPDataFi();
    // Writes FTPDataSet.ini (216 lines), readable by the user only since it holds the
    // recorders' passwords. False (and the reason) when it could not be written; the old file stays.
    bool FTPDataFo(QString* error = nullptr);
    // Closes the connection and releases the client; the next use makes a new one. Called while
    // a row is being read, it stops that row (and ReadRows' further rows) and the close follows
    // when the row returns.
    void FTPConectClose();
    // Ends the transfer of the row being read at once (the Stop button): the row ends as
    // stopped, its old local copy stays, and ReadRows reads no further row nor tries again.
    // Nothing happens while no row is read.
    void StopTransfer();
    // Reads the rows of `what` one after another, each with its tries, on a thread of its own:
    // the rows' settings are taken from FtpSettings at the start, files reach their final names
    // and `events` are told while this thread runs any event loop, a message box's included, so
    // a box that stands meanwhile holds nothing up. Returns when the last row has ended or after
    // a stop. Nothing is read when a row is read already or `stopFirst` is set.
    void ReadRows(const RowsToRead& what, const RowEvents& events, bool stopFirst = false);
    // After a stop: waits until the rows ReadRows reads have ended and tells their events at
    // once, so what was read before the stop is known before anything is written. Returns at once
    // when none are read.
    void FinishRows();
    // Downloads every entry of recorder row lRow's folder into its local folder, in listing
    // order; 1 when all arrived. The first failed entry ends the row (files already stored
    // stay); a refused folder change, a local folder that cannot be made, an invalid address or
    // an empty recorder folder give 0. FtpStopRequest is honoured between files.
    int GetFile(int lRow, bool bFailExt, int nTransfer);
    // Why the last GetFile gave 0, in a line for the collection list (the entry and the
    // server's or the client's reason, or that the row was stopped); empty after a success.
    QString LastFailure;
    // Lists the client's current folder into Listing and hands it to the folder browser's view
    // (ListingShown), when one is open.
    void MakeFileList();
    // Connects to the recorder at `add` as "anonymous" and lists its start folder; true when a
    // connection was opened. The connection stays open until FTPConectClose. An address of
    // blanks or zeros fails at once.
    bool FTPConectTEST(const QString& add, const QString& Pass);
    RemoteListing Listing;
    std::function<void(const RemoteListing&)> ListingShown;

    // Logs in to row's recorder and out again.
    void FTPConect(int row);
    // The client's current folder.
    QString CurDir();
    void SetCurDir(const QString& szDir);
    // The client, made on first use.
    McWinFTP& Client();
    bool HasClient() const { return ftp_ != nullptr; }
    // Held by the recorder list editor while it stands: it edits the rows a collection reads, and
    // its connection test and folder browser work with the client across several calls, each of
    // which lets events run. A collection, which reads the rows and closes the client when it
    // ends, is not started meanwhile (ClientInUse); the daily one starts once the editor is gone.
    class ClientUse {
    public:
        explicit ClientUse(FTPFile& f) : f_(f) { ++f_.clientUsers_; }
        ~ClientUse() { --f_.clientUsers_; }
        ClientUse(const ClientUse&) = delete;
        ClientUse& operator=(const ClientUse&) = delete;

    private:
        FTPFile& f_;
    };
    bool ClientInUse() const { return clientUsers_ > 0; }

    static QString FilePath();
    // The recorders listen on port 21; tests point the collection at their own server.
    static int Port();
    static void SetPort(int port);
    // Per row, for tests that put recorders on different ports (empty: Port() for every row).
    static void SetRowPort(std::function<int(int row)> port);
    static int PortOf(int row);

    struct RowSource;
    struct RowSteps;
    struct Run;

private:
    // Reads one row into its local folder through `c` (GetFile's work), failures in `failure`.
    static int ReadRow(McWinFTP& c, const RowSource& row, bool bFailExt, int nTransfer, const RowSteps& steps,
                       QString& failure);
    static RowSource SourceOf(int row);
    // Enters one folder level; a name that is not ASCII is matched against the listing and
    // entered by its listed bytes.
    static bool EnterFolder(McWinFTP& c, const QString& part);
    std::unique_ptr<McWinFTP> ftp_;
    int running_ = 0;           // GetFile calls under way (events run between files)
    int clientUsers_ = 0;       // ClientUses held
    bool closePending_ = false; // FTPConectClose asked for during a row
    std::shared_ptr<Run> run_;  // the rows ReadRows reads, while it runs
};
