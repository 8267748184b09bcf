#include "printing/gridpages.h"

#include "common/language.h"
#include "platform/grid/valuetext.h"
#include "platform/seams.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace gridpages {
namespace {

using platform::Printer;
using platform::PrinterError;

// One page list by the shared rule: a column (row) that does not fit starts a new page that
// repeats the header and the frozen entries of page 1.
template <class Size>
clsPrintEntryJagCollection BuildPages(int32_t last, int32_t frozen, double start, double limit, double reserve, Size size)
{
    std::vector<int32_t> cells(size_t(last) + 1);
    for (int32_t c = 0; c <= last; ++c)
        cells[size_t(c)] = c;
    return BuildPagesOf(cells, frozen, start, limit - reserve, size);
}

} // namespace

clsPrintEntryJagCollection BuildPagesOf(const std::vector<int32_t>& cells, int32_t frozen, double start, double end,
                                        const std::function<double(int32_t)>& size)
{
    clsPrintEntryJagCollection pages;
    pages.AddNewItem();
    std::shared_ptr<clsPrintEntryCollection> page = pages.Item(1);
    page->reserve(64);
    double x = start;
    const double limit = end, reserve = 0;
    for (const int32_t c : cells) {
        const double w = size(c);
        if (limit < x + w + reserve && page->count() > 0) {
            page->AddNewItem(-1, float(x));
            pages.AddNewItem();
            const auto& first = *pages.Item(1);
            page = pages.Item(pages.count());
            const int32_t fixed = std::min(frozen + 1, first.count());
            for (int32_t k = 1; k <= fixed; ++k)
                page->AddItem(first.Item(k));
            // The continuation starts where the first scrolling column stands on page 1.
            x = first.count() >= frozen + 2 ? first.Pos(frozen + 2) : x;
        }
        page->AddNewItem(c, float(x));
        x += w;
    }
    page->AddNewItem(-1, float(x));
    return pages;
}

namespace {

QString rowHeaderText(const PrintGridSource& grid, int32_t r, bool autoRowNumber)
{
    if (autoRowNumber)
        return QString::number(r);
    QString t = grid.Text(0, r);
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return t;
}

} // namespace

clsPrintEntryJagCollection BuildColumnPages(const PrintGridSource& grid, double scaleWidth)
{
    return BuildPages(grid.MaxCols(), grid.ColsFrozen(), kLeft, scaleWidth, kRightReserve,
                      [&](int32_t c) { return grid.ColWidthTwips(c); });
}

QFont GridPrintFont()
{
    QFont f(QStringLiteral("MS UI Gothic"));
    f.setPointSizeF(9);
    f.setWeight(QFont::Normal);
    return f;
}

double WidestText(const Printer& p, const QStringList& texts)
{
    QChar widestDigit = u'0';
    double digitWidth = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        if (const double w = p.TextWidth(QString(QChar(d))); w > digitWidth) {
            digitWidth = w;
            widestDigit = QChar(d);
        }
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression digits(QStringLiteral("[0-9]"));
    double widest = 0;
    for (const QString& text : texts)
        for (QString line : text.split(breaks)) {
            widest = std::max(widest, p.TextWidth(line));
            widest = std::max(widest, p.TextWidth(line.replace(digits, QString(widestDigit))));
        }
    return widest;
}

QStringList RowHeaderSamples(const PrintGridSource& grid, int32_t first, int32_t last,
                             const std::function<QString(int32_t)>& text)
{
    QStringList out;
    if (first > last)
        return out;
    if (grid.FilledOnRequest())
        return {text(first), text(last)};
    out.reserve(last - first + 1);
    for (int32_t r = first; r <= last; ++r)
        out << text(r);
    return out;
}

double WidestShownText(const PrintGridSource& grid, const Printer& p, int32_t c,
                       const std::function<bool(int32_t rowsRead)>& goOn)
{
    // Texts alike but for their digits are measured once, with the widest digit (WidestText).
    QSet<QString> seen;
    QStringList texts;
    auto take = [&](int32_t r) {
        if (grid.RowHidden(r))
            return; // a hidden row prints no text
        const QString t = grid.Text(c, r);
        if (t.isEmpty())
            return;
        QString key = t;
        for (QChar& ch : key)
            if (ch >= u'1' && ch <= u'9')
                ch = u'0';
        if (seen.contains(key) || !grid.TextShownWhole(c, r))
            return;
        seen.insert(key);
        texts << key;
    };
    if (grid.MaxRows() > 0 && grid.FilledOnRequest()) {
        take(1);
        take(grid.MaxRows());
    } else {
        for (int32_t r = 1; r <= grid.MaxRows(); ++r) {
            take(r);
            if (goOn && r % kLayoutBlock == 0 && !goOn(r))
                throw PrinterError(PrinterError::Cancelled, QStringLiteral("Cancelled"));
        }
    }
    return texts.isEmpty() ? 0.0 : WidestText(p, texts);
}

