/*
 * Changes the message switch in memory and, once a working folder is set, on disk too.
 */
#include "shell/MessageSwitch.h"

#include "shell/groupstate.h"
#include "shell/settings.h"

namespace Message {

int& MsgShow = MainSUB::MsgShow;

void SetWorkingFolder(const QString& f)
{
    MainSUB::AppFolders[3] = f.isEmpty() || f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}
QString WorkingFolder() { return MainSUB::AppFolders[3]; }

bool StoreMsgShow(int16_t value)
{
    if (MainSUB::AppFolders[3].isEmpty()) {
        MsgShow = value;
        return false;
    }
    const bool sysOk = MainSUB::StoreMessageSwitch(value != 0);
    MsgShow = value;
    // SaveMsgShow takes no value, so MsgShow is set first; calling it before testing sysOk keeps a
    // failed first write from skipping it.
    return MainSUB::SaveMsgShow() && sysOk;
}

} // namespace Message
