/*
 * Cuts the top strip off the trend window's grab and keeps the rest in Picture2 for the print
 * window. All the work happens in the constructor, so picClipBoard and the G.Print... measures
 * must be set before the form is made. Instance() gives the form made last, or null once that one
 * is gone.
 */
#include "printing/ui/frmPrint_wk.h"

#include "common/globals.h"
#include "common/ui/messagebox.h"
#include "platform/twips.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QMenuBar>
#include <QPointer>
#include <cmath>

namespace {

QPointer<frmPrint_wk>& current()
{
    static QPointer<frmPrint_wk> form;
    return form;
}

} // namespace

frmPrint_wk::frmPrint_wk(frmScrollTime& window, QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmPrint_wk"));
    // A work form: shown and hidden by the print command, never seen.
    setAttribute(Qt::WA_DontShowOnScreen);
    current() = this;
    Form_Load(window);
}

frmPrint_wk::~frmPrint_wk()
{
    // An older form may be destroyed after a newer one was made; it must not take the newer one's
    // place away.
    if (current() == this)
        current() = nullptr;
}

frmPrint_wk* frmPrint_wk::Instance() { return current().data(); }

double frmPrint_wk::CropTop(double commentHeight, double commentTop, int captionHeight, int menuHeight)
{
    return commentHeight / 2 + commentTop + captionHeight + menuHeight;
}

void frmPrint_wk::GetWindowMetrics(frmScrollTime& window)
{
    // 1440 twips to the inch: 96 dpi gives 15, 144 dpi gives 10. The lower bound of 1 keeps a zero
    // dpi from dividing.
    TwipsPerPixelX = int(std::lround(1440.0 / std::max(1.0, double(window.logicalDpiX()))));
    TwipsPerPixelY = int(std::lround(1440.0 / std::max(1.0, double(window.logicalDpiY()))));
    // The grab is the window's own drawing: the window manager's caption is not in it.
    CaptionHeight = 0;
    const QMenuBar* bar = window.MenuBar;
    MenuHeight = bar && bar->isVisibleTo(&window) ? TwipsPerPixelY * bar->height() : 0;
}

void frmPrint_wk::Form_Load(frmScrollTime& window)
{
    resize(platform::twipsToPixels(G.PrintWindowWidth), platform::twipsToPixels(G.PrintWindowHeight));
    Picture1 = window.picClipBoard;
    Picture2 = QImage();
    GetWindowMetrics(window);
    if (Picture1.isNull()) {
        Message::ShowMessage(Message::MsgWarning, QString::fromUtf8("取得できませんでした。"));
        return;
    }
    const double ratio = Picture1.devicePixelRatio();
    const double top = CropTop(G.PrintCommentHeight, G.PrintCommentTop, CaptionHeight, MenuHeight);
    // The grab's size counts device pixels: 1080 twips at 15 per pixel are 72 logical pixels, so
    // 108 rows go at a ratio of 1.5.
    const int cut = int(std::lround(top / TwipsPerPixelY * ratio));
    const int border = 0; // no frame in the grab
    const int w = Picture1.width() - 2 * border;
    const int h = Picture1.height() - cut - border;
    // When the strip leaves nothing over, Picture2 stays null, which its users have to expect.
    if (w <= 0 || h <= 0 || cut < 0) {
        Message::ShowMessage(Message::MsgWarning, QString::fromUtf8("取得できませんでした。"));
        return;
    }
    Picture2 = Picture1.copy(border, cut, w, h);
    Picture2.setDevicePixelRatio(ratio);
}
