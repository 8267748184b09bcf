#pragma once
// The recorder list of the FTP collection (FtpSettings) and its settings file FTPDataSet.ini
// in the working folder. The transfers themselves are built with the FTP client.
#include <QString>
#include <array>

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

class FTPFile {
public:
    // Defaults of FtpSettings (Status is left alone).
    void FTPDataInit();
    // Reads FTPDataSet.ini into FtpSettings; a missing file keeps the values; reading stops at
    // the first bad line and keeps what was read before it.
    void FTPDataFi();
    // Writes FTPDataSet.ini (216 lines), readable by the user only since it holds the
    // recorders' passwords. False (and the reason) when it could not be written; the old file stays.
    bool FTPDataFo(QString* error = nullptr);
    // Closes the FTP session, when one is open.
    void FTPConectClose();
    // Downloads recorder row lRow; 1 when the row was read. Until the FTP client is built no
    // transfer runs and the result is 0.
    int GetFile(int lRow, bool bFailExt, int nTransfer);

    static QString FilePath();
};
