#include "platform/grid/recordstore.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <thread>

using namespace platform;
namespace vt = platform::valuetext;

namespace {
// A store holding one of every kind of cell.
RecordStore sampleStore()
{
    RecordStore s;
    s.SetMaxRows(30);
    s.SetMaxCols(8);
    s.SetAlarm(1, 1, alarmcell::fromDigits(0, 1, 2, 0));
    s.SetValue(2, 1, RecordCell::sampleWord(0x0A71, 1));
    s.SetAlarm(3, 1, alarmcell::kNone);
    s.SetValue(4, 1, RecordCell::sampleCode(-1234, 2));
    s.SetValue(2, 2, RecordCell::floatSample(12.345678f));
    s.SetValue(4, 2, RecordCell::status(vt::kBurn));
    s.SetText(2, 3, u"0012.50");
    s.SetText(4, 3, u"****");
    s.SetText(1, 3, u"ab");
    s.SetText(6, 30, u"1.2E+03");
    s.SetText(7, 30, u"12");
    return s;
}
} // namespace

// The value cells made inline are the cells the checked form makes, for every code; decimals
// out of range are refused for values, statuses keep theirs.
TEST(RecordStore, SampleCodeCellsOfEveryCode)
{
    for (int dec = -1; dec <= 5; ++dec) {
        const bool valid = dec >= 0 && dec <= 4;
        for (int32_t code = -32768; code <= 32767; code += valid ? 1 : 7) {
            const bool value = code >= -32760 && code <= 32760;
            if (!valid && value) {
                EXPECT_THROW(RecordCell::sampleCode(code, dec), std::invalid_argument) << code;
                continue;
            }
            ASSERT_EQ(RecordCell::sampleCode(code, dec), RecordCell::sampleCodeChecked(code, dec)) << code << "," << dec;
            ASSERT_EQ(RecordCell::sampleCode(code, dec).kind(), value ? RecordCell::SampleCode : RecordCell::Status);
        }
    }
}

// A block write of alarm codes stores what single writes store, for every code (a valid one
// takes the block path, any other falls back to the single writes).
TEST(RecordStore, AlarmBlockWritesOfEveryCode)
{
    RecordStore block, single;
    block.GrowTo(65536, 2);
    single.GrowTo(65536, 2);
    for (uint32_t c = 0; c < 65536; ++c) {
        const uint16_t code = uint16_t(c);
        block.WriteAlarms(1, int(c) + 1, 1, &code, 1);
        single.SetAlarm(1, int(c) + 1, code);
    }
    for (int row = 1; row <= 65536; ++row)
        ASSERT_EQ(block.text(1, row), single.text(1, row)) << row;
    EXPECT_EQ(block.DataRowCnt(), single.DataRowCnt());
}

TEST(RecordStore, TypedCellsShowTheLoadersTexts)
{
    RecordStore s;
    std::mt19937 rng(7);
    // Every typed cell reads back as the formatter's text, and numerically as its text parses.
    for (int row = 1; row <= 400; ++row) {
        uint16_t w = uint16_t(rng());
        int dec = int(rng() % 5);
        int32_t code = int32_t(rng() % 65536) - 32768;
        float f = std::ldexp(float(int32_t(rng() % 2000000) - 1000000), int(rng() % 40) - 30);
        s.SetValue(2, row, RecordCell::sampleWord(w, dec));
        s.SetValue(4, row, RecordCell::sampleCode(code, dec));
        s.SetValue(6, row, RecordCell::floatSample(f));
        const QString want[] = {vt::decodeSampleWord(w, dec), vt::formatSampleCode(code, dec), vt::floatStatusText(f)};
        for (int k = 0; k < 3; ++k) {
            int col = 2 + 2 * k;
            ASSERT_EQ(s.text(col, row), want[k]) << col << "," << row;
            double a = 0, b = 0;
            bool okA = s.GetNumber(col, row, a), okB = vt::parseNumber(want[k], b);
            ASSERT_EQ(okA, okB) << want[k].toStdString();
            if (okA) {
                ASSERT_EQ(a, b) << want[k].toStdString();
            }
        }
    }
    EXPECT_THROW(RecordCell::sampleCode(12, 5), std::invalid_argument);
    s.setDecimalSeparator(u',');
    s.SetValue(2, 1, RecordCell::sampleWord(0x0A71, 1));
    EXPECT_EQ(s.text(2, 1), "0,83");
}

