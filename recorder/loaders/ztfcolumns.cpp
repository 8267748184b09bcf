#include "recorder/loaders/ztfcolumns.h"

namespace recorder {

std::vector<ZtfColumn> ZtfColumnPlan(const ztf::ZtfHeader& h)
{
    const int32_t columns = h.twoValues() ? 2 * h.channelCount : h.channelCount;
    std::vector<ZtfColumn> cols;
    cols.reserve(size_t(std::max<int32_t>(columns, 0)));
    for (int32_t q = 0; q < columns; ++q) {
        const int32_t c = h.twoValues() ? q / 2 : q;
        const int slot = h.twoValues() ? q % 2 : 0;
        const ztf::ChannelInfo& ch = h.channels[size_t(c)];
        cols.push_back({c, slot, slot == 0, ch.valueKind != 0, ch.decimals});
    }
    return cols;
}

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
            values[q][size_t(k - base)] = col.word ? platform::RecordCell::sampleWord(w, col.decimals)
                                                   : platform::RecordCell::sampleCode(int16_t(w), col.decimals);
            alarms[q][size_t(k - base)] = col.alarms ? codes.code(s.alarm12, s.alarm34) : platform::alarmcell::kEmpty;
        }
}

DecodedZtfColumns DecodeAllZtfColumns(const ztf::ZtfFile& f)
{
    DecodedZtfColumns d;
    d.records = std::max<int32_t>(f.header().data.count, 0);
    d.plan = ZtfColumnPlan(f.header());
    const size_t columns = d.plan.size();
    d.values.assign(columns, std::vector<platform::RecordCell>(size_t(d.records)));
    d.alarms.assign(columns, std::vector<uint16_t>(size_t(d.records)));
    std::vector<platform::RecordCell*> v(columns);
    std::vector<uint16_t*> a(columns);
    for (size_t q = 0; q < columns; ++q) {
        v[q] = d.values[q].data();
        a[q] = d.alarms[q].data();
    }
    DecodeZtfColumns(f, d.plan, AlarmByteCodes(), 0, d.records, 0, v.data(), a.data());
    return d;
}

} // namespace recorder
