/*
 * Shows the properties of a set of data files, one grid row per file with its dates, data count
 * and signers, and prints the set or sends it to the PDF printer. The caller hands over the
 * collection before the first show, which builds toolbar and grid once. Enter or a double-click on
 * a row turns that file's entry into caption and value lines for a modal detail dialog. Both
 * toolbar commands end in runPrintout, which calls a hook registered through Printing() and turns
 * its exceptions into message boxes.
 */
#include "alarmaudit/ui/frmFilePropertyDialog.h"

#include "alarmaudit/detailrecords.h"
#include "alarmaudit/ui/detaildialogs.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "platform/printer/printerror.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "printing/ui/printchecks.h"

#include <QFontMetrics>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// These are numbers for text(), as are the titles other than 0 in kColumns.
constexpr int kCaptionText = 950;
constexpr int kDetailCaptionText = 963;
constexpr int kPrintDescriptionText = 386;
constexpr int kPdfDescriptionText = 702;
constexpr int kSignerText = 961;
constexpr int kSignDateText = 962;
constexpr int kNotAvailableText = 1991;

// Client area before any resize, and the fixed rows of the layout, in twips.
constexpr int kClientWidth = 15375;
constexpr int kClientHeight = 3270;
constexpr int kToolbarHeight = 600;
constexpr int kDescriptionLeft = 120;
constexpr int kDescriptionTop = 720;
constexpr int kGridTop = 1080;

struct Column {
    int title; // language text, 0 for a literal
    const char* literal;
    double width; // character units
};
// Entry 0 is grid column 1. The Sign entries are columns 5 to 8 and take the signature slots in
// order, so this table must offer a column for each of the clsSign::kSlots slots.
constexpr Column kColumns[] = {
    {952, nullptr, 35}, {953, nullptr, 15}, {954, nullptr, 15}, {955, nullptr, 10},
    {0, "Sign1", 10},   {0, "Sign2", 10},   {0, "Sign3", 10},   {0, "Sign4", 10},
};

QString text(int n) { return Common::GetLangText(n); }

// The toolbar pictures, drawn here: a printer with its sheet, and a page marked PDF.
QIcon printPicture()
{
    // Painted from back to front: the body covers the lower edge of the paper, and the printed
    // sheet covers the lower edge of the body.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 3.5, 13, 10));             // paper going in
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(3.5, 12.5, 25, 11), 2, 2); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 19.5, 15, 9)); // printed sheet
    p.setPen(QPen(QColor(60, 60, 60), 1));
    for (int y : {22, 25})
        p.drawLine(11, y, 21, y);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 60));
    p.drawEllipse(QPointF(24.5, 15.5), 1.3, 1.3);
    return QIcon(pm);
}

QIcon pdfPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    // The outline cuts the top right corner by 6 units each way; the two lines drawn after it
    // complete the corner as a fold.
    page.moveTo(6.5, 2.5);
    page.lineTo(20.5, 2.5);
    page.lineTo(26.5, 8.5);
    page.lineTo(26.5, 29.5);
    page.lineTo(6.5, 29.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(20.5, 2.5), QPointF(20.5, 8.5));
    p.drawLine(QPointF(20.5, 8.5), QPointF(26.5, 8.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    // The band starts at 3, left of the page's edge at 6.5, and ends at 25, short of the right
    // edge at 26.5.
    p.drawRect(QRectF(3, 14, 22, 10));
    QFont f;
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 14, 22, 10), Qt::AlignCenter, QStringLiteral("PDF"));
    return QIcon(pm);
}

} // namespace

// One set shared by all dialogs and built at the first call. A hook left empty makes its command
// answer with a message instead of a printout.
frmFilePropertyDialog::PrintHooks& frmFilePropertyDialog::Printing()
{
    static PrintHooks hooks;
    return hooks;
}

