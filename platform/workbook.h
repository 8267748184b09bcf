#pragma once
// Workbooks (.xlsx) written with libxlsxwriter in constant-memory mode (a row is written out once
// the next one starts, so the cells of a sheet go row by row), into a temporary file beside the
// target that replaces it only when the whole workbook was written. Sheets of text and number
// cells and embedded line charts over a sheet's columns; the exports of the list windows share it.
// Cells are never formulas: a text is always stored as a string.
#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Spreadsheet programs refuse a chart with more series than this.
inline constexpr int kMaxChartSeries = 255;

// A setting left unset (invalid colour, 0 size, nullopt) keeps the spreadsheet's default.
struct WorkbookFont {
    QString name;
    double size = 0; // points
    std::optional<bool> bold, italic;
    QColor color;
};

struct WorkbookLine {
    enum class Dash { Default, Solid, RoundDot, DashDot };
    bool none = false;  // no line at all
    double width = 0;   // points
    QColor color;
    Dash dash = Dash::Default;
};

struct WorkbookMarker {
    enum class Type { Default, None, Circle, Square, Triangle, Diamond, Star };
    Type type = Type::Default;
    int size = 0;       // 2..72; other sizes keep the default
    QColor lineColor;   // the marker's outline
    QColor fillColor;
    bool noFill = false; // hollow
};

struct WorkbookSeries {
    int column = 0;     // 0-based sheet column of the values; its title row names the series
    WorkbookLine line;
    WorkbookMarker marker;
};

struct WorkbookAxis {
    std::optional<QString> title;       // nullopt: no title
    std::optional<double> min, max;
    bool reverse = false;
    bool logarithmic = false;           // base 10
    std::optional<int> labelRotation;   // degrees counter-clockwise, -90..90
    bool noLabels = false;
    int labelInterval = 0;              // category axis: every n-th label (0 default)
    int tickInterval = 0;               // category axis: every n-th tick mark (0 default)
    std::optional<double> crossing;     // value axis: where the category axis crosses it
};

struct WorkbookChart {
    enum class Legend { Default, None, Right, Left, Top, Bottom };
    // Source on the sheet, 0-based: the category column and the series' columns, the series
    // names in titleRow and the data in rows firstRow..lastRow.
    int titleRow = 0, firstRow = 1, lastRow = 1;
    int categoryColumn = 1;
    bool textCategories = false;        // the category cells hold texts (dates, times)
    std::vector<WorkbookSeries> series; // the first kMaxChartSeries are drawn
    std::optional<QString> title;       // nullopt: no title
    WorkbookFont titleFont;
    WorkbookAxis category, value;
    Legend legend = Legend::Default;
    QColor legendFontColor;
    QColor plotFill, chartFill;         // transparent: no fill
    bool blanksAsGaps = true;
    // Place and size in points, from the sheet's top left corner.
    double left = 10, top = 100, width = 600, height = 330;
};

class WorkbookWriter {
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Starts the workbook for `path` with one sheet; false when it cannot be started.
    bool Open(const QString& path);
    // Starts the workbook without a sheet (AddSheet adds them).
    bool Create(const QString& path);
    bool IsOpen() const;
    // Adds a sheet and makes it the one written to. It is named `name` when spreadsheet programs
    // accept that name (SheetNameAllowed, not used yet), otherwise "Sheet<n>" for the n-th sheet.
    // False when no sheet could be added.
    bool AddSheet(const QString& name = {});
    QString SheetName() const; // of the current sheet
    int SheetCount() const;
    // At most 31 characters, none of []:*?/\, not empty, no apostrophe at either end.
    static bool SheetNameAllowed(const QString& name);

    // Cells of the current sheet, 0-based; rows must not go back (constant-memory mode).
    // An empty text leaves the cell empty. False when the cell was refused.
    bool WriteString(int row, int col, const QString& text);
    // A number shown in number format `format` (0 general, else from NumberFormat).
    bool WriteNumber(int row, int col, double value, int format = 0);
    // The handle of a number format such as "0.00" or "0.0E+00" (made once; 0 for ""). A format
    // longer than a workbook holds (kMostNumberFormat characters) gives 0, the general format,
    // which shows the number, where the format cut short would not.
    static constexpr int kMostNumberFormat = 127;
    int NumberFormat(const QString& numberFormat);
    // An embedded chart on the current sheet. Settings the library cannot make are left at the
    // spreadsheet's default. False when no chart could be added (the workbook stays sound).
    bool InsertChart(const WorkbookChart& chart);

    // Told while the workbook is packed how far the packing has come: `done` of `total` bytes of
    // the sheets' rows are in the archive (total >= 1, done never goes back and reaches total
    // when all are). Its false stops the packing.
    using PackingProgress = std::function<bool(int64_t done, int64_t total)>;
    // Writes the workbook and puts it in place of the target; false when anything failed (the
    // target then stays as it was). Packing a large workbook takes as long as writing its rows:
    // it is packed on a thread of its own while `meanwhile` runs on this one, at once, then
    // about every 30 ms and once more at the end (a window's events, its bar); under a test's
    // pump period of 0 at every whole percent instead, the packing waiting for it. With no thread
    // to be had it is packed on this one, without `meanwhile`. Once `meanwhile` answers false
    // the packing stops at its next block and the workbook is dropped: false, no error, the
    // target as it was; an exception from `meanwhile` does the same and leaves Close then. An
    // open workbook not closed is dropped with its file.
    bool Close(const PackingProgress& meanwhile);
    // Why the workbook could not be written (the first failure's reason); empty while none.
    QString Error() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace platform
