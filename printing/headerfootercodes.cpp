/*
 * Turns header and footer strings holding slash codes into lists of numbered tokens, and prints
 * those lists on a page. ParseHeaderFooter cuts a string into a TokenList that ends at a "-1"
 * token or an empty code, or runs to kMaxTokens when it is full. RenderHeaderFooter then walks
 * each list once, moving a print position and changing the printer's font as the codes ask.
 * PrintsSomething and LineCount walk the same lists without printing, so a layout can reserve the
 * height before any page is drawn. The token numbers tie all these steps together, and the
 * printer's font is state that measuring and printing share.
 */
#include "printing/headerfootercodes.h"

#include "common/language.h"
#include "printing/spreadcells.h"

#include <algorithm>

namespace HeaderFooterCodes {
namespace {

// The index of a code here is the number its token carries, and the switches below and
// GridPrintEngine::blockHeight test those numbers, so the order must not change. Index 0 is no
// code; the parser's search starts at 1.
const QString kCodes[22] = {QString(),
                            QStringLiteral("/n"),   QStringLiteral("/l"),   QStringLiteral("/r"),   QStringLiteral("/c"),
                            QStringLiteral("/p"),   QStringLiteral("/pa"),  QStringLiteral("/d"),   QStringLiteral("/df"),
                            QStringLiteral("/t"),   QStringLiteral("/tf"),  QStringLiteral("//"),   QStringLiteral("/fn"),
                            QStringLiteral("/fz"),  QStringLiteral("/fb0"), QStringLiteral("/fb1"), QStringLiteral("/fi0"),
                            QStringLiteral("/fi1"), QStringLiteral("/fu0"), QStringLiteral("/fu1"), QStringLiteral("/fk0"),
                            QStringLiteral("/fk1")};

// These codes take a quoted argument right after them: the date format, the time format, the font
// family and the font size.
bool hasArgument(int k) { return k == 8 || k == 10 || k == 12 || k == 13; }

// Collects tokens up to kMaxTokens. `full` is set only when one token too many is offered, so a
// list of exactly kMaxTokens tokens still counts as not full.
struct Parser {
    TokenList tokens{};
    int count = 0;
    bool full = false;
    // Returns false when the token did not fit; the tokens already stored stay as they are.
    bool add(const QString& code, const QString& arg = QString())
    {
        ++count;
        if (count > kMaxTokens) {
            full = true;
            return false;
        }
        tokens[size_t(count - 1)] = {code, arg};
        return true;
    }
};

double sideDistance(const platform::Printer& p) { return p.ScaleX(20, platform::ScaleMillimeters, p.ScaleMode()); }

// Where the lines of a block start (left) and end (right).
struct Strip {
    double left, right;
};
// Without margins in the state, the strip keeps 20 mm free on both sides. The right end is never
// left of the left end, so the strip's width cannot be negative.
Strip stripOf(const platform::Printer& p, const RenderState& s)
{
    const double side = sideDistance(p);
    const double left = s.left.value_or(side);
    return {left, std::max(left, s.right.value_or(p.ScaleWidth() - side))};
}

// Builds a new font instead of changing the current one, so no italic or underline is carried over
// from earlier printing. GridPrintEngine::blockHeight starts from the same 8.25 points; the two
// must agree for the reserved height to match.
void setDefaultFont(platform::Printer& p, const RenderState& s)
{
    QFont f(s.uiFontName);
    f.setPointSizeF(8.25);
    f.setWeight(QFont::Normal);
    p.SetFont(f);
}

// The height comes from a Japanese character plus 2 percent, whatever the text holds.
// GridPrintEngine::blockHeight uses the same formula.
double lineHeight(const platform::Printer& p) { return p.TextHeight(QString::fromUtf8("あ")) * 1.02; }

// The parser stores a size unchecked, so one that is not a number raises its error here, when the
// block is measured or drawn.
double sizeArgument(const QString& arg)
{
    bool ok = false;
    const double v = arg.trimmed().toDouble(&ok);
    if (!ok)
        throw platform::PrinterError(13, QStringLiteral("Type mismatch"));
    return v;
}

// Applies a font code (12 to 21); true when it changed the font.
bool applyFont(platform::Printer& p, int k, const QString& arg)
{
    // This is a reference to the printer's own font, so the setters below act on the printer at
    // once. In the paired codes from 14 on, the odd number turns the style on and the even one
    // turns it off.
    QFont& f = p.Font();
    switch (k) {
    case 12:
        if (f.family() == arg)
            return false;
        f.setFamily(arg);
        return true;
    case 13: {
        const double v = sizeArgument(arg);
        if (f.pointSizeF() == v)
            return false;
        f.setPointSizeF(v);
        return true;
    }
    case 14: case 15:
        if (f.bold() == (k == 15)) return false;
        f.setBold(k == 15);
        return true;
    case 16: case 17:
        if (f.italic() == (k == 17)) return false;
        f.setItalic(k == 17);
        return true;
    case 18: case 19:
        if (f.underline() == (k == 19)) return false;
        f.setUnderline(k == 19);
        return true;
    case 20: case 21:
        if (f.strikeOut() == (k == 21)) return false;
        f.setStrikeOut(k == 21);
        return true;
    default:
        return false;
    }
}

// What the tokens of one block need to become text. The two formats change as the block is drawn,
// when codes 8 and 10 are met.
struct Block {
    platform::Printer& p;
    const TokenList& t;
    const RenderState& s;
    int64_t page, pageCount;
    QString dateFormat, timeFormat;

