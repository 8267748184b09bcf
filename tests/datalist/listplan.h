#pragma once
// The file the data-list window tests open.
#include "tests/gen/ztfgen.h"

#include <functional>

// `channels` fixed-point channels "TAG1".. (degC, channel 2 without a unit) of instrument "REC",
// a record a second from 2024-01-05 08:00:00: `records` records of sample(r, c) (both from 0).
inline gen::ZtfPlan listPlan(int channels, int32_t records, std::function<gen::Sample(int32_t r, int32_t c)> sample)
{
    gen::ZtfPlan s;
    s.setStart(2024, 1, 5, 8, 0, 0);
    s.interval = 10; // one second
    s.instrumentName = QStringLiteral("REC");
    gen::addFixedChannels(s, channels, QStringLiteral("TAG"));
    s.channels[1].unit.clear();
    s.setRecords(records, std::move(sample));
    return s;
}
