/*
 * Sets up the working folders under one base and appends time-stamped lines to a log there. The
 * constructor fills the key table that GetAppWorkingFolder searches, and OutputLog finds its
 * folder through that lookup.
 */
#include "common/clsCommon.h"

#include "common/helpers.h"
#include "common/helpers.h"
#include "platform/seams.h"

#include <QFile>
#include <stdexcept>

clsCommon::clsCommon()
{
    const QString base = ScrollTM::GetSpecialFolder(26) + QLatin1String("/TERVO-P/");
    folders_ = {{QStringLiteral("3"), base},
                {QStringLiteral("0"), base + QLatin1String("TrndSet/")},
                {QStringLiteral("1"), base + QLatin1String("TrndZip/")},
                {QStringLiteral("2"), base + QLatin1String("WK/")}};
    // The base is listed first, so it is ensured before the folders inside it. A failure is noted
    // and the loop goes on.
    for (const auto& entry : folders_)
        if (!MainSUB::EnsureFolder(entry.second))
            failed_ << entry.second;
}

void clsCommon::OutputLog(const QString& sMessage) const
{
    QFile f(GetAppWorkingFolder(3) + QLatin1String("Operation.log"));
    // When the log cannot be opened, the message is dropped and the caller is not told.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = platform::now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) +
                         QLatin1Char('\t') + sMessage + QLatin1String("\r\n");
    f.write(line.toUtf8());
}

QString clsCommon::GetAppWorkingFolder(int32_t FolderEx) const
{
    const QString key = QString::number(FolderEx);
    for (const auto& entry : folders_)
        if (entry.first == key)
            return entry.second;
    throw std::out_of_range("no working folder under that key");
}
