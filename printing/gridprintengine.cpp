#include "printing/gridprintengine.h"

#include "common/language.h"
#include "platform/seams.h"
#include "platform/textwrap.h"
#include "printing/gridpages.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {
constexpr double kInset = 24;
// The grid view leaves 3 pixels (at 96 dots an inch) between a cell's text and its side rules.
constexpr double kTextMargin = 45;
constexpr double kGap = 60; // between the header or footer and the grid

// The lines a cell prints: a wrapped cell's broken by the rule the screen breaks them by, at the
// width `width` the screen gives the column, with the screen's margin on both sides (on a page
// whose columns are spread wider the lines break as they show); any other text's at its own
// line breaks.
QStringList cellLines(const platform::Printer& p, const QString& text, double width, bool wrap)
{
    if (wrap)
        return platform::WrapLines(text, width - 2 * kTextMargin, [&p](const QString& s) { return p.TextWidth(s); });
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').split(u'\n');
}
// The lines of `lineHeight` a row `band` high holds (one at least), and the height a row is
// given for `lines` lines, with the inset above and below.
qsizetype linesIn(double band, double lineHeight)
{
    return lineHeight > 0 ? std::max<qsizetype>(1, qsizetype((band - kInset) / lineHeight)) : 1;
}
double rowHeightFor(qsizetype lines, double lineHeight) { return double(lines) * lineHeight + 2 * kInset; }
// A check box cell prints its box as the grid view draws it: a square of 8 to 13 pixels (at 96
// dots an inch), 4 pixels less than the cell's smaller side, in the middle of the cell, with a
// tick when it is ticked.
void drawCheckBox(platform::Printer& p, double left, double top, double width, double height, bool ticked)
{
    constexpr double kPixel = 15; // twips
    const double side = std::clamp(std::min(width, height) - 4 * kPixel, 8 * kPixel, 13 * kPixel);
    const double x = left + (width - side) / 2, y = top + (height - side) / 2;
    p.ForeColor = Qt::black;
    p.DrawWidth = 1;
    p.Box(x, y, x + side, y + side, QColor(Qt::white));
    if (!ticked)
        return;
    p.DrawWidth = std::max(1, int(std::lround(side / 8 * p.PixelsPerInch() / 1440)));
    p.Line(x + side * 0.2, y + side * 0.5, x + side * 0.42, y + side * 0.75);
    p.Line(x + side * 0.42, y + side * 0.75, x + side * 0.8, y + side * 0.25);
    p.DrawWidth = 1;
}

// Whether `room` takes the first page's fixed entries (the header and the frozen ones) with the
// narrowest of the other entries beside them.
bool roomHolds(const clsPrintEntryJagCollection& pages, int32_t fixedEntries, double room)
{
    const clsPrintEntryCollection& first = *pages.Item(1);
    const int32_t fixed = std::clamp(fixedEntries, 0, first.count() - 1);
    double narrowest = 0;
    bool any = false;
    for (int32_t m = 1; m <= pages.count(); ++m) {
        const clsPrintEntryCollection& page = *pages.Item(m);
        for (int32_t k = fixed + 1; k < page.count(); ++k) {
            const double size = page.Pos(k + 1) - page.Pos(k);
            narrowest = any ? std::min(narrowest, size) : size;
            any = true;
        }
    }
    return room > 0 && first.Pos(fixed + 1) - first.Pos(1) + narrowest <= room + 0.5;
}

} // namespace

GridPrintEngine::GridPrintEngine(const PrintGridSource& grid, const platform::GridPrintProperties& props)
    : grid_(grid), props_(props)
{
    header_ = HeaderFooterCodes::ParseHeaderFooter(props_.PrintHeader);
    footer_ = HeaderFooterCodes::ParseHeaderFooter(props_.PrintFooter);
}