clsPrintEntryJagCollection BuildColumnPages(const PrintGridSource& grid, Printer& p, bool autoRowNumber,
                                            const LayoutDone& laidOut)
{
    const QFont saved = p.Font();
    const int mode = p.ScaleMode();
    p.SetFont(GridPrintFont());
    p.SetScaleMode(platform::ScaleTwips);
    const double scaleWidth = p.ScaleWidth();
    std::vector<double> widths(size_t(std::max(0, grid.MaxCols())) + 1);
    for (int32_t c = 0; c <= grid.MaxCols(); ++c) {
        const double w = grid.ColWidthTwips(c);
        const QString header = c == 0 ? QString() : grid.Text(c, 0);
        widths[size_t(c)] = w <= 0 || header.isEmpty() ? w : std::max(w, p.TextWidth(header) + kFitSlack + 1);
    }
    // The row numbers print whole (the last one is the longest), clear of the rule on their
    // right as of the one on their left.
    if (widths[0] > 0 && grid.MaxRows() > 0) {
        const QStringList samples =
            autoRowNumber ? QStringList{QString::number(grid.MaxRows())}
                          : RowHeaderSamples(grid, 1, grid.MaxRows(), [&](int32_t r) { return rowHeaderText(grid, r, false); });
        widths[0] = std::max(widths[0], WidestText(p, samples) + kFitSlack + 2 * kInset);
    }
    // A text the screen shows whole in its column prints whole: its column is widened for it
    // where the print font is wider, as far as a page holds it beside the row header.
    const double most = scaleWidth - kRightReserve - kLeft - std::max(0.0, widths[0]);
    std::vector<int32_t> measured;
    for (int32_t c = 1; c <= grid.MaxCols(); ++c)
        if (widths[size_t(c)] > 0 && widths[size_t(c)] < most)
            measured.push_back(c);
    // Each measured column reads every row (a grid filled on request: two), so the layout says
    // how far it has come by the rows read of all its columns.
    const int64_t rowsEach = grid.FilledOnRequest() ? 0 : std::max(0, grid.MaxRows());
    const int64_t reads = rowsEach * int64_t(measured.size());
    auto tell = [&](int64_t done) {
        if (laidOut && !laidOut(done, reads))
            throw PrinterError(PrinterError::Cancelled, QStringLiteral("Cancelled"));
        return true;
    };
    for (size_t k = 0; k < measured.size(); ++k) {
        const int32_t c = measured[k];
        const int64_t before = rowsEach * int64_t(k);
        const double widest =
            WidestShownText(grid, p, c, laidOut ? std::function<bool(int32_t)>([&](int32_t r) { return tell(before + r); })
                                                : std::function<bool(int32_t)>());
        widths[size_t(c)] = std::min(most, std::max(widths[size_t(c)], widest + kFitSlack + kInset));
        if (rowsEach > 0)
            tell(before + rowsEach);
    }
    // A scrolling column is never wider than a page holds beside the row header and the frozen
    // columns (a wider one would run off the paper with the figures at its right); its texts
    // then print as in any cell too narrow for them.
    double room = most;
    for (int32_t c = 1; c <= std::min(grid.ColsFrozen(), grid.MaxCols()); ++c)
        room -= std::max(0.0, widths[size_t(c)]);
    if (room > 0)
        for (int32_t c = std::max(1, grid.ColsFrozen() + 1); c <= grid.MaxCols(); ++c)
            widths[size_t(c)] = std::min(widths[size_t(c)], room);
    p.SetFont(saved);
    p.SetScaleMode(mode);
    return BuildPages(grid.MaxCols(), grid.ColsFrozen(), kLeft, scaleWidth, kRightReserve,
                      [&](int32_t c) { return widths[size_t(c)]; });
}

