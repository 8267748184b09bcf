// The body of settings files of both recorder lines read back from ztsgen files: every block
// found at its offset by its sentinels, the rules that join fields, the extension block, cut
// files, the getters' edges, the capability flags and the secrets that never leave the reader.
#include "parameters/clsVDS.h"
#include "tests/gen/ztsgen.h"
#include "tests/parameters/vdsfixture.h"

#include <QStringList>
#include <cmath>
#include <functional>

using namespace gen::zts;

namespace {

// Reads settings files of both recorder lines back through clsVDS and compares each getter's text
// with a value worked out from the generator's rules. A test describes a file with a ZtsPlan,
// load() builds the image and decodes it into v, and the getters are then checked. Expected values
// come from byteAt, wordAt, textAt and decimalAt, which give the sentinel for a block, an entry
// and an offset in that entry. The tests share the reader v of the fixture, so load() must run
// before the getters or code() are used.
struct VdsBody : VdsTexts, ::testing::WithParamInterface<Line> {
    clsVDS v;
    const Offsets& L() const { return offsetsOf(GetParam()); }
    // The plan is taken by value and its line is overwritten with the test parameter, so a test
    // sets everything except the line and load({}) gives the plain file of the current line.
    void load(ZtsPlan p)
    {
        p.line = GetParam();
        v.LoadImage(buildZts(p));
    }
    static QString num(int64_t n) { return QString::number(n); }
    // Looks the sentinel byte up in the reader's own string table. A comparison with it proves
    // that the getter uses the right byte and the right table, not that the table's wording is
    // right, and v must be loaded first.
    QString code(Block b, int e, int off, int table) const { return v.getStr(byteAt(b, e, off), table); }
    // Hour and minute sit in neighbouring bytes. Sentinels can exceed a clock's range, so they are
    // reduced by 24 and 60 and padded to two digits: bytes 200 and 75 give 200 % 24 = 8 and 75 %
    // 60 = 15, hence "08:15".
    static QString hm(Block b, int e, int off)
    {
        return QStringLiteral("%1:%2").arg(byteAt(b, e, off) % 24, 2, 10, QLatin1Char('0')).arg(byteAt(b, e, off + 1) % 60, 2, 10, QLatin1Char('0'));
    }
};

} // namespace

