// Sets a window up from arbitrary cell texts, pen scales, decimals, multi-scale and mark flags,
// then runs the automatic scales, the Y-axis feed, a channel choice and a zoom range on it. The
// set-up must finish, keep one series a channel plus the auxiliary ones and bound the labels.
#include "platform/chart/chart2d.h"
#include "common/globals.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/trendwindowdata.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

// The chart's font look-ups keep fontconfig's caches for the life of the process: not ours to
// free (the same for the header-code target).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t byte() { return n ? (--n, *p++) : 0; }
    // A short text from an alphabet of number and status characters.
    QString text()
    {
        static const char alphabet[] = "0123456789.-+E ,xOVERN.DAT";
        const int len = byte() % 9;
        QString t;
        for (int i = 0; i < len; ++i)
            t += QLatin1Char(alphabet[byte() % (sizeof(alphabet) - 1)]);
        return t;
    }
};

QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "fuzz_chartsetup";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication a(argc, argv);
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    app();
    Reader in{data, size};
    auto d = std::make_unique<TrendWindowData>();
    const int channels = 1 + in.byte() % 6;
    const int records = in.byte() % 40;
    d->ChannelCount = int16_t(channels);
    d->RecordCount = records;
    d->vaSpread1.GrowTo(records, 2 * channels);
    for (int ch = 1; ch <= channels; ++ch) {
        d->PenSettings.ScaleLow[size_t(ch)] = in.text();
        d->PenSettings.ScaleHigh[size_t(ch)] = in.text();
        d->PenSettings.Decimals[size_t(ch)] = int16_t(int8_t(in.byte()));
        d->PenSettings.ValueKind[size_t(ch)] = in.byte() & 1;
        d->MultiScaleTable.Entries[size_t(ch)].Low = in.text();
        d->MultiScaleTable.Entries[size_t(ch)].High = in.text();
        d->ChannelTable.SetTag(ch, in.text());
        for (int r = 1; r <= records; ++r)
            d->vaSpread1.SetText(2 * ch, r, in.text());
    }
    const uint8_t flags = in.byte();
    d->MultiScaleTable.SelectShown = (flags & 1) ? -1 : 0;
    d->MarkTable.HasMarks = (flags & 2) ? -1 : 0;
    d->TimeAxis.RecordXScale = 1 + (flags >> 6);
    G.OpenFileCount = 1;

    chart::Chart2D trend(0);
    trend.setSize(QSize(400, 300));
    chartsetup::ChartSetupContext c;
    c.D = d.get();
    c.Trend = &trend;
    if (chartsetup::ChartDataSet(c) != -1)
        std::abort();
    if (trend.seriesCount() != channels + chartsetup::kAuxSeries)
        std::abort();
    yaxes::AutoScaleRange(c);
    yaxes::ScaleSetAfterLoad(c);
    d->ChartSetup.Combo.ListIndex = in.byte() % (channels + 2);
    chartsetup::Combo1_Click(c);
    const double a = double(int8_t(in.byte())), b = double(int8_t(in.byte()));
    chartsetup::ApplyZoomYRange(c, a, b, int16_t(in.byte() % 3));
    for (chart::AxisId id : {chart::AxisId::Y, chart::AxisId::Y2})
        if (trend.axis(id).valueLabelCount() > 5000)
            std::abort();
    if (trend.isBatched())
        std::abort();
    return 0;
}
