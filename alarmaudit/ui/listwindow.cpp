/*
 * Drives a list window from its first show to its close and leaves the content to derived classes
 * through virtual hooks. The constructor builds only the widgets; the hooks for caption, columns
 * and rows run in Form_Load at the first show, because a virtual call from a base constructor
 * would not reach the derived class. Toolbar buttons and F1 both end in tlbMain_ButtonClick, which
 * hands the key's command to the printer, the filter hook or the find dialog. The files given to
 * SetFileProperty shape the printout, and closing destroys the find dialog and then releases the
 * window from its parent.
 */
#include "alarmaudit/ui/listwindow.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/screenfit.h"
#include "common/ui/windowwork.h"
#include "platform/twips.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "printing/ui/printicons.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/menupictures.h"
#include "common/ui/uikit.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace auditui {

namespace {

// The hex value holds the bytes as blue, green, red: E1 is the 225 of the blue part, while QColor
// takes red first.
const QColor kBackColor(255, 255, 225); // &HE1FFFF
// A twip is 1/1440 inch, so the grid starts three quarters of an inch down, 72 pixels at 96 dpi.
constexpr int kGridTopTwips = 1080;
constexpr int kWidthTwips = 9600, kHeightTwips = 6000; // the size a window opens at

// The index is the key's position in kKeys, so a key moved or inserted there needs the same change
// here; 5 and anything else gets the help picture.
QIcon pictureOf(int index, int size)
{
    switch (index) {
    case 0: return QIcon(TrendPictures::MenuPicture(4, size));  // settings: wrench
    case 1: return QIcon(TrendPictures::MenuPicture(13, size)); // printer
    case 2: return printicons::PdfIcon(size);
    case 3: return QIcon(TrendPictures::MenuPicture(5, size));  // filter: the list
    case 4: return QIcon(TrendPictures::MenuPicture(7, size));  // search: binoculars
    default: return QIcon(TrendPictures::MenuPicture(28, size)); // help
    }
}

} // namespace

ListWindow::ListWindow(bool separatorBeforeHelp, QWidget* owner) : QWidget(owner, Qt::Window)
{
    // A list window opens wholly on the screen, wherever the desktop puts it.
    etc::KeepOnScreenWhenShown(this);
    // An accepted close deletes the window, so it must be created with new, and a plain pointer to
    // it must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackColor);
    setPalette(pal);
    setAutoFillBackground(true);

    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setMovable(false);
    tlbMain->setFloatable(false);
    const int icon = platform::twipsToPixels(360);
    tlbMain->setIconSize(QSize(icon, icon));
    tlbMain->setMouseTracking(true);
    // The filter on the toolbar and, below, on each button lets eventFilter see mouse moves that
    // go to these children and not to the window.
    tlbMain->installEventFilter(this);
    // The keys are set with the toolbar, as SetToolbarKeys gives them.
    for (int i = 0; i < int(kKeys.size()); ++i) {
        // Index 5 is "help", the last key.
        if (i == 5 && separatorBeforeHelp)
            tlbMain->addSeparator();
        const QString key = QLatin1String(kKeys[size_t(i)]);
        QAction* a = tlbMain->addAction(pictureOf(i, icon), QString());
        a->setObjectName(key);
        // The action carries its key as data; Button and ShowButtonDescription identify it by
        // that.
        a->setData(key);
        buttons_[size_t(i)] = a;
        connect(a, &QAction::triggered, this, [this, key] { tlbMain_ButtonClick(key); });
        if (QWidget* b = tlbMain->widgetForAction(a)) {
            b->setMouseTracking(true);
            b->installEventFilter(this);
        }
    }

    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setAutoFillBackground(true);
    lblDescription->setPalette(pal);
    lblDescription->setMouseTracking(true);

    grid_ = new platform::GridView(this);
    grid_->setMouseTracking(true);
    grid_->viewport()->setMouseTracking(true);
    resize(platform::twipsToPixels(kWidthTwips), platform::twipsToPixels(kHeightTwips));

    // F1 opens the manual, as the help button does.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { tlbMain_ButtonClick(QStringLiteral("help")); });
}

ListWindow::~ListWindow() = default;

