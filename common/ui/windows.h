#pragma once
// The program's window tables, indexed by window number 1..10 (index 0 unused). A slot is
// empty until its window is created; QPointer empties it again when the window is deleted.
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

namespace MainSUB {

using WindowTable = std::array<QPointer<QWidget>, 11>;

extern WindowTable TrendWindows;
extern WindowTable SearchWindows;
extern WindowTable CommentWindows;
extern WindowTable MarkerViews;
extern WindowTable ActionWindows;
extern WindowTable DataListWindows;
extern WindowTable ProgressWindows;
extern WindowTable ReplayWindows;
extern WindowTable AuditWindows;

// Creates the trend window of a group when its slot is referenced while empty. Set by the
// trend window; without it no trend window can open.
using TrendWindowFactory = std::function<QWidget*(int group)>;
void SetTrendWindowFactory(TrendWindowFactory factory);
// The trend window of `group`, created through the factory when the slot is empty (nullptr
// when there is no factory or the group is outside 1..10).
QWidget* TrendWindow(int group);

// Closes a window of a table and empties its slot.
void UnloadWindow(QPointer<QWidget>& slot);

} // namespace MainSUB
