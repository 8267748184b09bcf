// The channel-table member of a saved view: fields at their offsets in 11,160 bytes, texts in
// the recorders' code page cut only between characters, unassigned texts read back as blanks.
#include "trend/window/viewmembers.h"

#include <gtest/gtest.h>

using namespace ScrollTM;
using platform::CodePage;

TEST(ViewMembers, ChannelHeaderFieldsAndTexts)
{
    recorder::ChannelTable t;
    t[1].FormatCode = 3;
    t.SetTag(1, QStringLiteral("TEMP"));
    t.SetUnit(1, QStringLiteral("degC"));
    t[1].Color = recorder::Rgb(255, 0, 0);
    t[372].FormatCode = -2;
    t.SetTag(372, QStringLiteral("LAST"));
    t[372].Color = 0x123456;
    // One byte and eight double-byte characters: the eighth would need bytes 16 and 17.
    t.SetTag(2, QStringLiteral("A温度温度温度温度"));
    t[3].Tag = QString(16, QChar(0)); // never assigned

    const QByteArray b = ChannelHeaderBytes(t, CodePage::Cp932);
    ASSERT_EQ(b.size(), kChannelHeaderSize);
    EXPECT_EQ(b.mid(0, 2), QByteArray("\x03\x00", 2));
    EXPECT_EQ(b.mid(742, 2), QByteArray("\xFE\xFF", 2));
    EXPECT_EQ(b.mid(744, 16), QByteArray("TEMP            "));
    EXPECT_EQ(b.mid(744 + 16 * 2, 16), QByteArray(16, '\0')); // written as it stands
    EXPECT_EQ(b.mid(6696, 8), QByteArray("degC    "));
    EXPECT_EQ(b.mid(9672, 4), QByteArray("\xFF\x00\x00\x00", 4));
    EXPECT_EQ(b.mid(9672 + 4 * 371, 4), QByteArray("\x56\x34\x12\x00", 4));
    const QByteArray jp = b.mid(744 + 16, 16);
    EXPECT_EQ(jp.right(1), QByteArray(" ")); // the cut left the last byte blank
    EXPECT_EQ(platform::decode(std::string_view(jp.constData(), 15), CodePage::Cp932),
              QStringLiteral("A温度温度温度温"));

    recorder::ChannelTable back;
    ASSERT_TRUE(ReadChannelHeader(b, back, CodePage::Cp932));
    EXPECT_EQ(back[1].Tag, t[1].Tag);
    EXPECT_EQ(back[1].Unit, t[1].Unit);
    EXPECT_EQ(back[1].FormatCode, 3);
    EXPECT_EQ(back[1].Color, recorder::Rgb(255, 0, 0));
    EXPECT_EQ(back[372].FormatCode, -2);
    EXPECT_EQ(back[2].Tag, recorder::FixedText(QStringLiteral("A温度温度温度温"), 16));
    EXPECT_EQ(back[3].Tag, QString(16, u' '));

    // NUL bytes in a stored field read back as blanks.
    QByteArray nul = b;
    nul.replace(744, 4, QByteArray(4, '\0'));
    ASSERT_TRUE(ReadChannelHeader(nul, back, CodePage::Cp1252));
    EXPECT_EQ(back[1].Tag, QString(16, u' '));

    // Anything but one record leaves the table as it was.
    back.SetTag(1, QStringLiteral("KEEP"));
    EXPECT_FALSE(ReadChannelHeader(b.left(kChannelHeaderSize - 1), back, CodePage::Cp1252));
    EXPECT_EQ(back[1].Tag.trimmed(), QStringLiteral("KEEP"));
}