// Only the bare widgets are made here; texts, buttons and rows wait for Form_Load, when the
// collection has been handed over.
frmFilePropertyDialog::frmFilePropertyDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFilePropertyDialog"));
    setSizeGripEnabled(true);
    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tlbMain->setIconSize(QSize(32, 32));
    tlbMain->setMovable(false);
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    sprFileProperty = new platform::GridView(this);
    sprFileProperty->setObjectName(QStringLiteral("sprFileProperty"));
    resize(uikit::tw(kClientWidth), uikit::tw(kClientHeight));

    // The pointer's moves over the window, the toolbar and the grid steer the description.
    setMouseTracking(true);
    tlbMain->setMouseTracking(true);
    tlbMain->installEventFilter(this);
    sprFileProperty->setMouseTracking(true);
    sprFileProperty->viewport()->setMouseTracking(true);
    // An item view gets mouse moves at its viewport but keys at the view itself, so the filter
    // goes on both.
    sprFileProperty->viewport()->installEventFilter(this);
    sprFileProperty->installEventFilter(this);
    // The signal's first argument is not needed, and ShowDetail itself turns away a row outside
    // the list.
    connect(sprFileProperty, &platform::GridView::DblClick, this, [this](int, int row) { ShowDetail(row); });
}

frmFilePropertyDialog::~frmFilePropertyDialog()
{
    // The filters must not see events of a half-destroyed sheet.
    tlbMain->removeEventFilter(this);
    for (QAction* a : tlbMain->actions())
        if (QWidget* b = tlbMain->widgetForAction(a))
            b->removeEventFilter(this);
    sprFileProperty->viewport()->removeEventFilter(this);
    sprFileProperty->removeEventFilter(this);
}

// To be called before the first show, since the grid is filled from the collection only then. The
// collection is shared and not copied, and null is allowed.
void frmFilePropertyDialog::SetFileProperty(std::shared_ptr<FilePropertyCollection> properties)
{
    properties_ = std::move(properties);
}

// A null collection counts as 0 entries. Checks against this count therefore also keep the row
// methods from dereferencing null.
int frmFilePropertyDialog::recordCount() const { return properties_ ? int(properties_->size()) : 0; }

// Loading comes first, so the sheet is complete when it appears; showing it again does not refill
// it.
void frmFilePropertyDialog::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
    // In front of its owner without staying on top.
    raise();
    activateWindow();
}

// The columns must exist before the rows are filled. The description is cleared while the toolbar
// is still empty, which works because its search then simply finds no button.
void frmFilePropertyDialog::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    InitForm();
    ShowButtonDescription(-1, -1);
    InitToolbar();
    InitPropertyGrid();
    FillPropertyGrid();
    Form_Resize();
}

void frmFilePropertyDialog::InitForm()
{
    Common::SetFormFont(this);
    setWindowTitle(text(kCaptionText));
    setWindowIcon(QIcon());
    uikit::SetBackground(this, uikit::kPaleYellow);
    // Read after SetFormFont, so that a font the label takes from the form is kept and only its
    // size changes to 12 points.
    QFont f = lblDescription->font();
    f.setPointSize(12);
    lblDescription->setFont(f);
    uikit::SetBackground(lblDescription, uikit::kPaleYellow);
    lblDescription->move(uikit::tw(kDescriptionLeft), uikit::tw(kDescriptionTop));
    lblDescription->resize(lblDescription->width(), QFontMetrics(f).height() + 2); // one line
}

// Each action carries its key as data, which ShowButtonDescription reads back to find the hint.
// The click handler captures a copy, as the loop's string does not outlive its turn.
void frmFilePropertyDialog::InitToolbar()
{
    btnPrint = tlbMain->addAction(printPicture(), QString());
    btnPdf = tlbMain->addAction(pdfPicture(), QString());
    const std::pair<QAction*, const char*> keys[] = {{btnPrint, "print"}, {btnPdf, "pdf"}};
    for (const auto& [action, key] : keys) {
        const QString k = QString::fromLatin1(key);
        action->setData(k);
        action->setObjectName(k);
        connect(action, &QAction::triggered, this, [this, k] { tlbMain_ButtonClick(k); });
        // The buttons take the pointer's moves before the toolbar does.
        if (QWidget* b = tlbMain->widgetForAction(action)) {
            b->setMouseTracking(true);
            b->installEventFilter(this);
        }
    }
}

