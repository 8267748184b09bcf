/*
 * Keeps the working folder and the message switch in G, and saves the switch to its files.
 */
#include "common/MessageSwitch.h"

#include "common/globals.h"
#include "common/settings.h"

namespace Message {

int32_t& MsgShow = G.MsgShow;

void SetWorkingFolder(const QString& f)
{
    G.AppFolders[3] = f.isEmpty() || f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}
QString WorkingFolder() { return G.AppFolders[3]; }

bool StoreMsgShow(int16_t value)
{
    if (G.AppFolders[3].isEmpty()) {
        MsgShow = value;
        return false;
    }
    // Both saves run even when the first fails, since sysOk is tested last.
    const bool sysOk = MainSUB::StoreMessageSwitch(value != 0);
    MsgShow = value;
    return MainSUB::SaveMsgShow() && sysOk;
}

} // namespace Message
