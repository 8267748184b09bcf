/*
 * Writes launcher values as short texts and reads them back. The numeric readers all go through
 * scanNumbers, which delivers every number asked for or nothing, so a damaged text never yields a
 * half-filled rectangle, position or font. Captions are handled apart, by swapping line breaks for
 * a character that keeps the value on one line. The cut functions only limit length.
 */
#include "launcher/core/valueforms.h"

namespace kobrite {

QString formatColor(COLORREF c)
{
    // Six digits are padded with zeros and red is the low byte, so pure red is written as
    // 0x0000FF.
    return QString::asprintf("0x%06X", unsigned(c));
}

QString formatCaption(const QString& text)
{
    QString t = text;
    // The pair must go first: replacing the line feed alone would leave its carriage return in the
    // text. Reading back gives a plain line feed for either form.
    t.replace(QStringLiteral("\r\n"), QString(QChar(0x0B)));
    t.replace(u'\n', QChar(0x0B));
    return t;
}

QString parseCaption(const QString& value)
{
    QString t = value;
    t.replace(QChar(0x0B), u'\n');
    return t;
}

// n may be at most 13, the size of the array; slots from n on stay 0.
std::optional<std::array<std::int32_t, 13>> scanNumbers(const QString& value, int n)
{
    std::array<std::int32_t, 13> out{};
    int i = 0;
    const int len = int(value.size());
    for (int k = 0; k < n; ++k) {
        if (k > 0) {
            // The comma must follow the digits directly: "1, 2" parses, "1 ,2" does not.
            if (i >= len || value[i] != u',')
                return std::nullopt;
            ++i;
        }
        while (i < len && (value[i] == u' ' || value[i] == u'\t'))
            ++i;
        bool neg = false;
        if (i < len && (value[i] == u'-' || value[i] == u'+'))
            neg = value[i++] == u'-';
        const int start = i;
        qint64 v = 0;
        for (; i < len && value[i] >= u'0' && value[i] <= u'9'; ++i) {
            v = v * 10 + (value[i].unicode() - '0');
            // Checking after each digit keeps v far from 64-bit overflow. The limit is one above
            // INT32_MAX so that -2147483648 gets through; the check after the sign is applied
            // refuses a positive 2147483648.
            if (v > qint64(INT32_MAX) + 1)
                return std::nullopt; // out of a 32-bit number's reach: not a number here
        }
        if (i == start)
            return std::nullopt;
        v = neg ? -v : v;
        if (v > INT32_MAX || v < INT32_MIN)
            return std::nullopt;
        out[size_t(k)] = std::int32_t(v);
    }
    return out;
}

QString formatRect(const QRect& r)
{
    // The far corner is built from the width because QRect::right() is one less: left 10, top 20,
    // width 30, height 40 is written as "10,20,40,60".
    return QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top())
        .arg(r.left() + r.width()).arg(r.top() + r.height());
}

std::optional<QRect> parseRect(const QString& value)
{
    const auto n = scanNumbers(value, 4);
    if (!n)
        return std::nullopt;
    // Subtracting in 64 bits avoids overflow: left -1 and right 2147483647 differ by 2147483648,
    // which is then held to INT32_MAX. Corners in reverse order give a negative size, passed on as
    // it is.
    const qint64 w = qint64((*n)[2]) - (*n)[0];
    const qint64 h = qint64((*n)[3]) - (*n)[1];
    return QRect((*n)[0], (*n)[1], int(qBound(qint64(INT32_MIN), w, qint64(INT32_MAX))),
                 int(qBound(qint64(INT32_MIN), h, qint64(INT32_MAX))));
}

QString formatPosition(const QPoint& p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

std::optional<QPoint> parsePosition(const QString& value)
{
    const auto n = scanNumbers(value, 2);
    if (!n)
        return std::nullopt;
    return QPoint((*n)[0], (*n)[1]);
}

QString formatLogFont(const LOGFONT& lf)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13")
        .arg(lf.lfHeight).arg(lf.lfWidth).arg(lf.lfEscapement).arg(lf.lfOrientation)
        .arg(lf.lfWeight).arg(lf.lfItalic).arg(lf.lfUnderline).arg(lf.lfStrikeOut)
        .arg(lf.lfCharSet).arg(lf.lfOutPrecision).arg(lf.lfClipPrecision).arg(lf.lfQuality)
        .arg(lf.lfPitchAndFamily);
}

std::optional<LOGFONT> parseLogFont(const QString& value, const LOGFONT& base)
{
    const auto n = scanNumbers(value, 13);
    if (!n)
        return std::nullopt;
    // Starting from base carries over the face name, which is not among the numbers.
    LOGFONT lf = base;
    const auto& v = *n;
    lf.lfHeight = v[0];
    lf.lfWidth = v[1];
    lf.lfEscapement = v[2];
    lf.lfOrientation = v[3];
    lf.lfWeight = v[4];
    // The last eight are single bytes in the font record.
    lf.lfItalic = std::uint8_t(v[5]);
    lf.lfUnderline = std::uint8_t(v[6]);
    lf.lfStrikeOut = std::uint8_t(v[7]);
    // The conversion keeps the low eight bits instead of refusing the text: 128 stays 128, 256
    // becomes 0 and -1 becomes 255.
    lf.lfCharSet = std::uint8_t(v[8]);
    lf.lfOutPrecision = std::uint8_t(v[9]);
    lf.lfClipPrecision = std::uint8_t(v[10]);
    lf.lfQuality = std::uint8_t(v[11]);
    lf.lfPitchAndFamily = std::uint8_t(v[12]);
    return lf;
}

// Lengths count UTF-16 units, so a character outside the basic plane uses two.
QString cutFaceName(const QString& face) { return face.left(kMaxFaceName); }
QString cutPath(const QString& path) { return path.left(kMaxPath); }

} // namespace kobrite
