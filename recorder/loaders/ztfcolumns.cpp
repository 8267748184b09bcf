/*
 * Turns the records of a ZTF file into grid columns, shared out by column over several threads.
 * The plan maps each grid column to a channel and a value slot; the decoder follows it to fill
 * cell and alarm buffers, which are packed into one pair per column. PrepareZtfColumnSeries needs
 * those finished pairs to work out the chart series and alarm states. No column belongs to two
 * parts, so each worker writes only to its own columns.
 */
#include "recorder/loaders/ztfcolumns.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace recorder {

namespace {

// Runs part(q0, q1) over the columns 0 .. columns - 1 shared out over up to `threads` threads,
// this one and others of its own, joined before it returns; a part's exception is thrown here.
template <class Part> void runParts(int threads, size_t columns, const Part& part)
{
    // There are never more parts than columns, and there is one part even for no columns. Ten
    // columns in four parts give 0-2, 2-5, 5-7 and 7-10, each end excluded.
    const size_t parts = std::clamp<size_t>(size_t(std::max(threads, 1)), 1, std::max<size_t>(columns, 1));
    std::vector<std::thread> helpers;
    std::vector<std::exception_ptr> failed(parts);
    auto run = [&](size_t p) {
        try {
            part(columns * p / parts, columns * (p + 1) / parts);
        } catch (...) {
            // An exception leaving a thread would end the program, so it waits in the part's own
            // slot until the joins are done.
            failed[p] = std::current_exception();
        }
    };
    for (size_t p = 1; p < parts; ++p) {
        try {
            helpers.emplace_back(run, p);
        } catch (...) {
            run(p); // no thread to be had: this one does the part
        }
    }
    run(0);
    // The helpers use this frame's locals, so they are joined before an exception is thrown on; of
    // several failures the lowest part's is the one thrown.
    for (std::thread& t : helpers)
        t.join();
    for (const std::exception_ptr& e : failed)
        if (e)
            std::rethrow_exception(e);
}

// A pair's value column read as numbers, as the grid reads it once it holds the pair.
class PairNumbers : public chart::SeriesSource {
public:
    PairNumbers(const platform::RecordStore::PackedPair& pair, int records) : pair_(pair), records_(records) {}
    int size() const override { return records_; }
    double at(int i) const override
    {
        double v;
        read(i, 1, &v);
        return v;
    }
    void read(int first, int n, double* out) const override
    {
        // One refused block turns into holes and marks the whole column as textual, and
        // PrepareZtfColumnSeries then leaves out the series worked out from it.
        if (!pair_.ReadNumbers(first, n, out, chart::Hole)) {
            textual_ = true;
            std::fill(out, out + n, chart::Hole);
        }
    }
    // A cell was met whose number only its text gives.
    bool textual() const { return textual_; }

private:
    const platform::RecordStore::PackedPair& pair_;
    int records_;
    mutable bool textual_ = false;
};

} // namespace

std::vector<ZtfColumn> ZtfColumnPlan(const ztf::ZtfHeader& h)
{
    const int32_t columns = h.twoValues() ? 2 * h.channelCount : h.channelCount;
    std::vector<ZtfColumn> cols;
    cols.reserve(size_t(std::max<int32_t>(columns, 0)));
    for (int32_t q = 0; q < columns; ++q) {
        // With two values a channel yields neighbouring columns: q = 5 is channel 2, slot 1. Only
        // slot 0 carries the alarms, so they appear once per channel.
        const int32_t c = h.twoValues() ? q / 2 : q;
        const int slot = h.twoValues() ? q % 2 : 0;
        const ztf::ChannelInfo& ch = h.channels[size_t(c)];
        cols.push_back({c, slot, slot == 0, ch.valueKind != 0, ch.decimals});
    }
    return cols;
}

// Row 0 of the buffers is record base, which lets a caller decode records 4096 to 8191 into
// buffers of 4096 rows.
void DecodeZtfColumns(const ztf::ZtfFile& f, const std::vector<ZtfColumn>& plan, const AlarmByteCodes& codes,
                      int32_t k0, int32_t k1, int32_t base, platform::RecordCell* const* values,
                      uint16_t* const* alarms)
{
    const size_t columns = plan.size();
    for (int32_t k = k0; k < k1; ++k)
        for (size_t q = 0; q < columns; ++q) {
            const ZtfColumn& col = plan[q];
            const ztf::RawSample s = f.sample(k, col.channel);
            const uint16_t w = s.word[col.slot];
            // The same 16 bits are passed on unsigned or signed by the channel's kind: 0xFFFF goes
            // on as 65535 or as -1.
            values[q][size_t(k - base)] = col.word ? platform::RecordCell::sampleWord(w, col.decimals)
                                                   : platform::RecordCell::sampleCode(int16_t(w), col.decimals);
            alarms[q][size_t(k - base)] = col.alarms ? codes.code(s.alarm12, s.alarm34) : platform::alarmcell::kEmpty;
        }
}

