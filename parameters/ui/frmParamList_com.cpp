// Parameter list sections of the communication: Network, E-mail with System beside its
// settings block, UpperCom and LowerCom. Their shape follows the option character and the
// capability flags of the settings file.
#include "parameters/ui/frmParamList.h"
#include "parameters/paramtexts.h"

namespace {
// Serves both as the shown placeholder and as the text compared with the port type in
// FillLowerCom, so changing it also changes which branch is taken there.
const QString kDash = QStringLiteral("----");
} // namespace

// A text shorter than eight characters gives an empty result, which matches neither "N" nor "R",
// so the communication sections then take their full shape.
QString frmParamList::OptionCharacter() const
{
    const QString t = SettingsFile.getInternal(3);
    return t.size() >= 8 ? t.mid(7, 1) : QString();
}

// Two columns of blocks share the same rows: columns 1 and 2 on the left, 4 and 5 on the right.
// The left side is the longer one and ends at w + 12 + 1, so it decides the returned row; a row
// added on the right must stay above that.
int32_t frmParamList::FillNetwork(int32_t w)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Network"), w);
    Title(1, w, 1781);
    Title(1, w + 1, 1782); Title(4, w + 1, 1783);
    Label(1, w + 2, 1132); Value(2, w + 2, v.getCom(0, 0)); Label(4, w + 2, 1784); Value(5, w + 2, v.getCom(18, 0));
    Label(1, w + 3, 1466); Value(2, w + 3, v.getCom(1, 0)); Label(4, w + 3, 1469); Value(5, w + 3, v.getCom(19, 0));
    Label(1, w + 4, 1467); Value(2, w + 4, v.getCom(2, 0)); Label(4, w + 4, 1470); Value(5, w + 4, v.getCom(20, 0));
    Title(1, w + 6, 1785); Title(4, w + 6, 1789);
    Label(1, w + 7, 1615); Value(2, w + 7, v.getCom(3, 0)); Literal(4, w + 7, QStringLiteral("SNTP")); Value(5, w + 7, v.getCom(29, 0));
    Label(1, w + 8, 1616); Value(2, w + 8, v.getCom(4, 0)); Label(4, w + 8, 1556); Value(5, w + 8, v.getCom(30, 0));
    Label(1, w + 9, 1786); Value(2, w + 9, v.getCom(5, 0)); Label(4, w + 9, 1557); Value(5, w + 9, v.getCom(31, 0));
    // The left value is a password, so Masked fills the cell and no getter is called for it.
    Label(1, w + 10, 1787); Masked(2, w + 10); Label(4, w + 10, 1558); Value(5, w + 10, v.getCom(34, 0));
    Label(1, w + 11, 1560); Value(2, w + 11, v.getCom(22, 0));
    Label(1, w + 12, 1561); Value(2, w + 12, v.getCom(7, 0));
    Label(1, w + 13, 1596); Value(2, w + 13, v.getCom(39, 0));
    return w + 15;
}

// Returns the first row of its last block, not the row after the section. That row has to be
// passed to FillSystem, which writes beside the block and returns a row below both. With m = 1 the
// blocks start at rows 1, 12, 21 and 25, and 25 is returned.
int32_t frmParamList::FillMail(int32_t m)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("E-mail"), m);
    Title(1, m, 1790);
    Title(1, m + 1, 1462);
    for (int32_t j = 0; j < 8; ++j) {
        Numbered(1, m + 2 + j, 1462, j + 1, KindLabel);
        Value(2, m + 2 + j, v.getCom(11, j));
    }
    const int32_t x = m + 11;
    Title(1, x, 1463);
    EmptyLabel(1, x + 1);
    Label(1, x + 2, 1463);
    Label(1, x + 3, 1800);
    Label(1, x + 4, 1801);
    Label(1, x + 5, 1479);
    Label(1, x + 6, 1069);
    Label(1, x + 7, 1462);
    // The table lies on its side: each condition is a column, from 2 to 9, and the labels run down
    // column 1.
    for (int32_t j = 0; j < 8; ++j) {
        const int32_t c = j + 2;
        Literal(c, x + 1, QString::number(j + 1));
        Value(c, x + 2, v.getMailCond(0, j));
        Value(c, x + 3, v.getMailCond(1, j));
        Value(c, x + 4, v.getMailCond(2, j));
        Value(c, x + 5, v.getMailCond(3, j));
        Value(c, x + 6, v.getMailCond(6, j));
        Value(c, x + 7, v.getMailCond(9, j));
    }
    const int32_t y = x + 9;
    Title(1, y, 1464);
    Label(1, y + 1, 1463);
    Label(1, y + 2, 1802);
    for (int32_t j = 0; j < 8; ++j) {
        Literal(j + 2, y + 1, QString::number(j + 1));
        Value(j + 2, y + 2, v.getCom(12, j));
    }
    const int32_t s = y + 4;
    Title(1, s, 1465);
    Label(1, s + 1, 1493); Value(2, s + 1, v.getCom(13, 0));
    Label(1, s + 2, 1494); Value(2, s + 2, v.getCom(14, 0));
    Label(1, s + 3, 1495); Value(2, s + 3, v.getCom(15, 0));
    Label(1, s + 4, 1465); Value(2, s + 4, v.getCom(16, 0));
    Label(1, s + 5, 855);  Masked(2, s + 5);
    Label(1, s + 6, 1548); Value(2, s + 6, v.getCom(37, 0));
    Label(1, s + 7, 1549); Value(2, s + 7, v.getCom(38, 0));
    return s;
}

