#pragma once
// A channel series' values read straight from the window's record store, so the chart holds no
// copy of them: the value cell's number (a hole where it has none), and in percent mode the
// percent of the pen's scale. A pen that is off has no value at all (all holes), as the pen
// dialog's own pass gives it: it draws nothing and its readout shows the missing-value text.
#include "platform/chart/chartseries.h"
#include "platform/grid/recordstore.h"
#include "trend/window/chartsetup/setuptypes.h"

#include <algorithm>
#include <cmath>

namespace chartsetup {

class StoreChannelSource : public chart::SeriesSource {
public:
    struct Percent {
        bool active = false;
        double low = 0, high = 0;
    };
    StoreChannelSource(const platform::RecordStore& store, int channel, int records, bool on, Percent percent)
        : store_(store), col_(2 * channel), records_(records), on_(on), percent_(percent)
    {
    }
    int size() const override { return records_; }
    double at(int i) const override
    {
        double v;
        read(i, 1, &v);
        return v;
    }
    void read(int first, int n, double* out) const override
    {
        if (on_)
            store_.ReadNumbers(col_, first + 1, n, out, kHole);
        else
            std::fill(out, out + n, kHole);
        if (!percent_.active)
            return;
        for (int k = 0; k < n; ++k) {
            const double v = out[k];
            if (v == kHole)
                continue;
            const double r = (v - percent_.low) / (percent_.high - percent_.low) * 100;
            out[k] = std::isfinite(r) ? r : v;
        }
    }

private:
    const platform::RecordStore& store_;
    int col_, records_;
    bool on_;
    Percent percent_;
};

} // namespace chartsetup
