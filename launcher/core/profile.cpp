#include "launcher/core/profile.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <QStringDecoder>
#include <iconv.h>

namespace kobrite {

namespace {

QString fromCp932(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    QByteArray out;
    out.resize(bytes.size() * 3 + 16);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1))
            break;
        // A byte that is not CP932 becomes U+FFFD; reading goes on after it.
        if (errno == E2BIG || outLeft < 3)
            break;
        *o++ = char(0xEF); *o++ = char(0xBF); *o++ = char(0xBD);
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    out.resize(o - out.data());
    return QString::fromUtf8(out);
}

QString stripQuotes(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

QString decodeProfileText(const QByteArray& bytes)
{
    QByteArray b = bytes;
    while (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(b);
    if (!utf8.hasError())
        return text;
    return fromCp932(b);
}

ProfileFile::Line ProfileFile::parseLine(const QString& text)
{
    Line l;
    l.text = text;
    const QString t = text.trimmed();
    if (t.startsWith(u'[')) {
        int end = t.indexOf(u']');
        l.isSection = true;
        l.section = (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
    } else if (!t.startsWith(u';')) {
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

void ProfileFile::loadBytes(const QByteArray& bytes)
{
    lines_.clear();
    dirty_ = false;
    const QString text = decodeProfileText(bytes);
    if (text.isEmpty())
        return;
    const QStringList raw = text.split(u'\n');
    for (int i = 0; i < raw.size(); ++i) {
        QString line = raw[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The text after the last line break is not a line of its own.
        if (i == raw.size() - 1 && line.isEmpty())
            break;
        lines_.append(parseLine(line));
    }
}

int ProfileFile::findSection(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].isSection && lines_[i].section.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ProfileFile::sectionEnd(int s) const
{
    int i = s + 1;
    while (i < lines_.size() && !lines_[i].isSection)
        ++i;
    return i;
}

int ProfileFile::findKey(int s, const QString& key) const
{
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i)
        if (lines_[i].isKey && lines_[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ProfileFile::hasKey(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString ProfileFile::GetProfileString(const QString& section, const QString& key,
                                      const QString& def) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return def.left(kMaxValue);
    const QString& t = lines_[k].text;
    return stripQuotes(t.mid(t.indexOf(u'=') + 1)).left(kMaxValue);
}

int ProfileFile::parseProfileInt(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        neg = t[i++] == u'-';
    quint32 v = 0;
    if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        i += 2;
        for (; i < t.size(); ++i) {
            const int d = QChar(t[i]).isDigit() && t[i].unicode() < 128 ? t[i].unicode() - '0'
                        : (t[i] >= u'a' && t[i] <= u'f') ? t[i].unicode() - 'a' + 10
                        : (t[i] >= u'A' && t[i] <= u'F') ? t[i].unicode() - 'A' + 10 : -1;
            if (d < 0)
                break;
            v = v * 16u + quint32(d); // wraps like the 32-bit reader it stands for
        }
    } else {
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
            v = v * 10u + quint32(t[i].unicode() - '0');
    }
    if (neg)
        v = 0u - v;
    return int(v);
}

int ProfileFile::GetProfileInt(const QString& section, const QString& key, int def) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return def;
    const QString& t = lines_[k].text;
    return parseProfileInt(stripQuotes(t.mid(t.indexOf(u'=') + 1)));
}

void ProfileFile::WriteProfileString(const QString& section, const QString& key,
                                     const QString& value)
{
    int s = findSection(section);
    if (value.isNull()) {
        const int k = s < 0 ? -1 : findKey(s, key);
        if (k >= 0) {
            lines_.removeAt(k);
            dirty_ = true;
        }
        return;
    }
    // A line break inside a value would split it into lines of its own (and new keys).
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    if (s < 0) {
        lines_.append(parseLine(u'[' + section + u']'));
        s = lines_.size() - 1;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        // Keep the spelling the file already uses for the key.
        const QString line = lines_[k].key + u'=' + v;
        if (lines_[k].text != line) {
            lines_[k] = parseLine(line);
            dirty_ = true;
        }
        return;
    }
    // A new key goes after the last non-blank line of its section.
    int at = sectionEnd(s);
    while (at > s + 1 && lines_[at - 1].text.trimmed().isEmpty())
        --at;
    Line l;
    l.text = key + u'=' + v;
    l.isKey = true;
    l.key = key;
    lines_.insert(at, l);
    dirty_ = true;
}

void ProfileFile::WriteProfileInt(const QString& section, const QString& key, int value)
{
    WriteProfileString(section, key, QString::number(value));
}

QByteArray ProfileFile::toBytes() const
{
    QByteArray out;
    for (const Line& l : lines_) {
        out += l.text.toUtf8();
        out += "\r\n";
    }
    return out;
}

bool ProfileFile::save(QString* error) const
{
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
