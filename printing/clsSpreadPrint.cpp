#include "printing/clsSpreadPrint.h"

#include "common/globals.h"
#include "common/language.h"
#include "platform/seams.h"
#include "printing/gridpages.h"
#include "printing/printentries.h"
#include "printing/spreadcells.h"

#include <QColor>
#include <cmath>
#include <map>
#include <limits>
#include <memory>

using platform::Printer;
using platform::PrinterError;

namespace {

struct CellOut {
    spreadcells::CellGeometry geometry;
    int align = 0;
    QString text;
    QColor colour = Qt::black;
};

constexpr int kFrameWidth = 4; // printer pixels: the frame and the thick rules
const QColor kBlack(0, 0, 0), kRed(255, 0, 0); // a value in alarm prints red, as the list shows it

// Ends the document of a run that failed: kept with the sheets finished so far, or dropped. A
// document that cannot be ended (the program's end discards every one) is dropped.
void keepOrDrop(Printer& p, bool keep)
{
    if (!keep) {
        p.KillDoc();
        return;
    }
    try {
        p.EndDoc();
    } catch (const PrinterError&) {
        p.KillDoc();
    }
}

} // namespace

clsSpreadPrint::clsSpreadPrint()
{
    PaperSize = G.PrintSettings.PaperIndex;
    Orientation = G.PrintSettings.Orientation;
}

double clsSpreadPrint::colWidth(const Printer& p, int32_t c) const
{
    if (FixColWidthMode) {
        if (c < 0 || size_t(c) >= FixColWidth.size())
            throw PrinterError(-2147220982, QStringLiteral("FixColWidth index invalid"));
        return FixColWidth[size_t(c)];
    }
    return p.ScaleX(Spread->ColWidthTwips(c), platform::ScaleTwips, scaleMode_);
}

void clsSpreadPrint::OutputFooter(Printer& p, const QString& footer)
{
    p.CurrentX = LeftMargin + (p.ScaleWidth() - RightMargin - LeftMargin) / 2 - p.TextWidth(footer) / 2;
    p.CurrentY = p.ScaleHeight() - BottomMargin;
    p.PrintInline(footer);
}

void clsSpreadPrint::Print_Spread(int GrpNo, int32_t RowStartNo, const DataListIndexSource& recordIndexList,
                                  const SpreadValueSource& data, const std::optional<QStringList>& fileProperties)
{
    if (!Spread)
        return;
    Printer* p = OutObject;
    std::unique_ptr<Printer> own; // the run's own object on the current printer
    try {
        if (!p) {
            const int index = etc::FindSettingsPrinter(G.PrintSettings);
            if (index >= 0 && index != platform::CurrentPrinterIndex())
                platform::SetCurrentPrinter(index);
            own = platform::CurrentPrinterForRun();
            p = own.get();
        }
        run(*p, GrpNo, RowStartNo, recordIndexList, data, fileProperties);
    } catch (const PrinterError& e) {
        if (Host)
            Host->ShowBusy(false, GrpNo);
        // A printer's failure keeps the sheets finished so far; a run that was stopped (its file
        // question cancelled, the program's end) leaves no document.
        if (p)
            keepOrDrop(*p, !e.cancelled());
        if (!e.cancelled() && Host)
            Host->ShowError(e.text());
    } catch (const std::exception& e) {
        if (Host)
            Host->ShowBusy(false, GrpNo);
        if (p)
            keepOrDrop(*p, true);
        if (Host)
            Host->ShowError(QStringLiteral("9:") + QString::fromUtf8(e.what()));
    }
}

