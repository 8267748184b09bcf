// The communication, security and closing sections of the parameter list, filled from ztsgen
// files: the layouts chosen by the option character and the capability flags, rows hidden as
// blocks with the row count kept, and password cells that never hold a password.
#include "parameters/ui/frmParamList.h"
#include "tests/gen/ztsgen.h"
#include "tests/parameters/vdsfixture.h"

using namespace gen::zts;

namespace {

const QString kDash = QStringLiteral("----");

// The window is a member, so each test starts with a new one. A test that fills several times
// reuses it, and only the reset in fill() clears the texts, styles and hidden rows of the file
// before.
struct Sections : VdsTexts {
    frmParamList w;
    platform::GridModel* m() { return w.vaSpread1->grid(); }
    QString at(int col, int row) { return m()->text(col, row); }
    // 225, 225, 225 is the background of labels and of cells with no value. Where the same text
    // can be a value or a filler, this tells the two apart.
    bool isGrey(int col, int row) { return m()->BackColor(col, row) == QColor(225, 225, 225); }
    // The order matters. The image is decoded first, then the grid is emptied, then the rows are
    // written from the decoded values. A false result means that a getter refused an index on the
    // way, and FillStopReason() then holds the text.
    bool fill(const ZtsPlan& p)
    {
        w.SettingsFile.LoadImage(buildZts(p));
        w.ResetParamGrid();
        return w.FillParamList();
    }
    // Gives -1 for a section the fill did not reach. Rows computed from that would point at
    // unrelated cells.
    int key(const char* k) const { return w.SectionRows.value(QLatin1String(k), -1); }
    // True only if the whole range is hidden. False means that at least one row shows, not that
    // all do, so the capability test also counts the hidden rows of the whole grid.
    bool hidden(int first, int last)
    {
        for (int r = first; r <= last; ++r)
            if (!w.vaSpread1->RowHidden(r))
                return false;
        return true;
    }
    // Counts over all rows, numbered from 1, so a row hidden outside the expected blocks is
    // noticed too.
    int hiddenCount()
    {
        int n = 0;
        for (int r = 1; r <= m()->MaxRows(); ++r)
            n += w.vaSpread1->RowHidden(r) ? 1 : 0;
        return n;
    }
};

} // namespace

// Each section is found by its key and its cells by their distance from that row. The distances
// between the keys fix the length of each section, including the empty row that ends it.
TEST_F(Sections, NetworkMailSystemRows)
{
    ASSERT_TRUE(fill({})) << w.FillStopReason().toStdString();
    const clsVDS& v = w.SettingsFile;
    const int n = key("Network");
    ASSERT_GT(n, 0);
    EXPECT_EQ(at(1, n), P(1781));
    EXPECT_EQ(at(4, n + 1), P(1783));
    EXPECT_EQ(at(5, n + 2), v.getCom(18, 0));
    EXPECT_EQ(at(4, n + 7), QStringLiteral("SNTP"));
    EXPECT_TRUE(isGrey(4, n + 7));
    EXPECT_EQ(at(2, n + 13), v.getCom(39, 0));
    EXPECT_EQ(at(2, n + 10), QStringLiteral("******"));

    const int mail = key("E-mail");
    EXPECT_EQ(mail, n + 15);
    EXPECT_EQ(at(1, mail + 2), P(1462) + QStringLiteral("1"));
    EXPECT_EQ(at(2, mail + 9), v.getCom(11, 7));
    // First row of the mail condition table. Its columns run across: entry i stands in column i +
    // 2, so entry 0 is in column 2 and entry 7, headed "8", in column 9.
    const int x = mail + 11;
    EXPECT_EQ(at(9, x + 1), QStringLiteral("8"));
    EXPECT_TRUE(isGrey(9, x + 1));
    EXPECT_EQ(at(9, x + 7), v.getMailCond(9, 7));
    EXPECT_EQ(at(2, x + 6), v.getMailCond(6, 0));
    EXPECT_EQ(at(3, x + 11), v.getCom(12, 1));

    // System shares the rows of the e-mail settings block.
    const int s = key("System");
    EXPECT_EQ(s, mail + 24);
    EXPECT_EQ(at(1, s), P(1465));
    // A second title on the same row. This section has two blocks side by side, the left one with
    // values in column 2 and the right one with values in column 5.
    EXPECT_EQ(at(4, s), P(1544));
    EXPECT_EQ(at(2, s + 5), QStringLiteral("******"));
    EXPECT_EQ(at(5, s + 2), v.getDate(1));
    EXPECT_EQ(at(5, s + 5), v.getOther(14));
    EXPECT_EQ(key("UpperCom"), s + 9);
}

