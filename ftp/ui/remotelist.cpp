/*
 * Turns a remote directory listing into grid rows and lets callers ask later what a row stands
 * for. Fill empties the grid, applies SetUp again, then classifies each entry with KindOf and
 * stores the result as the picture number of column 1. RowKind reads that number back, so the grid
 * itself holds the row kinds and no separate table has to be kept in step. The icons are drawn in
 * code, and their order has to agree with the Kind values.
 */
#include "ftp/ui/remotelist.h"

#include "common/language.h"
#include "ftp/McWinFTP.h"
#include "platform/ui/grid/gridview.h"

#include <QPainter>
#include <QPixmap>

namespace RemoteList {
namespace {

QIcon drawn(int kind)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Folder:
        p.setPen(QColor(150, 110, 20));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 2);
        break;
    case Parent:
        p.setPen(QColor(150, 110, 20));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 4, 14, 10);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(8, 12, 8, 6);
        p.drawLine(8, 6, 5, 9);
        p.drawLine(8, 6, 11, 9);
        break;
    default: {
        // File, SettingsFile and DataFile share one page shape and differ only in fill colour; any
        // other kind would also get the near-white page.
        const QColor fill = kind == DataFile ? QColor(120, 200, 120) : kind == SettingsFile ? QColor(120, 160, 230)
                                                                                           : QColor(250, 250, 250);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(fill);
        p.drawRect(3, 1, 10, 14);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 8, 11, 8);
        p.drawLine(5, 11, 11, 11);
        break;
    }
    }
    return QIcon(pm);
}

QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

QString grouped(qint64 n) { return McWinFTP::GroupedNumber(n); }

} // namespace

const std::vector<QIcon>& Pictures()
{
    // Kind k sits at index k - 1, so Parent (3) is the third entry; a new kind must be added at
    // the matching place. The list is built on the first call and shared afterwards.
    static const std::vector<QIcon> pictures{drawn(Folder), drawn(File), drawn(Parent), drawn(SettingsFile),
                                             drawn(DataFile)};
    return pictures;
}

int KindOf(const FtpRemoteRecord& e)
{
    // The type is tested before the name, so a folder called "A.PRM" is still a Folder.
    if (e.FileType == 16)
        return Folder;
    const QString ext = e.FileName.right(4).toUpper();
    if (ext == QLatin1String(".PRM") || ext == QLatin1String(".WJF"))
        return SettingsFile;
    if (ext == QLatin1String(".ZTS") || ext == QLatin1String(".ZTF"))
        return DataFile;
    return File;
}

QString SizeText(qint64 size)
{
    // The division drops the remainder: 1536 bytes give 1KB, while 1023 give 0 and are shown in
    // bytes.
    const qint64 k = size / 1024;
    return k != 0 ? grouped(k) + QStringLiteral("KB") : grouped(size) + QStringLiteral("B");
}

QString DateText(const QDateTime& date)
{
    const QDate d = date.date();
    QString text = LongDateFormat;
    text.replace(QLatin1String("YYYY"), QString::number(d.year()).rightJustified(4, u'0'));
    text.replace(QLatin1String("MM"), twoDigits(d.month()));
    text.replace(QLatin1String("DD"), twoDigits(d.day()));
    // An empty separator leaves the slashes of the format in place.
    if (!DateSeparator.isEmpty())
        text.replace(QLatin1Char('/'), DateSeparator);
    return text + u' ' + twoDigits(date.time().hour()) + QChar(TimeSepCode) + twoDigits(date.time().minute());
}

void SetUp(platform::GridView& grid)
{
    platform::GridModel& m = *grid.grid();
    m.SetAllLocked(true);
    m.SetPictures(Pictures());
    m.SetDefaultBackColor(Qt::white);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.SetGrayAreaColor(Qt::white);
}

void Fill(platform::GridView& grid, const RemoteListing& listing)
{
    platform::GridModel& m = *grid.grid();
    platform::GridView::RedrawGuard hold(grid);
    m.SetMaxCols(0);
    m.SetMaxRows(0);
    m.ClearTexts();
    SetUp(grid);
    m.SetMaxCols(4);
    // One row more than the entries, for the parent row: three entries give four rows, the first
    // entry in row 2.
    m.SetMaxRows(int(listing.entries.size()) + 1);
    m.SetText(1, 0, QStringLiteral(" "));
    m.SetText(2, 0, Common::GetLangText(218));
    m.SetText(3, 0, Common::GetLangText(219));
    m.SetText(4, 0, Common::GetLangText(220));
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= m.MaxRows(); ++r)
            m.SetPicture(c, r, NoPicture);
    // At the root, row 1 keeps NoPicture from the loop above, so RowKind gives 0 there and not
    // Parent.
    if (listing.atRoot)
        m.SetText(1, 1, QStringLiteral(". "));
    else
        m.SetPicture(1, 1, Parent);
    int row = 2;
    for (const FtpRemoteRecord& e : listing.entries) {
        const int kind = KindOf(e);
        m.SetPicture(1, row, kind);
        m.SetText(2, row, e.FileName);
        // Folders keep their size and date cells empty.
        if (kind != Folder) {
            m.SetText(3, row, SizeText(e.FileSize));
            m.SetText(4, row, DateText(e.FileDate));
            m.SetAlignment(3, row, Qt::AlignRight | Qt::AlignVCenter);
            m.SetAlignment(4, row, Qt::AlignRight | Qt::AlignVCenter);
        }
        ++row;
    }
    grid.FitAllColumns(3);
    // No row of a fresh list is selected, also when the double click that opened the folder
    // is still under way.
    grid.ClearSelectionForNewRows();
}

int RowKind(const platform::GridView& grid, int row)
{
    if (row < 1)
        return NoPicture;
    return grid.grid()->Picture(1, row);
}

} // namespace RemoteList
