/*
 * Lists the audit records of one group in a seven-column grid and hands them on to print, CSV,
 * workbook, find window and detail. The caller sets group number, parent and files first; the
 * first show, or an earlier FillRows, then copies the group's table into the grid once, and the
 * toolbar is built at that show. Clicks and F1 both end in tlbMain_ButtonClick, which refuses
 * commands while output runs. A new filter hides rows instead of refilling, because Enter and
 * ApplyFilter find a record by its row number. Closing calls the registered parent hook once.
 */
#include "alarmaudit/ui/frmAuditTrailGroup.h"
#include "alarmaudit/ui/listwindow.h"

#include "alarmaudit/clsCsvWriter.h"
#include "alarmaudit/ui/clsExcelWriter.h"
#include "alarmaudit/rowfilters.h"
#include "alarmaudit/ui/detaildialogs.h"
#include "alarmaudit/ui/filterdialogs.h"
#include "alarmaudit/ui/frmAuditTrail.h"
#include "alarmaudit/ui/frmFilePropertyDialog.h"
#include "alarmaudit/ui/searchdialogs.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/screenfit.h"
#include "common/ui/windowwork.h"
#include "common/ui/workprogress.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "printing/ui/printicons.h"
#include "trend/window/ui/menupictures.h"
#include "common/ui/uikit.h"

#include <QFontMetrics>
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QToolBar>
#include <algorithm>

namespace {

// The hex value beside it runs blue, green, red: E1 is the blue 225, and each FF is 255.
const QColor kBackColor(255, 255, 225); // &HE1FFFF
// Twips are 1/1440 inch, so 15 make a pixel at 96 dpi: the grid starts 72 pixels down and the
// window opens 900 by 400.
constexpr int kGridTopTwips = 1080;
constexpr int kWidthTwips = 13500, kHeightTwips = 6000;
// The constants from here on are numbers for text(), so the wording itself is looked up at run
// time.
constexpr int kCaptionText = 707;
constexpr int kDetailCaptionText = 716;
constexpr int kCsvFilterText = 274;
constexpr int kDoneText = 563;

// A sheet with a coloured band and a short word: the CSV and workbook exports.
QIcon sheetIcon(int size, const QColor& band, const QString& word)
{
    // Everything is laid out on a square of 32 units and scaled by u: a size of 24 gives u = 0.75,
    // so the page, 20 units wide, is drawn 15 pixels wide.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = size / 32.0;
    p.setPen(QPen(QColor(40, 40, 40), 1.5 * u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5 * u, 2.5 * u, 20 * u, 27 * u));
    p.setPen(QPen(QColor(150, 150, 150), u));
    // Lines stand at 7, 11 and so on to 27. The band must be painted after them, since it covers
    // those at 15 and 19.
    for (int y = 7; y < 28; y += 4)
        p.drawLine(QPointF(9 * u, y * u), QPointF(24 * u, y * u));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRectF(2 * u, 13 * u, 24 * u, 10 * u));
    QFont f;
    // The letters shrink with the picture but stop at 6 pixels: a size of 16 would give int(8 *
    // 0.5) = 4 and gets 6.
    f.setPixelSize(std::max(6, int(8 * u)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2 * u, 13 * u, 24 * u, 10 * u), Qt::AlignCenter, word);
    return QIcon(pm);
}

// Keys are compared with their exact case, as kKeys spells them. One without a branch here gets
// picture 28, which among kKeys is "help" alone, so a new key needs its own branch.
QIcon pictureOf(const QString& key, int size)
{
    if (key == QLatin1String("config"))
        return QIcon(TrendPictures::MenuPicture(4, size));
    if (key == QLatin1String("print"))
        return QIcon(TrendPictures::MenuPicture(13, size));
    if (key == QLatin1String("csv"))
        return sheetIcon(size, QColor(40, 120, 60), QStringLiteral("CSV"));
    if (key == QLatin1String("Excel"))
        return sheetIcon(size, QColor(30, 110, 40), QStringLiteral("XLS"));
    if (key == QLatin1String("pdf"))
        return printicons::PdfIcon(size);
    if (key == QLatin1String("filter"))
        return QIcon(TrendPictures::MenuPicture(5, size));
    if (key == QLatin1String("search"))
        return QIcon(TrendPictures::MenuPicture(7, size));
    if (key == QLatin1String("Property"))
        return sheetIcon(size, QColor(50, 90, 170), QStringLiteral("i"));
    return QIcon(TrendPictures::MenuPicture(28, size));
}

