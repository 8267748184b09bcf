#pragma once
// A trend window's data and trend chart made by hand for the data list's core: n channels of
// given values, alarm states, status words and the cursor series, with the program's own pen
// conversions.
#include "tests/mainroad/mainroadfixture.h"

#include "datalist/rowmodel.h"
#include "platform/chart/chart2d.h"
#include "platform/oadate.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/trendwindowdata.h"

#include <functional>

class DataListCore : public MainRoadTest {
protected:
    static constexpr int16_t W = 2;
    chart::Chart2D chart;

    void SetUp() override
    {
        MainRoadTest::SetUp();
        TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
        recorder::setLocale({});
        ScrollTM::InstallCursorSteps();
        datalist::ResetDataListSlots();
    }
    void TearDown() override
    {
        datalist::ResetDataListSlots();
        MainRoadTest::TearDown();
    }
    // Records 1..records (point p = record p, X = p - 1), interval in ms, start 2024-01-05 08:00.
    void make(int channels, int32_t records, const std::function<double(int c, int32_t p)>& value,
              int32_t intervalMs = 1000, int decimals = 2)
    {
        TrendWindowData& d = TrendData(W);
        d.ChannelCount = int16_t(channels);
        d.RecordCount = records;
        d.SampleInterval = intervalMs;
        platform::oaFromParts(2024, 1, 5, 8, 0, 0, d.StartTime);
        d.StartMsec = 0;
        d.YAxisMode = 0;
        d.CurrentTurn = 1;
        d.AlarmStates.Reset(channels, records, 4);
        d.vaSpread1.SetMaxCols(2 * channels + 1);
        d.vaSpread1.SetMaxRows(records);
        for (int c = 1; c <= channels; ++c) {
            d.ChannelTable.SetTag(c, QStringLiteral("CH%1").arg(c));
            d.ChannelTable.SetUnit(c, c == 1 ? QStringLiteral("degC") : QString());
            d.PenSettings.Decimals[size_t(c)] = int16_t(decimals);
            d.PenSettings.ScaleLow[size_t(c)] = QStringLiteral("0");
            d.PenSettings.ScaleHigh[size_t(c)] = QStringLiteral("200");
            d.PenSettings.SourceA[size_t(c)] = int16_t(c);
            d.PenSettings.PenOn[size_t(c)] = 1; // each pen on, as a load's pen table leaves it
        }
        chart.setSeriesCount(channels + 2);
        std::vector<double> y(static_cast<size_t>(records));
        for (int c = 1; c <= channels; ++c) {
            for (int32_t p = 1; p <= records; ++p)
                y[size_t(p - 1)] = value(c, p);
            chart.series(c).setImplicitX(true);
            chart.series(c).setYValues(y.data(), records);
        }
        for (int s = channels + 1; s <= channels + 2; ++s)
            chart.series(s).setDisplay(chart::Hide);
    }
    datalist::ListSource source() { return datalist::SourceOf(W, chart); }
    std::vector<int32_t> rows(int model, const clsDataListFilter& f = clsDataListFilter())
    {
        clsDataListIndexCollection index;
        datalist::BuildRowIndex(index, model, f, source());
        return index.Items();
    }
};
