// End-to-end loads of generated ZTF files: counts, start, interval, caption, the join rule and
// the time-grid placement, the second data kind, checksum failures, the file limit, the value
// limit, cancel, the message switch, a load of another window inside a poll; and the file
// properties with their signature lines.
#include "recorder/loaders/ztfloader.h"
#include "recorder/props/clsDataFileProperty.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/ztffile.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/recorder/ztfloadhost.h"
#include "tests/support/testutil.h"
#include "tests/support/localeguard.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using namespace recorder;
using gen::Layout;

namespace {

// Text n of the language table reads "<n>".
struct LangTexts : RecorderEnvGuard {
    LangTexts()
    {
        setLangCellReader([](int, int row) { return QStringLiteral("<%1>").arg(row - 1); });
    }
};

// A file of `channels` fixed-point channels (one decimal); record r of channel c holds
// base + r + c / 10.
gen::ZtfPlan dataPlan(const QString& instrument, int channels, int records, etc::RecorderSeconds start,
                      double base = 0, int32_t kind = 0, Layout layout = Layout::N3V)
{
    gen::ZtfPlan s;
    s.layout = layout;
    s.dataKind = kind;
    s.start = start;
    s.interval = 10;
    s.instrumentName = instrument;
    for (int c = 0; c < channels; ++c)
        s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T%1").arg(c + 1), QStringLiteral("degC"), 1));
    s.setRecords(records, [base](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = uint16_t(gen::encodeFixed(base + r + c / 10.0, 1));
        x.word[1] = uint16_t(gen::encodeFixed(-(base + r), 1));
        x.alarm12 = r % 4 == 1 ? gen::alarmByte(1, 0) : 0;
        return x;
    });
    return s;
}

const etc::RecorderSeconds kT0 = gen::recorderSeconds(2024, 3, 1, 12, 0, 0);

struct Files {
    testutil::TempDir tmp;
    QStringList paths;
    QString add(const QString& name, const gen::ZtfPlan& s)
    {
        const QString p = tmp.path(name);
        EXPECT_TRUE(gen::writeZtf(p, s));
        paths << p;
        return p;
    }
};

QString cell(const FakeZtfWindow& w, int col, int row) { return w.Grid.text(col, row); }
QString value(const FakeZtfWindow& w, int channelColumn, int row) { return cell(w, 2 * channelColumn, row); }

} // namespace

TEST(ZtfLoad, OneFileFillsTheWindow)
{
    LangTexts env;
    Files f;
    gen::ZtfPlan s = dataPlan(QStringLiteral("REC-A"), 3, 25, kT0);
    s.startTenths = 3;
    s.interval = 5;
    s.channels[1] = gen::ChannelPlan::word(QStringLiteral("PRESS"), QStringLiteral("kPa"), 2);
    f.add(QStringLiteral("first.ZTF"), s);

    FakeZtfWindow w;
    const ZtfLoadSummary sum = LoadZtfFiles(f.paths, w);
    EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::Complete);
    EXPECT_EQ(w.RecordCount, 25);
    EXPECT_EQ(w.ChannelCount, 3);
    EXPECT_EQ(w.SourceChannelCount, 3);
    EXPECT_EQ(w.ScrollScale, 25);
    EXPECT_EQ(w.Grid.MaxRows(), 25);
    EXPECT_EQ(w.Grid.MaxCols(), 6);
    EXPECT_DOUBLE_EQ(w.StartTime, etc::SecondsToDate(kT0));
    EXPECT_EQ(w.StartMsec, 300);
    EXPECT_EQ(w.SampleInterval, 500);
    EXPECT_EQ(w.WindowFileName, QStringLiteral("first.ZTF"));
    EXPECT_EQ(w.Caption, QStringLiteral("first.ZTF"));
    EXPECT_EQ(w.FileMagic, QStringLiteral("N3V") + QChar(0));
    EXPECT_EQ(w.Channels[1].Tag.trimmed(), QStringLiteral("T1"));
    EXPECT_EQ(w.Channels[2].Tag.trimmed(), QStringLiteral("PRESS"));
    EXPECT_EQ(w.Channels[1].FormatCode, 0);
    EXPECT_EQ(w.Channels[2].FormatCode, 3); // SampleWord: decimals + 1
    EXPECT_TRUE(sum.AnyValueKind);
    // Values and alarm digits, record 1 in row 1.
    EXPECT_EQ(value(w, 1, 1), QStringLiteral("0.0"));
    EXPECT_EQ(value(w, 3, 25), QStringLiteral("24.2"));
    EXPECT_EQ(cell(w, 1, 2), QStringLiteral("1000"));
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("0000"));
    // Properties, the set-up, the finishing steps, the notice, everything given back.
    ASSERT_TRUE(w.FileProperties);
    ASSERT_EQ(w.FileProperties->size(), 1u);
    EXPECT_EQ(w.FileProperties->at(0)->DataCount, QStringLiteral("25"));
    EXPECT_EQ(w.FileProperties->at(0)->InstrumentName, QStringLiteral("REC-A"));
    EXPECT_EQ(w.SetUps, 1);
    EXPECT_EQ(w.Finishes, 1);
    EXPECT_EQ(w.EventClears, 1);
    EXPECT_EQ(w.MarkerEntries, QList<int32_t>({1}));
    EXPECT_EQ(w.Messages, QStringList({QStringLiteral("10:<579>")}));
    EXPECT_TRUE(w.Balanced());
}

