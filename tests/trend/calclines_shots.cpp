// A picture of a trend window in circular display with a mean ring and a span arc, looked at by
// eye (not a test): a generated file loaded through the program's own hooks, the calculated
// lines set as their dialog leaves them, the cursors placed, then the display menu's circular
// entry. Run under a virtual X server with the file to write, e.g.
//   xvfb-run -a -s "-screen 0 1600x1000x24" bin/trend_calclines_shots /tmp/calclines.png
#include "common/globals.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/shotprogram.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/ztfload.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>

namespace {

void settle()
{
    for (int i = 0; i < 30; ++i) {
        QApplication::processEvents();
        QThread::msleep(15);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("calclines.png");
    const testsupport::ShotProgram scratch;
    MainSUB::RegisterProgramHooks();

    gen::ZtfPlan plan = gen::plantPlan(
        3, 1000, [](int32_t r, int32_t c) { return 50 + (20 + 10 * c) * std::sin((r + 40 * c) / 25.0); },
        QStringLiteral("REC"));
    plan.interval = 1000;
    const QString file = scratch.filePath(QStringLiteral("calc.ZTF"));
    if (!gen::writeZtf(file, plan))
        return 1;

    G.CurrentGroupNo = 1;
    frmScrollTime* f = ScrollTM::TrendWindows(1);
    f->resize(1200, 850);
    f->move(40, 40);
    f->show();
    settle();
    TrendWindowData& d = f->Data();
    d.FileListNames = QStringList{file};
    d.FileListCount = 1;
    G.MsgShow = 1;
    G.OpenFileCount = 1;
    ScrollTM::LoadZtfFiles(*f);
    settle();

    // The calculated-line dialog's result: channel 1's mean over all data, channel 2's mean and
    // maximum between the cursors, in their own colours.
    chart::Chart2D& trend = f->TrendChart();
    const int n = d.ChannelCount;
    for (int i = 3; i <= 14; ++i)
        trend.series(n + i).setLine({chart::LineNone, Qt::black, 1});
    trend.series(n + 5).setLine({chart::LineSolid, QColor(0, 160, 0), 3});   // mean, all data
    trend.series(n + 11).setLine({chart::LineSolid, QColor(230, 120, 0), 3}); // mean, span
    trend.series(n + 9).setLine({chart::LineSolid, QColor(200, 0, 0), 2});    // maximum, span
    d.CalcLineSetting = {0, 1, 2};
    d.MarkerPos = {0, 430, 520};
    ScrollTM::PlaceMarkerLines(*f);
    f->DrawCalcLines();
    trend.axis(chart::AxisId::X).setMin(400); // the view starts in revolution 2
    f->formChange_Click(2);                   // the display menu's circular entry
    settle();
    QGuiApplication::primaryScreen()->grabWindow(0).save(out);
    std::printf("revolution %d of %d, span %d..%d\n", d.CurrentTurn, d.TurnCount, d.CalcRange[1], d.CalcRange[2]);
    f->close();
    return 0;
}
