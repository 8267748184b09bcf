#include "ftp/FTPFile.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/textfile.h"

#include <QFileInfo>
#include "platform/files.h"

FtpSettingsRecord FtpSettings;
int FtpBusyRow = 0;
short FtpStopRequest = 0;

QString FTPFile::FilePath() { return G.AppFolders[3] + QStringLiteral("FTPDataSet.ini"); }

void FTPFile::FTPDataInit()
{
    auto& s = FtpSettings;
    s.FileReadFlg = s.AutoReadFlg = s.RegularH = s.RegularM = 0;
    s.Retry = 3;
    s.Wait = 1;
    for (int i = 1; i <= FtpSettingsRecord::kRows; ++i) {
        s.Tag[i].clear();
        s.Password[i].clear();
        s.VDDir[i].clear();
        s.PCDir[i].clear();
        s.Time[i].clear();
        s.IPAddress[i] = QStringLiteral("   .   .   .   ");
    }
}

void FTPFile::FTPDataFi()
{
    if (!QFileInfo(FilePath()).isFile())
        return;
    const auto lines = settingsio::ReadLines(FilePath());
    if (!lines)
        return;
    auto& s = FtpSettings;
    int r = 0;
    for (const QString& line : *lines) {
        const QStringList parts = line.split(QLatin1Char('='));
        const QString key = parts.at(0);
        const bool hasValue = parts.size() > 1;
        const QString value = hasValue ? parts.at(1) : QString();
        int* number = key == QLatin1String("FileReadFlg") ? &s.FileReadFlg
                      : key == QLatin1String("AutoReadFlg") ? &s.AutoReadFlg
                      : key == QLatin1String("Retry")       ? &s.Retry
                      : key == QLatin1String("Wait")        ? &s.Wait
                      : key == QLatin1String("RegularH")    ? &s.RegularH
                      : key == QLatin1String("RegularM")    ? &s.RegularM
                                                            : nullptr;
        std::array<QString, FtpSettingsRecord::kRows + 1>* text =
            key == QLatin1String("Tag")         ? &s.Tag
            : key == QLatin1String("IPAddress") ? &s.IPAddress
            : key == QLatin1String("Password")  ? &s.Password
            : key == QLatin1String("VDDir")     ? &s.VDDir
            : key == QLatin1String("PCDir")     ? &s.PCDir
            : key == QLatin1String("Time")      ? &s.Time
                                                : nullptr;
        if (line.isEmpty())
            return;
        if (number) {
            int v = 0;
            if (!hasValue || !settingsio::ParseLong(value, v))
                return;
            *number = v;
        } else if (text) {
            if (!hasValue || r < 1)
                return;
            (*text)[r] = value;
        } else if (key == QLatin1String("[FTPData]")) {
            if (!hasValue || r >= FtpSettingsRecord::kRows)
                return;
            ++r;
            s.Status[r] = Common::GetLangText(496);
        }
    }
}

bool FTPFile::FTPDataFo(QString* error)
{
    const auto& s = FtpSettings;
    QStringList l;
    l << QStringLiteral("FileReadFlg=%1").arg(s.FileReadFlg) << QStringLiteral("AutoReadFlg=%1").arg(s.AutoReadFlg)
      << QStringLiteral("Retry=%1").arg(s.Retry) << QStringLiteral("Wait=%1").arg(s.Wait)
      << QStringLiteral("RegularH=%1").arg(s.RegularH) << QStringLiteral("RegularM=%1").arg(s.RegularM);
    for (int i = 1; i <= FtpSettingsRecord::kRows; ++i)
        l << QStringLiteral("[FTPData]=%1").arg(i) << QStringLiteral("Tag=") + s.Tag[i]
          << QStringLiteral("IPAddress=") + s.IPAddress[i] << QStringLiteral("Password=") + s.Password[i]
          << QStringLiteral("VDDir=") + s.VDDir[i] << QStringLiteral("PCDir=") + s.PCDir[i]
          << QStringLiteral("Time=") + s.Time[i];
    QByteArray out;
    for (const QString& line : l)
        out += line.toUtf8() + "\r\n";
    // The file holds passwords: only the user may read it.
    return platform::writeFileAtomic(FilePath(), out, error, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void FTPFile::FTPConectClose() {}

int FTPFile::GetFile(int, bool, int) { return 0; }