// A load of another window that runs inside one of this load's polls (a hand-off taken while
// events run), at each of its polls in turn: each load holds its own file to the end, and both
// end with their own files whole and "verified".
TEST(ZtfLoad, ALoadRunInsideAnotherLoadsPollChangesNothingOfIt)
{
    LangTexts env;
    Files f;
    const QString first = f.add(QStringLiteral("first.ztf"), dataPlan(QStringLiteral("A"), 3, 3000, kT0));
    const QString second = f.add(QStringLiteral("second.ztf"), dataPlan(QStringLiteral("B"), 2, 30, kT0, 500));
    int polls = 0;
    {
        FakeZtfWindow w;
        ASSERT_EQ(LoadZtfFiles({first}, w).Outcome, ZtfLoadOutcome::Complete);
        polls = w.Polls;
    }
    ASSERT_GE(polls, 5);
    for (int at = 1; at <= polls; ++at) {
        SCOPED_TRACE(at);
        FakeZtfWindow outer, inner;
        ZtfLoadSummary nested;
        bool ran = false;
        outer.CancelAt = [&](int poll) {
            if (poll == at) {
                nested = LoadZtfFiles({second}, inner);
                ran = true;
            }
            return false;
        };
        const ZtfLoadSummary sum = LoadZtfFiles({first}, outer);
        // The polls inside the record loop come with the clock: a later one may not come again.
        if (at <= 5) {
            EXPECT_TRUE(ran);
        }
        if (ran) {
            EXPECT_EQ(nested.Outcome, ZtfLoadOutcome::Complete);
            EXPECT_EQ(inner.Messages, QStringList({QStringLiteral("10:<579>")}));
            EXPECT_EQ(inner.RecordCount, 30);
            EXPECT_EQ(value(inner, 1, 30).toStdString(), "529.0");
            EXPECT_EQ(inner.Caption, QStringLiteral("second.ztf"));
        }
        ASSERT_EQ(sum.Outcome, ZtfLoadOutcome::Complete) << outer.Messages.join(u'|').toStdString();
        EXPECT_EQ(outer.Messages, QStringList({QStringLiteral("10:<579>")}));
        EXPECT_EQ(outer.RecordCount, 3000);
        EXPECT_EQ(outer.ChannelCount, 3);
        EXPECT_EQ(value(outer, 3, 1000).toStdString(), "999.2");
        EXPECT_EQ(outer.Caption, QStringLiteral("first.ztf"));
    }
}

TEST(ZtfLoad, MessageSwitchAndNonZtfNames)
{
    LangTexts env;
    Files f;
    f.add(QStringLiteral("a.ztf"), dataPlan(QStringLiteral("A"), 1, 3, kT0));
    FakeZtfWindow w;
    w.MsgShowValue = 1;
    EXPECT_EQ(LoadZtfFiles(f.paths, w).Outcome, ZtfLoadOutcome::Complete);
    EXPECT_TRUE(w.Messages.isEmpty());

    FakeZtfWindow other;
    EXPECT_EQ(LoadZtfFiles({f.tmp.path(QStringLiteral("a.csv"))}, other).Outcome, ZtfLoadOutcome::NotZtf);
    EXPECT_EQ(other.BusyCount, 0);
    EXPECT_EQ(other.Caption, QStringLiteral("old.ztf"));
}

TEST(ZtfLoad, JoinRuleByInstrument)
{
    LangTexts env;
    struct Case {
        const char* name;
        QStringList instruments;
        std::vector<int32_t> offsets;
        int channels;
    };
    // A has 2 channels, B 3.
    const Case cases[] = {
        {"A1 B1", {"A", "B"}, {0, 2}, 5},
        {"A1 A2 B1", {"A", "A", "B"}, {0, 0, 4}, 7},
        {"B1 A1 A2", {"B", "A", "A"}, {0, 3, 3}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        for (int i = 0; i < c.instruments.size(); ++i) {
            const bool a = c.instruments[i] == u"A";
            f.add(QStringLiteral("f%1.ztf").arg(i), dataPlan(c.instruments[i], a ? 2 : 3, 5, kT0 + 5 * i, 100 * i));
        }
        FakeZtfWindow w;
        const ZtfLoadSummary sum = LoadZtfFiles(f.paths, w);
        EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::Complete);
        EXPECT_EQ(sum.ColumnOffsets, c.offsets);
        EXPECT_EQ(w.ChannelCount, c.channels);
        // Each entry's first channel at its offset, on its own rows of the time grid.
        for (int i = 0; i < c.instruments.size(); ++i)
            EXPECT_EQ(value(w, c.offsets[size_t(i)] + 1, 5 * i + 1), QStringLiteral("%1.0").arg(100 * i));
        EXPECT_EQ(w.FileProperties->size(), size_t(c.instruments.size()));
    }
}

