// Parameter list sections of the channels and the display: Input, Display, ChParam, Common,
// LCD and Alarm.
#include "parameters/ui/frmParamList.h"
#include "parameters/paramtexts.h"

namespace {
// Takes the number as shown, counted from 1, so callers add 1 to their channel index.
QString ch(int n) { return QStringLiteral("CH") + QString::number(n); }
} // namespace

// Each channel takes nine rows: a title, seven rows of label and value pairs, and a blank one.
// With row 10 the third channel (c = 2) starts at row 28. Without channels the section takes no
// rows, and its key points at the row where the next section starts.
int32_t frmParamList::FillInput(int32_t row)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Input"), row);
    const int32_t n = v.getCount(1);
    for (int32_t c = 0; c < n; ++c) {
        const int32_t r = row + 9 * c;
        // Composed text can't go through Title, which takes only a text number. Literal appends it
        // to the empty cell in title style instead.
        Literal(1, r, ch(c + 1) + vdstexts::paramText(1752), KindTitle);
        // The getter takes the item first and the channel second, counted from 0. Item numbers
        // don't follow the screen order, so moving a cell means moving its label and item
        // together.
        Label(1, r + 1, 369);  Value(2, r + 1, v.getInputCH(2, c));
        Label(5, r + 1, 641);  Value(6, r + 1, v.getInputCH(9, c));
        Label(7, r + 1, 1482); Value(8, r + 1, v.getInputCH(10, c));
        Label(1, r + 2, 372);  Value(2, r + 2, v.getInputCH(4, c));
        Label(3, r + 2, 373);  Value(4, r + 2, v.getInputCH(5, c));
        Label(5, r + 2, 1750); Value(6, r + 2, v.getInputCH(14, c));
        Label(1, r + 3, 374);  Value(2, r + 3, v.getInputCH(6, c));
        Label(3, r + 3, 375);  Value(4, r + 3, v.getInputCH(7, c));
        Label(5, r + 3, 1751); Value(6, r + 3, v.getInputCH(15, c));
        Label(1, r + 4, 1370); Value(2, r + 4, v.getInputCH(13, c));
        Label(3, r + 4, 1060); Value(4, r + 4, v.getInputCH(12, c));
        Label(5, r + 4, 1479); Value(6, r + 4, v.getInputCH(16, c));
        Label(1, r + 5, 371);  Value(2, r + 5, v.getInputCH(3, c));
        Label(3, r + 5, 1066); Value(4, r + 5, v.getInputCH(11, c));
        Label(5, r + 5, 1069); Value(6, r + 5, v.getInputCH(19, c));
        Label(1, r + 6, 1369); Value(2, r + 6, v.getInputCH(8, c));
        Label(5, r + 6, 1329); Value(6, r + 6, v.getBldCH(0, c));
        Label(1, r + 7, 1621); Value(2, r + 7, v.getInputCH(1, c));
        Label(5, r + 7, 1014); Value(6, r + 7, v.getBldCH(1, c));
    }
    return row + 9 * n;
}

// Title, heading row, one row per channel and a blank row. With d = 1 and 8 channels, the channels
// fill rows 3 to 10, row 11 stays blank and 12 is returned.
int32_t frmParamList::FillDisplay(int32_t d)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Display"), d);
    const int32_t n = v.getCount(1);
    Title(1, d, 1753);
    EmptyLabel(1, d + 1);
    Label(2, d + 1, 1297);
    Literal(3, d + 1, QStringLiteral("Min"));
    Literal(4, d + 1, QStringLiteral("Max"));
    Label(5, d + 1, 451);
    Label(6, d + 1, 1754);
    Label(7, d + 1, 1492);
    for (int32_t c = 0; c < n; ++c) {
        const int32_t r = d + 2 + c;
        Literal(1, r, ch(c + 1));
        Value(2, r, v.getDispCH(0, c));
        Value(3, r, v.getDispCH(1, c));
        Value(4, r, v.getDispCH(2, c));
        // The value must be a decimal colour number or empty. An empty one leaves an outlined
        // cell; any other text throws out of the section.
        WriteParamCell(5, r, v.getDispCH(4, c), KindSwatch);
        Value(6, r, v.getDispCH(3, c));
        Value(7, r, v.getDispCH(5, c));
    }
    return d + n + 3;
}

