#pragma once
// The per-window arrays member of a saved view (TrndParaSet.sys): one record of 13,514 bytes,
// little endian without gaps: counts, times, cursors, calculated-line settings, revolutions,
// display range and pens 0..372 (pen 0 written as zeros; scales as numbers). Window-free: taken
// from and put back into a window's data, after checks that every field fits the view.
#include "trend/window/trendwindowdata.h"

#include <QByteArray>
#include <array>
#include <cstdint>

struct TrendParameterRecord {
    static constexpr int kPens = kPenCount + 1; // 0..372
    int32_t RecordCount = 0;
    std::array<int32_t, 2> CalcRange{};
    std::array<int32_t, 2> MarkerPos{};
    int16_t MarkerAutoCalc = 0;
    std::array<int16_t, 2> CalcLineSetting{};
    int16_t ChannelCount = 0;
    int16_t SourceChannelCount = 0;
    int32_t SampleInterval = 0;
    double StartTime = 0;
    int16_t StartMsec = 0;
    int32_t XLabelSpacing = 0;
    int32_t XTickSpacing = 0;
    int16_t GroupInUse = 0;
    int16_t BarPanelPosition = 0;
    int16_t ActionToolActive = 0;
    int16_t XGridVisible = 0;
    int16_t MarkerViewOpen = 0;
    int32_t TurnCount = 0;
    int32_t CurrentTurn = 0;
    std::array<int32_t, 2> DisplayRange{};
    std::array<int32_t, kPens> PenOn{};
    std::array<int16_t, kPens> SourceA{};
    std::array<int16_t, kPens> Operator{};
    std::array<int16_t, kPens> SourceB{};
    std::array<double, kPens> Constant{};
    std::array<double, kPens> ScaleLow{};
    std::array<double, kPens> ScaleHigh{};
    std::array<int16_t, kPens> Decimals{};
    int16_t ScrollScale = 0;
    std::array<int16_t, 2> YAxisChannel{};
    int16_t YAxisMode = 0;

    static constexpr int kSize = 13514;
    QByteArray toBytes() const;
    bool fromBytes(const QByteArray& data); // exactly one record
    bool operator==(const TrendParameterRecord&) const = default;

    // From window data; false (naming the pen) when a pen's scale text is no number.
    bool Take(const TrendWindowData& d, QChar decimalSep, int* badPen = nullptr);
    // Every field within the view it describes (circular: the revolutions are those of the
    // records). GroupInUse, ActionToolActive and MarkerViewOpen are not looked at.
    bool Plausible(bool circular) const;
    // Into window data; the three fields above are never put back, and the marker and data
    // lists count as closed. Scales come back as the general text of their numbers.
    void PutBack(TrendWindowData& d, QChar decimalSep) const;
};
