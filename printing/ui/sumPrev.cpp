#include "printing/ui/sumPrev.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "platform/printer/printer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "printing/gridprintengine.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/gridprinting.h"
#include "printing/ui/gridviewsource.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

GridPreviewPage::GridPreviewPage(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::gray));
}

void GridPreviewPage::Link(std::shared_ptr<GridPrintEngine> engine, int paperCode, int orientation,
                           const QMarginsF& unprintableMm)
{
    engine_ = std::move(engine);
    paper_ = paperCode;
    orientation_ = orientation;
    strips_ = unprintableMm;
    imagePage_ = 0;
    image_ = QImage();
    update();
}

void GridPreviewPage::SetPageCurrent(int page)
{
    if (page == page_)
        return;
    page_ = page;
    update();
    emit PageChange(page);
}

void GridPreviewPage::render()
{
    if (!engine_ || (imagePage_ == page_ && !image_.isNull()))
        return;
    // Only the page shown is drawn; the engine's layout already knows where every page begins.
    auto img = platform::Printer::ForImage(paper_, orientation_, 72, strips_);
    engine_->DrawPage(*img, engine_->FirstPage() + page_ - 1);
    image_ = img->Picture();
    imagePage_ = page_;
    ++renders_;
}

QImage GridPreviewPage::PageImage()
{
    render();
    return image_;
}