// Writes only columns 4 and 5, because columns 1 and 2 of these rows belong to the mail settings.
int32_t frmParamList::FillSystem(int32_t s)
{
    const clsVDS& v = SettingsFile;
    // System shares its rows with the settings block of the E-mail section.
    SectionRows.insert(QStringLiteral("System"), s);
    Title(4, s, 1544);
    Title(4, s + 1, 1110);
    Label(4, s + 2, 1333); Value(5, s + 2, v.getDate(1));
    Label(4, s + 3, 1303); Value(5, s + 3, v.getDate(2));
    Label(4, s + 4, 1332); Value(5, s + 4, v.getDate(0));
    Label(4, s + 5, 1803); Value(5, s + 5, v.getOther(14));
    // The mail settings beside this block reach down to s + 7, further than the rows written here,
    // so s + 9 clears both and leaves one blank row.
    return s + 9;
}

// Has two shapes of different length: a short one with placeholders for option character "N", and
// a full one with values. Both record where their serial block starts, so the hiding at the end
// works for either.
int32_t frmParamList::FillUpperCom(int32_t u)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("UpperCom"), u);
    Title(1, u, 1327);
    int32_t serial = 0;
    int32_t next = 0;
    if (OptionCharacter() == QLatin1String("N")) {
        Literal(1, u + 2, QStringLiteral("接続方式"));
        Literal(1, u + 3, QStringLiteral("TCP/IP"), KindTitle);
        // Literal uses the label style by default, so these dashes stand in grey cells, while real
        // values have no grey.
        Label(1, u + 4, 1133); Literal(2, u + 4, kDash);
        serial = u + 5;
        Title(1, u + 5, 1804);
        Label(1, u + 6, 1805); Literal(2, u + 6, kDash);
        Label(1, u + 7, 904);  Literal(2, u + 7, kDash);
        Label(1, u + 8, 1806); Literal(2, u + 8, kDash);
        Label(1, u + 9, 1172); Literal(2, u + 9, kDash);
        next = u + 11;
    } else {
        const QString method = v.getCom(40, 0);
        // The method is recognised by its wording, so the getter must return exactly the text that
        // paramText gives for the language in force.
        const bool equal = method == vdstexts::paramText(1839);
        Label(1, u + 2, 1841); Value(2, u + 2, method);
        if (equal)
            Label(3, u + 2, 1842);
        else
            EmptyLabel(3, u + 2);
        for (int32_t j = 0; j < 8; ++j) {
            Numbered(1, u + 3 + j, 1843, j + 1, KindLabel);
            // With another method the eight rows keep their labels, but values and check boxes get
            // an empty text, so the section has the same length either way.
            Value(2, u + 3 + j, equal ? v.getCom(42, j) : QString());
            WriteParamCell(3, u + 3 + j, equal ? v.getCom(41, j) : QString(), KindCheckBox);
        }
        Literal(1, u + 12, QStringLiteral("TCP/IP"), KindTitle);
        Label(1, u + 13, 1133); Value(2, u + 13, v.getCom(28, 0));
        serial = u + 14;
        Title(1, u + 14, 1804);
        Label(1, u + 15, 1805); Value(2, u + 15, v.getCom(23, 0));
        Label(1, u + 16, 904);  Value(2, u + 16, v.getCom(26, 0));
        Label(1, u + 17, 1806); Value(2, u + 17, v.getCom(24, 0));
        Label(1, u + 18, 1172); Value(2, u + 18, v.getCom(25, 0));
        next = u + 20;
    }
    // Covers the serial title and its four rows: u + 5 to u + 9 in the short shape, u + 14 to u +
    // 18 in the full one. Hidden rows keep their place, so the returned row does not depend on
    // this flag.
    if (!v.HasSerialCommunication())
        HideParamRows(serial, serial + 4);
    return next;
}

