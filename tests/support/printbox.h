#pragma once
// The box with Cancel that a grid print shows while its pages print, as each pump of the print
// sees it: for the tests that check it stands in front of the window that printed.
#include "platform/seams.h"

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace testsupport {

struct PrintBoxSeen {
    QWidget* parent;
    QWindow* over; // what the window manager keeps it in front of
    bool onTop;
    bool visible;
};

// Records the box at every pump while it lives (it holds the event pump hook).
class PrintBoxWatch {
public:
    PrintBoxWatch()
    {
        platform::setEventPumpHook([this] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == QLatin1String("PrintAbortBox"))
                    seen.push_back({t->parentWidget(), t->windowHandle() ? t->windowHandle()->transientParent() : nullptr,
                                    t->windowFlags().testFlag(Qt::WindowStaysOnTopHint), t->isVisible()});
        });
    }
    ~PrintBoxWatch() { platform::setEventPumpHook({}); }
    PrintBoxWatch(const PrintBoxWatch&) = delete;
    PrintBoxWatch& operator=(const PrintBoxWatch&) = delete;

    std::vector<PrintBoxSeen> seen;
};

} // namespace testsupport