// The option character decides two things separately: whether the upper section has its short or
// long form, and whether the lower tables show values. R is the mixed case, with the long form
// above and dashes below.
TEST_F(Sections, UpperAndLowerComByOptionCharacter)
{
    // Option character N: the short form without a getter value, the lower tables all dashes.
    struct Case { char option; bool shortForm; bool dashesBelow; };
    for (const Case c : {Case{'N', true, true}, Case{'R', false, true}, Case{'X', false, false}}) {
        SCOPED_TRACE(c.option);
        ZtsPlan p;
        p.optionChar = c.option;
        ASSERT_TRUE(fill(p));
        const clsVDS& v = w.SettingsFile;
        const int u = key("UpperCom");
        const int l = key("LowerCom");
        EXPECT_EQ(at(1, u), P(1327));
        if (c.shortForm) {
            // The short form takes 11 rows and the long one 20, so all later sections move by nine
            // rows with the option character.
            EXPECT_EQ(l, u + 11);
            EXPECT_EQ(at(1, u + 2), QStringLiteral("接続方式"));
            EXPECT_EQ(at(1, u + 3), QStringLiteral("TCP/IP"));
            EXPECT_EQ(at(1, u + 5), P(1804));
            for (int r : {u + 4, u + 6, u + 7, u + 8, u + 9}) {
                EXPECT_EQ(at(2, r), kDash);
                // Grey as well as dashes: these cells are fillers, not values that happen to read
                // "----".
                EXPECT_TRUE(isGrey(2, r));
            }
        } else {
            EXPECT_EQ(l, u + 20);
            EXPECT_EQ(at(2, u + 2), v.getCom(40, 0));
            EXPECT_EQ(at(1, u + 12), QStringLiteral("TCP/IP"));
            EXPECT_EQ(at(2, u + 13), v.getCom(28, 0));
            EXPECT_EQ(at(2, u + 18), v.getCom(25, 0));
        }
        const int cnt = v.getCount(0);
        // Each lower table takes cnt + 3 rows: its title, the row under it, one row per port and a
        // separating row. Port i, counted from 0, is on row l + 2 + i of the first table and l2 +
        // 2 + i of the second.
        const int l2 = l + cnt + 3;
        EXPECT_EQ(at(1, l), P(1836));
        EXPECT_EQ(at(1, l2), P(1837));
        EXPECT_EQ(at(1, l + 2), QStringLiteral("COM1"));
        EXPECT_EQ(at(1, l2 + 1 + cnt), QStringLiteral("COM") + QString::number(cnt));
        if (c.dashesBelow) {
            for (int col = 2; col <= 6; ++col) {
                EXPECT_EQ(at(col, l + 3), kDash);
                EXPECT_EQ(at(col, l2 + 3), kDash);
            }
        } else {
            // COM1 "----", COM2 another device; below, COM2 MELSEC and COM1 "----".
            EXPECT_EQ(at(2, l + 2), kDash);
            EXPECT_EQ(at(5, l + 2), kDash);
            EXPECT_EQ(at(6, l + 2), QStringLiteral("0"));
            EXPECT_EQ(at(2, l + 3), v.getBldCOM2Up(0, 1));
            EXPECT_EQ(at(3, l + 3), v.getBldCOM2Up(1, 1));
            EXPECT_EQ(at(4, l + 3), kDash);
            EXPECT_EQ(at(6, l + 3), QStringLiteral("0"));
            EXPECT_EQ(at(2, l2 + 2), kDash);
            EXPECT_FALSE(isGrey(2, l2 + 2)); // a value
            EXPECT_TRUE(isGrey(3, l2 + 2));
            EXPECT_EQ(at(2, l2 + 3), QStringLiteral("MELSEC"));
            // The four getter fields of the port fill columns 3 to 6 in order.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(at(3 + k, l2 + 3), v.getBldPLC(k, 1));
            EXPECT_EQ(at(2, l2 + 4), QStringLiteral("SYSMAC"));
        }
        // Two tables of cnt + 3 rows each lie between the two keys, whatever the option character
        // shows in them.
        EXPECT_EQ(key("Security"), l + 2 * (cnt + 3));
    }
}

