// Settings file and parameter list figures for both recorder lines: decoding time, the whole
// fill, the row-height fit alone, and the first paint of the filled grid; beside them a floor,
// the same number of plain texts written into a grid without looks; and the section jump of the
// window's tree (jump and repaint), the slowest of the twenty.
#include "bench/common/benchsupport.h"

#include "common/language.h"
#include "parameters/ui/frmParamList.h"
#include "tests/gen/ztsgen.h"

#include <QApplication>
#include <QDir>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>

using Clock = BenchClock;

namespace {
double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void figures(gen::zts::Line line, bool extension, const char* name)
{
    gen::zts::ZtsPlan plan;
    plan.line = line;
    plan.extension = extension;
    const QByteArray image = gen::zts::buildZts(plan);

    frmParamList w;
    auto t0 = Clock::now();
    const int rounds = 10;
    for (int i = 0; i < rounds; ++i)
        w.SettingsFile.LoadImage(image);
    const double decode = ms(t0) / rounds;

    t0 = Clock::now();
    w.ResetParamGrid();
    w.FillParamList();
    const double fill = ms(t0);
    platform::GridModel* m = w.vaSpread1->grid();
    int cells = 0;
    for (int r = 1; r <= m->MaxRows(); ++r)
        for (int c = 1; c <= m->MaxCols(); ++c)
            cells += m->BorderSides(c, r) || !m->text(c, r).isEmpty();

    t0 = Clock::now();
    for (int r = 1; r <= m->MaxRows(); ++r)
        w.vaSpread1->MaxTextRowHeight(r);
    const double fit = ms(t0);

    w.resize(1200, 800);
    w.show();
    t0 = Clock::now();
    w.grab();
    const double paint = ms(t0);

    // Section jumps in debug mode, each with the repaint it causes.
    w.tlbMain_MouseUp(Qt::MiddleButton);
    QApplication::processEvents();
    double slowestJump = 0;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < w.TreeView1->topLevelItemCount(); ++i) {
            t0 = Clock::now();
            w.TreeView1_NodeClick(w.TreeView1->topLevelItem(i));
            w.vaSpread1->viewport()->repaint();
            slowestJump = std::max(slowestJump, ms(t0));
        }

    platform::GridModel plain;
    plain.SetMaxRows(m->MaxRows());
    plain.SetMaxCols(10);
    t0 = Clock::now();
    plain.BeginBatch();
    int written = 0;
    for (int r = 1; r <= m->MaxRows() && written < cells; ++r)
        for (int c = 1; c <= 10 && written < cells; ++c, ++written)
            plain.SetText(c, r, QStringLiteral("value"));
    plain.EndBatch();
    const double floor = ms(t0);

    std::printf("%-12s decode %.2f ms | fill %.1f ms for %d rows, %d cells | row-height fit %.1f ms | first paint %.1f ms | "
                "decode+fill+paint %.1f ms | slowest section jump %.2f ms | floor (plain texts) %.1f ms\n",
                name, decode, fill, m->MaxRows(), cells, fit, paint, decode + fill + paint, slowestJump, floor);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    loadBenchLanguage();
    figures(gen::zts::Line::Standard, false, "standard");
    figures(gen::zts::Line::N3V, false, "N3V");
    figures(gen::zts::Line::N3V, true, "N3V+ext");
    return 0;
}
