#include "platform/printer/pdftext.h"

#include <QGlyphRun>
#include <QList>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <optional>
#include <set>

namespace platform {

void PdfDrawnText::useFont(const QFont& font)
{
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].font == font) {
            current_ = int(i);
            return;
        }
    fonts_.push_back(FontTexts{font, {}, {}});
    current_ = int(fonts_.size()) - 1;
}

void PdfDrawnText::add(const QString& text)
{
    if (current_ < 0)
        return;
    FontTexts& f = fonts_[size_t(current_)];
    // Plain ASCII is most of what prints: its characters are kept, not its texts.
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            f.texts.insert(text);
            return;
        }
    for (const QChar c : text)
        f.ascii.set(c.unicode());
}

namespace {

quint16 be16(const QByteArray& b, qsizetype at)
{
    return at + 2 <= b.size() ? quint16((uchar(b[at]) << 8) | uchar(b[at + 1])) : 0;
}

// The text of a QString of one character or surrogate pair.
char32_t codePoint(const QString& s)
{
    const QList<uint> u = s.toUcs4();
    return u.size() == 1 ? char32_t(u[0]) : 0;
}

} // namespace

QByteArray pdfFontName(const QRawFont& raw)
{
    // The PostScript name is record 6 of the font's name table, in UTF-16 (platforms 0 and 3)
    // or in single bytes (platform 1).
    const QByteArray t = raw.fontTable("name");
    const int count = be16(t, 2), strings = be16(t, 4);
    QByteArray single;
    for (int i = 0; i < count; ++i) {
        const qsizetype r = 6 + qsizetype(i) * 12;
        const int platformId = be16(t, r), nameId = be16(t, r + 6), length = be16(t, r + 8), offset = be16(t, r + 10);
        const qsizetype at = qsizetype(strings) + offset;
        if (nameId != 6 || at + length > t.size())
            continue;
        if (platformId == 0 || platformId == 3) {
            QString s;
            for (int k = 0; k + 1 < length; k += 2)
                s += QChar(be16(t, at + k));
            if (!s.isEmpty())
                return s.toLatin1().replace(' ', '_');
        } else if (platformId == 1 && single.isEmpty()) {
            single = t.mid(at, length);
        }
    }
    return single.replace(' ', '_');
}

std::map<QByteArray, PdfDrawnText::Face> PdfDrawnText::faces() const
{
    std::map<QByteArray, Face> out;
    QHash<QString, QByteArray> names; // family and style -> PDF font name
    auto note = [&](const QFont& font, const QString& text) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(1e6);
        layout.endLayout();
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            const QString ch = text.mid(i, n);
            const char32_t c = codePoint(ch);
            const QList<QGlyphRun> runs = c >= 0x20 && c != 0x7f ? layout.glyphRuns(int(i), int(n)) : QList<QGlyphRun>{};
            i += n;
            if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1)
                continue;
            const QRawFont raw = runs[0].rawFont();
            const QString key = raw.familyName() + u'\n' + raw.styleName();
            auto it = names.find(key);
            if (it == names.end())
                it = names.insert(key, pdfFontName(raw));
            if (it->isEmpty())
                continue;
            Face& face = out[*it];
            if (!face.raw.isValid())
                face.raw = raw;
            QString& chars = face.charsOfGlyph[runs[0].glyphIndexes()[0]];
            if (!chars.contains(ch))
                chars += ch;
        }
    };
    for (const FontTexts& f : fonts_) {
        QString ascii;
        for (size_t c = 0; c < f.ascii.size(); ++c)
            if (f.ascii.test(c))
                ascii += QChar(char16_t(c));
        if (!ascii.isEmpty())
            note(f.font, ascii);
        for (const QString& t : f.texts)
            note(f.font, t);
    }
    return out;
}

