// The launcher's close on a menu of 10,000 colour buttons (each with every key it writes): the
// whole write-back of the settings file, beside the floor of one read of the same file. The close
// takes time in proportion to the file: aim under 10 times the floor.
#include "launcher/core/profile.h"
#include "launcher/ui/LauncherApp.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Builds the settings text in memory, with as many button sections as the count key announces.
QByteArray menuOf(int buttons)
{
    QByteArray ini = "[MainWindow]\r\nWidth=1000\r\nHeight=700\r\nTitle=\xE8\xA3\xBD\xE5\x93\x81\r\n"
                     "[Settings]\r\nColorButton=" + QByteArray::number(buttons) + "\r\nImageButton=0\r\nStatic=0\r\n";
    for (int i = 0; i < buttons; ++i) {
        // Lays the buttons out 100 to a row, 10 apart across and 7 down, without overlap: button
        // 250 gets x = 500, y = 14 and the rectangle 500,14,509,20.
        const int x = (i % 100) * 10, y = (i / 100) * 7;
        ini += "[ColorButton" + QByteArray::number(i) + "]\r\nCaption=\xE3\x83\x9C\xE3\x82\xBF\xE3\x83\xB3" +
               QByteArray::number(i) + "\r\nFaceName=\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7"
               "\xE3\x83\x83\xE3\x82\xAF\r\nLogFont=-12,0,0,0,400,0,0,0,128,3,2,1,50\r\nStyle=1\r\nVCenter=1\r\n"
               "BGColor=0xC0C0C0\r\nFGColor=0x000000\r\nRect=" + QByteArray::number(x) + ',' + QByteArray::number(y) +
               ',' + QByteArray::number(x + 9) + ',' + QByteArray::number(y + 6) +
               "\r\nHint=\r\nVerb=\r\nCommand=tool.exe\r\nParameter=-n " + QByteArray::number(i) +
               "\r\nShow=0\r\nExit=0\r\nMsgShow=0\r\nMsgText=\r\n";
    }
    return ini;
}

// Takes a copy, so sorting leaves the caller's order alone. An empty list gives 0; of three runs
// it is the middle one.
double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // Prints the message and answers Ok, so that no modal box waits for a user during a run.
    kobrite::setMessageBoxHook([](QWidget*, const QString& text, const QString&, QMessageBox::Icon,
                                  QMessageBox::StandardButtons) {
        std::printf("message: %s\n", qPrintable(text));
        return QMessageBox::Ok;
    });
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    const QString program = dir.path() + QStringLiteral("/prog/kobrite");
    // The settings file lies beside the program path under the same base name. No argument names
    // it, so the launcher has only the program path to find it by.
    const QString settings = dir.path() + QStringLiteral("/prog/kobrite.dat");
    // Two sizes ten times apart show the growth: if the close stays proportional to the file, the
    // ratio to the floor is about the same on both lines.
    for (const int buttons : {1000, 10000}) {
        const QByteArray menu = menuOf(buttons);
        std::vector<double> floors, closes;
        for (int run = 0; run < 3; ++run) {
            // The close writes this file back, so each run first restores the same bytes. A short
            // write ends the benchmark with status 1.
            QFile f(settings);
            if (!f.open(QIODevice::WriteOnly) || f.write(menu) != menu.size())
                return 1;
            f.close();
            const Clock::time_point r0 = Clock::now();
            kobrite::ProfileFile read(settings);
            read.load();
            floors.push_back(msSince(r0));

            auto app = std::make_unique<kobrite::CLauncherApp>(program, QStringList());
            app->ChooseSettings();
            kobrite::CLauncherDlg* dlg = app->CreateMainWindow();
            // Guards the figure: if the menu was not found or not read in full, the close of a
            // smaller window would be timed.
            if (dlg->m_colorButtons.size() != buttons)
                return 1;
            // Shown and settled, as the user sees it before closing it.
            dlg->show();
            // Showing and first painting are worked off here, before the clock starts, so they do
            // not count as closing.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            const Clock::time_point c0 = Clock::now();
            dlg->close();
            // Destroying the application object belongs to the measured close. dlg must not be
            // used after this.
            app.reset();
            closes.push_back(msSince(c0));
        }
        const double floor = medianOf(floors), close = medianOf(closes);
        // The lower bound of 0.001 ms keeps the ratio from dividing by zero. A missed aim is only
        // printed; the exit status stays 0.
        std::printf("close of a %d-button menu (%.1f MB): %.1f ms (floor, one read of the same file: %.1f ms; "
                    "aim < 10 x floor: %.1f x)\n",
                    buttons, menu.size() / 1048576.0, close, floor, close / std::max(floor, 0.001));
    }
    return 0;
}
