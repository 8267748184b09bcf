/*
 * Owns the per-window data table and the steps that bring an entry to a known state: default pens
 * from the channel count, and an emptied entry once its load is gone. It also converts colours to
 * and from their stored codes.
 */
#include "trend/window/trendwindowdata.h"

#include <algorithm>

namespace {
PerWindow<TrendWindowData>& table()
{
    // Built on first use: the table is large and other statics may need it early.
    static PerWindow<TrendWindowData> t;
    return t;
}
} // namespace

TrendWindowData& TrendData(int w) { return table()[w]; }
PerWindow<TrendWindowData>& TrendDataTable() { return table(); }

int32_t ColorCode(const QColor& c)
{
    if (c.alpha() == 0)
        return 0xFFFFFF; // no fill: stored as white
    // Red sits in the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    return int32_t(c.red() | c.green() << 8 | c.blue() << 16);
}

QColor ColorOfCode(int32_t code)
{
    // -1 is negative too, but its top byte is 0xFF, so it falls through to the black case.
    if (code < 0 && (uint32_t(code) & 0xFF000000u) == 0x80000000u)
        return QColor(240, 240, 240); // system colours: the button face
    if (code == -1)
        return QColor(Qt::black);
    return QColor(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
}

void StoreDefaultPens(TrendWindowData& d)
{
    PenSettingsRecord& p = d.PenSettings;
    for (int i = 0; i <= kPenCount; ++i) {
        p.PenOn[size_t(i)] = 0;
        p.SourceA[size_t(i)] = 0;
        p.Operator[size_t(i)] = 0;
        p.SourceB[size_t(i)] = 0;
        p.Constant[size_t(i)] = 0;
    }
    // The count bounds a loop over fixed arrays: 400 is cut to 372, and a negative count turns no
    // pen on.
    const int n = std::clamp<int>(d.ChannelCount, 0, kPenCount);
    for (int i = 1; i <= n; ++i) {
        p.PenOn[size_t(i)] = 1;
        p.SourceA[size_t(i)] = int16_t(i);
    }
}

void ForgetLoadedData(int w)
{
    TrendWindowData& d = TrendData(w);
    d.vaSpread1.Reset();
    d.RecordCount = d.DisplayRecordCount = 0;
    d.ChannelCount = d.SourceChannelCount = 0;
    d.ScrollScale = 0;
    d.PreparedSeries.clear();
    d.PreparedAlarmStates.reset();
    d.AlarmStates = recorder::AlarmStates();
    d.PolarData.Free();
    d.MarkTable.HasMarks = 0;
    d.MarkTable.MarkCount = 0;
    d.BinaryLoad.MarkStrokes.Reset();
    d.MarkerRows.Reset();
    d.Readout = {};
    // A new collection replaces the old one, so another holder of the old pointer keeps its
    // contents.
    d.Ztf.FileProperties = std::make_shared<FilePropertyCollection>();
    G.Windows[w].AuditRecords.clear();
    G.Windows[w].WindowFileName.clear();
}
