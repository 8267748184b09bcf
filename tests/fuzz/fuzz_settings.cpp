// The settings-file readers on arbitrary bytes: group names, message switch, last data folder,
// shown points, option file, window placement and the FTP recorder list.
#include "ftp/FTPFile.h"
#include "common/globals.h"
#include "common/placement.h"
#include "common/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    G.AppFolders[0] = dir.path() + QStringLiteral("/");
    G.AppFolders[3] = dir.path() + QStringLiteral("/");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* name : {"GName.ini", "MsgShow.ini", "DPASS.ini", "ShowPoints.ini", "Options.sys",
                             "WindBak0.sys", "FTPDataSet.ini"}) {
        QFile f(G.AppFolders[3] + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    MainSUB::LoadGroupNames();
    MainSUB::LoadMsgShow();
    MainSUB::LoadLastDataFolder();
    MainSUB::LoadShownPoints();
    clsOptions o;
    o.Load();
    WindowPlacementRecord r;
    short empty = 0;
    etc::ReadWindowPlacement(0, r, empty);
    FTPFile ftp;
    ftp.FTPDataInit();
    ftp.FTPDataFi();
    return 0;
}
