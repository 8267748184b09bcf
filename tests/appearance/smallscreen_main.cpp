// The start of the test programs that look at windows on the smallest screen the program is used
// on: offscreen, one screen of 1024 x 768 at 96 DPI (unless QT_QPA_PLATFORM names another platform
// or an offscreen screen of its own; the test run names the plain offscreen platform for every program).
#include "tests/support/gtestmain.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString config = QDir::temp().filePath(QStringLiteral("tervo-screen-1024x768-%1.json").arg(QCoreApplication::applicationPid()));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768,
                        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
        }
        const int r = testsupport::runAllTests(argc, argv);
        QFile::remove(config);
        return r;
    }
    return testsupport::runAllTests(argc, argv);
}