// Only ever widens. With a window of 640 pixels, columns needing 900 and a screen of 1920 the
// width becomes 900; columns needing 2500 give 1920. A window already wider than the screen keeps
// its width, since the reduced value fails the last test.
void WidenToShowColumns(QWidget& window, const platform::GridView& grid)
{
    // The grid starts at the window's left edge and takes its whole width.
    int w = std::max(window.width(), grid.WidthForAllColumns());
    if (const QScreen* s = window.screen())
        w = std::min(w, s->availableGeometry().width());
    if (w > window.width())
        window.resize(w, window.height());
}

bool RefusedWhileWorking(const QWidget* window, const QPoint& at)
{
    if (!uikit::WindowWork::Runs(window))
        return false;
    QToolTip::showText(at, Common::GetLangText(kWindowWorksText));
    return true;
}

// Gives null for a key outside kKeys. UpdateToolbarState uses the result unchecked, so the keys
// listed there must stay in kKeys.
QAction* ListWindow::Button(const QString& key) const
{
    for (QAction* a : buttons_)
        if (a && a->data().toString() == key)
            return a;
    return nullptr;
}

QString ListWindow::Description(const QString& key)
{
    static const std::pair<const char*, int> texts[] = {{"config", 384}, {"print", 386}, {"pdf", 702},
                                                        {"filter", 801}, {"search", 805}, {"help", 390}};
    for (const auto& [k, n] : texts)
        if (key == QLatin1String(k))
            return Common::GetLangText(n);
    return QString();
}

void ListWindow::SetFileProperty(std::shared_ptr<FilePropertyCollection> properties)
{
    // A null collection, or a single null entry, leaves the printer's header fields untouched.
    files_ = std::move(properties);
    if (files_ && files_->size() == 1 && files_->front()) {
        Printer.PutFileName = true;
        Printer.HeaderFileName = files_->front()->DataFileName;
    }
}

void ListWindow::showEvent(QShowEvent* e)
{
    if (!loaded_) {
        // Set before loading, so a show event arriving during Form_Load cannot start a second
        // load; hiding and showing again does not reload either.
        loaded_ = true;
        Form_Load();
    }
    QWidget::showEvent(e);
}

void ListWindow::Form_Load()
{
    // InitializeForm
    Common::SetFormFont(this);
    setWindowTitle(Common::GetLangText(CaptionText()));
    QFont f = lblDescription->font();
    f.setPointSizeF(12);
    lblDescription->setFont(f);
    ShowButtonDescription(-1, -1);
    // The order matters: the columns must exist before the window is widened to them, and the rows
    // must be in before the toolbar state, which depends on their number. The final layout call is
    // needed even if the width did not change.
    SetupGrid();
    WidenToShowColumns(*this, *grid_);
    FillGrid();
    UpdateToolbarState();
    Form_Resize();
}

void ListWindow::SetupColumns(const std::vector<std::pair<int, double>>& headerTextAndWidth)
{
    platform::GridModel& m = *grid_->grid();
    grid_->SetGrayAreaColor(kBackColor);
    m.SetAllLocked(true);
    m.SetMaxCols(int(headerTextAndWidth.size()));
    // Grid columns count from 1 and the vector from 0: column 2 takes entry 1. Row 0 is the header
    // row.
    for (int c = 1; c <= int(headerTextAndWidth.size()); ++c) {
        m.SetText(c, 0, Common::GetLangText(headerTextAndWidth[size_t(c - 1)].first));
        grid_->SetColWidth(c, headerTextAndWidth[size_t(c - 1)].second);
    }
}

void ListWindow::ShowButtonDescription(double x, double y)
{
    QString text;
    for (QAction* a : buttons_) {
        const QWidget* b = a ? tlbMain->widgetForAction(a) : nullptr;
        // Buttons without a visible widget are skipped, such as those a narrow toolbar has moved
        // to its overflow menu.
        if (!b || !b->isVisible())
            continue;
        const QRect g = b->geometry();
        // The edges are exclusive: a button at left 10 with width 24 answers for x from 11 to 33.
        // The point (-1, -1) lies in no button, so the text stays empty and the line is cleared.
        if (g.left() < x && x < g.left() + g.width() && g.top() < y && y < g.top() + g.height()) {
            text = Description(a->data().toString());
            break;
        }
    }
    uikit::ShowHintLine(*lblDescription, text);
}

