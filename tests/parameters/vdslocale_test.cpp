// Settings values as the user reads them: decimals with the user's decimal separator, and the
// fields after the point where a cut file stopped as their getters' rules make of a field that
// was never read.
#include "parameters/clsVDS.h"
#include "parameters/vdsreader.h"
#include "recorder/recorderenv.h"
#include "tests/gen/ztsgen.h"
#include "tests/parameters/vdsfixture.h"

using namespace gen::zts;

namespace {

struct VdsUserValues : VdsTexts, ::testing::WithParamInterface<Line> {
    clsVDS v;
    void SetUp() override
    {
        VdsTexts::SetUp();
        saved_ = recorder::locale();
    }
    void TearDown() override
    {
        recorder::setLocale(saved_);
        VdsTexts::TearDown();
    }
    static void useSeparator(QChar sep)
    {
        recorder::RecorderLocale loc;
        loc.decimalSep = sep;
        recorder::setLocale(loc);
    }
    void load(ZtsPlan p)
    {
        p.line = GetParam();
        v.LoadImage(buildZts(p));
    }

private:
    recorder::RecorderLocale saved_;
};

} // namespace

TEST_P(VdsUserValues, DecimalsTakeTheUsersSeparator)
{
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        useSeparator(sep);
        EXPECT_EQ(VdsReader::FormatDecimal(1234, 2), QStringLiteral("12") + sep + QStringLiteral("34"));
        EXPECT_EQ(VdsReader::FormatDecimal(-5, 2), QStringLiteral("-0") + sep + QStringLiteral("05"));
        EXPECT_EQ(VdsReader::FormatDecimal(120, 0), QStringLiteral("120"));
        load({});
        ASSERT_EQ(v.DecodeResult(), clsVDS::DecodeEnd::Complete);
        int withDecimals = 0;
        for (int i = 0; i < v.getCount(1); ++i)
            for (int ex = 4; ex <= 7; ++ex) {
                const Decimal d = decimalAt(bInput, i, 4 * (ex - 3));
                QString want = d.text;
                want.replace(u'.', sep);
                EXPECT_EQ(v.getInputCH(ex, i), want) << i << " " << ex;
                withDecimals += d.decimals > 0;
            }
        EXPECT_GT(withDecimals, 0) << "the file holds decimals to show";
        EXPECT_FALSE(v.getInputCH(4, 0).contains(sep == u',' ? u'.' : u',')) << qPrintable(v.getInputCH(4, 0));
    }
}

// A file cut after its head: every block after the stop gives what its getter makes of a field
// never read: numbers 0, "byte plus 1" 1, hours and minutes 00:00, an empty PLC text "----";
// texts, table texts and decimal texts stay empty.
TEST_P(VdsUserValues, FieldsAfterTheStopFollowTheirGettersRules)
{
    useSeparator(u',');
    ZtsPlan p;
    p.length = 117; // inside the other block's time field at 116
    load(p);
    ASSERT_TRUE(v.DecodeStoppedEarly());
    EXPECT_EQ(v.DecodeStopOffset(), 116);
    EXPECT_EQ(v.getOther(14), QString());
    EXPECT_EQ(v.getOther(15), QStringLiteral("0"));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(v.getBldCOM2Up(1, k), QStringLiteral("0")) << k;
        EXPECT_EQ(v.getBldPLC(0, k), QStringLiteral("0")) << k;
        EXPECT_EQ(v.getBldPLC(1, k), QStringLiteral("----")) << k;
    }
    for (int i : {0, v.getCount(1) - 1}) {
        EXPECT_EQ(v.getBldCH(1, i), QStringLiteral("1")) << i;
        EXPECT_EQ(v.getInputCH(0, i), QStringLiteral("0")) << i;
        EXPECT_EQ(v.getInputCH(1, i), QString()) << i;
        EXPECT_EQ(v.getInputCH(4, i), QString()) << i;
        EXPECT_EQ(v.getInputCH(10, i), QString()) << i;
        EXPECT_EQ(v.getInputCH(16, i), QStringLiteral("00:00")) << i;
        EXPECT_EQ(v.getInputCH(19, i), QStringLiteral("00:00")) << i;
    }
    EXPECT_EQ(v.getMessage(0, 0), QString());
    EXPECT_EQ(v.getMessage(2, 0), QStringLiteral("1"));
    EXPECT_EQ(v.getMessage(2, 49), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(BothLines, VdsUserValues, ::testing::Values(Line::Standard, Line::N3V),
                         [](const auto& i) { return i.param == Line::N3V ? std::string("N3V") : std::string("Standard"); });
