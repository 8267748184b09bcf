#include "common/language.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A table with a few free lines, the marker on row 3 and all 13 columns.
QByteArray FullTable()
{
    QByteArray t = "Language table\r\n\r\n<<VD>>\r\n";
    QByteArray row1 = "1", row2 = "2", row3 = "3";
    for (int c = 2; c <= 13; ++c) {
        row1 += "\tlang" + QByteArray::number(c);
        row2 += "\tFont" + QByteArray::number(c);
        row3 += "\ttext3-col" + QByteArray::number(c);
    }
    return t + row1 + "\r\n" + row2 + "\r\n" + row3 + "\r\n";
}

struct LanguageFixture : ::testing::Test {
    testutil::TempDir dir;
    void Load(const QByteArray& langVD, const char* locale)
    {
        testutil::writeFile(dir.path(QStringLiteral("langVD.txt")), langVD);
        TrMdiForm::Load(dir.path(), QLocale(QString::fromLatin1(locale)));
    }
};

TEST_F(LanguageFixture, LocaleChoosesColumn)
{
    const struct {
        const char* locale;
        int index;
    } cases[] = {{"ja_JP", 0}, {"en_US", 1}, {"it_IT", 2}, {"ko_KR", 3}, {"zh_CN", 4}, {"de_DE", 6},
                 {"de_CH", 6}, {"fr_FR", 7}, {"nl_NL", 8}, {"es_ES", 9}, {"sv_SE", 10}, {"th_TH", 11},
                 {"pt_BR", 1}, {"ru_RU", 1}};
    for (const auto& c : cases) {
        Load(FullTable(), c.locale);
        EXPECT_EQ(LangIndex, c.index) << c.locale;
        EXPECT_EQ(LangRowBase, 3);
        EXPECT_EQ(UIFontName, QStringLiteral("Font%1").arg(c.index + 2)) << c.locale;
        EXPECT_EQ(Common::GetLangText(3), QStringLiteral("text3-col%1").arg(c.index + 2)) << c.locale;
        EXPECT_EQ(etc::GetMessageText(3), Common::GetLangText(3));
    }
}

TEST_F(LanguageFixture, MissingColumnFallsBackToEnglish)
{
    // Text 1 has only the Japanese and English columns: German gets English, Japanese needs no check.
    Load("<<VD>>\n1\tja\ten\n2\tJFont\tEFont\n", "de_DE");
    EXPECT_EQ(LangIndex, 1);
    EXPECT_EQ(UIFontName, QStringLiteral("EFont"));
    Load("<<VD>>\n1\t\ten\n", "ja_JP");
    EXPECT_EQ(LangIndex, 0);
    // Text 2 cannot be read: the default font.
    EXPECT_EQ(UIFontName, QStringLiteral("Ms Sans Serif"));
}