// A MELSEC port in the first table takes its details from getBldPLC, not from getBldCOM2Up. Field
// k goes to column 4 + k there, one column further right than in the second table, because column
// 3 holds dashes.
TEST_F(Sections, DeviceTypeMelsecInTheFirstTable)
{
    ZtsPlan p;
    p.put(offsetsOf(Line::Standard).com + 2 * 2, QByteArray(1, char(11))); // COM3: MELSEC
    ASSERT_TRUE(fill(p));
    const clsVDS& v = w.SettingsFile;
    const int l = key("LowerCom");
    // Checks that the changed byte is decoded as the wanted device. Without this, the cell checks
    // below could fail for a reason that has nothing to do with the layout.
    ASSERT_EQ(v.getBldCOM2Up(0, 2), QStringLiteral("MELSEC"));
    EXPECT_EQ(at(2, l + 4), QStringLiteral("MELSEC"));
    EXPECT_EQ(at(3, l + 4), kDash);
    EXPECT_EQ(at(4, l + 4), v.getBldPLC(0, 2));
    EXPECT_EQ(at(6, l + 4), v.getBldPLC(2, 2));
}

// Eight entry rows, u + 3 to u + 10, are written for every connection method. Only the method
// P(1839), which the default plan gives, fills their values and boxes.
TEST_F(Sections, UpperComEntryTableFollowsTheConnectionMethod)
{
    ASSERT_TRUE(fill({}));
    const int u = key("UpperCom");
    ASSERT_EQ(w.SettingsFile.getCom(40, 0), P(1839));
    EXPECT_EQ(at(3, u + 2), P(1842));
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(at(1, u + 3 + j), P(1843) + QString::number(j + 1));
        EXPECT_EQ(at(2, u + 3 + j), w.SettingsFile.getCom(42, j));
        EXPECT_EQ(m()->CellTypeAt(3, u + 3 + j), platform::CellType::CheckBox);
        // A check box cell keeps its getter value as its text, so the state can be read back like
        // any other cell.
        EXPECT_EQ(at(3, u + 3 + j), w.SettingsFile.getCom(41, j));
    }

    // Another connection method: labels stay, values and boxes empty, an empty label beside.
    ZtsPlan p;
    // Changes the one byte that the connection method is read from. Row u from the first fill
    // stays in use below, so both files must place the section on the same row.
    p.put(offsetsOf(Line::Standard).device + 54, QByteArray(1, char(2)));
    ASSERT_TRUE(fill(p));
    ASSERT_NE(w.SettingsFile.getCom(40, 0), P(1839));
    EXPECT_EQ(at(3, u + 2), QString());
    EXPECT_TRUE(isGrey(3, u + 2));
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(at(1, u + 3 + j), P(1843) + QString::number(j + 1));
        EXPECT_EQ(at(2, u + 3 + j), QString());
        // The cell type stays although there is no value: an empty check box, not a plain cell.
        EXPECT_EQ(m()->CellTypeAt(3, u + 3 + j), platform::CellType::CheckBox);
        EXPECT_EQ(at(3, u + 3 + j), QString());
    }
}

