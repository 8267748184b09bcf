#pragma once
// What the header readers make of a file's first bytes as a file of one family, for the tests
// and fuzzers that feed them damaged or cut headers: both readers may throw, neither may read
// outside the bytes.
#include "recorder/detect/filedetect.h"
#include "recorder/detect/headersource.h"

#include <QString>
#include <exception>

namespace testsupport {

struct HeaderProbe {
    int32_t records = -1; // the summary's record count; -1 when it gave none
    int16_t channels = 0;
};

// The summary (DND's own reader for "DND") and the channel count of `src` as a file of family
// `ext`, a reader that throws leaving its figure as it was.
inline HeaderProbe probeHeader(const QString& ext, recorder::detect::HeaderSource& src)
{
    HeaderProbe p;
    etc::RecorderSeconds start = 0;
    int16_t msec = 0;
    int32_t interval = 0;
    try {
        if (ext == u"DND")
            recorder::detect::SummarizeDndHeader(src, start, msec, interval, p.records);
        else
            recorder::detect::SummarizeDataHeader(ext, src, start, msec, interval, p.records);
    } catch (const std::exception&) {
    }
    try {
        recorder::detect::CountChannels(ext, src, p.channels);
    } catch (const std::exception&) {
    }
    return p;
}

} // namespace testsupport