    // What a token prints, with the formats in force; empty for codes that print nothing.
    QString textOf(int k, const QString& arg, const QString& df, const QString& tf) const
    {
        switch (k) {
        case 5: return QString::number(page);
        case 6: return QString::number(pageCount);
        case 7: return FormatDateTime(s.printDate, df);
        case 9: return FormatDateTime(s.printDate, tf);
        case 11: return QStringLiteral("/");
        case 99: return arg;
        default: return {};
        }
    }
    // Width of the run after token `from` up to the next line or alignment code.
    double runWidth(int from)
    {
        // Font codes inside the run are applied for real, since they change the widths. The saved
        // font must come back afterwards: otherwise applyFont would see no change when the run is
        // drawn, and the line height would not be updated. The formats are tried on local copies
        // for the same reason.
        const QFont saved = p.Font();
        QString df = dateFormat, tf = timeFormat;
        double w = 0;
        for (int j = from + 1; j < kMaxTokens; ++j) {
            const int k = t[size_t(j)].Code.toInt();
            if (t[size_t(j)].Code.isEmpty() || k == -1 || (k >= 1 && k <= 4))
                break;
            if (k == 8) df = t[size_t(j)].Argument;
            else if (k == 10) tf = t[size_t(j)].Argument;
            else if (k >= 12 && k <= 21) applyFont(p, k, t[size_t(j)].Argument);
            else w += p.TextWidth(textOf(k, t[size_t(j)].Argument, df, tf));
        }
        p.SetFont(saved);
        return w;
    }
};

} // namespace

// The search goes on behind each match in the original text, so a replacement that contains `find`
// is not replaced again. EscapeLiteral relies on this when it turns "/" into "//".
QString ReplaceText(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    QString out;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype at = text.indexOf(find, start);
        if (at < 0) {
            out += text.mid(start);
            break;
        }
        out += text.mid(start, at - start) + replacement;
        start = at + find.size();
    }
    return out;
}

// Text escaped this way prints its slashes as they are: "a/b" becomes "a//b", which parses to the
// text "a", code 11 and the text "b".
QString EscapeLiteral(const QString& text) { return ReplaceText(text, QStringLiteral("/"), QStringLiteral("//")); }

