// kobrite: the menu launcher of the distribution medium.
#include "launcher/ui/LauncherApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kobrite"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    kobrite::CLauncherApp launcher(QApplication::applicationFilePath(), args);
    launcher.InitInstance();
    return 0;
}