DecodedZtfColumns DecodeAllZtfColumns(const ztf::ZtfFile& f, int threads, const std::atomic<bool>* abandoned)
{
    DecodedZtfColumns d;
    d.records = std::max<int32_t>(f.header().data.count, 0);
    d.plan = ZtfColumnPlan(f.header());
    const size_t columns = d.plan.size();
    d.pairs.resize(columns);
    for (platform::RecordStore::PackedPair& p : d.pairs)
        p.reserve(d.records);
    const AlarmByteCodes codes;
    // The columns shared out over the threads; each decodes a few thousand records of its own
    // columns at a time into small columns, then packs them.
    auto part = [&](size_t q0, size_t q1) {
        constexpr int32_t kChunk = 4096;
        const std::vector<ZtfColumn> plan(d.plan.begin() + std::ptrdiff_t(q0), d.plan.begin() + std::ptrdiff_t(q1));
        std::vector<std::vector<platform::RecordCell>> values(plan.size(), std::vector<platform::RecordCell>(kChunk));
        std::vector<std::vector<uint16_t>> alarms(plan.size(), std::vector<uint16_t>(kChunk));
        std::vector<platform::RecordCell*> v(plan.size());
        std::vector<uint16_t*> a(plan.size());
        for (size_t q = 0; q < plan.size(); ++q) {
            v[q] = values[q].data();
            a[q] = alarms[q].data();
        }
        for (int32_t k0 = 0; k0 < d.records; k0 += kChunk) {
            // The flag is tested once per chunk; the exception passes through runParts to the
            // caller, so a half-filled result is never returned.
            if (abandoned && abandoned->load(std::memory_order_relaxed))
                throw DecodeAbandoned();
            const int32_t n = std::min(kChunk, d.records - k0);
            DecodeZtfColumns(f, plan, codes, k0, k0 + n, k0, v.data(), a.data());
            for (size_t q = 0; q < plan.size(); ++q)
                d.pairs[q0 + q].append(a[q], v[q], n);
        }
    };
    runParts(threads, columns, part);
    return d;
}

void PrepareZtfColumnSeries(DecodedZtfColumns& d, int threads, const std::atomic<bool>* abandoned)
{
    std::vector<std::optional<chart::PreparedSeries>> prepared(d.pairs.size());
    AlarmStates states;
    states.Reset(int32_t(d.pairs.size()), d.records, kAheadAlarmLevels);
    // One char per column, because neighbouring flags in a packed bool vector share bytes and the
    // threads would race on them.
    std::vector<char> statesFilled(d.pairs.size(), 0);
    // A channel series over the records: X is the record's index.
    auto part = [&](size_t q0, size_t q1) {
        for (size_t q = q0; q < q1; ++q) {
            statesFilled[q] = FillAlarmStatesOfPair(d.pairs[q], int32_t(q + 1), kAheadAlarmLevels, states) ? 1 : 0;
            auto source = std::make_shared<PairNumbers>(d.pairs[q], d.records);
            chart::ChartSeries series;
            series.setImplicitX(true);
            series.setYSource(source);
            const bool done = series.prepareAll([abandoned] { return !(abandoned && abandoned->load(std::memory_order_relaxed)); });
            if (!done)
                throw DecodeAbandoned();
            if (!source->textual())
                prepared[q] = series.prepared();
        }
    };
    // Unlike the decode, an abandoned preparation ends quietly: d keeps its decoded pairs, and
    // neither the series nor the alarm states are stored.
    try {
        runParts(threads, d.pairs.size(), part);
    } catch (const DecodeAbandoned&) {
        return;
    }
    d.prepared = std::move(prepared);
    // The alarm states are handed over for the whole file or not at all: one column that could not
    // be filled drops them.
    if (std::find(statesFilled.begin(), statesFilled.end(), 0) == statesFilled.end())
        d.alarmStates = std::move(states);
}

} // namespace recorder