TEST(ViewMembers, AlarmStylesAtTheirOffsets)
{
    chartsetup::AlarmPointStyleTable t;
    t.at(1, 1) = {5, 0x0000FF, 7};
    t.at(6, 372) = {-3, 0x00FF00, 12};
    t.at(2, 10) = {9, 0x112233, 2};
    const QByteArray b = AlarmStyleBytes(t);
    ASSERT_EQ(b.size(), kAlarmStyleSize);
    auto i16 = [&](int off) { return int16_t(uint8_t(b[off]) | uint8_t(b[off + 1]) << 8); };
    auto i32 = [&](int off) { return int32_t(uint8_t(b[off]) | uint8_t(b[off + 1]) << 8 | uint8_t(b[off + 2]) << 16 | uint32_t(uint8_t(b[off + 3])) << 24); };
    EXPECT_EQ(i16(0), 5);
    EXPECT_EQ(i32(4464), 0x0000FF);
    EXPECT_EQ(i16(13392), 7);
    EXPECT_EQ(i16(744 * 1 + 2 * 9), 9);
    EXPECT_EQ(i32(4464 + 1488 * 1 + 4 * 9), 0x112233);
    EXPECT_EQ(i16(13392 + 744 * 1 + 2 * 9), 2);
    EXPECT_EQ(i16(744 * 5 + 2 * 371), -3);
    EXPECT_EQ(i32(4464 + 1488 * 5 + 4 * 371), 0x00FF00);
    EXPECT_EQ(i16(13392 + 744 * 5 + 2 * 371), 12);

    chartsetup::AlarmPointStyleTable back;
    ASSERT_TRUE(ReadAlarmStyle(b, back));
    EXPECT_EQ(AlarmStyleBytes(back), b);
    EXPECT_EQ(back.at(2, 10).Color, 0x112233);
    EXPECT_FALSE(ReadAlarmStyle(b.left(kAlarmStyleSize - 2), back));
    EXPECT_EQ(back.at(6, 372).Size, 12);
}

TEST(ViewMembers, CircularDataAsAGridOfTexts)
{
    // 720 records: two whole revolutions; a hole at record 5.
    PolarDataTable pd;
    pd.Allocate(2, 2);
    for (int t = 1; t <= 2; ++t)
        for (int k = 1; k <= 360; ++k) {
            pd.At(1, t, k) = (t - 1) * 360 + k + 0.25;
            pd.At(2, t, k) = -((t - 1) * 360 + k) * 1e-3;
        }
    pd.At(2, 1, 5) = 1e308;
    pd.At(1, 2, 7) = 1.5e-7;
    pd.At(1, 2, 8) = -2.5e20;
    const QByteArray b = CircularDataBytes(pd, 720);
    const QList<QByteArray> lines = b.split('\n');
    ASSERT_EQ(lines.size(), 721); // 720 lines and the empty rest
    EXPECT_EQ(lines[359], QByteArray("360.25\t-0.36")); // row 360: revolution 1, position 360
    EXPECT_EQ(lines[4], QByteArray("5.25\tNoData"));

    PolarDataTable back;
    ASSERT_TRUE(ReadCircularData(b, 2, 2, back));
    EXPECT_EQ(back.Values, pd.Values);
    // Fewer rows than the revolutions hold: the rest are holes; 32-bit rows beyond 32,767.
    PolarDataTable big;
    ASSERT_TRUE(ReadCircularData(b.left(b.indexOf('\n') + 1), 2, 100, big));
    EXPECT_EQ(big.At(1, 1, 1), 1.25);
    EXPECT_EQ(big.At(1, 1, 2), 1e308);
    EXPECT_EQ(big.At(2, 100, 360), 1e308);
    QByteArray many;
    for (int r = 1; r <= 33000; ++r)
        many += QByteArray::number(r) + '\n';
    ASSERT_TRUE(ReadCircularData(many, 1, 92, big));
    EXPECT_EQ(big.At(1, 92, 240), 33000);
    // A decimal comma reads under a locale that writes one.
    ASSERT_TRUE(ReadCircularData("1,5\n", 1, 1, big, u','));
    EXPECT_EQ(big.At(1, 1, 1), 1.5);
    // A cell that is no number, or more cells than channels: nothing changes.
    const std::vector<double> kept = big.Values;
    EXPECT_FALSE(ReadCircularData("1\nabc\n", 1, 1, big));
    EXPECT_FALSE(ReadCircularData("1\t2\n", 1, 1, big));
    EXPECT_EQ(big.Values, kept);
}
