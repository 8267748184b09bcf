/*
 * Supplies the marker list's headers, button hints and print codes, and writes the list to a text
 * file. For an export, ExportKindOf gives the kind from the file name and MarkerListExportFile
 * writes what ExportText builds from the visible rows and columns. The screen and the file share
 * ColumnHeader, so their titles stay the same.
 */
#include "annotations/markerlist.h"

#include "common/language.h"
#include "platform/csvfield.h"
#include "platform/files.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace markerlist {

QString RowHeader(const QString& tag, const QString& unit)
{
    QString head = tag.trimmed();
    const QString u = unit.trimmed();
    // A blank unit adds no second line; unit "V" adds "[V]" below the tag.
    if (!u.isEmpty())
        head += u'\n' + QStringLiteral("[") + u + u']';
    return head;
}

QString ColumnHeader(int col)
{
    if (col == kColA)
        return Common::GetLangText(8);
    if (col == kColB)
        return Common::GetLangText(9);
    if (col == kColDiff)
        return QStringLiteral("A-B");
    // Both column groups use the same run of texts from 71 on, under a different first line; the
    // order of the columns must match that of the texts.
    if (col >= kAllFirst && col <= kAllLast)
        return Common::GetLangText(230) + u'\n' + Common::GetLangText(71 + col - kAllFirst);
    if (col >= kSpanFirst && col <= kSpanLast)
        return Common::GetLangText(78) + u'\n' + Common::GetLangText(71 + col - kSpanFirst);
    return QString();
}

QString ExportHeader(int col)
{
    // The file names a column as the list and its print title it, on one line: a field's line
    // break would split the header of a file read back line by line.
    return ColumnHeader(col).replace(u'\n', u' ');
}

bool IsSeparator(int button) { return button == 3 || button == 6 || button == 9 || button == 14; }

int HintText(int button)
{
    if (button < 1 || button > kButtonCount || IsSeparator(button))
        return 0;
    // Separators use up a number as well: button 2 has text 401, button 4 has 403.
    return 399 + button;
}

std::optional<QString> PrintCodes(const PrintSettingsRecord& s, bool footer)
{
    const int16_t bold = footer ? s.FooterBold : s.HeaderBold;
    const int16_t italic = footer ? s.FooterItalic : s.HeaderItalic;
    // Only 0 (off) and -1 (on) are accepted as flags; any other value gives no codes at all. Bold
    // -1 with italic 0 gives "/fb1/fi0/fu0/fk0".
    if ((bold != 0 && bold != -1) || (italic != 0 && italic != -1))
        return std::nullopt;
    const QString style = QStringLiteral("/fb%1/fi%2/fu0/fk0").arg(bold == -1 ? 1 : 0).arg(italic == -1 ? 1 : 0);
    const QString font = QStringLiteral("/fn\"%1\"/fz\"%2\"")
                             .arg(footer ? s.FooterFontName : s.HeaderFontName)
                             .arg(footer ? s.FooterFontSize : s.HeaderFontSize);
    if (footer)
        return font + style + QStringLiteral("/l") + s.FooterLeft + QStringLiteral("/c") + s.FooterCenter +
               QStringLiteral("/r") + s.FooterRight;
    return font + style + QStringLiteral("/l") + s.HeaderLeft + QStringLiteral("/c") + s.HeaderCenter +
           QStringLiteral("/r") + s.HeaderRight;
}

int16_t ExportKindOf(const QString& fileName)
{
    // Only the last three characters count, in either case: "list.csv" gives 1, and a name with
    // another ending gives 0.
    const QString ext = fileName.right(3).toUpper();
    if (ext == QLatin1String("CSV"))
        return 1;
    if (ext == QLatin1String("TXT"))
        return 2;
    return 0;
}

QString ExportField(const QString& text, QChar separator) { return platform::csv::TextField(text, separator); }

QByteArray ExportText(const ExportTable& table, int16_t kind)
{
    const QChar sep = kind == 1 ? QChar(u',') : QChar(u'\t');
    // Column 0, the row header, cannot be hidden and is written first.
    std::vector<int> cols{0};
    for (int c = 1; c <= kLastCol; ++c)
        if (!table.ColHidden[size_t(c)])
            cols.push_back(c);
    QString out;
    auto line = [&](const auto& fieldOf) {
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i > 0)
                out += sep;
            out += ExportField(fieldOf(cols[i]), sep);
        }
        out += QStringLiteral("\r\n");
    };
    // The header line goes through the same columns as the rows, which keeps titles above their
    // values; column 0 has an empty title.
    line([](int c) { return c == 0 ? QString() : ExportHeader(c); });
    for (size_t r = 0; r < table.Rows.size(); ++r) {
        // RowHidden may be shorter than Rows; rows beyond its end count as visible.
        if (r < table.RowHidden.size() && table.RowHidden[r])
            continue;
        line([&](int c) { return table.Rows[r][size_t(c)]; });
    }
    return out.toUtf8();
}

int16_t MarkerListExportFile(int16_t kind, const QString& fileName, const ExportTable& table, QString* error)
{
    // An empty name or a folder is turned down before a file is opened, with the system's own
    // message for a directory.
    if (fileName.isEmpty() || QFileInfo(fileName).isDir()) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(EISDIR));
        return 0;
    }
    platform::AtomicFile file(fileName);
    // Each step runs only if the one before succeeded, so a failed write is not committed.
    const bool ok = file.open() && file.write(ExportText(table, kind)) && file.commit();
    if (!ok && error)
        *error = file.error();
    return ok ? -1 : 0;
}

} // namespace markerlist