double GridPrintEngine::blockHeight(platform::Printer& p, const HeaderFooterCodes::TokenList& t) const
{
    if (!HeaderFooterCodes::PrintsSomething(t))
        return 0;
    const QFont saved = p.Font();
    QFont f(UIFontName);
    f.setPointSizeF(8.25);
    for (const HeaderFooterToken& tok : t) {
        if (tok.Code.isEmpty() || tok.Code == QLatin1String("-1"))
            break;
        const int k = tok.Code.toInt();
        if (k == 12) f.setFamily(tok.Argument);
        else if (k == 13) {
            bool ok = false;
            const double v = tok.Argument.toDouble(&ok);
            if (!ok)
                throw platform::PrinterError(13, QStringLiteral("Type mismatch"));
            f.setPointSizeF(v);
        } else if (k == 14 || k == 15) f.setBold(k == 15);
        else if (k == 16 || k == 17) f.setItalic(k == 17);
    }
    p.SetFont(f);
    const double h = p.TextHeight(QString::fromUtf8("あ")) * 1.02 * HeaderFooterCodes::LineCount(t);
    p.SetFont(saved);
    return h + kGap;
}

void GridPrintEngine::Layout(platform::Printer& p)
{
    p.SetScaleMode(platform::ScaleTwips);
    printDate_ = platform::now();
    const double headerHeight = blockHeight(p, header_);
    footerHeight_ = blockHeight(p, footer_);

    // Hidden rows and columns are left out; print type 1 prints the block's rows only.
    frozenCols_ = 0;
    std::vector<int32_t> cols{0};
    const int32_t c1 = props_.PrintType == 1 ? std::max(1, props_.Col) : 1;
    const int32_t c2 = props_.PrintType == 1 && props_.Col2 > 0 ? std::min(props_.Col2, grid_.MaxCols()) : grid_.MaxCols();
    for (int32_t c = c1; c <= c2; ++c) {
        if (grid_.ColHidden(c))
            continue;
        if (c <= grid_.ColsFrozen())
            ++frozenCols_;
        cols.push_back(c);
    }
    frozenRows_ = 0;
    std::vector<int32_t> rows{0};
    int32_t r1 = 1, r2 = props_.Row2 > 0 ? std::min(props_.Row2, grid_.MaxRows()) : grid_.MaxRows();
    if (props_.PrintType == 1) {
        // The rows the user selected; with none selected there is nothing to print.
        r1 = props_.Row;
        r2 = props_.Row >= 1 ? std::min(props_.Row2, grid_.MaxRows()) : 0;
    }
    rows.reserve(size_t(std::max(0, r2 - r1 + 2)));
    for (int32_t r = std::max(1, r1); r <= r2; ++r) {
        if (grid_.RowHidden(r))
            continue;
        if (r <= grid_.RowsFrozen())
            ++frozenRows_;
        rows.push_back(r);
    }
    const bool anyRow = rows.size() > 1;
    // A header the grid hides, or shows as a blank strip, leaves no empty band on paper.
    bool titled = false;
    for (size_t k = 1; k < cols.size() && !titled; ++k)
        titled = !grid_.Text(cols[k], 0).isEmpty();
    if (!titled)
        rows.erase(rows.begin());
    bool numbered = false;
    if (!grid_.ColHidden(0) && grid_.ColWidthTwips(0) > 0 && anyRow) {
        const int32_t first = titled ? 1 : 0;
        for (const QString& t : gridpages::RowHeaderSamples(grid_, first, int32_t(rows.size()) - 1,
                                                           [&](int32_t k) { return grid_.RowHeaderText(rows[size_t(k)]); }))
            if (!t.isEmpty()) {
                numbered = true;
                break;
            }
    }
    if (!numbered)
        cols.erase(cols.begin());

    // No mark stands in the strip the printer cannot print, however small the margins: a rule
    // on the edge of the printable area would lie half outside it, and the area's edge may fall
    // inside a device pixel.
    const double pixel = 2 * 1440.0 / std::max(1, p.PixelsPerInch());
    const double left = std::max(double(props_.PrintMarginLeft), pixel);
    const double right = p.ScaleWidth() - std::max(double(props_.PrintMarginRight), pixel);
    const double top = std::max(double(props_.PrintMarginTop), pixel) + headerHeight;
    const double bottom = p.ScaleHeight() - std::max(double(props_.PrintMarginBottom), pixel) - footerHeight_;
    // A column that has a width is never narrower than its widest text in the cells' font that
    // the screen shows whole (its header's too), nor the row-header column than the row headers
    // it prints; every column page but the last then spans the width between the margins (the
    // last keeps its columns' widths).
    const QFont saved = p.Font();
    const QFont regular = gridpages::GridPrintFont();
    QFont bold = regular;
    bold.setBold(true);
    p.SetFont(regular);
    const int32_t firstRowEntry = titled ? 1 : 0;
    const double rowHeaderWidth =
        numbered ? gridpages::WidestText(p, gridpages::RowHeaderSamples(grid_, firstRowEntry, int32_t(rows.size()) - 1, [&](int32_t k) {
            return grid_.RowHeaderText(rows[size_t(k)]);
        }))
                 : 0.0;
    // The widest advance of a printable ASCII character, bold: a text of such characters no
    // longer than a column's room over it fits that column without being measured.
    double asciiAdvance = 0;
    p.SetFont(bold);
    for (char16_t ch = u' '; ch < 0x7F; ++ch)
        asciiAdvance = std::max(asciiAdvance, p.TextWidth(QString(QChar(ch))));
    p.SetFont(regular);
    std::vector<std::pair<int32_t, int32_t>> tall; // cells whose lines may need a taller row
    auto widestText = [&](int32_t c, double room) {
        const qsizetype sure = asciiAdvance > 0 ? qsizetype(room / asciiAdvance) : 0;
        // Texts are measured with their digits as the widest digit: texts alike but for their
        // digits are measured once.
        QStringList plain, heavy;
        QSet<QString> seenPlain, seenHeavy;
        auto take = [&](int32_t r) {
            QString t = grid_.Text(c, r);
            if (t.isEmpty())
                return;
            if (t.size() <= sure && std::all_of(t.cbegin(), t.cend(), [](QChar ch) { return ch >= u' ' && ch < u'\x7F'; }))
                return;
            // A text of several lines, or wrapped, may need a taller row than the screen's.
            const bool wrapped = r > 0 && grid_.WordWrap(c, r);
            if (wrapped || t.contains(u'\n') || t.contains(u'\r'))
                tall.emplace_back(c, r);
            if (wrapped)
                return;
            for (QChar& ch : t)
                if (ch >= u'1' && ch <= u'9')
                    ch = u'0';
            if (seenPlain.contains(t) && seenHeavy.contains(t))
                return;
            const PrintGridSource::CellLook look = grid_.Look(c, r);
            QSet<QString>& seen = look.bold ? seenHeavy : seenPlain;
            if (seen.contains(t))
                return;
            if (r > 0 && (look.box != PrintGridSource::CellLook::NoBox || grid_.Overflow(c, r) || !grid_.TextShownWhole(c, r)))
                return;
            seen.insert(t);
            (look.bold ? heavy : plain) << t;
        };
        take(0); // a two-line title by its longer line
        if (anyRow) {
            if (grid_.FilledOnRequest()) {
                take(rows[size_t(firstRowEntry)]);
                take(rows.back());
            } else {
                for (size_t k = size_t(firstRowEntry); k < rows.size(); ++k)
                    take(rows[k]);
            }
        }
        double widest = gridpages::WidestText(p, plain);
        if (!heavy.isEmpty()) {
            p.SetFont(bold);
            widest = std::max(widest, gridpages::WidestText(p, heavy));
            p.SetFont(regular);
        }
        return widest;
    };
    const int32_t frozenColEntries = numbered ? frozenCols_ : frozenCols_ - 1;
    std::vector<double> widths(cols.size());
    for (size_t k = 0; k < cols.size(); ++k) {
        const int32_t c = cols[k];
        const double w = grid_.ColWidthTwips(c);
        if (w <= 0 || c == 0) {
            widths[k] = w > 0 && rowHeaderWidth > 0 ? std::max(w, rowHeaderWidth + 2 * kTextMargin + 1) : w;
            continue;
        }
        const double widest = widestText(c, w - 2 * kTextMargin - 1);
        widths[k] = widest > 0 ? std::max(w, widest + 2 * kTextMargin + 1) : w;
    }
    // A scrolling column is never wider than a page holds beside the row header and the frozen
    // columns: a wider one would run off the paper with the figures at its right. Its texts
    // then print as a cell too narrow for them does (a number in a shorter form that holds it).
    // Margins too wide for the narrowest column stay refused below.
    double room = right - left, narrowest = -1;
    const size_t scrolling = size_t(std::max(0, frozenColEntries + 1));
    for (size_t k = 0; k < cols.size() && k < scrolling; ++k)
        room -= std::max(0.0, widths[k]);
    for (size_t k = scrolling; k < cols.size(); ++k)
        if (widths[k] > 0)
            narrowest = narrowest < 0 ? widths[k] : std::min(narrowest, widths[k]);
    for (size_t k = scrolling; k < cols.size(); ++k)
        widths[k] = std::min(widths[k], std::max(room, narrowest));
    std::unordered_map<int32_t, double> widthOf;
    for (size_t k = 0; k < cols.size(); ++k)
        widthOf[cols[k]] = widths[k];
    columnPages_ = gridpages::BuildPagesOf(cols, frozenColEntries, left, right, [&](int32_t c) { return widthOf[c]; });
    // Margins the sheet cannot hold are refused before anything prints: the room between them
    // must take the row header and the frozen columns with one more column beside them, and
    // the header and footer, the title row and the frozen rows with one more row below them
    // (else every sheet would hold a strip of one cell, or none).
    if (!roomHolds(columnPages_, frozenColEntries + 1, right - left))
        throw platform::PrinterError::invalidValue();
    for (int32_t m = 1; m < columnPages_.count(); ++m)
        gridpages::SpanPage(*columnPages_.Item(m), frozenColEntries, right);
    // A row is never lower than the lines its cells print (the print's font may need more
    // room than the screen's), within what one page holds below the header row.
    std::unordered_map<int32_t, double> tallRows; // rows printed taller than they show, twips
    const double most = bottom - top - (titled ? grid_.RowHeightTwips(0) : 0.0);
    for (const auto& [c, r] : tall) {
        const PrintGridSource::CellLook look = grid_.Look(c, r);
        if (look.box != PrintGridSource::CellLook::NoBox || (r > 0 && grid_.Overflow(c, r)))
            continue;
        p.SetFont(look.bold ? bold : regular);
        const qsizetype lines = cellLines(p, grid_.Text(c, r), grid_.ColWidthTwips(c), r > 0 && grid_.WordWrap(c, r)).size();
        const double lineHeight = p.TextHeight();
        const auto grown = tallRows.find(r);
        const double band = grown != tallRows.end() ? grown->second : grid_.RowHeightTwips(r);
        if (linesIn(band, lineHeight) < lines && band < most)
            tallRows[r] = std::min(rowHeightFor(lines, lineHeight), most);
    }
    p.SetFont(saved);
    rowPages_ = gridpages::BuildPagesOf(rows, titled ? frozenRows_ : frozenRows_ - 1, top, bottom, [&](int32_t r) {
        const auto it = tallRows.find(r);
        return it != tallRows.end() ? it->second : grid_.RowHeightTwips(r);
    });
    if (!roomHolds(rowPages_, (titled ? frozenRows_ : frozenRows_ - 1) + 1, bottom - top))
        throw platform::PrinterError::invalidValue();

    // The sheets to print: those that hold a text or a check box (a list filled on request
    // holds its rows on every sheet).
    sheets_.clear();
    if (props_.PrintType == 1 && !anyRow)
        return;
    for (int32_t m = 1; m <= columnPages_.count(); ++m)
        for (int32_t n = 1; n <= rowPages_.count(); ++n)
            if (grid_.FilledOnRequest() || sheetHoldsSomething(m, n))
                sheets_.emplace_back(m, n);
    if (sheets_.empty())
        sheets_.emplace_back(1, 1); // an empty list prints its one empty sheet
}