TEST(ZtfLoad, OverlapOverwritesAndGapStaysEmpty)
{
    LangTexts env;
    Files f;
    f.add(QStringLiteral("a1.ztf"), dataPlan(QStringLiteral("A"), 1, 10, kT0, 0));
    f.add(QStringLiteral("a2.ztf"), dataPlan(QStringLiteral("A"), 1, 10, kT0 + 5, 500)); // rows 6..15
    f.add(QStringLiteral("a3.ztf"), dataPlan(QStringLiteral("A"), 1, 5, kT0 + 20, 900));  // rows 21..25
    FakeZtfWindow w;
    LoadZtfFiles(f.paths, w);
    EXPECT_EQ(w.RecordCount, 25);
    EXPECT_EQ(value(w, 1, 5), QStringLiteral("4.0"));
    EXPECT_EQ(value(w, 1, 6), QStringLiteral("500.0"));
    EXPECT_EQ(value(w, 1, 15), QStringLiteral("509.0"));
    for (int r = 16; r <= 20; ++r)
        EXPECT_TRUE(value(w, 1, r).isEmpty()) << r;
    EXPECT_EQ(value(w, 1, 21), QStringLiteral("900.0"));
}

// A file that cannot stand at its own time on the first file's time grid (it starts before the
// first file, or so late that its start gives no row) is left out and named with the reason;
// nothing of it is drawn elsewhere, and the files after it load at their own times.
TEST(ZtfLoad, AFileThatCannotStandAtItsOwnTimeIsLeftOutAndNamed)
{
    LangTexts env;
    const struct {
        const char* name;
        etc::RecorderSeconds start;
    } cases[] = {
        {"before the first file", kT0 - 7},                                // row -7
        {"past every row", kT0 + etc::RecorderSeconds(70) * 366 * 86400}, // no 32-bit row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int msgShow : {0, 1}) {
            Files f;
            f.add(QStringLiteral("a1.ztf"), dataPlan(QStringLiteral("A"), 1, 3, kT0, 0));
            f.add(QStringLiteral("a0.ztf"), dataPlan(QStringLiteral("A"), 1, 3, c.start, 50));
            f.add(QStringLiteral("a2.ztf"), dataPlan(QStringLiteral("A"), 1, 2, kT0 + 5, 900)); // rows 6..7
            FakeZtfWindow w;
            w.MsgShowValue = msgShow;
            const ZtfLoadSummary sum = LoadZtfFiles(f.paths, w);
            EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::Complete);
            EXPECT_EQ(sum.LeftOut, QStringList{QStringLiteral("a0.ztf")});
            EXPECT_EQ(w.RecordCount, 7);
            for (int r = 1; r <= 3; ++r)
                EXPECT_EQ(value(w, 1, r), QString::number(r - 1) + QStringLiteral(".0")) << r;
            for (int r = 4; r <= 5; ++r)
                EXPECT_TRUE(value(w, 1, r).isEmpty()) << r;
            EXPECT_EQ(value(w, 1, 6), QStringLiteral("900.0"));
            EXPECT_EQ(value(w, 1, 7), QStringLiteral("901.0"));
            EXPECT_EQ(w.FileProperties->size(), 2u);
            // Named with the reason, in place of the notice that every file was verified.
            EXPECT_EQ(w.Messages, QStringList{QStringLiteral("2:<3090>\r\na0.ztf")});
        }
    }
}

TEST(ZtfLoad, SecondDataKindGivesTwoColumnsAChannel)
{
    LangTexts env;
    Files f;
    f.add(QStringLiteral("k4.ztf"), dataPlan(QStringLiteral("A"), 2, 4, kT0, 0, 4, Layout::N2V));
    FakeZtfWindow w;
    const ZtfLoadSummary sum = LoadZtfFiles(f.paths, w);
    EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::Complete);
    EXPECT_EQ(w.ChannelCount, 4);
    EXPECT_EQ(value(w, 1, 2), QStringLiteral("1.0"));
    EXPECT_EQ(value(w, 2, 2), QStringLiteral("-1.0"));
    EXPECT_EQ(value(w, 3, 2), QStringLiteral("1.1"));
    // Alarm digits with the first value only; the second value's alarm cell stays empty.
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(cell(w, 1, row), row == 2 ? QStringLiteral("1000") : QStringLiteral("0000")) << row;
        EXPECT_EQ(cell(w, 5, row).size(), 4) << row;
        EXPECT_TRUE(cell(w, 3, row).isEmpty()) << row;
        EXPECT_TRUE(cell(w, 7, row).isEmpty()) << row;
    }
    EXPECT_EQ(w.Channels[1].Tag.trimmed(), QStringLiteral("T1-MIN"));
    EXPECT_EQ(w.Channels[2].Tag.trimmed(), QStringLiteral("T1-MAX"));
}

TEST(ZtfLoad, ChecksumFailureOfTheOnlyFileEmptiesTheWindow)
{
    LangTexts env;
    Files f;
    const QString p = f.add(QStringLiteral("bad.ztf"), dataPlan(QStringLiteral("A"), 1, 5, kT0));
    QByteArray b = testutil::readFile(p);
    b[b.size() - 1] = char(b[b.size() - 1] ^ 0x55); // the last record's check word
    testutil::writeFile(p, b);

    FakeZtfWindow w;
    w.Grid.SetText(2, 1, u"7"); // an earlier load's trend
    w.RecordCount = 1;
    const ZtfLoadSummary sum = LoadZtfFiles(f.paths, w);
    EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::ChecksumFailed);
    EXPECT_EQ(sum.FailedFile, QStringLiteral("bad.ztf"));
    EXPECT_EQ(w.Messages, QStringList({QStringLiteral("3:<705>\r\nbad.ztf")}));
    EXPECT_TRUE(w.WindowFileName.isEmpty());
    EXPECT_TRUE(w.Caption.isEmpty());
    EXPECT_EQ(w.Resets, 1);
    EXPECT_EQ(w.Grid.DataRowCnt(), 0);
    EXPECT_EQ(w.SetUps, 0);
    EXPECT_TRUE(w.Balanced());
}

