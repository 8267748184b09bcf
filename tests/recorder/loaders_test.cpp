// Field readers of the loaders' file image, sample decoders, the hidden grid's paste placement
// and AlarmStates.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/loaders/hiddengrid.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"
#include "tests/support/localeguard.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <functional>
#include <thread>
#include <vector>

using namespace recorder;
using platform::RecordCell;
using platform::RecordStore;

namespace {

QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray a;
    for (int v : b)
        a.append(char(v));
    return a;
}

struct EnvGuard {
    EnvGuard(int lang = 1, QChar sep = u'.')
    {
        setLangIndex(lang);
        setLocale(testsupport::localeWithDecimalSep(sep));
    }
    ~EnvGuard()
    {
        setLangIndex(1);
        setLocale(RecorderLocale());
    }
};

} // namespace

TEST(FileImageReaders, IntegersAndTheirDefaults)
{
    FileImage img(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x80}));
    EXPECT_EQ(img.ReadByteAt(6), 0x80);
    EXPECT_EQ(img.ReadByteAt(7), 0);
    EXPECT_EQ(img.ReadByteAt(-1), 0);
    EXPECT_EQ(img.ReadUInt16LE(0), 65535);
    EXPECT_EQ(img.ReadUInt16LE(4), 0x1234);
    EXPECT_EQ(img.ReadUInt16BE(4), 0x3412);
    EXPECT_EQ(img.ReadUInt16LE(6), 0); // one byte left
    EXPECT_EQ(img.ReadInt16LE(0), -1);
    EXPECT_EQ(img.ReadInt16LE(6), -32766); // at the last byte
    EXPECT_EQ(img.ReadUInt32LE(0), 0);     // FF FF FF FF does not fit
    EXPECT_EQ(img.ReadInt32LE(0), -1);
    EXPECT_EQ(img.ReadUInt32BE(0), 0);
    EXPECT_EQ(img.ReadInt32BE(0), -1);
    EXPECT_EQ(img.ReadInt32BE(3), int32_t(0xFF341280));
    EXPECT_EQ(img.ReadUInt32BE(2), int32_t(0));
    FileImage be(bytes({0x7F, 0x00, 0x00, 0x01}));
    EXPECT_EQ(be.ReadUInt32BE(0), 0x7F000001);
    EXPECT_EQ(be.ReadInt32BE(1), 0); // past the end
}

TEST(FileImageReaders, Texts)
{
    EnvGuard env;
    FileImage img(QByteArray("AB\0D  X Y\0\0\0\0\0\0\0\0QQ", 20));
    EXPECT_EQ(img.ReadMagic4(0), QString::fromLatin1("AB\0D", 4));
    EXPECT_EQ(img.ReadMagic4(17), QString()); // three bytes left
    EXPECT_EQ(img.ReadText16(0), "ABDXY");
    EXPECT_EQ(img.ReadPlainText(0, 7), "ABD  X");
    EXPECT_EQ(img.ReadPlainText(15, 10), QString()); // runs past the end
    // Mapped text: zero bytes stay, unit characters are mapped for the language.
    FileImage units(bytes({'m', 5, 0, 8}));
    EXPECT_EQ(units.ReadMappedText(0, 4), QString::fromUtf8("m\xC2\xB3") + QChar(0) + QString::fromUtf8("\xC2\xB5"));
    setLangIndex(0);
    EXPECT_EQ(units.ReadMappedText(0, 4), QString("m3") + QChar(0) + "u");
}

TEST(FileImageReaders, RecorderText32)
{
    EnvGuard env(0);
    QByteArray f(32, '\0');
    f.replace(0, 4, "25.0");
    f[4] = char(240);
    f[5] = 'C';
    FileImage img(f);
    EXPECT_EQ(img.ReadRecorderText32(0), QString("25.0") + QChar(0xFF9F) + "C"); // CP932 223
    FileImage blanks(QByteArray(32, ' '));
    EXPECT_EQ(blanks.ReadRecorderText32(0), "");
    QByteArray z(32, 'A');
    z[0] = 0;
    EXPECT_EQ(FileImage(z).ReadRecorderText32(0), "");
    EXPECT_EQ(FileImage(QByteArray(32, 'A')).ReadRecorderText32(1), ""); // runs past the end
}

