#pragma once
// The data of one trend window, kept per window number (1..10) for the whole run: the window's
// own members that outlive a close of the window (its file list, load flags, busy count, zoom
// history ...) and the per-window tables that the loaders, dialogs and tools read and write
// (record and channel counts, start, interval, channel table, hidden grid, alarm states, pens,
// multi-scale table, cursors, display range ...). The window widget itself holds only controls.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/binaryload.h"
#include "common/TextTable.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/hiddengrid.h"
#include "recorder/loaders/ztfloader.h"
#include "common/globals.h"
#include "common/placement.h"
#include "trend/interaction/timeaxisstate.h"
#include "trend/window/chartsetup/setuptypes.h"
#include "trend/window/fileeventdata.h"
#include "trend/window/polardata.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

constexpr int kPenCount = 372;        // pens 1..372 (index 0 holds only reset values)
constexpr int kMultiScaleEntries = 128; // multi-scale entries 1..128 (one per channel)
constexpr int kZoomLevels = 100;      // zoom levels 0..100
constexpr int kBarPanelNone = 0, kBarPanelAbove = 1, kBarPanelRight = 2, kBarPanelBelow = 3, kBarPanelLeft = 4;

// The pen table of one window: nine arrays indexed by pen 0..372.
struct PenSettingsRecord {
    std::array<int16_t, kPenCount + 1> SourceA{};
    std::array<int16_t, kPenCount + 1> Operator{}; // 0 "-", 1 "+"
    std::array<int16_t, kPenCount + 1> SourceB{};
    std::array<double, kPenCount + 1> Constant{};
    std::array<QString, kPenCount + 1> ScaleLow;  // text of 1e308 = not set
    std::array<QString, kPenCount + 1> ScaleHigh; // text of -1e308 = not set
    std::array<int16_t, kPenCount + 1> Decimals{};
    std::array<int32_t, kPenCount + 1> ValueKind{}; // 1: values in exponent notation
    std::array<int32_t, kPenCount + 1> PenOn{};     // 1 drawn, 0 not

    // The scale fields in the form the channel-table reset writes them.
    recorder::PenScaleFields ScaleFields() { return {ScaleLow, ScaleHigh, Decimals}; }
};

// One entry of the multi-scale table (scale texts as the multi-scale dialog shows them).
struct MultiScaleEntry {
    QString Low;
    QString High;
    int16_t Divisions = 0;
    int16_t SubDivisions = 0;
    int16_t Shown = 0; // -1 shown in the scale panel
};

// The multi-scale table of one window: entries 1..128 (index 0 unused).
struct MultiScaleTableRecord {
    int16_t ScaleType = 0;   // 0 single, 1 double, 2 multi
    int16_t SelectShown = 0; // -1: the backup is used by the next load
    std::array<MultiScaleEntry, kMultiScaleEntries + 1> Entries;
};

// The mark records of a loaded recorder file, as far as this window keeps them.
struct MarkTableRecord {
    int16_t HasMarks = 0;   // -1 when the loaded file carries mark records
    float ScaleHigh1 = 0;   // channel 1's scale high and low at load
    float ScaleLow1 = 0;
    int32_t MarkCount = 0;
};

// Left, top, right and bottom of the trend chart's plot area, in chart pixels.
struct PlotAreaBounds {
    int32_t PlotLeft = 0;
    int32_t PlotTop = 0;
    int32_t PlotRight = 0;
    int32_t PlotBottom = 0;
    bool operator==(const PlotAreaBounds&) const = default;
};

struct TrendWindowData {
    // ---- members of the window object (kept across a close of the window) ----
    int16_t WindowNo = 0;
    int16_t BusyCount = 0;          // nesting depth of ShowHourGlass
    int16_t SavedMousePointer = 0;  // pointer code saved when BusyCount became 1 (0 default, 11 hourglass)
    int16_t ActivatedOnce = 0;      // -1 once the window has taken files
    int16_t LoadIdle = -1;          // 0 while a load runs (commands locked, closing refused)
    int16_t InUpdate = 0;           // -1 while the window refills its controls
    int16_t InFormLoad = 0;         // -1 while Form_Load runs (the layout does nothing)
    int16_t CursorModeA = 0;
    int16_t CursorModeB = 0;
    int16_t AllowBatchToggle = 0;
    int16_t DropHandedToOpen = 0;   // -1: a drop passed its files to the open command
    int16_t LoadRefused = 0;
    bool ShownForHandOff = false;   // a hand-off made and showed the window; its first load not run yet