TEST(ZtfLoad, ChecksumFailureInAListKeepsTheFilesBefore)
{
    LangTexts env;
    struct Case {
        int failing; // 1-based list entry whose check fails
        ZtfLoadOutcome outcome;
        int filesRead;
    };
    for (const Case c : {Case{1, ZtfLoadOutcome::ChecksumFailed, 0}, Case{2, ZtfLoadOutcome::Partial, 1},
                         Case{3, ZtfLoadOutcome::Partial, 2}}) {
        SCOPED_TRACE(c.failing);
        Files f;
        for (int i = 1; i <= 3; ++i)
            f.add(QStringLiteral("f%1.ztf").arg(i), dataPlan(QStringLiteral("A"), 1, 4, kT0 + 4 * (i - 1), 10 * i));
        QByteArray b = testutil::readFile(f.paths[c.failing - 1]);
        b[200] = char(b[200] ^ 1); // inside the header
        testutil::writeFile(f.paths[c.failing - 1], b);

        FakeZtfWindow w;
        const ZtfLoadSummary sum = LoadZtfFiles(f.paths, w);
        EXPECT_EQ(sum.Outcome, c.outcome);
        EXPECT_EQ(sum.FilesRead, c.filesRead);
        EXPECT_EQ(w.Messages, QStringList({QStringLiteral("3:<705>\r\nf%1.ztf").arg(c.failing)}));
        EXPECT_EQ(w.RecordCount, 4 * c.filesRead);
        EXPECT_EQ(w.FileProperties ? int(w.FileProperties->size()) : 0, c.filesRead);
        EXPECT_EQ(w.SetUps, c.filesRead ? 1 : 0);
        EXPECT_EQ(w.WindowFileName, c.filesRead ? QStringLiteral("f1.ztf") : QString());
        EXPECT_TRUE(w.Balanced()); // released once, not twice
    }
}

// A list longer than the 1000 files a load takes: the first 1000 load, the files after them are
// named (a long list in a message that fits the screen), and the files loaded are "verified".
TEST(ZtfLoad, AThousandFilesAtMost)
{
    LangTexts env;
    Files f;
    const QString p = f.add(QStringLiteral("one.ztf"), dataPlan(QStringLiteral("A"), 1, 1, kT0));
    const QString q = f.add(QStringLiteral("two.ztf"), dataPlan(QStringLiteral("A"), 1, 1, kT0));
    QStringList list;
    for (int i = 0; i < 1000; ++i)
        list << p;
    // 25 over: the message names the first 18, then "…" and the last.
    const int over = 25;
    QStringList longer = list;
    for (int i = 0; i < over; ++i)
        longer << (i == over - 1 ? q : p);
    FakeZtfWindow w;
    const ZtfLoadSummary sum = LoadZtfFiles(longer, w);
    EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::Partial);
    EXPECT_EQ(sum.FilesRead, 1000);
    EXPECT_EQ(w.FileProperties->size(), 1000u);
    EXPECT_EQ(w.SetUps, 1);
    EXPECT_TRUE(w.Balanced());
    EXPECT_EQ(sum.BeyondLimit.size(), over);
    ASSERT_EQ(w.Messages.size(), 2);
    const QStringList named = QStringList(18, QStringLiteral("one.ztf")) << QStringLiteral("\u2026") << QStringLiteral("two.ztf");
    EXPECT_EQ(w.Messages[0], QStringLiteral("%1:<3222>\r\n").arg(MsgWarning) + named.join(QStringLiteral("\r\n")));
    EXPECT_EQ(w.Messages[1], QStringLiteral("10:<579>"));

    FakeZtfWindow full;
    EXPECT_EQ(LoadZtfFiles(list, full).Outcome, ZtfLoadOutcome::Complete);
    EXPECT_EQ(full.Messages, QStringList({QStringLiteral("10:<579>")}));
}

TEST(ZtfLoad, TooManyRecordsOrValuesAreRefusedBeforeTheGridGrows)
{
    LangTexts env;
    struct Case {
        const char* name;
        int channels;
        etc::RecorderSeconds secondStart; // of a second file of another instrument
    };
    // A year later at 1 s a record: 31.6 million rows. 372 columns x 100,000 rows: 37 million values.
    const Case cases[] = {{"gap of a year", 1, kT0 + 366 * 86400}, {"372 columns", 56, kT0 + 100000 - 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        f.add(QStringLiteral("a.ztf"), dataPlan(QStringLiteral("A"), c.channels, 2, kT0));
        for (int i = 0; i < (c.channels > 1 ? 6 : 1); ++i) // six more instruments: 7 x 56 > 372
            f.add(QStringLiteral("b%1.ztf").arg(i), dataPlan(QStringLiteral("B%1").arg(i), c.channels, 2, c.secondStart));
        FakeZtfWindow w;
        const ZtfLoadSummary sum = LoadZtfFiles(f.paths, w);
        EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::Refused);
        // The limit message names the file that went past it.
        EXPECT_EQ(sum.FailedFile, c.channels > 1 ? QStringLiteral("b5.ztf") : QStringLiteral("b0.ztf"));
        EXPECT_EQ(w.Messages, QStringList({QStringLiteral("3:<578>\r\n") + sum.FailedFile}));
        EXPECT_LE(w.RowsAtReset, 100000);
        EXPECT_EQ(w.Resets, 1);
        EXPECT_TRUE(w.WindowFileName.isEmpty());
        EXPECT_EQ(w.SetUps, 0);
        EXPECT_TRUE(w.Balanced());
    }
}

