#pragma once
// Starts the test FTP server (tests/support/ftpserver.py, pyftpdlib) on 127.0.0.1 on a free
// port and reads its command log. The server ends with the object.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testutil {

class FtpTestServer {
public:
    struct Options {
        QString root;                  // the folder served (the login folder)
        QString password = QStringLiteral("pw"); // the anonymous password it accepts
        QStringList users;             // further "name:password" logins
        QStringList refuse;            // names whose RETR is answered with 550
        QStringList cut;               // names sent only half
        QStringList trickle;           // names sent at `rate` bytes a second
        int rate = 100;
        bool silent = false;           // accept connections and never answer
        QString listing;               // a file whose bytes answer every LIST
        QString greeting;              // a reply line instead of the greeting, then the server closes
        QString listReply;             // a reply line that answers every LIST
        QStringList abort;             // names sent half, then "426"
        QStringList abortEarly;        // names answered "426" before any data
        QStringList drop;              // names sent half, then both connections closed
    };
    explicit FtpTestServer(Options options);
    ~FtpTestServer();
    // False when the server did not come up (the reason is in error()).
    bool start();
    int port() const { return port_; }
    QString error() const { return error_; }
    // The commands received so far, one "CMD arg" each (PASS without its argument).
    QStringList log() const;
    // The same lines as the bytes received (names that are not UTF-8 as they came).
    QList<QByteArray> rawLog() const;
    // Only the command words.
    QStringList commands() const;
    // The command words once the last one is `last`, or as they stand after `ms`: the server logs a
    // command when it takes it up, which under load can come a little after the client sent it.
    QStringList commandsEndingWith(const QString& last, int ms = 5000) const;
    void clearLog();

private:
    Options options_;
    QTemporaryDir logDir_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

} // namespace testutil