namespace {

// A character map of a PDF font (ToUnicode): each code with the hex digits of its UTF-16 text.
struct CharMap {
    QByteArray head; // up to the first mapping block
    QByteArray foot; // from after the last mapping block
    std::vector<std::pair<uint, QByteArray>> entries;
};

// The hex strings, brackets and words of a character map, in order.
struct Token {
    enum Kind { Hex, Open, Close, Word } kind;
    QByteArray text;
    qsizetype begin, end;
};

std::vector<Token> tokens(const QByteArray& s)
{
    std::vector<Token> out;
    for (qsizetype i = 0; i < s.size();) {
        const char c = s[i];
        if ((c == '<' || c == '>') && i + 1 < s.size() && s[i + 1] == c) {
            out.push_back({Token::Word, s.mid(i, 2), i, i + 2}); // a dictionary's bracket
            i += 2;
        } else if (c == '<') {
            const qsizetype e = s.indexOf('>', i);
            if (e < 0)
                return {};
            out.push_back({Token::Hex, s.mid(i + 1, e - i - 1).trimmed(), i, e + 1});
            i = e + 1;
        } else if (c == '[' || c == ']') {
            out.push_back({c == '[' ? Token::Open : Token::Close, {}, i, i + 1});
            ++i;
        } else if (c == '%') {
            while (i < s.size() && s[i] != '\n' && s[i] != '\r')
                ++i;
        } else if (QChar::isSpace(uchar(c))) {
            ++i;
        } else {
            qsizetype e = i;
            while (e < s.size() && !QChar::isSpace(uchar(s[e])) && s[e] != '<' && s[e] != '[' && s[e] != ']')
                ++e;
            if (e == i)
                e = i + 1;
            out.push_back({Token::Word, s.mid(i, e - i), i, e});
            i = e;
        }
    }
    return out;
}

// Adds `k` to the last UTF-16 unit of a hex text (a range's next character).
QByteArray stepped(const QByteArray& hex, uint k)
{
    QByteArray b = QByteArray::fromHex(hex);
    if (b.size() < 2)
        return hex;
    const uint last = ((uchar(b[b.size() - 2]) << 8) | uchar(b[b.size() - 1])) + k;
    b[b.size() - 2] = char((last >> 8) & 0xff);
    b[b.size() - 1] = char(last & 0xff);
    return b.toHex().toUpper();
}

std::optional<CharMap> parseCharMap(const QByteArray& s)
{
    const std::vector<Token> t = tokens(s);
    CharMap m;
    qsizetype first = -1, last = -1;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Word || (t[i].text != "beginbfchar" && t[i].text != "beginbfrange"))
            continue;
        const bool range = t[i].text == "beginbfrange";
        if (first < 0)
            first = i > 0 && t[i - 1].kind == Token::Word ? t[i - 1].begin : t[i].begin;
        size_t j = i + 1;
        for (;;) {
            if (j >= t.size())
                return std::nullopt;
            if (t[j].kind == Token::Word) {
                if (t[j].text != (range ? "endbfrange" : "endbfchar"))
                    return std::nullopt;
                break;
            }
            if (t[j].kind != Token::Hex)
                return std::nullopt;
            bool ok = false;
            const uint lo = t[j].text.toUInt(&ok, 16);
            if (!ok || j + 1 >= t.size())
                return std::nullopt;
            if (!range) {
                if (t[j + 1].kind != Token::Hex)
                    return std::nullopt;
                m.entries.emplace_back(lo, t[j + 1].text.toUpper());
                j += 2;
                continue;
            }
            const uint hi = t[j + 1].text.toUInt(&ok, 16);
            if (!ok || t[j + 1].kind != Token::Hex || hi < lo || j + 2 >= t.size())
                return std::nullopt;
            if (t[j + 2].kind == Token::Hex) {
                for (uint k = 0; k <= hi - lo; ++k)
                    m.entries.emplace_back(lo + k, stepped(t[j + 2].text, k));
                j += 3;
                continue;
            }
            if (t[j + 2].kind != Token::Open)
                return std::nullopt;
            j += 3;
            for (uint k = 0; j < t.size() && t[j].kind == Token::Hex; ++k, ++j)
                if (k <= hi - lo)
                    m.entries.emplace_back(lo + k, t[j].text.toUpper());
            if (j >= t.size() || t[j].kind != Token::Close)
                return std::nullopt;
            ++j;
        }
        last = t[j].end;
        i = j;
    }
    if (first < 0)
        return std::nullopt;
    m.head = s.left(first);
    m.foot = s.mid(last);
    return m;
}