// A missing capability hides rows after they were written and does not leave them out. Section
// keys and the row count are therefore the same for all four option values.
TEST_F(Sections, CapabilityFlagsHideBlocksAndKeepTheRowCount)
{
    // Option entry 0 of the standard line: 0 nothing, 1 serial, 2 serial + COM2 read,
    // 3 serial + COM2 write.
    struct Case { int option; bool serial, read, write; };
    // Below zero until the first case has been filled; its row count is then the measure for the
    // other three.
    int rows = -1;
    for (const Case c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{2, true, true, false},
                         Case{3, true, false, true}}) {
        SCOPED_TRACE(c.option);
        ZtsPlan p;
        p.optionByte = c.option;
        ASSERT_TRUE(fill(p));
        const clsVDS& v = w.SettingsFile;
        // The flags are checked before the rows, so a wrong option byte shows up here and not as a
        // wrong layout.
        ASSERT_EQ(v.HasSerialCommunication(), c.serial);
        ASSERT_EQ(v.HasCom2Read(), c.read);
        ASSERT_EQ(v.HasCom2Write(), c.write);
        if (rows < 0)
            rows = m()->MaxRows();
        EXPECT_EQ(m()->MaxRows(), rows);
        const int u = key("UpperCom");
        const int l = key("LowerCom");
        const int cnt = v.getCount(0);
        const int l2 = l + cnt + 3;
        EXPECT_EQ(hidden(u + 14, u + 18), !c.serial);
        EXPECT_FALSE(w.vaSpread1->RowHidden(u + 13));
        // The hidden block begins at l - 1, the separating row above the title, and ends with the
        // last port row. Hiding that row with the table avoids a doubled gap.
        EXPECT_EQ(hidden(l - 1, l + cnt + 1), !c.read);
        EXPECT_EQ(hidden(l2 - 1, l2 + cnt + 1), !c.write);
        // The sum rules out any other hidden row. Option 0 hides 5 + 2 * (cnt + 3) rows, option 2
        // only the cnt + 3 rows of the second table, and no option hides none of them all.
        EXPECT_EQ(hiddenCount(), (c.serial ? 0 : 5) + (c.read ? 0 : cnt + 3) + (c.write ? 0 : cnt + 3));
        // Hidden rows keep their texts: the key still points at the first title.
        EXPECT_EQ(at(1, l), P(1836));
    }
}

// Here the five serial rows are u + 5 to u + 9, not u + 14 to u + 18 as in the long form, so the
// hiding has to follow the form that was written.
TEST_F(Sections, ShortUpperComHidesItsSerialRowsToo)
{
    ZtsPlan p;
    p.optionChar = 'N';
    p.optionByte = 0;
    ASSERT_TRUE(fill(p));
    const int u = key("UpperCom");
    ASSERT_FALSE(w.SettingsFile.HasSerialCommunication());
    ASSERT_EQ(at(1, u + 5), P(1804));
    EXPECT_TRUE(hidden(u + 5, u + 9));
    EXPECT_FALSE(w.vaSpread1->RowHidden(u + 4));
    // The empty row after the section goes with the first lower table (no COM2 read).
    EXPECT_EQ(key("LowerCom"), u + 11);
    EXPECT_TRUE(w.vaSpread1->RowHidden(u + 10));
}

