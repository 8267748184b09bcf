#pragma once
// Parser of the folder listings that FTP servers send for a plain LIST (Unix long lines and
// MS-DOS/IIS lines), and the check that a listed name is one plain file-name component.
// No network here: the session hands the listing over as bytes.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <vector>

namespace platform::ftp {

struct ListEntry {
    QByteArray rawName; // the name's bytes as the server sent them (used again for RETR, CWD, DELE)
    qint64 size = 0;
    QDateTime date;     // the time as the server lists it, no zone conversion: a calendar
                        // value in UTC, which holds every listed time (the machine's zone may
                        // skip one)
    bool isDir = false;
    bool isLink = false; // a symbolic link: `size` is the link's own, not the file's it names
};

// Parses a whole listing. Lines that fit neither layout ("total 12", banners) are skipped, as
// are the "." and ".." entries. `today` places dates listed without a year.
std::vector<ListEntry> parseListing(const QByteArray& listing, const QDate& today);
// One line; false when it is not an entry.
bool parseListLine(const QByteArray& line, const QDate& today, ListEntry& out);

// True when the name can be used as one local file-name component: not empty, not "." or "..",
// no "/", "\", NUL or other control characters.
bool isPlainName(const QByteArray& name);

} // namespace platform::ftp