void frmFilePropertyDialog::InitPropertyGrid()
{
    platform::GridView* g = sprFileProperty;
    g->SetGrayAreaColor(uikit::bgr(uikit::kPaleYellow));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    platform::GridModel* m = g->grid();
    m->SetMaxCols(int(std::size(kColumns)));
    m->SetAllLocked(true);
    // Grid columns count from 1 and the table from 0, hence c - 1; row 0 holds the titles.
    for (int c = 1; c <= int(std::size(kColumns)); ++c) {
        const Column& col = kColumns[c - 1];
        m->SetText(c, 0, col.title ? text(col.title) : QString::fromLatin1(col.literal));
        g->SetColWidth(c, col.width);
    }
}

// Grid row i shows entry i - 1, the same pairing that MakeDetailData uses. Without a collection
// the grid is left with no rows.
void frmFilePropertyDialog::FillPropertyGrid()
{
    platform::GridModel* m = sprFileProperty->grid();
    const int n = recordCount();
    m->SetMaxRows(0);
    m->SetMaxRows(n);
    for (int i = 1; i <= n; ++i) {
        const clsDataFileProperty& p = *(*properties_)[size_t(i - 1)];
        m->SetText(1, i, p.DataFileName);
        m->SetText(2, i, p.StartDate);
        m->SetText(3, i, p.EndDate);
        m->SetText(4, i, p.DataCount);
        const auto sign = p.SignData();
        for (int s = 0; s < clsSign::kSlots; ++s)
            m->SetText(5 + s, i, sign->getSignName(s));
    }
}

void frmFilePropertyDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

// Toolbar and description keep their fixed heights and the grid takes the rest. At 96 dpi the
// initial 3270 twips are 218 pixels and the grid starts at 72, which leaves it 146; a window lower
// than that start gives 0 and no negative height.
void frmFilePropertyDialog::Form_Resize()
{
    tlbMain->setGeometry(0, 0, std::max(width(), 0), uikit::tw(kToolbarHeight));
    const int top = uikit::tw(kGridTop);
    sprFileProperty->setGeometry(0, top, std::max(width(), 0), std::max(height() - top, 0));
}

// Takes a point in toolbar coordinates; (-1, -1) lies in no button and so clears the line. The
// `true` asks for a point strictly inside, so a button's edge pixels do not count.
void frmFilePropertyDialog::ShowButtonDescription(int x, int y)
{
    QString key;
    for (QAction* a : tlbMain->actions())
        if (tlbMain->actionGeometry(a).contains(QPoint(x, y), true)) {
            key = a->data().toString();
            break;
        }
    QString description;
    if (key == QLatin1String("print"))
        description = text(kPrintDescriptionText);
    else if (key == QLatin1String("pdf"))
        description = text(kPdfDescriptionText);
    // The line reaches the dialog's right edge: a hint wider than that is made smaller, or marked
    // as cut with the whole in its tip.
    lblDescription->resize(std::max(0, width() - lblDescription->x()), lblDescription->height());
    uikit::ShowHintLine(*lblDescription, description);
}

// Over the dialog's bare area no button is meant, so the hint is cleared.
void frmFilePropertyDialog::mouseMoveEvent(QMouseEvent* e)
{
    ShowButtonDescription(-1, -1);
    QDialog::mouseMoveEvent(e);
}

