// The search over 1 channel x 3,600,000 records and 372 channels x 9,677 records, every kind
// that walks records, with few hits and with every record a hit: run time and bytes a hit;
// then the first screen of a hit list of every record. Aims: under 200 ms with few hits, under
// 400 ms and at most 16 bytes a hit when all hit, first screen under 100 ms.
#include "tools/hittexts.h"
#include "tools/searchrun.h"
#include "tools/ui/hitlistmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <vector>

using namespace search;

namespace {

// Values held as the chart holds them: one double a point.
struct Window : SearchSource {
    // Outer index is the channel, inner the record, both from 0, while the interface counts both
    // from 1; Y() takes one off each.
    std::vector<std::vector<double>> v;
    int32_t records = 0;
    int32_t RecordCount() const override { return records; }
    int16_t ChannelCount() const override { return int16_t(v.size()); }
    bool Circular() const override { return false; }
    int32_t CurrentTurn() const override { return 1; }
    double Y(int j, int k) const override { return v[size_t(j - 1)][size_t(k - 1)]; }
    double X(int, int k) const override { return k - 1; }
    bool Shown(int) const override { return true; }
    // Scans the whole channel at every call and keeps nothing, so each call made during a search
    // counts in its time. A channel must hold at least one record, since the iterator is
    // dereferenced unchecked. Kinds other than 1 and 2 get a fixed 50, the value of the flat
    // window.
    double Statistic(int j, int kind) const override
    {
        const auto& s = v[size_t(j - 1)];
        switch (kind) {
        case 1: return *std::max_element(s.begin(), s.end());
        case 2: return *std::min_element(s.begin(), s.end());
        default: return 50;
        }
    }
    double PercentToValue(double x, int) const override { return x; }
    double PercentToSpan(double x, int) const override { return x; }
    int AlarmLevels() const override { return 4; }
    // Depends on the record alone, not on the values or the channel: 3,600,000 records hold 3,600
    // alarms at level 1, in the flat window too.
    uint8_t AlarmState(int level, int32_t record, int) const override { return level == 1 && record % 1000 == 0; }
    int32_t MarkerPos(int) const override { return 0; }
    int32_t CalcRange(int) const override { return -1; }
    void CopySpan(int32_t, int32_t) override {}
    int LabelCount() const override { return 0; }
    LabelView Label(int) const override { return {}; }
    // Both texts are ignored and each time resolves to index 0, which is why run() can pass "x"
    // and "y" as date and time.
    int32_t SampleIndex(const QString&, const QString&) const override { return 0; }
    void SampleTime(int32_t index, QString& date, QString& time) const override
    {
        date = QStringLiteral("2024/06/01");
        time = QString::number(index);
    }
    int16_t FormatCode(int) const override { return 0; }
    QString StatusText(int32_t, int) const override { return {}; }
};

// With flat set, every value is 50.0, which is at once the channel's largest, its smallest, its
// fixed average and the typed value that run() looks for.
Window make(int channels, int32_t records, bool flat)
{
    Window w;
    w.records = records;
    w.v.resize(size_t(channels));
    for (int c = 0; c < channels; ++c) {
        w.v[size_t(c)].resize(size_t(records));
        for (int32_t r = 0; r < records; ++r)
            w.v[size_t(c)][size_t(r)] = flat ? 50.0 : 50.0 + double((r * 7919 + c) % 1000) / 10.0;
    }
    return w;
}

void run(const char* name, Window& w)
{
    struct K {
        const char* what;
        Conditions c;
    };
    Conditions value = {};
    value.kind = Value;
    value.option = 0;
    value.text1 = QStringLiteral("50");
    Conditions alarm = {};
    alarm.kind = Alarm;
    Conditions times = {};
    times.kind = Time;
    times.option = 1;
    times.date1 = QStringLiteral("x");
    times.time1 = QStringLiteral("y");
    // Entries 1 and 2 get their kind by position just below, so the order matters. Entry 0 sets no
    // kind and relies on a default Conditions being the search for the largest.
    K kinds[] = {{"largest", {}}, {"smallest", {}}, {"average", {}}, {"typed value", value}, {"alarm", alarm}, {"time from", times}};
    kinds[1].c.kind = Smallest;
    kinds[2].c.kind = Average;
    kinds[2].c.option = 0;
    for (K& k : kinds) {
        // The choices are the channels from 0, then one more for all of them: 372 channels give
        // 373 choices, and number 372 means every channel.
        k.c.choiceCount = w.ChannelCount() + 1;
        k.c.choice = w.ChannelCount(); // every channel
        QElapsedTimer t;
        t.start();
        const Result r = RunSearch(k.c, w);
        const double ms = t.nsecsElapsed() / 1e6;
        // Counts the capacity, not the size, so room left over from growth is charged to the hits:
        // 3,000 hits of 12 bytes in room for 4,000 would show as 16.0. No hits gives 0 instead of
        // a division by zero.
        const double bytes = r.hits.empty() ? 0 : double(r.hits.capacity() * sizeof(Hit)) / double(r.hits.size());
        std::printf("  %-32s %-12s %8.1f ms  %9zu hits  %5.1f bytes a hit\n", name, k.what, ms, r.hits.size(), bytes);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("search (aims: few hits < 200 ms; every record a hit < 400 ms and <= 16 bytes a hit)\n");
    {
        // The block frees both one-channel windows, 28.8 MB of values each, before the 372-channel
        // ones are built.
        Window few = make(1, 3'600'000, false);
        run("1 x 3,600,000, few hits", few);
        Window all = make(1, 3'600'000, true);
        run("1 x 3,600,000, every record", all);
    }
    {
        Window few = make(372, 9'677, false);
        run("372 x 9,677, few hits", few);
        Window all = make(372, 9'677, true);
        run("372 x 9,677, every record", all);

        Conditions c;
        c.kind = Largest;
        c.choiceCount = 373;
        c.choice = 372;
        // Run before the clock starts, so the screen time below leaves the search out. All
        // 3,599,844 values tie for the largest.
        const Result r = RunSearch(c, all);
        QTableView view;
        view.resize(500, 200);
        HitListModel model;
        QElapsedTimer t;
        t.start();
        // HitTexts is given the addresses of r and all; both are declared before the model and so
        // outlive it.
        model.Reset(HitTexts(&r, &all));
        view.setModel(&model);
        view.show();
        // Showing the view only queues its painting; handling the events here brings the first
        // paint into the measured time.
        QApplication::processEvents();
        std::printf("hit list of %zu hits: first screen %.1f ms (aim < 100)\n", r.hits.size(), t.nsecsElapsed() / 1e6);
    }
    return 0;
}