TEST(FileImageReaders, TimesAndMilliseconds)
{
    QByteArray h(48, '\0');
    h[32] = 1; // one second after 2000-01-01
    h[36] = 7;
    FileImage img(h);
    EXPECT_DOUBLE_EQ(img.ReadHeaderStartTime(), etc::SecondsToDate(1));
    EXPECT_EQ(img.ReadHeaderStartMsec(), 700);
    EXPECT_DOUBLE_EQ(img.ReadRecorderTimeAt(40), 0.0); // a stored 0 is the date-time 0
    EXPECT_THROW(img.ReadRecorderTimeAt(46), ReadError);
    FileImage shortImg(h.left(35));
    EXPECT_EQ(shortImg.ReadHeaderStartMsec(), 0); // bytes 36..39 must all be there
    EXPECT_THROW(shortImg.ReadHeaderStartTime(), ReadError);

    QByteArray wj(216, '\0');
    wj[215] = 60; // big-endian 60 s
    EXPECT_DOUBLE_EQ(FileImage(wj).ReadWjStartTime(), etc::SecondsToDate(60));
    EXPECT_THROW(FileImage(wj.left(215)).ReadWjStartTime(), ReadError);

    // T5W: seconds since 1970 at the given offset plus the 31-bit correction at 2232; one with
    // its top bit set (here -1800 as a signed number) counts as 0.
    QByteArray t5(2236, '\0');
    const uint32_t at2000 = 946684800u + 3600; // 2000-01-01 01:00:00 as Unix seconds
    for (int i = 0; i < 4; ++i)
        t5[100 + i] = char(at2000 >> (8 * i));
    const int32_t k = -1800;
    for (int i = 0; i < 4; ++i)
        t5[2232 + i] = char(uint32_t(k) >> (24 - 8 * i));
    EXPECT_DOUBLE_EQ(FileImage(t5).ReadT5wStartTime(100), etc::SecondsToDate(3600));
    t5[2232] = 0;
    t5[2233] = 0;
    t5[2234] = char(0x07);
    t5[2235] = char(0x08); // 1800
    EXPECT_DOUBLE_EQ(FileImage(t5).ReadT5wStartTime(100), etc::SecondsToDate(5400));
    EXPECT_THROW(FileImage(t5.left(2235)).ReadT5wStartTime(100), ReadError);
}

TEST(SampleDecoders, SampleWordTable)
{
    EnvGuard env;
    struct Case { uint16_t w; int16_t dec; const char* text; } cases[] = {
        {0x0000, 0, "0"},        {0x7F20, 0, "N.DATA"}, {0x7F40, 2, "Etc ERR"}, {0x7F60, 0, "CAL ERR"},
        {0x7F80, 0, "BURN"},     {0x7FA0, 0, "RJ ERR"}, {0x7FC0, 0, "UNDER"},   {0x7FE0, 0, "OVER"},
        {0xFFE0, 0, "OVER"},     {0x0A61, 1, "83"},     {0x0A71, 1, "0.83"},
        {0x8A61, 1, "83"}, // bit 15 ignored
        {uint16_t(1016 << 5 | 15), 0, "1.016E+18"},
    };
    for (const auto& c : cases) {
        FileImage img(bytes({c.w & 0xFF, c.w >> 8}));
        EXPECT_EQ(img.DecodeSampleWord(0, c.dec), c.text) << std::hex << c.w;
        RecordStore grid;
        grid.SetValue(2, 1, img.SampleWordCell(0, c.dec));
        EXPECT_EQ(grid.text(2, 1), c.text) << std::hex << c.w;
    }
    FileImage one(bytes({0x61}));
    EXPECT_EQ(one.DecodeSampleWord(0, 1), "N.DATA");
    RecordStore grid;
    grid.SetValue(2, 1, one.SampleWordCell(0, 1));
    EXPECT_EQ(grid.text(2, 1), "N.DATA");

    EnvGuard comma(1, u',');
    EXPECT_EQ(FileImage(bytes({0x71, 0x0A})).DecodeSampleWord(0, 1), "0,83");
}

