#include "printing/ui/gridprinting.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "common/ui/windowwork.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "printing/gridprintengine.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/gridviewsource.h"
#include "printing/ui/printchecks.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <memory>

namespace etc {
namespace {

SpreadSheetLookup& lookupFn()
{
    static SpreadSheetLookup f;
    return f;
}

QString styleCode(int16_t bold, int16_t italic)
{
    return QStringLiteral("/fb%1/fi%2/fu0/fk0").arg(bold == -1 ? 1 : 0).arg(italic == -1 ? 1 : 0);
}

// The box the grid engine shows while it prints; Cancel ends the document, and so do Escape and
// the box's own close: the print never goes on without its box. Its caption is the program's
// name, as the progress window's is.
class AbortBox : public QDialog {
public:
    explicit AbortBox(const QString& text)
    {
        setObjectName(QStringLiteral("PrintAbortBox"));
        setWindowTitle(uikit::ProgramCaption());
        auto* l = new QVBoxLayout(this);
        label = new QLabel(text, this);
        cancel = new QPushButton(Common::GetLangText(47), this);
        l->addWidget(label);
        l->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, [this] { cancelled = true; });
    }
    void reject() override { cancelled = true; }
    QLabel* label;
    QPushButton* cancel;
    bool cancelled = false;
};

void showFailure(const platform::PrinterError& e, int kind)
{
    Message::ShowMessage(kind, e.number() == platform::PrinterError::InvalidValue ? Common::GetLangText(566) : e.text());
}

} // namespace

void SetSpreadSheetLookup(SpreadSheetLookup lookup) { lookupFn() = std::move(lookup); }

platform::GridView* FindSpreadSheet(int group, int source) { return lookupFn() ? lookupFn()(group, source) : nullptr; }

QString GridHeaderCodes(bool footer)
{
    const PrintSettingsRecord& s = G.PrintSettings;
    const QString font = QStringLiteral("/fn\"%1\"/fz\"%2\"")
                             .arg(footer ? s.FooterFontName : s.HeaderFontName)
                             .arg(footer ? s.FooterFontSize : s.HeaderFontSize);
    if (footer)
        return font + styleCode(s.FooterBold, s.FooterItalic) + QStringLiteral("/l") + s.FooterLeft + QStringLiteral("/c") +
               s.FooterCenter + QStringLiteral("/r") + s.FooterRight;
    return font + styleCode(s.HeaderBold, s.HeaderItalic) + QStringLiteral("/l") + s.HeaderLeft + QStringLiteral("/c") +
           s.HeaderCenter + QStringLiteral("/r") + s.HeaderRight;
}

void TransferPrintSettings(platform::GridView& grid, PrintTransfer kind)
{
    const PrintSettingsRecord& s = G.PrintSettings;
    platform::GridPrintProperties& g = grid.PrintProps;
    if (kind != PrintTransfer::Apply) {
        const int index = FindSettingsPrinter(s);
        if (index < 0)
            throw platform::PrinterError(platform::PrinterError::PrinterFailure, QStringLiteral("Printer error"));
        if (index != platform::CurrentPrinterIndex())
            platform::SetCurrentPrinter(index);
        platform::CurrentPrinter().SetPaperSize(GetPaperSizeCode(s.PaperIndex));
        platform::CurrentPrinter().SetOrientation(s.Orientation);
    }
    GridViewSource src(grid);
    g.Col = 1;
    g.Row = 1;
    g.Col2 = src.MaxCols();
    g.Row2 = src.DataRowCnt();
    g.Printorientation = s.Orientation;
    g.PrintMarginBottom = s.MarginBottom;
    g.PrintMarginLeft = s.MarginLeft;
    g.PrintMarginRight = s.MarginRight;
    g.PrintMarginTop = s.MarginTop;
    g.PrintType = s.PrintType;
    if (kind == PrintTransfer::Print)
        g.PrintAbortMsg = Common::GetLangText(96);
    if (kind != PrintTransfer::Apply)
        g.PrintColor = true;
    if (s.PrintType == 1) {
        g.Row = src.SelBlockRow();
        g.Row2 = src.SelBlockRow2();
    } else if (s.PrintType == 3) {
        g.PrintPageStart = std::min(s.PageStart, s.PageEnd);
        g.PrintPageEnd = std::max(s.PageStart, s.PageEnd);
    }
    if (kind != PrintTransfer::Preview)
        g.PrintGrid = true;
    g.PrintHeader = GridHeaderCodes(false);
    g.PrintFooter = GridHeaderCodes(true);
}

