/*
 * Takes a toolbar click to a printed page, a clipboard image or a picture file. The constructor
 * ends in Form_Load, which fixes the window number from G.CurrentGroupNo, so the caller has to set
 * that first. ExecPrintCommand picks the path: printing asks for settings through SPRDprint and
 * hands a printer to PrintTrendPage, while copy and save settle chosenChart_ and go on to
 * SaveOrCopyPicture. G.ModalDialogOpen is global state: -1 while this window is open, 0 once it is
 * done or destroyed.
 */
#include "printing/ui/frmPrintSet.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/printsettings.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "platform/chart/chart2d.h"
#include "platform/files.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "printing/trendpage.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/frmPrint_wk.h"
#include "printing/ui/printicons.h"
#include "printing/ui/printchecks.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/menupictures.h"
#include "common/ui/uikit.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidthTwips = 3500;
constexpr int kJpegQuality = 85;
constexpr int kCopy = 2, kSave = 1;

// One handler for all windows, held in a function-local static: it is built at the first call, so
// SetPopupHandler may run before any window exists. The reference returned lets the setter assign
// through it.
frmPrintSet::PopupHandler& popupHandler()
{
    static frmPrintSet::PopupHandler h;
    return h;
}

// What a chosen name is written as: JPEG for ".jpg" and ".jpeg", BMP for ".bmp"; any other name
// is a BMP and gets ".bmp", so the file never carries an ending that opens as something else.
QString pictureFile(const QString& chosen, QByteArray& format)
{
    // suffix() takes what follows the last dot, and the lower case makes "A.JPG" a JPEG under its
    // own name. "trend.v2" has the suffix "v2" and becomes "trend.v2.bmp"; a name without a dot
    // gets the ending too.
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        format = "JPG";
        return chosen;
    }
    format = "BMP";
    return suffix == QLatin1String("bmp") ? chosen : chosen + QStringLiteral(".bmp");
}

// Writes the picture whole or not at all: an existing file is replaced only by a finished one.
bool writePicture(const QImage& picture, const QString& path, const QByteArray& format, QString& error)
{
    // With no picture to write the result is false and `error` stays as it was, so the caller's
    // warning carries no reason.
    if (picture.isNull())
        return false;
    platform::AtomicFile file(path);
    if (!file.open()) {
        error = file.error();
        return false;
    }
    QImageWriter writer(file.device(), format);
    if (format == "JPG") {
        writer.setQuality(kJpegQuality);
        writer.setOptimizedWrite(true);       // smoothed Huffman tables
        writer.setProgressiveScanWrite(false); // baseline
    }
    QImage image = picture;
    image.setDevicePixelRatio(1);
    // JPEG stores no alpha channel, so a picture that has one is brought to plain RGB first.
    if (format == "JPG" && image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    if (!writer.write(image)) {
        error = file.failed() ? file.error() : writer.errorString();
        return false;
    }
    if (!file.commit()) {
        error = file.error();
        return false;
    }
    return true;
}

} // namespace