TEST(SampleDecoders, SampleCodeAndFloatTables)
{
    EnvGuard env;
    struct Case { int32_t code; int16_t dec; const char* text; } cases[] = {
        {32760, 0, "32760"}, {32761, 0, "        "}, {-32768, 2, "OVERFLW"}, {-1234, 2, "-12.34"},
        {5, 3, "0.005"},     {32767, 0, "OVER"},     {32766, 1, "BURN"},     {32765, 0, "RJ ERR"},
        {32764, 0, "CAL ERR"}, {-32764, 0, "        "}, {-32765, 0, "N.DATA"}, {-32766, 4, "N.DATA"},
        {-32767, 0, "UNDER"}, {70000, 0, "        "}, {-2, 4, "-0.0002"}, {32760, 4, "3.2760"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSampleCode(c.code, c.dec), c.text) << c.code << " " << c.dec;
    EXPECT_THROW(FormatSampleCode(12, 5), std::invalid_argument);
    EXPECT_EQ(FormatSampleCode(32767, 9), "OVER"); // a status needs no decimals

    struct FCase { float v; const char* text; SampleStatus st; } floats[] = {
        {100000.0f, "OVER", SampleStatus::Over},     {200000.0f, "BURN", SampleStatus::Burn},
        {-100000.0f, "UNDER", SampleStatus::Under},  {-200000.0f, "N.DATA", SampleStatus::NData},
        {100000.01f, "OVER", SampleStatus::Over}, // the same general text
        {100001.0f, "100001", SampleStatus::Value},  {12.5f, "12.5", SampleStatus::Value},
        {0.1f, "0.1", SampleStatus::Value},
    };
    for (const auto& f : floats) {
        EXPECT_EQ(FloatStatusText(f.v), f.text) << f.v;
        const SampleValue s = decodeFloatSample(f.v);
        EXPECT_EQ(s.status, f.st) << f.v;
        if (f.st == SampleStatus::Value)
            EXPECT_EQ(s.value, QString::fromLatin1(f.text).toDouble()); // 0.1, not 0.100000001490116
        else
            EXPECT_EQ(statusWord(s.status), f.text);
    }
    EXPECT_EQ(statusWord(SampleStatus::Blank), "        ");
    EXPECT_EQ(statusWord(SampleStatus::Value), "");
}

TEST(HiddenGrid, AlarmCodesOfZtfBytes)
{
    RecordStore grid;
    struct Case { uint8_t a, b; const char* text; } cases[] = {
        {0x03, 0x00, "1000"}, {0x31, 0x10, "0100"}, {0x13, 0x35, "1021"}, {0x00, 0x00, "0000"},
        {0xFF, 0xFF, "7777"},
    };
    for (const auto& c : cases) {
        grid.SetAlarm(1, 1, alarmCodeOfBytes(c.a, c.b));
        EXPECT_EQ(grid.text(1, 1), c.text);
    }
}

// The table the loaders' loops use gives the cell of every pair of alarm bytes.
TEST(HiddenGrid, AlarmByteCodesMatchEveryPair)
{
    const AlarmByteCodes table;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(table.code(uint8_t(a), uint8_t(b)), alarmCodeOfBytes(uint8_t(a), uint8_t(b))) << a << "," << b;
}

namespace {

// Writes `records` records of `channels` channels from firstRow; value = (row % 300) * 100 + channel.
int32_t writeFile(RecordStore& grid, int32_t firstRow, int32_t records, int32_t offset, int32_t channels,
                  std::vector<int>* rowsAfterEach = nullptr)
{
    GridFileWriter w(grid, firstRow, firstRow + records - 1, offset, channels);
    std::vector<uint16_t> alarms(size_t(channels), platform::alarmcell::kNone);
    std::vector<RecordCell> values(static_cast<size_t>(channels));
    for (int32_t r = 0; r < records; ++r) {
        for (int32_t c = 0; c < channels; ++c)
            values[size_t(c)] = RecordCell::sampleCode((firstRow + r) % 300 * 100 + c + 1, 0);
        w.AddRecord(alarms.data(), values.data());
        if (rowsAfterEach)
            rowsAfterEach->push_back(grid.DataRowCnt());
    }
    return w.Finish();
}

} // namespace

TEST(HiddenGrid, RecordsArePlacedTenAtATime)
{
    RecordStore grid;
    ResetGrid(grid);
    std::vector<int> rows;
    EXPECT_EQ(writeFile(grid, 1, 25, 0, 3, &rows), 25);
    // Rows appear in blocks 1-10, 11-20, then 21-25 when the file ends.
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(rows[size_t(r - 1)], r < 10 ? 0 : r < 20 ? 10 : 20) << r;
    EXPECT_EQ(grid.DataRowCnt(), 25);
    EXPECT_GE(grid.MaxRows(), 25);
    EXPECT_EQ(grid.text(1, 25), "0000");
    EXPECT_EQ(grid.text(2, 25), "2501");
    EXPECT_EQ(grid.text(6, 13), "1303");

    // A second file placed below and beside: blocks count from the file's own first row.
    rows.clear();
    EXPECT_EQ(writeFile(grid, 26, 12, 3, 2, &rows), 37);
    EXPECT_EQ(rows[8], 25);  // 9 records of the file: nothing written yet
    EXPECT_EQ(rows[9], 35);  // the 10th completes rows 26-35
    EXPECT_EQ(rows[11], 35); // 36, 37 wait for the end
    EXPECT_EQ(grid.DataRowCnt(), 37);
    EXPECT_EQ(grid.DataColCnt(), 10);
    EXPECT_EQ(grid.MaxCols() >= 10, true);
    EXPECT_EQ(grid.text(8, 37), "3701");
    EXPECT_EQ(grid.text(2, 37), ""); // cells no record reached stay empty

    SetGridExtents(grid, 37, 5);
    EXPECT_EQ(grid.MaxRows(), 37);
    EXPECT_EQ(grid.MaxCols(), 10);
    ResetGrid(grid);
    EXPECT_EQ(grid.DataRowCnt(), 0);
    EXPECT_EQ(writeFile(grid, 1, 0, 0, 3), 0); // a file without records writes nothing
}

TEST(HiddenGrid, GrowsBeyondTheDefaultExtents)
{
    RecordStore grid;
    ResetGrid(grid);
    // 372 channels need all 744 columns; a file placed past them loses only its own columns.
    EXPECT_EQ(writeFile(grid, 1, 600, 0, 372), 600);
    EXPECT_EQ(grid.MaxCols(), 744);
    EXPECT_EQ(grid.text(744, 600), "372");
    EXPECT_EQ(writeFile(grid, 601, 3, 371, 2), 603);
    EXPECT_EQ(grid.text(744, 603), "301");
    EXPECT_EQ(grid.MaxCols(), 744);
}

TEST(AlarmStatesBuild, FromDigitsAndTexts)
{
    RecordStore grid;
    ResetGrid(grid);
    SetGridExtents(grid, 3, 2);
    grid.SetText(1, 1, u"0120");
    grid.SetText(3, 2, u"    ");
    grid.SetText(3, 3, u"9x1");
    grid.SetAlarm(1, 3, platform::alarmcell::fromDigits(0, 0, 0, 4));
    AlarmStates st;
    ASSERT_TRUE(BuildAlarmStates(grid, 2, 3, 4, st));
    EXPECT_EQ(st.Channels(), 2);
    EXPECT_EQ(st.Records(), 3);
    EXPECT_EQ(st.Levels(), 4);
    const int want[2][3][4] = {{{0, 1, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 4}},
                               {{0, 0, 0, 0}, {0, 0, 0, 0}, {9, 0, 1, 0}}};
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r)
            for (int l = 1; l <= 4; ++l)
                EXPECT_EQ(st.at(c, r, l), want[c - 1][r - 1][l - 1]) << c << r << l;
    EXPECT_THROW(st.at(3, 1, 1), std::out_of_range);
    EXPECT_THROW(st.at(1, 1, 5), std::out_of_range);

    // Walking the counts reads the same cells, even when the grid is larger.
    AlarmStates st2;
    ASSERT_TRUE(BuildAlarmStatesFor(grid, 1, 3, 4, st2));
    EXPECT_EQ(st2.at(1, 1, 3), 2);
    EXPECT_EQ(st2.at(1, 3, 4), 4);
    // The grid walk fails on a grid larger than the counts, and leaves every state 0.
    EXPECT_FALSE(BuildAlarmStates(grid, 1, 3, 4, st2));
    EXPECT_EQ(st2.Channels(), 1);
    EXPECT_EQ(st2.at(1, 1, 3), 0);
    // An alarm cell longer than the levels fails too.
    grid.SetText(1, 2, u"00001");
    EXPECT_FALSE(BuildAlarmStates(grid, 2, 3, 4, st));
    EXPECT_EQ(st.at(1, 1, 2), 0);
    EXPECT_FALSE(BuildAlarmStatesFor(grid, 2, 3, 4, st));
    grid.SetText(1, 2, u"000");
    EXPECT_FALSE(BuildAlarmStatesFor(grid, 2, 3, 2, st)); // three characters, two levels
    EXPECT_FALSE(BuildAlarmStatesFor(grid, 2, 3, 3, st)); // "0120" has four
}

