// Parameter list sections of the recording: File, Reset, Schedule and Marker.
#include "parameters/ui/frmParamList.h"

// Each group takes five rows from f = row + 5 * i: the numbered title, three rows of cells and one
// row left blank. In a section starting at row 40 the third group (i = 2) has its title in row 50.
// With no groups nothing is written and row comes back unchanged, so the File and Reset keys then
// name the same row.
int32_t frmParamList::FillFile(int32_t row)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("File"), row);
    const int32_t groups = GroupsShown();
    for (int32_t i = 0; i < groups; ++i) {
        const int32_t f = row + 5 * i;
        Numbered(1, f, 1262, i + 1, KindTitle);
        Label(1, f + 1, 1761); Value(2, f + 1, v.GetFile(3, i));
        Label(3, f + 1, 1763); Value(4, f + 1, v.GetFile(4, i));
        Label(5, f + 1, 1765); Value(6, f + 1, v.GetFile(10, i));
        Label(1, f + 2, 1762); Value(2, f + 2, v.GetFile(12, i));
        // The middle row follows the recording mode shown above it.
        const QString mode = v.GetFile(4, i);
        // The mode is compared as text, so FillParamList must have fetched kept1348_ and kept1501_
        // before this section runs. On kept1348_ the value GetFile(5, i) is left out and the pair
        // becomes empty label cells.
        if (mode == kept1348_) {
            EmptyLabel(3, f + 2);
            EmptyLabel(4, f + 2);
        } else {
            Label(3, f + 2, mode == kept1501_ ? 1502 : 1764);
            Value(4, f + 2, v.GetFile(5, i));
        }
        EmptyLabel(5, f + 2);
        EmptyLabel(6, f + 2);
        Label(1, f + 3, 1547); Value(2, f + 3, v.GetFile(1, i));
        Label(3, f + 3, 1304); Value(4, f + 3, v.GetFile(6, i));
        Label(5, f + 3, 1616); Value(6, f + 3, v.GetFile(11, i));
    }
    return row + 5 * groups;
}

int32_t frmParamList::FillReset(int32_t e)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Reset"), e);
    Title(1, e, 1342);
    Label(1, e + 1, 1587); Value(2, e + 1, v.getCalReset(2));
    Label(3, e + 1, 1479); Value(4, e + 1, v.getCalReset(3));
    Label(1, e + 2, 1766); Value(2, e + 2, v.getCalReset(0));
    Label(3, e + 2, 1069); Value(4, e + 2, v.getCalReset(6));
    Label(5, e + 2, 1795); Value(6, e + 2, v.getCalReset(1));
    return e + 4;
}

// Cells end at h + 4; the returned h + 6 leaves one blank row before Marker.
int32_t frmParamList::FillSchedule(int32_t h)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Schedule"), h);
    Title(1, h, 1480);
    Label(1, h + 1, 1767); Value(2, h + 1, v.getSchedule(0));
    Label(4, h + 1, 1778);
    Label(1, h + 2, 1768); Label(2, h + 2, 577); Label(3, h + 2, 64);
    Label(4, h + 2, 1779); Value(5, h + 2, v.getSchedule(3));
    Label(1, h + 3, 1769); Value(2, h + 3, v.getSchedule(1)); Value(3, h + 3, v.getSchedule(2));
    Label(4, h + 3, 667);  Value(5, h + 3, v.getSchedule(2));
    Label(1, h + 4, 1770); Value(2, h + 4, v.getSchedule(4)); Value(3, h + 4, v.getSchedule(5));
    Label(4, h + 4, 668);  Value(5, h + 4, v.getSchedule(5));
    return h + 6;
}

int32_t frmParamList::FillMarker(int32_t k)
{
    const clsVDS& v = SettingsFile;
    SectionRows.insert(QStringLiteral("Marker"), k);
    Title(1, k, 1780);
    Label(1, k + 1, 1600); Value(2, k + 1, v.getOther(8));
    for (int32_t c : {1, 4, 7}) {
        Literal(c, k + 2, QStringLiteral("No."));
        Label(c + 1, k + 2, 1501);
        Label(c + 2, k + 2, 1780);
    }
    const int32_t count = v.getCount(4);
    for (int32_t i = 0; i < count; ++i) {
        // Entries run down three blocks of 17 rows, starting at columns 1, 4 and 7; d is the first
        // index of the block. For i = 20, c is 4, d is 17 and r is k + 6, with 21 as the printed
        // number.
        const int32_t c = i < 17 ? 1 : i < 34 ? 4 : 7;
        const int32_t d = i < 17 ? 0 : i < 34 ? 17 : 34;
        const int32_t r = k + 3 + i - d;
        Literal(c, r, QString::number(i + 1));
        Value(c + 1, r, v.getMessage(1, i));
        Value(c + 2, r, v.getMessage(0, i));
    }
    // The section's height is fixed whatever the count: 17 entry rows end at k + 19 and k + 20
    // stays blank. That holds for up to 51 entries.
    return k + 21;
}
