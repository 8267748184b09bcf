#include "shell/MessageSwitch.h"

#include "platform/files.h"

#include <QDir>

namespace Message {

int16_t MsgShow = 0;

namespace {
QString& folder()
{
    static QString f;
    return f;
}
} // namespace

void SetWorkingFolder(const QString& f) { folder() = f; }
QString WorkingFolder() { return folder(); }

bool StoreMsgShow(int16_t value)
{
    MsgShow = value;
    if (folder().isEmpty())
        return false;
    const QDir dir(folder());
    const bool iniOk = platform::writeFileAtomic(dir.filePath(QStringLiteral("MsgShow.ini")),
                                                 "MsgShow=" + QByteArray::number(value) + "\r\n");
    const QString sys = dir.filePath(QStringLiteral("Options.sys"));
    QByteArray bytes = platform::readWholeFile(sys).value_or(QByteArray());
    if (bytes.size() < 2)
        bytes.resize(2);
    const char useValidation = value == 0 ? char(0xFF) : char(0x00);
    bytes[0] = useValidation;
    bytes[1] = useValidation;
    return platform::writeFileAtomic(sys, bytes) && iniOk;
}

} // namespace Message