TEST(AlarmStatesBuild, AfterALoadWithZtfAlarms)
{
    RecordStore grid;
    ResetGrid(grid);
    {
        GridFileWriter w(grid, 1, 12, 0, 2);
        for (int r = 1; r <= 12; ++r) {
            const uint16_t alarms[2] = {alarmCodeOfBytes(uint8_t(r == 5 ? 0x03 : 0), 0),
                                        alarmCodeOfBytes(0, uint8_t(r == 12 ? 0x35 : 0))};
            const RecordCell values[2] = {RecordCell::sampleWord(0, 0), RecordCell::sampleWord(0, 0)};
            w.AddRecord(alarms, values);
        }
        w.Finish();
    }
    SetGridExtents(grid, 12, 2);
    AlarmStates st;
    ASSERT_TRUE(BuildAlarmStates(grid, 2, 12, 4, st));
    EXPECT_EQ(st.at(1, 5, 1), 1);
    EXPECT_EQ(st.at(2, 12, 3), 2);
    EXPECT_EQ(st.at(2, 12, 4), 1);
    int sum = 0;
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 12; ++r)
            for (int l = 1; l <= 4; ++l)
                sum += st.at(c, r, l);
    EXPECT_EQ(sum, 4);
}

TEST(AlarmStatesBuild, MoreThanFourLevelsAndAbandonedBuilds)
{
    RecordStore grid;
    ResetGrid(grid);
    SetGridExtents(grid, 70000, 2);
    grid.SetText(1, 1, u"0120");
    grid.SetText(3, 69999, u"90123"); // a text cell: five characters
    grid.SetAlarm(1, 70000, platform::alarmcell::fromDigits(0, 0, 0, 9));
    // Six levels are kept a byte a level and read the same digits.
    AlarmStates st;
    ASSERT_TRUE(BuildAlarmStatesFor(grid, 2, 70000, 6, st));
    EXPECT_EQ(st.at(1, 1, 2), 1);
    EXPECT_EQ(st.at(1, 1, 3), 2);
    EXPECT_EQ(st.at(2, 69999, 1), 9);
    EXPECT_EQ(st.at(2, 69999, 5), 3);
    EXPECT_EQ(st.at(1, 70000, 4), 9);
    EXPECT_TRUE(st.any(1, 70000, 6));
    EXPECT_FALSE(st.any(1, 70000, 0));
    EXPECT_TRUE(st.any(2, 69999, 1));
    EXPECT_FALSE(st.any(2, 2, 6));
    // Four levels: two bytes a cell; the five-character text does not fit.
    EXPECT_FALSE(BuildAlarmStatesFor(grid, 2, 70000, 4, st));
    grid.SetText(3, 69999, u"9012");
    ASSERT_TRUE(BuildAlarmStatesFor(grid, 2, 70000, 4, st));
    EXPECT_EQ(st.MemoryBytes(), size_t(2) * 70000 * 2);
    EXPECT_FALSE(st.any(1, 70000, 3)); // only level 4 is in alarm
    EXPECT_TRUE(st.any(1, 70000, 4));
    EXPECT_EQ(st.at(1, 70000, 4), 9);
    // Abandoned between blocks: false, every state 0.
    int polls = 0;
    EXPECT_FALSE(BuildAlarmStatesFor(grid, 2, 70000, 4, st, [&] { return ++polls < 3; }));
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(st.at(1, 1, 2), 0);
    EXPECT_EQ(st.Records(), 70000);
}