    // The window's own file list (entry i is index i - 1).
    QStringList FileListNames;
    std::vector<int64_t> FileListStarts; // ten-thousandths (see shell/openfiles.h)
    std::vector<int16_t> FileListStartMsecs;
    int32_t FileListCount = 0;
    int16_t FileListType = -1;

    WindowPlacementRecord WindowPlacement;
    PlotAreaBounds PlotArea;

    // The rubber band of the chart's mouse handlers: 0 none, 1 time band (left button), 2 value
    // band (right button); its rectangle in chart pixels (-1 in all four: no band), the press
    // that started it and the record found at its ends.
    int16_t BandMode = 0;
    int32_t BandLeft = -1;
    int32_t BandTop = -1;
    int32_t BandRight = -1;
    int32_t BandBottom = -1;
    std::array<int32_t, 4> BandInvertRect{-1, -1, -1, -1}; // left, top, right, bottom
    int16_t BandRopMode = 10;
    int32_t PressX = 0;
    int32_t PressY = 0;
    int32_t HitSeries = 0;
    int32_t HitPoint = 0;
    double HitDistance = 0;
    // 0 after a left press outside the chart area until the next release: moves do nothing.
    int16_t MouseTrackingOn = -1;
    // Hand-over from the mouse-move to the hover timer: the record under the pointer (its
    // texts and its point on the trend chart, 0 when none) and the pointer in chart pixels.
    QString HoverDate;
    QString HoverTime;
    int16_t HoverTenths = 0;
    int32_t HoverPoint = 0;
    int32_t HoverX = 0;
    int32_t HoverY = 0;
    // Last pointer position over a chart (chart pixels), read by the click, which carries none.
    int32_t PointerX = 0;
    int32_t PointerY = 0;
    int16_t ChartActionBusy = 0;    // -1 while the chart's own action (zoom drag) runs
    int16_t ChartDoubleClicked = 0; // -1 after a double-click, until the mouse handlers take it
    // The time axis: zoom history (ZoomLevel, Range, Axis, ZoomLimitReached), the range shown
    // (ShownFirst, ShownLast, RecordXScale) and the time scroll bars; read and written there only.
    trend::TimeAxisState TimeAxis;

    // ---- per-window tables ----
    int32_t RecordCount = 0;
    int32_t DisplayRecordCount = 0;
    int16_t ChannelCount = 0;
    int16_t SourceChannelCount = 0;
    int32_t SampleInterval = 0; // milliseconds
    double StartTime = 0;       // automation date (days from 1899-12-30)
    int16_t StartMsec = 0;
    QString Caption;            // the window's caption (normally its first file)

    recorder::ChannelTable ChannelTable;
    recorder::QnSpanTable QnScaleTable;
    platform::RecordStore vaSpread1; // the hidden data grid
    // What a load found worked out ahead for its channel series (channel n at n - 1), taken
    // over by the chart set-up that follows it; empty otherwise.
    std::vector<std::optional<chart::PreparedSeries>> PreparedSeries;
    std::optional<recorder::AlarmStates> PreparedAlarmStates; // the same for the alarm states
    recorder::AlarmStates AlarmStates;
    PenSettingsRecord PenSettings;
    MultiScaleTableRecord MultiScaleTable;
    MarkTableRecord MarkTable;
    recorder::BinaryWindowFields BinaryLoad; // mark strokes and magic of the last binary load

