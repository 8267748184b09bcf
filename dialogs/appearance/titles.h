#pragma once
// What the titles, legend and time-axis label dialogs record of a chart at load and put back
// when they close after a Preview, and the codes of their lists.
#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace chart {
class Chart2D;
struct ChartFont;
} // namespace chart

namespace titles {

// ---- titles ----------------------------------------------------------------------------------

// Title indexes of the dialog: 0 X-axis title, 1 Y-axis title, 2 header, 3 footer, 4 Y2-axis title.
enum TitleIndex : int { TitleX = 0, TitleY = 1, TitleHeader = 2, TitleFooter = 3, TitleY2 = 4 };

struct SavedTitle {
    QString text;
    QString fontName;
    bool bold = false;
    int16_t fontSize = 0; // whole points
    bool italic = false;
    int16_t rotation = 0;    // axis titles
    int16_t borderType = 0;  // header and footer
    int16_t borderWidth = 0; // header and footer
    QColor background, foreground;
};
using TitleState = std::array<SavedTitle, 5>;

// A font size in whole points: the nearest integer, halves to the even one (10.5 -> 10, 11.5 -> 12).
int16_t WholePoints(double size);
// Border type of the header, footer and legend lists: item 1 -> code 4, item 2 -> code 1, else 0.
int16_t BorderTypeOfItem(int item);
// Back: code 1 -> item 2, code 4 -> item 1, any other -> item 0.
int BorderTypeToIndex(int code);

TitleState SaveTitleState(const chart::Chart2D& c);
// Puts the recorded titles back in one redraw; header and footer show exactly when their text
// is not empty.
void RestoreTitles(chart::Chart2D& c, const TitleState& s);

// ---- legend ----------------------------------------------------------------------------------

struct SavedLegend {
    int16_t IsShowing = 0;
    QString Text;
    int16_t Anchor = 0;
    int16_t Orientation = 1;
    int16_t BorderType = 0;
    QColor BackgroundColor, ForegroundColor;
    int32_t FontSize = 0;
    QString FontName;
    int16_t FontItalic = 0;
    int16_t FontBold = 0;
    int16_t BorderWidth = 0;
};

// Anchor list: item 0 -> 16 (top), 1 -> 32 (bottom), 3 -> 2 (left), any other -> 1 (right).
int16_t AnchorOfItem(int item);
// Back: 16 -> 0, 32 -> 1, 1 -> 2, 2 -> 3, any other -> 0.
int ItemOfAnchor(int code);
// A colour the chart draws by the system (no plain RGB): shown as white background or black text.
bool IsSystemColor(const QColor& c);

SavedLegend ReadChartLegend(const chart::Chart2D& c);
void RestoreLegend(chart::Chart2D& c, const SavedLegend& s);

// ---- time-axis labels ------------------------------------------------------------------------

struct SavedTimeAxis {
    int32_t SavedFontSize = 0;
    QString SavedFontName;
    int16_t SavedFontItalic = 0;
    int16_t SavedFontBold = 0;
    QColor SavedLabelColor = QColor(0, 0, 0); // black when the axis has no value label
    int16_t SavedLabelAngle = 0;
    int16_t SavedIntervalAuto = -1;
    double SavedIntervalValue = 0;
    int32_t SavedLabelSpacing = 0;
    int32_t SavedTickSpacing = 0;
    double SavedStartAngle = 0;
    int16_t SavedReversed = 0;
    // Also put back, so a Cancel after a Preview leaves neither the interval 1 of the ticks
    // (a rebuild over every record) nor a flipped circle behind.
    double SavedIntervalStored = 1; // the interval as set, without the chart's computing
    bool SavedClockwise = true;
};

// Every value label of the axis in one colour, in one write (so one redraw however many).
void RecolourValueLabels(chart::Chart2D& c, const QColor& color);

SavedTimeAxis SaveTimeAxisState(const chart::Chart2D& c, int32_t labelSpacing, int32_t tickSpacing);

// Start-angle list: items 0..3 are 0, 90, 180, 270 degrees; any other item 0 degrees.
double IndexToStartAngle(int item);
// Back: 90 -> 1, 180 -> 2, 270 -> 3 (to the nearest degree), anything else (a non-number too) -> 0.
int16_t StartAngleToIndex(double angle);

// The value of the leading number of a text (after blanks), read as every number box reads what
// is typed: "12ab" gives 12, "ab12" 0.
double LeadingNumber(const QString& text);
// The whole text is a number as typed (blanks around it allowed): "12ab" is not, "" is not.
std::optional<double> WholeNumber(const QString& text);
// A finite value within the 32-bit range as the nearest whole number (halves to even).
std::optional<int32_t> WholeInt32(double v);

} // namespace titles
