/*
 * Keeps one process-wide slot for each replaceable function or setting, and has the time, pause,
 * desktop and event calls look in their slot first and fall back to Qt or the standard library
 * when it is empty. Setters write through the same references that the calls read, so a
 * replacement takes effect at the next call, even for an EventPump that already exists. Pauses on
 * the application's thread and pumps put an EventFrame on the thread's stack while events run, so
 * code called from those events can see what it is nested in.
 */
#include "platform/seams.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <optional>
#include <thread>
#include <vector>
#include <QDesktopServices>
#include <QUrl>

namespace platform {
namespace {
// The static inside the function is built at first use, so a setter may run before this file's
// other globals would be ready.
std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> f;
    return f;
}
std::function<bool(const QString&)>& openerFn()
{
    static std::function<bool(const QString&)> f;
    return f;
}
std::function<void()>& pumpFn()
{
    static std::function<void()> f;
    return f;
}
std::optional<std::chrono::milliseconds>& pumpPeriod()
{
    static std::optional<std::chrono::milliseconds> p;
    return p;
}
bool& programEndingFlag()
{
    static bool ending = false;
    return ending;
}
std::function<void(std::chrono::milliseconds)>& sleeperFn()
{
    static std::function<void(std::chrono::milliseconds)> f;
    return f;
}
// The frames of this thread's event loops, outermost first (each thread keeps its own: only the
// program's thread runs events, but work on others may sleep).
std::vector<EventFrame>& frames()
{
    thread_local std::vector<EventFrame> f;
    return f;
}
} // namespace

EventFrameScope::EventFrameScope(EventFrame kind) : depth_(frames().size()) { frames().push_back(kind); }

// Cuts back to the depth found at construction, so scopes must end in the reverse order of their
// start.
EventFrameScope::~EventFrameScope() { frames().resize(depth_); }

size_t EventFrameCount() { return frames().size(); }

EventFrame EventFrameAt(size_t index) { return index < frames().size() ? frames()[index] : EventFrame::Pump; }

void LetEventsRun(QEventLoop::ProcessEventsFlags flags)
{
    const EventFrameScope frame(EventFrame::Pump);
    QCoreApplication::processEvents(flags);
}

void sleep(std::chrono::milliseconds duration) { sleepUntil(duration, {}); }
void sleepUntil(std::chrono::milliseconds duration, const std::function<bool()>& ended)
{
    // A sleeper gets the full duration, even zero, and `ended` is not asked.
    if (sleeperFn()) {
        sleeperFn()(duration);
        return;
    }
    constexpr std::chrono::milliseconds kAsk{50};
    if (duration.count() <= 0 || (ended && ended()))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // Off the application's thread, or without an application, the thread just blocks and serves
    // no events.
    if (!app || QThread::currentThread() != app->thread()) {
        const auto end = std::chrono::steady_clock::now() + duration;
        if (!ended) {
            std::this_thread::sleep_for(duration);
            return;
        }
        // What is left is measured against a fixed end, so the time `ended` takes counts too: 120
        // ms sleeps about 50, 50 and 20.
        for (auto left = duration; left.count() > 0 && !ended();
             left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()))
            std::this_thread::sleep_for(std::min(left, kAsk));
        return;
    }
    const EventFrameScope frame(EventFrame::Pump);
    QEventLoop loop;
    // With the loop as its context, the shot is dropped if `ended` quits first and the loop is
    // destroyed.
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    QTimer ask;
    if (ended) {
        QObject::connect(&ask, &QTimer::timeout, &loop, [&] {
            if (ended())
                loop.quit();
        });
        ask.start(kAsk);
    }
    loop.exec();
}
void setSleeper(std::function<void(std::chrono::milliseconds)> sleeper) { sleeperFn() = std::move(sleeper); }
bool hasSleeper() { return bool(sleeperFn()); }

QDateTime now() { return clockFn() ? clockFn()() : QDateTime::currentDateTime(); }
void setClock(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

bool openWithDesktop(const QString& path)
{
    // The user asked the program to end while a box of the work stood (the one that says the
    // file was written): no program is started for them any more, and nothing is said of it.
    if (ProgramEnding())
        return true;
    if (openerFn())
        return openerFn()(path);
    const QUrl url = path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path);
    return QDesktopServices::openUrl(url);
}
void setDesktopOpener(std::function<bool(const QString&)> opener) { openerFn() = std::move(opener); }

void setEventPumpHook(std::function<void()> hook) { pumpFn() = std::move(hook); }

void setEventPumpPeriod(std::optional<std::chrono::milliseconds> period) { pumpPeriod() = period; }
bool everyPollPumps() { return pumpPeriod() && pumpPeriod()->count() == 0; }

void SetProgramEnding(bool ending) { programEndingFlag() = ending; }
bool ProgramEnding() { return programEndingFlag(); }

EventPump::EventPump(std::chrono::milliseconds period)
    : last_(std::chrono::steady_clock::now()), period_(period) {}

// A set test period wins over the pump's own; at 0 this is always true, since the steady clock
// never runs back.
bool EventPump::due() const { return std::chrono::steady_clock::now() - last_ >= pumpPeriod().value_or(period_); }

void EventPump::pump()
{
    // Taken before events run, so the longest gap counts the work between pumps and not the time
    // spent in handlers.
    const auto t = std::chrono::steady_clock::now();
    const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(t - last_);
    if (gap > longest_)
        longest_ = gap;
    const EventFrameScope frame(EventFrame::Pump);
    if (pumpFn())
        pumpFn()();
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    // Read again after the events: with a 30 ms period and 40 ms of handlers, counting from `t`
    // would make the next poll pump at once.
    last_ = std::chrono::steady_clock::now();
}

bool EventPump::poll()
{
    if (!due())
        return false;
    pump();
    return true;
}

} // namespace platform
