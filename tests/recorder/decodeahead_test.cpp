// The start-up file decoded ahead of its load: the grid it leaves is the one the load leaves by
// itself, cell for cell, a file the decoder refuses fails as it does without it, and a file its
// header refuses is read no further.
#include "platform/files.h"
#include "platform/chart/chartseries.h"
#include "recorder/loaders/preread.h"
#include "recorder/loaders/ztfloader.h"
#include "recorder/ztf/ztflayout.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/recorder/ztfloadhost.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace recorder;

namespace {

struct LangTexts : RecorderEnvGuard {
    LangTexts()
    {
        setLangCellReader([](int, int row) { return QStringLiteral("<%1>").arg(row - 1); });
    }
};

const etc::RecorderSeconds kT0 = gen::recorderSeconds(2024, 3, 1, 12, 0, 0);

// Fixed-point and SampleWord channels, status words among the values, alarms of every level.
gen::ZtfPlan plan(int channels, int records, int32_t kind, gen::Layout layout, int decimals = 1)
{
    gen::ZtfPlan s;
    s.layout = layout;
    s.dataKind = kind;
    s.start = kT0;
    s.interval = 10;
    s.instrumentName = QStringLiteral("AHEAD");
    for (int c = 0; c < channels; ++c)
        s.addChannel(c % 3 == 2 ? gen::ChannelPlan::word(QStringLiteral("W%1").arg(c), QStringLiteral("kPa"), 2)
                                : gen::ChannelPlan::fixed(QStringLiteral("T%1").arg(c), QStringLiteral("degC"), decimals));
    s.setRecords(records, [](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = r % 101 == 3 ? uint16_t(32767) : uint16_t(gen::encodeFixed(std::sin(r * 0.01 + c) * 900, 1));
        x.word[1] = uint16_t(gen::encodeFixed(-(r % 500) - c, 1));
        x.alarm12 = r % 7 == c % 7 ? gen::alarmByte(1 + r % 4, r % 3) : 0;
        x.alarm34 = r % 11 == 5 ? gen::alarmByte(r % 2, 1) : 0;
        return x;
    });
    return s;
}

// A channel series over the loaded grid, as the chart set-up makes it: value column 2n, a hole
// for a cell without a number.
class GridChannel : public chart::SeriesSource {
public:
    GridChannel(const platform::RecordStore& g, int channel, int records) : g_(g), col_(2 * channel), records_(records) {}
    int size() const override { return records_; }
    double at(int i) const override
    {
        double v;
        read(i, 1, &v);
        return v;
    }
    void read(int first, int n, double* out) const override { g_.ReadNumbers(col_, first + 1, n, out, chart::Hole); }

private:
    const platform::RecordStore& g_;
    int col_, records_;
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every cell of the grid: texts where they are few, numbers and alarm codes otherwise.
void expectSameGrid(const platform::RecordStore& a, const platform::RecordStore& b)
{
    ASSERT_EQ(a.MaxRows(), b.MaxRows());
    ASSERT_EQ(a.MaxCols(), b.MaxCols());
    EXPECT_EQ(a.DataRowCnt(), b.DataRowCnt());
    EXPECT_EQ(a.DataColCnt(), b.DataColCnt());
    const int rows = a.MaxRows();
    std::vector<double> na(static_cast<size_t>(rows)), nb(static_cast<size_t>(rows));
    std::vector<uint16_t> ca(static_cast<size_t>(rows)), cb(static_cast<size_t>(rows));
    for (int col = 1; col <= a.MaxCols(); ++col) {
        a.ReadNumbers(col, 1, rows, na.data(), -1e300);
        b.ReadNumbers(col, 1, rows, nb.data(), -1e300);
        EXPECT_EQ(std::memcmp(na.data(), nb.data(), na.size() * sizeof(double)), 0) << col;
        a.ReadAlarmCodes(col, 1, rows, ca.data());
        b.ReadAlarmCodes(col, 1, rows, cb.data());
        EXPECT_EQ(ca, cb) << col;
        for (int row = 1; row <= rows; row += rows > 2000 ? 97 : 1)
            ASSERT_EQ(a.text(col, row), b.text(col, row)) << col << " " << row;
    }
}

void expectSameStates(const AlarmStates& a, const AlarmStates& b)
{
    ASSERT_EQ(a.Channels(), b.Channels());
    ASSERT_EQ(a.Records(), b.Records());
    ASSERT_EQ(a.Levels(), b.Levels());
    int alarms = 0;
    for (int32_t c = 1; c <= a.Channels(); ++c)
        for (int32_t r = 1; r <= a.Records(); ++r)
            for (int32_t l = 1; l <= a.Levels(); ++l) {
                ASSERT_EQ(a.at(c, r, l), b.at(c, r, l)) << c << " " << r << " " << l;
                alarms += a.at(c, r, l) != 0;
            }
    EXPECT_GT(alarms, 0); // the plans raise alarms
}

} // namespace

TEST(DecodeAhead, TheLoadLeavesTheSameGridCellForCell)
{
    LangTexts env;
    struct Case {
        const char* name;
        gen::ZtfPlan plan;
    };
    const Case cases[] = {
        {"one value a channel", plan(5, 40, 0, gen::Layout::N3V)},
        {"two values a channel", plan(4, 33, 4, gen::Layout::N3V)},
        {"older layout", plan(3, 20, 0, gen::Layout::N2V)},
        {"several chunks", plan(2, 140000, 0, gen::Layout::N3V)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir tmp;
        const QString path = tmp.path(QStringLiteral("data.ztf"));
        ASSERT_TRUE(gen::writeZtf(path, c.plan));

        // The decode ahead itself: every record, every column.
        StartPreread(path);
        {
            QFile f;
            ASSERT_TRUE(platform::openRegularFile(f, path));
            std::optional<PrereadFile> ahead = TakePreread(path, f);
            ASSERT_TRUE(ahead.has_value());
            ASSERT_TRUE(ahead->columns);
            EXPECT_EQ(ahead->columns->records, c.plan.recordCount);
            EXPECT_EQ(ahead->columns->plan.size(), c.plan.channels.size() * (c.plan.dataKind == 4 ? 2 : 1));
        }

        FakeZtfWindow own, ahead;
        const ZtfLoadSummary s1 = LoadZtfFiles({path}, own);
        StartPreread(path);
        const ZtfLoadSummary s2 = LoadZtfFiles({path}, ahead);
        {
            QFile f; // the load took what was read ahead
            ASSERT_TRUE(platform::openRegularFile(f, path));
            EXPECT_FALSE(TakePreread(path, f).has_value());
        }
        EXPECT_EQ(s1.Outcome, ZtfLoadOutcome::Complete);
        EXPECT_EQ(s2.Outcome, s1.Outcome);
        EXPECT_EQ(ahead.RecordCount, own.RecordCount);
        EXPECT_EQ(ahead.ChannelCount, own.ChannelCount);
        EXPECT_EQ(ahead.Messages, own.Messages);
        expectSameGrid(own.Grid, ahead.Grid);
    }
}

// The channels' envelopes and statistics worked out ahead reach the chart set-up, and are the very
// ones the set-up works out from the grid itself: holes where status words stand, negative
// values, two values a channel, the older layout. A load of several files, or one without the
// read-ahead, hands nothing over; nor does the next load.
TEST(DecodeAhead, TheChannelSeriesFindTheirEnvelopesAndStatisticsReady)
{
    LangTexts env;
    struct Case {
        const char* name;
        gen::ZtfPlan plan;
    };
    const Case cases[] = {
        {"one value a channel", plan(5, 9000, 0, gen::Layout::N3V)},
        {"two values a channel", plan(3, 70, 4, gen::Layout::N3V)},
        {"older layout", plan(2, 33, 0, gen::Layout::N2V)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir tmp;
        const QString path = tmp.path(QStringLiteral("data.ztf"));
        ASSERT_TRUE(gen::writeZtf(path, c.plan));
        FakeZtfWindow w;
        StartPreread(path);
        ASSERT_EQ(LoadZtfFiles({path}, w).Outcome, ZtfLoadOutcome::Complete);
        EXPECT_TRUE(w.PreparedSeries.empty()); // not kept past the load
        ASSERT_EQ(int(w.PreparedAtSetUp.size()), int(w.ChannelCount));
        for (int ch = 1; ch <= w.ChannelCount; ++ch) {
            SCOPED_TRACE(ch);
            const std::optional<chart::PreparedSeries>& p = w.PreparedAtSetUp[size_t(ch - 1)];
            ASSERT_TRUE(p.has_value());
            chart::ChartSeries own;
            own.setImplicitX(true);
            own.setYSource(std::make_shared<GridChannel>(w.Grid, ch, w.RecordCount));
            ASSERT_TRUE(own.prepareAll());
            const chart::SeriesEnvelope& e = own.envelope();
            ASSERT_EQ(p->count, w.RecordCount);
            ASSERT_EQ(p->envelope->levels(), e.levels());
            for (int l = 0; l < e.levels(); ++l) {
                EXPECT_EQ(p->envelope->minIndex(l), e.minIndex(l));
                EXPECT_EQ(p->envelope->maxIndex(l), e.maxIndex(l));
            }
            const chart::SeriesStats& st = own.stats();
            EXPECT_EQ(p->stats.count, st.count);
            for (int kind = chart::StatMax; kind <= chart::StatMedian; ++kind)
                EXPECT_TRUE(sameBits(chart::statValue(p->stats, kind), chart::statValue(st, kind))) << kind;

            // A series that takes them over draws and reports as one that worked them out.
            chart::ChartSeries taken;
            taken.setImplicitX(true);
            taken.setYSource(std::make_shared<GridChannel>(w.Grid, ch, w.RecordCount));
            ASSERT_TRUE(taken.adoptPrepared(*p));
            const chart::ChartSeries::Span a = taken.span(0, w.RecordCount - 1), b = own.span(0, w.RecordCount - 1);
            EXPECT_EQ(a.first, b.first);
            EXPECT_EQ(a.last, b.last);
            EXPECT_TRUE(sameBits(a.lo, b.lo) && sameBits(a.hi, b.hi));
            EXPECT_TRUE(sameBits(taken.stats().median, st.median));
            // Another count of values is not taken.
            chart::ChartSeries shorter;
            shorter.setImplicitX(true);
            shorter.setYSource(std::make_shared<GridChannel>(w.Grid, ch, w.RecordCount - 1));
            EXPECT_FALSE(shorter.adoptPrepared(*p));
        }
        // The alarm states: those the chart set-up builds from the grid, state for state.
        ASSERT_TRUE(w.AlarmStatesAtSetUp.has_value());
        EXPECT_FALSE(w.PreparedAlarmStates.has_value()); // not kept past the load
        AlarmStates built;
        ASSERT_TRUE(BuildAlarmStatesFor(w.Grid, w.ChannelCount, w.RecordCount, 4, built));
        expectSameStates(*w.AlarmStatesAtSetUp, built);
        // Taken only for the very table the set-up would build.
        std::optional<AlarmStates> ahead = w.AlarmStatesAtSetUp;
        AlarmStates got;
        ASSERT_TRUE(TakeAlarmStatesOrBuild(ahead, w.Grid, w.ChannelCount, w.RecordCount, 4, got));
        EXPECT_FALSE(ahead.has_value());
        expectSameStates(got, built);
        ahead = w.AlarmStatesAtSetUp;
        // Other levels: built from the grid, whose cells have more levels than three.
        EXPECT_FALSE(TakeAlarmStatesOrBuild(ahead, w.Grid, w.ChannelCount, w.RecordCount, 3, got));
        EXPECT_EQ(got.Levels(), 3);
        ahead = w.AlarmStatesAtSetUp;
        ASSERT_TRUE(TakeAlarmStatesOrBuild(ahead, w.Grid, w.ChannelCount - 1, w.RecordCount, 4, got));
        EXPECT_EQ(got.Channels(), w.ChannelCount - 1);

        // The next load of the same window, without a read-ahead: nothing.
        ASSERT_EQ(LoadZtfFiles({path}, w).Outcome, ZtfLoadOutcome::Complete);
        EXPECT_TRUE(w.PreparedAtSetUp.empty());
        EXPECT_FALSE(w.AlarmStatesAtSetUp.has_value());
    }

    // Two files in one load: the grid's channels are not the first file's alone.
    testutil::TempDir tmp;
    const QString first = tmp.path(QStringLiteral("a.ztf")), second = tmp.path(QStringLiteral("b.ztf"));
    ASSERT_TRUE(gen::writeZtf(first, plan(2, 40, 0, gen::Layout::N3V)));
    gen::ZtfPlan later = plan(2, 40, 0, gen::Layout::N3V);
    later.start = kT0 + 400;
    ASSERT_TRUE(gen::writeZtf(second, later));
    FakeZtfWindow w;
    StartPreread(first);
    const ZtfLoadSummary s = LoadZtfFiles({first, second}, w);
    EXPECT_NE(s.Outcome, ZtfLoadOutcome::Failed);
    EXPECT_TRUE(w.PreparedAtSetUp.empty());
    EXPECT_FALSE(w.AlarmStatesAtSetUp.has_value());
}

// Decimals the cells cannot hold: nothing is decoded ahead, and the load fails as it does alone.
TEST(DecodeAhead, AFileTheCellsRefuseFailsAsWithout)
{
    LangTexts env;
    testutil::TempDir tmp;
    const QString path = tmp.path(QStringLiteral("odd.ztf"));
    ASSERT_TRUE(gen::writeZtf(path, plan(3, 30, 0, gen::Layout::N3V, 6)));
    StartPreread(path);
    {
        QFile f;
        ASSERT_TRUE(platform::openRegularFile(f, path));
        std::optional<PrereadFile> ahead = TakePreread(path, f);
        ASSERT_TRUE(ahead.has_value());
        EXPECT_FALSE(ahead->columns);
    }
    FakeZtfWindow own, ahead;
    const ZtfLoadSummary s1 = LoadZtfFiles({path}, own);
    StartPreread(path);
    const ZtfLoadSummary s2 = LoadZtfFiles({path}, ahead);
    EXPECT_EQ(s2.Outcome, s1.Outcome);
    EXPECT_EQ(s2.FailureReason, s1.FailureReason);
    EXPECT_EQ(ahead.Messages, own.Messages);
}

// Check words broken in the data records or in the header: the load read ahead finds the file
// damaged as the load alone does, with the same outcome and messages.
TEST(DecodeAhead, ADamagedFileFailsAsWithout)
{
    LangTexts env;
    struct Case {
        const char* name;
        int offset; // from the end of the file when negative
    };
    const Case cases[] = {{"a data record", -40}, {"the header", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir tmp;
        const QString path = tmp.path(QStringLiteral("damaged.ztf"));
        ASSERT_TRUE(gen::writeZtf(path, plan(3, 500, 0, gen::Layout::N3V)));
        QByteArray b = testutil::readFile(path);
        const int at = c.offset < 0 ? int(b.size()) + c.offset : c.offset;
        b[at] = char(b[at] ^ 0x10);
        testutil::writeFile(path, b);
        FakeZtfWindow own, ahead;
        const ZtfLoadSummary s1 = LoadZtfFiles({path}, own);
        StartPreread(path);
        const ZtfLoadSummary s2 = LoadZtfFiles({path}, ahead);
        EXPECT_NE(s1.Outcome, ZtfLoadOutcome::Complete);
        EXPECT_EQ(s2.Outcome, s1.Outcome);
        EXPECT_EQ(s2.FailureReason, s1.FailureReason);
        EXPECT_EQ(ahead.Messages, own.Messages);
        EXPECT_FALSE(ahead.Messages.isEmpty());
        EXPECT_EQ(ahead.RecordCount, own.RecordCount);
    }
}

namespace {

// Bytes this process has read so far (rchar of /proc/self/io).
long long bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

// A start-up file whose header the load refuses (past the record or the value limit) is read no
// further than its header ahead of the load, and nothing of it is kept; one inside the limits is
// read whole as before. The load then refuses the first from its header as it does alone.
TEST(DecodeAhead, AFileItsHeaderRefusesIsReadNoFurther)
{
    LangTexts env;
    struct Case {
        const char* name;
        int64_t records;
        int channels;
        bool refused;
    };
    const Case cases[] = {
        {"past the record limit", kMaxLoadRecords + 100000, 1, true},
        {"past the value limit", 2'000'000, 20, true},
        {"inside the limits", 400'000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir tmp;
        const QString path = tmp.path(QStringLiteral("big.ztf"));
        ASSERT_TRUE(gen::writeSparseZtf(path, c.records, c.channels));
        const qint64 size = QFileInfo(path).size();
        ASSERT_LE(size, kMaxPrereadBytes);
        const long long before = bytesRead();
        StartPreread(path);
        QFile f;
        ASSERT_TRUE(platform::openRegularFile(f, path));
        std::optional<PrereadFile> ahead = TakePreread(path, f); // waits for the read to end
        const long long read = bytesRead() - before;
        if (c.refused) {
            EXPECT_FALSE(ahead.has_value());
            EXPECT_LT(read, 1 << 20) << "of " << size;
            StartPreread(path);
            FakeZtfWindow w;
            const ZtfLoadSummary s = LoadZtfFiles({path}, w);
            EXPECT_EQ(s.Outcome, ZtfLoadOutcome::Refused);
            EXPECT_EQ(w.Messages, QStringList({QStringLiteral("3:<578>\r\nbig.ztf")}));
            EXPECT_FALSE(TakePreread(path, f).has_value());
        } else {
            ASSERT_TRUE(ahead.has_value());
            EXPECT_EQ(ahead->bytes.size(), size);
            EXPECT_GE(read, size);
        }
    }
}
