// The header and footer code language: parsing tables and escaping.
#include "printing/headerfootercodes.h"

#include <gtest/gtest.h>

using namespace HeaderFooterCodes;

TEST(HeaderFooterParse, Table)
{
    const struct {
        const char* text;
        const char* tokens;
    } cases[] = {
        {R"(/fz"12"/c/p///pa)", "13:12 4 5 11 6 -1"},
        {R"(/fz"12"/rHello world)", "13:12 3 99:Hello world -1"},
        {"Page /p of /pa", "99:Page  5 99: of  6 -1"},
        {"x//n", "99:x 11 99:n -1"},
        {"/dfabc", "99:abc -1"},
        {R"(/df"yyyy-mm-dd"/d)", "8:yyyy-mm-dd 7 -1"},
        {R"(/tf"hh:nn:ss"/t)", "10:hh:nn:ss 9 -1"},
        {"2024/05/31 /p", "99:2024/05/31  5 -1"}, // the literal keeps its slashes
        {"a/b/p", "99:a/b 5 -1"},
        {"a/b/c", "99:a/b 4 -1"},
        {"C:/ctrl", "99:C: 4 99:trl -1"},
        {"/fk1struck/fk0", "21 99:struck 20 -1"},
        {R"(/fz"12)", R"(99:"12 -1)"},
        {R"(/fn"IPAGothic"/fb1/fi1/fu1 x)", "12:IPAGothic 15 17 19 99: x -1"},
        {"/l", "2 -1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ParseHeaderFooter(QString::fromUtf8(c.text))), QString::fromUtf8(c.tokens)) << c.text;
}

TEST(HeaderFooterParse, HundredTokensAndNoMore)
{
    QString text;
    for (int i = 0; i < 101; ++i)
        text += QStringLiteral("/l");
    const TokenList t = ParseHeaderFooter(text);
    EXPECT_EQ(t[99].Code, "2");
    for (const auto& tok : t)
        EXPECT_NE(tok.Code, "-1") << "a full list has no end token";
    QString ninetyNine;
    for (int i = 0; i < 99; ++i)
        ninetyNine += QStringLiteral("/r");
    EXPECT_EQ(ParseHeaderFooter(ninetyNine)[99].Code, "-1");
}

TEST(HeaderFooterParse, EscapedOutsideTextsPrintAsTheyStand)
{
    EXPECT_EQ(ReplaceText("aXbXXc", "X", "yy"), "ayybyyyyc");
    EXPECT_EQ(ReplaceText("abc", "", "z"), "abc");
    const QString host = QStringLiteral("lab/fz\"x\"/n/p");
    const TokenList t = ParseHeaderFooter(QStringLiteral("/fz\"12\"/r") + EscapeLiteral(host));
    QString printed;
    for (const auto& tok : t) {
        if (tok.Code == "-1")
            break;
        if (tok.Code == "99")
            printed += tok.Argument;
        else if (tok.Code == "11")
            printed += "/";
        else
            EXPECT_TRUE(tok.Code == "13" || tok.Code == "3") << tok.Code.toStdString();
    }
    EXPECT_EQ(printed, host);
}

TEST(HeaderFooterParse, DateFormats)
{
    const QDateTime t(QDate(2024, 5, 31), QTime(7, 5, 9));
    EXPECT_EQ(FormatDateTime(t, "yyyy-mm-dd"), "2024-05-31");
    EXPECT_EQ(FormatDateTime(t, "hh-nn"), "07-05");
    EXPECT_EQ(FormatDateTime(t, "YY-MM-DD"), "24-05-31");
    EXPECT_EQ(FormatDateTime(t, "hh-mm-ss"), "07-05-09");
}
