// Pictures of the windows for the user manual (manual/pictures/<language>/), taken from the
// program itself: the real start-up with a generated data file, then the commands a user runs,
// each window grabbed as it shows. Not a test; manual/shots.sh runs it under a virtual X
// server with openbox in either language and makes the pictures small.
//   manualshots OUTDIR DATAFILE SETTINGSFILE
#include "common/globals.h"
#include "ftp/ui/ftpForm.h"
#include "parameters/ui/frmParamList.h"
#include "platform/ui/dialogs.h"
#include "shell/MainSUB.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSet>
#include <QThread>
#include <QWidget>

#include <cstdio>

namespace {

QString g_out;
QString g_next; // the name of the next picture a modal dialog gives

void settle(int ms = 600)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

void save(QWidget* w, const QString& name)
{
    if (!w || name.isEmpty())
        return;
    const QString path = g_out + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w->grab().save(path))
        std::fprintf(stderr, "manualshots: %s not written\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

QSet<QWidget*> shownWindows()
{
    QSet<QWidget*> s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow())
            s.insert(w);
    return s;
}

// Runs a command and grabs the windows it shows (a modal dialog through the modal seam, under
// `name`; a modeless window as it appears), then closes what it opened.
void shoot(const QString& name, const std::function<void()>& command)
{
    const QSet<QWidget*> before = shownWindows();
    g_next = name;
    command();
    settle();
    int n = 0;
    for (QWidget* w : shownWindows() - before) {
        save(w, n++ ? name + QString::number(n) : name);
        w->close();
    }
    g_next.clear();
    settle(200);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TERVO-P"));
    if (argc != 4) {
        std::fprintf(stderr, "usage: manualshots OUTDIR DATAFILE SETTINGSFILE\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    const QString settings = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(g_out);

    // A modal dialog is shown, grabbed under the name its command gave (the first message, the
    // start-up's verification notice, as "verified"; later ones not) and closed as Cancel would.
    int messages = 0;
    platform::ScopedModalHandler modal([&](QDialog& d) {
        d.show();
        settle(400);
        save(&d, !g_next.isEmpty() ? g_next : messages++ == 0 ? QStringLiteral("verified") : QString());
        g_next.clear(); // a message the dialog's work shows afterwards has a name of its own
        d.hide();
        return int(QDialog::Rejected);
    });
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{settings}; });

    MainSUB::RegisterProgramHooks();
    MainSUB::SetRawArguments({QByteArray(argv[2])});
    if (!MainSUB::Main())
        return 1;
    settle(2500);

    frmMain* m = frmMain::Instance();
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    if (!m || !f) {
        std::fprintf(stderr, "manualshots: the start-up showed no trend window\n");
        return 1;
    }
    f->resize(980, 640);
    f->move(380, 40);
    settle();
    save(m, QStringLiteral("main"));
    save(f, QStringLiteral("trend"));

    // File commands of the trend window, then chart commands, each picture named for its chapter.
    const struct { int command; const char* name; } files[] = {
        {2, "select"}, {4, "pens"}, {5, "datalist"}, {6, "markers"}, {12, "replay"}, {13, "print"},
        {14, "audit"}, {15, "alarms"}, {16, "properties"}};
    for (const auto& c : files)
        shoot(QLatin1String(c.name), [&] { f->ExecFileCommand(int16_t(c.command)); });
    const struct { int command; const char* name; } charts[] = {
        {9, "cursors"}, {10, "styles"}, {12, "range"}, {14, "titles"}};
    for (const auto& c : charts)
        shoot(QLatin1String(c.name), [&] { f->ExecChartCommand(int16_t(c.command)); });

    // The main window's parameter list with the settings file, and the manual FTP window.
    shoot(QStringLiteral("params"), [&] {
        if (frmParamList* p = frmParamList::ShowProgramWide(m)) {
            p->resize(900, 600);
            p->tlbMain_ButtonClick(QStringLiteral("open"));
        }
    });
    shoot(QStringLiteral("ftp"), [] { ftpForm::ShowWindow(); });
    settle(200);
    return 0;
}