void ListWindow::UpdateToolbarState()
{
    // Reads the row count at the time of the call, so it has to run again after the grid's rows
    // change.
    const bool rows = grid_->grid()->MaxRows() > 0;
    for (const char* key : {"config", "print", "pdf"})
        Button(QLatin1String(key))->setEnabled(rows);
    for (const char* key : {"filter", "search", "help"})
        Button(QLatin1String(key))->setEnabled(true);
}

void ListWindow::tlbMain_ButtonClick(const QString& key)
{
    // Taken before the command runs, so it keeps the place of the click even if the mouse moves
    // while a dialog is open. An unknown key does nothing beyond this.
    G.CommandCursorPos = QCursor::pos();
    if (key == QLatin1String("config")) {
        Printer.ShowPrintSettingDialog(this);
    } else if (key == QLatin1String("print")) {
        PrintList(false);
    } else if (key == QLatin1String("pdf")) {
        PrintList(true);
    } else if (key == QLatin1String("filter")) {
        EditFilter();
    } else if (key == QLatin1String("search")) {
        ShowSearchDialog();
    } else if (key == QLatin1String("help")) {
        etc::ClearTopMost(this);
        etc::OpenManual(QStringLiteral("alarmaudit"));
    }
}

void ListWindow::PrintList(bool pdf)
{
    // Null for fewer than two files; a single one is already named in the header by
    // SetFileProperty.
    const FilePropertyCollection* files = files_ && files_->size() >= 2 ? files_.get() : nullptr;
    if (pdf)
        Printer.OutputPdf(*grid_, windowTitle(), files);
    else
        Printer.OutputPrint(*grid_, windowTitle(), files);
}

void ListWindow::ShowSearchDialog()
{
    // Made at the first search and then reused, so it keeps its state between searches. The
    // QPointer turns null if the dialog is destroyed elsewhere, and then a new one is made; the
    // hook may also return null.
    if (!findDialog_)
        findDialog_ = MakeSearchDialog();
    if (!findDialog_)
        return;
    findDialog_->show();
    findDialog_->raise();
}

void ListWindow::Form_Resize()
{
    const int top = platform::twipsToPixels(kGridTopTwips);
    tlbMain->setGeometry(0, 0, width(), tlbMain->sizeHint().height());
    // The label fills the strip between toolbar and grid: with the grid at 72 and a toolbar 40
    // high it gets 32 pixels. The lower bound of 0 avoids negative heights when the toolbar is
    // taller or the window very low.
    lblDescription->setGeometry(0, tlbMain->height(), width(), std::max(0, top - tlbMain->height()));
    grid_->setGeometry(0, top, std::max(0, width()), std::max(0, height() - top));
}

void ListWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void ListWindow::mouseMoveEvent(QMouseEvent* e)
{
    // Moves over the toolbar's buttons reach the window too; only the free area empties the label.
    if (!tlbMain->geometry().contains(e->position().toPoint()))
        ShowButtonDescription(-1, -1);
    QWidget::mouseMoveEvent(e);
}

bool ListWindow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && (w == tlbMain || w->parentWidget() == tlbMain)) {
            const QPoint local = static_cast<QMouseEvent*>(e)->position().toPoint();
            // Positions arrive relative to the widget under the mouse: 5 pixels into a button at x
            // 60 becomes 65 on the toolbar. The event is only observed and goes on to its
            // receiver.
            const QPoint at = w == tlbMain ? local : w->mapTo(tlbMain, local);
            ShowButtonDescription(at.x(), at.y());
        }
    }
    return QWidget::eventFilter(o, e);
}

void ListWindow::closeEvent(QCloseEvent* e)
{
    // Form_QueryUnload: the find dialog goes with the window.
    if (findDialog_) {
        findDialog_->close();
        // Closing alone would leave the object alive; it is destroyed here while the grid it
        // searches still exists.
        delete findDialog_.data();
    }
    // Form_Unload: the trend window forgets this window.
    if (!released_ && parent_) {
        // Set before the call, so the release happens once even if closing is triggered again from
        // within it. A trend window that is already gone has made parent_ null and is skipped.
        released_ = true;
        ReleaseFromParent(*parent_);
    }
    QWidget::closeEvent(e);
}

} // namespace auditui
