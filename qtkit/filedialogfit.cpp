#include "qtkit/filedialogfit.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTime>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace qtkit {

namespace {

// The types are measured over at most this many entries of the folder shown.
constexpr int kMeasuredRows = 4000;

// The cell's margins on both sides and room for the header's sort arrow.
int cellPad(const QTreeView* tree, const QFontMetrics& fm)
{
    return 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) +
           2 * fm.averageCharWidth();
}

void widen(QHeaderView* header, int section, int width)
{
    const int want = std::max({header->sectionSize(section), header->sectionSizeHint(section), width});
    if (want != header->sectionSize(section))
        header->resizeSection(section, want);
}

// Size and date columns: the widest text they can show, in the list's own font, for the
// session's locale and the system's.
void fitSizeAndDate(QTreeView* tree)
{
    const QFontMetrics fm(tree->font());
    QStringList sizes, dates;
    for (const QLocale& l : {QLocale(), QLocale::system()}) {
        double unit = 1;
        for (int k = 0; k <= 4; ++k, unit *= 1024)
            for (const double m : {999.99, 1023.99})
                sizes << l.formattedDataSize(qint64(m * unit));
        for (const int hour : {10, 22})
            dates << l.toString(QDateTime(QDate(2028, 12, 28), QTime(hour, 58)), QLocale::ShortFormat);
    }
    const int pad = cellPad(tree, fm);
    const auto widest = [&](const QStringList& texts) {
        int w = 0;
        for (const QString& t : texts)
            w = std::max(w, fm.horizontalAdvance(t) + pad);
        return w;
    };
    widen(tree->header(), 1, widest(sizes));
    widen(tree->header(), 3, widest(dates));
}

// The type column: the widest type of the folder shown, read from the model, which has the
// types before the list has laid out their rows.
void fitType(QTreeView* tree)
{
    const QAbstractItemModel* model = tree->model();
    if (!model)
        return;
    const QFontMetrics fm(tree->font());
    const QModelIndex root = tree->rootIndex();
    const int rows = std::min(model->rowCount(root), kMeasuredRows);
    int w = 0;
    for (int r = 0; r < rows; ++r)
        w = std::max(w, fm.horizontalAdvance(model->index(r, 2, root).data().toString()));
    if (w > 0)
        widen(tree->header(), 2, w + cellPad(tree, fm));
}

// The places on the left: as wide as their longest name ("コンピュータ"), taken from the list.
void fitSidebar(QFileDialog& dlg)
{
    auto* side = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dlg.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!side || !splitter || splitter->count() < 2 || splitter->widget(0) != side || !side->model())
        return;
    const int need = static_cast<QAbstractItemView*>(side)->sizeHintForColumn(0) + 2 * side->frameWidth() +
                     (side->verticalScrollBar()->isVisible() ? side->verticalScrollBar()->width() : 0) + 4;
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2 || sizes[0] >= need)
        return;
    const int more = need - sizes[0];
    sizes[0] = need;
    sizes[1] = std::max(0, sizes[1] - more);
    splitter->setSizes(sizes);
}

// The dialog grows until the list shows every column, as far as the screen allows.
void growToColumns(QFileDialog& dlg, QTreeView* tree)
{
    const int overflow = tree->header()->length() - tree->viewport()->width();
    if (overflow <= 0)
        return;
    const QScreen* screen = dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() : dlg.width() + overflow;
    dlg.resize(std::max(dlg.width(), std::min(dlg.width() + overflow, room)), dlg.height());
}

} // namespace

// Qt's file dialog sizes its detail columns for sample texts ("128.88 GB", "10/29/81 02:02PM")
// in the dialog's font and without the cells' margins, and its sidebar for English names: a size
// in KiB, a date with its year and AM/PM, a long type or a long place name ends in "...". A wider
// width (the user's, kept by Qt) stays.
void FitFileDialog(QFileDialog& dlg)
{
    auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || !tree->header() || tree->header()->count() < 4)
        return;
    fitSidebar(dlg);
    fitSizeAndDate(tree);
    const QPointer<QFileDialog> guard(&dlg);
    const auto fit = [guard, tree] {
        if (!guard)
            return;
        fitType(tree);
        growToColumns(*guard, tree);
    };
    fit();
    // A folder's entries and their types come from the model's own thread after the folder is
    // shown, in batches, and the folder's loaded signal can come before the list has them: each
    // change of the model asks for one fit, made once the events in hand are handled.
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    if (!model)
        return;
    auto pending = std::make_shared<bool>(false);
    const auto ask = [guard, pending, fit] {
        if (!guard || *pending)
            return;
        *pending = true;
        QMetaObject::invokeMethod(
            guard.data(),
            [pending, fit] {
                *pending = false;
                fit();
            },
            Qt::QueuedConnection);
    };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dlg, ask);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &dlg, ask);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dlg, ask);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &dlg, ask);
    QObject::connect(&dlg, &QFileDialog::directoryEntered, &dlg, ask);
}

} // namespace qtkit