// Built a channel a thread, the states are those of the build on one thread, for packed and
// byte-a-level tables, text cells among the codes, and a cell too long for the levels.
TEST(AlarmStatesBuild, OnThreadsAsOnOne)
{
    const platform::RecordStore::Parallel onThreads = [](int n, const std::function<void(int)>& work) {
        std::vector<std::thread> threads;
        for (int k = 0; k < n; ++k)
            threads.emplace_back([&work, k] { work(k); });
        for (std::thread& t : threads)
            t.join();
    };
    constexpr int kChannels = 5, kRecords = 70000;
    RecordStore grid;
    ResetGrid(grid);
    SetGridExtents(grid, kRecords, kChannels);
    for (int c = 1; c <= kChannels; ++c)
        for (int r = c; r <= kRecords; r += 97 + c)
            grid.SetAlarm(2 * c - 1, r, platform::alarmcell::fromDigits(r % 10, c, (r / 7) % 10, 0));
    grid.SetText(5, 12345, u"7x1");
    for (int levels : {4, 6, 3}) {
        if (levels == 3)
            grid.SetText(7, 500, u"1234"); // four characters: too long for three levels
        AlarmStates one, threads;
        const bool a = BuildAlarmStatesFor(grid, kChannels, kRecords, levels, one);
        const bool b = BuildAlarmStatesFor(grid, kChannels, kRecords, levels, threads, {}, onThreads);
        EXPECT_EQ(a, b) << levels;
        EXPECT_EQ(a, levels != 3);
        for (int c = 1; c <= kChannels; ++c)
            for (int r = 1; r <= kRecords; ++r)
                for (int l = 1; l <= levels; ++l)
                    ASSERT_EQ(one.at(c, r, l), threads.at(c, r, l)) << levels << ":" << c << "," << r << "," << l;
    }
}

// A copy of the states is a table of its own.
TEST(AlarmStatesBuild, CopiesAreIndependent)
{
    AlarmStates a;
    a.Reset(3, 1000, 4);
    a.set(2, 999, 3, 7);
    AlarmStates b = a;
    EXPECT_EQ(b.at(2, 999, 3), 7);
    b.set(2, 999, 3, 1);
    EXPECT_EQ(a.at(2, 999, 3), 7);
    a = b;
    EXPECT_EQ(a.at(2, 999, 3), 1);
    EXPECT_EQ(a.at(3, 1000, 4), 0);
}
