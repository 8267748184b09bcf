/*
 * Runs a Python FTP server as a child process and reads back what it logged. The options become
 * command-line arguments, the port comes back on the child's standard output, and the received
 * commands come through a log file in a temporary folder. start() has to succeed before port()
 * means anything. The log readers open the file afresh on each call, so they show the log as it
 * stands at that moment.
 */
#include "tests/support/ftpserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace testutil {

FtpTestServer::FtpTestServer(Options options) : options_(std::move(options)) {}

FtpTestServer::~FtpTestServer()
{
    // The child is ended here, before the members go, so it no longer runs when the temporary
    // folder holding its log is removed. It gets three seconds to end by itself before it is
    // killed.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

bool FtpTestServer::start()
{
    QStringList args{QStringLiteral(TERVO_SOURCE_DIR "/tests/support/ftpserver.py"), QStringLiteral("--root"),
                     options_.root, QStringLiteral("--log"), logDir_.filePath(QStringLiteral("log.txt")),
                     QStringLiteral("--password"), options_.password};
    // A list option repeats its flag for each entry: two users give "--user a:1 --user b:2".
    for (const QString& u : options_.users)
        args << QStringLiteral("--user") << u;
    for (const QString& n : options_.refuse)
        args << QStringLiteral("--refuse") << n;
    for (const QString& n : options_.cut)
        args << QStringLiteral("--cut") << n;
    for (const QString& n : options_.trickle)
        args << QStringLiteral("--trickle") << n;
    args << QStringLiteral("--rate") << QString::number(options_.rate);
    if (!options_.listing.isEmpty())
        args << QStringLiteral("--listing") << options_.listing;
    if (!options_.greeting.isEmpty())
        args << QStringLiteral("--greeting") << options_.greeting;
    if (!options_.listReply.isEmpty())
        args << QStringLiteral("--list-reply") << options_.listReply;
    for (const QString& n : options_.abort)
        args << QStringLiteral("--abort") << n;
    for (const QString& n : options_.abortEarly)
        args << QStringLiteral("--abort-early") << n;
    for (const QString& n : options_.drop)
        args << QStringLiteral("--drop") << n;
    if (options_.silent)
        args << QStringLiteral("--silent");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps Python from leaving bytecode caches in the source tree.
    env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    process_.setProcessEnvironment(env);
    // Standard error stays apart, so it cannot mix into the text searched for the port and can
    // serve as the error text below.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    if (!process_.waitForStarted(5000)) {
        error_ = process_.errorString();
        return false;
    }
    QElapsedTimer t;
    t.start();
    QByteArray out;
    while (t.elapsed() < 10000) {
        process_.waitForReadyRead(200);
        // Output is gathered across reads because the port line may arrive in pieces.
        out += process_.readAllStandardOutput();
        const int at = out.indexOf("PORT ");
        const int nl = out.indexOf('\n', at);
        // The number is taken only once its line is complete: "PORT 2121\n" has at 0 and nl 9, so
        // four characters from position 5 give 2121.
        if (at >= 0 && nl > at) {
            port_ = out.mid(at + 5, nl - at - 5).trimmed().toInt();
            return port_ > 0;
        }
        if (process_.state() == QProcess::NotRunning)
            break;
    }
    error_ = QString::fromLocal8Bit(process_.readAllStandardError());
    return false;
}

QStringList FtpTestServer::log() const
{
    QFile f(logDir_.filePath(QStringLiteral("log.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

QList<QByteArray> FtpTestServer::rawLog() const
{
    QFile f(logDir_.filePath(QStringLiteral("log.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

QStringList FtpTestServer::commands() const
{
    QStringList out;
    for (const QString& l : log())
        out << l.section(QLatin1Char(' '), 0, 0);
    return out;
}

QStringList FtpTestServer::commandsEndingWith(const QString& last, int ms) const
{
    QElapsedTimer t;
    t.start();
    QStringList got = commands();
    // Only the newest command is compared, so a log already ending with `last` returns without
    // waiting.
    while ((got.isEmpty() || got.last() != last) && t.elapsed() < ms) {
        QThread::msleep(10);
        got = commands();
    }
    return got;
}

void FtpTestServer::clearLog()
{
    QFile f(logDir_.filePath(QStringLiteral("log.txt")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace testutil
