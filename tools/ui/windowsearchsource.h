/*
 * Adapts a trend window to the interface the search runs on, so the search itself needs no
 * knowledge of windows or charts. Its overrides read the window's current state at the time of the
 * call, and CopySpan is the one that asks the window for a change. Series, points, records,
 * channels and alarm levels are numbered from 1.
 */
#pragma once
// The search's view of a trend window: its trend chart, data table and labels.
#include "tools/searchrun.h"

class frmScrollTime;

namespace search {

class WindowSearchSource : public SearchSource {
public:
    explicit WindowSearchSource(frmScrollTime& f) : f_(f) {}
    int32_t RecordCount() const override;
    int16_t ChannelCount() const override;
    bool Circular() const override;
    int32_t CurrentTurn() const override;
    double Y(int j, int k) const override;
    double X(int j, int k) const override;
    void YBlock(int j, int first, int n, double* out) const override;
    bool Shown(int j) const override;
    double Statistic(int j, int kind) const override;
    double PercentToValue(double v, int ch) const override;
    std::function<double(double)> ValueConverter(int ch) const override;
    double PercentToSpan(double v, int ch) const override;
    double StatisticValue(int j, int kind, int ch) const override;
    ValueReading ValueReader(int j, int ch) const override;
    int AlarmLevels() const override;
    uint8_t AlarmState(int level, int32_t record, int ch) const override;
    int32_t MarkerPos(int i) const override;
    int32_t CalcRange(int i) const override;
    void CopySpan(int32_t a, int32_t b) override;
    int LabelCount() const override;
    LabelView Label(int j) const override;
    int32_t SampleIndex(const QString& date, const QString& time) const override;
    void SampleTime(int32_t index, QString& date, QString& time) const override;
    int16_t FormatCode(int ch) const override;
    QString StatusText(int32_t record, int ch) const override;

private:
    // Held by reference and not owned: the window must outlive this object, and the source stays
    // bound to that window for life.
    frmScrollTime& f_;
};

} // namespace search
