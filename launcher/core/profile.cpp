#include "launcher/core/profile.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <QStringDecoder>
#include <algorithm>
#include <iconv.h>
#include <optional>

namespace kobrite {

namespace {

// Converts CP932 text; nothing when a byte sequence is not CP932.
class Cp932 {
public:
    Cp932() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~Cp932()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Cp932(const Cp932&) = delete;
    Cp932& operator=(const Cp932&) = delete;

    std::optional<QString> decode(const QByteArray& bytes)
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        QByteArray out;
        out.resize(bytes.size() * 3 + 16);
        char* in = const_cast<char*>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        char* o = out.data();
        size_t outLeft = size_t(out.size());
        if (iconv(cd_, &in, &inLeft, &o, &outLeft) == size_t(-1) || inLeft != 0)
            return std::nullopt;
        out.resize(o - out.data());
        return QString::fromUtf8(out);
    }

private:
    iconv_t cd_;
};

// Bytes of `line` in well-formed UTF-8 sequences of two bytes or more, and bytes that are in
// none (a sequence cut short counts each of its bytes).
struct Utf8Count {
    qsizetype multiByte = 0;
    qsizetype invalid = 0;
};

Utf8Count countUtf8(const QByteArray& line)
{
    Utf8Count c;
    const auto* p = reinterpret_cast<const unsigned char*>(line.constData());
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            lo = b == 0xE0 ? 0xA0 : 0x80;
            hi = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            lo = b == 0xF0 ? 0x90 : 0x80;
            hi = b == 0xF4 ? 0x8F : 0xBF;
        }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char t = p[i + k];
            ok = k == 1 ? (t >= lo && t <= hi) : (t >= 0x80 && t <= 0xBF);
        }
        if (ok) {
            c.multiByte += len;
            i += len;
        } else {
            ++c.invalid;
            ++i;
        }
    }
    return c;
}

// Whether `line` is good UTF-8 up to a character cut short at its end (a file cut there).
bool cutInsideCharacter(const QByteArray& line)
{
    const qsizetype n = line.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto b = static_cast<unsigned char>(line.at(n - back));
        if (b >= 0x80 && b <= 0xBF)
            continue; // a continuation byte: the lead lies further back
        const int len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (len <= back)
            return false;
        // The cut sequence must be the start of a character: completed, it is good UTF-8.
        QByteArray whole = line.mid(n - back);
        if (back == 1) // the second byte's range is narrower after E0 and F0
            whole.append(char(b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80));
        while (whole.size() < len)
            whole.append(char(0x80));
        return countUtf8(line.left(n - back)).invalid == 0 && countUtf8(whole).invalid == 0;
    }
    return false;
}

// One line's text, in the encoding it is in: UTF-8 when it is; else, when it is UTF-8 cut inside
// its last character, or most of its non-ASCII bytes are good UTF-8 (a stray byte of another code
// page), UTF-8 with a replacement character for each bad byte; else CP932 when it reads as
// CP932; else UTF-8 with replacement characters. Sets `exact` when the text's UTF-8 is `line`.
QString decodeLine(const QByteArray& line, Cp932& cp932, bool& exact)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(line);
    exact = !utf8.hasError();
    if (exact)
        return text;
    const Utf8Count c = countUtf8(line);
    if (c.multiByte <= c.invalid && !cutInsideCharacter(line)) {
        if (std::optional<QString> sjis = cp932.decode(line))
            return *sjis;
    }
    return text;
}

// The byte-order marks of encodings other than UTF-8, longest first where one begins another.
struct ForeignMark {
    QByteArrayView bytes;
    const char* name;
};
constexpr ForeignMark kForeignMarks[] = {
    {QByteArrayView("\xFF\xFE\x00\x00", 4), "UTF-32 LE"}, {QByteArrayView("\x00\x00\xFE\xFF", 4), "UTF-32 BE"},
    {QByteArrayView("\xFF\xFE", 2), "UTF-16 LE"},         {QByteArrayView("\xFE\xFF", 2), "UTF-16 BE"},
    {QByteArrayView("\xDD\x73\x66\x73", 4), "UTF-EBCDIC"}, {QByteArrayView("\x84\x31\x95\x33", 4), "GB18030"},
    {QByteArrayView("\xF7\x64\x4C", 3), "UTF-1"},         {QByteArrayView("\x0E\xFE\xFF", 3), "SCSU"},
    {QByteArrayView("\xFB\xEE\x28", 3), "BOCU-1"},
};

