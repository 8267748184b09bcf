/*
 * Fills the program's own data record for one window number with known cell texts, pens and tags,
 * and ties it to a local chart and a recording host, so that set-up functions can run through the
 * context `c` without a window. What they ask of the host lands in its counters and lists, which a
 * test reads afterwards. The record and `G` outlive the fixture, so two fixtures with one number
 * share the same data.
 */
#pragma once
// A window's set-up data without a window: the window data of number 1, a chart and a host that
// records what the set-up asked of the window.
#include "platform/chart/chart2d.h"
#include "common/globals.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/trendwindowdata.h"

#include <QString>
#include <vector>

struct RecordingHost : chartsetup::ChartSetupHost {
    struct Level0 { int32_t first, last; double ymin, ymax; };
    TrendWindowData* d = nullptr;
    std::vector<Level0> level0; // level 0 of the zoom history at each SetZoom(0)
    std::vector<int> zooms;
    int cancelAfterPolls = -1;  // the poll that reports a cancel (1-based); -1 never
    int polls = 0;
    int resets = 0;
    int comboChanges = 0;
    bool hasBackup = false;
    MultiScaleBackupRecord backup;
    QString caption = QStringLiteral("old");

    // Compared for equality: with 3, polls one and two return false, the third true, the fourth
    // false again.
    bool PollLoadCancel() override { return ++polls == cancelAfterPolls; }
    bool ReadMultiScale(MultiScaleBackupRecord& r) override
    {
        if (hasBackup)
            r = backup;
        return hasBackup;
    }
    void SetZoom(int16_t level) override
    {
        zooms.push_back(level);
        // Copies the ranges at the moment of the call, as later steps may change them; `d` must be
        // set by then.
        if (level == 0)
            level0.push_back({d->TimeAxis.Range(0, 1), d->TimeAxis.Range(0, 2), d->TimeAxis.Axis(0, 1), d->TimeAxis.Axis(0, 2)});
    }
    void ResetTrendWindow() override { ++resets; }
    void SetCaption(const QString& t) override { caption = t; }
    void ComboChanged() override { ++comboChanges; }
};

struct SetupFixture {
    TrendWindowData& d;
    chart::Chart2D trend{0};
    RecordingHost host;
    chartsetup::ChartSetupContext c;

    // `cells[ch - 1][r - 1]` is the value text of record r of channel ch.
    explicit SetupFixture(const std::vector<std::vector<QString>>& cells = {}, int16_t w = 1)
        : d(TrendData(w))
    {
        // Clears what an earlier test left in the shared record.
        d = TrendWindowData{};
        d.WindowNo = w;
        const int nch = int(cells.size());
        // The first channel sets the count, so every other channel needs at least as many texts.
        const int records = nch ? int(cells[0].size()) : 0;
        d.vaSpread1.GrowTo(records, 2 * nch);
        // Channel 3, record 1 is cells[2][0] and goes to column 6; an empty text is not written.
        for (int ch = 1; ch <= nch; ++ch)
            for (int r = 1; r <= records; ++r)
                if (!cells[size_t(ch - 1)][size_t(r - 1)].isEmpty())
                    d.vaSpread1.SetText(2 * ch, r, cells[size_t(ch - 1)][size_t(r - 1)]);
        // A low above its high stands for an unset scale.
        for (int p = 0; p <= chartsetup::kPens; ++p) {
            d.PenSettings.ScaleLow[size_t(p)] = QStringLiteral("1E+308");
            d.PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("-1E+308");
        }
        for (int ch = 1; ch <= chartsetup::kPens; ++ch)
            d.ChannelTable.SetTag(ch, QStringLiteral("CH%1").arg(ch));
        d.RecordCount = records;
        d.ChannelCount = int16_t(nch);
        StoreDefaultPens(d);
        G.OpenFileCount = 1;
        G.Windows[w].WindowFileName = QStringLiteral("/data/file.ztf");
        // These pointers lead into this object, so a copied fixture would still drive the
        // original's chart and host.
        host.d = &d;
        c.w = w;
        c.D = &d;
        c.Trend = &trend;
        c.Host = &host;
        trend.setSize(QSize(800, 500));
    }
    PenSettingsRecord& pens() { return d.PenSettings; }
    MultiScaleTableRecord& multi() { return d.MultiScaleTable; }
    chartsetup::ChartSetupState& state() { return d.ChartSetup; }
};
