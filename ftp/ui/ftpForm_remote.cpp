// The manual window's remote list: refresh, sort by a column's text, enter and leave folders.
#include "common/ui/windowwork.h"
#include "ftp/McWinFTP.h"
#include "ftp/ui/ftpForm.h"
#include "ftp/ui/remotelist.h"
#include "platform/ui/grid/gridview.h"
#include "common/ui/uikit.h"

#include <QItemSelectionModel>
#include <QStatusBar>
#include <algorithm>

void ftpForm::ClearRemoteList()
{
    platform::GridModel& m = *vaSpread1->grid();
    m.SetMaxCols(0);
    m.SetMaxRows(0);
    RemoteList::SetUp(*vaSpread1);
    vaSpread1->ClearSelectionForNewRows();
    Entries.clear();
}

void ftpForm::RefreshRemoteList()
{
    if (Ending())
        return;
    BusyScope busy(*this);
    RemoteListing listing;
    clsFtp->LastErrString.clear();
    clsFtp->FindFile(QStringLiteral("*.*"));
    const QString refused = clsFtp->LastErrString;
    // A failed current-folder read gives the empty text: the parent row then shows its picture.
    const QString folder = clsFtp->CurDir();
    listing.atRoot = folder == QLatin1String("/");
    if (refused.isEmpty())
        uikit::ShowStatusLine(*StatusBar1, QString()); // a reason of an earlier step no longer holds
    else if (!Ending())
        uikit::ShowStatusLine(*StatusBar1, folder.isEmpty() ? refused : folder + QStringLiteral(": ") + refused); // names the folder
    for (int guard = 0; !clsFtp->RemoteFile().SearchEnd && guard < 1000000; ++guard) {
        listing.entries.push_back(clsFtp->RemoteFile());
        clsFtp->NextFile();
    }
    Entries.clear();
    bool anyFile = false;
    for (const FtpRemoteRecord& e : listing.entries) {
        Entries.insert(e.FileName, e);
        anyFile = anyFile || e.FileType != 16;
    }
    RemoteList::Fill(*vaSpread1, listing);
    // Without files the size and date columns go.
    if (!anyFile)
        vaSpread1->grid()->SetMaxCols(2);
    vaSpread1->FitAllColumns(3);
    // Get and Delete act on the selected rows: none is selected in a fresh list, whatever the
    // mouse that asked for it does next.
    vaSpread1->ClearSelectionForNewRows();
}

int ftpForm::RowKind(int row) const { return RemoteList::RowKind(*vaSpread1, row); }

bool ftpForm::RowSelected(int row) const
{
    return row >= 1 && vaSpread1->selectionModel()->isRowSelected(row - 1, QModelIndex());
}

void ftpForm::SortByColumn(int col)
{
    platform::GridModel& m = *vaSpread1->grid();
    if (col < 2 || col > m.MaxCols() || Busy())
        return;
    struct Row {
        int kind;
        std::array<QString, 5> text;
        std::array<Qt::Alignment, 5> align;
    };
    std::vector<Row> rows;
    for (int r = 2; r <= m.MaxRows(); ++r) {
        Row row{m.Picture(1, r), {}, {}};
        for (int c = 1; c <= 4 && c <= m.MaxCols(); ++c) {
            row.text[size_t(c)] = m.text(c, r);
            row.align[size_t(c)] = m.data(m.index(r - 1, c - 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
        }
        rows.push_back(std::move(row));
    }
    // Texts are compared as texts: "10KB" comes before "9B". The parent row stays first.
    std::stable_sort(rows.begin(), rows.end(),
                     [col](const Row& a, const Row& b) { return a.text[size_t(col)] < b.text[size_t(col)]; });
    platform::GridView::RedrawGuard hold(*vaSpread1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 2;
        m.SetPicture(1, r, rows[i].kind);
        for (int c = 1; c <= 4 && c <= m.MaxCols(); ++c) {
            m.SetText(c, r, rows[i].text[size_t(c)]);
            m.SetAlignment(c, r, rows[i].align[size_t(c)]);
        }
    }
}

void ftpForm::Navigate(int row)
{
    if (row < 1 || Busy() || !clsFtp || !clsFtp->hFTP())
        return;
    if (uikit::OutputElsewhereHolds(this))
        return;
    BusyScope busy(*this);
    const int kind = RowKind(row);
    bool entered = true;
    QString target; // the folder asked for, as the status bar names it
    clsFtp->LastErrString.clear();
    if (kind == RemoteList::Folder) {
        const QString name = vaSpread1->grid()->text(2, row).trimmed();
        const auto it = Entries.constFind(name);
        target = name;
        entered = it != Entries.constEnd() ? clsFtp->SetCurDirRaw(it->RawName) : clsFtp->SetCurDir(name);
    } else if (kind == RemoteList::Parent) {
        target = QStringLiteral("..");
        entered = clsFtp->SetCurDir(QStringLiteral("../"));
    } else {
        return;
    }
    const QString refused = entered || clsFtp->LastErrString.isEmpty() ? QString()
                                                                        : target + QStringLiteral(": ") + clsFtp->LastErrString;
    RefreshRemoteList();
    // The folder that was not entered is the news, not the listing of the one still shown.
    if (!refused.isEmpty() && !Ending())
        uikit::ShowStatusLine(*StatusBar1, refused);
}
