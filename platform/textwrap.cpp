#include "platform/textwrap.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform {

namespace {

QString withoutTrailingBlanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    s.truncate(n);
    return s;
}

// The places inside `t` (neither its start nor its end) where a boundary finder of `type` lets
// a line end.
std::vector<qsizetype> boundaries(const QString& t, QTextBoundaryFinder::BoundaryType type)
{
    std::vector<qsizetype> out;
    QTextBoundaryFinder f(type, t);
    for (qsizetype p = f.toNextBoundary(); p != -1; p = f.toNextBoundary())
        if (p > 0 && p < t.size())
            out.push_back(p);
    return out;
}

// The places inside `t` where a character ends (a character of several code units, such as an
// accented letter or a sign outside the basic plane, is never split).
std::vector<qsizetype> characterEnds(const QString& t)
{
    const bool simple = std::all_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.unicode() < 0x300; });
    if (!simple)
        return boundaries(t, QTextBoundaryFinder::Grapheme);
    std::vector<qsizetype> out;
    out.reserve(size_t(std::max<qsizetype>(0, t.size() - 1)));
    for (qsizetype p = 1; p < t.size(); ++p)
        out.push_back(p);
    return out;
}

class Paragraph {
public:
    using Ends = std::vector<qsizetype>;

    Paragraph(const QString& t, double width, double wholeWidth, const std::function<double(const QString&)>& advance)
        : t_(t), width_(width), advance_(advance),
          perCharacter_(t.isEmpty() ? 0.0 : wholeWidth / double(t.size()))
    {
    }

    void Wrap(QStringList& lines)
    {
        Ends breaks = boundaries(t_, QTextBoundaryFinder::Line);
        // Between a digit's comma or point and the next digit no line breaks ("1,5", "4,8,12"),
        // though the finder offers it at a text's start: that break is the comma rule's.
        std::erase_if(breaks, [this](qsizetype p) {
            return p >= 2 && (t_.at(p - 1) == u',' || t_.at(p - 1) == u'.') && t_.at(p - 2).isDigit() && t_.at(p).isDigit();
        });
        keepQuotedWordsWhole(breaks);
        Ends commas;
        for (qsizetype i = 0; i + 1 < t_.size(); ++i)
            if (t_.at(i) == u',')
                commas.push_back(i + 1);
        Ends characters = characterEnds(t_);
        characters.push_back(t_.size());
        qsizetype start = 0;
        while (start < t_.size()) {
            // How far the line can reach; a line ending at any place before that fits too.
            const auto next = std::upper_bound(characters.cbegin(), characters.cend(), start);
            qsizetype end = lastFitting(start, next, characters.cend());
            if (end < 0) {
                end = *next; // not even one character fits: it stands alone
            } else if (end < t_.size()) {
                auto before = [&](const Ends& ends) {
                    const auto it = std::upper_bound(ends.begin(), ends.end(), end);
                    return it != ends.begin() && *(it - 1) > start ? *(it - 1) : qsizetype(-1);
                };
                if (const qsizetype b = before(breaks); b > 0)
                    end = b;
                else if (const qsizetype c = before(commas); c > 0)
                    end = c;
            }
            lines << withoutTrailingBlanks(t_.mid(start, end - start));
            start = end;
        }
    }

private:
    // A quoted word (「キャンセル」, 『…』) is one thing on its line: no line breaks inside its
    // brackets where the word with them fits on a line (a longer one breaks as any text does).
    void keepQuotedWordsWhole(Ends& breaks) const
    {
        static constexpr char16_t kOpen[] = {u'\u300C', u'\u300E'}; // 「 『
        static constexpr char16_t kClose[] = {u'\u300D', u'\u300F'}; // 」 』
        for (size_t k = 0; k < std::size(kOpen); ++k)
            for (qsizetype open = t_.indexOf(QChar(kOpen[k])); open >= 0; open = t_.indexOf(QChar(kOpen[k]), open + 1)) {
                const qsizetype close = t_.indexOf(QChar(kClose[k]), open + 1);
                if (close < 0)
                    break;
                if (advance_(t_.mid(open, close + 1 - open)) > width_)
                    continue;
                std::erase_if(breaks, [open, close](qsizetype p) { return p > open && p <= close; });
            }
    }
    bool fits(qsizetype start, qsizetype end) const
    {
        return advance_(withoutTrailingBlanks(t_.mid(start, end - start))) <= width_;
    }
    // The last of the ends [from, to) whose line from `start` fits, -1 when none does. A longer
    // start of a text is never narrower: the search starts where the text's mean character width
    // puts the line's end and steps away from there at growing steps, then halves, so a line
    // costs a few measurements of about its own length.
    qsizetype lastFitting(qsizetype start, Ends::const_iterator from, Ends::const_iterator to) const
    {
        if (from == to)
            return -1;
        const qsizetype guess = start + (perCharacter_ > 0 ? qsizetype(width_ / perCharacter_) : 1);
        auto g = std::upper_bound(from, to, guess);
        if (g != from)
            --g;
        Ends::const_iterator lo, hi; // lo fits; hi does not fit, or is `to`
        if (fits(start, *g)) {
            lo = g;
            hi = to;
            for (std::ptrdiff_t step = 1; to - lo > step; step *= 2) {
                if (!fits(start, *(lo + step))) {
                    hi = lo + step;
                    break;
                }
                lo += step;
            }
        } else {
            hi = g;
            for (std::ptrdiff_t step = 1;; step *= 2) {
                if (hi == from)
                    return -1;
                const auto candidate = hi - std::min(step, hi - from);
                if (fits(start, *candidate)) {
                    lo = candidate;
                    break;
                }
                hi = candidate;
            }
        }
        while (hi - lo > 1) {
            const auto mid = lo + (hi - lo) / 2;
            if (fits(start, *mid))
                lo = mid;
            else
                hi = mid;
        }
        return *lo;
    }

    const QString& t_;
    double width_;
    const std::function<double(const QString&)>& advance_;
    double perCharacter_;
};

} // namespace

QStringList WrapLines(const QString& text, double width, const std::function<double(const QString&)>& advance)
{
    QStringList lines;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& paragraph : t.split(u'\n')) {
        const QString whole = withoutTrailingBlanks(paragraph);
        const double wholeWidth = whole.isEmpty() ? 0.0 : advance(whole);
        if (whole.isEmpty() || wholeWidth <= width) {
            lines << whole;
            continue;
        }
        Paragraph(paragraph, width, wholeWidth, advance).Wrap(lines);
    }
    return lines;
}

} // namespace platform
