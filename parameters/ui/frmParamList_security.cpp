// Parameter list sections of the security and the rest: Security, Authority, Login,
// DigitalSign and Other, the last section of the list. Every password cell is written as the
// mask itself, so no password text ever reaches the grid.
#include "parameters/ui/frmParamList.h"

// Takes only the cell position, so a caller has no way to pass a stored password along.
// FillSecurity and FillLogin use it wherever a password column or field is listed.
void frmParamList::Masked(int32_t col, int32_t row)
{
    WriteParamCell(col, row, QString::fromLatin1(clsVDS::kMasked), KindValue);
}

// Two tables stand one above the other, and both have a fixed number of rows, so unused entries
// keep their numbered row. The first fills s + 3 to s + 7, row s + 8 stays blank, and the second
// starts at t = s + 9. Its 100 entries end at s + 110, which leaves s + 111 blank before the
// returned s + 112.
int32_t frmParamList::FillSecurity(int32_t s)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Security"), s);
    Title(1, s, 1809);
    Title(1, s + 1, 1810);
    EmptyLabel(1, s + 2);
    Literal(2, s + 2, QStringLiteral("ID"));
    Label(3, s + 2, 1811);
    Label(4, s + 2, 855);
    for (int32_t e = 0; e < 5; ++e) {
        const int32_t r = s + 3 + e;
        Literal(1, r, QString::number(e + 1));
        Value(2, r, v.getAdminSet(0, e, 0));
        Value(3, r, v.getAdminSet(2, e, 0));
        Masked(4, r);
    }
    const int32_t t = s + 9;
    Title(1, t, 1812);
    EmptyLabel(1, t + 1);
    Literal(2, t + 1, QStringLiteral("ID"));
    Label(3, t + 1, 1811);
    Label(4, t + 1, 1813);
    Label(5, t + 1, 855);
    for (int32_t e = 0; e < 100; ++e) {
        const int32_t r = t + 2 + e;
        Literal(1, r, QString::number(e + 1));
        Value(2, r, v.getUserSet(0, e, 0));
        Value(3, r, v.getUserSet(2, e, 0));
        Value(4, r, v.getUserSet(3, e, 0));
        Masked(5, r);
    }
    return s + 112;
}

// Writes one level's block, nine rows high from b and four columns wide from col. The level counts
// from 0 for getAuthority and from 1 in the title. Flags 0 to 6 run down the left half from row b
// + 2 and flags 7 to 13 down the right half, so a row's right flag is its left flag plus 7.
void frmParamList::FillAuthorityBlock(int32_t b, int32_t col, int32_t level)
{
    const clsVDS& v = SettingsFile;
    auto flag = [&](int32_t c, int32_t r, int32_t f) {
        WriteParamCell(c, r, v.getAuthority(1, level, f), KindCheckBox);
    };
    Numbered(col, b, 1813, level + 1, KindTitle);
    Label(col, b + 1, 1815); Value(col + 1, b + 1, v.getAuthority(0, level, 0));
    Label(col, b + 2, 1816); flag(col + 1, b + 2, 0); Label(col + 2, b + 2, 1822); flag(col + 3, b + 2, 7);
    Literal(col, b + 3, QStringLiteral("START/STOP")); flag(col + 1, b + 3, 1);
    Label(col + 2, b + 3, 1823); flag(col + 3, b + 3, 8);
    Label(col, b + 4, 1817); flag(col + 1, b + 4, 2); Label(col + 2, b + 4, 1824); flag(col + 3, b + 4, 9);
    const int32_t left[4] = {1818, 1819, 1820, 1821};
    for (int32_t k = 0; k < 4; ++k) {
        Label(col, b + 5 + k, left[k]);
        // For k = 2 this is row b + 7 with flag 5 on the left and flag 12 on the right, whose
        // label is numbered 3.
        flag(col + 1, b + 5 + k, 3 + k);
        Numbered(col + 2, b + 5 + k, 1825, k + 1, KindLabel);
        flag(col + 3, b + 5 + k, 10 + k);
    }
}

int32_t frmParamList::FillAuthority(int32_t a)
{
    SectionRows.insert(QStringLiteral("Authority"), a);
    Title(1, a, 1814);
    for (int32_t i = 0; i < 5; ++i)
        FillAuthorityBlock(a + 1 + 9 * i, 1, i);
    // Levels 5 to 9 stand beside levels 0 to 4 in the same rows, and column 5 stays free between
    // them. The step of 9 must match the block height in FillAuthorityBlock. The last block ends
    // at a + 45.
    for (int32_t i = 0; i < 5; ++i)
        FillAuthorityBlock(a + 1 + 9 * i, 6, i + 5);
    return a + 47;
}

// Entry 3 of getLoginSet is not listed here; FillDigitalSign shows it under its second title.
int32_t frmParamList::FillLogin(int32_t g)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Login"), g);
    Title(1, g, 1826);
    Label(1, g + 1, 1827); Value(2, g + 1, v.getLoginSet(0));
    Label(1, g + 2, 1828); Masked(2, g + 2);
    Label(1, g + 3, 1844); Masked(2, g + 3);
    Label(1, g + 4, 1829); Value(2, g + 4, v.getLoginSet(4));
    Label(1, g + 5, 1830); Value(2, g + 5, v.getLoginSet(5));
    Label(1, g + 6, 1831); Value(2, g + 6, v.getLoginSet(6));
    Label(1, g + 7, 1832); Value(2, g + 7, v.getLoginSet(7));
    return g + 9;
}

int32_t frmParamList::FillDigitalSign(int32_t d)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("DigitalSign"), d);
    Title(1, d, 1833);
    EmptyLabel(1, d + 1);
    Label(2, d + 1, 1834);
    for (int32_t j = 0; j < 4; ++j) {
        Literal(1, d + 2 + j, QString::number(j + 1));
        Value(2, d + 2 + j, v.getSignature(j));
    }
    Title(1, d + 7, 1845);
    Label(1, d + 8, 1765); Value(2, d + 8, v.getLoginSet(3));
    return d + 10;
}

int32_t frmParamList::FillOther(int32_t o)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Other"), o);
    Title(1, o, 1053);
    Label(1, o + 1, 1320); Value(2, o + 1, v.getOther(0));
    Label(1, o + 2, 482);  Value(2, o + 2, v.getOther(1));
    // The entry is shown as stored, while GroupsShown clamps the same entry before the group
    // sections use it.
    Label(1, o + 3, 1471); Value(2, o + 3, v.getOther(7));
    Label(1, o + 4, 1835); Value(2, o + 4, v.getOther(4));
    Literal(1, o + 5, QStringLiteral("50Hz/60Hz")); Value(2, o + 5, v.getOther(5));
    Label(1, o + 6, 1621); Value(2, o + 6, v.getOther(6));
    Label(1, o + 7, 1579); Value(2, o + 7, v.getOther(12));
    return o + 8;
}
