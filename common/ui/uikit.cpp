#include "common/ui/uikit.h"

#include "common/language.h"
#include "platform/twips.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

namespace uikit {
namespace {
constexpr int kWholeNumbersOnlyText = 3177;

double dpiY()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}
} // namespace

int tw(double twips) { return platform::twipsToPixels(twips, dpiY()); }
double twipsPerPixelY() { return platform::kTwipsPerInch / dpiY(); }
QRect twRect(int left, int top, int width, int height) { return QRect(tw(left), tw(top), tw(width), tw(height)); }

QColor bgr(unsigned v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

void SetBackground(QWidget* w, unsigned colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, bgr(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void CentreOnScreen(QWidget* w)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect a = s->availableGeometry();
    const QSize sz = w->frameGeometry().size().isValid() && w->isVisible() ? w->frameGeometry().size() : w->size();
    w->move(a.left() + (a.width() - sz.width()) / 2, a.top() + (a.height() - sz.height()) / 2);
}

void TellWholeNumbersOnly(QWidget* box)
{
    if (!box)
        return;
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), Common::GetLangText(kWholeNumbersOnlyText), box);
}

} // namespace uikit