TEST(RecordStore, TextsRoundTripExactly)
{
    RecordStore s;
    const char16_t* values[] = {u"", u"0", u"0000", u"0012.50", u"-0.0", u".5", u"12.", u"1,5", u"-12.34",
                                u"4294967295", u"4294967296", u"123456789012345678", u"****", u"1.2E+03",
                                u"        ", u"N.DATA", u"OVERFLW", u"über", u"+1", u"1.2.3", u"0.000012345"};
    int row = 1;
    for (const char16_t* v : values) {
        QString t = QString::fromUtf16(v);
        ASSERT_TRUE(s.SetText(2, row, t));
        ASSERT_TRUE(s.SetText(1, row, t));
        EXPECT_EQ(s.text(2, row), t);
        EXPECT_EQ(s.text(1, row), t);
        double a = 0, b = 0;
        bool okA = s.GetNumber(2, row, a), okB = vt::parseNumber(t, b);
        EXPECT_EQ(okA, okB) << t.toStdString();
        EXPECT_EQ(a, okB ? b : a) << t.toStdString();
        ++row;
    }
    // Alarm cells: digits level 1 first; blanks and letters count 0.
    struct Case { const char16_t* t; int d[4]; } alarms[] = {
        {u"0120", {0, 1, 2, 0}}, {u"    ", {0, 0, 0, 0}}, {u"9", {9, 0, 0, 0}}, {u"", {0, 0, 0, 0}}, {u"1a3", {1, 0, 3, 0}}};
    for (const Case& c : alarms) {
        s.SetText(3, 7, QString::fromUtf16(c.t));
        for (int l = 1; l <= 4; ++l)
            EXPECT_EQ(s.AlarmDigit(3, 7, l), c.d[l - 1]) << QString::fromUtf16(c.t).toStdString() << l;
    }
    EXPECT_EQ(alarmcell::toText(alarmcell::fromDigits(0, 0, 0, 5)), "0005");
}

