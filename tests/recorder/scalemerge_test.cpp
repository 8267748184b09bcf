// The channel scale merge by family: plain and exponent-form ZTF scales, two pens a channel,
// the pen limit, WJF decimals, QN texts and DND singles.
#include "platform/grid/valuetext.h"
#include "recorder/families/qnfile.h"
#include "recorder/loaders/scalemerge.h"
#include "recorder/recorderenv.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/localeguard.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

using namespace recorder;

namespace {

struct Pens {
    std::array<QString, kChannelSlots + 1> low, high;
    std::array<int16_t, kChannelSlots + 1> dec{};
    std::array<int32_t, kChannelSlots + 1> kind{};
    ChannelTable table;
    QnSpanTable qn;
    MarkScaleRange mark;
    Pens() { ResetChannelTables(table, qn, fields().Scales); }
    PenMergeFields fields() { return {{low, high, dec}, kind}; }
};

void put16(QByteArray& b, int at, int16_t v) { qToLittleEndian(v, b.data() + at); }

// A clear ZTF header of one layout with channel records written by hand.
QByteArray ztfHeader(const QByteArray& magic)
{
    QByteArray b(3000, '\0');
    std::memcpy(b.data(), magic.constData(), 3);
    return b;
}
void channel(QByteArray& b, int base, int i, int kind, int16_t low, int lowDp, int16_t high, int highDp)
{
    const int rec = base + 16 * (i - 1);
    b[rec] = char(kind);
    put16(b, rec + 4, low);
    b[rec + 6] = char(lowDp);
    put16(b, rec + 8, high);
    b[rec + 10] = char(highDp);
}

void merge(Pens& p, const QByteArray& image, int n, int kind, int16_t family, int offset,
           std::span<const int16_t> wj = {})
{
    const FileImage img(image);
    const ChannelTableSource src(img, QString::fromLatin1(image.left(4)));
    MergeChannelScales(src, wj, n, kind, family, offset, p.fields(), p.mark);
}

// The stored exponent-form word of mantissa m, exponent x and sign bit.
int16_t expWord(int m, int x, bool minus) { return int16_t(m << 5 | (minus ? 16 : 0) | x); }

double number(const QString& t)
{
    double v = 0;
    EXPECT_TRUE(platform::valuetext::parseNumber(t, v, locale().decimalSep)) << t.toStdString();
    return v;
}

} // namespace

TEST(ScaleMerge, PlainZtfScalesInBothLayouts)
{
    RecorderEnvGuard env;
    for (const char* magic : {"N2V", "N3V", "VD3"}) {
        SCOPED_TRACE(magic);
        const int base = QByteArray(magic) == "N2V" ? 1188 : 1500;
        QByteArray b = ztfHeader(magic);
        channel(b, base, 1, 0, 0, 1, 1000, 1);  // 0.0 .. 100.0
        channel(b, base, 2, 0, -5, 0, 125, 2);   // -5 .. 1.25
        Pens p;
        merge(p, b, 2, 0, QByteArray(magic) == "N2V" ? FamilyN2V : FamilyN3V, 0);
        EXPECT_EQ(p.low[1], QStringLiteral("0"));
        EXPECT_EQ(p.high[1], QStringLiteral("100"));
        EXPECT_EQ(p.dec[1], 1);
        EXPECT_EQ(p.low[2], QStringLiteral("-5"));
        EXPECT_EQ(p.high[2], QStringLiteral("1.25"));
        EXPECT_EQ(p.dec[2], 2);
        EXPECT_FLOAT_EQ(p.mark.High, 100.0f);
        EXPECT_FLOAT_EQ(p.mark.Low, 0.0f);
        // A second file widens the scale and keeps the larger decimals.
        QByteArray b2 = ztfHeader(magic);
        channel(b2, base, 1, 0, -50, 0, 80, 0);
        merge(p, b2, 1, 0, FamilyN3V, 0);
        EXPECT_EQ(p.low[1], QStringLiteral("-50"));
        EXPECT_EQ(p.high[1], QStringLiteral("100"));
        EXPECT_EQ(p.dec[1], 1);
    }
}