void GridPreviewPage::paintEvent(QPaintEvent*)
{
    render();
    if (image_.isNull())
        return;
    QPainter p(this);
    const QSize s = image_.size().scaled(size() - QSize(16, 16), Qt::KeepAspectRatio);
    const QRect r(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, image_);
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

sumPrev::sumPrev(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint)
{
    WindowNo = G.CurrentGroupNo;
    G.ModalDialogOpen = -1;
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    cmdPrint = new QPushButton(this);
    cmdSetting = new QPushButton(this);
    cmdClose = new QPushButton(this);
    back[0] = new QPushButton(this);
    back[1] = new QPushButton(this);
    Label2 = new QLabel(this);
    for (QWidget* w : {static_cast<QWidget*>(cmdPrint), static_cast<QWidget*>(cmdSetting), static_cast<QWidget*>(cmdClose),
                       static_cast<QWidget*>(back[0]), static_cast<QWidget*>(back[1]), static_cast<QWidget*>(Label2)})
        row->addWidget(w);
    row->addStretch();
    outer->addLayout(row);
    Prev = new GridPreviewPage(this);
    outer->addWidget(Prev, 1);
    Common::SetFormFont(this);
    setWindowTitle(Common::GetLangText(45));
    cmdPrint->setText(Common::WithMnemonic(Common::GetLangText(207), u'P'));
    cmdSetting->setText(Common::WithMnemonic(Common::GetLangText(249), u'S'));
    cmdClose->setText(Common::WithMnemonic(Common::GetLangText(18), u'C'));
    back[0]->setText(Common::GetLangText(250));
    back[1]->setText(Common::GetLangText(251));
    Source = G.ChartIndex;
    Grid = etc::FindSpreadSheet(WindowNo, Source);
    uikit::SetBackground(this, uikit::kPaleYellow);
    resize(uikit::tw(12000), uikit::tw(9000));

    connect(back[0], &QPushButton::clicked, this, [this] { back_Click(0); });
    connect(back[1], &QPushButton::clicked, this, [this] { back_Click(1); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdSetting, &QPushButton::clicked, this, [this] { cmdSetting_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(Prev, &GridPreviewPage::PageChange, this, [this](int page) { SetPageLabel(page); });
}

sumPrev::~sumPrev() { G.ModalDialogOpen = 0; }

void sumPrev::done(int r)
{
    // An activation still on its way to a window that has closed lays nothing out and asks nothing.
    closed_ = true;
    G.ModalDialogOpen = 0;
    QDialog::done(r);
}

int sumPrev::PageCount() const { return engine_ ? engine_->PrintPageCount() : 0; }

void sumPrev::SetPageLabel(int page)
{
    Label2->setText(Common::GetLangText(252) + QString::number(page) + QLatin1Char('/') + QString::number(PageCount()));
}

void sumPrev::Form_Activate()
{
    // A message of the activation is modal: the preview's own activation when it closes, or
    // while it stands, finds the activation still running and asks nothing more.
    if (activating_ || closed_ || !Grid)
        return;
    activating_ = true;
    const auto done = qScopeGuard([this] { activating_ = false; });
    try {
        etc::TransferPrintSettings(*Grid, etc::PrintTransfer::Preview);
        source_ = std::make_unique<GridViewSource>(*Grid);
        auto engine = std::make_shared<GridPrintEngine>(*source_, Grid->PrintProps);
        engine->Layout(platform::CurrentPrinter());
        if (Grid->PrintProps.PrintType == 1 && engine->PrintPageCount() == 0) {
            // The selection to print holds no row (none selected, or hidden ones only, after a
            // change in the print settings): said, and the preview closes.
            Message::ShowMessage(Message::MsgInformation, Common::GetLangText(etc::kNoRowsSelectedText));
            reject();
            return;
        }
        engine_ = engine;
        refusalAnswered_ = false;
        const platform::Printer& printer = platform::CurrentPrinter();
        Prev->Link(engine_, printer.PaperSize(), printer.Orientation(), printer.UnprintableMm());
        if (Prev->PageCurrent() > std::max(1, PageCount()))
            Prev->SetPageCurrent(1);
        const int page = Prev->PageCurrent();
        SetPageLabel(page);
        if (page == 1) {
            back[0]->setEnabled(false);
            back[1]->setEnabled(PageCount() > 1);
        } else {
            back[0]->setEnabled(true);
            back[1]->setEnabled(page != PageCount());
        }
    } catch (const platform::PrinterError& e) {
        // Settings the printer refuses are asked about once; after Cancel the preview stays as
        // far as it got, and only the settings button, whose settings may hold again, asks again.
        if (refusalAnswered_)
            return;
        const QString text = e.number() == platform::PrinterError::InvalidValue ? Common::GetLangText(566) : e.text();
        const int answer = Message::AskEscapeCancels(Message::MsgQuestionOkCancel, text);
        refusalAnswered_ = true;
        if (answer == Message::IdOk)
            reject();
    }
}

void sumPrev::back_Click(int index)
{
    const int page = Prev->PageCurrent() + (index == 0 ? -1 : 1);
    Prev->SetPageCurrent(page);
    back[0]->setEnabled(page != 1);
    back[1]->setEnabled(page != PageCount());
}

void sumPrev::cmdSetting_Click()
{
    {
        SPRDprint dlg(this);
        dlg.Show();
    }
    refusalAnswered_ = false;
    Form_Activate();
}

void sumPrev::cmdPrint_Click() { etc::PrintSpreadSheet(WindowNo, Source, Grid, this); }

void sumPrev::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void sumPrev::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once the window is on the screen: a question then stands in front of it, and a close it
    // brings (OK, or no rows to show) takes down a window the desktop has shown, not one that is
    // still being shown, which the desktop would go on drawing as an empty frame.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void sumPrev::resizeEvent(QResizeEvent* e) { QDialog::resizeEvent(e); }

namespace etc {

void ShowGridPreview(QWidget* parent)
{
    platform::GridView* grid = FindSpreadSheet(G.CurrentGroupNo, G.ChartIndex);
    if (!grid) {
        Message::ShowMessage(Message::MsgInformation, Common::GetLangText(1991));
        return;
    }
    // The selected rows print, and none is selected: the preview says so first, as the print
    // does, instead of opening on an empty sheet.
    try {
        TransferPrintSettings(*grid, PrintTransfer::Preview);
    } catch (const platform::PrinterError&) {
        // A printer that refuses the paper: the preview says so when it opens.
    }
    if (grid->PrintProps.PrintType == 1 && grid->PrintProps.Row < 1) {
        Message::ShowMessage(Message::MsgInformation, Common::GetLangText(kNoRowsSelectedText));
        return;
    }
    sumPrev dlg(parent);
    platform::execModal(dlg);
}

} // namespace etc