TEST(RecordStore, ExtentsAndGrowth)
{
    RecordStore s;
    EXPECT_EQ(s.MaxRows(), RecordStore::kDefaultRows);
    EXPECT_EQ(s.MaxCols(), RecordStore::kDefaultCols);
    EXPECT_EQ(s.DataRowCnt(), 0);
    QString t = "x";
    EXPECT_TRUE(s.GetText(0, 0, t));
    EXPECT_TRUE(t.isEmpty());
    EXPECT_FALSE(s.GetText(1, 501, t));
    EXPECT_FALSE(s.SetText(1, 501, u"1"));
    EXPECT_FALSE(s.SetMaxCols(745));
    EXPECT_TRUE(s.SetMaxCols(744));
    EXPECT_FALSE(s.GrowTo(10, 745));
    EXPECT_TRUE(s.GrowTo(3'600'000, 10));
    EXPECT_EQ(s.MaxCols(), 744); // GrowTo never shrinks
    EXPECT_EQ(s.MaxRows(), 3'600'000);
    EXPECT_LT(s.MemoryBytes(), 100'000u); // extents alone allocate nothing

    s.SetText(9, 1'000'000, u"1.5");
    s.SetText(744, 20, u"OVER");
    EXPECT_EQ(s.DataRowCnt(), 1'000'000);
    EXPECT_EQ(s.DataColCnt(), 744);
    s.SetText(744, 20, u"");
    s.SetText(9, 1'000'000, u"");
    s.SetText(3, 7, u"0000");
    EXPECT_EQ(s.DataRowCnt(), 7);
    EXPECT_EQ(s.DataColCnt(), 3);
    // Shrinking drops the cells beyond; growing again shows them empty.
    s.SetText(4, 500, u"2");
    EXPECT_TRUE(s.SetMaxRows(499));
    EXPECT_TRUE(s.SetMaxRows(600));
    EXPECT_EQ(s.text(4, 500), "");
    EXPECT_TRUE(s.SetMaxCols(2));
    EXPECT_EQ(s.DataColCnt(), 0);
    s.Reset();
    EXPECT_EQ(s.MaxRows(), 500);
    EXPECT_EQ(s.text(3, 7), "");
}

TEST(RecordStore, PasteProtocolPlacement)
{
    // 23 records of 2 channels at first row 5 after 1 channel of an earlier file: blocks of ten
    // go to rows 5..14 and 15..24, the remainder to 25..27, columns 3..6.
    const int first = 5, offset = 1, channels = 2, records = 23;
    RecordStore typed, pasted;
    typed.GrowTo(first + records, 2 * (offset + channels));
    pasted.GrowTo(first + records, 2 * (offset + channels));
    RecordPaste paste(typed, first, offset, channels);
    QString block;
    int lastPasted = first - 1;
    for (int k = 1; k <= records; ++k) {
        uint16_t alarms[2] = {alarmcell::fromDigits(k % 3, 0, 0, 0), alarmcell::kEmpty};
        RecordCell values[2] = {RecordCell::sampleCode(k * 7 - 50, 1), RecordCell::sampleWord(uint16_t(k << 5), 0)};
        paste.addRecord(alarms, values);
        block += alarmcell::toText(alarms[0]) + u'\t' + vt::formatSampleCode(k * 7 - 50, 1) + u'\t' +
                 alarmcell::toText(alarms[1]) + u'\t' + vt::decodeSampleWord(uint16_t(k << 5), 0);
        int row = first + k - 1;
        if ((row - first + 1) % 10 == 0) {
            pasted.SetClip(2 * offset + 1, row - 9, 2 * (offset + channels), row, block);
            block.clear();
            lastPasted = row;
        } else {
            block += u'\r';
        }
    }
    if (!block.isEmpty())
        pasted.SetClip(2 * offset + 1, lastPasted + 1, 2 * (offset + channels), first + records - 1, block);
    EXPECT_EQ(paste.finish(), first + records - 1);
    EXPECT_EQ(typed.GetClip(1, 1, 6, 30), pasted.GetClip(1, 1, 6, 30));
    EXPECT_EQ(typed.text(3, 5), "1000");
    EXPECT_EQ(typed.text(4, 27), vt::formatSampleCode(23 * 7 - 50, 1));
    EXPECT_EQ(typed.DataRowCnt(), 27);
    EXPECT_EQ(typed.DataColCnt(), 6);
    EXPECT_EQ(typed.text(1, 5), "");
}

// Records given a column a channel land where the same records one at a time land, also after
// and before records given one at a time, with empty, invalid and status cells among them, the
// channels written on this thread or each on a thread of its own.
TEST(RecordStore, PasteOfColumnsPlacesWhatRecordsPlace)
{
    const RecordStore::Parallel onThreads = [](int n, const std::function<void(int)>& work) {
        std::vector<std::thread> threads;
        for (int k = 0; k < n; ++k)
            threads.emplace_back([&work, k] { work(k); });
        for (std::thread& t : threads)
            t.join();
    };
    for (const RecordStore::Parallel& parallel : {RecordStore::Parallel{}, onThreads}) {
        const int first = 3, offset = 2, channels = 3, records = 47;
        auto alarmOf = [](int k, int c) {
            return k % 11 == 0 ? alarmcell::kEmpty : k % 13 == 0 ? uint16_t(0xFFFF) : alarmcell::fromDigits(k % 3, c, 0, 1);
        };
        auto valueOf = [](int k, int c) {
            return k % 7 == 0 ? RecordCell::empty() : RecordCell::sampleCode(k % 17 == 0 ? 32767 : k * 13 - 300 + c, 1);
        };
        RecordStore one, cols;
        one.GrowTo(first + records, 2 * (offset + channels));
        cols.GrowTo(first + records, 2 * (offset + channels));
        RecordPaste byRecord(one, first, offset, channels), byColumn(cols, first, offset, channels);
        std::vector<uint16_t> a(channels);
        std::vector<RecordCell> v(channels);
        for (int k = 1; k <= records; ++k) {
            for (int c = 0; c < channels; ++c) {
                a[size_t(c)] = alarmOf(k, c);
                v[size_t(c)] = valueOf(k, c);
            }
            byRecord.addRecord(a.data(), v.data());
        }
        // Records 1-4 one at a time (a pending block), 5-44 as columns, 45-47 one at a time.
        auto add = [&](int k) {
            for (int c = 0; c < channels; ++c) {
                a[size_t(c)] = alarmOf(k, c);
                v[size_t(c)] = valueOf(k, c);
            }
            byColumn.addRecord(a.data(), v.data());
        };
        for (int k = 1; k <= 4; ++k)
            add(k);
        std::vector<std::vector<uint16_t>> ac(channels);
        std::vector<std::vector<RecordCell>> vc(channels);
        std::vector<const uint16_t*> ap;
        std::vector<const RecordCell*> vp;
        for (int c = 0; c < channels; ++c) {
            for (int k = 5; k <= 44; ++k) {
                ac[size_t(c)].push_back(alarmOf(k, c));
                vc[size_t(c)].push_back(valueOf(k, c));
            }
            ap.push_back(ac[size_t(c)].data());
            vp.push_back(vc[size_t(c)].data());
        }
        byColumn.addColumns(40, ap.data(), vp.data(), parallel);
        for (int k = 45; k <= records; ++k)
            add(k);
        EXPECT_EQ(byColumn.finish(), byRecord.finish());
        EXPECT_EQ(cols.GetClip(1, 1, 2 * (offset + channels), first + records),
                  one.GetClip(1, 1, 2 * (offset + channels), first + records));
        EXPECT_EQ(cols.DataRowCnt(), one.DataRowCnt());
        EXPECT_EQ(cols.DataColCnt(), one.DataColCnt());
    }
}

TEST(RecordStore, ClipTextIsClippedToBlockAndExtents)
{
    RecordStore s;
    s.SetMaxCols(3);
    s.SetText(2, 2, u"keep");
    int n = s.SetClip(1, 1, 2, 2, u"a\tb\tc\r\nd");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s.GetClip(1, 1, 3, 2), "a\tb\t\rd\tkeep\t");
    EXPECT_EQ(s.SetClip(3, 1, 5, 1, u"x\ty\tz"), 1); // columns past MaxCols are dropped
}