// Writes one block per display group. The slots run six to a band, each band taking three rows and
// a gap, and four numbered lines close the block.
int32_t frmParamList::FillChParam(int32_t row)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("ChParam"), row);
    const int32_t s = v.getCount(2);
    const int32_t groups = GroupsShown();
    // Must match the offsets used below: the last closing line is at q + 4 * (s / 6) + 9, so the
    // next group starts right under it. With s = 10 the stride is 14: bands at q + 2 and q + 6,
    // closing lines at q + 10 to q + 13.
    const int32_t stride = 4 * (s / 6) + 10;
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t q = row + g * stride;
        Numbered(1, q, 1755, g + 1, KindTitle);
        Label(1, q + 1, 1756); Value(2, q + 1, v.getDispGr(1, g, 0));
        Label(3, q + 1, 1604); Value(4, q + 1, v.getDispGr(4, g, 0));
        for (int32_t x = 0; x < s; ++x) {
            // Slot 7 (x = 7) falls in the second band, so p is q + 6 and its column is 3. Columns
            // 2 to 7 hold the slots; column 1 is kept for the row labels.
            const int32_t p = q + 2 + 4 * (x / 6);
            const int32_t col = 2 + x % 6;
            // The row labels are written once per band, at its first slot.
            if (x % 6 == 0) {
                Label(1, p, 296);
                Label(1, p + 1, 10);
                Label(1, p + 2, 1285);
            }
            Value(col, p, v.getDispGr(2, g, x));
            Value(col, p + 1, v.getDispGr(3, g, x));
            Value(col, p + 2, v.getDispGr(8, g, x));
        }
        for (int32_t e = 0; e < 4; ++e) {
            const int32_t u = q + 4 * (s / 6) + 6 + e;
            Numbered(1, u, 1491, e + 1, KindLabel);
            Label(2, u, 1492);
            Value(3, u, v.getDispGr(5, g, e));
            Label(4, u, 451);
            WriteParamCell(5, u, v.getDispGr(6, g, e), KindSwatch);
            Label(6, u, 1285);
            Value(7, u, v.getDispGr(7, g, e));
        }
    }
    // The groups follow each other without a gap, so the extra row separates the last one from the
    // next section.
    return row + groups * stride + 1;
}

int32_t frmParamList::FillCommon(int32_t m)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Common"), m);
    Title(1, m, 1757);
    Label(1, m + 1, 1758); Value(2, m + 1, v.getDispCmn(0));
    Label(3, m + 1, 1478); Value(4, m + 1, v.getDispCmn(7));
    Label(5, m + 1, 1473); Value(6, m + 1, v.getDispCmn(4));
    Label(1, m + 2, 1281); Value(2, m + 2, v.getDispCmn(1));
    Label(3, m + 2, 1759); Value(4, m + 2, v.getDispCmn(2));
    Label(5, m + 2, 1474); Value(6, m + 2, v.getDispCmn(5));
    Label(1, m + 3, 1597); Value(2, m + 3, v.getDispCmn(11));
    Label(3, m + 3, 1545); Value(4, m + 3, v.getDispCmn(8));
    Label(5, m + 3, 1475); Value(6, m + 3, v.getDispCmn(6));
    Label(1, m + 4, 1598); Value(2, m + 4, v.getDispCmn(10));
    Label(3, m + 4, 1472); Value(4, m + 4, v.getDispCmn(3));
    Label(5, m + 4, 1599); Value(6, m + 4, v.getDispCmn(12));
    // Only this model kind has the extra row. The return value grows with it, so one blank row
    // follows the section in both cases.
    if (GetModelKind() == 3) {
        Label(1, m + 5, 1546);
        Value(2, m + 5, v.getDispCmn(9));
        return m + 7;
    }
    return m + 6;
}

// A title, three rows and one blank row, whatever the model or the channel count.
int32_t frmParamList::FillLCD(int32_t l)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("LCD"), l);
    Title(1, l, 1791);
    Label(1, l + 1, 1792); Value(2, l + 1, v.getDisplay(0));
    Label(1, l + 2, 1793); Value(2, l + 2, v.getDisplay(1));
    Label(1, l + 3, 1794); Value(2, l + 3, v.getDisplay(2));
    return l + 5;
}

// Each channel takes six rows: its title, a heading row and four levels. With a = 10 and two
// channels the blocks start at rows 11 and 17, the last level is in row 22, row 23 stays blank and
// 24 is returned.
int32_t frmParamList::FillAlarm(int32_t a)
{
    const clsVDS& v = SettingsFile;
    Title(1, a, 1760);
    SectionRows.insert(QStringLiteral("Alarm"), a);
    const int32_t n = v.getCount(1);
    for (int32_t c = 0; c < n; ++c) {
        const int32_t b = a + 1 + 6 * c;
        Literal(1, b, ch(c + 1), KindTitle);
        EmptyLabel(1, b + 1);
        Label(2, b + 1, 1297);
        Label(3, b + 1, 1072);
        Label(4, b + 1, 1036);
        Label(5, b + 1, 1075);
        Label(6, b + 1, 1412);
        Label(7, b + 1, 1764);
        Literal(8, b + 1, QStringLiteral("AND/OR"));
        Label(9, b + 1, 1575);
        Label(10, b + 1, 1651);
        for (int32_t lv = 0; lv < 4; ++lv) {
            const int32_t r = b + 2 + lv;
            Literal(1, r, QStringLiteral("Lv") + QString::number(lv + 1));
            // Columns 2 to 10 read items 0, 3, 4, 6, 7, 1, 2, 8 and 9 in that order, matching the
            // headings above. Channel and level are both counted from 0 in the getter, while the
            // level label counts from 1.
            Value(2, r, v.getAlarm(0, c, lv));
            Value(3, r, v.getAlarm(3, c, lv));
            Value(4, r, v.getAlarm(4, c, lv));
            Value(5, r, v.getAlarm(6, c, lv));
            Value(6, r, v.getAlarm(7, c, lv));
            Value(7, r, v.getAlarm(1, c, lv));
            Value(8, r, v.getAlarm(2, c, lv));
            Value(9, r, v.getAlarm(8, c, lv));
            Value(10, r, v.getAlarm(9, c, lv));
        }
    }
    return a + 6 * n + 2;
}