TEST_F(LanguageFixture, MissingFileAndMarker)
{
    TrMdiForm::Load(dir.path(), QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(LangRowBase, 0);
    EXPECT_EQ(LangIndex, 1);
    EXPECT_EQ(UIFontName, QStringLiteral("Ms Sans Serif"));
    EXPECT_EQ(Common::GetLangText(1), QString());
    EXPECT_EQ(TrMdiForm::lngPas().MaxRows(), 0);

    // A marker in another letter case is not found: text N is read from row N.
    Load("<<vd>>\tx\tmarker\n1\tja\tfirst\n2\tja2\tsecond\n", "en_US");
    EXPECT_EQ(LangRowBase, 0);
    EXPECT_EQ(Common::GetLangText(1), QStringLiteral("marker"));
    EXPECT_EQ(Common::GetLangText(2), QStringLiteral("first"));
    // The marker must be the whole cell.
    Load(" <<VD>>\n<<VD>>\n1\tja\ten\n", "en_US");
    EXPECT_EQ(LangRowBase, 2);
}

TEST_F(LanguageFixture, TextBeyondTableIsEmpty)
{
    Load(FullTable(), "en_US");
    EXPECT_EQ(Common::GetLangText(4), QString());
    EXPECT_EQ(Common::GetLangText(30000), QString());
    EXPECT_EQ(Common::GetLangText(-10), QString());
    EXPECT_EQ(etc::GetMessageText(1 << 20), QString());
    EXPECT_EQ(etc::GetMessageText(std::numeric_limits<int>::max()), QString());
}

TEST_F(LanguageFixture, NumberAndDateSettings)
{
    const struct {
        const char* locale;
        int decimal;
        int time;
        const char* dateSep;
        const char* longFmt;
        const char* shortFmt;
    } cases[] = {
        {"en_US", 46, 58, "/", "MM/DD/YYYY", "MM/DD/YY"},
        {"de_DE", 44, 58, ".", "DD/MM/YYYY", "DD/MM/YY"},
        {"en_GB", 46, 58, "/", "DD/MM/YYYY", "DD/MM/YY"},
        {"ja_JP", 46, 58, "/", "YYYY/MM/DD", "YY/MM/DD"},
        {"sv_SE", 44, 58, "-", "YYYY/MM/DD", "YY/MM/DD"},
        {"fi_FI", 44, 46, ".", "DD/MM/YYYY", "DD/MM/YY"},
        // The C/POSIX locale has no date form of its own: the recorders' form, not blanks.
        {"C", 46, 58, "/", "YYYY/MM/DD", "YY/MM/DD"},
        {"POSIX", 46, 58, "/", "YYYY/MM/DD", "YY/MM/DD"},
    };
    for (const auto& c : cases) {
        Load(FullTable(), c.locale);
        EXPECT_EQ(DecimalSepCode, c.decimal) << c.locale;
        EXPECT_EQ(TimeSepCode, c.time) << c.locale;
        EXPECT_EQ(DateSeparator, QString::fromLatin1(c.dateSep)) << c.locale;
        EXPECT_EQ(LongDateFormat, QString::fromLatin1(c.longFmt)) << c.locale;
        EXPECT_EQ(ShortDateFormat, QString::fromLatin1(c.shortFmt)) << c.locale;
    }
}

TEST(TrMdiFormProcedures, IdentifiersAndCodes)
{
    EXPECT_EQ(TrMdiForm::MakeLangID(0x07, 2), 0x0807);
    EXPECT_EQ(TrMdiForm::MAKELCID(TrMdiForm::MakeLangID(0, 1)), 0x0400);
    EXPECT_EQ(TrMdiForm::MAKELCID(TrMdiForm::MakeLangID(0xFF, 0x3F)), int32_t(0xFFFFFCFF)); // sign-extended
    EXPECT_EQ(TrMdiForm::LanguageIdText(QLocale(QStringLiteral("ja_JP"))), QStringLiteral("0411"));
    EXPECT_EQ(TrMdiForm::LanguageIdText(QLocale(QStringLiteral("de_CH"))).mid(2), QStringLiteral("07"));
    EXPECT_EQ(TrMdiForm::LanguageIdText(QLocale(QStringLiteral("pt_BR"))).mid(2), QStringLiteral("16"));
}

TEST(TextTable, LoadReadAndScratchUse)
{
    TextTable t;
    t.LoadTabText("\xEF\xBB\xBF" "a\tb\r\nc\n\n\td\te\n");
    EXPECT_EQ(t.MaxRows(), 4);
    EXPECT_EQ(t.MaxCols(), 3);
    QString s;
    EXPECT_TRUE(t.GetText(1, 1, &s));
    EXPECT_EQ(s, QStringLiteral("a"));
    EXPECT_EQ(t.Text(2, 1), QStringLiteral("b")); // no CR left on the last field
    EXPECT_FALSE(t.GetText(2, 2, &s));             // row 2 has one field
    EXPECT_TRUE(t.GetText(1, 3, &s));              // an empty line still has one empty cell
    EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(t.GetText(1, 5, &s));
    EXPECT_FALSE(t.GetText(0, 1, &s));
    EXPECT_EQ(t.DataRowCount(), 4);

    // Scratch use: reset, counts set, cells written and read back.
    t.Reset();
    t.SetMaxRows(500);
    t.SetMaxCols(4);
    EXPECT_TRUE(t.GetText(4, 500, &s));
    EXPECT_FALSE(t.GetText(5, 1, &s));
    EXPECT_EQ(t.DataRowCount(), 0);
    t.SetText(3, 7, QStringLiteral("marker"));
    EXPECT_EQ(t.DataRowCount(), 7);
    EXPECT_EQ(t.Text(3, 7), QStringLiteral("marker"));
    t.SetText(2, 501, QStringLiteral("x"));
    EXPECT_EQ(t.MaxRows(), 501);
    EXPECT_FALSE(t.SetText(0, 1, QStringLiteral("x")));
}

// The shipped language file: one numbered row a line after the marker, and the texts of the box.
TEST(ShippedLanguageFile, NumberedRowsAndTexts)
{
    TrMdiForm::Load(testutil::binDir(), QLocale(QStringLiteral("en_US")));
    const TextTable& t = TrMdiForm::lngset();
    ASSERT_EQ(LangRowBase, 1);
    for (int r = 2; r <= t.MaxRows(); ++r)
        ASSERT_EQ(t.Text(1, r), QString::number(r - 1)) << "line " << r;
    EXPECT_EQ(UIFontName, QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(Common::GetLangText(266), QStringLiteral("Yes"));
    TrMdiForm::Load(testutil::binDir(), QLocale(QStringLiteral("ja_JP")));
    EXPECT_EQ(LangIndex, 0);
    EXPECT_EQ(Common::GetLangText(266), QStringLiteral("はい"));
    EXPECT_GT(TrMdiForm::lngPas().MaxRows(), 0);
    // One window, one name: the alarm summary's button hint names the window as its title does.
    EXPECT_EQ(Common::GetLangText(750), QStringLiteral("アラームサマリ"));
    EXPECT_EQ(Common::GetLangText(751), Common::GetLangText(750) + QStringLiteral("を開く"));
    // So do the alarm points: every Japanese text that names them says "警報点".
    for (int n : {228, 310, 581})
        EXPECT_TRUE(Common::GetLangText(n).contains(QStringLiteral("警報点"))) << n;
    for (int r = 1; r <= t.MaxRows(); ++r)
        EXPECT_FALSE(t.Text(2, r).contains(QStringLiteral("アラームポイント"))) << "line " << r;
}

} // namespace