QByteArray writeCharMap(const CharMap& m)
{
    QByteArray out = m.head;
    for (size_t i = 0; i < m.entries.size(); i += 100) {
        const size_t n = std::min<size_t>(100, m.entries.size() - i);
        out += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k)
            out += '<' + QByteArray::number(m.entries[k].first, 16).toUpper().rightJustified(4, '0') + "> <"
                   + m.entries[k].second + ">\n";
        out += "endbfchar\n";
    }
    return out + m.foot;
}

// Each code's text named by the character drawn with its glyph, where the map names another
// character of the same glyph. True when anything changed.
bool mendCharMap(CharMap& m, const PdfDrawnText::Face& face)
{
    bool changed = false;
    for (auto& [code, hex] : m.entries) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        QString named;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            named += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
        const char32_t c = codePoint(named);
        if (c == 0)
            continue;
        const QList<quint32> glyph = face.raw.glyphIndexesForString(named);
        if (glyph.size() != 1 || glyph[0] == 0)
            continue;
        const QString drawn = face.charsOfGlyph.value(glyph[0]);
        if (drawn.isEmpty() || drawn.contains(named))
            continue;
        const qsizetype n = drawn.at(0).isHighSurrogate() && drawn.size() > 1 ? 2 : 1;
        QByteArray out;
        for (const QChar u : drawn.left(n))
            out += QByteArray::number(u.unicode(), 16).toUpper().rightJustified(4, '0');
        hex = out;
        changed = true;
    }
    return changed;
}

// A number written after `at` (blanks first).
std::optional<qint64> numberAt(const QByteArray& s, qsizetype at)
{
    while (at < s.size() && QChar::isSpace(uchar(s[at])))
        ++at;
    qsizetype e = at;
    while (e < s.size() && s[e] >= '0' && s[e] <= '9')
        ++e;
    bool ok = false;
    const qint64 v = s.mid(at, e - at).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

struct XrefEntry {
    qint64 offset = 0;   // in the file
    qsizetype field = 0; // where its ten digits stand in the tail
    bool used = false;
};

struct Splice {
    qsizetype at, length;
    QByteArray bytes;
};

} // namespace

