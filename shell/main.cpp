#include "shell/MainSUB.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TERVO-P"));
    QApplication::setOrganizationName(QString());
    if (!MainSUB::Main())
        return 0;
    return QApplication::exec();
}
