#pragma once
// A window's set-up data without a window: grid, tables, chart and a host that records calls.
#include "platform/chart/chart2d.h"
#include "platform/grid/recordstore.h"
#include "recorder/loaders/channeltables.h"
#include "shell/globals.h"
#include "trend/window/chartsetup/chartdataset.h"

#include <QString>
#include <memory>
#include <vector>

struct RecordingHost : chartsetup::ChartSetupHost {
    struct Level0 { int32_t first, last; double ymin, ymax; };
    std::vector<Level0> level0;
    std::vector<int> zooms;
    int cancelAfterPolls = -1; // the poll that reports a cancel (1-based); -1 never
    int polls = 0;
    int resets = 0;
    int comboChanges = 0;
    bool hasBackup = false;
    chartsetup::MultiScaleBackupRecord backup;
    QString caption = QStringLiteral("old");

    bool PollLoadCancel() override { return ++polls == cancelAfterPolls; }
    bool ReadMultiScale(chartsetup::MultiScaleBackupRecord& r) override
    {
        if (hasBackup)
            r = backup;
        return hasBackup;
    }
    void SetZoomLevel0(int32_t f, int32_t l, double a, double b) override { level0.push_back({f, l, a, b}); }
    void SetZoom(int16_t level) override { zooms.push_back(level); }
    void ResetTrendWindow() override { ++resets; }
    void SetCaption(const QString& t) override { caption = t; }
    void ComboChanged() override { ++comboChanges; }
};

struct SetupFixture {
    platform::RecordStore grid;
    recorder::ChannelTable channels;
    std::unique_ptr<chartsetup::PenSettingsRecord> pens = std::make_unique<chartsetup::PenSettingsRecord>();
    chartsetup::MultiScaleRecord multi;
    std::unique_ptr<chartsetup::ChartSetupState> state = std::make_unique<chartsetup::ChartSetupState>();
    chart::Chart2D trend{0};
    RecordingHost host;
    chartsetup::ChartSetupContext c;

    // `cells[ch - 1][r - 1]` is the value text of record r of channel ch.
    explicit SetupFixture(const std::vector<std::vector<QString>>& cells = {}, int16_t w = 1)
    {
        const int nch = int(cells.size());
        const int records = nch ? int(cells[0].size()) : 0;
        grid.GrowTo(records, 2 * nch);
        for (int ch = 1; ch <= nch; ++ch)
            for (int r = 1; r <= records; ++r)
                if (!cells[size_t(ch - 1)][size_t(r - 1)].isEmpty())
                    grid.SetText(2 * ch, r, cells[size_t(ch - 1)][size_t(r - 1)]);
        for (int p = 0; p <= chartsetup::kPens; ++p) {
            pens->ScaleLow[size_t(p)] = QStringLiteral("1E+308");
            pens->ScaleHigh[size_t(p)] = QStringLiteral("-1E+308");
        }
        for (int ch = 1; ch <= chartsetup::kPens; ++ch)
            channels_tag(ch, QStringLiteral("CH%1").arg(ch));
        chartsetup::StoreDefaultPens(*pens, nch);
        G.OpenFileCount = 1;
        G.Windows[w].WindowFileName = QStringLiteral("/data/file.ztf");
        c.w = w;
        c.RecordCount = records;
        c.ChannelCount = nch;
        c.Grid = &grid;
        c.Channels = &channels;
        c.Pens = pens.get();
        c.MultiScale = &multi;
        c.State = state.get();
        c.Trend = &trend;
        c.Host = &host;
        trend.setSize(QSize(800, 500));
    }
    void channels_tag(int ch, const QString& t) { channels.SetTag(ch, t); }
};
