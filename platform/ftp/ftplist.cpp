/*
 * Turns the raw bytes of a folder listing into entries with a name, size, date and link or folder
 * flag. The listing is cut at newlines, and each line is tried first as a Unix long line, then as
 * an MS-DOS one. Both parsers split off a limited number of leading tokens, check them strictly,
 * and take the name from the untouched rest of the line, so blanks inside names survive. A line
 * that fails a check yields no entry and does not stop the lines after it. There is no shared
 * state; the current date comes in as a parameter.
 */
#include "platform/ftp/ftplist.h"

#include <cstring>
#include <limits>

namespace platform::ftp {
namespace {

// Half-open byte range [begin, end) into the line it was cut from.
struct Token {
    int begin;
    int end;
};

// Stops once maxTokens are found, so the last token may be just the first word of a name with
// blanks.
std::vector<Token> tokenize(const QByteArray& line, int maxTokens)
{
    std::vector<Token> t;
    int i = 0;
    const int n = line.size();
    while (i < n && int(t.size()) < maxTokens) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        const int b = i;
        while (i < n && line[i] != ' ' && line[i] != '\t')
            ++i;
        t.push_back({b, i});
    }
    return t;
}

QByteArray tok(const QByteArray& line, const Token& t) { return line.mid(t.begin, t.end - t.begin); }

bool allDigits(const QByteArray& s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Non-negative 64-bit number; false on overflow or anything but digits.
bool parseSize(const QByteArray& s, qint64& out)
{
    // The largest qint64 has 19 digits, and 19 digits fit an unsigned 64-bit value, so the range
    // check below sees the true number.
    if (!allDigits(s) || s.size() > 19)
        return false;
    bool ok = false;
    const qulonglong v = s.toULongLong(&ok);
    if (!ok || v > qulonglong(std::numeric_limits<qint64>::max()))
        return false;
    out = qint64(v);
    return true;
}

// 1 to 12 whatever the letter case, 0 for anything else.
int monthOf(const QByteArray& s)
{
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    if (s.size() != 3)
        return 0;
    const QByteArray l = s.toLower();
    for (int m = 0; m < 12; ++m)
        if (l == names[m])
            return m + 1;
    return 0;
}

// The rest of the line after a token and the single blank run that follows it.
QByteArray restAfter(const QByteArray& line, const Token& t)
{
    int i = t.end;
    const int n = line.size();
    // One separator run; names may start with blanks only on servers that pad with exactly one,
    // which no recorder does.
    while (i < n && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return line.mid(i);
}

bool parseUnix(const QByteArray& line, const QDate& today, ListEntry& out)
{
    // Nine tokens reach the first word of the name when link count, owner and group are all
    // present; six is the least: permissions, size, month, day, time or year, name.
    const auto t = tokenize(line, 9);
    if (t.size() < 6)
        return false;
    const QByteArray perms = tok(line, t[0]);
    if (perms.size() < 10 || !std::strchr("-dlbcpsD", perms[0]))
        return false;
    // Characters past the tenth are not checked, so a trailing "+" passes.
    for (int i = 1; i < 10; ++i)
        if (!std::strchr("-rwxsStTlL", perms[i]))
            return false;
    // The month sits after the size; owner and group may be missing.
    for (size_t m = 2; m + 2 < t.size(); ++m) {
        // An owner called "may" is tried as a month too. In "-rw-r--r-- 1 may users 512 Mar 4
        // 12:30 a.txt" it fails because "users" is no day, and the loop goes on to "Mar".
        const int month = monthOf(tok(line, t[m]));
        if (!month)
            continue;
        qint64 size = 0;
        if (!parseSize(tok(line, t[m - 1]), size))
            continue;
        const QByteArray day = tok(line, t[m + 1]);
        const QByteArray third = tok(line, t[m + 2]);
        if (!allDigits(day) || day.size() > 2)
            continue;
        const int d = day.toInt();
        QDateTime when;
        if (third.size() == 4 && allDigits(third)) {
            const QDate date(third.toInt(), month, d);
            if (!date.isValid())
                continue;
            when = QDateTime(date, QTime(0, 0), Qt::UTC);
        } else if (third.size() == 5 && third[2] == ':' && allDigits(third.left(2)) && allDigits(third.mid(3))) {
            const QTime time(third.left(2).toInt(), third.mid(3).toInt());
            if (!time.isValid())
                continue;
            int year = today.year();
            QDate date(year, month, d);
            // A date without a year lies within the last twelve months.
            if (!date.isValid() || date > today.addDays(1)) {
                // With today 10 March 2024, "Dec 25" would lie ahead and becomes 2023, while 11
                // March still counts as this year. A 29 February that this year lacks also steps
                // back.
                year -= 1;
                date = QDate(year, month, d);
            }
            if (!date.isValid())
                continue;
            when = QDateTime(date, time, Qt::UTC);
        } else {
            continue;
        }
        QByteArray name = restAfter(line, t[m + 2]);
        if (name.isEmpty())
            return false;
        // "latest -> data/7" is stored as "latest"; a name that itself starts with the arrow is
        // left whole.
        if (perms[0] == 'l') {
            const int arrow = name.indexOf(" -> ");
            if (arrow > 0)
                name.truncate(arrow);
        }
        out.rawName = name;
        out.size = size;
        out.date = when;
        out.isDir = perms[0] == 'd' || perms[0] == 'D';
        out.isLink = perms[0] == 'l';
        return true;
    }
    return false;
}

bool parseDos(const QByteArray& line, ListEntry& out)
{
    const auto t = tokenize(line, 3);
    if (t.size() < 3)
        return false;
    const QByteArray date = tok(line, t[0]);
    const QByteArray time = tok(line, t[1]);
    const QByteArray kind = tok(line, t[2]);
    const QList<QByteArray> dp = date.split('-');
    if (dp.size() != 3 || !allDigits(dp[0]) || !allDigits(dp[1]) || !allDigits(dp[2]))
        return false;
    int year = dp[2].toInt();
    // Two-digit years pivot at 70: 69 gives 2069, 70 gives 1970.
    if (dp[2].size() == 2)
        year += year < 70 ? 2000 : 1900;
    else if (dp[2].size() != 4)
        return false;
    // The month comes first: 03-04-24 is 4 March 2024.
    const QDate d(year, dp[0].toInt(), dp[1].toInt());
    if (!d.isValid())
        return false;
    // hh:mm followed by AM or PM, or a 24-hour time.
    QByteArray tm = time.toUpper();
    // -1 marks a 24-hour time.
    int addHours = -1;
    if (tm.endsWith("AM") || tm.endsWith("PM")) {
        addHours = tm.endsWith("PM") ? 12 : 0;
        tm.chop(2);
    }
    const QList<QByteArray> tp = tm.split(':');
    if (tp.size() != 2 || !allDigits(tp[0]) || !allDigits(tp[1]))
        return false;
    int hour = tp[0].toInt();
    if (addHours >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        // 12:30AM becomes 0:30, 12:30PM stays 12:30 and 01:30PM becomes 13:30.
        hour = hour % 12 + addHours;
    }
    const QTime clock(hour, tp[1].toInt());
    if (!clock.isValid())
        return false;
    qint64 size = 0;
    bool isDir = false;
    if (kind.toUpper() == "<DIR>")
        isDir = true;
    else if (!parseSize(kind, size))
        return false;
    const QByteArray name = restAfter(line, t[2]);
    if (name.isEmpty())
        return false;
    out.rawName = name;
    out.size = size;
    out.date = QDateTime(d, clock, Qt::UTC);
    out.isDir = isDir;
    return true;
}

} // namespace

bool parseListLine(const QByteArray& rawLine, const QDate& today, ListEntry& out)
{
    QByteArray line = rawLine;
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    if (line.isEmpty())
        return false;
    // Filled separately, so the caller's entry stays unchanged when neither layout fits.
    ListEntry e;
    if (!parseUnix(line, today, e) && !parseDos(line, e))
        return false;
    out = std::move(e);
    return true;
}

std::vector<ListEntry> parseListing(const QByteArray& listing, const QDate& today)
{
    std::vector<ListEntry> out;
    int start = 0;
    const int n = listing.size();
    while (start < n) {
        int end = listing.indexOf('\n', start);
        if (end < 0)
            end = n;
        ListEntry e;
        if (parseListLine(listing.mid(start, end - start), today, e) && e.rawName != "." && e.rawName != "..")
            out.push_back(std::move(e));
        start = end + 1;
    }
    return out;
}

bool isPlainName(const QByteArray& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the
        // control-character test, rejecting non-ASCII names.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

} // namespace platform::ftp
