#include "shell/MainSUB.h"
#include "shell/ui/programhooks.h"
#include "shell/ui/screenshots.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TERVO-P"));
    QApplication::setOrganizationName(QString());
    MainSUB::RegisterProgramHooks();
    // Pictures of the windows and the drawn-trend signal, only when the environment asks for them
    // (README, "Window pictures").
    screenshots::InstallFromEnvironment();
    // The application has taken its own options out of argv; file names keep their bytes.
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    MainSUB::SetRawArguments(args);
    // Start-up hands the language and the locale values to the recorder decoders itself.
    if (!MainSUB::Main())
        return 0;
    return QApplication::exec();
}
