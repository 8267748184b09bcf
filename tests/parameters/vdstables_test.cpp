// The code-to-text tables, read with language tables whose cells show their own row numbers.
#include "parameters/clsVDS.h"
#include "tests/parameters/vdsfixture.h"

#include <limits>

namespace {
// Each test gets a new object with nothing loaded; tests that need a recorder line call iniStrct
// themselves.
struct VdsTables : VdsTexts {
    clsVDS v;
};
// The largest and smallest codes catch tables that calculate with the code: adding 1 or doubling
// it would overflow here.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
} // namespace

// Looks up single codes and compares the whole text. An expected L, P or T text names the row it
// was read from, so a wrong row shows its own number in the failure.
TEST_F(VdsTables, TheCataloguesEdgeCases)
{
    struct Case { int32_t code, table; QString text; };
    // The cases lie at the edges of each table: its first and last row, the code just past them,
    // and gaps such as 42 in table 13. Some tables take every other code as one choice (7 gives
    // 60Hz in table 3), some calculate (254 gives 255 in table 21, 7 gives 14 in table 23), and
    // many give the empty text. Numbers written as 255 + 256 * 28 + 65536 * 204 pack three bytes
    // into one, the first lowest.
    const Case cases[] = {
        {1, 3, QStringLiteral("50Hz")}, {0, 3, QStringLiteral("60Hz")}, {7, 3, QStringLiteral("60Hz")},
        {0, 2, QStringLiteral(".")}, {1, 2, QStringLiteral(",")}, {-9, 2, QStringLiteral(",")},
        {22, 13, QStringLiteral("K")}, {71, 13, QStringLiteral("Pt100")}, {31, 13, QStringLiteral("T")},
        {92, 13, QStringLiteral("Pulse(-)")}, {0, 13, QString()}, {42, 13, QString()}, {93, 13, QString()},
        {-1, 13, QString()}, {15, 13, QString()},
        {254, 21, QStringLiteral("255")}, {0, 21, QStringLiteral("1")}, {255, 21, QString()},
        {kMax, 21, QString()}, {-5, 21, QStringLiteral("-4")},
        {0, 24, QStringLiteral("0%")}, {-7, 24, QStringLiteral("-7%")},
        {-3, 17, QStringLiteral("-3")}, {0, 17, T(22)},
        {0, 23, P(1276)}, {7, 23, QStringLiteral("14")}, {kMax, 23, QString()}, {kMin, 23, QString()},
        {48, 20, QStringLiteral("16777215")}, {-1, 25, QStringLiteral("16777215")},
        {20, 25, QString::number(255 + 256 * 210)}, {0, 20, QString::number(205 + 256 * 50 + 65536 * 75)},
        {47, 20, QString::number(255 + 256 * 28 + 65536 * 204)},
        {5, 28, T(97)}, {0, 28, T(98)},
        {0, 12, QStringLiteral("----")}, {6, 12, QString()}, {-1, 12, QString()},
        {12, 69, L(899) + QStringLiteral("2")}, {0, 69, T(604)}, {1, 69, L(892)}, {7, 69, L(898)},
        {8, 69, QStringLiteral("FTP転送")}, {9, 69, T(606)}, {10, 69, T(605)}, {14, 69, L(899) + QStringLiteral("4")},
        {15, 69, QString()},
        {12, 44, QStringLiteral("24") + P(326)}, {3, 44, QStringLiteral("20") + P(105)}, {0, 44, P(1276)},
        {13, 44, QStringLiteral("1") + P(328)}, {14, 44, QStringLiteral("1") + P(329)}, {15, 44, QString()},
        {3, 61, QStringLiteral("9600bps")}, {4, 61, QStringLiteral("19200bps")}, {1, 61, QString()},
        {0, 10, QStringLiteral("----")}, {1, 10, QStringLiteral("XT3")}, {15, 10, QStringLiteral("ZT")}, {16, 10, QString()},
        {1, 11, QStringLiteral("MELSEC")}, {2, 11, QStringLiteral("SYSMAC")}, {0, 11, QStringLiteral("----")},
        {9, 62, QStringLiteral("7O2")}, {10, 62, QString()},
        {2, 67, QStringLiteral("DD/MM/YY")}, {3, 67, QString()},
        {1, 48, P(330)}, {0, 48, QString()},
        {0, 46, QStringLiteral("0.1") + P(1149)}, {19, 66, QStringLiteral("60") + P(105)}, {20, 46, QString()},
        {8, 51, QStringLiteral("60") + P(105)}, {0, 51, P(1716)},
        {0, 52, P(1716)}, {3, 52, QStringLiteral("DI3")},
        {kMax, 56, QString()}, {4, 57, QStringLiteral("5")},
        {30, 30, QStringLiteral("30") + L(1149)},
        {1, 81, QStringLiteral("24") + P(326)}, {0, 81, L(23)},
        {2, 9, L(856)}, {3, 9, QString()},
        {0, 6, L(852)}, {9, 6, L(853)},
        {1, 41, L(859)}, {6, 41, L(904)}, {5, 41, T(269)},
        {3, 31, T(22)}, {4, 31, QString()},
    };
    // EXPECT lets the loop go on, so one run lists all the wrong cases; code and table are printed
    // because the cases share this line.
    for (const Case& c : cases)
        EXPECT_EQ(v.getStr(c.code, c.table), c.text) << "code " << c.code << " table " << c.table;
}

