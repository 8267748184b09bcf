#pragma once
// The rules of the pen dialog's grid that need no widgets: its row count, list items and
// heading texts, the check OK runs before anything is applied, the rewriting of exponent scale
// texts when the decimals change, and the comparisons that decide what OK must redo.
// The dialog itself is tools/ui/frmRECSUB.h.
#include "trend/window/penstore.h"
#include "trend/window/trendwindowdata.h"

#include <QString>
#include <QStringList>

namespace pens {

// Grid columns.
enum PenCol {
    kColOn = 1, kColSourceA, kColOperator, kColSourceB, kColConstant, kColLow, kColHigh, kColDecimals,
    kColTag, kColUnit, kColFormat, kPenCols = kColFormat
};
constexpr double kScaleLimit = 300000;   // number cells of the scale: -300000..300000
// The check's messages, each naming the cell in the grid's own headings.
constexpr int kTextNotNumber = 3127;     // a scale or decimals cell that is no number
constexpr int kTextNotScaleForm = 3128;  // a typed exponent text not in the pen's scale form
constexpr int kTextHighNotAbove = 3129;  // scale high not above scale low
constexpr int kTextTooNearZero = 3313;   // a typed scale end nearer 0 than the multi-scale table holds

// 372 rows when the first name of the open-file list ends in "T5W" (any case), else 128 (an
// empty list too).
int PenRowCount(const QStringList& openFileNames);

// "---", then "No1" .. "No<n>" (n source channels).
QStringList SourceItems(int sourceChannels);
// "---", "##E###", then the three exponent forms with the user's decimal separator.
QStringList FormatItems(QChar decimalSep);
// The items a row of format code `code` picks from: FormatItems, and for a code above 4 (a
// channel whose mantissa has more decimals, shown in its values' own text) one more item of that
// many mantissa decimals, so the row shows its code and keeps it.
QStringList FormatItemsFor(int code, QChar decimalSep);
// The format code of an item of FormatItemsFor; -1 for a text that is none.
int FormatCodeOfItem(const QString& item, QChar decimalSep);

// A stored scale or constant text as a number: the user's decimal separator or a point, an
// optional exponent.
bool CellNumber(const QString& text, double& out);
// A text the user typed into the grid as a number, read as every number box reads it
// (platform::ReadTypedNumber): the session's form, or the plain form with a point.
bool TypedNumber(const QString& text, double& out);
// The text a typed scale cell stores: as typed, with the session's decimal sign for a point
// ("2,0E-5" for a German "2.0E-5", its digits and exponent form kept), when the stored texts'
// reader (CellNumber) reads the same number from it, else that number in the session's form
// ("1234,5" for a German "1.234,5"), so every later reader sees the number the user meant and
// every window writes it with one decimal sign.
QString StoredScaleText(const QString& typed);

// Whether a pen's stored scale has an end its number cells cannot hold: a number beyond
// -300000..300000 that a scale still takes (a CSV channel's 987654321.0001; not the unset 1E+308).
// Such a scale's cells take its texts as stored, as an exponent scale's do, so the range shows
// and stays the pen's.
bool ScaleBeyondNumberCells(const QString& low, const QString& high);

// |value| within 9, 9.9, 9.99 ... for 0, 1, 2 ... decimals (bounds included).
bool MantissaInRange(double value, int decimals);

// The scale cells of one row as the check reads them. A scale text the file or the program
// gave the cell (the pen's stored text, or that text rewritten for the decimals shown) is taken
// in any form the recorders store (a mantissa up to 1023, such as 10.00E-3 or 12.3E+2); the
// form of the pen's scale is asked of what the user typed.
struct PenRowTexts {
    QString Decimals;
    QString Low;
    QString High;
    bool LowGiven = false;
    bool HighGiven = false;
};
// The first failure of a row: the language text and the grid column it names (0: none).
struct PenRowFault {
    int Text = 0;
    int Col = 0;
    explicit operator bool() const { return Text != 0; }
};
// What the user typed is read as typed (TypedNumber), a given scale as stored (CellNumber).
// valueKind and storedDecimals are the pen's stored values (the exponent check uses them). A
// typed end other than 0 nearer to it than the multi-scale table's record holds (1.0E-40 in a
// cell of a scale in exponent form; multiscale::TooNearZero) fails, since the pen's range is its
// entry's in that table, which a view or the window's backup could then not bring back. A range
// whose two ends are both given and fall (a Minimum above its Maximum, as the multi-scale table
// or a file may hold) passes: the row keeps it as it stands; equal ends and a range falling with
// an end typed fail. An end is given when its cell shows the pen's stored end, or the stored end
// of the source pen a source pick copied into it (a new pen on a falling channel).
PenRowFault CheckPenRow(const PenRowTexts& row, int32_t valueKind, int storedDecimals);
// Whether a scale cell still shows what was given it: the pen's stored text, or that text
// rewritten for the decimals the row shows.
bool GivenScaleText(const QString& shown, const QString& stored, const QString& decimals, QChar decimalSep);
// A cell as the grid's heading names it, on one line ("Range Minimum").
QString PenCellName(int col);
// The message of a failed row: "No" & row, CR LF, the text naming the cell (and for a typed
// exponent text the form it takes, with the pen's stored decimals).
QString PenRowMessage(int row, const PenRowFault& fault, int storedDecimals);

// An exponent scale text rewritten for c mantissa decimals ("#######0", "#####0.0",
// "####0.00"): upper-cased, the part before "E" formatted, "E" and the rest kept. A text
// without "E", or whose mantissa is no number, comes back as stored.
QString RewriteExponentText(const QString& stored, int decimals, QChar decimalSep);

// A pen changed when its source A, operator, source B, constant or on flag differs.
bool PensChanged(const PenSettingsRecord& before, const PenSettingsRecord& after);
// Pen p's scale low or high text differs.
bool ScaleTextsChanged(const PenSettingsRecord& before, const PenSettingsRecord& after, int p);
bool AnyScaleTextChanged(const PenSettingsRecord& before, const PenSettingsRecord& after);
// A pen with a source but no scale of its own (a pen beyond the file's channels, given a source
// in single scale, where its scale cells are locked) takes its source pen's scale texts,
// decimals and value kind, so that it shows and rounds its values as the source does.
void ScalesFromSources(PenSettingsRecord& pens);

// The multi-scale table holds the range of each of pens 1..128 as its column's: an end that OK
// changed (against `before`, the pens when the dialog opened) becomes that end of the pen's
// entry as the pen stores it (2.0E-5 as typed), so that the column reads what the curve draws.
// An end the grid wrote again only without the decimals it showed ("5" for the table's "5.0")
// keeps the entry's text.
void ScalesIntoTable(const PenSettingsRecord& before, const PenSettingsRecord& pens, MultiScaleTableRecord& table);

// Tag, unit and format of one row as OK stores them into the channel table.
struct PenNameRow {
    QString Tag;
    QString Unit;
    int Format = 0;
};
// Rows 1.. into slots 1..; tag and unit cut or padded to their widths.
void StoreChannelNames(recorder::ChannelTable& table, const std::vector<PenNameRow>& rows);

} // namespace pens