// How many lines of `bytes`, read in code units of `width` bytes (1, 2 or 4) in the given byte
// order, are key lines of a menu: a section header "[Name]" or a key "Name=", with the name in
// ASCII letters, digits and "_" and blanks around. Every menu has them, whatever the language of
// its texts, and only the right reading gives them: read in another width or byte order their
// characters fall apart or run together.
qsizetype keyLines(const QByteArray& bytes, int width, bool bigEndian)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype units = bytes.size() / width;
    auto unit = [&](qsizetype i) {
        char32_t u = 0;
        for (int k = 0; k < width; ++k)
            u |= char32_t(p[i * width + k]) << (8 * (bigEndian ? width - 1 - k : k));
        return u;
    };
    auto isName = [](char32_t u) {
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
    };
    auto isBlank = [](char32_t u) { return u == ' ' || u == '\t' || u == '\r'; };
    qsizetype count = 0;
    for (qsizetype from = 0; from < units;) {
        qsizetype end = from;
        while (end < units && unit(end) != '\n')
            ++end;
        qsizetype i = from;
        while (i < end && isBlank(unit(i)))
            ++i;
        const bool header = i < end && unit(i) == '[';
        if (header)
            ++i;
        const qsizetype name = i;
        while (i < end && isName(unit(i)))
            ++i;
        bool key = i > name;
        if (key && header) {
            key = i < end && unit(i) == ']';
            for (++i; key && i < end; ++i)
                key = isBlank(unit(i));
        } else if (key) {
            while (i < end && isBlank(unit(i)))
                ++i;
            key = i < end && unit(i) == '=';
        }
        count += key;
        from = end + 1;
    }
    return count;
}

// The wide encoding of a file with no byte-order mark, or none. No menu text in UTF-8 or CP932
// holds a NUL, while UTF-16 and UTF-32 text of ASCII has one in every character. The reading
// that gives the most key lines tells the encoding, so a menu whose texts are Japanese (no NUL
// in their characters) is told as well as one of ASCII, and a stray NUL in a text leaves it
// text. Where no reading gives a key line, the places of the NULs tell it: UTF-16 (UTF-32) text
// of ASCII has one at every second byte (at three bytes in four), on the side of each character
// its byte order puts the high byte; most of those bytes are NUL and few of the others, and a
// file of nothing but NULs is not told as wide.
const char* unmarkedWideEncoding(const QByteArray& bytes)
{
    if (!bytes.contains('\0'))
        return nullptr;
    const struct {
        const char* name;
        int width;
        bool bigEndian;
    } readings[] = {{"UTF-32 LE", 4, false}, {"UTF-32 BE", 4, true}, {"UTF-16 LE", 2, false}, {"UTF-16 BE", 2, true}};
    const char* best = nullptr;
    qsizetype most = keyLines(bytes, 1, false);
    const bool anyKeyLine = most > 0;
    for (const auto& r : readings)
        if (const qsizetype n = keyLines(bytes, r.width, r.bigEndian); n > most) {
            best = r.name;
            most = n;
        }
    if (best || anyKeyLine)
        return best;
    qsizetype nul[4] = {}, all[4] = {};
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        ++all[i % 4];
        if (bytes[i] == '\0')
            ++nul[i % 4];
    }
    // Whether most of the bytes at place k of each four are NUL, or few of them.
    auto mostNul = [&](int k) { return 2 * nul[k] > all[k]; };
    auto few = [&](int k) { return all[k] > 0 && 4 * nul[k] < all[k]; };
    if (mostNul(2) && mostNul(3) && few(0))
        return "UTF-32 LE";
    if (mostNul(0) && mostNul(1) && few(3))
        return "UTF-32 BE";
    if (mostNul(1) && mostNul(3) && few(0) && few(2))
        return "UTF-16 LE";
    if (mostNul(0) && mostNul(2) && few(1) && few(3))
        return "UTF-16 BE";
    return nullptr;
}

QString stripQuotes(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QString valueOf(const QString& line) { return stripQuotes(line.mid(line.indexOf(u'=') + 1)); }

} // namespace

ProfileFile::Line ProfileFile::parseLine(const QString& text) const
{
    Line l;
    l.text = text;
    l.eol = lineEnd_;
    const QString t = text.trimmed();
    if (!t.startsWith(u';') && !t.startsWith(u'[')) {
        int eq = t.indexOf(u'=');
        if (eq > 0) {
            l.isKey = true;
            l.key = t.left(eq).trimmed();
        }
    }
    return l;
}

void ProfileFile::load()
{
    QFile f(path_);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    loadBytes(bytes);
}

int ProfileFile::addSection(const QString& name)
{
    Section s;
    s.name = name;
    s.hasHeader = true;
    s.header = parseLine(u'[' + name + u']');
    sections_.append(s);
    const int at = int(sections_.size()) - 1;
    sectionIndex_.insert(folded(name), at); // a later section of the same name never wins
    return at;
}