// Numbers without a table must give the empty text for any code, table numbers below 0 and at the
// limits of int32_t included. 81 is left out of the list because it has rows, as the cases above
// show.
TEST_F(VdsTables, TablesWithoutRowsAndNumbersOutsideTheCatalogue)
{
    for (int32_t code : {kMin, -1, 0, 1, 5, 255, kMax})
        for (int32_t table : {70, 75, 76, 77, 78, 79, 80, 82, 83, -1, kMin, kMax})
            EXPECT_EQ(v.getStr(code, table), QString()) << code << " " << table;
}

// Only 0 means off. Any other code, -1 included, gives the on text, so these tables do not check
// for 1.
TEST_F(VdsTables, OnOffTwinsOfTable28)
{
    for (int32_t table : {28, 53, 54, 58, 59, 63, 64, 65}) {
        EXPECT_EQ(v.getStr(0, table), T(98)) << table;
        EXPECT_EQ(v.getStr(5, table), T(97)) << table;
        EXPECT_EQ(v.getStr(-1, table), T(97)) << table;
    }
}

// Tables 26, 27 and 39 give other texts for the same code depending on the layout set by iniStrct,
// so a code can only be read once the line is known.
TEST_F(VdsTables, TablesThatFollowTheRecorderLine)
{
    // Unloaded: as for the standard line.
    EXPECT_EQ(v.getStr(0, 39), QStringLiteral("0.1") + L(1149));
    EXPECT_EQ(v.getStr(1, 39), QStringLiteral("0.5") + L(1149));
    EXPECT_EQ(v.getStr(3, 26), QString());
    EXPECT_EQ(v.getStr(1, 27), QStringLiteral("3"));
    v.iniStrct(2);
    // Code 0 now gives what code 1 gave before: the table starts one row further on. The check
    // with kMax below makes sure that such a step up from the largest code still ends in the empty
    // text.
    EXPECT_EQ(v.getStr(0, 39), QStringLiteral("0.5") + L(1149));
    EXPECT_EQ(v.getStr(1, 39), QStringLiteral("1") + L(1149));
    EXPECT_EQ(v.getStr(kMax, 39), QString());
    EXPECT_EQ(v.getStr(3, 26), QStringLiteral("4"));
    EXPECT_EQ(v.getStr(1, 27), QStringLiteral("2"));
    EXPECT_EQ(v.getStr(5, 27), QString());
    // Going back on the same object must bring back the first texts, so nothing of the other line
    // may stay behind.
    v.iniStrct(1);
    EXPECT_EQ(v.getStr(0, 39), QStringLiteral("0.1") + L(1149));
    EXPECT_EQ(v.getStr(2, 26), QStringLiteral("5"));
}

// Codes from 1 up name an entry of the object itself, shown as COM, the number and the device text
// in brackets. The answer therefore depends on what the object holds: without entries code 1 is
// empty, and with five of them code 6 is the first one past the end.
TEST_F(VdsTables, Table12ReadsTheUpperLineDevices)
{
    // Unloaded: no device entries.
    EXPECT_EQ(v.getStr(1, 12), QString());
    v.iniStrct(1);
    // Five entries, none decoded yet: the device text is empty.
    EXPECT_EQ(v.getStr(1, 12), QStringLiteral("COM1()"));
    EXPECT_EQ(v.getStr(5, 12), QStringLiteral("COM5()"));
    EXPECT_EQ(v.getStr(6, 12), QString());
}

// A row that cannot be read counts as an empty text, and what the table adds itself stays: code 30
// of table 30 loses only its unit, language row 1149, and keeps "30".
TEST_F(VdsTables, RowsPastTheLanguageTablesGiveTheEmptyText)
{
    // Cut both tables short: the rows the tables name are gone.
    TrMdiForm::lngPas().SetMaxRows(1000);
    // Rows up to 800 stay readable here and up to 1000 in the parameter table, so parameter text
    // 493 is still found. TearDown resets both tables, so the cut does not reach the next test.
    TrMdiForm::lngset().SetMaxRows(800);
    EXPECT_EQ(v.getStr(0, 0), QString()); // parameter text 1245
    EXPECT_EQ(v.getStr(0, 14), P(493));
    EXPECT_EQ(v.getStr(0, 6), QString()); // language row 852
    EXPECT_EQ(v.getStr(0, 17), QString()); // text 22 = row 2022
    EXPECT_EQ(v.getStr(30, 30), QStringLiteral("30"));
    // Table 48 keeps its own literal when parameter text 330 cannot be read.
    TrMdiForm::lngPas().SetMaxRows(300);
    EXPECT_EQ(v.getStr(1, 48), QStringLiteral("回数"));
}

// The column read is LangIndex + 2: the fixture sets LangIndex to 1, which takes column 3.
// Changing the index changes the next answer of the same object, so texts must not be kept from
// one call to the next.
TEST_F(VdsTables, LanguageInForceIsReadAtEachCall)
{
    TrMdiForm::lngPas().SetText(2, 1245, QStringLiteral("JA"));
    TrMdiForm::lngPas().SetText(3, 1245, QStringLiteral("EN"));
    EXPECT_EQ(v.getStr(0, 0), QStringLiteral("EN"));
    // Needs no undoing here, as TearDown puts the saved index back.
    LangIndex = 0;
    EXPECT_EQ(v.getStr(0, 0), QStringLiteral("JA"));
}