// With no parent given, the trend window becomes the parent. window_ is a plain pointer, so the
// trend window has to live as long as this one is used. Form_Load comes last because it works on
// the widgets and actions made here.
frmPrintSet::frmPrintSet(frmScrollTime& window, QWidget* parent)
    : QDialog(parent ? parent : &window), window_(&window)
{
    setObjectName(QStringLiteral("frmPrintSet"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    const int icon = platform::twipsToPixels(360);
    Toolbar1->setIconSize(QSize(icon, icon));
    // Without tracking, Qt reports mouse moves only while a button is held down, and the hints
    // would not follow the pointer.
    Toolbar1->setMouseTracking(true);
    Toolbar1->installEventFilter(this);
    // Counts from 1 to match the command numbers of ExecPrintCommand; buttons_ has one slot more
    // than kButtons, and slot 0 stays null.
    for (int n = 1; n <= kButtons; ++n) {
        if (n % 2 == 0) {
            buttons_[size_t(n)] = Toolbar1->addSeparator();
            continue;
        }
        QIcon pic;
        switch (n) {
        case 1: pic = QIcon(TrendPictures::MenuPicture(13, icon)); break;
        case 3: pic = QIcon(TrendPictures::MenuPicture(12, icon)); break;
        case 5: pic = QIcon(TrendPictures::MenuPicture(3, icon)); break;
        case 7: pic = printicons::PdfIcon(icon); break;
        default: pic = QIcon(TrendPictures::MenuPicture(28, icon)); break;
        }
        QAction* a = Toolbar1->addAction(pic, QString());
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(n));
        a->setData(n);
        buttons_[size_t(n)] = a;
        connect(a, &QAction::triggered, this, [this, n] { Toolbar1_ButtonClick(n); });
        // The buttons lie on top of the toolbar and get the mouse moves there themselves, so they
        // need tracking and the filter too.
        if (QWidget* b = Toolbar1->widgetForAction(a)) {
            b->setMouseTracking(true);
            b->installEventFilter(this);
        }
    }
    box->addWidget(Toolbar1);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setContentsMargins(4, 2, 4, 2);
    box->addWidget(Label1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    uikit::StatusLine(*StatusBar1); // its texts shown whole, or marked as cut with the whole in the tip
    StatusBar1->setMouseTracking(true);
    StatusBar1->installEventFilter(this);
    box->addWidget(StatusBar1);

    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    for (int i = 0; i < 2; ++i) {
        PrintMenu_1[size_t(i)] = PrintMenu->addAction(QString());
        PrintMenu_1[size_t(i)]->setObjectName(QStringLiteral("PrintMenu_1_%1").arg(i));
        connect(PrintMenu_1[size_t(i)], &QAction::triggered, this, [this, i] { PrintMenu_1_Click(i); });
    }

    Form_Load();
}

frmPrintSet::~frmPrintSet() { G.ModalDialogOpen = 0; }

// accept, reject and the title bar's close button all end up here, so the flag is cleared
// whichever of them closes the window.
void frmPrintSet::done(int r)
{
    G.ModalDialogOpen = 0;
    QDialog::done(r);
}

// An empty handler brings the pop-up menu back, as ExecPrintCommand tests for one at each choice.
void frmPrintSet::SetPopupHandler(PopupHandler handler) { popupHandler() = std::move(handler); }

QAction* frmPrintSet::Toolbar1Button(int n) const { return n >= 1 && n <= kButtons ? buttons_[size_t(n)] : nullptr; }

void frmPrintSet::SetFileProperties(std::shared_ptr<FilePropertyCollection> properties)
{
    properties_ = std::move(properties);
}

int frmPrintSet::HintTextNo(int button)
{
    switch (button) {
    case 1: return 386;
    case 3: return 260;
    case 5: return 261;
    case 7: return 702;
    case 9: return 313;
    default: return 0;
    }
}

// Reads the window number once; later commands work on windowNo_, even if G.CurrentGroupNo has
// moved on to another window since.
void frmPrintSet::Form_Load()
{
    windowNo_ = G.CurrentGroupNo;
    G.ModalDialogOpen = -1;
    MainSUB::ResetMousePointer();
    Common::SetFormFont(this);
    QFont f = StatusBar1->font();
    f.setFamily(UIFontName);
    StatusBar1->setFont(f);
    SetCaptions();
    const int width = platform::twipsToPixels(kWidthTwips);
    adjustSize();
    resize(width, sizeHint().height());
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        // Centres within the work area, whose corner need not be (0, 0): with 1920 pixels from x =
        // 0, a width of 233 puts the left edge at 843.
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width) / 2, r.y() + (r.height() - height()) / 2);
    }
    // Changing window flags hides a widget already on show, so this belongs here, before the
    // window is first shown.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void frmPrintSet::SetCaptions()
{
    using Common::GetLangText;
    setWindowTitle(GetLangText(206));
    PrintMenu_1[0]->setText(GetLangText(210));
    // The second menu entry follows the type of the second chart: text 58 for a bar chart, 59 for
    // another type or a missing chart.
    const bool bar = window_ && window_->Chart2D1[1] && window_->BarChart().chartType() == chart::Bar;
    PrintMenu_1[1]->setText(GetLangText(bar ? 58 : 59));
    for (int n = 1; n <= kButtons; ++n)
        if (const int t = HintTextNo(n))
            buttons_[size_t(n)]->setToolTip(GetLangText(t));
}

