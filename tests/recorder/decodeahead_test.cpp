// The start-up file decoded ahead of its load: the grid it leaves is the one the load leaves by
// itself, cell for cell, and a file the decoder refuses fails as it does without it.
#include "platform/files.h"
#include "recorder/loaders/preread.h"
#include "recorder/loaders/ztfloader.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/recorder/ztfloadhost.h"
#include "tests/support/testutil.h"

#include <QFile>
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