void PrintSpreadSheet(int group, int source, platform::GridView* grid, QWidget* asking)
{
    platform::GridView* view = grid ? grid : FindSpreadSheet(group, source);
    if (!view) {
        Message::ShowMessage(Message::MsgInformation, Common::GetLangText(1991));
        return;
    }
    // The list asked (or the preview of it): its messages, the PDF printer's file question and
    // the box stand on it, wherever the focus went when the list's own question closed.
    QWidget* owner = asking ? asking : view;
    const platform::AskingWindow asker(owner);
    try {
        TransferPrintSettings(*view, PrintTransfer::Print);
        GridViewSource src(*view);
        GridPrintEngine engine(src, view->PrintProps);
        // The selected rows print, and none is selected: nothing is printed (not even the PDF
        // printer's file is asked for), and the user learns why.
        auto noneSelected = [&] {
            Message::ShowMessage(Message::MsgInformation, Common::GetLangText(kNoRowsSelectedText));
        };
        if (view->PrintProps.PrintType == 1 && view->PrintProps.Row < 1) {
            noneSelected();
            return;
        }
        const std::unique_ptr<platform::Printer> own = platform::CurrentPrinterForRun();
        platform::Printer& p = *own;
        engine.Layout(p);
        if (view->PrintProps.PrintType == 1 && engine.PageCount() == 0) {
            noneSelected(); // only hidden rows are selected
            return;
        }
        // A page range that starts past the last page prints nothing, and says so.
        if (view->PrintProps.PrintType == 3 && engine.PrintPageCount() == 0) {
            Message::ShowMessage(Message::MsgInformation,
                                 Common::GetLangText(kPagesPastTheEndText).arg(engine.PageCount()));
            return;
        }
        // In front of the window that asked (a dialog of it, kept on top with a list kept on
        // top); on the heap and watched, as it goes with that window.
        const QPointer<AbortBox> box = new AbortBox(view->PrintProps.PrintAbortMsg);
        const auto dropBox = qScopeGuard([box] { delete box.data(); });
        platform::setDialogOwner(*box, owner);
        box->show();
        platform::EventPump pump;
        engine.Print(p, [&](int32_t done, int32_t) {
            // The box answers at once after the first sheet, then at the pump's rate.
            if (done == 1)
                pump.pump();
            else
                pump.poll();
            // A list asked to go while it prints (the program ends) ends the print here.
            return box && !box->cancelled && !uikit::WindowWork::Going(view);
        });
    } catch (const platform::PrinterError& e) {
        if (!e.cancelled())
            showFailure(e, Message::MsgWarning);
    } catch (const std::exception& e) {
        Message::ShowMessage(Message::MsgWarning, QStringLiteral("9:") + QString::fromUtf8(e.what()));
    }
}

void ApplySpreadSheetSettings(platform::GridView& grid, bool fullDialog)
{
    if (!CheckPrinterExists())
        return;
    {
        SPRDprint dlg(platform::dialogParent(&grid));
        if (!fullDialog)
            dlg.ShowPrinterPageOnly();
        dlg.Show();
    }
    if (G.PrintSettings.DialogCancelled != -1)
        TransferPrintSettings(grid, PrintTransfer::Apply);
}

} // namespace etc
