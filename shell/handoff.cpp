// Readers of the second start's hand-off files (the writers are in startup.cpp).
#include "platform/files.h"
#include "common/globals.h"
#include "shell/startup.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace MainSUB {

namespace {

// Lines of a text file ended by CR LF (a lone CR or LF also ends a line); no empty line after
// the last line end.
QStringList fileLines(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The key=value rule of both files: each line is trimmed, the key is the text before the first
// "=", the value the text after it; a line without "=" repeats the line before it.
struct KeyValueLines {
    QString key, value;
    void take(const QString& line)
    {
        const QString t = line.trimmed();
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq < 0)
            return;
        key = t.left(eq).trimmed();
        value = t.mid(eq + 1).trimmed();
    }
};

struct BadLine : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
T number(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw BadLine("a number that cannot be read");
    return T(v);
}

} // namespace

std::optional<int64_t> FixedPointFromText(const QString& text)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = loc.toDouble(text, &ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 9.0e14)
        return std::nullopt;
    return int64_t(std::nearbyint(v * 10000.0));
}

int16_t ReadTrendHandOff()
{
    const auto bytes = platform::readWholeFile(G.AppFolders[4] + QLatin1String("D_Click.ini"));
    if (!bytes || bytes->isEmpty())
        return 0;
    const QStringList lines = fileLines(*bytes);
    try {
        KeyValueLines kv;
        int32_t count = -1;
        int i = 0;
        auto entry = [&]() -> size_t {
            if (i < 1 || i > count)
                throw BadLine("no file entry");
            return size_t(i - 1);
        };
        for (const QString& line : lines) {
            kv.take(line);
            if (kv.key == QLatin1String("FILECOUNT")) {
                const int32_t n = number<int32_t>(kv.value);
                // A file holds a line per name at least: a larger count is damage, not a list.
                if (n <= 0 || n > lines.size())
                    return 0;
                count = n;
                G.OpenFileCount = n;
                G.OpenFileNames = QStringList(n);
                G.OpenFileStarts.assign(size_t(n), 0);
                G.OpenFileStartMsecs.assign(size_t(n), 0);
            } else if (kv.key == QLatin1String("FILETYPE")) {
                G.OpenFileType = number<int16_t>(kv.value);
            } else if (kv.key == QLatin1String("INTVAL")) {
                G.OpenFileInterval = number<int32_t>(kv.value);
            } else if (kv.key == QLatin1String("NAME")) {
                ++i;
                G.OpenFileNames[qsizetype(entry())] = kv.value;
            } else if (kv.key == QLatin1String("START")) {
                const auto v = FixedPointFromText(kv.value);
                if (!v)
                    throw BadLine("a start that cannot be read");
                G.OpenFileStarts[entry()] = *v;
            } else if (kv.key == QLatin1String("STARTMSEC")) {
                G.OpenFileStartMsecs[entry()] = number<int16_t>(kv.value);
            }
        }
        return -1;
    } catch (const BadLine&) {
        return 0;
    }
}

int16_t ReadAuditHandOff()
{
    const QString path = G.AppFolders[4] + QLatin1String("AuditDoubleClick.ini");
    const auto bytes = platform::readWholeFile(path);
    if (!bytes)
        throw std::runtime_error("the audit hand-off file cannot be read");
    const QStringList lines = fileLines(*bytes);
    KeyValueLines kv;
    int32_t count = -1;
    int i = 0;
    for (const QString& line : lines) {
        kv.take(line);
        const QString key = kv.key.toUpper();
        if (key == QLatin1String("FILECOUNT")) {
            const int32_t n = number<int32_t>(kv.value);
            if (n <= 0)
                return 0;
            if (n > lines.size())
                throw BadLine("more audit files counted than the file holds");
            count = n;
            G.AuditFileCount = n;
            G.AuditFileNames = QStringList(n);
        } else if (key == QLatin1String("NAME")) {
            if (++i > count)
                throw BadLine("an audit file name outside the count");
            G.AuditFileNames[i - 1] = kv.value;
        }
    }
    return -1;
}

} // namespace MainSUB