TEST(ZtfLoad, RefusalBySetUpAndCancel)
{
    LangTexts env;
    Files f;
    f.add(QStringLiteral("a.ztf"), dataPlan(QStringLiteral("A"), 2, 50, kT0));
    f.add(QStringLiteral("b.ztf"), dataPlan(QStringLiteral("B"), 2, 50, kT0));

    FakeZtfWindow refused;
    refused.RefuseSetUp = true;
    EXPECT_EQ(LoadZtfFiles(f.paths, refused).Outcome, ZtfLoadOutcome::Refused);
    EXPECT_EQ(refused.Messages, QStringList({QStringLiteral("3:<578>")}));
    EXPECT_EQ(refused.Resets, 1);
    EXPECT_EQ(refused.Finishes, 0);
    EXPECT_TRUE(refused.Balanced());

    // Abandoned at every poll in turn: the loader leaves at once, the poll has given everything back.
    FakeZtfWindow probe;
    LoadZtfFiles(f.paths, probe);
    for (int at = 1; at <= probe.Polls; ++at) {
        SCOPED_TRACE(at);
        FakeZtfWindow w;
        w.CancelAt = [at](int poll) { return poll == at; };
        const ZtfLoadOutcome outcome = LoadZtfFiles(f.paths, w).Outcome;
        // Besides the polls at its steps, the record loop polls when its time has come: on a
        // loaded machine the probe may have met one that this run does not reach.
        if (w.Polls < at && at > 1) {
            EXPECT_NE(outcome, ZtfLoadOutcome::Cancelled);
            continue;
        }
        EXPECT_EQ(outcome, ZtfLoadOutcome::Cancelled);
        EXPECT_EQ(w.Polls, at);
        EXPECT_EQ(w.Resets, 1);
        EXPECT_EQ(w.SetUps, 0);
        EXPECT_TRUE(w.Messages.isEmpty());
        EXPECT_TRUE(w.Balanced());
    }
}

TEST(ZtfLoad, UnreadableOrMalformedFilesEmptyTheWindow)
{
    LangTexts env;
    Files f;
    f.add(QStringLiteral("a.ztf"), dataPlan(QStringLiteral("A"), 1, 3, kT0));
    gen::ZtfPlan bad = dataPlan(QStringLiteral("B"), 1, 3, kT0);
    bad.channels[0].decimals = 7; // a fixed-point value with seven decimals has no pattern
    f.add(QStringLiteral("b.ztf"), bad);
    const QStringList lists[] = {{f.tmp.path(QStringLiteral("missing.ztf"))}, f.paths};
    // The message names the file and the reason.
    const QString said[] = {QStringLiteral("3:<560>\r\nmissing.ztf\r\n<1961>"), QStringLiteral("3:<560>\r\nb.ztf\r\n<1962>")};
    for (int k = 0; k < 2; ++k) {
        const QStringList& list = lists[k];
        FakeZtfWindow w;
        const ZtfLoadSummary sum = LoadZtfFiles(list, w);
        EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::Failed);
        EXPECT_EQ(w.Messages, QStringList({said[k]}));
        EXPECT_EQ(w.Resets, 1);
        ASSERT_TRUE(w.FileProperties);
        EXPECT_TRUE(w.FileProperties->empty());
        EXPECT_TRUE(w.Caption.isEmpty());
        EXPECT_TRUE(w.Balanced());
    }
}

TEST(ZtfLoad, ScalesMergeOverJoinedFiles)
{
    LangTexts env;
    Files f;
    gen::ZtfPlan a = dataPlan(QStringLiteral("A"), 1, 3, kT0);
    a.channels[0].scaleLow = 0; // 0.0 .. 100.0
    a.channels[0].scaleHigh = 1000;
    gen::ZtfPlan a2 = dataPlan(QStringLiteral("A"), 1, 3, kT0 + 3);
    a2.channels[0].scaleLow = -50;
    a2.channels[0].scaleLowDp = 0;
    a2.channels[0].scaleHigh = 800;
    a2.channels[0].scaleHighDp = 1;
    f.add(QStringLiteral("a.ztf"), a);
    f.add(QStringLiteral("a2.ztf"), a2);
    FakeZtfWindow w;
    LoadZtfFiles(f.paths, w);
    EXPECT_EQ(w.ScaleLow[1], QStringLiteral("-50"));
    EXPECT_EQ(w.ScaleHigh[1], QStringLiteral("100"));
    EXPECT_EQ(w.Decimals[1], 1);
    EXPECT_FLOAT_EQ(w.MarkHigh, 100.0f);
    EXPECT_FLOAT_EQ(w.MarkLow, -50.0f);
    EXPECT_EQ(w.ScaleLow[2], QStringLiteral("1E+308")); // untouched pens stay unset
}

// ---- File properties ----