TEST(ScaleMerge, TwoValuesAChannelGiveBothPensTheScale)
{
    RecorderEnvGuard env;
    QByteArray b = ztfHeader("N3V");
    channel(b, 1500, 1, 1, 10, 1, 900, 1);
    channel(b, 1500, 2, 0, 0, 0, 50, 3);
    Pens p;
    merge(p, b, 2, 4, FamilyN3V, 1); // after one column of an earlier file
    for (int pen : {2, 3})
        EXPECT_EQ(std::tuple(p.low[size_t(pen)], p.high[size_t(pen)], p.dec[size_t(pen)]),
                  std::tuple(QStringLiteral("1"), QStringLiteral("90"), int16_t(1)));
    for (int pen : {4, 5})
        EXPECT_EQ(std::tuple(p.low[size_t(pen)], p.high[size_t(pen)], p.dec[size_t(pen)]),
                  std::tuple(QStringLiteral("0"), QStringLiteral("0.05"), int16_t(3)));
    EXPECT_EQ(p.low[1], QStringLiteral("1E+308"));
    EXPECT_EQ(p.kind[2], 0); // the value kind is not consulted here
}

TEST(ScaleMerge, ExponentFormTextsForAnyDecimals)
{
    RecorderEnvGuard env;
    struct Case {
        int16_t raw;
        int d;
        const char* text;
    };
    const Case cases[] = {
        {expWord(123, 2, false), 1, "12.3E+2"}, {expWord(123, 2, true), 0, "123E-2"},
        {expWord(5, 0, false), 3, "0.005E+0"},  {expWord(12345 % 1024, 1, false), 4, "0.0057E+1"},
        {expWord(1000, 15, false), 6, "0.001000E+15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExponentScaleText(c.raw, c.d), QString::fromLatin1(c.text)) << c.raw << " " << c.d;
    // Sign-carrying remainders of a negative word: every digit is 0 or -1.
    EXPECT_EQ(ExponentScaleText(-1, 0), QStringLiteral("0E+-1"));

    QByteArray b = ztfHeader("N2V");
    channel(b, 1188, 1, 1, expWord(123, 2, false), 1, expWord(45, 3, false), 4); // d = 4 loads (F3)
    Pens p;
    merge(p, b, 1, 0, FamilyN2V, 0);
    EXPECT_EQ(p.low[1], QStringLiteral("12.3E+2"));
    EXPECT_EQ(p.high[1], QStringLiteral("0.0045E+3"));
    EXPECT_DOUBLE_EQ(number(p.low[1]), 1230);
    EXPECT_EQ(p.dec[1], 4);
    EXPECT_EQ(p.kind[1], 1);

    setLocale(testsupport::localeWithDecimalSep(u','));
    EXPECT_EQ(ExponentScaleText(expWord(123, 2, false), 1), QStringLiteral("12,3E+2"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("12,3E+2")), 1230);
}

TEST(ScaleMerge, PensBeyond372EndTheZtfMergeQuietly)
{
    RecorderEnvGuard env;
    QByteArray b = ztfHeader("N3V");
    for (int i = 1; i <= 56; ++i)
        channel(b, 1500, i, 0, int16_t(-i), 0, int16_t(i), 0);
    Pens p;
    merge(p, b, 56, 0, FamilyN3V, 336); // pens 337..392
    EXPECT_EQ(p.high[372], QStringLiteral("36"));
    merge(p, b, 56, 4, FamilyN3V, 300); // two pens a channel: 301..412
    EXPECT_EQ(p.high[371], QStringLiteral("36"));
    EXPECT_EQ(p.high[301], QStringLiteral("1"));
}

TEST(ScaleMerge, OtherFamilies)
{
    RecorderEnvGuard env;
    // WJF: decimals only.
    {
        Pens p;
        const int16_t wj[] = {2, 0, 3};
        merge(p, QByteArray(100, '\0'), 3, 0, FamilyWjf, 0, wj);
        EXPECT_EQ(p.dec[1], 2);
        EXPECT_EQ(p.dec[3], 3);
        EXPECT_EQ(p.low[1], QStringLiteral("1E+308"));
        EXPECT_THROW(merge(p, QByteArray(100, '\0'), 81, 0, FamilyWjf, 0, std::vector<int16_t>(81, 0)), std::out_of_range);
    }
    // QN: texts from the header; blank texts leave the pen as it was.
    {
        QByteArray b(2000, ' ');
        b[528] = '1';                                      // channel 1's kind text: scale at t + 2
        std::memcpy(b.data() + 530, "150.0 -20.50", 12);   // high, then low
        b[528 + 84] = '1';                                 // channel 2: blanks
        Pens p;
        const FileImage img(b);
        ChannelTableSource src(img, QStringLiteral("QN00"));
        src.QnChannelNumbers[1] = 1;
        src.QnChannelNumbers[2] = 2;
        MergeChannelScales(src, {}, 2, 0, FamilyQn0, 0, p.fields(), p.mark);
        EXPECT_EQ(p.low[1], QStringLiteral("-20.5"));
        EXPECT_EQ(p.high[1], QStringLiteral("150"));
        EXPECT_EQ(p.dec[1], 2);
        EXPECT_EQ(p.low[2], QStringLiteral("1E+308"));
        EXPECT_EQ(p.high[2], QStringLiteral("-1E+308"));
    }
    // DND: singles, one pen a channel (channel 2 keeps its own scale).
    {
        QByteArray b(400, '\0');
        auto single = [&](int at, float v) { std::memcpy(b.data() + at, &v, 4); };
        single(0, 2);                  // two channels in the file
        single(62 + 56, 2);            // channel 1: decimals
        single(46 + 40, -1500);        // low
        single(54 + 48, 12345);        // high
        single(62 + 56 + 4, 0);        // channel 2
        single(46 + 40 + 4, 0);
        single(54 + 48 + 4, 50);
        Pens p;
        MergeDndChannelScales(FileImage(b), 2, 0, p.fields().Scales);
        EXPECT_EQ(p.low[1], QStringLiteral("-15"));
        EXPECT_EQ(p.high[1], QStringLiteral("123.45"));
        EXPECT_EQ(p.dec[1], 2);
        EXPECT_EQ(p.low[2], QStringLiteral("0"));
        EXPECT_EQ(p.high[2], QStringLiteral("50"));
        EXPECT_EQ(p.dec[2], 0);
        EXPECT_THROW(MergeDndChannelScales(FileImage(b), 1, 372, p.fields().Scales), std::out_of_range);
    }
}

// A QN channel's pen keeps every decimal its values are written with: those of the span high text
// (which writes the values), the low text's where it has more; an exponent text counts the
// decimals of the number it writes. The values' own decimals follow the same count.
TEST(ScaleMerge, QnPensTakeTheDecimalsOfTheTextsThatWriteTheValues)
{
    const struct {
        const char *low, *high;
        int pen, values; // decimals of the pen and of the values
    } spans[] = {
        {"0", "0.0005", 4, 4},   {"0", "1.5", 1, 1},        {"0", "1.E-05", 5, 5},   {"0.0000", "0.0005", 4, 4},
        {"-20.50", "150.0", 2, 1}, {"0.0", "100", 1, 0},    {"1.5E+3", "2E+3", 0, 0}, {"1.5E-2", "10.5", 3, 1},
    };
    for (const auto& s : spans) {
        QByteArray b(2000, ' ');
        b[528] = '1'; // the kind text: the span texts at t + 2
        const QByteArray high = QByteArray(s.high).leftJustified(6, ' '), low = QByteArray(s.low).leftJustified(6, ' ');
        std::memcpy(b.data() + 530, high.constData(), 6);
        std::memcpy(b.data() + 536, low.constData(), 6);
        Pens p;
        const FileImage img(b);
        ChannelTableSource src(img, QStringLiteral("QN00"));
        src.QnChannelNumbers[1] = 1;
        MergeChannelScales(src, {}, 1, 0, FamilyQn0, 0, p.fields(), p.mark);
        EXPECT_EQ(p.dec[1], s.pen) << s.low << " .. " << s.high;
        EXPECT_EQ(qn::QnSpanDecimals(QString::fromLatin1(s.high)), s.values) << s.high;
    }
}