// Both recorder lines must give the same distances from Security to the end of the list. Only the
// rows before these sections differ in number.
TEST_F(Sections, SecurityAuthorityLoginSignatureOther)
{
    for (Line line : {Line::Standard, Line::N3V}) {
        ZtsPlan p;
        p.line = line;
        p.extension = line == Line::N3V;
        ASSERT_TRUE(fill(p)) << w.FillStopReason().toStdString();
        const clsVDS& v = w.SettingsFile;
        const int s = key("Security");
        EXPECT_EQ(at(1, s), P(1809));
        EXPECT_EQ(at(2, s + 2), QStringLiteral("ID"));
        for (int e = 0; e < 5; ++e) {
            EXPECT_EQ(at(1, s + 3 + e), QString::number(e + 1));
            EXPECT_EQ(at(2, s + 3 + e), v.getAdminSet(0, e, 0));
            EXPECT_EQ(at(4, s + 3 + e), QStringLiteral("******"));
        }
        // The user table starts after the administrators: title, two more rows, five entries and a
        // separating row make nine.
        const int t = s + 9;
        EXPECT_EQ(at(1, t), P(1812));
        for (int e = 0; e < 100; ++e) {
            EXPECT_EQ(at(1, t + 2 + e), QString::number(e + 1));
            EXPECT_EQ(at(4, t + 2 + e), v.getUserSet(3, e, 0));
            EXPECT_EQ(at(5, t + 2 + e), QStringLiteral("******"));
        }
        const int a = key("Authority");
        // 112 is 9 rows for the administrators, 2 above the users, 100 users and 1 separating row.
        EXPECT_EQ(a, s + 112);
        EXPECT_EQ(at(1, a), P(1814));
        // Level 6 beside level 1, column 5 empty.
        EXPECT_EQ(at(1, a + 1), P(1813) + QStringLiteral("1"));
        EXPECT_EQ(at(6, a + 1), P(1813) + QStringLiteral("6"));
        EXPECT_EQ(at(7, a + 2), v.getAuthority(0, 5, 0));
        // Levels 1 to 5 stand one below the other in blocks of nine rows, with levels 6 to 10
        // beside them. Level 5 therefore begins at a + 1 + 4 * 9 = a + 37.
        EXPECT_EQ(at(1, a + 37), P(1813) + QStringLiteral("5"));
        EXPECT_EQ(at(6, a + 37), P(1813) + QStringLiteral("10"));
        EXPECT_EQ(at(1, a + 4), QStringLiteral("START/STOP"));
        EXPECT_EQ(at(8, a + 9), P(1825) + QStringLiteral("4"));
        EXPECT_EQ(m()->CellTypeAt(9, a + 9), platform::CellType::CheckBox);
        EXPECT_EQ(at(9, a + 9), v.getAuthority(1, 5, 13));
        EXPECT_EQ(at(2, a + 13), v.getAuthority(1, 1, 1));
        for (int r = a; r < a + 47; ++r)
            EXPECT_EQ(at(5, r), QString()) << r;

        const int g = key("Login");
        EXPECT_EQ(g, a + 47);
        EXPECT_EQ(at(2, g + 1), v.getLoginSet(0));
        EXPECT_EQ(at(2, g + 2), QStringLiteral("******"));
        EXPECT_EQ(at(2, g + 3), QStringLiteral("******"));
        EXPECT_EQ(at(2, g + 7), v.getLoginSet(7));
        const int d = key("DigitalSign");
        EXPECT_EQ(d, g + 9);
        EXPECT_EQ(at(2, d + 5), v.getSignature(3));
        // The last row of the signature section comes from the login settings, not from
        // getSignature.
        EXPECT_EQ(at(2, d + 8), v.getLoginSet(3));
        const int o = key("Other");
        EXPECT_EQ(o, d + 10);
        EXPECT_EQ(at(1, o + 5), QStringLiteral("50Hz/60Hz"));
        EXPECT_EQ(at(2, o + 3), v.getOther(7));
        EXPECT_EQ(at(2, o + 7), v.getOther(12));
        // The list ends with the last row of this section; no empty row follows it.
        EXPECT_EQ(m()->MaxRows(), o + 7);
        EXPECT_EQ(w.SectionRows.size(), 20);
    }
}

TEST_F(Sections, NoPasswordReachesTheGridModel)
{
    // Every text the model holds, also of rows hidden and of a fill that was stopped.
    const QStringList secrets = sentinelPasswords();
    for (Line line : {Line::Standard, Line::N3V}) {
        ZtsPlan p;
        p.line = line;
        p.extension = true;
        ASSERT_TRUE(fill(p));
        // Counting the masks shows that the password cells were really written. An empty grid
        // would also contain no password.
        int masks = 0;
        for (int r = 1; r <= m()->MaxRows(); ++r)
            for (int c = 1; c <= m()->MaxCols(); ++c) {
                const QString t = at(c, r);
                masks += t == QLatin1String("******") ? 1 : 0;
                for (const QString& s : secrets)
                    ASSERT_FALSE(t.contains(s)) << r << "," << c << ": " << t.toStdString();
            }
        // Two network, 5 administrators, 100 users, two login cells.
        EXPECT_EQ(masks, 2 + 5 + 100 + 2);
    }
}
