/*
 * Loads one recorder CSV file into a trend window's record store, channel tables, pen scales and
 * marker grid. The data section is read twice: the first pass counts its lines, so that limits are
 * checked and the grid is sized before window data changes, and the second pastes the cells and
 * gathers each channel's scale. The markers are read on from where the second pass stops, so that
 * order must stay. A failure or cancel after the reset leaves the earlier trend gone, and the time
 * base is written only when all else has succeeded.
 */
#include "recorder/loaders/csvload.h"

#include "platform/grid/valuetext.h"
#include "recorder/csv/clsCSV.h"
#include "recorder/loaders/ztfloader.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace recorder {

namespace {

constexpr int kMaxCsvChannels = 128;
constexpr int kMinInterval = 100;
// Ceiling of the scroll scale: 50000 records still report 32767.
constexpr int32_t kScrollLimit = 32767;
// Least time in milliseconds between two calls of the progress and poll hooks.
constexpr qint64 kPollMs = 30;
constexpr int64_t kMostDecimals = platform::valuetext::kMostDecimals;

// The value of a number field: optional blanks and sign, digits with "." before the decimals,
// an optional exponent. Locale-free: the files always write ".".
bool readNumber(std::string_view f, double& v)
{
    while (!f.empty() && f.front() == ' ')
        f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ')
        f.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so the plus is taken off by hand.
    if (!f.empty() && f.front() == '+')
        f.remove_prefix(1);
    if (f.empty() || f.front() == '+')
        return false;
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v, std::chars_format::general);
    // The parse must use up the field, so "12abc" is no number. The last test refuses "inf" and
    // "nan", which from_chars reads as values.
    return ec == std::errc() && end == f.data() + f.size() && std::isfinite(v);
}

// The decimals a number field gives its channel: the characters after its "."; a field in
// exponent form (2.5E+2, 1.25E-1) those its value takes written without an exponent (0 and 3),
// worked out from the value, not from the characters of its exponent part.
int64_t fieldDecimals(std::string_view f, double v)
{
    if (f.find_first_of("eE") != std::string_view::npos)
        return platform::valuetext::plainDecimals(v, 15);
    // Trailing zeros count: "12.50" gives 2.
    const size_t dot = f.find('.');
    return dot == std::string_view::npos ? 0 : int64_t(f.size() - dot - 1);
}

bool isStatusWord(std::string_view f)
{
    static constexpr std::array<std::string_view, 6> words{"****", "OVER", "UNDER", "RJ", "BURN", "CAL"};
    // No status word is longer than five characters; the test also keeps the copy below within its
    // buffer.
    if (f.size() > 5)
        return false;
    char up[5];
    // Upper-cases ASCII letters only, independent of the locale, so "over" matches as well.
    for (size_t i = 0; i < f.size(); ++i)
        up[i] = (f[i] >= 'a' && f[i] <= 'z') ? char(f[i] - 32) : f[i];
    const std::string_view u(up, f.size());
    return std::find(words.begin(), words.end(), u) != words.end();
}

bool ascii(std::string_view f)
{
    for (char c : f)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Per-channel scale of the values as the fields read.
struct ChannelScale {
    // Inverted at the start, so the first number read sets both limits.
    double low = 1e308, high = -1e308;
    int16_t decimals = 0;
    // The limits are kept as the file writes them, so "0.50" does not turn into "0.5".
    QString lowText, highText;
    bool lowSet = false, highSet = false;
};

CsvLoadResult fail(int reason, int64_t line = 0)
{
    CsvLoadResult r;
    r.End = CsvLoadEnd::Failed;
    r.Message = csvtext::kReadFailed;
    r.Reason = reason;
    r.Line = line;
    return r;
}

} // namespace

