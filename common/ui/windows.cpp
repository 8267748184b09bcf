/*
 * Holds the window tables, creates trend windows on demand through a registered factory, and
 * closes windows.
 */
#include "common/ui/windows.h"

namespace MainSUB {

WindowTable TrendWindows;
WindowTable SearchWindows;
WindowTable CommentWindows;
WindowTable MarkerViews;
WindowTable ActionWindows;
WindowTable DataListWindows;
WindowTable ProgressWindows;
WindowTable ReplayWindows;
WindowTable AuditWindows;

namespace {
TrendWindowFactory& factory()
{
    static TrendWindowFactory f;
    return f;
}
} // namespace

void SetTrendWindowFactory(TrendWindowFactory f) { factory() = std::move(f); }

QWidget* TrendWindow(int group)
{
    if (group < 1 || group > 10)
        return nullptr;
    // A factory returning null leaves the slot empty, so the next call asks again.
    if (!TrendWindows[group] && factory())
        TrendWindows[group] = factory()(group);
    return TrendWindows[group];
}

void UnloadWindow(QPointer<QWidget>& slot)
{
    QPointer<QWidget> w = slot;
    // Emptied first, so code run by close() finds no window here.
    slot.clear();
    if (!w)
        return;
    w->close();
    // Null when closing has already deleted the window.
    if (w)
        w->deleteLater();
}

} // namespace MainSUB
