// kobrite: the menu launcher of the distribution medium.
#include "launcher/ui/LauncherApp.h"

#include <QApplication>
#include <malloc.h>

int main(int argc, char** argv)
{
#ifdef M_ARENA_MAX
    // The C library gives each thread that allocates a heap of its own, 64 MB of address space
    // apiece: beside a full menu the threads of Qt's sound, file and font dialogs took more than
    // half a gigabyte of it, all of an address-space limit of 1 GB (ulimit -v). The launcher's few
    // threads share one heap.
    mallopt(M_ARENA_MAX, 1);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kobrite"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    kobrite::CLauncherApp launcher(QApplication::applicationFilePath(), args);
    launcher.InitInstance();
    return launcher.m_nExitCode;
}
