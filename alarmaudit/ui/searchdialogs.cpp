/*
 * Searches the grid of a list window row by row for the conditions entered in a dialog, with one
 * template serving both alarm summaries and audit trails. SearchNext builds a filter from the
 * condition controls if none is held, walks from the active row in the chosen direction and makes
 * the match the active row, which is where the next search starts. The overloads of matches and
 * gridOf hide the differences between the two viewers, so the template names no column or grid
 * itself. A viewer must be set before a search does anything.
 */
#include "alarmaudit/ui/searchdialogs.h"

#include "alarmaudit/ui/listwindow.h"
#include "common/language.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace auditui {

namespace {

constexpr int kNotFoundText = 812;

// The row's texts in the order IsMatch takes them.
bool matches(const clsAlarmSummaryFilter& f, const SummaryViewer& v, int row)
{
    // Compares the texts as they stand in the grid, not the records behind them; the viewer says
    // which columns hold them, so a list with another layout overrides the index methods.
    const platform::GridModel* g = v.sprSummaryViewer()->grid();
    return f.IsMatch(g->text(v.OccurrenceTimeColumnIndex(), row), g->text(v.RestorationTimeColumnIndex(), row),
                     g->text(v.ChanelColumnIndex(), row), g->text(v.KindColumnIndex(), row)) != 0;
}
bool matches(const clsAuditFilter& f, const AuditViewer& v, int row)
{
    const platform::GridModel* g = v.sprAuditViewer()->grid();
    return f.IsMatch(g->text(v.DateColumnIndex(), row), g->text(v.ContentColumnIndex(), row),
                     g->text(v.UserNameColumnIndex(), row)) != 0;
}
// Overload resolution on the viewer type picks the accessor; a further viewer type needs its own
// gridOf and matches.
platform::GridView* gridOf(const SummaryViewer& v) { return v.sprSummaryViewer(); }
platform::GridView* gridOf(const AuditViewer& v) { return v.sprAuditViewer(); }

} // namespace

template <class C, class F, class V>
SearchDialog<C, F, V>::SearchDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    auto* layout = new QVBoxLayout(this);
    conditions.Build(this, layout);
    fraSerchDirection = new QGroupBox(this);
    fraSerchDirection->setObjectName(QStringLiteral("fraSerchDirection"));
    // Both radio buttons share the group box as parent, which makes them exclusive: checking one
    // clears the other.
    optUpwardSearch = new QRadioButton(fraSerchDirection);
    optUpwardSearch->setObjectName(QStringLiteral("optUpwardSearch"));
    optDownwardSearch = new QRadioButton(fraSerchDirection);
    optDownwardSearch->setObjectName(QStringLiteral("optDownwardSearch"));
    auto* dir = new QVBoxLayout(fraSerchDirection);
    dir->addWidget(optUpwardSearch);
    dir->addWidget(optDownwardSearch);
    layout->addWidget(fraSerchDirection);
    cmdNextSearch = new QPushButton(this);
    cmdNextSearch->setObjectName(QStringLiteral("cmdNextSearch"));
    cmdExit = new QPushButton(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Enter in the dialog starts the search.
    cmdNextSearch->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdNextSearch);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint, so it adapts when ApplyLanguage sets longer or
    // shorter texts, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(cmdNextSearch, &QPushButton::clicked, this, [this] { SearchNext(); });
    QObject::connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    cmdNextSearch->installEventFilter(this);
    ApplyLanguage();
    ClearConditions();
}

template <class C, class F, class V>
void SearchDialog<C, F, V>::ApplyLanguage()
{
    setWindowTitle(Common::GetLangText(806));
    conditions.ApplyLanguage();
    fraSerchDirection->setTitle(Common::GetLangText(807));
    optUpwardSearch->setText(Common::GetLangText(808));
    optDownwardSearch->setText(Common::GetLangText(809));
    cmdNextSearch->setText(Common::GetLangText(810));
    cmdExit->setText(Common::GetLangText(811));
    ApplyDialogLook(this);
}

template <class C, class F, class V>
void SearchDialog<C, F, V>::ClearConditions()
{
    conditions.Clear();
    optDownwardSearch->setChecked(true);
}

template <class C, class F, class V>
std::shared_ptr<F> SearchDialog<C, F, V>::BuildSearchFilter() const
{
    // Each call gives a new filter holding the conditions as they are at that moment; later edits
    // in the controls reach a search only through another build.
    auto f = std::make_shared<F>();
    f->SetFilterEnabled(-1);
    conditions.Fill(*f);
    return f;
}