TEST(RecordStore, SaveLoadRoundTripAndValidation)
{
    testutil::TempDir dir;
    RecordStore s = sampleStore();
    s.setDecimalSeparator(u',');
    ASSERT_TRUE(s.Save(dir.path("sprd1.ss2")));
    RecordStore back;
    QString err;
    ASSERT_TRUE(back.Load(dir.path("sprd1.ss2"), &err)) << err.toStdString();
    EXPECT_EQ(back.GetClip(0, 0, 8, 30), s.GetClip(0, 0, 8, 30));
    EXPECT_EQ(back.MaxRows(), 30);
    EXPECT_EQ(back.MaxCols(), 8);
    EXPECT_EQ(back.decimalSeparator(), u',');
    EXPECT_EQ(back.DataRowCnt(), 30);
    EXPECT_EQ(back.DataColCnt(), 7);
    EXPECT_EQ(back.Serialize(), s.Serialize());

    // Every truncation and a set of corruptions fail and leave the store as it was.
    const QByteArray good = s.Serialize();
    RecordStore target = sampleStore();
    const QString before = target.GetClip(1, 1, 8, 30);
    for (qsizetype n = 0; n < good.size(); ++n)
        ASSERT_FALSE(target.Deserialize(good.left(n))) << n;
    struct Patch { qsizetype at; char v; } patches[] = {
        {0, 'X'},            // magic
        {4, 2},              // version
        {15, 0x7F},          // MaxCols far above 744
    };
    for (const Patch& p : patches) {
        QByteArray bad = good;
        bad[p.at] = p.v;
        EXPECT_FALSE(target.Deserialize(bad, &err)) << p.at;
    }
    // A value cell with an unknown kind, found by its known bits.
    QByteArray bad = good;
    qsizetype cell = bad.indexOf(QByteArray("\x25\x26", 2)); // "0012.50": kind 5 with a point, 6 digits, 2 decimals
    ASSERT_GT(cell, 0);
    bad[cell] = 0x0F;
    EXPECT_FALSE(target.Deserialize(bad, &err));
    EXPECT_FALSE(target.Deserialize(good + QByteArray(1, '\0'), &err));
    EXPECT_EQ(err, "data after the end");
    EXPECT_EQ(target.GetClip(1, 1, 8, 30), before);
    EXPECT_FALSE(target.Load(dir.path("missing.ss2")));
}

