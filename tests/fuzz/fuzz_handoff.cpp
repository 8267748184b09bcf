// The readers of the second start's hand-off files on arbitrary bytes, and the command-line
// parse on arbitrary text (names that exist nowhere, so only the scan and the tests run).
#include "shell/commandline.h"
#include "common/globals.h"
#include "shell/startup.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    G = Globals{};
    G.AppFolders[4] = dir.path() + QStringLiteral("/");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* name : {"D_Click.ini", "AuditDoubleClick.ini"}) {
        QFile f(G.AppFolders[4] + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    if (MainSUB::ReadTrendHandOff() == -1 && (G.OpenFileNames.size() != G.OpenFileCount ||
                                              G.OpenFileStarts.size() != size_t(G.OpenFileCount)))
        __builtin_trap(); // a list read whole is as long as its count
    // Every hand-off of a file that holds several is as long as its count.
    for (const MainSUB::HandOff& h : MainSUB::ReadTrendHandOffs())
        if (h.names.size() != h.count || h.starts.size() != size_t(h.count) || h.startMsecs.size() != size_t(h.count))
            __builtin_trap();
    for (const MainSUB::HandOff& h : MainSUB::ReadAuditHandOffs())
        if (h.names.size() != h.count)
            __builtin_trap();
    try {
        MainSUB::ReadAuditHandOff();
    } catch (const std::runtime_error&) {
        // A bad audit file is its caller's to handle.
    }
    MainSUB::ParseCommandLine(QString::fromUtf8(bytes).replace(QLatin1Char('/'), QLatin1Char('_')));
    // A start takes the names it did not open (to name them); left here, they would pile up from
    // input to input, and every input would end with more memory held than it began with, which
    // the fuzzer answers with a leak search each time.
    MainSUB::TakeNotOpenedFiles();
    return 0;
}
