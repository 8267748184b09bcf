#pragma once
// The data list's workbook export: every (step)-th listed row into one or more sheets of a
// workbook (titles from column B, date and time as texts, values as numbers that read as the
// list's texts, the comment block), each sheet named after the trend chart's header or the group
// and given a line chart styled from the trend chart. No widgets: the window gathers the input,
// tests and benchmarks call the writer directly.
#include "datalist/listexport.h"
#include "platform/workbook.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace chart {
class Chart2D;
}

namespace datalist {

// Cells a sheet takes before the rows are split into smaller sheets.
inline constexpr int64_t kSheetCellBudget = 256000;

struct WorkbookPlan {
    int32_t step = 1;          // PrintSkipCount + 1
    int32_t rowCount = 0;      // rows written: ceil(count / step)
    int shownChannels = 0;
    int32_t rowsPerSheet = 32000;
    int32_t sheetCount = 0;    // 0 for an empty list
};

// 32,000 when the whole export fits the budget, else 20,000 halved while one sheet exceeds it.
int32_t RowsPerSheet(int64_t rowCount, int shownChannels);
WorkbookPlan PlanWorkbook(int32_t listCount, int32_t skipCount, int shownChannels);

// The trimmed header title, or the group's name when that is empty.
QString SheetBaseName(const QString& headerText, const QString& groupName);
// The base name alone for one sheet; "<base>-<s>" with several.
QString SheetNameOf(const QString& base, int sheet, int sheetCount);

// A value text as a cell: a number only when the whole text is one in the form the list writes
// (sign, digits, the user's decimal separator, an exponent), with the number format that shows
// it the same way ("0.00", "0.0E+00"); any other text stays a string.
struct ValueCell {
    bool numeric = false;
    double value = 0;
    QString format;
};
ValueCell ParseValueText(const QString& text, QChar decimalSep);

struct WorkbookInput {
    ExportInput rows;          // the list's rows, shown channels, titles and comment block
    bool logScale = false;     // the trend Y axis is logarithmic: values <= 0 stay empty
    QString baseName;          // sheet name base (SheetBaseName)
    // The chart's style; the writer sets its range and series columns per sheet.
    std::optional<platform::WorkbookChart> chart;
};

// The chart's style read from the trend chart: series line and marker styles of the shown
// channels in column order, header title, axis titles and scale, legend, colours. `areaChart` is
// the chart whose area colour the chart area takes (null: the default fill).
platform::WorkbookChart WorkbookChartOf(const ListSource& source, const chart::Chart2D* areaChart,
                                        const std::vector<int>& channels);

// The bar's part for the rows, in percent: the packing of the workbook after them takes about
// as long as writing them and counts for the rest.
inline constexpr int kWorkbookRowsPercent = 50;

// Writes the workbook; false when it could not be written (the target then stays as it was).
// `progress` gets 0..kWorkbookRowsPercent every few hundred rows, then on to 100 while the
// workbook is packed (about every 30 ms), and may pump events; an exception it throws stops the
// workbook at its next row or block and leaves WriteListWorkbook as a failure (reason: what()).
// `error` gets the reason of a failure.
bool WriteListWorkbook(const QString& path, const WorkbookInput& in,
                       const std::function<void(int percent)>& progress = {}, QString* error = nullptr);

} // namespace datalist