TEST(FileProperty, IntervalTexts)
{
    LangTexts env;
    const std::pair<int32_t, const char*> cases[] = {{5, "0.5<195>"},  {10, "1<195>"},   {599, "59.9<195>"},
                                                     {600, "1<196>"}, {900, "1.5<196>"}, {36000, "60<196>"}};
    for (const auto& [tenths, text] : cases)
        EXPECT_EQ(FormatIntervalText(tenths), QString::fromLatin1(text)) << tenths;
    setLocale(testsupport::localeWithDecimalSep(u','));
    EXPECT_EQ(FormatIntervalText(5), QStringLiteral("0,5<195>"));
}

TEST(FileProperty, FilledFromTheHeaderOfEachLayout)
{
    LangTexts env;
    for (Layout layout : {Layout::N2V, Layout::N3V}) {
        const bool n3 = layout == Layout::N3V;
        SCOPED_TRACE(n3 ? "N3V" : "N2V");
        gen::ZtfPlan s = dataPlan(QStringLiteral("REC-7"), 2, 61, gen::recorderSeconds(2024, 1, 2, 3, 4, 5), 0, 0, layout);
        s.interval = 15; // 1.5 s: 60 intervals are 90 s
        s.settingsFile = QStringLiteral("PLANT.ZTS");
        s.serialNumber = QStringLiteral("SN-1");
        s.cpuVersion = QStringLiteral("R1.2");
        s.signatures[0] = {QStringLiteral("Review"), QStringLiteral("Ann"), gen::recorderSeconds(2024, 1, 3, 0, 0, 0), 3};
        s.signatures[1] = {QStringLiteral("Approve"), QStringLiteral("Bob"), gen::recorderSeconds(2024, 1, 3, 9, 8, 7), 0};
        s.signatures[2] = {QStringLiteral("Check"), QStringLiteral("Cy"), 0, 5}; // no time: no date
        ztf::ZtfFile file;
        ASSERT_EQ(file.load(gen::buildZtf(s)), ztf::ZtfError::None);
        const auto p = MakeFileProperty(file, QStringLiteral("x.ztf"));
        EXPECT_EQ(p->StartDate, QStringLiteral("2024/01/02 03:04:05"));
        EXPECT_EQ(p->EndDate, QStringLiteral("2024/01/02 03:05:35"));
        EXPECT_EQ(p->interval, QStringLiteral("1.5<195>"));
        EXPECT_EQ(p->DataCount, QStringLiteral("61"));
        EXPECT_EQ(p->InstrumentName, QStringLiteral("REC-7"));
        EXPECT_EQ(p->SerialNumber, QStringLiteral("SN-1"));
        EXPECT_EQ(p->MainCPUVersion, QStringLiteral("R1.2"));
        EXPECT_EQ(p->SettingFileName, QStringLiteral("PLANT.ZTS"));
        EXPECT_EQ(p->DataFileName, QStringLiteral("x.ztf"));
        const auto sign = p->SignData();
        EXPECT_EQ(sign->getSignLv(0), QStringLiteral("Review"));
        EXPECT_EQ(sign->getSignName(1), QStringLiteral("Bob"));
        // N2V: the general date (no time at midnight); N3V: yyyy/mm/dd hh:nn:ss.
        EXPECT_EQ(sign->getSignDate(0), n3 ? QStringLiteral("2024/01/03 00:00:00.300") : QStringLiteral("2024/01/03.300"));
        EXPECT_EQ(sign->getSignDate(1), n3 ? QStringLiteral("2024/01/03 09:08:07") : QStringLiteral("2024/01/03 9:08:07"));
        EXPECT_TRUE(sign->getSignDate(2).isEmpty());
        EXPECT_TRUE(sign->getSignName(3).isEmpty());
        EXPECT_EQ(p->GetPrintableSignData(), QStringLiteral("x.ztf <418>Ann, Bob, Cy, "));
        EXPECT_EQ(p->GetPrintableFirstPageSignData(0, -1, 0, 1), QStringLiteral("<418>, Bob, , "));
    }
}