// Characters gather in `buf` until it contains a code; the text before the code becomes a token
// 99, then the code gets its own token. For example /fz"12"AB/p gives 13 with the argument 12, 99
// with AB, 5, and the closing -1.
TokenList ParseHeaderFooter(const QString& text)
{
    Parser ps;
    if (text.isEmpty())
        return ps.tokens; // an empty block prints nothing and changes no font
    QString buf;
    const qsizetype len = text.size();
    qsizetype i = 0;
    while (i < len && !ps.full) {
        buf += text[i];
        ++i;
        int k = 1;
        while (k <= 21 && !ps.full) {
            if (!buf.contains(kCodes[k])) {
                ++k;
                continue;
            }
            // "/p" is also the start of "/pa", so the next character is looked at before page
            // number is chosen over page count. The same holds below for "/d" and "/df", and for
            // "/t" and "/tf".
            if (k == 5 && i < len && text[i] == QLatin1Char('a')) {
                buf += QLatin1Char('a');
                ++i;
                k = 6;
                continue;
            }
            if ((k == 7 || k == 9) && i < len && text[i] == QLatin1Char('f')) {
                buf += QLatin1Char('f');
                ++i;
                ++k;
                continue;
            }
            if (k == 5 || k == 7 || k == 9) {
                // The text before the code keeps its slashes; only the code goes.
                if (buf.size() > 2 && !ps.add(QStringLiteral("99"), buf.left(buf.size() - 2)))
                    break;
                ps.add(QString::number(k));
                buf.clear();
                break;
            }
            if (hasArgument(k)) {
                // Without a quote right after it the code is dropped and the text around it joins
                // up: "A/fnB" prints as "AB".
                const QString rest = text.mid(i);
                if (!rest.startsWith(QLatin1Char('"'))) {
                    buf = ReplaceText(buf, kCodes[k], QString());
                    ++k;
                    continue;
                }
                const qsizetype e = rest.indexOf(QLatin1Char('"'), 1);
                if (e < 0) {
                    ++k;
                    continue;
                }
                if (buf.size() > 3 && !ps.add(QStringLiteral("99"), ReplaceText(buf, kCodes[k], QString())))
                    break;
                ps.add(QString::number(k), rest.mid(1, e - 1));
                // `rest` begins at i and its closing quote is at e, so this steps just past the
                // quote. With "12" in quotes e is 3 and i moves on by 4.
                i += e + 1;
                buf.clear();
                break;
            }
            if (buf.size() > kCodes[k].size() && !ps.add(QStringLiteral("99"), ReplaceText(buf, kCodes[k], QString())))
                break;
            ps.add(QString::number(k));
            buf.clear();
            break;
        }
    }
    // Text left over at the end becomes a last token 99. The closing -1 is added only if a place
    // is free, so readers of the list must also stop at kMaxTokens.
    if (!ps.full) {
        if (!buf.isEmpty() && ps.count + 1 <= kMaxTokens)
            ps.add(QStringLiteral("99"), buf);
        if (ps.count + 1 <= kMaxTokens)
            ps.tokens[size_t(ps.count)] = {QStringLiteral("-1"), QString()};
    }
    return ps.tokens;
}

// Writes the list as one line, such as "13:12 99:AB 5 -1". Token 99 shows its colon even when its
// text is empty.
QString Describe(const TokenList& tokens)
{
    QStringList out;
    for (const HeaderFooterToken& t : tokens) {
        if (t.Code.isEmpty())
            break;
        out << (t.Argument.isEmpty() && t.Code != QLatin1String("99") ? t.Code : t.Code + QLatin1Char(':') + t.Argument);
        if (t.Code == QLatin1String("-1"))
            break;
    }
    return out.join(QLatin1Char(' '));
}

// Reads the format as runs of the same letter, in either case, and the run's length sets the
// digits. The slash and the colon become the separators in the settings, and other characters are
// copied.
QString FormatDateTime(const QDateTime& t, const QString& format)
{
    const QString ds = DateSeparator.isEmpty() ? QStringLiteral("/") : DateSeparator;
    const QChar ts = TimeSepCode > 0 ? QChar(TimeSepCode) : QLatin1Char(':');
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        auto num = [&](int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
        if (c == QLatin1Char('y')) {
            // Three or more letters give four digits, fewer give the last two: 2024 prints as 2024
            // or 24.
            out += n >= 3 ? num(t.date().year(), 4) : num(t.date().year() % 100, 2);
        } else if (c == QLatin1Char('m')) {
            // An m means minutes if an hour came before it with no minute since, else the month.
            // In "yyyy/mm/dd hh:mm" the first mm is the month and the second the minutes.
            out += afterHour ? num(t.time().minute(), n >= 2 ? 2 : 1) : num(t.date().month(), n >= 2 ? 2 : 1);
            afterHour = false;
        } else if (c == QLatin1Char('d')) {
            out += num(t.date().day(), n >= 2 ? 2 : 1);
        } else if (c == QLatin1Char('h')) {
            out += num(t.time().hour(), n >= 2 ? 2 : 1);
            afterHour = true;
        } else if (c == QLatin1Char('n')) {
            out += num(t.time().minute(), n >= 2 ? 2 : 1);
            afterHour = false;
        } else if (c == QLatin1Char('s')) {
            out += num(t.time().second(), n >= 2 ? 2 : 1);
        } else {
            for (qsizetype j = 0; j < n; ++j)
                out += format[i] == QLatin1Char('/') ? ds : format[i] == QLatin1Char(':') ? QString(ts) : QString(format[i]);
        }
        i += n;
    }
    return out;
}