TEST_P(VdsBody, EveryBlockIsFoundAtItsOffset)
{
    load({});
    const Offsets& o = L();
    const int n = o.n, s = o.s, G = o.G;
    // Fatal on purpose: if decoding stopped early, the comparisons below would only repeat that
    // one failure. The stop offset in the message shows where to look.
    ASSERT_EQ(v.DecodeResult(), clsVDS::DecodeEnd::Complete) << v.DecodeStopOffset();
    EXPECT_EQ(v.getCount(0), 5);
    EXPECT_EQ(v.getCount(1), n);

    EXPECT_EQ(v.getDisplay(5), QStringLiteral("SETTINGS-HEAD"));
    EXPECT_EQ(v.getOther(0), code(bOther, 0, 0, 1));
    EXPECT_EQ(v.getOther(1), textAt(bOther, 0, 2, 17));
    EXPECT_EQ(v.getOther(7), num(G));
    EXPECT_EQ(v.getOther(13), code(bOther, 0, 47, 9));
    // Checks the shape only: the third character from the end must be a colon, as in "12:34",
    // where right(3) is ":34".
    EXPECT_EQ(v.getOther(14).right(3).left(1), QStringLiteral(":"));
    EXPECT_EQ(v.getOther(15), num(byteAt(bOther, 0, 50)));

    const char* const t10[] = {"----", "XT3", "YO/YP", "QN", "WJ"};
    const char* const t11[] = {"----", "MELSEC", "SYSMAC", "----", "----"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(v.getBldCOM2Up(0, k), QLatin1String(t10[k]));
        EXPECT_EQ(v.getBldCOM2Lo(0, k), QLatin1String(t11[k]));
        EXPECT_EQ(v.getBldCOM2Up(1, k), num(byteAt(bCom, k, 1)));
        EXPECT_EQ(v.getBldCOM2Lo(1, k), num(byteAt(bCom, k, 1)));
    }
    // The text joins the port number with the upper name of that port. Number 0 means no port and
    // gives dashes alone, and number k takes entry k - 1 of t10, so 3 gives "YO/YP" from index 2.
    EXPECT_EQ(v.getBldCH(0, 0), QStringLiteral("----"));
    EXPECT_EQ(v.getBldCH(0, 1), QStringLiteral("COM1(----)"));
    EXPECT_EQ(v.getBldCH(0, 3), QStringLiteral("COM3(YO/YP)"));
    // The stored number counts from zero and is shown one higher.
    EXPECT_EQ(v.getBldCH(1, n - 1), num(byteAt(bCalc, n - 1, 1) + 1));

    // First and last channel are enough to expose a wrong record size, because such an error grows
    // with the index and is largest at n - 1.
    for (int i : {0, n - 1}) {
        EXPECT_EQ(v.getInputCH(0, i), num(byteAt(bInput, i, 0))) << i;
        EXPECT_EQ(v.getInputCH(2, i), code(bInput, i, 2, 13)) << i;
        EXPECT_EQ(v.getInputCH(4, i), decimalAt(bInput, i, 4).text) << i;
        EXPECT_EQ(v.getInputCH(7, i), decimalAt(bInput, i, 16).text) << i;
        EXPECT_EQ(v.getInputCH(10, i), textAt(bInput, i, 22, 49)) << i;
        EXPECT_EQ(v.getInputCH(11, i), textAt(bInput, i, 120, 9)) << i;
        EXPECT_EQ(v.getInputCH(12, i), textAt(bInput, i, 138, 16)) << i;
        EXPECT_EQ(v.getInputCH(13, i), decimalAt(bInput, i, 170).text) << i;
        EXPECT_EQ(v.getInputCH(15, i), code(bInput, i, 175, 17)) << i;
        EXPECT_EQ(v.getInputCH(16, i), hm(bInput, i, 176)) << i;
        EXPECT_EQ(v.getInputCH(19, i), hm(bInput, i, 178)) << i;

        EXPECT_EQ(v.getDispCH(0, i), P(643)) << i;
        EXPECT_EQ(v.getDispCH(1, i), decimalAt(bDisplay, i, 4).text) << i;
        EXPECT_EQ(v.getDispCH(2, i), decimalAt(bDisplay, i, 8).text) << i;
        EXPECT_EQ(v.getDispCH(4, i), v.getStr(byteAt(bDisplay, i, 13) % 50, 20)) << i;
        // Byte 14 carries two numbers, split by division by 4, and both are shown one higher. A
        // byte of 14 would give 14 / 4 + 1 = 4 for selector 3 and 14 % 4 + 1 = 3 for selector 5.
        EXPECT_EQ(v.getDispCH(3, i), num(byteAt(bDisplay, i, 14) / 4 + 1)) << i;
        EXPECT_EQ(v.getDispCH(5, i), num(byteAt(bDisplay, i, 14) % 4 + 1)) << i;
        EXPECT_EQ(v.getDispCH(6, i), num(byteAt(bDisplay, i, 15))) << i;

        for (int l : {0, 3}) {
            // Alarms lie in one flat run of four per channel, so level 3 of channel 2 is entry 4 *
            // 2 + 3 = 11.
            const int e = 4 * i + l;
            EXPECT_EQ(v.getAlarm(0, i, l), code(bAlarm, e, 0, 41));
            EXPECT_EQ(v.getAlarm(2, i, l), code(bAlarm, e, 2, 42));
            EXPECT_EQ(v.getAlarm(3, i, l), decimalAt(bAlarm, e, 4).text);
            EXPECT_EQ(v.getAlarm(6, i, l), decimalAt(bAlarm, e, 10).text);
            EXPECT_EQ(v.getAlarm(7, i, l), num(wordAt(bAlarm, e, 14)));
            EXPECT_EQ(v.getAlarm(9, i, l), num(byteAt(bAlarm, e, 18)));
        }
    }
    for (int g : {0, G - 1}) {
        EXPECT_EQ(v.getDispGr(0, g, 0), num(byteAt(bGroup, g, 0))) << g;
        EXPECT_EQ(v.getDispGr(1, g, 0), textAt(bGroup, g, 2, 17)) << g;
        // Some arrays in the group record have s entries, and s depends on the recorder line, so
        // every field behind the first array moves with it. The array of selector 8 starts at 49 +
        // 2 * s, which puts its last entry at 49 + 2 * s + s - 1 = 48 + 3 * s.
        EXPECT_EQ(v.getDispGr(2, g, s - 1), code(bGroup, g, 36 + s - 1, 21)) << g;
        EXPECT_EQ(v.getDispGr(3, g, 0), code(bGroup, g, 36 + s, 22)) << g;
        EXPECT_EQ(v.getDispGr(4, g, 0), code(bGroup, g, 36 + 2 * s, 23)) << g;
        EXPECT_EQ(v.getDispGr(5, g, 3), code(bGroup, g, 40 + 2 * s, 24)) << g;
        EXPECT_EQ(v.getDispGr(6, g, 0), v.getStr(byteAt(bGroup, g, 41 + 2 * s) % 50, 25)) << g;
        EXPECT_EQ(v.getDispGr(7, g, 3), code(bGroup, g, 48 + 2 * s, 26)) << g;
        EXPECT_EQ(v.getDispGr(8, g, s - 1), code(bGroup, g, 48 + 3 * s, 27)) << g;

        EXPECT_EQ(v.GetFile(0, g), num(byteAt(bFile, g, 0))) << g;
        EXPECT_EQ(v.GetFile(4, g), v.getStr(1, 47)) << g;
        EXPECT_EQ(v.GetFile(5, g), num(wordAt(bFile, g, 6))) << g;
        // Selector 7 does not always show its own byte: a zero at offset 11 makes it repeat
        // selector 4, as FieldsJoinedByTheirRules shows by writing that zero into records 0 and 1.
        EXPECT_EQ(v.GetFile(7, g), g == 0 ? v.GetFile(4, g) : code(bFile, g, 11, 48)) << g;
        EXPECT_EQ(v.GetFile(11, g), textAt(bFile, g, 20, 17)) << g;
        EXPECT_EQ(v.GetFile(12, g), code(bFile, g, 54, 49)) << g;
    }
    EXPECT_EQ(v.getCalReset(0), code(bReset, 0, 0, 28));
    EXPECT_EQ(v.getCalReset(3), hm(bReset, 0, 4));
    EXPECT_EQ(v.getCalReset(6), hm(bReset, 0, 6));
    EXPECT_EQ(v.getDispCmn(0), code(bCommon, 0, 0, 31));
    EXPECT_EQ(v.getDispCmn(6), code(bCommon, 0, 7, 39));
    EXPECT_EQ(v.getDispCmn(12), code(bCommon, 0, 13, 40));
    // Besides both ends, the neighbours 9 and 10 are read, so a shift that begins at the eleventh
    // marker is noticed as well.
    for (int k : {0, 9, 10, 49}) {
        EXPECT_EQ(v.getMessage(0, k), textAt(bMarker, k, 0, 31)) << k;
        EXPECT_EQ(v.getMessage(1, k), code(bMarker, k, 62, 52)) << k;
        EXPECT_EQ(v.getMessage(2, k), num(byteAt(bMarker, k, 63) + 1)) << k;
    }

    // Second half.
    EXPECT_EQ(v.getCom(0, 0), QStringLiteral("%1.%2.%3.%4").arg(byteAt(bNetwork, 0, 0)).arg(byteAt(bNetwork, 0, 1)).arg(byteAt(bNetwork, 0, 2)).arg(byteAt(bNetwork, 0, 3)));
    EXPECT_EQ(v.getCom(3, 0), textAt(bNetwork, 0, 12, 33));
    EXPECT_EQ(v.getCom(10, 0), textAt(bNetwork, 0, 344, 33));
    EXPECT_EQ(v.getMailCond(2, 7), code(bMailCond, 7, 2, 57));
    EXPECT_EQ(v.getMailCond(6, 7), hm(bMailCond, 7, 5));
    EXPECT_EQ(v.getCom(11, 7), textAt(bMailAddress, 7, 0, 66));
    // The selected numbers, counted from 1, are joined with commas. A list with nothing selected
    // gives an empty text.
    EXPECT_EQ(v.getCom(12, 0), QStringLiteral("1,5,12"));
    EXPECT_EQ(v.getCom(12, 1), QString());
    EXPECT_EQ(v.getCom(12, 2), QStringLiteral("4")); // a byte 2 selects nothing
    EXPECT_EQ(v.getCom(13, 0), textAt(bCommunication, 0, 0, 66));
    EXPECT_EQ(v.getCom(24, 0), QStringLiteral("9600bps"));
    EXPECT_EQ(v.getCom(28, 0), num(wordAt(bCommunication, 0, 352)));
    EXPECT_EQ(v.getCom(30, 0), textAt(bCommunication, 0, 355, 33));
    EXPECT_EQ(v.getCom(38, 0), num(wordAt(bCommunication, 0, 394)));
    EXPECT_EQ(v.getBldPLC(1, 0), textAt(bPlc, 0, 2, 8));
    EXPECT_EQ(v.getBldPLC(1, 1), QStringLiteral("----"));
    EXPECT_EQ(v.getBldPLC(3, 4), num(byteAt(bPlc, 4, 19)));
    EXPECT_EQ(v.getCom(40, 0), P(1839));
    const char* const flags[] = {"1", "0", "1", "0", "0", "0", "0", "0"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(v.getCom(41, k), QLatin1String(flags[k])) << k;
    EXPECT_EQ(v.getCom(42, 7).size(), 12);
    EXPECT_EQ(v.getKeyLock(1), num(byteAt(bKeyLock, 0, 5)));
    // Dates follow the file's date order, year first here. With dateOrder 2 the same stored date
    // reads "15/03/24".
    EXPECT_EQ(v.getSchedule(1), QStringLiteral("24/03/15"));
    EXPECT_EQ(v.getSchedule(4), QStringLiteral("25/12/31"));
    EXPECT_EQ(v.getSchedule(3), QStringLiteral("P800,P802,P806"));
    EXPECT_EQ(v.getSchedule(5), hm(bSchedule, 0, 16));
    EXPECT_EQ(v.getInternal(3), QStringLiteral("ABCDEFGX-I3"));
    EXPECT_EQ(v.getInternal(8), textAt(bInternal, 0, 110, 8));
    EXPECT_EQ(v.getHome(5), decimalAt(bHome, 0, 14).text);
    EXPECT_EQ(v.getHome(8), code(bHome, 0, 20, 66));
    EXPECT_EQ(v.getDate(0), QStringLiteral("YY/MM/DD"));
    EXPECT_EQ(v.getDate(1), QStringLiteral("24/05/06"));
    EXPECT_EQ(v.getDate(2), QStringLiteral("12:34:56"));
    EXPECT_EQ(v.getOption(0, 0), QStringLiteral("1"));
    EXPECT_EQ(v.getOption(1, 15), num(byteAt(bOption, 0, 31)));
    EXPECT_EQ(v.getAdminSet(0, 4, 0), textAt(bAdmin, 4, 0, 17));
    EXPECT_EQ(v.getAdminSet(3, 4, 0), num(byteAt(bAdmin, 4, 114)));
    EXPECT_EQ(v.getUserSet(2, 99, 0), textAt(bUser, 99, 68, 23));
    // The user record holds only an authority number. User 12 has number 2, so the name comes from
    // entry 2 of the authority block; without a usable name the number plus one is shown instead.
    EXPECT_EQ(v.getUserSet(3, 12, 0), textAt(bAuthority, 2, 0, 9));
    EXPECT_EQ(v.getUserSet(3, 13, 0), QStringLiteral("4")); // authority 3 has no name
    EXPECT_EQ(v.getAuthority(0, 9, 0), textAt(bAuthority, 9, 0, 9));
    EXPECT_EQ(v.getAuthority(1, 9, 23), num((9 + 23) % 2));
    EXPECT_EQ(v.getLoginSet(0), num(wordAt(bLogin, 0, 0)));
    EXPECT_EQ(v.getLoginSet(3), v.getStr(1, 81));
    EXPECT_EQ(v.getLoginSet(7), code(bLogin, 0, 9, 73));
    EXPECT_EQ(v.getSignature(3), textAt(bSignature, 3, 0, 16));
}

// The display kind of a channel also governs fields outside its own record: both values in the
// display block and two values of each of its four alarm levels change from decimal to exponent
// form.
TEST_P(VdsBody, DisplayKindPicksTheFormOfTheValueFields)
{
    ZtsPlan p;
    p.displayKind[2] = 1;
    load(p);
    ASSERT_FALSE(v.DecodeStoppedEarly());
    // Rebuilds the exponent text from the generator's rule. For entry 2 at offset 4 the mantissa
    // is (2 * 13 + 4) % 1024 = 30, the sign is plus because the offset is even, and the exponent
    // is (2 + 4) % 16 = 6. With one decimal that reads "3.0E+6", with none "30E+6".
    auto expo = [](Block b, int e, int off) {
        const int m = (e * 13 + off) % 1024, sign = off & 1, x = (e + off) % 16;
        const int d = decimalAt(b, e, off).decimals;
        // Format 'f' with d digits keeps trailing zeros, so 30 with two decimals is "0.30". Whole
        // numbers skip the division and carry no point.
        const QString mant = d == 0 ? QString::number(m) : QString::number(m / std::pow(10.0, d), 'f', d);
        return mant + (sign ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(x);
    };
    EXPECT_EQ(v.getDispCH(0, 2), P(1461));
    EXPECT_EQ(v.getDispCH(1, 2), expo(bDisplay, 2, 4));
    EXPECT_EQ(v.getDispCH(2, 2), expo(bDisplay, 2, 8));
    for (int l = 0; l < 4; ++l) {
        // Channel 2 owns alarm entries 8 to 11 and channel 3 owns 12 to 15. Channel 3 keeps its
        // kind and must stay decimal, which shows that the switch applies per channel.
        EXPECT_EQ(v.getAlarm(3, 2, l), expo(bAlarm, 8 + l, 4)) << l;
        EXPECT_EQ(v.getAlarm(6, 2, l), expo(bAlarm, 8 + l, 10)) << l;
        EXPECT_EQ(v.getAlarm(3, 3, l), decimalAt(bAlarm, 12 + l, 4).text) << l;
        EXPECT_EQ(v.getAlarm(6, 3, l), decimalAt(bAlarm, 12 + l, 10).text) << l;
    }
    EXPECT_EQ(v.getDispCH(1, 3), decimalAt(bDisplay, 3, 4).text);
}

TEST_P(VdsBody, FieldsJoinedByTheirRules)
{
    const Offsets& o = L();
    ZtsPlan p;
    // Overwrites byte 14 in the 16-byte display record of channel 5. The value 9 splits into 9 / 4
    // + 1 = 3 and 9 % 4 + 1 = 2, two different results, so swapped selectors would fail.
    p.put(o.display + 16 * 5 + 14, QByteArray(1, char(9)));
    // Zero is the lowest stored number, and the getter must show it as 1.
    p.put(o.calc + 2 * 7 + 1, QByteArray(1, char(0)));
    p.put(o.marker0 + 94 * 3 + 63, QByteArray(1, char(4)));
    // The zero makes selector 7 of record 0 fall back to selector 4. Byte 4 is changed as well, so
    // the repeated text is a known one and not the sentinel's.
    p.put(o.file0 + 11, QByteArray(1, char(0)));
    p.put(o.file0 + 4, QByteArray(1, char(2)));
    // Record 0 lies apart at file0 and the later records start at files, so offset 11 from there
    // belongs to record 1.
    p.put(o.files + 11, QByteArray(1, char(0))); // record 1
    // Blanks the name of authority 2: nine characters of two bytes each make 18 bytes at the start
    // of its 42-byte record.
    p.put(o.authority + 42 * 2, QByteArray(18, char(0)));
    // Byte 114 of a 456-byte user record is the authority number. The three users cover a number
    // whose name is blank, one beyond the table and the largest a byte can hold.
    p.put(o.user + 456 * 5 + 114, QByteArray(1, char(2)));
    p.put(o.user + 456 * 6 + 114, QByteArray(1, char(12)));
    p.put(o.user + 456 * 7 + 114, QByteArray(1, char(255)));
    p.dateOrder = 2;
    load(p);
    ASSERT_FALSE(v.DecodeStoppedEarly());
    EXPECT_EQ(v.getDispCH(3, 5), QStringLiteral("3"));
    EXPECT_EQ(v.getDispCH(5, 5), QStringLiteral("2"));
    EXPECT_EQ(v.getBldCH(1, 7), QStringLiteral("1"));
    EXPECT_EQ(v.getMessage(2, 3), QStringLiteral("5"));
    EXPECT_EQ(v.GetFile(4, 0), P(1501));
    EXPECT_EQ(v.GetFile(7, 0), P(1501));
    EXPECT_EQ(v.GetFile(7, 1), v.GetFile(4, 1));
    EXPECT_EQ(v.getUserSet(3, 5, 0), QStringLiteral("3"));    // authority 2 without a name
    // User 12 was not patched: its sentinel number is already 2, so blanking the name alone
    // changes its text from the name to "3".
    EXPECT_EQ(v.getUserSet(3, 12, 0), QStringLiteral("3"));
    EXPECT_EQ(v.getUserSet(3, 6, 0), QStringLiteral("13"));   // outside the table: number + 1
    // 255 plus one must give 256, so the sum may not be kept in a byte.
    EXPECT_EQ(v.getUserSet(3, 7, 0), QStringLiteral("256"));
    EXPECT_EQ(v.getDate(0), QStringLiteral("DD/MM/YY"));
    EXPECT_EQ(v.getSchedule(1), QStringLiteral("15/03/24"));
    EXPECT_EQ(v.getDate(1), QStringLiteral("06/05/24"));
}

TEST_P(VdsBody, TheExtensionBlockFollowsTheLength)
{
    const int32_t end = L().end;
    // The extension block needs 244 bytes after the normal end. The lengths cover none of it, one
    // byte too few, an exact fit and extra bytes behind it.
    for (const int32_t length : {end, end + 243, end + 244, end + 500}) {
        ZtsPlan p;
        p.extension = true;
        p.length = length;
        load(p);
        const bool ext = length >= end + 244;
        // A complete block adds eleven entries to the five fixed ones. An incomplete one is
        // ignored as a whole and does not count as an early stop.
        EXPECT_EQ(v.getCount(0), ext ? 16 : 5) << length;
        EXPECT_FALSE(v.DecodeStoppedEarly()) << length;
        if (ext) {
            EXPECT_EQ(v.getBldCOM2Up(0, 15), QStringLiteral("ZT"));
            EXPECT_EQ(v.getBldCOM2Lo(0, 5), QStringLiteral("----"));
            EXPECT_EQ(v.getBldCOM2Up(1, 10), QString::number(byteAt(bCom, 10, 1)));
            EXPECT_EQ(v.getBldPLC(1, 15), textAt(bPlc, 15, 2, 8));
            EXPECT_EQ(v.getBldPLC(0, 5), QString::number(byteAt(bPlc, 5, 0)));
            // Calculation texts were built while five entries were known.
            EXPECT_EQ(v.getStr(6, 12), QStringLiteral("COM6(HG5)"));
        } else {
            EXPECT_THROW(v.getBldCOM2Up(0, 10), std::out_of_range);
            EXPECT_THROW(v.getBldPLC(0, 5), std::out_of_range);
        }
    }
}

TEST_P(VdsBody, AFileCutInsideTheReservedAreaKeepsEverythingBeforeIt)
{
    ZtsPlan p;
    p.extension = true;
    // The file ends 20000 bytes into the reserved area, so the reader must report its stop at
    // exactly the file's length.
    p.length = L().reserved + 20000;
    load(p);
    EXPECT_TRUE(v.DecodeStoppedEarly());
    EXPECT_EQ(v.DecodeStopOffset(), L().reserved + 20000);
    // Signatures, group 0 and file 0 are stored before the reserved area and keep their values,
    // while later groups and files lie behind it.
    EXPECT_EQ(v.getSignature(3), textAt(bSignature, 3, 0, 16));
    EXPECT_EQ(v.getDispGr(1, 0, 0), textAt(bGroup, 0, 2, 17));
    EXPECT_EQ(v.GetFile(11, 0), textAt(bFile, 0, 20, 17));
    // Starts at 1 because entry 0 was read before the cut. Entries past it still exist and can be
    // asked for: they give empty texts or zero and do not throw.
    for (int g = 1; g < L().G; ++g) {
        EXPECT_EQ(v.getDispGr(1, g, 0), QString()) << g;
        EXPECT_EQ(v.getDispGr(2, g, 0), QString()) << g;
        EXPECT_EQ(v.GetFile(11, g), QString()) << g;
        EXPECT_EQ(v.GetFile(0, g), QStringLiteral("0")) << g; // a number past the stop reads 0
    }
    // The extension was requested in the plan, but the cut comes before it, so only the five fixed
    // entries count.
    EXPECT_EQ(v.getCount(0), 5);
    EXPECT_THROW(v.getBldCOM2Up(0, 5), std::out_of_range);
}

TEST_P(VdsBody, GettersAtTheirEdges)
{
    load({});
    const bool n3v = GetParam() == Line::N3V;
    // An unknown selector, negative ones included, counts as zero and raises no error.
    EXPECT_EQ(v.getCount(10), 0);
    EXPECT_EQ(v.getCount(-1), 0);
    EXPECT_EQ(v.getCount(4), 50);
    EXPECT_EQ(v.getCount(7), 100);
    EXPECT_EQ(v.getOther(16), QString());
    EXPECT_EQ(v.getOther(-1), QString());
    // Selectors 16 and 19 each join an hour and a minute into one text. The two numbers between
    // them have no text of their own and stay empty; getCalReset does the same with 4 and 5
    // between 3 and 6.
    EXPECT_EQ(v.getInputCH(17, 0), QString());
    EXPECT_EQ(v.getInputCH(18, 0), QString());
    EXPECT_FALSE(v.getInputCH(16, 0).isEmpty());
    EXPECT_FALSE(v.getInputCH(19, 0).isEmpty());
    EXPECT_EQ(v.getCalReset(4), QString());
    EXPECT_EQ(v.getCalReset(5), QString());
    EXPECT_THROW(v.getDispGr(5, 0, 4), std::out_of_range);
    // Index 43 exists on both lines but 50 only on N3V, because the length of this array depends
    // on the line.
    EXPECT_NO_THROW(v.getDispGr(2, 0, 43));
    if (n3v)
        EXPECT_NO_THROW(v.getDispGr(2, 0, 50));
    else
        EXPECT_THROW(v.getDispGr(2, 0, 50), std::out_of_range);
    EXPECT_EQ(v.getDispGr(9, 0, 999), QString()); // unlisted selector: its index is not used
    EXPECT_THROW(v.getBldCOM2Up(0, 10), std::out_of_range);
    EXPECT_THROW(v.getCom(11, 8), std::out_of_range);
    // Selector 3 is a single field, so its index is ignored and 8 is accepted, whereas selector 11
    // has eight entries and throws for the same index.
    EXPECT_EQ(v.getCom(3, 8), textAt(bNetwork, 0, 12, 33));
    EXPECT_EQ(v.getCom(32, 0), QString());
    EXPECT_EQ(v.getAbnormal(0), QStringLiteral("0"));
    EXPECT_EQ(v.getAbnormal(1), QStringLiteral("0"));
    EXPECT_EQ(v.getAbnormal(2), QString());
    EXPECT_THROW(v.getAlarm(0, 0, 4), std::out_of_range);
    EXPECT_THROW(v.getInputCH(0, v.getCount(1)), std::out_of_range);
    EXPECT_THROW(v.GetFile(0, v.getCount(3)), std::out_of_range);
    EXPECT_THROW(v.getMessage(0, 50), std::out_of_range);
    EXPECT_THROW(v.getAuthority(1, 0, 24), std::out_of_range);
    EXPECT_THROW(v.getUserSet(0, 100, 0), std::out_of_range);
    // The last argument is an index of its own, and 10 lies past its end although admin 0 exists.
    EXPECT_THROW(v.getAdminSet(5, 0, 10), std::out_of_range);
    EXPECT_THROW(v.getSignature(4), std::out_of_range);
    EXPECT_THROW(v.getPassWord(0, 8), std::out_of_range);

    // A reader that never loaded anything has no records, so getters that take a record index
    // throw, while single fields give an empty text and counts are zero.
    clsVDS empty;
    EXPECT_THROW(empty.getInputCH(0, 0), std::out_of_range);
    EXPECT_THROW(empty.getMessage(0, 0), std::out_of_range);
    EXPECT_EQ(empty.getOther(7), QString());
    EXPECT_EQ(empty.getCount(1), 0);
}

TEST_P(VdsBody, SecretsNeverLeaveTheReader)
{
    load({});
    // Asked straight after loading, while v is still alive and can answer, so the count must be
    // down to zero without the reader being destroyed.
    EXPECT_EQ(clsVDS::ClearImageBytesAlive(), 0);
    QStringList texts;
    // The sweep runs past the ends of many tables on purpose, so out_of_range is swallowed and
    // only returned texts are collected. Any other exception still fails the test. Each function
    // is called at once, which keeps the captured loop variables valid.
    auto add = [&](const std::function<QString()>& f) {
        try {
            texts << f();
        } catch (const std::out_of_range&) {
        }
    };
    // Starts below the first selector and runs past the highest one used in these tests, 42 of
    // getCom, so unlisted selectors are searched too.
    for (int ex = -1; ex < 45; ++ex) {
        add([&] { return v.getDisplay(ex); });
        add([&] { return v.getOther(ex); });
        add([&] { return v.getLoginSet(ex); });
        add([&] { return v.getInternal(ex); });
        for (int k = 0; k < 8; ++k) {
            add([&] { return v.getCom(ex, k); });
            add([&] { return v.getPassWord(ex, k); });
        }
        for (int k = 0; k < 100; ++k)
            for (int old = 0; old < 10; old += 9) {
                // old takes the values 0 and 9, the two ends of its range.
                add([&] { return v.getUserSet(ex, k, old); });
                // There are fewer admins than users, so k is wrapped to 0 to 4 to keep the index
                // valid.
                add([&] { return v.getAdminSet(ex, k % 5, old); });
            }
    }
    // Searches for the marker "PW" and not for whole passwords, so a fragment that contains it
    // fails as well.
    for (const QString& t : texts)
        for (const QString& secret : sentinelPasswords())
            ASSERT_FALSE(t.contains(QStringLiteral("PW"))) << t.toStdString() << " " << secret.toStdString();
    // Password fields must give the fixed mask of six stars and not an empty text, so the mask
    // does not tell the password's length.
    EXPECT_EQ(v.getCom(6, 0), QStringLiteral("******"));
    EXPECT_EQ(v.getCom(17, 0), QStringLiteral("******"));
    EXPECT_EQ(v.getPassWord(2, 7), QStringLiteral("******"));
    EXPECT_EQ(v.getUserSet(1, 0, 0), QStringLiteral("******"));
    EXPECT_EQ(v.getUserSet(5, 0, 9), QStringLiteral("******"));
    EXPECT_EQ(v.getAdminSet(1, 0, 0), QStringLiteral("******"));
    EXPECT_EQ(v.getLoginSet(1), QStringLiteral("******"));
    EXPECT_EQ(v.getLoginSet(2), QStringLiteral("******"));
}

INSTANTIATE_TEST_SUITE_P(BothLines, VdsBody, ::testing::Values(Line::Standard, Line::N3V),
                         [](const auto& info) { return info.param == Line::N3V ? std::string("N3V") : std::string("Standard"); });

// Uses the plain fixture because every case names its own line. The same option number can mean
// different things: 3 gives only COM2 reading on N3V, but serial communication and COM2 writing on
// Standard.
TEST_F(VdsTexts, CapabilityFlagsFromOptionEntryZero)
{
    // The order of the members matters, as the rows below are filled by position: option, line,
    // then the three expected flags.
    struct Case { int option; bool n3v, serial, read, write; };
    const Case cases[] = {
        {3, true, false, true, false},  {3, false, true, false, true},
        {0, true, false, false, false}, {0, false, false, false, false},
        {4, false, false, false, false}, {4, true, false, false, true},
        {1, true, true, false, false},  {2, true, true, false, false},
        {1, false, true, false, false}, {2, false, true, true, false},
        {255, false, false, false, false},
    };
    for (const Case& c : cases) {
        ZtsPlan p;
        p.line = c.n3v ? Line::N3V : Line::Standard;
        p.optionByte = c.option;
        clsVDS v;
        v.LoadImage(buildZts(p));
        EXPECT_EQ(v.HasSerialCommunication(), c.serial) << c.option << " " << c.n3v;
        EXPECT_EQ(v.HasCom2Read(), c.read) << c.option << " " << c.n3v;
        EXPECT_EQ(v.HasCom2Write(), c.write) << c.option << " " << c.n3v;
    }
    // Nothing decoded (unloaded, or a file cut before the option block): all false, no error.
    clsVDS empty;
    EXPECT_FALSE(empty.HasSerialCommunication());
    EXPECT_FALSE(empty.HasCom2Read());
    EXPECT_FALSE(empty.HasCom2Write());
    ZtsPlan cut;
    cut.line = Line::N3V;
    cut.optionByte = 3;
    // The cut falls before the option block. Option 3 on N3V would make HasCom2Read true in a
    // whole file, so false here shows that the flag depends on what was really decoded.
    cut.length = 60000;
    clsVDS v;
    v.LoadImage(buildZts(cut));
    EXPECT_FALSE(v.HasCom2Read());
    EXPECT_FALSE(v.HasCom2Write());
    EXPECT_FALSE(v.HasSerialCommunication());
}