QString text(int n) { return Common::GetLangText(n); }

} // namespace

// One set shared by all windows and built at the first call, so it can be filled before a window
// exists. A hook left empty is skipped at close.
frmAuditTrailGroup::Hooks& frmAuditTrailGroup::Parents()
{
    static Hooks hooks;
    return hooks;
}

// Makes the widgets but neither rows nor title, which need the group number the caller sets
// afterwards. Filter and file collection start as empty-handed objects instead of null, so both
// can be dereferenced from the start.
frmAuditTrailGroup::frmAuditTrailGroup(QWidget* owner)
    : QWidget(owner, Qt::Window), filter_(std::make_shared<clsAuditFilter>()),
      files_(std::make_shared<FilePropertyCollection>())
{
    // A list window opens wholly on the screen, wherever the desktop puts it.
    etc::KeepOnScreenWhenShown(this);
    setObjectName(QStringLiteral("frmAuditTrailGroup"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, moves with no button held would not arrive, and mouseMoveEvent could not
    // clear the hint.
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
    tlbMain->installEventFilter(this);
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    QFont f = lblDescription->font();
    f.setPointSize(12);
    lblDescription->setFont(f);
    lblDescription->move(platform::twipsToPixels(120), platform::twipsToPixels(720));
    lblDescription->resize(lblDescription->width(), QFontMetrics(f).height() + 2); // one line
    grid_ = new platform::GridView(this);
    grid_->setObjectName(QStringLiteral("sprAuditViewer"));
    grid_->installEventFilter(this);
    resize(platform::twipsToPixels(kWidthTwips), platform::twipsToPixels(kHeightTwips));
}

// Toolbar and grid outlive this body, as the QWidget base deletes its children later. Their
// filters come off first, or a late event would reach a half-destroyed window.
frmAuditTrailGroup::~frmAuditTrailGroup()
{
    tlbMain->removeEventFilter(this);
    for (QAction* a : tlbMain->actions())
        if (QWidget* b = tlbMain->widgetForAction(a))
            b->removeEventFilter(this);
    grid_->removeEventFilter(this);
    // The find window refers back to this one as its viewer, so it goes while the viewer is still
    // whole. After a close the pointer is already cleared, and deleting null does nothing.
    delete findDialog_.data();
}

// A null collection becomes an empty one, so files_ can be dereferenced without a check. Exactly
// one file puts its name in the printout's header; with two or more, PrintList hands over the list
// instead.
void frmAuditTrailGroup::SetFileProperty(std::shared_ptr<FilePropertyCollection> properties)
{
    files_ = properties ? std::move(properties) : std::make_shared<FilePropertyCollection>();
    Printer.PutFileName = files_->size() == 1;
    Printer.HeaderFileName = files_->size() == 1 ? files_->front()->DataFileName : QString();
}

// The group number is itself the index, from 1 to kWindowCount; slot 0 is not read here. The
// initial number 0 gives null, which the callers take as no records.
const std::vector<AuditRecord>* frmAuditTrailGroup::records() const
{
    if (groupNo_ < 1 || groupNo_ > kWindowCount)
        return nullptr;
    return &G.AuditGroupRecords[groupNo_];
}

// Loading comes before the base handler, so the rows are there when the window appears. A later
// show finds loaded_ set and changes nothing.
void frmAuditTrailGroup::showEvent(QShowEvent* e)
{
    Form_Load();
    QWidget::showEvent(e);
}

// FillRows returns at once here if the caller has filled the grid before. The toolbar state comes
// last, because it needs both the buttons and the row count.
void frmAuditTrailGroup::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    FillRows();
    // Group 3 gives language text 707 followed by " [Group3]". PrintList passes this title on to
    // the printer.
    setWindowTitle(text(kCaptionText) + QStringLiteral(" [Group") + QString::number(groupNo_) + QLatin1Char(']'));
    ShowButtonDescription(-1, -1);
    for (const char* k : kKeys) {
        const QString key = QString::fromLatin1(k);
        if (key == QLatin1String("Property"))
            tlbMain->addSeparator();
        QAction* a = tlbMain->addAction(pictureOf(key, tlbMain->iconSize().width()), QString());
        a->setData(key);
        a->setObjectName(key);
        // The lambda keeps its own copy of the key, since the loop's variable is gone by the time
        // of a click.
        connect(a, &QAction::triggered, this, [this, key] { tlbMain_ButtonClick(key); });
        if (QWidget* b = tlbMain->widgetForAction(a)) {
            // A button takes the pointer's moves before the toolbar does, so it needs tracking and
            // the filter of its own.
            b->setMouseTracking(true);
            b->installEventFilter(this);
        }
    }
    UpdateToolbarState();
    Form_Resize();
}

// The flag is set before the work: a call arriving while the fill lets events run answers true and
// starts no second fill. It stays set after a stopped fill too, which is not resumed.
bool frmAuditTrailGroup::FillRows(const std::function<bool()>& ending)
{
    if (filled_)
        return true;
    filled_ = true;
    Common::SetFormFont(this);
    SetupGrid();
    auditui::WidenToShowColumns(*this, *grid_);
    return FillGrid(ending);
}

void frmAuditTrailGroup::SetupGrid()
{
    platform::GridView* g = grid_;
    g->SetGrayAreaColor(kBackColor);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    platform::GridModel* m = g->grid();
    m->SetAllLocked(true);
    m->SetMaxCols(7);
    m->SetMaxRows(0);
    // Language text and width of each column, in the order of the column index methods: entry 0 is
    // column 1, and grid row 0 holds the titles. ExportCsv repeats these text numbers, so a
    // changed column must be changed in both places.
    const std::pair<int, double> columns[] = {{77, 15}, {700, 25}, {701, 20}, {710, 30}, {713, 10}, {714, 10}, {715, 10}};
    for (int c = 1; c <= 7; ++c) {
        m->SetText(c, 0, text(columns[c - 1].first));
        g->SetColWidth(c, columns[c - 1].second);
    }
}

// The event code decides which field names the edited thing. For channel 3 and alarm 2, code 16
// gives "CH3-AL2" and code 70 gives "CH3"; code 46 takes the extra text, and a code in none of the
// lists, such as 100, gives "---".
QString frmAuditTrailGroup::EditText(const AuditRecord& r)
{
    const int c = r.EventCode;
    // Both ends belong to the range: in(107, 113) accepts 107 and 113 as well.
    auto in = [c](int a, int b) { return c >= a && c <= b; };
    if (c == 10 || c == 47 || c == 54 || c == 56 || c == 84 || in(107, 113) || c == 117 || in(120, 123))
        return r.EditTarget;
    if (c == 16 || in(76, 83) || c == 137)
        return QStringLiteral("CH") + QString::number(r.ChannelNo) + QStringLiteral("-AL") + QString::number(r.AlarmNo);
    if (c == 46)
        return r.ExtraText;
    if (in(63, 75) || in(96, 99) || in(102, 104))
        return QStringLiteral("CH") + QString::number(r.ChannelNo);
    return QStringLiteral("---");
}

// Collects the matching records first and writes them in a second pass, so the row count is known
// before a cell is written. False means that `ending` asked to stop, and the grid may then hold
// only part of the rows.
bool frmAuditTrailGroup::FillGrid(const std::function<bool()>& ending)
{
    // A large group takes seconds to fill: a close asked meanwhile is taken at the next pump.
    platform::EventPump pump;
    // Without `ending` no events are run and the fill goes straight through. With it, `now` pumps
    // at once, while false leaves it to poll whether a pump is due; `ending` is asked only after a
    // pump.
    const auto goesOn = [&](bool now) {
        if (!ending)
            return true;
        if (now)
            pump.pump();
        else if (!pump.poll())
            return true;
        return !ending();
    };
    if (!goesOn(true))
        return false;
    platform::GridModel* m = grid_->grid();
    // These point into the group's table, so they hold only while that table is neither replaced
    // nor resized during the fill.
    std::vector<const AuditRecord*> shown;
    if (const auto* all = records()) {
        shown.reserve(all->size());
        for (const AuditRecord& r : *all)
            if (filter_->IsMatch(r.DateTime, r.EventText, r.UserName))
                shown.push_back(&r);
    }
    // Sized once and filled in one batch: views hear of it once.
    m->BeginBatch();
    m->SetMaxRows(0);
    m->SetMaxRows(int(shown.size()));
    m->ReserveCells(int(shown.size()) * 7);
    for (size_t n = 0; n < shown.size(); ++n) {
        // The low ten bits are all set at n = 1023, 2047 and so on, so poll is called once per
        // 1024 rows and not for each.
        if ((n & 1023) == 1023 && !goesOn(false)) {
            // This way out must close the batch as well, to match BeginBatch.
            m->EndBatch();
            return false;
        }
        const AuditRecord& r = *shown[n];
        const int row = int(n) + 1;
        m->SetText(DateColumnIndex(), row, r.DateTime);
        m->SetText(ContentColumnIndex(), row, r.EventText);
        m->SetText(UserNameColumnIndex(), row, r.UserName.isEmpty() ? QStringLiteral("---") : r.UserName);
        m->SetText(FileNameColumnIndex(), row, r.FileName);
        m->SetText(EditColumnIndex(), row, EditText(r));
        m->SetText(BeforeColumnIndex(), row, r.BeforeValue);
        m->SetText(AfterColumnIndex(), row, r.AfterValue);
    }
    m->EndBatch();
    return goesOn(true);
}

// Row j + 1 stands for record j, so rows are hidden or shown again and not removed. The pairing
// holds as long as the fill left no record out.
void frmAuditTrailGroup::ApplyFilter()
{
    const auto* all = records();
    if (!all)
        return;
    platform::GridView::RedrawGuard hold(*grid_);
    // The smaller of the two counts ends the loop, so neither table nor grid is read past its end
    // when their lengths differ.
    const int rows = std::min<int>(int(all->size()), grid_->grid()->MaxRows());
    for (int j = 0; j < rows; ++j) {
        const AuditRecord& r = (*all)[size_t(j)];
        grid_->SetRowHidden(j + 1, !filter_->IsMatch(r.DateTime, r.EventText, r.UserName));
    }
}

// The dialog starts from the current filter. Result 1 puts a new filter in its place and applies
// it to the rows; any other result leaves both as they were.
void frmAuditTrailGroup::EditFilter()
{
    frmAuditFilterDialog dlg(this);
    dlg.RestoreProperty(*filter_);
    platform::execModal(dlg);
    if (dlg.DialogResult() == 1) {
        filter_ = dlg.CreateFilter();
        ApplyFilter();
        UpdateToolbarState();
    }
}

// The index is a position in the table, one less than the grid row; outside the table nothing
// opens.
void frmAuditTrailGroup::ShowDetail(int index)
{
    const auto* all = records();
    if (!all || index < 0 || index >= int(all->size()))
        return;
    frmDetailDialogGroup::ShowFor(this, frmAuditTrail::BuildDetail((*all)[size_t(index)]), text(kDetailCaptionText));
}

// There is one find window per list: while it lives it is brought to the front again. Once it has
// been deleted the QPointer reads null, and the next call makes a new one.
void frmAuditTrailGroup::ShowSearchDialog()
{
    if (!findDialog_) {
        auto* d = new frmAuditSearchDialogGroup(this);
        d->RefAuditViewer(this);
        findDialog_ = d;
    }
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

// Null for an unknown key, and for any key before the first show, since Form_Load adds the
// buttons.
QAction* frmAuditTrailGroup::Button(const QString& key) const
{
    for (QAction* a : tlbMain->actions())
        if (!a->isSeparator() && a->data().toString() == key)
            return a;
    return nullptr;
}

// An unknown or empty key gives a null string, which ShowButtonDescription uses to blank the line.
QString frmAuditTrailGroup::Description(const QString& key)
{
    const std::pair<const char*, int> texts[] = {{"config", 384}, {"print", 386}, {"csv", 387},     {"Excel", 388}, {"pdf", 702},
                                                 {"filter", 801}, {"search", 805}, {"Property", 951}, {"help", 390}};
    for (const auto& [k, n] : texts)
        if (key == QLatin1String(k))
            return text(n);
    return QString();
}

// The point is in toolbar coordinates. Callers pass (-1, -1), which lies in no button, to clear
// the line.
void frmAuditTrailGroup::ShowButtonDescription(int x, int y)
{
    QString key;
    for (QAction* a : tlbMain->actions()) {
        if (a->isSeparator())
            continue;
        const QRect r = tlbMain->actionGeometry(a);
        // The left and top edge pixels do not count: a button at left 10 and 40 wide answers for x
        // from 11 to 49.
        if (r.left() < x && x < r.left() + r.width() && r.top() < y && y < r.top() + r.height()) {
            key = a->data().toString();
            break;
        }
    }
    // The line reaches the window's right edge: a hint wider than that is made smaller, or marked
    // as cut with the whole in its tip.
    lblDescription->resize(std::max(0, width() - lblDescription->x()), lblDescription->height());
    uikit::ShowHintLine(*lblDescription, Description(key));
}

// Rows hidden by the filter still count as rows here. The separator carries no key, so it matches
// none of the three names and stays enabled.
void frmAuditTrailGroup::UpdateToolbarState()
{
    const bool rows = grid_->grid()->MaxRows() > 0;
    for (QAction* a : tlbMain->actions()) {
        const QString k = a->data().toString();
        a->setEnabled(rows || !(k == QLatin1String("config") || k == QLatin1String("print") || k == QLatin1String("pdf")));
    }
}

void frmAuditTrailGroup::tlbMain_ButtonClick(const QString& key)
{
    // While a print or export reads the grid and the table, every command waits for its end:
    // each would change what it reads, or open a dialog whose own loop would halt it.
    if (auditui::RefusedWhileWorking(this, QCursor::pos()))
        return;
    // Every command but help and the find window (which stands beside the list) asks in a modal
    // dialog: while another window prints or exports, that dialog would stand over its output
    // and hold it still.
    if (key != QLatin1String("help") && key != QLatin1String("search") && uikit::OutputElsewhereHolds(this))
        return;
    if (key == QLatin1String("config"))
        Printer.ShowPrintSettingDialog(this);
    else if (key == QLatin1String("print"))
        PrintList(false);
    else if (key == QLatin1String("pdf"))
        PrintList(true);
    else if (key == QLatin1String("csv"))
        ExportCsv();
    else if (key == QLatin1String("Excel"))
        ExportExcel();
    else if (key == QLatin1String("filter"))
        EditFilter();
    else if (key == QLatin1String("search"))
        ShowSearchDialog();
    else if (key == QLatin1String("Property"))
        ShowFileProperties();
    else if (key == QLatin1String("help")) {
        etc::ClearTopMost(this);
        etc::OpenManual(QStringLiteral("auditgroups"));
    }
}

void frmAuditTrailGroup::PrintList(bool pdf)
{
    // Two or more files go to the printout's file list; the printer reports its failures.
    const FilePropertyCollection* files = files_->size() >= 2 ? files_.get() : nullptr;
    // The layout and the sheets read the grid while events run. The progress shows once the
    // document has started (after the PDF printer's file question); Cancel or the program's end
    // stops the run at its next step, and the printer leaves no file.
    uikit::WorkProgress work(*this);
    Printer.SheetDone = [&work](int64_t done, int64_t total) { return work.Step(done, total); };
    // SheetDone refers to the local `work` and must be emptied before that goes. The guard is
    // declared later, so it runs first, also when the output throws.
    const auto plain = qScopeGuard([this] { Printer.SheetDone = {}; });
    if (pdf)
        Printer.OutputPdf(*grid_, windowTitle(), files);
    else
        Printer.OutputPrint(*grid_, windowTitle(), files);
}

void frmAuditTrailGroup::ExportCsv()
{
    platform::FileDialogRequest req;
    req.kind = platform::FileDialogRequest::Kind::Save;
    req.filter = text(kCsvFilterText) + QStringLiteral(" (*.csv)");
    const QStringList chosen = platform::runFileDialog(this, req);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    QString path = chosen.first();
    // "trail" becomes "trail.csv", while "trail.CSV" is kept, as the case is ignored.
    if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    QStringList headers;
    for (int n : {77, 700, 701, 710, 713, 714, 715})
        headers << text(n);
    static const std::vector<AuditRecord> none;
    // The CSV is written from the group's table and not from the grid, so records hidden by the
    // filter are included.
    const auto* all = records();
    QString why;
    bool written = false;
    {
        // The table is read while events run; a stop (Cancel, the program's end) leaves the file
        // that stood there and says nothing.
        uikit::WorkProgress work(*this);
        work.Show();
        written = auditexport::WriteAuditGroupCsv(path, all ? *all : none, headers, &why,
                                                  [&work](size_t done, size_t total) {
                                                      return work.Step(int64_t(done), int64_t(total));
                                                  });
        // Asked before `written`, so that a cancelled run is not reported as a failed write.
        if (work.Stopped())
            return;
    }
    // A close asked for meanwhile is carried out once this box is answered.
    if (!written) {
        Message::ShowMessage(Message::MsgWarning, Common::WriteFailedText(path, why));
        return;
    }
    Message::ShowMessage(Message::MsgInformation, text(kDoneText));
    platform::openWithDesktop(path);
}

void frmAuditTrailGroup::ExportExcel()
{
    platform::FileDialogRequest req;
    req.kind = platform::FileDialogRequest::Kind::Save;
    // The suggested file name travels in the folder field: group 3 offers "AuditGroup3.xlsx".
    req.folder = QStringLiteral("AuditGroup") + QString::number(groupNo_) + QStringLiteral(".xlsx");
    req.filter = QStringLiteral("Excel (*.xlsx)");
    const QStringList chosen = platform::runFileDialog(this, req);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    QString path = chosen.first();
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    clsExcelWriter writer;
    writer.DoOutputRowHeader = true;
    // Unlike the CSV, the workbook is taken from the grid, so it holds the cells' own wording,
    // such as "---" for a missing user name.
    writer.Spread(grid_);
    bool written = false;
    {
        // The grid is read while events run; a stop (Cancel, the program's end) leaves the file
        // that stood there and says nothing.
        uikit::WorkProgress work(*this);
        work.Show();
        written = writer.Export(path, [&work](int done, int total) { return work.Step(done, total); });
        if (work.Stopped())
            return;
    }
    if (!written) {
        Message::ShowMessage(Message::MsgWarning, Common::WriteFailedText(path, writer.Error()));
        return;
    }
    etc::OpenWrittenFile(path);
}

void frmAuditTrailGroup::ShowFileProperties()
{
    frmFilePropertyDialog dlg(this);
    dlg.SetFileProperty(files_);
    platform::execModal(dlg);
}

void frmAuditTrailGroup::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

// Touches only widgets made in the constructor, so it also works for a resize before the load. The
// grid's height stops at 0 in a very low window; at 96 dpi a height of 400 pixels leaves it 400 -
// 72 = 328.
void frmAuditTrailGroup::Form_Resize()
{
    const int top = platform::twipsToPixels(kGridTopTwips);
    tlbMain->setGeometry(0, 0, std::max(width(), 0), std::max(platform::twipsToPixels(600), tlbMain->sizeHint().height()));
    grid_->setGeometry(0, top, std::max(width(), 0), std::max(height() - top, 0));
}

// The pointer is over the window's bare area here, so the last button's hint is taken away.
void frmAuditTrailGroup::mouseMoveEvent(QMouseEvent* e)
{
    ShowButtonDescription(-1, -1);
    QWidget::mouseMoveEvent(e);
}

void frmAuditTrailGroup::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        tlbMain_ButtonClick(QStringLiteral("help"));
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frmAuditTrailGroup::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        // The filter is installed on widgets alone, which is what makes this cast valid.
        auto* w = static_cast<QWidget*>(o);
        if (o == tlbMain || w->parentWidget() == tlbMain) {
            // A button reports moves in its own coordinates: 5 pixels into a button that starts at
            // 40 is 45 on the toolbar.
            const QPoint at = w->mapTo(tlbMain, static_cast<QMouseEvent*>(e)->position().toPoint());
            ShowButtonDescription(at.x(), at.y());
            // The toolbar's own move ends here. Passed on, it could reach the window's
            // mouseMoveEvent, which would clear the hint just set.
            if (o == tlbMain)
                return true;
        }
    } else if (o == grid_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is left out of the mask, so the keypad's Enter, which carries it, counts
        // as a plain Enter.
        const Qt::KeyboardModifiers held = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
            // Grid row r shows record r - 1, hidden or not; no selected row opens nothing.
            const int row = grid_->SelBlockRow();
            if (row >= 1 && row <= grid_->grid()->MaxRows() &&
                !auditui::RefusedWhileWorking(this, grid_->viewport()->mapToGlobal(QPoint(0, 0))))
                ShowDetail(row - 1);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// The find window goes first, then the parent is told, then the base handler lets the close
// proceed. released_ limits the call back to one, even if another close event follows.
void frmAuditTrailGroup::closeEvent(QCloseEvent* e)
{
    if (findDialog_) {
        findDialog_->close();
        findDialog_->deleteLater();
        findDialog_.clear();
    }
    if (!released_) {
        released_ = true;
        // A missing or failing parent does not stop the unload.
        try {
            // parent_ reads null once that window has been deleted, and the hook may never have
            // been set; either way the call is left out.
            if (parent_ && Parents().ReleaseAuditInstace)
                Parents().ReleaseAuditInstace(parent_.data(), this);
        } catch (...) {
        }
    }
    QWidget::closeEvent(e);
}
