#pragma once
// The window manager's stacking order as it publishes it. A raise asks the window manager for the
// top of the window's layer, past whatever stands above it there, another program's windows
// included: the order says whether it would pass any.
#include <QtGui/qwindowdefs.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace qtkit {

// The windows the window manager manages in its stacking order, the lowest first (X11:
// _NET_CLIENT_LIST_STACKING); nullopt where the window system publishes none.
std::optional<std::vector<WId>> WindowStacking();

// Calls `changed` from the event loop after each new stacking order the window manager publishes,
// for as long as the returned object lives; null where there is none to watch.
std::unique_ptr<QObject> WatchWindowStacking(std::function<void()> changed);

} // namespace qtkit
