#pragma once
// Trend windows loaded offscreen from generated files, with the program's own hook registration,
// for the series and bar-graph dialogs: a colour dialog that answers from the test, the dialog
// worked while it is shown modally, and screenshots when TERVO_SHOT_DIR is set.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "platform/ui/dialogs.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"

#include <cmath>
#include <optional>

class SeriesDialogTest : public RegisteredWindowTest {
protected:
    // A VD3 file of `channels` channels and `records` records; channel 1 in alarm (level 1)
    // every 50 records from record 8 on.
    QString file(int channels, int records, const QString& name = QStringLiteral("plain.vd3"))
    {
        return writeVd(testsupport::vdPlan(channels, records, "LINE-6", [](int32_t r, int32_t c) {
                           const double v = 50 + 30 * std::sin((r + 40 * c) * 0.03) + 5 * c;
                           return gen::Sample::raw(uint16_t(int16_t(std::lround(v * 10))),
                                                   c == 0 && r % 50 == 7 ? gen::alarmByte(1, 0) : 0);
                       }),
                       name);
    }
    frmScrollTime& load(int channels = 4, int records = 600, int w = 2)
    {
        return loadFiles({file(channels, records, QStringLiteral("w%1.vd3").arg(w))}, w);
    }
    // Runs `trigger` and works dialog D with `act` while it is shown; the dialog is closed by
    // its frame when `act` leaves it open.
    template <class D>
    int run(const std::function<void()>& trigger, const std::function<void(D&)>& act)
    {
        return testsupport::answerDialog<D>(trigger, act);
    }
    static void shot(QWidget& w, const char* name) { testsupport::shot(w, QLatin1String(name)); }
};
