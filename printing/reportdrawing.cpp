/*
 * Lays out a report sheet by column and row numbers, which ColumnX and RowY turn into coordinates.
 * DrawSheetFrame has to run first: it sets the font, the margins and both pitches that the
 * positions depend on, and DrawSheetPage then fills the frame. Texts go through PrintCellText,
 * which cuts them by cell count, not by measured width. Measured values pass NumberToCells before
 * that, so a long number is shortened without loss where possible.
 */
#include "printing/reportdrawing.h"

#include "platform/grid/valuetext.h"

#include <cmath>

namespace report {

namespace {
constexpr int kSlotCells = 10; // cells of a channel column between its lines
}

int CharCellCount(char32_t ch)
{
    // Half-width katakana are single-byte characters of the Japanese code page.
    if (ch <= 255 || (ch >= 0xFF61 && ch <= 0xFF9F))
        return 1;
    return 2;
}

QString CutToCells(const QString& text, int width)
{
    int count = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is read as one character and stepped over as two units, so the cut
        // never falls between its halves.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t ch = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const int n = CharCellCount(ch);
        // The result can be one cell short: at width 2, "a" followed by a double-byte character
        // gives only "a", since 1 + 2 passes 2.
        if (count + n > width)
            break;
        count += n;
        i += pair ? 2 : 1;
        if (count == width)
            break;
    }
    return text.left(i);
}

int CellsOf(const QString& text)
{
    int count = 0;
    for (const char32_t ch : text.toUcs4())
        count += CharCellCount(ch);
    return count;
}

QString FitToCells(const QString& text, int width)
{
    if (CellsOf(text) <= width)
        return text;
    const QString mark(QChar(0x2026));
    // A 12-letter text at width 10 keeps 8 letters, and "…" fills the last two cells. At width 2
    // only "…" remains, at width 1 nothing.
    const int room = width - CellsOf(mark);
    return room < 0 ? QString() : CutToCells(text, room) + mark;
}

QString NumberToCells(const QString& text, int width, QChar sep)
{
    namespace vt = platform::valuetext;
    const QString t = text.trimmed();
    double v = 0, back = 0;
    if (CellsOf(t) <= width || !vt::parseNumber(t, v, sep))
        return text;
    const QString g = vt::generalText(v, sep);
    // The short form is read back and must equal the first value exactly. If digits were lost the
    // text stays as it is, and PrintCellText marks the cut with "…".
    return CellsOf(g) <= width && vt::parseNumber(g, back, sep) && back == v ? g : text;
}

void SheetDrawer::PrintCellText(platform::Printer& target, int c, int r, const QString& text, int align, int width)
{
    QString t = text;
    double offset = 0;
    if (align == 0 && width > 0)
        t = FitToCells(t, width);
    if (align >= 1 && align <= 3) {
        // With a width of 0 these alignments print nothing, unlike align 0, which then prints the
        // text uncut.
        t = FitToCells(t.trimmed(), width);
        if (align >= 2) {
            // Measured in the current font against a run of blanks: "DATE" in 8 cells leaves 4
            // pitches in a monospaced font, so centring shifts it by 2.
            const double room = target.TextWidth(QString(width, QLatin1Char(' '))) - target.TextWidth(t);
            offset = align == 2 ? room / 2 : room;
        }
    }
    if (t.isEmpty())
        return;
    target.CurrentX = SheetLeftMargin + c * CharPitch + offset;
    target.CurrentY = SheetTopMargin + r * LinePitch;
    // Between the rules of its line (RowY), whatever the font's ascent and descent.
    target.PrintOnBaseline(t, target.BandBaseline(RowY(r), RowY(r + 1), LinePitch / 10));
}

// A side moves an edge half a cell left (-1) or right (+1) of its column. r2 is the row after the
// last one enclosed, so 0 and 1 frame row 0 alone.
void SheetDrawer::box(platform::Printer& t, int c1, int s1, int r1, int c2, int s2, int r2)
{
    t.Box(ColumnX(c1, s1), RowY(r1), ColumnX(c2, s2), RowY(r2));
}