QByteArray mendPdfTextLayer(const QByteArray& tail, qint64 tailStart, const std::map<QByteArray, PdfDrawnText::Face>& faces)
{
    if (faces.empty())
        return tail;
    const qsizetype sx = tail.lastIndexOf("startxref");
    const std::optional<qint64> xref = sx < 0 ? std::nullopt : numberAt(tail, sx + 9);
    if (!xref || *xref < tailStart || !tail.mid(*xref - tailStart, 4).startsWith("xref"))
        return tail;

    // The cross-reference table: sections of "first count" lines, then 20-byte entries.
    std::map<int, XrefEntry> objects;
    qsizetype at = qsizetype(*xref - tailStart) + 4;
    for (;;) {
        while (at < tail.size() && QChar::isSpace(uchar(tail[at])))
            ++at;
        if (at >= tail.size() || tail.mid(at, 7) == "trailer")
            break;
        const qsizetype eol = tail.indexOf('\n', at);
        const QList<QByteArray> head = tail.mid(at, eol - at).simplified().split(' ');
        bool ok1 = false, ok2 = false;
        const int first = head.value(0).toInt(&ok1), count = head.value(1).toInt(&ok2);
        if (eol < 0 || head.size() != 2 || !ok1 || !ok2 || count < 0)
            return tail;
        at = eol + 1;
        for (int k = 0; k < count; ++k, at += 20) {
            if (at + 18 > tail.size())
                return tail;
            XrefEntry e;
            bool ok = false;
            e.offset = tail.mid(at, 10).toLongLong(&ok);
            e.field = at;
            e.used = tail[at + 17] == 'n';
            if (!ok)
                return tail;
            objects[first + k] = e;
        }
    }

    // The object at an entry, as far as its dictionary goes; empty outside the tail.
    auto objectAt = [&](int number) -> qsizetype {
        const auto it = objects.find(number);
        if (it == objects.end() || !it->second.used || it->second.offset < tailStart)
            return -1;
        const qsizetype rel = qsizetype(it->second.offset - tailStart);
        return tail.mid(rel, 32).startsWith(QByteArray::number(number) + ' ') ? rel : -1;
    };
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]()]+)"));
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+\\d+\\s+R"));
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)\\s*(?:/|>>)"));

    std::vector<Splice> splices;
    std::set<int> mended;
    for (const auto& [number, entry] : objects) {
        const qsizetype rel = objectAt(number);
        if (rel < 0)
            continue;
        QByteArray dict = tail.mid(rel, 4096);
        for (const char* end : {"endobj", "stream"})
            if (const qsizetype e = dict.indexOf(end); e >= 0)
                dict.truncate(e);
        if (!dict.contains("/Type0") || !dict.contains("/ToUnicode"))
            continue;
        const QString text = QString::fromLatin1(dict);
        const QRegularExpressionMatch name = baseFont.match(text), map = toUnicode.match(text);
        if (!name.hasMatch() || !map.hasMatch())
            continue;
        QByteArray fontName = name.captured(1).toLatin1();
        if (fontName.size() > 7 && fontName[6] == '+')
            fontName = fontName.mid(7); // a subset's tag
        const auto face = faces.find(fontName);
        const int mapNumber = map.captured(1).toInt();
        const qsizetype mapAt = objectAt(mapNumber);
        if (face == faces.end() || mapAt < 0 || mended.count(mapNumber))
            continue;
        // "N 0 obj << /Length L >> stream" with the map in plain text.
        const qsizetype streamWord = tail.indexOf("stream", mapAt);
        const QByteArray mapDict = tail.mid(mapAt, streamWord - mapAt);
        const QRegularExpressionMatch len = length.match(QString::fromLatin1(mapDict));
        if (streamWord < 0 || mapDict.contains("/Filter") || !len.hasMatch())
            continue;
        qsizetype data = streamWord + 6;
        if (tail.mid(data, 2) == "\r\n")
            data += 2;
        else if (data < tail.size() && tail[data] == '\n')
            ++data;
        const qsizetype dataLength = len.captured(1).toLongLong();
        const qsizetype endObj = tail.indexOf("endobj", data + dataLength);
        if (data + dataLength > tail.size() || endObj < 0 || !tail.mid(data + dataLength, endObj - data - dataLength).contains("endstream"))
            continue;
        std::optional<CharMap> cmap = parseCharMap(tail.mid(data, dataLength));
        if (!cmap || !mendCharMap(*cmap, face->second))
            continue;
        const QByteArray stream = writeCharMap(*cmap);
        QByteArray object = tail.mid(mapAt, tail.indexOf("obj", mapAt) + 3 - mapAt);
        object += "\n<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream\nendobj";
        splices.push_back({mapAt, endObj + 6 - mapAt, object});
        mended.insert(mapNumber);
    }
    if (splices.empty())
        return tail;

    // The tail with the new maps; every object after a changed one moves by the change.
    std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.at < b.at; });
    auto shift = [&](qsizetype rel) {
        qsizetype d = 0;
        for (const Splice& s : splices)
            if (s.at < rel)
                d += s.bytes.size() - s.length;
        return d;
    };
    QByteArray out;
    qsizetype from = 0;
    for (const Splice& s : splices) {
        out += tail.mid(from, s.at - from) + s.bytes;
        from = s.at + s.length;
    }
    out += tail.mid(from);
    for (const auto& [number, entry] : objects) {
        if (!entry.used || entry.offset < tailStart)
            continue;
        const qint64 moved = entry.offset + shift(qsizetype(entry.offset - tailStart));
        out.replace(entry.field + shift(entry.field), 10, QByteArray::number(moved).rightJustified(10, '0'));
    }
    const qsizetype newSx = out.lastIndexOf("startxref");
    qsizetype digits = newSx + 9;
    while (digits < out.size() && QChar::isSpace(uchar(out[digits])))
        ++digits;
    qsizetype digitsEnd = digits;
    while (digitsEnd < out.size() && out[digitsEnd] >= '0' && out[digitsEnd] <= '9')
        ++digitsEnd;
    out.replace(digits, digitsEnd - digits, QByteArray::number(*xref + shift(qsizetype(*xref - tailStart))));
    return out;
}

} // namespace platform
