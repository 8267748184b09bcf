/*
 * Puts the program's global state in place for benchmarks that drive its windows, and plans a
 * synthetic recording for them to load. The constructor makes the folders first, points
 * G.AppFolders at them, then loads the language table and registers the hooks. The folders and the
 * dialog handler last only as long as the BenchProgram object.
 */
#include "bench/common/benchprogram.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "shell/ui/programhooks.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <cmath>
#include <cstdio>

BenchProgram::BenchProgram()
    : dir_(tmp_.path()), answer_([](QDialog& d) {
          if (auto* box = dynamic_cast<frmMessageBox*>(&d))
              std::printf("  message: %s\n", qPrintable(box->MessageLabel()->text()));
          return 0;
      })
{
    // mkpath makes parents too, so TERVO-P itself, the last entry of G.AppFolders, exists without
    // being listed.
    for (const char* sub : {"prog", "TERVO-P/TrndSet", "TERVO-P/TrndZip", "TERVO-P/WK"})
        dir_.mkpath(QLatin1String(sub));
    G.AppFolders = {dir_.filePath(QStringLiteral("prog/")), dir_.filePath(QStringLiteral("TERVO-P/TrndSet/")),
                    dir_.filePath(QStringLiteral("TERVO-P/TrndZip/")), dir_.filePath(QStringLiteral("TERVO-P/WK/")),
                    dir_.filePath(QStringLiteral("TERVO-P/"))};
    G.MsgShow = 1; // no notice after a load
    // The language files sit beside the program, one folder up from the benchmarks.
    TrMdiForm::Load(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath(),
                    QLocale(QLocale::English, QLocale::UnitedStates));
    MainSUB::RegisterProgramHooks();
}

gen::ZtfPlan benchSinePlan(int channels, int records, int interval)
{
    gen::ZtfPlan s = gen::plantPlan(channels, 0, {}, QStringLiteral("BENCH"));
    s.interval = interval;
    s.setRecords(records, [](int32_t r, int32_t c) {
        gen::Sample x;
        // Records 0, 97, 194 and so on hold 32767 in every channel; the others swing between 10
        // and 90.
        x.word[0] = r % 97 == 0 ? uint16_t(32767) : uint16_t(gen::encodeFixed(50 + 40 * std::sin(r * 0.01 + c * 0.07), 1));
        x.alarm12 = r % 50 == 7 ? gen::alarmByte(1, 0) : 0;
        return x;
    });
    return s;
}
