/*
 * Maps pointer codes onto Qt's application-wide stack of override cursors, while the nesting count
 * and saved code stay in each window's data.
 */
#include "trend/window/busypointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace ScrollTM {

namespace {
// False under a plain QCoreApplication or with no application object, where override cursors
// cannot be used.
bool haveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
} // namespace

int16_t ScreenPointer()
{
    if (!haveGui())
        return kPointerDefault;
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor ? kPointerHourglass : kPointerDefault;
}

void SetScreenPointer(int16_t code)
{
    if (!haveGui())
        return;
    if (code == kPointerHourglass) {
        if (ScreenPointer() != kPointerHourglass)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // Overrides stack, so a single restore could uncover an older one; this empties the stack,
    // including overrides set elsewhere.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void ShowHourGlass(TrendWindowData& d)
{
    if (d.BusyCount < INT16_MAX)
        ++d.BusyCount;
    // Saved only when the count reaches 1: a nested call would save the hourglass itself, and the
    // last release would leave it showing.
    if (d.BusyCount == 1)
        d.SavedMousePointer = ScreenPointer();
    if (ScreenPointer() != kPointerHourglass)
        SetScreenPointer(kPointerHourglass);
}

void ReleaseHourGlass(TrendWindowData& d)
{
    if (d.BusyCount > 0)
        --d.BusyCount;
    if (d.BusyCount < 1)
        SetScreenPointer(d.SavedMousePointer);
}

} // namespace ScrollTM
