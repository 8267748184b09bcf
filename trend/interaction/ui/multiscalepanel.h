#pragma once
// The multi-scale panel of a trend window: the boxes Picture1(0..3) painted as scale columns
// left of the plot area (rows above it when the chart's axes are swapped), each the engineering
// scale of one entry of the window's multi-scale table in the window's Y-axis colour.
#include "trend/interaction/multiscale.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <vector>

class QWidget;
class frmScrollTime;

namespace ScrollTM {

// What one box shows (tests read it back).
struct ScaleDrawing {
    bool row = false; // swapped axes: a row, scale left to right
    bool reversed = false; // the value axis reversed: the scale runs top to bottom (right to left)
    int entry = 0;
    QColor color;
    QFont font;
    std::vector<multiscale::Tick> ticks;
    std::vector<multiscale::Label> labels;
    // Where no digits part the labels (multiscale::ColumnLabels::tooNarrow): what the column says
    // in the room its left-out labels leave, and in its tip.
    QString note;
};
// The drawing of a panel box; null when it shows none.
const ScaleDrawing* ScaleDrawingOf(const QWidget* box);

// Lays out the chart for the panel and draws it; mType 0 normal orientation, else swapped.
void MultiScaleDisp(frmScrollTime& f, int16_t mType);
// Draws the shown entries again in place (lays the panel out first when something put the
// plot insets back meanwhile).
void MultiScaleRedraw(frmScrollTime& f, int16_t swapped);
// Column or row k (1..4) of n for table entry `entry`.
void MultiScaleColumnDraw(frmScrollTime& f, int16_t k, int16_t entry, int16_t n);
void MultiScaleRowDraw(frmScrollTime& f, int16_t k, int16_t entry, int16_t n);
// A saved table into the window's table after a load.
void MultiScaleRestore(frmScrollTime& f, const MultiScaleBackupRecord& backup);

// Fills the window steps of the series statistics, alarm marks and multi-scale panel
// (the program's hook registration calls it once).
void InstallSeriesSteps();

} // namespace ScrollTM