void SpanPage(clsPrintEntryCollection& page, int32_t frozen, double right)
{
    // Entries frozen + 2 .. count - 1 are the page's own columns; the last entry closes it.
    const int32_t first = frozen + 2, closing = page.count();
    if (first >= closing)
        return;
    const double start = page.Pos(first), slack = right - page.Pos(closing);
    const double total = page.Pos(closing) - start;
    if (slack <= 0 || total <= 0)
        return;
    std::vector<double> edges;
    for (int32_t k = first; k <= closing; ++k)
        edges.push_back(start + (page.Pos(k) - start) * (total + slack) / total);
    for (int32_t k = first + 1; k <= closing; ++k)
        page.Item(k)->LinePosition = float(edges[size_t(k - first)]);
}

clsPrintEntryJagCollection BuildRowPages(const PrintGridSource& grid, double scaleHeight)
{
    return BuildPages(grid.MaxRows(), grid.RowsFrozen(), kGridTop, scaleHeight, kBottomReserve,
                      [&](int32_t r) { return grid.RowHeightTwips(r); });
}

clsPrintEntryJagCollection BuildFileListColumns(double scaleWidth)
{
    clsPrintEntryJagCollection pages;
    pages.AddNewItem();
    pages.Item(1)->AddNewItem(0, float(kLeft));
    pages.Item(1)->AddNewItem(1, float(kLeft + std::min(kFileColumnMax, std::nearbyint(scaleWidth - 1080))));
    return pages;
}

clsPrintEntryJagCollection BuildFileListRows(double scaleHeight, int32_t count)
{
    clsPrintEntryJagCollection pages;
    pages.AddNewItem();
    auto page = pages.Item(1);
    double y = kGridTop;
    for (int32_t r = 0; r <= count; ++r) {
        if (scaleHeight < y + kFileRowHeight + kBottomReserve && page->count() > 0) {
            page->AddNewItem(-1, float(y));
            pages.AddNewItem();
            page = pages.Item(pages.count());
            y = kGridTop;
        }
        page->AddNewItem(r, float(y));
        y += kFileRowHeight;
    }
    page->AddNewItem(-1, float(y));
    return pages;
}