// Watches only: the base class's answer is returned, so the event still reaches the button or bar
// it was meant for.
bool frmPrintSet::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        auto* w = qobject_cast<QWidget*>(o);
        const QPointF local = static_cast<QMouseEvent*>(e)->position();
        if (o == StatusBar1) {
            uikit::ShowStatusLine(*StatusBar1, QString());
        } else if (w && (w == Toolbar1 || w->parentWidget() == Toolbar1)) {
            // Button geometry is in toolbar coordinates: a move at x = 5 in a button starting at x
            // = 30 is looked up as 35.
            const QPointF at = w == Toolbar1 ? local : QPointF(w->mapTo(Toolbar1, local.toPoint()));
            Toolbar1_MouseMove(at.x(), at.y());
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmPrintSet::Toolbar1_MouseMove(double x, double y)
{
    QString text;
    for (int n = 1; n <= kButtons; ++n) {
        QAction* a = buttons_[size_t(n)];
        if (!a || a->isSeparator() || !a->isVisible())
            continue;
        const QWidget* b = Toolbar1->widgetForAction(a);
        if (!b)
            continue;
        const QRect g = b->geometry();
        // The left edge is outside and the right edge inside, so touching neighbours never both
        // match: left 10 and width 24 take x from above 10 up to 34. The height tested is the
        // whole toolbar's.
        if (g.left() < x && x <= g.left() + g.width() && 0 < y && y <= Toolbar1->height()) {
            if (const int t = HintTextNo(n))
                text = Common::GetLangText(t);
            break;
        }
    }
    uikit::ShowStatusLine(*StatusBar1, text);
    uikit::ShowHintLine(*Label1, text);
}

void frmPrintSet::Toolbar1_ButtonClick(int button)
{
    G.CommandCursorPos = QCursor::pos();
    ExecPrintCommand(button);
}

// Only records the choice; ExecPrintCommand acts on it after the menu has closed.
void frmPrintSet::PrintMenu_1_Click(int index) { chosenChart_ = index; }

void frmPrintSet::ExecPrintCommand(int button)
{
    // -1 means no choice yet. Without the reset, a menu closed without a pick would repeat the
    // chart of the last command.
    chosenChart_ = -1;
    switch (button) {
    case 1:
        if (etc::CheckPrinterExists())
            PrintTrend();
        break;
    case 3:
    case 5: {
        const TrendWindowData& d = TrendData(windowNo_);
        if (d.BarPanelKind == 1 || d.BarPanelPosition == kBarPanelNone) {
            chosenChart_ = 0;
        } else {
            const QPoint at = QCursor::pos();
            if (popupHandler()) {
                if (QAction* a = popupHandler()(*PrintMenu, at))
                    a->trigger();
            } else {
                // exec returns when the menu is closed; a picked entry has run PrintMenu_1_Click
                // by then, just as trigger() does above.
                PrintMenu->exec(at);
            }
        }
        if (chosenChart_ >= 0)
            SaveOrCopyPicture(button == 3 ? kCopy : kSave, chosenChart_);
        break;
    }
    case 7:
        if (etc::CheckPdfPrinterExists())
            PrintTrendPdf();
        break;
    case 9:
        // Form_Load made this window stay on top; that is lifted first so the manual can come in
        // front.
        etc::ClearTopMost(this);
        etc::OpenManual(QStringLiteral("printing"));
        break;
    default:
        break;
    }
}

void frmPrintSet::PrintTrend()
{
    G.CurrentGroupNo = int16_t(windowNo_);
    {
        // The inner block destroys the dialog before the flag is set again, so nothing its
        // destructor does to the flag can outlast the -1 below.
        SPRDprint dlg(this);
        dlg.ShowPrinterPageOnly();
        dlg.Show();
    }
    G.ModalDialogOpen = -1; // this window is still open
    if (G.PrintSettings.DialogCancelled == -1)
        return;
    try {
        // PrintTrendPage deals with the errors of the page itself; this catch is for getting the
        // printer.
        PrintTrendPage(*platform::CurrentPrinterForRun());
    } catch (const platform::PrinterError& e) {
        Message::ShowMessage(Message::MsgError, e.text(), QString());
    }
}

void frmPrintSet::PrintTrendPdf()
{
    G.CurrentGroupNo = int16_t(windowNo_);
    // Static, so it has to be set before the dialog is built and taken back once it is gone;
    // otherwise the next PrintTrend would find PDF mode still on.
    SPRDprint::PdfMode = -1;
    {
        SPRDprint dlg(this);
        dlg.ShowPrinterPageOnly();
        dlg.Show();
    }
    SPRDprint::PdfMode = 0;
    G.ModalDialogOpen = -1;
    if (G.PrintSettings.DialogCancelled == -1)
        return;
    try {
        // The PDF printer for this run only, with the paper and orientation just chosen.
        platform::Printer pdf(platform::Printers::Backend(platform::Printers::IndexOf(PdfPrinterName::GetPdfPrinterName(0))));
        pdf.SetPaperSize(etc::GetPaperSizeCode(G.PrintSettings.PaperIndex));
        pdf.SetOrientation(G.PrintSettings.Orientation);
        PrintTrendPage(pdf);
    } catch (const platform::PrinterError& e) {
        Message::ShowMessage(Message::MsgError, e.text(), QString());
    }
}

void frmPrintSet::PrintTrendPage(platform::Printer& printer)
{
    // The PDF printer's file question lets events run: the program's end asked then leaves no
    // document (the file that stood there stays) and shows nothing.
    const uikit::WindowWork work(*this);
    trendpage::TrendPageInput in;
    in.fileNames = window_ ? window_->GetFileNames() : QStringList();
    if (const frmPrint_wk* wk = frmPrint_wk::Instance())
        in.picture = wk->Picture2;
    // Borrowed for the call: properties_ keeps the collection alive, and the pointer is null when
    // no properties were set.
    in.properties = properties_.get();
    in.computerName = Win32API::GetMachineName();
    in.printTime = platform::now();
    try {
        trendpage::PrintTrendPage(printer, in);
    } catch (const platform::PrinterError& e) {
        // Nothing half-printed stays behind: the document goes, the user learns why.
        printer.KillDoc();
        if (!e.cancelled() && !work.Going())
            Message::ShowMessage(Message::MsgError, e.text(), QString());
    } catch (const std::exception& e) {
        printer.KillDoc();
        if (!work.Going())
            Message::ShowMessage(Message::MsgError, QStringLiteral("5:") + QString::fromUtf8(e.what()), QString());
    }
}

// Either condition makes SaveOrCopyPicture use the work form's capture and ignore the chart
// number. HasMarks uses -1 for true.
bool frmPrintSet::IsCapturedCase() const
{
    const TrendWindowData& d = TrendData(windowNo_);
    return d.MultiScaleTable.ScaleType == 2 || d.MarkTable.HasMarks == -1;
}

// Gives a null image for a chart number other than 0 and 1, a missing chart or one with no size;
// copying tests for it, and saving leaves the refusal to writePicture.
QImage frmPrintSet::ChartPicture(int chart) const
{
    if (!window_ || chart < 0 || chart > 1 || !window_->Chart2D1[size_t(chart)])
        return {};
    const chart::Chart2D& c = window_->Chart2D1[size_t(chart)]->chart();
    if (c.size().isEmpty())
        return {};
    QImage image(c.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so whatever the chart does not paint has to be made
    // white first.
    image.fill(Qt::white);
    QPainter p(&image);
    c.render(p);
    return image;
}

void frmPrintSet::SaveOrCopyPicture(int command, int chart)
{
    const bool captured = IsCapturedCase();
    const frmPrint_wk* wk = frmPrint_wk::Instance();
    // Taken before the file dialog lets events run, so the capture saved is the one from the time
    // of the command. Null when there is no work form.
    const QImage capture = wk ? wk->Picture2 : QImage();
    if (command == kCopy) {
        if (captured) {
            if (!capture.isNull())
                QGuiApplication::clipboard()->setImage(capture);
            return;
        }
        const QImage picture = ChartPicture(chart);
        if (!picture.isNull()) {
            QGuiApplication::clipboard()->setImage(picture);
            Message::ShowMessage(Message::MsgInformation, QString());
        } else {
            Message::ShowMessage(Message::MsgWarning, QStringLiteral("\r\n") + Common::GetLangText(562));
        }
        return;
    }

    platform::FileDialogRequest r;
    r.kind = platform::FileDialogRequest::Kind::Save;
    r.filter = QStringLiteral("BMP(*.bmp);;JPG(*.jpg)");
    // The file question lets events run: the program's end asked while it stood writes nothing
    // (the file that stood there stays) and shows nothing.
    const uikit::WindowWork work(*this);
    const QStringList chosen = platform::runFileDialog(this, r);
    if (chosen.isEmpty() || chosen.first().isEmpty() || work.Going())
        return;
    QByteArray format;
    const QString path = pictureFile(chosen.first(), format);
    const QImage picture = captured ? capture : ChartPicture(chart);
    QString why;
    if (!writePicture(picture, path, format, why)) {
        Message::ShowMessage(Message::MsgWarning, Common::WriteFailedText(path, why));
        return;
    }
    // A saved capture ends here without a message; only a chart picture is confirmed and opened on
    // the desktop.
    if (captured)
        return;
    Message::ShowMessage(Message::MsgInformation, QString());
    platform::openWithDesktop(path);
}