// Writes two tables with one row per port. With l = 100 and four ports the first fills rows 100 to
// 105, the second starts at 107 and ends at 112, and 114 is returned.
int32_t frmParamList::FillLowerCom(int32_t l)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("LowerCom"), l);
    const int32_t c = v.getCount(0);
    const QString o = OptionCharacter();
    const bool noLower = o == QLatin1String("N") || o == QLatin1String("R");
    const int32_t l2 = l + c + 3;
    // The type names are compared exactly, including case.
    auto isPlc = [](const QString& t) { return t == QLatin1String("MELSEC") || t == QLatin1String("SYSMAC"); };

    Title(1, l, 1836);
    EmptyLabel(1, l + 1);
    Label(2, l + 1, 902); Label(3, l + 1, 1807); Label(4, l + 1, 1808); Label(5, l + 1, 1593); Label(6, l + 1, 1595);
    for (int32_t i = 0; i < c; ++i) {
        const int32_t r = l + 2 + i;
        Literal(1, r, QStringLiteral("COM") + QString::number(i + 1));
        // For these option characters the port getters are not asked at all; each port row shows
        // only placeholders.
        if (noLower) {
            for (int32_t col = 2; col <= 6; ++col)
                Literal(col, r, kDash);
            continue;
        }
        const QString t = v.getBldCOM2Up(0, i);
        Value(2, r, t);
        // A PLC type has no entry in column 3 and takes the next three from the PLC settings. A
        // dash means no type, so only the last column differs, with "0". Any other type shows its
        // own value in column 3 and the same fixed texts after it.
        if (isPlc(t)) {
            Literal(3, r, kDash);
            Value(4, r, v.getBldPLC(0, i));
            Value(5, r, v.getBldPLC(1, i));
            Value(6, r, v.getBldPLC(2, i));
        } else if (t == kDash) {
            Literal(3, r, kDash); Literal(4, r, kDash); Literal(5, r, kDash);
            Literal(6, r, QStringLiteral("0"));
        } else {
            Value(3, r, v.getBldCOM2Up(1, i));
            Literal(4, r, kDash); Literal(5, r, kDash);
            Literal(6, r, QStringLiteral("0"));
        }
    }

    Title(1, l2, 1837);
    EmptyLabel(1, l2 + 1);
    Label(2, l2 + 1, 902); Label(3, l2 + 1, 1808); Label(4, l2 + 1, 1593); Label(5, l2 + 1, 1594); Label(6, l2 + 1, 1619);
    for (int32_t i = 0; i < c; ++i) {
        const int32_t r = l2 + 2 + i;
        Literal(1, r, QStringLiteral("COM") + QString::number(i + 1));
        if (noLower) {
            for (int32_t col = 2; col <= 6; ++col)
                Literal(col, r, kDash);
            continue;
        }
        const QString t = v.getBldCOM2Lo(0, i);
        // Unlike the first table, this one shows only PLC types. Any other text from the getter is
        // replaced by a dash, and the PLC row uses four settings, in columns 3 to 6.
        if (isPlc(t)) {
            Value(2, r, t);
            for (int32_t k = 0; k < 4; ++k)
                Value(3 + k, r, v.getBldPLC(k, i));
        } else {
            Value(2, r, kDash);
            for (int32_t col = 3; col <= 6; ++col)
                Literal(col, r, kDash);
        }
    }

    // The hidden block starts one row early to take the blank row above the table with it, so no
    // double gap remains. This needs the row before l to be blank. With l = 100 and four ports it
    // hides rows 99 to 105, and the second block hides 106 to 112.
    if (!v.HasCom2Read())
        HideParamRows(l - 1, l + c + 1);
    if (!v.HasCom2Write())
        HideParamRows(l2 - 1, l2 + c + 1);
    return l + 2 * (c + 3);
}
