#pragma once
// The header and footer code language: plain text mixed with slash codes for alignment, line
// breaks, page number and count, print date and time, and fonts. Parsed once per run into at
// most 100 tokens, rendered on every sheet. Outside texts put into a code string go through
// EscapeLiteral, so a "/" in a file or computer name cannot act as a code.
#include "platform/printer/printer.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

struct HeaderFooterToken {
    QString Code;     // "1".."21", "99" a literal text, "-1" the end; empty when unused
    QString Argument; // literal text, or the argument of codes 8, 10, 12 and 13
};

namespace HeaderFooterCodes {

constexpr int kMaxTokens = 100;
using TokenList = std::array<HeaderFooterToken, kMaxTokens>;

TokenList ParseHeaderFooter(const QString& text);
// Every occurrence of find (not empty) replaced, searching after each replacement.
QString ReplaceText(const QString& text, const QString& find, const QString& replacement);
// Every "/" doubled: the text prints as it stands inside a code string.
QString EscapeLiteral(const QString& text);
// The tokens as "code" or "code:argument", joined by blanks up to the end token (for tests).
QString Describe(const TokenList& tokens);
// Formats a date-time with a date or time format of the code language ("yyyy/mm/dd",
// "YY/MM/DD", "hh:nn"); "/" and ":" become the user's separators.
QString FormatDateTime(const QDateTime& t, const QString& format);

struct RenderState {
    double headerMargin = 0;   // scale unit of the printer
    double footerMargin = 0;
    // The strip the lines stand in, from the printable area's left edge: left-aligned text starts
    // at `left`, right-aligned text ends at `right`, centred text is centred between them. Unset,
    // the data sheets' 20 mm from either side of the printable area.
    std::optional<double> left, right;
    QDateTime printDate;
    QString uiFontName;        // the default font of each block
    QString shortDateFormat;
};
// Prints one block: the header from headerMargin down, or the footer from ScaleHeight -
// footerMargin. An empty block (no tokens) does nothing. A /fz that is no number throws
// platform::PrinterError 13.
void RenderBlock(platform::Printer& p, const TokenList& tokens, bool footer, const RenderState& s, int64_t page,
                 int64_t pageCount);
// Header, then footer; blocks whose text was empty are skipped.
void RenderHeaderFooter(platform::Printer& p, const TokenList& header, const TokenList& footer, const RenderState& s,
                        int64_t page, int64_t pageCount);
// Whether a block prints anything (text, page, count, date, time or a slash).
bool PrintsSomething(const TokenList& tokens);
// Number of lines of a block (its /n codes + 1).
int LineCount(const TokenList& tokens);

} // namespace HeaderFooterCodes
