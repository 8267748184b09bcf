#pragma once
// The data-list page printer: the data list's rows as ruled sheets in millimetres, with header
// and footer in the code language, values and times computed from the trend window's data for
// the records of the list, alarm cells in red, rows thinned by PrintSkipCount, then file-list
// sheets. No widgets: the grid, the list, the window's data and the busy window are reached
// through small interfaces that the data list and the trend window implement.
#include "common/printsettings.h"
#include "platform/printer/printer.h"
#include "printing/headerfootercodes.h"
#include "printing/printgridsource.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The data list's record index list: list position (1..count) -> chart point.
class DataListIndexSource {
public:
    virtual ~DataListIndexSource() = default;
    virtual int32_t count() const = 0;
    virtual int32_t Item(int32_t position) const = 0;
};

// What the printer reads of the trend window: chart X and Y, sample times, value texts, status
// words and alarm states.
class SpreadValueSource {
public:
    virtual ~SpreadValueSource() = default;
    virtual bool Circular() const { return false; }  // the chart is the circular display
    virtual double X(int32_t point) const = 0;       // series 1
    virtual double Y(int32_t channel, int32_t point) const = 0; // percent; 1e308 no value
    virtual QString SampleTimeText(int32_t sample) const = 0;   // date, a blank, time
    // The text of the channel's value at chart point `point`, whose Y is `plotted` (not 1e308).
    virtual QString ValueText(double plotted, int32_t channel, int32_t point) const = 0;
    // The status word of a value without a number; the missing-value mark where there is none
    // (a sample row of -1: no sample at all).
    virtual QString StatusText(int32_t sampleRow, int32_t channel) const = 0;
    virtual bool InAlarm(int32_t channel, int32_t sampleRow) const = 0;
};

// The busy window and the message box of the run (printing/ui gives the program's own).
class SpreadPrintHost {
public:
    virtual ~SpreadPrintHost() = default;
    virtual void ShowBusy(bool /*show*/, int /*group*/) {}
    virtual void SetProgress(int /*percent*/) {}
    virtual void PumpEvents() {}
    virtual void ShowError(const QString& /*text*/) {}
};

class clsSpreadPrint {
public:
    clsSpreadPrint();

    bool PutUserName = true;
    bool PutComputerName = true;
    bool PutFileName = false;
    QString HeaderFileName;
    bool PutPrintTime = true;
    const PrintGridSource* Spread = nullptr;
    double LeftMargin = 10, RightMargin = 20, TopMargin = 20, BottomMargin = 20;
    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode)
    {
        if (mode >= 0 && mode <= 7)
            scaleMode_ = mode;
    }
    int16_t PaperSize = 0;
    int16_t Orientation = 2;
    // The printer of the run; null: the printer of G.PrintSettings. A PDF command sets the PDF
    // printer here for its run, so PrinterIndex stays the user's.
    platform::Printer* OutObject = nullptr;
    QString PrintHeader, PrintFooter;
    double HeaderMargin = 10, FooterMargin = 10;
    bool FixColWidthMode = false;
    std::vector<double> FixColWidth;
    int32_t PrintSkipCount = 0;
    QString userName, computerName; // the login user and the computer of the header line
    SpreadPrintHost* Host = nullptr;

    // Prints the list; every failure ends the run with one error message, keeping the sheets
    // finished so far.
    void Print_Spread(int GrpNo, int32_t RowStartNo, const DataListIndexSource& recordIndexList,
                      const SpreadValueSource& data, const std::optional<QStringList>& fileProperties);
    void OutputFooter(platform::Printer& p, const QString& footer);

    // The layout of the last run (for tests): column edges, row tops and page ends.
    std::vector<double> ColLeft, RowTop;
    std::vector<double> ColPageRight, RowPageBottom;
    std::vector<int32_t> ColPageLast, RowPageLast;
    int64_t SheetTotal = 0;

private:
    void run(platform::Printer& p, int GrpNo, int32_t RowStartNo, const DataListIndexSource& list,
             const SpreadValueSource& data, const std::optional<QStringList>& files);
    double colWidth(const platform::Printer& p, int32_t c) const;
    int scaleMode_ = platform::ScaleMillimeters;
    double CellPadX = 0, CellPadY = 0;
    QDateTime PrintDate;
};