void ProfileFile::loadBytes(const QByteArray& bytes)
{
    sections_.clear();
    sectionIndex_.clear();
    dirty_ = false;
    sections_.append(Section()); // the lines before the first header
    foreign_.clear();
    foreignMarked_ = false;
    for (const ForeignMark& m : kForeignMarks)
        if (bytes.startsWith(m.bytes)) {
            foreign_ = QString::fromLatin1(m.name);
            foreignMarked_ = true;
            break;
        }
    if (foreign_.isEmpty())
        if (const char* wide = unmarkedWideEncoding(bytes))
            foreign_ = QString::fromLatin1(wide);
    if (!foreign_.isEmpty()) {
        bom_.clear();
        rebuildIndex();
        return;
    }
    qsizetype from = 0;
    while (bytes.mid(from, 3) == "\xEF\xBB\xBF")
        from += 3;
    bom_ = bytes.left(from);
    lineEnd_ = LineEnd::CrLf;
    bool firstEnd = true;
    Cp932 cp932;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > from && bytes.at(end - 1) == '\r')
            --end;
        const QByteArray raw = bytes.mid(from, end - from);
        // LF, CR LF, or a CR the file stops on: each line keeps its own, and lines the close
        // adds take the first line's.
        const LineEnd eol = next - end == 2 ? LineEnd::CrLf
                            : next == end   ? LineEnd::None
                            : bytes.at(end) == '\n' ? LineEnd::Lf : LineEnd::Cr;
        if (firstEnd && eol != LineEnd::None) {
            lineEnd_ = eol == LineEnd::Cr ? LineEnd::CrLf : eol;
            firstEnd = false;
        }
        from = next;
        bool exact = false;
        Line l = parseLine(decodeLine(raw, cp932, exact));
        l.eol = eol;
        if (!exact)
            l.raw = raw;
        const QString t = l.text.trimmed();
        if (t.startsWith(u'[')) {
            const int close = int(t.indexOf(u']'));
            Section s;
            s.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
            s.hasHeader = true;
            s.header = l;
            sections_.append(s);
            continue;
        }
        sections_.last().lines.append(l);
    }
    rebuildIndex();
}

void ProfileFile::rebuildIndex()
{
    sectionIndex_.clear();
    // The first section of a name wins.
    for (int i = int(sections_.size()) - 1; i >= 1; --i)
        sectionIndex_.insert(folded(sections_[i].name), i);
}

void ProfileFile::renumberSections(const QString& prefix, const QList<int>& numbers, int first)
{
    auto rename = [this](int s, const QString& name) {
        Section& sec = sections_[s];
        const LineEnd eol = sec.header.eol;
        sec.name = name;
        sec.header = parseLine(u'[' + name + u']');
        sec.header.eol = eol;
        sectionIndex_.insert(folded(name), s);
    };
    bool changed = false;
    for (int j = 0; j < numbers.size(); ++j) {
        const QString from = prefix + QString::number(numbers[j]);
        const QString to = prefix + QString::number(first + j);
        const int a = findSection(from);
        if (a < 0 || from == to)
            continue;
        const int b = findSection(to);
        sectionIndex_.remove(folded(from));
        rename(a, to);
        if (b >= 0)
            rename(b, from);
        changed = true;
    }
    if (changed) {
        rebuildIndex(); // a name written twice in the file: its first section wins again
        dirty_ = true;
    }
}

int ProfileFile::findSection(const QString& section) const { return sectionIndex_.value(folded(section), -1); }