TEST(RecordStore, BlockReadsEqualTheCellReads)
{
    RecordStore s;
    s.GrowTo(40, 6);
    s.SetValue(2, 1, RecordCell::sampleWord(0x1234, 1));
    s.SetValue(2, 2, RecordCell::sampleWord(uint16_t(1017 << 5), 0)); // a status word
    s.SetValue(2, 3, RecordCell::sampleCode(-1234, 2));
    s.SetValue(2, 4, RecordCell::sampleCode(32767, 2));
    s.SetValue(2, 5, RecordCell::floatSample(12.3f));
    s.SetText(2, 6, u"-0012.50");
    s.SetText(2, 7, u"3,25");
    s.SetText(2, 8, u"1.5E+3");
    s.SetText(2, 9, u"abc");
    s.SetValue(2, 10, RecordCell::sampleWord(uint16_t(1000 << 5 | 0x10 | 15), 4)); // 1000e-19
    s.SetText(1, 3, u"0120");
    s.SetText(1, 4, u"x9");
    // Rows before, inside and after the stored ones, and past the extents.
    std::vector<double> got(50);
    s.ReadNumbers(2, -2, 50, got.data(), -7);
    for (int k = 0; k < 50; ++k) {
        double want = -7;
        if (!s.GetNumber(2, k - 2, want))
            want = -7;
        EXPECT_EQ(got[size_t(k)], want) << k - 2;
    }
    std::vector<uint16_t> codes(50);
    s.ReadAlarmCodes(1, -2, 50, codes.data());
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(codes[size_t(k)], s.AlarmCode(1, k - 2)) << k - 2;
    EXPECT_EQ(codes[5], platform::alarmcell::fromDigits(0, 1, 2, 0));
    // A value column read for codes, and an alarm column read for numbers.
    s.ReadAlarmCodes(2, 1, 3, codes.data());
    EXPECT_EQ(codes[0], platform::alarmcell::kEmpty);
    s.ReadNumbers(1, 3, 1, got.data(), -7);
    EXPECT_EQ(got[0], 120);
}