template <class C, class F, class V>
bool SearchDialog<C, F, V>::rowMatches(int row) const
{
    // Both pointers are used unchecked: SearchNext makes sure of the viewer and the filter before
    // any row is tested.
    return matches(*filter_, *viewer_, row);
}

template <class C, class F, class V>
void SearchDialog<C, F, V>::SearchNext()
{
    if (!viewer_)
        return;
    platform::GridView* grid = gridOf(*viewer_);
    if (!grid)
        return;
    // The window's print or export reads its grid while events run: the find, which selects
    // rows, waits for its end.
    if (RefusedWhileWorking(grid, cmdNextSearch->mapToGlobal(QPoint(0, cmdNextSearch->height()))))
        return;
    // Every row is searched, a single one too; hidden rows count.
    const int rows = grid->grid()->MaxRows();
    // A filter already held is used again, so repeated searches run on the same conditions without
    // reading the controls.
    if (!filter_)
        filter_ = BuildSearchFilter();
    // At least 1, so that a grid without an active row starts at its first data row and not in the
    // header row 0.
    const int start = std::max(1, grid->ActiveRow());
    const int step = optUpwardSearch->isChecked() ? -1 : 1;
    // Row numbers start at 1, which leaves 0 free to mean that nothing was found; an empty grid
    // gives 0 without calling the search.
    const int found = rows > 0 ? rowfilters::FindMatchingRow(rows, start, step, [this](int r) { return rowMatches(r); })
                               : 0;
    if (found > 0) {
        // The row found becomes the active row, so the next search walks on from it (or from
        // whichever row the user picks meanwhile) instead of finding it again.
        grid->SetActiveCell(std::max(1, grid->ActiveCol()), found);
        // Marks the whole row: a match in row 7 of a grid with 4 columns selects from column 1 to
        // column 4 of row 7. The active column stays where it was.
        grid->SelectBlock(1, found, std::max(1, grid->grid()->MaxCols()), found);
        return;
    }
    // Reached only without a match; the active row and the selection are left as they were.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), Common::GetLangText(kNotFoundText),
                    QMessageBox::Ok, this);
    platform::execModal(box);
}

template <class C, class F, class V>
bool SearchDialog<C, F, V>::eventFilter(QObject* o, QEvent* e)
{
    // Clicking the button repeatedly keeps the focus on it, while moving to a condition field
    // takes it away and so calls the handler. The event is still passed on, as the button needs it
    // to redraw its focus.
    if (o == cmdNextSearch && e->type() == QEvent::FocusOut)
        cmdNextSearch_LostFocus();
    return QDialog::eventFilter(o, e);
}

template <class C, class F, class V>
void SearchDialog<C, F, V>::closeEvent(QCloseEvent* e)
{
    // The close box hides: the conditions, direction and viewer stay for the next search.
    if (e->spontaneous()) {
        // A spontaneous close comes from the window system, as when the user clicks the close box.
        // Ignoring it keeps the dialog object, and hiding takes it off the screen. A close()
        // called by the program, as in ListWindow::closeEvent, is not spontaneous and goes through
        // normally.
        e->ignore();
        hide();
        return;
    }
    QDialog::closeEvent(e);
}

// The member functions are defined in this source file, so other sources can link only to the
// combinations instantiated here; a new kind of search dialog needs its own line.
template class SearchDialog<AlarmSummaryConditions, clsAlarmSummaryFilter, SummaryViewer>;
template class SearchDialog<AuditConditions, clsAuditFilter, AuditViewer>;

} // namespace auditui

frmAlarmSummarySearchDialog::frmAlarmSummarySearchDialog(QWidget* owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmAlarmSummarySearchDialog"));
}

frmAuditSearchDialog::frmAuditSearchDialog(QWidget* owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmAuditSearchDialog"));
}

frmAuditSearchDialogGroup::frmAuditSearchDialogGroup(QWidget* owner) : frmAuditSearchDialog(owner)
{
    // Runs after the base constructor and so replaces the object name set there.
    setObjectName(QStringLiteral("frmAuditSearchDialogGroup"));
}

void frmAuditSearchDialogGroup::showEvent(QShowEvent* e)
{
    // Once shown, the dialog is brought to the front and given the keyboard focus, at every show
    // and not just the first.
    QDialog::showEvent(e);
    raise();
    activateWindow();
}