bool frmFilePropertyDialog::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        // Valid because the filter is installed on widgets alone.
        auto* w = static_cast<QWidget*>(o);
        if (o == sprFileProperty->viewport() || o == sprFileProperty)
            ShowButtonDescription(-1, -1);
        else if (o == tlbMain || w->parentWidget() == tlbMain) {
            // A button's move comes in its own coordinates, while ShowButtonDescription compares
            // with places on the toolbar, so it is mapped first.
            const QPoint at = w->mapTo(tlbMain, static_cast<QMouseEvent*>(e)->position().toPoint());
            ShowButtonDescription(at.x(), at.y());
            // A move the buttons pass on ends at the toolbar: the window's own move clears the text.
            if (o == tlbMain)
                return true;
        }
    } else if (o == sprFileProperty && e->type() == QEvent::KeyPress) {
        // Enter alone opens the detail of the current row.
        auto* k = static_cast<QKeyEvent*>(e);
        // The mask leaves out the keypad flag, so the keypad's Enter works like the main one.
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            // The range check is left to ShowDetail: in an empty list nothing opens, yet the key
            // is still consumed.
            ShowDetail(sprFileProperty->ActiveRow());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Rows count from 1, so the title row 0 and rows past the last open nothing. The detail is modal
// and lives on the stack, which means this call returns only after it has been closed.
void frmFilePropertyDialog::ShowDetail(int row)
{
    if (row < 1 || row > recordCount())
        return;
    frmDetailDialog detail(this);
    detail.SetDetailData(MakeDetailData(row));
    detail.setWindowTitle(text(kDetailCaptionText));
    platform::execModal(detail);
}

// Builds the detail as caption and value pairs in the order they are added. A row outside the list
// gives an empty collection and not null. Eight lines are fixed and each slot with a level adds
// two, so a file signed at two levels has 8 + 2 * 2 = 12.
std::shared_ptr<clsDetailCollection> frmFilePropertyDialog::MakeDetailData(int row) const
{
    auto details = std::make_shared<clsDetailCollection>();
    if (row < 1 || row > recordCount())
        return details;
    const clsDataFileProperty& p = *(*properties_)[size_t(row - 1)];
    details->AddNewItem(text(953), p.StartDate);
    details->AddNewItem(text(954), p.EndDate);
    details->AddNewItem(text(956), p.interval);
    details->AddNewItem(text(955), p.DataCount);
    details->AddNewItem(text(957), p.InstrumentName);
    details->AddNewItem(text(958), p.SerialNumber);
    details->AddNewItem(text(959), p.MainCPUVersion);
    details->AddNewItem(text(960), p.SettingFileName);
    // A slot counts by its level text, not by its signer.
    const auto sign = p.SignData();
    for (int s = 0; s < clsSign::kSlots; ++s) {
        const QString level = sign->getSignLv(s);
        if (level.isEmpty())
            continue;
        // The level text leads the caption, so the lines of several signatures can be told apart.
        details->AddNewItem(level + QLatin1Char(' ') + text(kSignerText), sign->getSignName(s));
        details->AddNewItem(level + QLatin1Char(' ') + text(kSignDateText), sign->getSignDate(s));
    }
    return details;
}

// The keys are those InitToolbar stored with the actions; any other key does nothing.
void frmFilePropertyDialog::tlbMain_ButtonClick(const QString& key)
{
    if (key == QLatin1String("print"))
        PrintFileProperty();
    else if (key == QLatin1String("pdf"))
        PdfFileProperty();
}

// Goes straight to the hook, while the PDF command first checks for its printer.
void frmFilePropertyDialog::PrintFileProperty() { runPrintout(Printing().PrintLocal); }

void frmFilePropertyDialog::PdfFileProperty()
{
    // A missing PDF printer has been reported by the check.
    if (!etc::CheckPdfPrinterExists())
        return;
    runPrintout(Printing().PrintPdf);
}

// Common end of both commands. The hook gets the whole collection, whichever row is current, and
// an empty one when none was set.
void frmFilePropertyDialog::runPrintout(const std::function<void(const FilePropertyCollection&)>& printout)
{
    // The hook was not registered, and calling an empty std::function would throw.
    if (!printout) {
        Message::ShowMessage(Message::MsgInformation, text(kNotAvailableText));
        return;
    }
    const FilePropertyCollection none;
    // This runs inside a button's click handler, and Qt does not support exceptions that travel
    // through its event loop, so printer errors and standard exceptions end here as a message.
    try {
        printout(properties_ ? *properties_ : none);
    } catch (const platform::PrinterError& e) {
        // A cancelled choice of the output file ends the command quietly.
        if (!e.cancelled())
            Message::ShowMessage(Message::MsgError, e.text());
    } catch (const std::exception& e) {
        Message::ShowMessage(Message::MsgError, QString::fromUtf8(e.what()));
    }
}