int ProfileFile::findKey(int s, const QString& key) const
{
    const QList<Line>& lines = sections_[s].lines;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].isKey && lines[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ProfileFile::hasKey(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QList<int> ProfileFile::sectionNumbers(const QString& prefix) const
{
    QList<int> numbers;
    const QString p = folded(prefix);
    for (auto it = sectionIndex_.cbegin(); it != sectionIndex_.cend(); ++it) {
        const QString& name = it.key();
        if (!name.startsWith(p) || name.size() == p.size())
            continue;
        const QStringView digits = QStringView(name).mid(p.size());
        if (digits.size() > 1 && digits.front() == u'0')
            continue;
        bool ok = false;
        const int n = digits.toInt(&ok);
        if (ok && n >= 0 && QString::number(n) == digits)
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QString ProfileFile::GetProfileString(const QString& section, const QString& key,
                                      const QString& def) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return def.left(kMaxValue);
    return valueOf(sections_[s].lines[k].text).left(kMaxValue);
}

namespace {
// The integer reader's number: optional sign, then "0x" hexadecimal or decimal digits up to the
// first other character; the magnitude as the 32-bit reader wraps it, and as written (held at
// 2^32, past which any 32-bit reading wraps).
struct ProfileNumber {
    bool negative = false;
    quint32 wrapped = 0;
    quint64 written = 0;
};

ProfileNumber readProfileNumber(const QString& text)
{
    constexpr quint64 kBeyond = quint64(1) << 32;
    const QString t = text.trimmed();
    ProfileNumber n;
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        n.negative = t[i++] == u'-';
    const bool hex = i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X');
    if (hex)
        i += 2;
    const quint32 base = hex ? 16u : 10u;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        const int d = c >= u'0' && c <= u'9'          ? c - u'0'
                      : hex && c >= u'a' && c <= u'f' ? c - u'a' + 10
                      : hex && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                      : -1;
        if (d < 0)
            break;
        n.wrapped = n.wrapped * base + quint32(d); // wraps like the 32-bit reader it stands for
        n.written = std::min(n.written * base + quint64(d), kBeyond);
    }
    return n;
}
} // namespace

int ProfileFile::parseProfileInt(const QString& text)
{
    const ProfileNumber n = readProfileNumber(text);
    return int(n.negative ? 0u - n.wrapped : n.wrapped);
}

bool ProfileFile::holdsProfileInt(const QString& text)
{
    const ProfileNumber n = readProfileNumber(text);
    return n.negative ? n.written <= quint64(1) << 31 : n.written <= (quint64(1) << 31) - 1;
}

int ProfileFile::GetProfileInt(const QString& section, const QString& key, int def) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return def;
    return parseProfileInt(valueOf(sections_[s].lines[k].text));
}

void ProfileFile::WriteProfileString(const QString& section, const QString& key,
                                     const QString& value)
{
    int s = findSection(section);
    if (value.isNull()) {
        const int k = s < 0 ? -1 : findKey(s, key);
        if (k >= 0) {
            sections_[s].lines.removeAt(k);
            dirty_ = true;
        }
        return;
    }
    // A line break inside a value would split it into lines of its own (and new keys).
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    if (s < 0)
        s = addSection(section);
    QList<Line>& lines = sections_[s].lines;
    const int k = findKey(s, key);
    if (k >= 0) {
        // A value written as it was read keeps its line, bytes, quotes and blanks as they are;
        // so does a longer one written as it was handed out, cut at kMaxValue.
        const QString stored = valueOf(lines[k].text);
        if (stored == v || (stored.size() > kMaxValue && v.size() == kMaxValue && stored.startsWith(v)))
            return;
        // Keep the spelling the file already uses for the key, and the line's end.
        const LineEnd eol = lines[k].eol;
        lines[k] = parseLine(lines[k].key + u'=' + v);
        lines[k].eol = eol;
        dirty_ = true;
        return;
    }
    // A new key goes after the last non-blank line of its section.
    int at = int(lines.size());
    while (at > 0 && lines[at - 1].text.trimmed().isEmpty())
        --at;
    Line l;
    l.text = key + u'=' + v;
    l.eol = lineEnd_;
    l.isKey = true;
    l.key = key;
    lines.insert(at, l);
    dirty_ = true;
}

void ProfileFile::WriteProfileInt(const QString& section, const QString& key, int value)
{
    WriteProfileString(section, key, QString::number(value));
}

QByteArrayView ProfileFile::endBytes(LineEnd e)
{
    switch (e) {
    case LineEnd::None: break;
    case LineEnd::Lf: return "\n";
    case LineEnd::CrLf: return "\r\n";
    case LineEnd::Cr: return "\r";
    }
    return {};
}

QByteArray ProfileFile::toBytes() const
{
    QByteArray out = bom_;
    // Only a last line read without an end has none; a line written after it ends it.
    bool open = false;
    auto put = [&](const Line& l) {
        if (open)
            out += endBytes(lineEnd_);
        out += l.raw.isNull() ? l.text.toUtf8() : l.raw;
        out += endBytes(l.eol);
        open = l.eol == LineEnd::None;
    };
    for (const Section& s : sections_) {
        if (s.hasHeader)
            put(s.header);
        for (const Line& l : s.lines)
            put(l);
    }
    return out;
}

bool ProfileFile::save(QString* error) const
{
    if (!foreign_.isEmpty()) {
        // Lines appended in UTF-8 would leave a file of two encodings.
        if (error)
            *error = foreign_;
        return false;
    }
    QSaveFile f(path_);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("write error") : why;
        f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail(f.errorString());
    // The system's reason when a call set one (the file's own text is often "Unknown error").
    auto reason = [&f](int e) { return e != 0 ? QString::fromLocal8Bit(std::strerror(e)) : f.errorString(); };
    const QByteArray bytes = toBytes();
    errno = 0;
    if (f.write(bytes) != bytes.size())
        return fail(reason(errno));
    // The save file's commit does not see a failure of its own final flush (a full disk shows
    // there): flush and sync here and look at both.
    errno = 0;
    if (!f.flush() || f.error() != QFileDevice::NoError)
        return fail(reason(errno));
    if (f.handle() >= 0 && ::fsync(f.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace kobrite
