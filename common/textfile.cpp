/*
 * Reads and writes settings text as lists of lines and parses the values in them. Reading accepts
 * mixed line ends, while writing produces CR LF throughout. Failures come back as nullopt or
 * false, and the caller chooses the default.
 */
#include "common/textfile.h"

#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace settingsio {

void TouchFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.close();
}

std::optional<QStringList> ReadLines(const QString& path)
{
    const auto data = platform::readWholeFile(path);
    if (!data)
        return std::nullopt;
    QString text = QString::fromUtf8(*data);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\r\nb\r\n" splits into "a", "b" and an empty piece, which is dropped here; an empty file
    // therefore gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

bool WriteLines(const QString& path, const QStringList& lines, QString* error)
{
    QByteArray out;
    for (const QString& l : lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    return platform::writeFileAtomic(path, out, error);
}

QString TrimBlanks(const QString& s)
{
    // Only spaces are removed; tabs stay.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

bool ParseLong(const QString& text, int& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (ok) {
        out = v;
        return true;
    }
    // Reached by fractions and exponents: "12.5" gives 12, "13.5" gives 14 and "1e3" gives 1000.
    const double d = t.toDouble(&ok); // C locale: "12.5"
    if (!ok || !std::isfinite(d))
        return false;
    const double r = std::nearbyint(d);
    // Checked before the cast, because converting a double outside the range of int is undefined.
    // On failure `out` is untouched.
    if (r < double(std::numeric_limits<int>::min()) || r > double(std::numeric_limits<int>::max()))
        return false;
    out = int(r);
    return true;
}

} // namespace settingsio