void clsSpreadPrint::run(Printer& p, int GrpNo, int32_t RowStartNo, const DataListIndexSource& list,
                         const SpreadValueSource& data, const std::optional<QStringList>& files)
{
    const int32_t N = list.count();
    p.SetOrientation(G.PrintSettings.Orientation);
    p.SetPaperSize(etc::GetPaperSizeCode(G.PrintSettings.PaperIndex));
    p.SetScaleMode(scaleMode_);
    PrintDate = platform::now();
    CellPadX = p.ScaleX(0.5, platform::ScaleMillimeters, scaleMode_);
    CellPadY = p.ScaleY(0.2, platform::ScaleMillimeters, scaleMode_);
    const double sw = p.ScaleWidth(), sh = p.ScaleHeight();

    const auto headerTokens = HeaderFooterCodes::ParseHeaderFooter(PrintHeader);
    const auto footerTokens = HeaderFooterCodes::ParseHeaderFooter(PrintFooter);
    HeaderFooterCodes::RenderState rs;
    rs.headerMargin = HeaderMargin;
    rs.footerMargin = FooterMargin;
    rs.printDate = PrintDate;
    rs.uiFontName = UIFontName;
    rs.shortDateFormat = ShortDateFormat;

    // The cells print in the font the header and footer leave set: found on a scratch sheet,
    // so that a column is never narrower than its header text in that font.
    QFont codesFont;
    {
        const auto scratch = Printer::ForImage(p.PaperSize(), p.Orientation(), 72);
        scratch->SetScaleMode(scaleMode_);
        spreadcells::PreparePage(*scratch);
        HeaderFooterCodes::RenderHeaderFooter(*scratch, headerTokens, footerTokens, rs, 1, 1);
        codesFont = scratch->Font();
    }
    const QFont pageFont = p.Font();
    p.SetFont(codesFont);
    // The row header prints what the list shows there (the chart point number of the record,
    // whatever rows are listed); a grid without texts of its own is numbered from the offset.
    auto rowHeader = [&](int32_t r) {
        const QString own = Spread->Text(0, r);
        return own.isEmpty() ? QString::number(int64_t(RowStartNo) + r) : own;
    };
    auto printWidth = [&](int32_t c) {
        const double w = colWidth(p, c);
        if (w <= 0 || FixColWidthMode)
            return w;
        if (c == 0) // the row numbers print whole, however many rows the list holds
            return std::max(w, gridpages::WidestText(p, gridpages::RowHeaderSamples(*Spread, 1, N, rowHeader)) + 2 * CellPadX);
        return std::max(w, p.TextWidth(Spread->Text(c, 0)) + 2 * CellPadX);
    };

    // Columns.
    const int32_t maxCols = Spread->MaxCols();
    const int32_t frozen = std::max(0, std::min(Spread->ColsFrozen(), maxCols));
    ColLeft.assign(size_t(maxCols) + 2, 0);
    ColPageRight.assign(2, 0);
    ColPageLast.assign(2, 0);
    ColLeft[0] = LeftMargin;
    for (int32_t m = 1; m <= maxCols + 1; ++m) {
        const int32_t c = m - 1;
        const double w = printWidth(c);
        double x = ColLeft[size_t(c)] + w;
        if (x > sw - RightMargin && c > frozen) {
            const double start = ColLeft[size_t(frozen) + 1];
            ColLeft[size_t(c) + 1] = x - ColLeft[size_t(c)] + start;
            ColLeft[size_t(c)] = start;
            ColPageRight.push_back(ColLeft[size_t(c) + 1]);
            ColPageLast.push_back(c);
        } else {
            if (m == 2)
                x += 10; // the time column is 10 units wider
            ColLeft[size_t(c) + 1] = x;
            ColPageRight.back() = x;
            ColPageLast.back() = c;
        }
    }
    const int32_t B = int32_t(ColPageRight.size()) - 1;
    p.SetFont(pageFont);

    // Every column page but the last spans the printable width up to the right margin (the
    // last keeps its columns' widths): the room left of it goes to the page's own columns by
    // their widths (the row header and the frozen columns keep their place on every page). With no right margin the frame's thick line
    // stands whole on the printable area, not half past its edge.
    const double frameEdge = std::min(sw - RightMargin, sw - p.ScaleX(kFrameWidth / 2.0, platform::ScalePixels, scaleMode_));
    for (int32_t m = 1; m < B; ++m) {
        const int32_t first = m == 1 ? frozen + 1 : ColPageLast[size_t(m) - 1] + 1;
        const int32_t last = ColPageLast[size_t(m)];
        const double slack = frameEdge - ColPageRight[size_t(m)];
        if (first > last || slack <= 0)
            continue;
        std::vector<double> widths;
        double total = 0;
        for (int32_t k = first; k <= last; ++k) {
            const double right = k == last ? ColPageRight[size_t(m)] : ColLeft[size_t(k) + 1];
            widths.push_back(std::max(0.0, right - ColLeft[size_t(k)]));
            total += widths.back();
        }
        if (total <= 0)
            continue;
        double x = ColLeft[size_t(first)];
        for (int32_t k = first; k <= last; ++k) {
            const double w = widths[size_t(k - first)];
            ColLeft[size_t(k)] = x;
            x += w + slack * w / total;
        }
        ColPageRight[size_t(m)] = x;
        if (m == B)
            ColLeft[size_t(last) + 1] = x;
    }

    // Rows.
    const int32_t rowsFrozen = 0; // the data list has no frozen rows
    const int32_t S = std::max(0, PrintSkipCount);
    auto printed = [&](int32_t r) { return S == 0 || r % (S + 1) == 1 % (S + 1); };
    auto rowHeight = [&](int32_t r) {
        const int32_t gridRow = std::min(r, std::max(1, Spread->MaxRows()));
        return p.ScaleY(Spread->RowHeightTwips(r == 0 ? 0 : gridRow), platform::ScaleTwips, scaleMode_);
    };
    RowTop.assign(size_t(N) + 2, 0);
    RowPageBottom.assign(2, 0);
    RowPageLast.assign(2, 0);
    RowTop[0] = TopMargin;
    RowTop[1] = TopMargin + rowHeight(0);
    RowPageBottom[1] = RowTop[1];
    RowPageLast[1] = 0;
    for (int32_t r = 1; r <= N; ++r) {
        if (!printed(r)) {
            RowTop[size_t(r) + 1] = RowTop[size_t(r)];
            RowPageLast.back() = r;
            continue;
        }
        const double y = RowTop[size_t(r)] + rowHeight(r);
        if (y > sh - BottomMargin && RowPageLast.back() > 0) {
            const double start = RowTop[size_t(rowsFrozen) + 1];
            RowTop[size_t(r) + 1] = y - RowTop[size_t(r)] + start;
            RowTop[size_t(r)] = start;
            RowPageBottom.push_back(RowTop[size_t(r) + 1]);
            RowPageLast.push_back(r);
        } else {
            RowTop[size_t(r) + 1] = y;
            RowPageBottom.back() = y;
            RowPageLast.back() = r;
        }
    }
    const int32_t F = int32_t(RowPageBottom.size()) - 1;

    // File-list pages.
    clsPrintEntryCollection fileCols;
    clsPrintEntryJagCollection fileRows;
    if (files) {
        const double L = std::nearbyint(LeftMargin), W = std::nearbyint(sw - LeftMargin - RightMargin);
        fileCols.AddNewItem(0, float(L));
        fileCols.AddNewItem(1, float(L + std::min(180.0, W)));
        fileRows.AddNewItem();
        auto page = fileRows.Item(1);
        const double top = TopMargin + HeaderMargin;
        double y = top;
        for (int32_t r = 0; r <= int32_t(files->size()); ++r) {
            if (sh < y + 5 + BottomMargin && page->count() > 0) {
                page->AddNewItem(-1, float(y));
                fileRows.AddNewItem();
                page = fileRows.Item(fileRows.count());
                y = top;
            }
            page->AddNewItem(r, float(y));
            y += 5;
        }
        page->AddNewItem(-1, float(y));
    }
    const int64_t H = files ? fileRows.count() : 0;
    const int64_t T = int64_t(B) * F + (files ? H : 0);
    if (T > std::numeric_limits<int32_t>::max())
        throw PrinterError(PrinterError::Overflow, QStringLiteral("Overflow"));
    SheetTotal = T;

    if (Host) {
        Host->ShowBusy(true, GrpNo);
        Host->SetProgress(0);
    }

    int64_t i = 0;
    for (int32_t m = 1; m <= B; ++m) {
        const int32_t firstCol = m == 1 ? frozen + 1 : ColPageLast[size_t(m) - 1] + 1;
        const double R = ColPageRight[size_t(m)];
        std::vector<int32_t> cols;
        for (int32_t k = 0; k <= frozen; ++k)
            cols.push_back(k);
        for (int32_t k = firstCol; k <= ColPageLast[size_t(m)]; ++k)
            cols.push_back(k);
        auto geometry = [&](int32_t k, double y, double h) {
            spreadcells::CellGeometry g;
            g.x = ColLeft[size_t(k)];
            // The page's last column ends at the page's edge (the entry after it may already
            // hold the next page's start, at or left of this column's own).
            g.right = k == ColPageLast[size_t(m)] || ColLeft[size_t(k)] >= ColLeft[size_t(k) + 1] ? R : ColLeft[size_t(k) + 1];
            g.y = y;
            g.bottom = y + h;
            g.padX = CellPadX;
            g.padY = CellPadY;
            g.zeroWidth = colWidth(p, k) == 0;
            return g;
        };
        for (int32_t n = 1; n <= F; ++n) {
            ++i;
            if (Host)
                Host->PumpEvents();
            const int32_t firstRow = n == 1 ? 1 : RowPageLast[size_t(n) - 1] + 1;
            const double Bt = RowPageBottom[size_t(n)];

            // Every text of the sheet is worked out before anything is drawn: a failing value
            // ends the run without a half sheet.
            std::vector<CellOut> cells;
            for (int32_t k : cols) {
                if (k == 0)
                    continue;
                QString t = Spread->Text(k, 0);
                if (t.isEmpty())
                    continue;
                cells.push_back({geometry(k, RowTop[0], rowHeight(0)), Spread->TypeHAlign(k, 0), t, kBlack});
            }
            for (int32_t r = firstRow; r <= RowPageLast[size_t(n)]; ++r) {
                if (!printed(r))
                    continue;
                const int32_t rec = list.Item(r);
                const double y = RowTop[size_t(r)], h = rowHeight(r);
                // A point between two files' records holds no sample: its row prints as the list
                // shows it, without a time and with the missing-value mark in every value cell.
                const double x = data.X(rec);
                const bool noSample = !std::isfinite(x) || std::fabs(x) > 2.0e9;
                int32_t s = RowStartNo;
                for (int32_t k = 0; k <= frozen; ++k) {
                    QString text = k == 0 ? rowHeader(r) : QString::number(int64_t(RowStartNo) + r);
                    if (k == 1 && noSample) {
                        text.clear();
                    } else if (k == 1) {
                        int32_t x1 = int32_t(std::nearbyint(x));
                        if (data.Circular() && x1 == 360)
                            x1 = 0;
                        s = RowStartNo + x1;
                        text = data.SampleTimeText(s);
                    }
                    cells.push_back({geometry(k, y, h), Spread->TypeHAlign(k, r), text, kBlack});
                }
                for (int32_t k = firstCol; k <= ColPageLast[size_t(m)]; ++k) {
                    const int32_t ch = k - 1;
                    if (noSample) {
                        cells.push_back({geometry(k, y, h), Spread->TypeHAlign(k, r), data.StatusText(-1, ch), kBlack});
                        continue;
                    }
                    const int32_t point = data.Circular() ? rec + RowStartNo % 360 : s + 1;
                    const double v = data.Y(ch, point);
                    const QString text = v >= 1e308 ? data.StatusText(s + 1, ch) : data.ValueText(v, ch, point);
                    cells.push_back({geometry(k, y, h), Spread->TypeHAlign(k, r), text, data.InAlarm(ch, s + 1) ? kRed : kBlack});
                }
            }

            spreadcells::PreparePage(p);
            HeaderFooterCodes::RenderHeaderFooter(p, headerTokens, footerTokens, rs, i, T);
            const QFont cellFont = p.Font();
            std::map<double, QFont> fitted;
            p.ForeColor = Qt::black;
            p.DrawWidth = kFrameWidth;
            p.Line(LeftMargin, TopMargin, LeftMargin, Bt, Qt::black);
            p.Line(LeftMargin, TopMargin, R, TopMargin, Qt::black);
            p.Line(LeftMargin, Bt, R, Bt, Qt::black);
            p.Line(R, TopMargin, R, Bt, Qt::black);
            for (int32_t j = 0; j <= frozen; ++j) {
                p.DrawWidth = j == 1 ? kFrameWidth : 2;
                p.Line(ColLeft[size_t(j)], TopMargin, ColLeft[size_t(j)], Bt, Qt::black);
            }
            for (int32_t j = firstCol; j <= ColPageLast[size_t(m)]; ++j) {
                p.DrawWidth = j == firstCol ? kFrameWidth : 2;
                p.Line(ColLeft[size_t(j)], TopMargin, ColLeft[size_t(j)], Bt, Qt::black);
            }
            p.DrawWidth = kFrameWidth;
            p.Line(LeftMargin, RowTop[1], R, RowTop[1], Qt::black);
            for (int32_t j = firstRow; j <= RowPageLast[size_t(n)]; ++j) {
                p.DrawWidth = j == firstRow ? kFrameWidth : 2;
                p.Line(LeftMargin, RowTop[size_t(j)], R, RowTop[size_t(j)], Qt::black);
            }
            // A row lower than the font's lines gets the font made to fit it, so its text
            // stays between the row's rules.
            for (const CellOut& c : cells) {
                const double h = c.geometry.bottom - c.geometry.y;
                auto fit = fitted.find(h);
                if (fit == fitted.end()) {
                    p.SetFont(cellFont);
                    fit = fitted.emplace(h, p.FontFittingBand(h, CellPadY)).first;
                }
                p.SetFont(fit->second);
                spreadcells::PrintGridCell(p, c.geometry, c.align, c.text, c.colour);
            }
            p.SetFont(cellFont);
            if (i != T)
                p.NewPage();
            if (Host)
                Host->SetProgress(int(i * 100 / T));
        }
    }

    if (files) {
        ++i;
        p.ForeColor = Qt::black; // the file list never takes an alarm cell's red
        for (int32_t k = 1; k <= fileRows.count(); ++k) {
            // Header information line: user and computer names alone, file name, print time.
            double r = sw - RightMargin - 20;
            const double gap = p.TextWidth(QStringLiteral("     "));
            auto put = [&](const QString& text) {
                r -= p.TextWidth(text);
                p.CurrentX = r;
                p.CurrentY = TopMargin;
                p.PrintInline(text);
                r -= gap;
            };
            if (PutUserName)
                put(userName);
            if (PutComputerName)
                put(computerName);
            if (PutFileName && !HeaderFileName.isEmpty())
                put(HeaderFileName);
            if (PutPrintTime)
                put(gridpages::PrintTimeText(platform::now()));
            const clsPrintEntryCollection& rows = *fileRows.Item(k);
            p.DrawWidth = 2;
            gridpages::DrawPageLines(p, 0, 0, fileCols, rows);
            const double left = fileCols.Pos(1), w = fileCols.Pos(2) - left;
            // The rows are lower than the sheets' font (5 units): the names print in the font
            // made small enough to stand between the rules, as the sheets' cells do.
            const QFont sheetFont = p.Font();
            p.SetFont(p.FontFittingBand(5, 0.5));
            for (int32_t j = 1; j < rows.count(); ++j) {
                const int32_t row = rows.Cell(j);
                QString text = row == 0 ? Common::GetLangText(990) : files->value(row - 1);
                text = gridpages::ElideText(p, text, w);
                p.CurrentX = row == 0 ? left + w / 2 - p.TextWidth(text) / 2 : left + 0.5;
                p.PrintOnBaseline(text, p.BandBaseline(rows.Pos(j), rows.Pos(j + 1), 0.5));
            }
            p.SetFont(sheetFont);
            OutputFooter(p, QString::number(i) + QLatin1Char('/') + QString::number(T));
            ++i;
            p.NewPage();
        }
    }
    if (Host)
        Host->ShowBusy(false, GrpNo);
    p.EndDoc();
}