TEST(FileProperty, OneRecordAndEmptySigns)
{
    LangTexts env;
    ztf::ZtfFile file;
    ASSERT_EQ(file.load(gen::buildZtf(dataPlan(QStringLiteral("A"), 1, 1, kT0))), ztf::ZtfError::None);
    const auto p = MakeFileProperty(file, QStringLiteral("one.ztf"));
    EXPECT_EQ(p->StartDate, p->EndDate);
    EXPECT_EQ(p->GetPrintableSignData(), QStringLiteral("one.ztf <418>, , , "));
    EXPECT_EQ(p->GetPrintableFirstPageSignData(0, 0, 0, 0), QStringLiteral("<418>, , , "));

    clsSign s;
    EXPECT_THROW(s.setSignName(4, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(s.getSignLv(-1), std::out_of_range);
    s.setSignLv(2, QStringLiteral("Lv"));
    EXPECT_TRUE(s.GetPrintSignLevel(2).isEmpty()); // no signer
    s.setSignName(2, QStringLiteral("Dee"));
    EXPECT_EQ(s.GetPrintSignLevel(2), QStringLiteral("Lv"));
    clsDataFileProperty q;
    const auto own = q.SignData();
    EXPECT_EQ(q.SignData(), own);
    q.SetSignData(std::make_shared<clsSign>(s));
    EXPECT_EQ(q.SignData()->getSignName(2), QStringLiteral("Dee"));
}

TEST(ZtfLoad, ColumnsStopAt372)
{
    LangTexts env;
    Files f;
    for (int i = 0; i < 7; ++i) { // 7 x 56 = 392 channel columns
        gen::ZtfPlan s = dataPlan(QStringLiteral("I%1").arg(i), 56, 2, kT0);
        for (gen::ChannelPlan& c : s.channels)
            c = gen::ChannelPlan::word(c.tag, c.unit, 2);
        f.add(QStringLiteral("i%1.ztf").arg(i), s);
    }
    FakeZtfWindow w;
    EXPECT_EQ(LoadZtfFiles(f.paths, w).Outcome, ZtfLoadOutcome::Complete);
    EXPECT_EQ(w.ChannelCount, 372);
    EXPECT_EQ(w.Grid.MaxCols(), 744);
    EXPECT_EQ(w.Channels[372].FormatCode, 3);
    EXPECT_EQ(w.Channels[337].Tag.trimmed(), QStringLiteral("T1")); // the 7th file's first channel
    EXPECT_EQ(w.ScaleHigh[372], QStringLiteral("3.1E+8")); // 1000 read as an exponent-form word
}

namespace {
// A file built from the plan, with its clear image changed by `patch` before every check word
// is written and the mask applied: a damaged header that its check words still vouch for.
QByteArray sealedWith(const gen::ZtfPlan& s, const std::function<void(QByteArray&)>& patch)
{
    QByteArray clear = gen::buildClear(s);
    patch(clear);
    gen::sealAll(clear);
    gen::maskImage(clear, s.key);
    return clear;
}
void put32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i) & 0xFF);
}
} // namespace

// Checked words over a header the decoder cannot use: the message names the file and says why
// (not the bare general error).
TEST(ZtfLoad, AnUnusableHeaderIsNamedWithItsReason)
{
    LangTexts env;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
        QString reason;
    };
    const Case cases[] = {
        {"more channels than slots", [](QByteArray& b) { b[ztf::Hdr::ChannelCount] = char(57); }, "<1962>"},
        {"records too small for the channels", [](QByteArray& b) { b[ztf::Hdr::ChannelCount] = char(40); }, "<1963>"},
        {"header length past the checked fields", [](QByteArray& b) { b[4] = char(0); b[5] = char(2); b[6] = 0; b[7] = 0; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir t;
        const QString p = t.path(QStringLiteral("odd header.ztf"));
        testutil::writeFile(p, sealedWith(dataPlan(QStringLiteral("A"), 2, 3, kT0), c.patch));
        FakeZtfWindow w;
        const ZtfLoadSummary sum = LoadZtfFiles({p}, w);
        ASSERT_EQ(w.Messages.size(), 1);
        if (c.reason.isEmpty()) { // the check words no longer hold: the damaged-file message
            EXPECT_EQ(w.Messages[0], QStringLiteral("3:<705>\r\nodd header.ztf"));
            continue;
        }
        EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::Failed);
        EXPECT_EQ(w.Messages[0], QStringLiteral("3:<560>\r\nodd header.ztf\r\n") + c.reason);
        EXPECT_EQ(w.Resets, 1);
        EXPECT_TRUE(w.Balanced());
    }
}