bool GridPrintEngine::sheetHoldsSomething(int32_t m, int32_t n) const
{
    const clsPrintEntryCollection& cols = *columnPages_.Item(m);
    const clsPrintEntryCollection& rows = *rowPages_.Item(n);
    for (int32_t i = 1; i < cols.count(); ++i) {
        const int32_t c = cols.Cell(i);
        for (int32_t j = 1; j < rows.count(); ++j) {
            const int32_t r = rows.Cell(j);
            if (c == 0) {
                if (r > 0 && !grid_.RowHeaderText(r).isEmpty())
                    return true;
            } else if (!grid_.Text(c, r).isEmpty()
                       || (r > 0 && grid_.Look(c, r).box != PrintGridSource::CellLook::NoBox)) {
                return true;
            }
        }
    }
    return false;
}

int32_t GridPrintEngine::FirstPage() const
{
    if (props_.PrintType != 3)
        return 1;
    return std::max(1, std::min(props_.PrintPageStart, props_.PrintPageEnd));
}

int32_t GridPrintEngine::LastPage() const
{
    if (props_.PrintType != 3)
        return PageCount();
    return std::min(PageCount(), std::max(props_.PrintPageStart, props_.PrintPageEnd));
}

void GridPrintEngine::DrawPage(platform::Printer& p, int32_t page) const
{
    if (page < 1 || page > PageCount())
        return;
    p.SetScaleMode(platform::ScaleTwips);
    const auto [m, n] = sheets_[size_t(page - 1)];
    const clsPrintEntryCollection& cols = *columnPages_.Item(m);
    const clsPrintEntryCollection& rows = *rowPages_.Item(n);

    HeaderFooterCodes::RenderState s;
    s.headerMargin = props_.PrintMarginTop;
    s.footerMargin = props_.PrintMarginBottom + footerHeight_ - kGap;
    // Header and footer stand between the margins, as the table does.
    s.left = std::clamp(double(props_.PrintMarginLeft), 0.0, p.ScaleWidth());
    s.right = std::clamp(p.ScaleWidth() - props_.PrintMarginRight, *s.left, p.ScaleWidth());
    s.printDate = printDate_;
    s.uiFontName = UIFontName;
    s.shortDateFormat = ShortDateFormat;
    HeaderFooterCodes::RenderHeaderFooter(p, header_, footer_, s, page, PageCount());

    // The cells' own fills first: the rules and the texts stand on them, as on the screen.
    for (int32_t i = 1; i < cols.count(); ++i)
        for (int32_t j = 1; j < rows.count(); ++j) {
            const int32_t c = cols.Cell(i), r = rows.Cell(j);
            if (c == 0 && r == 0)
                continue;
            const QColor back = grid_.Look(c, r).back;
            if (back.isValid())
                p.FillBox(cols.Pos(i), rows.Pos(j), cols.Pos(i + 1), rows.Pos(j + 1), back);
        }
    p.ForeColor = Qt::black;
    if (props_.PrintGrid) {
        p.DrawWidth = 1;
        const double topY = rows.Pos(1), bottomY = rows.Pos(rows.count());
        const double leftX = cols.Pos(1), rightX = cols.Pos(cols.count());
        for (int32_t k = 1; k <= cols.count(); ++k)
            p.Line(cols.Pos(k), topY, cols.Pos(k), bottomY);
        for (int32_t k = 1; k <= rows.count(); ++k)
            p.Line(leftX, rows.Pos(k), rightX, rows.Pos(k));
    }
    const QFont regular = gridpages::GridPrintFont();
    QFont bold = regular;
    bold.setBold(true);
    // A text fits its cell with the screen's margin on both sides (FitText keeps its own slack).
    auto fitText = [&](const QString& t, double width, int align) {
        return gridpages::FitText(p, t, width - 2 * kTextMargin + gridpages::kFitSlack, align);
    };
    auto fits = [&](const QString& t, double width) { return p.TextWidth(t) + 2 * kTextMargin <= width; };
    for (int32_t i = 1; i < cols.count(); ++i) {
        const int32_t c = cols.Cell(i);
        const double x0 = cols.Pos(i), w = cols.Pos(i + 1) - x0;
        for (int32_t j = 1; j < rows.count(); ++j) {
            const int32_t r = rows.Cell(j);
            // A row header prints as it shows: its own text, else the row number (or nothing
            // where the grid shows blank headers).
            const QString text = c == 0 ? (r > 0 ? grid_.RowHeaderText(r) : QString()) : grid_.Text(c, r);
            if (text.isEmpty() && !(c > 0 && r > 0))
                continue;
            const PrintGridSource::CellLook look = grid_.Look(c, r);
            if (look.box != PrintGridSource::CellLook::NoBox) {
                drawCheckBox(p, x0, rows.Pos(j), w, rows.Pos(j + 1) - rows.Pos(j), look.box == PrintGridSource::CellLook::Ticked);
                continue;
            }
            if (text.isEmpty())
                continue;
            p.SetFont(look.bold ? bold : regular);
            p.ForeColor = look.fore.isValid() ? look.fore : QColor(Qt::black);
            const int align = r == 0 || c == 0 ? grid_.HeaderHAlign(c, r) : grid_.TypeHAlign(c, r);
            const bool cell = c > 0 && r > 0;
            // As on the screen: a running-on text crosses the empty cells to its right on this
            // page; a wrapped text takes the lines its row has room for.
            double width = w;
            if (cell && grid_.Overflow(c, r))
                for (int32_t k = i + 1; k < cols.count() && !fits(text, width); ++k) {
                    if (!grid_.Text(cols.Cell(k), r).isEmpty())
                        break;
                    width = cols.Pos(k + 1) - x0;
                }
            // A text with line breaks (a unit under a tag, a two-line column title) prints its
            // lines, a wrapped text the lines the screen's rule breaks it into; the row was made
            // tall enough for them, and where one page cannot hold them the last line that
            // prints ends in an ellipsis, so the cut shows.
            const double lineHeight = p.TextHeight();
            const qsizetype fit = linesIn(rows.Pos(j + 1) - rows.Pos(j), lineHeight);
            const bool wrap = cell && grid_.WordWrap(c, r);
            QStringList lines = cellLines(p, text, wrap ? std::min(width, grid_.ColWidthTwips(c)) : width, wrap);
            if (lines.size() > fit) {
                lines = lines.mid(0, fit);
                QString& last = lines.back();
                const QString ellipsis(QChar(0x2026));
                while (!last.isEmpty() && !fits(last + ellipsis, width))
                    last.chop(1);
                last += ellipsis;
            }
            // As the screen centres them: the lines stand in the middle of the row's band.
            const double band = rows.Pos(j + 1) - rows.Pos(j);
            const double block = (lines.size() - 1) * lineHeight + p.InkAscent() + p.InkDescent();
            double y = lines.size() == 1 ? p.BandBaseline(rows.Pos(j), rows.Pos(j + 1), std::max(kInset, (band - block) / 2))
                                         : rows.Pos(j) + std::max(kInset, (band - block) / 2) + p.InkAscent();
            for (QString line : lines) {
                line = fitText(line, width, align);
                if (!line.isEmpty()) {
                    const double tw = p.TextWidth(line);
                    double x = x0 + kTextMargin;
                    if (align == PrintGridSource::AlignRight)
                        x = x0 + width - kTextMargin - tw;
                    else if (align == PrintGridSource::AlignCenter)
                        x = x0 + (width - tw) / 2;
                    p.CurrentX = x;
                    p.PrintOnBaseline(line, y);
                }
                y += p.TextHeight();
            }
        }
    }
    p.ForeColor = Qt::black;
    p.SetFont(regular);
}

void GridPrintEngine::Print(platform::Printer& p, const std::function<bool(int32_t, int32_t)>& progress)
{
    const int32_t first = FirstPage(), last = LastPage();
    const int32_t total = std::max(0, last - first + 1);
    try {
        for (int32_t k = first; k <= last; ++k) {
            DrawPage(p, k);
            p.NewPage();
            if (progress && !progress(k - first + 1, total))
                throw platform::PrinterError(platform::PrinterError::Cancelled, QStringLiteral("Cancel was selected"));
        }
        p.EndDoc();
    } catch (...) {
        p.KillDoc();
        throw;
    }
}
