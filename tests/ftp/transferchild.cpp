// The collection of one recorder row in a process of its own, for the tests that end a transfer
// the way a user's kill does: row 1 reads the recorder at 127.0.0.1 on the given port with the
// given password into the given local folder. Exits with 0 when every file arrived.
#include "ftp/FTPFile.h"

#include <QCoreApplication>
#include <QString>

#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    FTPFile files;
    files.FTPDataInit();
    FTPFile::SetPort(std::atoi(argv[1]));
    FtpSettings.IPAddress[1] = QStringLiteral("127.0.0.1");
    FtpSettings.Password[1] = QString::fromLocal8Bit(argv[2]);
    FtpSettings.PCDir[1] = QString::fromLocal8Bit(argv[3]);
    return files.GetFile(1, false, 0) == 1 ? 0 : 1;
}
