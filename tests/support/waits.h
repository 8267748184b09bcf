#pragma once
// Waits of the tests for what comes in its own time (a window's activation from the window system,
// a box or a load that a timer brings, a thread's end): each waits on its condition with a time
// limit, never for a count of event rounds, which a busy machine outruns. QTest::qWaitFor (Qt Core's
// part of the test library, which every test program has) is the wait of one condition.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <qtestsupport_core.h>

namespace testsupport {

// Long enough for a sanitizer build on two loaded cores; a wait whose condition comes ends then.
inline constexpr int kWaitMs = 20000;

// Runs `step` (a timer's tick given by hand, a poll) and the events it brings, the clock's too,
// again and again until `done`, for at most `ms`; whether it is done.
template <class Done, class Step>
bool stepUntil(Done done, Step step, int ms = kWaitMs)
{
    const QDeadlineTimer limit(ms);
    while (!done() && !limit.hasExpired()) {
        step();
        QCoreApplication::processEvents();
        (void)QTest::qWaitFor(done, 20);
    }
    return done();
}

} // namespace testsupport
