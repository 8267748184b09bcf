// The one rule a wrapped cell breaks its lines by, on the screen and on paper: measured here in
// character widths (a Japanese character two), so each case shows where the rule breaks.
#include "platform/textwrap.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

// Counts UTF-16 units, those from U+3000 up as two. Japanese brackets and the full stop lie in
// that range too, so 「キャンセル」 measures 14.
double cells(const QString& s)
{
    double w = 0;
    for (QChar ch : s)
        w += ch.unicode() >= 0x3000 ? 2 : 1;
    return w;
}

} // namespace

// A comma counts only when no better place is found: at width 8 "Bias 12," would just fit, yet the
// line ends after "Bias".
TEST(WrapLines, BreaksWhereALineMayThenAfterACommaThenWhereTheWidthEnds)
{
    struct Case {
        const char* name;
        const char* text;
        double width;
        // Blanks at a break are left out, while a hyphen or comma stays on the line it ends.
        QStringList lines;
    };
    // The sentence before 「キャンセル」 measures 34, so at width 42 only 8 remain and the quoted word
    // moves on whole. One of 24 on a line of 12 has to be cut. A width below one letter still
    // takes one letter a line.
    const Case cases[] = {
        {"fits", "abc", 10, {"abc"}},
        {"empty", "", 10, {""}},
        {"after a blank", "Measuring range exceeded", 16, {"Measuring range", "exceeded"}},
        {"after a hyphen", "Marker text -35-abcdefghijklmno", 16, {"Marker text -35-", "abcdefghijklmno"}},
        {"a list after its commas", "4,8,12,16,20,24,28", 8, {"4,8,12,", "16,20,", "24,28"}},
        {"a number kept whole at a blank", "Bias 12,34 mV", 8, {"Bias", "12,34 mV"}},
        {"nowhere", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"narrower than a letter", "abc", 0.5, {"a", "b", "c"}},
        {"its own line breaks", "CH1\r\n[degC] value", 20, {"CH1", "[degC] value"}},
        {"between Japanese characters", "温度計測定値", 5, {"温度", "計測", "定値"}},
        {"a quoted word kept whole", "処理が終わるとこの画面を閉じます。「キャンセル」で今すぐ処理を中止します。", 42,
         {"処理が終わるとこの画面を閉じます。", "「キャンセル」で今すぐ処理を中止します。"}},
        {"a quoted word kept whole on a narrow line", "処理が終わるとこの画面を閉じます。「キャンセル」で今すぐ処理を中止します。", 20,
         {"処理が終わるとこの画", "面を閉じます。", "「キャンセル」で今す", "ぐ処理を中止します。"}},
        {"a quoted word in double brackets kept whole", "設定は『記録計の一覧』から", 16, {"設定は", "『記録計の一覧』", "から"}},
        {"two quoted words", "「開く」と「閉じる」を押す", 12, {"「開く」と", "「閉じる」を", "押す"}},
        {"a quoted word longer than a line", "「記録計の測定値の一覧」", 12, {"「記録計の測", "定値の一覧」"}},
        {"blanks at a line's end not measured", "abcd    efgh", 4, {"abcd", "efgh"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::WrapLines(QString::fromUtf8(c.text), c.width, cells), c.lines) << c.name;
}