CsvLoadResult LoadCsvFile(clsCSV& csv, const QString& file, CsvLoadTarget& t, const CsvLoadHooks& hooks)
{
    csv.SetFileName(file);
    try {
        csv.FileOpenCSV();
    } catch (const CsvError&) {
        return fail(csvtext::kUnreadable);
    }
    // The file is given back on every way out.
    struct Closer {
        // Holds a reference, so the csv object must outlive this function's scope, which the
        // caller's ownership ensures.
        clsCSV& c;
        ~Closer() { c.FileCloseCSV(); }
    } closer{csv};
    if (csv.GetSTimeCSV() == -1)
        return fail(csvtext::kHeader, csv.LineNumber());
    int32_t interval = 0;
    // A bad start time is reported by the return value above, an unreadable interval by an
    // exception; both become a failed result here.
    try {
        interval = csv.GetIntervalCSV();
    } catch (const CsvError&) {
        return fail(csvtext::kMoment, csv.LineNumber());
    }
    if (interval < kMinInterval)
        return fail(csvtext::kInterval, csv.LineNumber());
    const int fileChannels = csv.GetChCount();
    if (fileChannels < 1)
        return fail(csvtext::kHeader, 1);

    // The data section: every line up to the first empty one (or the end).
    std::string_view line;
    csv.Rewind();
    csv.NextLine(line); // header
    int64_t n = 0;
    // Lines are only counted here; one with too few fields is found in the second pass, after the
    // reset.
    while (csv.NextLine(line) && !line.empty())
        ++n;
    int channels = fileChannels;
    // The value limit counts the channels that can be loaded, so a file with 200 channels is
    // measured as 128.
    const int64_t loadedChannels = std::min(channels, kMaxCsvChannels);
    if (n >= kMaxLoadRecords || n * loadedChannels > kMaxLoadValues) {
        CsvLoadResult r;
        r.Message = csvtext::kTooLarge;
        return r;
    }
    if (channels > kMaxCsvChannels) {
        // A missing hook counts as a refusal. The question comes before the reset, so declining
        // keeps the trend now shown.
        if (!hooks.AskChannelCut || !hooks.AskChannelCut(channels)) {
            CsvLoadResult r;
            r.End = CsvLoadEnd::Declined;
            return r;
        }
        channels = kMaxCsvChannels;
    }

    // Nothing of an earlier load stays: the store and the tables start empty.
    t.Grid.Reset();
    ResetChannelTables(t.Channels, t.QnSpans, t.Pens);
    t.Grid.ReserveRows(int(n));
    // Each channel takes two columns, for its alarm and its value. At least one row is allocated
    // even without data, while the row count set below stays 0.
    if (!t.Grid.GrowTo(int(std::max<int64_t>(n, 1)), 2 * channels))
        return fail(csvtext::kUnreadable);
    t.Grid.SetMaxRows(int(n));
    t.Grid.SetMaxCols(2 * channels);
    for (int c = 1; c <= channels; ++c) {
        t.Channels.SetTag(c, csv.GetTagName(c));
        t.Channels.SetUnit(c, csv.GetUnitName(c));
        t.Channels[c].Color = PaletteColor(int16_t((c - 1) % 12));
    }

    // Indexed by channel from 1, whereas the alarm and value arrays count from 0.
    std::vector<ChannelScale> scales(static_cast<size_t>(channels + 1));
    std::vector<std::string_view> fields;
    std::vector<uint16_t> alarms(static_cast<size_t>(channels));
    std::vector<platform::RecordCell> values(static_cast<size_t>(channels));
    std::array<char16_t, 64> wide{};
    platform::RecordPaste paste(t.Grid, 1, 0, channels);
    QElapsedTimer clock;
    clock.start();

    csv.Rewind();
    csv.NextLine(line);
    // The first pass proved that these n lines exist, so the result of NextLine is not tested.
    for (int64_t j = 1; j <= n; ++j) {
        csv.NextLine(line);
        clsCSV::SplitFields(line, fields);
        // Two fields precede the values: a file with three channels needs at least five, and
        // channel c is field c + 1.
        if (fields.size() < size_t(channels) + 2)
            return fail(csvtext::kShortLine, csv.LineNumber());
        // Alarm fields follow the file's own channels, also after the cut to 128.
        const bool withAlarms = fields.size() > size_t(2 * fileChannels + 1);
        for (int c = 1; c <= channels; ++c) {
            const std::string_view f = fields[size_t(c + 1)];
            // The offset is the file's own channel count, not the cut one: with 130 channels in
            // the file, the alarm of channel 1 is field 132.
            alarms[size_t(c - 1)] = withAlarms ? csv.AlarmCode(fields[size_t(c + 1 + fileChannels)])
                                               : platform::alarmcell::kNone;
            QString decoded;
            platform::RecordCell cell;
            // Short ASCII fields are widened in a reused buffer, which saves a decoded string per
            // cell. The decoded text then stays null, and the scale code below relies on that to
            // tell the two paths apart.
            if (f.size() <= wide.size() && ascii(f)) {
                for (size_t i = 0; i < f.size(); ++i)
                    wide[i] = char16_t(static_cast<unsigned char>(f[i]));
                cell = t.Grid.CellOfText(QStringView(wide.data(), qsizetype(f.size())));
            } else {
                decoded = clsCSV::Decode(f);
                cell = t.Grid.CellOfText(decoded);
            }
            values[size_t(c - 1)] = cell;
            ChannelScale& s = scales[size_t(c)];
            double v = 0;
            if (readNumber(f, v)) {
                if (v < s.low) {
                    s.low = v;
                    s.lowText = decoded.isNull() ? QString::fromLatin1(f.data(), qsizetype(f.size())) : decoded;
                    s.lowSet = true;
                }
                if (v > s.high) {
                    s.high = v;
                    s.highText = decoded.isNull() ? QString::fromLatin1(f.data(), qsizetype(f.size())) : decoded;
                    s.highSet = true;
                }
                // The count only grows, and it is capped while still 64 bits wide, before the cast
                // to int.
                if (const int64_t d = fieldDecimals(f, v); d > s.decimals)
                    s.decimals = int16_t(platform::valuetext::valueDecimals(int(std::min<int64_t>(d, kMostDecimals))));
            } else if (isStatusWord(f)) {
                // A status word replaces the limits gathered so far with 0 to 100. Later numbers
                // can still widen them: a 250 after OVER gives 0 to 250.
                s.low = 0;
                s.high = 100;
                s.lowText = QStringLiteral("0");
                s.highText = QStringLiteral("100");
                s.lowSet = s.highSet = true;
                s.decimals = 1;
            }
        }
        paste.addRecord(alarms.data(), values.data());
        // The clock is read on every 64th record only, to keep its cost out of the loop. The load
        // fills the first half of the progress: record 320 of 640 reports 25.
        if ((j & 63) == 0 && clock.elapsed() >= kPollMs) {
            if (hooks.Progress)
                hooks.Progress(double(j) / double(n) * 50.0);
            if (hooks.Poll && hooks.Poll()) {
                CsvLoadResult r;
                r.End = CsvLoadEnd::Cancelled;
                return r;
            }
            clock.restart();
        }
    }
    paste.finish();
    for (int c = 1; c <= channels; ++c) {
        const ChannelScale& s = scales[size_t(c)];
        // A channel without a number or status word keeps the unset limits from
        // ResetChannelTables.
        if (s.lowSet)
            t.Pens.ScaleLow[size_t(c)] = s.lowText;
        if (s.highSet)
            t.Pens.ScaleHigh[size_t(c)] = s.highText;
        t.Pens.Decimals[size_t(c)] = s.decimals;
    }
    if (hooks.Progress)
        hooks.Progress(50.0);

    // The marker section: the empty line, two lines skipped, then a marker a line.
    const int startMsec = csv.StartTenths() * 100;
    // Runs even when the file has no marker section, so markers of an earlier load do not stay.
    if (hooks.ResetMarkers)
        hooks.ResetMarkers();
    // The second pass stopped right before the empty line. If the file ends at any of these steps,
    // it has no markers, which is no error.
    if (csv.NextLine(line) && line.empty() && csv.NextLine(line) && csv.NextLine(line)) {
        while (csv.NextLine(line) && !line.empty()) {
            clsCSV::SplitFields(line, fields);
            if (fields.size() < 3)
                return fail(csvtext::kMarkerLine, csv.LineNumber());
            const std::string_view time = fields[1];
            const size_t dot = time.find('.');
            // Only a single dot separates tenths. A time such as 12.30.45 is passed on whole, with
            // the start time's milliseconds.
            const bool frac = dot != std::string_view::npos && time.find('.', dot + 1) == std::string_view::npos;
            const std::string_view clock = frac ? time.substr(0, dot) : time;
            const QString moment = clsCSV::Decode(fields[0]) + u' ' + clsCSV::Decode(clock);
            int msec = startMsec;
            if (frac) {
                int tenths = 0;
                const std::string_view digits = time.substr(dot + 1);
                const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), tenths);
                // The fraction counts tenths: ".7" becomes 700 ms, while ".75" fails the load.
                if (ec != std::errc() || end != digits.data() + digits.size() || tenths < 0 || tenths > 9)
                    return fail(csvtext::kMoment, csv.LineNumber());
                msec = tenths * 100;
            }
            if (hooks.AddMarker)
                hooks.AddMarker(moment, msec, clsCSV::Decode(fields[2]), 5);
        }
    }

    t.TimeBase.StartTime = etc::SecondsToDate(csv.StartSeconds());
    t.TimeBase.StartMsec = int16_t(startMsec);
    t.TimeBase.SampleInterval = interval;
    csv.SetDataCount(int32_t(n));
    // The closer runs again on return, so FileCloseCSV is called twice after a successful load and
    // has to bear that.
    csv.FileCloseCSV();

    CsvLoadResult r;
    r.End = CsvLoadEnd::Loaded;
    r.RecordCount = int32_t(n);
    r.ChannelCount = channels;
    r.ScrollScale = int32_t(std::min<int64_t>(n, kScrollLimit));
    return r;
}

} // namespace recorder