QString ElideText(const Printer& p, const QString& text, double room)
{
    if (p.TextWidth(text) <= room)
        return text;
    const QString mark(QChar(0x2026));
    // The longest start that fits with the mark after it, found by halving; a surrogate pair is
    // kept or left out whole.
    int lo = 0, hi = int(text.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (p.TextWidth(text.left(mid) + mark) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && text[lo - 1].isHighSurrogate())
        --lo;
    if (lo == 0 && p.TextWidth(mark) > room)
        return QString();
    return text.left(lo) + mark;
}

QString FitText(const Printer& p, const QString& text, double width, int alignment)
{
    auto fits = [&](const QString& t) { return p.TextWidth(t) + kFitSlack <= width; };
    if (text.isEmpty() || fits(text))
        return text;
    // A number too long for its cell (a value of hundreds of decimals written out) prints in
    // the shortest form that holds the same number (1E-300), as the report sheet prints it.
    namespace vt = platform::valuetext;
    const QChar sep = DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.');
    double v = 0, back = 0;
    if (vt::parseNumber(text, v, sep)) {
        const QString shortest = vt::generalText(v, sep);
        if (fits(shortest) && vt::parseNumber(shortest, back, sep) && back == v)
            return shortest;
    }
    if (alignment == PrintGridSource::AlignRight) {
        const QString mark = QStringLiteral("###");
        return fits(mark) ? mark : QString();
    }
    return ElideText(p, text, width - kFitSlack);
}

QString PrintTimeText(const QDateTime& t)
{
    const QString ds = DateSeparator.isEmpty() ? QStringLiteral("/") : DateSeparator;
    const QChar ts = TimeSepCode > 0 ? QChar(TimeSepCode) : QLatin1Char(':');
    const QDate d = t.date();
    const QTime tm = t.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + ds + two(d.month()) + ds + two(d.day()) +
           QLatin1Char(' ') + two(tm.hour()) + ts + two(tm.minute()) + ts + two(tm.second());
}

void PrintTitle(Printer& p, const QString& title)
{
    p.CurrentX = kLeft;
    p.CurrentY = kTitleTop;
    p.SetFontBold(true);
    p.PrintInline(title);
    p.SetFontBold(false);
}

void PrintHeaderInfo(Printer& p, const HeaderInfo& info)
{
    double r = std::trunc(p.Width()) - 480;
    const double gap = p.TextWidth(QStringLiteral("     "));
    auto put = [&](const QString& text) {
        r -= p.TextWidth(text);
        p.CurrentX = r;
        p.CurrentY = kTitleTop;
        p.PrintInline(text);
        r -= gap;
    };
    if (info.PutUserName)
        put(Common::GetLangText(992) + QStringLiteral(" : ") + info.userName);
    if (info.PutComputerName)
        put(Common::GetLangText(991) + QStringLiteral(" : ") + info.computerName);
    if (info.PutFileName && !info.HeaderFileName.isEmpty())
        put(info.HeaderFileName);
    if (info.PutPrintTime)
        put(PrintTimeText(platform::now()));
}

void PrintFooter(Printer& p, const QString& text)
{
    p.CurrentX = (p.ScaleWidth() - kLeft - kRightReserve) / 2 + kLeft - p.TextWidth(text) / 2;
    p.CurrentY = p.ScaleHeight() - 480 - 480;
    p.PrintInline(text);
}

void DrawPageLines(Printer& p, int32_t frozenColumns, int32_t frozenRows, const clsPrintEntryCollection& cols,
                   const clsPrintEntryCollection& rows)
{
    const double top = std::nearbyint(rows.Pos(1)), bottom = std::nearbyint(rows.Pos(rows.count()));
    const double left = std::nearbyint(cols.Pos(1)), right = std::nearbyint(cols.Pos(cols.count()));
    for (int32_t k = 1; k <= cols.count(); ++k) {
        p.DrawWidth = (k <= frozenColumns + 2 || k == cols.count()) ? 4 : 2;
        const double x = cols.Pos(k);
        p.Line(x, top, x, bottom);
    }
    for (int32_t k = 1; k <= rows.count(); ++k) {
        p.DrawWidth = (k <= frozenRows + 2 || k == rows.count()) ? 4 : 2;
        const double y = rows.Pos(k);
        p.Line(left, y, right, y);
    }
}

void PrintData(const PrintGridSource& grid, Printer& p, const clsPrintEntryCollection& cols,
               const clsPrintEntryCollection& rows, bool autoRowNumber)
{
    for (int32_t i = 1; i < cols.count(); ++i) {
        const int32_t c = cols.Cell(i);
        const double left = cols.Pos(i);
        const double w = cols.Pos(i + 1) - left;
        for (int32_t j = 1; j < rows.count(); ++j) {
            const int32_t r = rows.Cell(j);
            if (grid.RowHidden(r))
                continue; // the band and its lines stay, without text
            QString text;
            if (c != 0)
                text = grid.Text(c, r);
            else if (r > 0)
                text = rowHeaderText(grid, r, autoRowNumber);
            if (text.isEmpty())
                continue;
            const int align = grid.TypeHAlign(c, r);
            text = FitText(p, text, w, align);
            if (text.isEmpty())
                continue;
            const double tw = p.TextWidth(text);
            double x = left + kInset;
            if (align == PrintGridSource::AlignRight)
                x = left + w - kInset - tw;
            else if (align == PrintGridSource::AlignCenter)
                x = left + w / 2 - tw / 2;
            // The row's text between its rules, whatever the font's ascent and descent.
            p.CurrentX = x;
            p.PrintOnBaseline(text, p.BandBaseline(rows.Pos(j), rows.Pos(j + 1), kInset));
        }
    }
}

void PrintFileList(Printer& p, const QStringList& files, const clsPrintEntryCollection& cols,
                   const clsPrintEntryCollection& rows)
{
    const double left = cols.Pos(1);
    const double w = cols.Pos(2) - left;
    for (int32_t j = 1; j < rows.count(); ++j) {
        const int32_t r = rows.Cell(j);
        QString text = r == 0 ? Common::GetLangText(990) : files.value(r - 1);
        text = FitText(p, text, w, 0);
        const double x = r == 0 ? left + w / 2 - p.TextWidth(text) / 2 : left + kInset;
        p.CurrentX = x;
        p.PrintOnBaseline(text, p.BandBaseline(rows.Pos(j), rows.Pos(j + 1), kInset));
    }
}

namespace {
void setUp(Printer& p, const PrintSettingsRecord& s)
{
    p.SetOrientation(s.Orientation);
    p.SetPaperSize(etc::GetPaperSizeCode(s.PaperIndex));
    p.SetScaleMode(platform::ScaleTwips);
    p.SetFont(GridPrintFont());
}

// A printed cell costs about as much as this many cells read to measure the columns (more in an
// optimised build, fewer in a checked one): the layout of a list of a few columns takes about a
// tenth of the bar.
constexpr int64_t kDrawWeight = 8;

int64_t total(int64_t b, int64_t f, int64_t g, int64_t h)
{
    const int64_t t = b * f + g * h;
    if (t > std::numeric_limits<int32_t>::max())
        throw PrinterError(PrinterError::Overflow, QStringLiteral("Overflow"));
    return t;
}
} // namespace

int64_t SheetCount(Printer& p, const PrintGridSource& grid, const std::optional<QStringList>& files, bool autoRowNumber)
{
    const auto cols = BuildColumnPages(grid, p, autoRowNumber);
    const auto rows = BuildRowPages(grid, p.ScaleHeight());
    const int64_t h = files ? BuildFileListRows(p.ScaleHeight(), int32_t(files->size())).count() : 0;
    return total(cols.count(), rows.count(), files ? 1 : 0, h);
}

void PrintSpreadPages(Printer& p, const PrintGridSource& grid, const QString& title,
                      const std::optional<QStringList>& files, const HeaderInfo& info,
                      const PrintSettingsRecord& settings, const SheetDone& sheetDone)
{
    setUp(p, settings);
    p.StartDoc();
    if (sheetDone && !sheetDone(0, 0))
        throw PrinterError(PrinterError::Cancelled, QStringLiteral("Cancelled"));
    // The layout reads every row of a long grid for each column it measures, which takes a good
    // part of the run: it counts on the same scale as the sheets. The sheets' part is the cells
    // they print (about every cell of the grid once), a printed cell weighing as much as
    // kDrawWeight cells read; the layout's is told by its first report.
    const int64_t printing =
        std::max<int64_t>(1, (int64_t(std::max(0, grid.MaxRows())) + 1) * (std::max(0, grid.MaxCols()) + 1) * kDrawWeight);
    int64_t reading = 0;
    const LayoutDone laidOut = [&](int64_t done, int64_t reads) {
        reading = reads;
        return sheetDone(done, reads + printing);
    };
    const auto cols = BuildColumnPages(grid, p, info.IsAutoRowNumber, sheetDone ? laidOut : LayoutDone());
    // Each column page but the last reaches the right reserve (its own entries only: the row
    // header and frozen entries are shared by every page); the last keeps its columns' widths.
    for (int32_t m = 1; m < cols.count(); ++m)
        SpanPage(*cols.Item(m), grid.ColsFrozen(), p.ScaleWidth() - kRightReserve);
    const auto rows = BuildRowPages(grid, p.ScaleHeight());
    clsPrintEntryJagCollection fileCols, fileRows;
    if (files) {
        fileCols = BuildFileListColumns(p.ScaleWidth());
        fileRows = BuildFileListRows(p.ScaleHeight(), int32_t(files->size()));
    }
    const int64_t t = total(cols.count(), rows.count(), files ? 1 : 0, files ? fileRows.count() : 0);
    const QString totalText = QString::number(t);
    int64_t page = 1;
    auto frame = [&] {
        PrintTitle(p, title);
        PrintHeaderInfo(p, info);
    };
    auto finish = [&] {
        PrintFooter(p, QString::number(page) + QLatin1Char('/') + totalText);
        p.NewPage();
        if (sheetDone && !sheetDone(reading + page * printing / t, reading + printing))
            throw PrinterError(PrinterError::Cancelled, QStringLiteral("Cancelled"));
        ++page;
    };
    for (int32_t m = 1; m <= cols.count(); ++m)
        for (int32_t n = 1; n <= rows.count(); ++n) {
            frame();
            DrawPageLines(p, grid.ColsFrozen(), grid.RowsFrozen(), *cols.Item(m), *rows.Item(n));
            PrintData(grid, p, *cols.Item(m), *rows.Item(n), info.IsAutoRowNumber);
            finish();
        }
    if (files)
        for (int32_t n = 1; n <= fileRows.count(); ++n) {
            frame();
            DrawPageLines(p, 0, 0, *fileCols.Item(1), *fileRows.Item(n));
            PrintFileList(p, *files, *fileCols.Item(1), *fileRows.Item(n));
            finish();
        }
    p.EndDoc();
}

} // namespace gridpages
