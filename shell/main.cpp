#include "shell/MainSUB.h"
#include "shell/ui/programhooks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TERVO-P"));
    QApplication::setOrganizationName(QString());
    MainSUB::RegisterProgramHooks();
    // Start-up hands the language and the locale values to the recorder decoders itself.
    if (!MainSUB::Main())
        return 0;
    return QApplication::exec();
}