// "Verified" only when it is true: intact check words over a header that describes nothing are
// a damaged file; an interval the time base cannot hold is refused, not clamped.
TEST(ZtfLoad, AMeaninglessHeaderIsADamagedFile)
{
    LangTexts env;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
    };
    const Case cases[] = {
        {"no channels", [](QByteArray& b) { b[ztf::Hdr::ChannelCount] = 0; }},
        {"no records", [](QByteArray& b) { put32(b, ztf::Hdr::DataCount, 0); }},
        {"interval 0", [](QByteArray& b) { put32(b, ztf::Hdr::Interval, 0); }},
        {"interval past the time base", [](QByteArray& b) { put32(b, ztf::Hdr::Interval, uint32_t(INT32_MAX / 100 + 1)); }},
        {"negative interval", [](QByteArray& b) { put32(b, ztf::Hdr::Interval, 0xFFFFFFF6u); }},
        {"zeroed header", [](QByteArray& b) {
             const int h = int(uint8_t(b[4]) | uint8_t(b[5]) << 8);
             for (int i = 8; i < h; ++i)
                 b[i] = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        f.add(QStringLiteral("good.ztf"), dataPlan(QStringLiteral("A"), 2, 3, kT0));
        testutil::TempDir t;
        const QString bad = t.path(QStringLiteral("bad.ztf"));
        testutil::writeFile(bad, sealedWith(dataPlan(QStringLiteral("A"), 2, 3, kT0), c.patch));

        FakeZtfWindow first;
        EXPECT_EQ(LoadZtfFiles({bad}, first).Outcome, ZtfLoadOutcome::ChecksumFailed);
        EXPECT_EQ(first.Messages, QStringList{QStringLiteral("3:<705>\r\nbad.ztf")});
        EXPECT_EQ(first.SetUps, 0);
        EXPECT_TRUE(first.Balanced());

        // After a good file: the good one shows, never "verified".
        FakeZtfWindow second;
        EXPECT_EQ(LoadZtfFiles({f.paths[0], bad}, second).Outcome, ZtfLoadOutcome::Partial);
        EXPECT_EQ(second.Messages, QStringList{QStringLiteral("3:<705>\r\nbad.ztf")});
        EXPECT_EQ(second.RecordCount, 3);
    }
}

// Bytes after the last section: the data load, and the load says the file was altered instead
// of "no alteration was found" (whatever the message switch says).
TEST(ZtfLoad, BytesAfterTheLastSectionAreAnAlteration)
{
    LangTexts env;
    for (int msgShow : {0, 1}) {
        Files f;
        f.add(QStringLiteral("a.ztf"), dataPlan(QStringLiteral("A"), 2, 3, kT0));
        const QString b = f.add(QStringLiteral("b.ztf"), dataPlan(QStringLiteral("A"), 2, 3, kT0 + 3));
        testutil::writeFile(b, testutil::readFile(b) + QByteArray("appended"));
        FakeZtfWindow w;
        w.MsgShowValue = msgShow;
        EXPECT_EQ(LoadZtfFiles(f.paths, w).Outcome, ZtfLoadOutcome::Complete);
        EXPECT_EQ(w.RecordCount, 6);
        EXPECT_EQ(w.Messages, QStringList{QStringLiteral("2:<705>\r\nb.ztf")});
    }
}

// The header is read before the file: a file past the limits is refused with the limit message
// naming it, before its records are read (the memory this saves is measured by
// bench_ztfoversize). A file past the format's 32-bit offsets is past the limits too.
TEST(ZtfLoad, AFilePastTheLimitsIsRefusedFromItsHeader)
{
    LangTexts env;
    struct Case {
        const char* name;
        int64_t records;
        int channels;
    };
    const Case cases[] = {{"3.6 million records", kMaxLoadRecords, 1},
                          {"37 million values", 1'000'000, 37},
                          {"2.5 GB", 2'500'000'000LL / 18, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir t;
        const QString p = t.path(QStringLiteral("big.ztf"));
        gen::ZtfPlan s = dataPlan(QStringLiteral("A"), c.channels, 1, kT0);
        const auto at = gen::sectionOffsets(s);
        QByteArray clear = gen::buildClear(s);
        put32(clear, ztf::Hdr::DataCount, uint32_t(c.records));
        QByteArray head = clear.left(int(at.data));
        gen::maskImage(head, s.key);
        {
            QFile out(p);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(head), head.size());
            ASSERT_TRUE(out.resize(at.data + int64_t(at.dataSize) * c.records)); // sparse
        }
        FakeZtfWindow w;
        const ZtfLoadSummary sum = LoadZtfFiles({p}, w);
        EXPECT_EQ(sum.Outcome, ZtfLoadOutcome::Refused);
        EXPECT_EQ(w.Messages, QStringList{QStringLiteral("3:<578>\r\nbig.ztf")});
        EXPECT_EQ(sum.ReadSeconds, 0.0); // nothing was read whole
        EXPECT_EQ(w.Resets, 1);
        EXPECT_TRUE(w.Balanced());
    }
}

// The loader opens a file whose full path is longer than one system call takes.
TEST(ZtfLoad, APathOver4096BytesLoads)
{
    LangTexts env;
    testutil::TempDir t;
    const QString path = testutil::writeAtLongPath(t.path(), 4200, QStringLiteral("deep.ztf"),
                                                   gen::buildZtf(dataPlan(QStringLiteral("A"), 2, 5, kT0)));
    ASSERT_FALSE(path.isEmpty());
    FakeZtfWindow w;
    EXPECT_EQ(LoadZtfFiles({path}, w).Outcome, ZtfLoadOutcome::Complete);
    EXPECT_EQ(w.RecordCount, 5);
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), t.path() + QStringLiteral("/") + QString(200, u'd') + QStringLiteral("0")});
}

// A large file gives the pages of the records already written back while the rest is written:
// every record still reaches the grid whole, the last ones as the first.
TEST(ZtfLoad, LargeFileReadsEveryRecordWhole)
{
    LangTexts env;
    Files f;
    const int channels = 8, records = 560000; // about 19 MB
    gen::ZtfPlan s = dataPlan(QStringLiteral("BIG"), channels, 1, kT0);
    s.setRecords(records, [](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = uint16_t(gen::encodeFixed(r % 1000 + c / 10.0, 1));
        x.alarm12 = r % 7 == 3 ? gen::alarmByte(1, 0) : 0;
        return x;
    });
    const QString path = f.add(QStringLiteral("big.ZTF"), s);
    ASSERT_GT(QFileInfo(path).size(), 16 << 20);

    FakeZtfWindow w;
    ASSERT_EQ(LoadZtfFiles(f.paths, w).Outcome, ZtfLoadOutcome::Complete);
    ASSERT_EQ(w.RecordCount, records);
    for (int r = 1; r <= records; r += (r < records - 3000 ? 4999 : 1)) {
        const int k = r - 1; // record index
        ASSERT_EQ(value(w, 1, r), QString::number(k % 1000) + QStringLiteral(".0")) << r;
        ASSERT_EQ(value(w, channels, r), QString::number(k % 1000) + QStringLiteral(".7")) << r;
        ASSERT_EQ(cell(w, 1, r), k % 7 == 3 ? QStringLiteral("1000") : QStringLiteral("0000")) << r;
    }
}