    std::array<int32_t, 3> MarkerPos{};      // 1 cursor A, 2 cursor B (1-based records; 0 unset)
    // First and last record number (index + 1) that the span dialog or the replay asks for, 0
    // meaning no request; in circular display entry 0 names a revolution.
    std::array<int32_t, 2> DisplayRange{};
    std::array<int32_t, 3> CalcRange{};
    std::array<int16_t, 3> CalcLineSetting{};
    int16_t MarkerAutoCalc = 0;
    int32_t XLabelSpacing = 0;
    int32_t XTickSpacing = 0;
    int16_t XGridVisible = 0;
    int16_t ScrollScale = 0;
    int16_t YAxisMode = 0;                   // 0 single, else double or multi-scale
    std::array<int16_t, 3> YAxisChannel{0, 1, 2};
    // The Y axis's title of one scale (none, or the user's) while a scale's tag stands in its place;
    // ScaleYTitle is that tag, so a title the user gave meanwhile is told from it and kept.
    bool YTitleFromScale = false;
    QString SingleYTitle;
    QString ScaleYTitle;
    int32_t YAxisColor = 0;
    int16_t BarPanelPosition = kBarPanelNone;
    int16_t BarPanelKind = 0;                // 0 bar chart, else the A/B readout grid
    int16_t ActionToolActive = 0;
    int16_t MarkerViewOpen = 0;
    int16_t DataListOpen = 0;
    int16_t ShowAlarmPoints = 0;
    // While a load or an open lays the series out in several steps, each of which would search
    // the alarm points again, the search waits (AlarmMarksHeld) and runs once at the end if one
    // of them asked for it (AlarmMarksAsked).
    int16_t AlarmMarksHeld = 0;
    bool AlarmMarksAsked = false;
    int32_t TurnCount = 0;
    int32_t CurrentTurn = 0;
    ScrollTM::PolarDataTable PolarData; // the folded values while in circular display
    // The window's own chart choice; the program-wide G.ChartIndex is another thing.
    int16_t WindowChartIndex = 0;
    // Colours of the readout grid as the style file stores them (system colour 0x8000000F is
    // the button face).
    int32_t ReadoutHeaderColor = int32_t(0x8000000F);
    int32_t ReadoutAreaColor = 0xFFFFFF;
    int32_t ReadoutCellColor = 0xFFFFFF;
    // The readout grid's look as the user set it (a column edge dragged in its header) or as an
    // opened view brought it (every width and the font): the grid's rebuilds keep it and fit
    // only the other columns. Widths in the grid's character units by column (0 the row
    // headers); the font as QFont::toString gives it, empty for the grid's own.
    struct ReadoutLook {
        std::map<int, double> Widths;
        QString Font;
    };
    ReadoutLook Readout;
    // Combo, alarm-point styles and flags of the post-load chart set-up.
    chartsetup::ChartSetupState ChartSetup;
    FileEventData FileEvents; // alarm summary, audit text source, title label height
    recorder::ZtfWindowFields Ztf; // file magic and file properties of the last ZTF load
    // The markers of the window's own files (date-time, milliseconds, text, kind), kept from the
    // loader's marker rows when its labels are made: the program's marker grid holds only the
    // load in progress.
    TextTable MarkerRows;
};

// Holds the alarm-point search of a window for a scope (see AlarmMarksHeld).
class AlarmMarksHold {
public:
    explicit AlarmMarksHold(TrendWindowData& d) : d_(d)
    {
        if (d_.AlarmMarksHeld++ == 0)
            d_.AlarmMarksAsked = false;
    }
    ~AlarmMarksHold() { release(); }
    AlarmMarksHold(const AlarmMarksHold&) = delete;
    AlarmMarksHold& operator=(const AlarmMarksHold&) = delete;
    // Ends the hold: true when it was the last one and a step asked for the search meanwhile.
    bool release()
    {
        if (!held_)
            return false;
        held_ = false;
        return --d_.AlarmMarksHeld == 0 && d_.AlarmMarksAsked;
    }

private:
    TrendWindowData& d_;
    bool held_ = true;
};

// Colours as the program stores them: red in the low byte.
int32_t ColorCode(const QColor& c);
QColor ColorOfCode(int32_t code);

// The default pen table after a load: pens 1..ChannelCount on with their own channel, the rest
// off; scale texts, decimals and value kinds are kept.
void StoreDefaultPens(TrendWindowData& d);

// The data of trend window w (1..10); a number outside throws std::out_of_range.
TrendWindowData& TrendData(int w);
// The whole table (tests reset it).
PerWindow<TrendWindowData>& TrendDataTable();

// Everything a load wrote into window w's data goes: its records, counts, alarm states and
// what was worked out ahead, the folded values, marks, markers, file properties, audit records
// and file name. A window closed, emptied, or whose load failed or was abandoned keeps nothing
// that a later command (or a tool opened later) could read as its data.
void ForgetLoadedData(int w);
