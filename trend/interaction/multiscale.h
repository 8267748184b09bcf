#pragma once
// The multi-scale panel's data side: which table entries get a scale column, the ticks and
// labels of one column, the plot inset the columns take, and the restore of a saved table.
// No widgets: the window's panel (ui/multiscalepanel.h) paints what these give, and the fuzz
// target runs them on damaged backup files.
#include "trend/window/trendbackup.h"
#include "trend/window/trendwindowdata.h"

#include <QString>
#include <limits>
#include <optional>
#include <vector>

namespace multiscale {

constexpr int kColumns = 4;             // Picture1(0..3)
constexpr int kColumnWidthTwips = 555;  // a scale column
constexpr int kRowHeightTwips = 450;    // a scale row (swapped axes)
constexpr int kInsetBase = 20;          // pixels between the chart area and the columns

// The column list of a full lay-out: the shown entries (while the controls are enabled, or
// during a load when the table's select flag is on), else pens 1 to 4 written into entries
// 1 to 4. At most four columns: with more entries shown the first four take them.
std::vector<int> ColumnList(MultiScaleTableRecord& t, const PenSettingsRecord& pens, bool controlsEnabled);
// The column list of a redraw in place: the first four shown entries, no fallback.
std::vector<int> ShownEntries(const MultiScaleTableRecord& t);

// Left inset (top inset when swapped) of the plot area for n columns, in pixels, with the
// screen's twips per pixel; columns of `columnWidth` pixels when it is given (see ColumnWidth).
int PlotInset(int n, double twipsPerPixel, bool swapped, int columnWidth = 0);
// The width in pixels of a scale column whose widest label is `widestLabel` pixels wide: 555
// twips, or more when the label needs it to stand whole between the column's left edge and its
// axis line with a gap (a label begins at a tenth of the column, the line stands at 98 %).
int ColumnWidth(double widestLabel, double twipsPerPixel);

// Divisions and subdivisions as drawn: 1 to 10.
int ClampDivisions(int v);

// Ticks along a scale of 0 (low) to 1000 (high): the minor ticks of every division, then its
// major tick; the two end ticks are the first and the last.
struct Tick {
    double pos;
    bool major;
};
std::vector<Tick> ScaleTicks(int divisions, int subdivisions);

// A label of a scale column: where it stands (0 low to 1000 high) and what it reads.
struct Label {
    double pos;
    QString text;
};

// How every label of a column is written, chosen once from its two scale texts. Exponent form
// when either text is written so (a recorder's scale of an exponent channel, with one end typed
// into the table): the mantissa decimals of the low text in that form (else the high text's),
// at least as many exponent digits as either writes. Otherwise plain numbers with as many
// decimals as the text with more digits after its separator has, and at least the decimals of
// the pen (PenLabelDecimals): the inner labels of a pen of 3 decimals on 0.0 .. 2.5 read 1.875.
// A plain form of no decimals (whole-number ends on a pen of none) writes no rounding at all,
// unless it writes every value in its whole digits (`wholeDigits`: 100000024, not 1E+08).
struct LabelForm {
    bool exponent = false;
    int decimals = 0;
    int exponentDigits = 0;
    bool wholeDigits = false;
};
LabelForm FormOf(const QString& lowText, const QString& highText, QChar sep, int penDecimals = 0);

// The form a column's labels are written in: FormOf its texts, unless two of its labels would read
// alike in it (1.5E-5 and 2.25E-5 both 2E-5 between 0E+0 and 3E-5; 0.0005 and 0.001 both 0.001 in
// three decimals; 1000000.25 and 1000000.5 both 1000000): then the form with the fewest decimals
// more in which none does (platform::PartingDecimals), as many as part them within the digits the 32-bit
// ticks hold; a plain column of no decimals tries its whole digits first.
LabelForm ColumnForm(const MultiScaleEntry& e, QChar sep, int penDecimals = 0);
// Labels of a scale: the low text at 0, the values of the inner divisions, the high text at 1000,
// every one of them in the column's one form (ColumnForm, with the decimals of the entry's pen);
// an end of a column that took decimals to read apart takes them too (0.0E+0 typed 0E+0). A
// column of a pen without a channel (its ends the unset 1E+308 and -1E+308) has no label.
// Where no form parts them (ticks that are one 32-bit value), the inner labels that would read
// as another are left out and `tooNarrow` says so (the panel shows it in the column).
struct ColumnLabels {
    std::vector<Label> labels;
    bool tooNarrow = false;
};
ColumnLabels LabelsOfColumn(const MultiScaleEntry& e, QChar sep, int penDecimals = 0);
std::vector<Label> ScaleLabels(const MultiScaleEntry& e, QChar sep, int penDecimals = 0);
// A pen's decimals as its scale labels count them, as the value axis does: 0 outside 0..4.
int PenLabelDecimals(int decimals);
// Text of an inner division's value in the column's form: the mantissa rounded to its decimals
// in exponent form (1.50E+1 between 1.00E+1 and 2.00E+1); in a plain column of d decimals the
// number rounded to d (1.9 for 1.875 in one decimal, never -0.0), zero itself the single digit
// 0 (-5.0 · 0 · 5.0); in a plain column without decimals the shortest text of the number (2.5,
// 5, 7.5 between 0 and 10). What is rounded is the value the 32-bit tick holds, in the digits
// that tell it (1000000.25, 0.1 for the float nearest 0.1).
QString DivisionText(const LabelForm& form, float v, QChar sep);
// An end's text in the column's form: a text already in it stands as written (the recorder's
// 10.00E-3); a plain number in an exponent column is written in exponent form; a plain one with
// fewer decimals than the column's is padded with zeros. A text that is no number stays.
QString EndText(const LabelForm& form, const QString& text, QChar sep);

// The horizontal scale a label is drawn at so that it fits `room` pixels: 1 when it fits, less
// for a wider one (an exponent text in a 555-twip column), never below a third.
double LabelSqueeze(double textWidth, double room);

// A saved value as the table's text when no text was kept with it: the shortest text of the
// float padded with up to three zeros to `decimals` digits behind the separator. Never cut: the
// text reads as the value stored (0.05 stays 0.05 under 1 decimal).
QString RestoreText(float v, int decimals, QChar sep);

// The decimals an entry of a window's backup gives its numbers when no text came with them. The
// file counts the characters after the low text's separator, and the whole low text when it has
// none, so a whole-number low whose count is the length of its text ("-50" counts 3, as
// "-50.000" does) tells nothing of its decimals: `penDecimals` (the decimals the entry's pen
// writes, the form the table showed its scales in) stand for them then. Every other count is the
// texts' own.
int RecordDecimals(const MultiScaleBackupEntry& e, int penDecimals);

// A scale text as a backup keeps it beside its number: with a point for the separator; none
// for a text that is no number (or one with blanks around it).
QString KeptText(const QString& text, QChar sep);
// A kept text in the session's form (its separator), when it reads as the number stored with it.
std::optional<QString> ShownText(const QString& kept, float stored, QChar sep);

// A range whose two ends are one Single (123456789 and 123456790, 1E+15 and 1.000000000000001E+15):
// the record cannot hold its ends apart and keeps the stand-in 0 to 1000 (BackupOf), beside texts
// that are two numbers of that one Single. The texts are then the range, as the table took it; a
// build that reads the record alone shows the stand-in.
bool RangeInTextsOnly(const MultiScaleBackupEntry& b, const MultiScaleTexts& kept);
// The texts an entry's ends come back in, in the session's form: each kept text that reads as its
// stored number (ShownText), or both texts of a range the record holds only in them
// (RangeInTextsOnly); none for an end whose number stands alone.
struct KeptEnds {
    std::optional<QString> Low;
    std::optional<QString> High;
};
KeptEnds KeptEndsOf(const MultiScaleBackupEntry& b, const MultiScaleTexts& kept, QChar sep);

// A backup record that a damaged or foreign file cannot have: scale type 0..2, flags -1 or 0,
// finite numbers. A record that fails counts as not stored.
bool BackupUsable(const MultiScaleBackupRecord& r);

// The least size of an end other than 0 that the record holds with its digits: the record keeps
// its ends as Singles, and one nearer 0 than the smallest normal Single (1.0E-40) would be kept
// without them.
constexpr double kLeastEnd = std::numeric_limits<float>::min();
// An end other than 0 nearer to it than kLeastEnd. A record that holds one is none that
// BackupUsable takes, so the scale cells of the table and of the pen dialog refuse what this
// refuses (the table's exponent cells take kLeastEnd as their least size): every end they take
// is one a saved view and the window's backup bring back.
bool TooNearZero(double v);

// How an entry's decimals are counted: as the window's backup file counts them (the characters
// of the low text after its separator; a low text without one counts whole), or as the texts
// show them (the more digits behind the separator of the two texts; none without one), so that
// the texts read back as they were.
enum class BackupDecimals { LowTextWhole, AsShown };
// A table that was never filled in this run: no entry holds a scale text.
bool NeverFilled(const MultiScaleTableRecord& t);

// The table as its backup keeps it: the scale type, the select flag and every entry with its
// texts as numbers (a text that is none gives 0; ends that are one Single give 0 and 1000, the
// texts keeping a range of two: RangeInTextsOnly) and as they stand
// (Texts: a point for the separator; none for a text that is no number), its
// decimals, divisions, subdivisions and shown flag. The entries of a table never filled stay zero; a
// table that shows scales keeps every one of them, whatever entry 1 holds.
MultiScaleBackupRecord BackupOf(const MultiScaleTableRecord& t, QChar sep,
                                BackupDecimals decimals = BackupDecimals::LowTextWhole);

// Copies a backup into the table: select flag, scale type (the backup's when its flag is on,
// else 0), every entry's texts (its kept texts as KeptEndsOf takes them, in the session's
// separator; else RestoreText by the entry's decimals), divisions and subdivisions clamped to
// 1..10.
void MultiScaleRestore(MultiScaleTableRecord& t, const MultiScaleBackupRecord& backup, QChar sep);

// The decimals the labels of an entry's column take from its pen, as the panel draws them: a
// plain pen's own; none for a pen in exponent form, whose mantissa decimals its texts write.
int LabelDecimalsOf(const PenSettingsRecord& pens, int entry);

// Whether a backup keeps the texts of any entry: one that does was written with them, so that an
// entry without texts had ends that were no numbers. A record alone (a build before the texts)
// tells nothing of that.
bool KeepsTexts(const MultiScaleBackupRecord& r);

// After MultiScaleRestore: an entry kept as the stand-in 0 to 1000 without texts (what BackupOf
// keeps for ends that are no numbers) whose pen has no scale (the unset 1E+308 and -1E+308 of a
// pen without a channel) takes the pen's texts back, so that its column shows no labels, as it
// did before it was kept.
void UnsetEntriesFromPens(MultiScaleTableRecord& t, const MultiScaleBackupRecord& backup, const PenSettingsRecord& pens,
                          QChar sep);

// After MultiScaleRestore and UnsetEntriesFromPens, for a table a saved view brings: an end that
// came without its text (a view of an older build keeps the numbers alone) is written in the form
// of its pen's channel, so that each label of the column is its own tick's value: in exponent
// form for a pen in it (with the mantissa decimals the record counts from the texts shown, 0.0E+0
// and 2.0E-5, never the shortest 0 and 2E-05); a plain end as restored. Where two labels of the
// column would still read alike (1.5E-5 and 2.25E-5 both as 2E-5 in no decimals), the ends are
// written in the decimals ColumnForm gives the column, as its labels are.
void FormEndsWithoutTexts(MultiScaleTableRecord& t, const MultiScaleBackupRecord& backup, const PenSettingsRecord& pens,
                          QChar sep);

} // namespace multiscale
