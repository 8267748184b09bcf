#pragma once
// Per-window backup files in the working folder, kept per window number between runs:
// TrndBak<n>.sys (trend style, 90 bytes), MultiScaleBak<n>.sys (multi-scale table, 2,052 bytes)
// and ChartHeader_<n>.Dat (five text lines). Placement WindBak<n>.sys is in shell/placement.h.
// Record files hold one little-endian record without gaps; a missing file is created empty by
// a reader and an empty, short or unreadable file means that nothing is stored.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

struct TrendStyleRecord {
    int16_t TrendChartType = 0;
    int16_t TrendAxesSwapped = 0;
    int16_t BarPanelKind = 0;
    int16_t BarPanelPosition = 0;
    int16_t BarChartType = 0;
    int16_t BarAxesSwapped = 0;
    std::array<int32_t, 2> PlotBackColor{};
    std::array<int32_t, 2> AreaBackColor{};
    std::array<int32_t, 2> XAxisLineColor{};
    std::array<int32_t, 2> YAxisLineColor{};
    int32_t ReadoutHeaderColor = 0;
    int32_t ReadoutAreaColor = 0;
    int32_t ReadoutCellColor = 0;
    std::array<int32_t, 2> ChartBackColor{};
    int16_t LegendShown = 0;
    int16_t LegendPosition = 0;
    int16_t LegendOrientation = 0;
    int16_t LegendBorderType = 0;
    int32_t LegendBackColor = 0;
    int32_t LegendForeColor = 0;
    int16_t LegendBorderWidth = 0;
    int16_t YChannel = 0;
    int16_t Y2Channel = 0;
    int32_t Y2AxisLineColor = 0;

    static constexpr int kSize = 90;
    QByteArray toBytes() const;
    bool fromBytes(const QByteArray& data); // false when shorter than a record
    bool operator==(const TrendStyleRecord&) const = default;
};

struct MultiScaleBackupEntry {
    float Low = 0;
    float High = 0;
    int16_t Decimals = 0;
    int16_t Divisions = 0;
    int16_t SubDivisions = 0;
    int16_t Shown = 0;
    bool operator==(const MultiScaleBackupEntry&) const = default;
};

// An entry's scale texts as the table showed them, with a point for the decimal separator
// (empty when none is kept). They follow the record in the file, where a reader of the record
// alone does not see them; a text counts only while it reads as the number of its end.
struct MultiScaleTexts {
    QString Low;
    QString High;
    bool operator==(const MultiScaleTexts&) const = default;
};

struct MultiScaleBackupRecord {
    int16_t ScaleType = 0;
    int16_t SelectShown = 0;
    std::array<MultiScaleBackupEntry, 129> Entries{}; // 1..128; index 0 unused
    std::array<MultiScaleTexts, 129> Texts{};          // of entries 1..128

    static constexpr int kSize = 2052;
    QByteArray toBytes() const; // the record alone
    bool fromBytes(const QByteArray& data);
    // The scale texts behind the record: a line that names the block, then one line an entry
    // that keeps texts (its number, its low and its high text, parted by tabs), in UTF-8;
    // nothing when no entry keeps one, so that such a file is the record alone.
    QByteArray textBytes() const;
    // Takes the texts of the lines that read as such; any other line is passed over.
    void takeTexts(const QByteArray& data);
    bool operator==(const MultiScaleBackupRecord&) const = default;
};

// The header of the trend chart as ChartHeader_<n>.Dat stores it.
struct ChartHeaderRecord {
    QString Text;
    int32_t BorderType = 0;
    int32_t BorderWidth = 0;
    int32_t BackColor = 0;
    int32_t ForeColor = 0;
};

namespace etc {

QString TrendStylePath(int n);
QString MultiScalePath(int n);
QString ChartHeaderPath(int n);

// result 0 read, 1 empty (a missing file is created empty), 2 error (unreadable or short).
void ReadTrendStyle(int n, TrendStyleRecord& record, short& result);
bool WriteTrendStyle(int n, const TrendStyleRecord& record, QString* error = nullptr);
// result 0 read, 1 nothing stored (empty, short or unreadable file: the record is unchanged).
// The scale texts that follow the record come with it.
void ReadMultiScale(int n, MultiScaleBackupRecord& record, short& result);
// When the file does not exist yet the record is first replaced by the defaults. The record is
// followed by its scale texts, in place of whatever followed it before.
bool WriteMultiScale(int n, MultiScaleBackupRecord& record, QString* error = nullptr);
void SetMultiScaleDefaults(MultiScaleBackupRecord& record);

// The five lines of the header file, each ended by CR LF; numbers as the print statement
// writes them (a blank or the minus sign, the digits, one blank).
QByteArray ChartHeaderBytes(const ChartHeaderRecord& h);
// Reads as many fields as the text holds in order; stops at the first missing or non-numeric
// line, leaving the fields before it set. Returns the number of fields set (0..5).
int ParseChartHeader(const QByteArray& bytes, ChartHeaderRecord& h);
// A Long as the print statement writes it: " 4 ", "-12 ".
QString PrintNumber(int32_t v);

} // namespace etc