void SheetDrawer::DrawSheetFrame(platform::Printer& t, bool isPrinter, int langIndex, const QString& headerText,
                                 const QString& printTime)
{
    t.SetFontName(QStringLiteral("Courier New"));
    t.SetFontBold(false);
    t.SetFontItalic(false);
    t.SetFontUnderline(false);
    t.SetFontStrikethrough(false);
    if (isPrinter) {
        SheetLeftMargin = 1020.6;
        SheetTopMargin = 907.2;
    } else {
        SheetLeftMargin = langIndex == 0 ? 283.5 : 850.5;
        SheetTopMargin = 567;
    }
    // The row height comes from 10 points whatever FontSizePt is. The text size must be set after
    // it, or the form would print at 10 points.
    t.SetFontSize(10);
    LinePitch = t.TextHeight(QStringLiteral("W"));
    t.SetFontSize(FontSizePt);
    CharPitch = t.TextWidth(QStringLiteral("W"));
    // On a sheet narrower than the form (Letter), the cells narrow so the form's right edge
    // stays on the printable area.
    if (const double room = t.ScaleWidth() - SheetLeftMargin; isPrinter && ColumnX(155, +1) > t.ScaleWidth() && CharPitch > 0) {
        // Rounded down to a quarter point so the form doesn't come out too wide: 8 points with
        // 10000 twips of room for 10500 needed give 7.62, hence 7.5. ColumnX needs the pitch
        // measured again; the row height stays.
        t.SetFontSize(std::floor(FontSizePt * room / (ColumnX(155, +1) - SheetLeftMargin) * 4) / 4);
        CharPitch = t.TextWidth(QStringLiteral("W"));
    }
    if (!isPrinter)
        t.Cls();
    t.ForeColor = Qt::black;
    t.DrawWidth = 1;

    box(t, 0, -1, 0, 42, +1, 1);
    box(t, 0, -1, 1, 42, +1, 2);
    PrintCellText(t, 0, 0, QStringLiteral("PLANT NAME:"), 0, 0);
    box(t, 45, -1, 1, 144, +1, 2);
    QString header = headerText;
    // The pair goes first, so that a CR LF turns into one blank and leaves no stray CR.
    header.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    PrintCellText(t, 45, 1, header, 2, 99);
    box(t, 139, -1, 0, 155, +1, 1);
    PrintCellText(t, 139, 0, printTime, 0, 0);
    box(t, 147, -1, 1, 155, +1, 2);
    for (int r = 4; r <= 36; ++r)
        box(t, 0, -1, r, 155, +1, r + 1);
    box(t, 8, -1, 4, 17, -1, 5);
    for (int k = 1; k <= 12; ++k)
        t.Line(ColumnX(ChannelCol(k), -1), RowY(4), ColumnX(ChannelCol(k), -1), RowY(37));
    PrintCellText(t, 0, 4, QStringLiteral("NO."), 2, 7);
    PrintCellText(t, 8, 4, QStringLiteral("DATE"), 2, 8);
    PrintCellText(t, 17, 4, QStringLiteral("TIME"), 2, 5);
    PrintCellText(t, 0, 5, QStringLiteral("TAG NAME"), 0, 0);
    PrintCellText(t, 0, 6, QStringLiteral("UNIT"), 0, 0);
    box(t, 8, -1, 7, 17, -1, 37);
    for (int k = 1; k <= 12; ++k)
        t.Line(ColumnX(ChannelCol(k), -1), RowY(38), ColumnX(ChannelCol(k), -1), RowY(43));
    // r2 is exclusive, so SUMMARY takes rows 41 and 42. Rows 37 and 43 stay empty between the
    // blocks.
    const struct {
        int r1, r2;
        const char* label;
    } rows[] = {{38, 39, "MIN:"}, {39, 40, "MAX:"}, {40, 41, "AVE:"}, {41, 43, "SUMMARY:"}, {44, 45, "REMARK:"},
                {45, 46, "CHECKED BY:"}};
    for (const auto& row : rows) {
        box(t, 0, -1, row.r1, 155, +1, row.r2);
        PrintCellText(t, 0, row.r1, QString::fromLatin1(row.label), 0, 0);
    }
}

// Nothing is cleared here, so each page needs a freshly drawn frame under it.
void SheetDrawer::DrawSheetPage(platform::Printer& t, const ReportPage* page, int32_t pageNo, const QString& fileName)
{
    PrintCellText(t, 0, 1, QStringLiteral("FILE NAME:") + fileName, 1, 42);
    PrintCellText(t, 147, 1, QStringLiteral("PAGE:") + QString::number(pageNo), 0, 0);
    if (!page)
        return;
    for (int k = 1; k <= kSlotsPerPage; ++k) {
        const size_t q = size_t(k - 1);
        PrintCellText(t, ChannelCol(k), 4, page->ChannelLabel[q], 0, kSlotCells);
        PrintCellText(t, ChannelCol(k), 5, page->ChannelTag[q], 0, kSlotCells);
        PrintCellText(t, ChannelCol(k), 6, page->ChannelUnit[q], 0, kSlotCells);
    }
    // Rows beyond the page limit are left out. Index 0 lands on row 7, below the three heading
    // rows, and index 29 on row 36, the last one framed.
    for (size_t i = 0; i < page->Rows.size() && i < size_t(kRowsPerPage); ++i) {
        const ReportRow& row = page->Rows[i];
        const int r = 7 + int(i);
        PrintCellText(t, 0, r, row.No, 0, 0);
        PrintCellText(t, 8, r, row.Date, 0, 0);
        PrintCellText(t, 17, r, row.Time, 0, 0);
        for (int k = 1; k <= kSlotsPerPage; ++k)
            PrintCellText(t, ChannelCol(k), r, NumberToCells(row.Value[size_t(k - 1)], kSlotCells, page->DecimalSep), 0,
                          kSlotCells);
    }
    // Rows 38 to 40 match the MIN, MAX and AVE labels of the frame.
    for (int k = 1; k <= kSlotsPerPage; ++k) {
        const size_t q = size_t(k - 1);
        // A value wider than its column is written in the exponent form, which reads it whole.
        const QChar sep = page->DecimalSep;
        PrintCellText(t, ChannelCol(k), 38, NumberToCells(page->MinText[q], kSlotCells, sep), 0, kSlotCells);
        PrintCellText(t, ChannelCol(k), 39, NumberToCells(page->MaxText[q], kSlotCells, sep), 0, kSlotCells);
        // The average is cut to the cells its column holds between its lines (10 of 11): the
        // widest exponent form, "-0.000E+00", keeps its exponent whole, where a cut to 7 turned
        // 7.32E+01 into 7.32E+0.
        PrintCellText(t, ChannelCol(k), 40, NumberToCells(page->AveText[q], kSlotCells, sep), 1, kSlotCells);
    }
}

} // namespace report