// Column pairs packed away from the store and taken over whole leave what the same records
// written one by one leave; a store that cannot take them as they are refuses and keeps them.
TEST(RecordStore, AdoptedColumnPairsHoldWhatTheirRecordsWrite)
{
    const int offset = 1, channels = 3, records = 40;
    auto alarmOf = [](int k, int c, bool odd) {
        return k > 37 || k % 11 == 0 ? alarmcell::kEmpty
               : odd && k == 9 ? uint16_t(0xFFFF)
                               : alarmcell::fromDigits(k % 3, c, 0, 1);
    };
    auto valueOf = [](int k, int c) {
        return k > 38 - c || k % 7 == 0 ? RecordCell::empty() : RecordCell::sampleCode(k % 17 == 0 ? 32767 : k * 13 - 300 + c, 1);
    };
    auto packed = [&](bool odd) {
        std::vector<RecordStore::PackedPair> pairs(channels);
        for (int c = 0; c < channels; ++c) {
            std::vector<uint16_t> a;
            std::vector<RecordCell> v;
            for (int k = 1; k <= records; ++k) {
                a.push_back(alarmOf(k, c, odd));
                v.push_back(valueOf(k, c));
            }
            pairs[size_t(c)].reserve(records);
            pairs[size_t(c)].append(a.data(), v.data(), 25); // in two parts
            pairs[size_t(c)].append(a.data() + 25, v.data() + 25, records - 25);
        }
        return pairs;
    };
    const int cols = 2 * (offset + channels);
    auto clip = [&](const RecordStore& s) { return s.GetClip(1, 1, cols, records + 2); };

    // Taken over: the records written one by one leave the same cells and counts.
    {
        RecordStore one, adopted;
        one.GrowTo(records, cols);
        adopted.GrowTo(records, cols);
        RecordPaste byRecord(one, 1, offset, channels), whole(adopted, 1, offset, channels);
        std::vector<uint16_t> a(channels);
        std::vector<RecordCell> v(channels);
        for (int k = 1; k <= records; ++k) {
            for (int c = 0; c < channels; ++c) {
                a[size_t(c)] = alarmOf(k, c, false);
                v[size_t(c)] = valueOf(k, c);
            }
            byRecord.addRecord(a.data(), v.data());
        }
        std::vector<RecordStore::PackedPair> pairs = packed(false);
        ASSERT_TRUE(whole.adoptColumns(pairs));
        EXPECT_EQ(whole.finish(), byRecord.finish());
        EXPECT_EQ(clip(adopted), clip(one));
        EXPECT_EQ(adopted.DataRowCnt(), one.DataRowCnt());
        EXPECT_EQ(adopted.DataColCnt(), one.DataColCnt());
    }

    // Refused, the store untouched and the pairs kept.
    struct Case {
        const char* name;
        bool odd;           // a code without a compact form
        int firstRow;       // where the paste starts
        int rows;           // the store's extent
        std::function<void(RecordStore&)> before;
    };
    const Case refused[] = {
        {"a code without a compact form", true, 1, records, {}},
        {"not the first rows", false, 2, records + 1, {}},
        {"rows past the extent", false, 1, records - 1, {}},
        {"a column that holds a cell", false, 1, records, [](RecordStore& s) { s.SetText(4, 30, u"1.5"); }},
        {"an alarm cell with a text", false, 1, records, [](RecordStore& s) { s.SetText(1, 2, u"abc"); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        RecordStore s;
        s.SetMaxRows(c.rows);
        s.SetMaxCols(cols);
        if (c.before)
            c.before(s);
        const QString was = clip(s);
        RecordPaste paste(s, c.firstRow, offset, channels);
        std::vector<RecordStore::PackedPair> pairs = packed(c.odd);
        EXPECT_FALSE(paste.adoptColumns(pairs));
        EXPECT_EQ(clip(s), was);
        ASSERT_EQ(pairs.size(), size_t(channels));
        uint16_t a = 0;
        RecordCell v;
        pairs[1].read(records - 3, 1, &a, &v);
        EXPECT_EQ(pairs[1].rows(), records);
        EXPECT_EQ(a, alarmOf(records - 2, 1, c.odd));
        EXPECT_EQ(v, valueOf(records - 2, 1));
    }
}

// A pair's numbers read before the store takes it over are the numbers the store reads from it
// afterwards, bit for bit: samples of both kinds over their decimals and exponents, status
// words, empty cells, rows beyond the pair. A cell only its text can give a number (a float
// sample) makes the pair say so instead of guessing.
TEST(RecordStore, PackedPairNumbersAreTheStoresOnceTakenOver)
{
    std::vector<RecordCell> values;
    for (int w : {0, 1, 31, 32, 0x7FFF, 0x8000, 0xFFDF, 0x1234, 0xFE1F})
        for (int d : {0, 1, 4})
            values.push_back(RecordCell::sampleWord(uint16_t(w), d));
    for (int code : {-32760, -301, -1, 0, 7, 999, 32760})
        for (int d : {0, 2, 4})
            values.push_back(RecordCell::sampleCode(code, d));
    values.push_back(RecordCell::status(valuetext::Status(1)));
    values.push_back(RecordCell::empty());
    values.push_back(RecordCell::sampleCode(12, 1));
    const int rows = int(values.size());
    const std::vector<uint16_t> alarms(values.size(), alarmcell::kEmpty);

    std::vector<RecordStore::PackedPair> pairs(1);
    pairs[0].append(alarms.data(), values.data(), rows);
    const int beyond = 3;
    std::vector<double> fromPair(size_t(rows + beyond)), fromStore(size_t(rows + beyond));
    ASSERT_TRUE(pairs[0].ReadNumbers(0, rows + beyond, fromPair.data(), -7));

    RecordStore s;
    s.SetMaxRows(rows);
    s.SetMaxCols(2);
    RecordPaste paste(s, 1, 0, 1);
    ASSERT_TRUE(paste.adoptColumns(pairs));
    paste.finish();
    s.ReadNumbers(2, 1, rows + beyond, fromStore.data(), -7);
    for (int k = 0; k < rows + beyond; ++k)
        EXPECT_EQ(std::memcmp(&fromPair[size_t(k)], &fromStore[size_t(k)], sizeof(double)), 0)
            << "row " << k + 1 << ": " << fromPair[size_t(k)] << " vs " << fromStore[size_t(k)];
    // Part way through, as a reader in blocks asks.
    std::vector<double> part(5);
    RecordStore::PackedPair again;
    again.append(alarms.data(), values.data(), rows);
    ASSERT_TRUE(again.ReadNumbers(10, 5, part.data(), -7));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(std::memcmp(&part[size_t(k)], &fromStore[size_t(10 + k)], sizeof(double)), 0);

    RecordStore::PackedPair textual;
    const RecordCell f[] = {RecordCell::sampleCode(5, 0), RecordCell::floatSample(1.5f)};
    const uint16_t a[] = {alarmcell::kEmpty, alarmcell::kEmpty};
    textual.append(a, f, 2);
    double v[2];
    EXPECT_TRUE(textual.ReadNumbers(0, 1, v, -7));
    EXPECT_FALSE(textual.ReadNumbers(0, 2, v, -7));
}