// Draws one block from the default font on, so the header's font codes do not reach the footer.
// The font is not put back at the end; the caller must set its own before printing more.
void RenderBlock(platform::Printer& p, const TokenList& t, bool footer, const RenderState& s, int64_t page,
                 int64_t pageCount)
{
    if (t[0].Code.isEmpty())
        return;
    setDefaultFont(p, s);
    double lh = lineHeight(p);
    const Strip strip = stripOf(p, s);
    // For the footer this is the top of its first line, so the margin passed in must include the
    // height of the footer's lines, as GridPrintEngine::DrawPage does.
    double y = footer ? p.ScaleHeight() - s.footerMargin : s.headerMargin;
    double x = strip.left;
    int align = 0;
    Block b{p, t, s, page, pageCount, s.shortDateFormat, QStringLiteral("hh:nn")};
    // x moves on by the width of the whole text, so the next token continues the same line.
    auto put = [&](const QString& text) {
        const double w = p.TextWidth(text);
        QString shown = text;
        spreadcells::PrintClippedText(p, x, y, shown, QColor(Qt::black));
        x += w;
    };
    for (int j = 0; j < kMaxTokens; ++j) {
        const HeaderFooterToken& tok = t[size_t(j)];
        if (tok.Code.isEmpty() || tok.Code == QLatin1String("-1"))
            break;
        const int k = tok.Code.toInt();
        switch (k) {
        case 1:
            y += lh;
            // The alignment stays in force on the new line, and the run ahead is measured to find
            // its start. In a strip from 1000 to 9000, a run 2000 wide starts at 7000 when
            // right-aligned and at 4000 when centred.
            x = align == 0   ? strip.left
                : align == 1 ? strip.right - b.runWidth(j)
                             : (strip.left + strip.right - b.runWidth(j)) / 2;
            break;
        case 2:
            if (align != 0) {
                align = 0;
                x = strip.left;
            }
            break;
        case 3:
            if (align != 1) {
                align = 1;
                x = strip.right - b.runWidth(j);
            }
            break;
        case 4:
            if (align != 2) {
                align = 2;
                x = (strip.left + strip.right - b.runWidth(j)) / 2;
            }
            break;
        case 8: b.dateFormat = tok.Argument; break;
        case 10: b.timeFormat = tok.Argument; break;
        default:
            if (k >= 12 && k <= 21) {
                // The new height counts from the next line break on; the current line keeps its y.
                if (applyFont(p, k, tok.Argument))
                    lh = lineHeight(p);
            } else {
                const QString text = b.textOf(k, tok.Argument, b.dateFormat, b.timeFormat);
                if (!text.isEmpty())
                    put(text);
            }
        }
    }
}

void RenderHeaderFooter(platform::Printer& p, const TokenList& header, const TokenList& footer, const RenderState& s,
                        int64_t page, int64_t pageCount)
{
    RenderBlock(p, header, false, s, page, pageCount);
    RenderBlock(p, footer, true, s, page, pageCount);
}

// Codes for fonts, formats, alignment and line breaks do not count, so a block made only of them
// gets no height from GridPrintEngine::blockHeight.
bool PrintsSomething(const TokenList& tokens)
{
    for (const HeaderFooterToken& t : tokens) {
        if (t.Code.isEmpty() || t.Code == QLatin1String("-1"))
            break;
        const int k = t.Code.toInt();
        if ((k == 99 && !t.Argument.isEmpty()) || k == 5 || k == 6 || k == 7 || k == 9 || k == 11)
            return true;
    }
    return false;
}

// Counts the line breaks plus one, so "A/nB" gives 2. An empty list also gives 1, which is why
// blockHeight asks PrintsSomething first.
int LineCount(const TokenList& tokens)
{
    int n = 1;
    for (const HeaderFooterToken& t : tokens) {
        if (t.Code.isEmpty() || t.Code == QLatin1String("-1"))
            break;
        if (t.Code == QLatin1String("1"))
            ++n;
    }
    return n;
}

} // namespace HeaderFooterCodes
