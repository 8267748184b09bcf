#pragma once
// The mark strokes of a trend window: event records of the older recorders' files ("VD3"), each
// group of events a polyline drawn over the trend chart. Filled by the binary loader, drawn by
// the trend window.
#include <QString>
#include <cstdint>
#include <vector>

namespace recorder {

// One point of a stroke (one event record).
struct MarkPointRecord {
    QString XText;         // first point: its date and time; later points: records back in time
    QString SubSecondText; // first point: milliseconds; later points: a number
    QString YText;         // thousandths of the value axis
    int32_t LinkCode = 0;  // 0 ends the stroke
    int32_t KindCode = 0;
    int32_t PenWidth = 0;   // pixels 0..15 (from point 0)
    int32_t ColorIndex = 0; // 0..15 (from point 0)
    QString LastText;
};
using MarkStroke = std::vector<MarkPointRecord>;

// The stroke part of a window's mark table, with the counters the load sets (the window copies
// has-marks and the mark count into its own mark table).
struct MarkStrokeTable {
    // Per file position in the load's file list (0 = the reset entry) its strokes; the last
    // stroke of a file is the empty slot that would take the next one.
    std::vector<std::vector<MarkStroke>> Files;
    int32_t MarkCount = 0; // events read; 0 = nothing to draw
    int32_t FileCount = 0;
    int16_t HasMarks = 0; // -1 once a file of the load had events
    // Orientation code of the first event of the last file whose events were read (-1: none);
    // 1 keeps the axes, any other code swaps them after the load.
    int32_t Orientation = -1;

    // The state at the start of a load: one file entry holding one stroke of one empty point.
    void Reset()
    {
        Files.assign(1, std::vector<MarkStroke>(1, MarkStroke(1)));
        MarkCount = 0;
        FileCount = 0;
        HasMarks = 0;
        Orientation = -1;
    }
};

} // namespace recorder
