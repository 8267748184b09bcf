#pragma once
// Seams to the outside world that tests replace: the clock, the desktop opener and the
// event pump. The widget seams (modal dialogs, file dialogs) are in platform/ui/dialogs.h.
#include <QDateTime>
#include <QEventLoop>
#include <QString>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

namespace platform {

// Local wall-clock time; tests may pin it.
QDateTime now();
void setClock(std::function<QDateTime()> clock); // empty function restores the real clock

// Opens a file or URL with the desktop's associated program. Returns false when nothing opened;
// once the program's end was asked (ProgramEnding) nothing opens, and it returns true.
bool openWithDesktop(const QString& path);
void setDesktopOpener(std::function<bool(const QString&)> opener); // empty restores the real one

// Lets long work on the UI thread yield to the event loop at a bounded rate (about every 30 ms
// of work), never per item. `due()` is cheap enough to call per record block.
class EventPump {
public:
    explicit EventPump(std::chrono::milliseconds period = std::chrono::milliseconds(30));
    // True when the period has passed since the last pump.
    bool due() const;
    // Processes pending events and restarts the period.
    void pump();
    // pump() when due(); returns whether it pumped.
    bool poll();
    // The longest time between two pumps so far (for benchmarks).
    std::chrono::microseconds longestGap() const { return longest_; }

private:
    std::chrono::steady_clock::time_point last_;
    std::chrono::milliseconds period_;
    std::chrono::microseconds longest_{0};
};

// Pauses the caller for the given time while its thread keeps serving events (a window stays
// live through a wait between tries). Tests replace it to count the pauses instead of waiting.
void sleep(std::chrono::milliseconds duration);
// sleep() that ends early once `ended` answers true; it is asked at the start and every 50 ms
// (a Stop pressed during a wait between tries ends the wait). A test's sleeper stands in for it
// as for sleep().
void sleepUntil(std::chrono::milliseconds duration, const std::function<bool()>& ended);
void setSleeper(std::function<void(std::chrono::milliseconds)> sleeper); // empty restores the real one
// Whether a test's sleeper stands in for the real one (work on other threads then asks it on the
// thread that waits for them, as the program's own pauses were asked there).
bool hasSleeper();

// The program's end was asked (the main window's close): from then on the work that runs stops,
// no printed document is finished (Printer::EndDoc discards it) and nothing new is written or
// shown. False again only for a new run of the program (tests).
void SetProgramEnding(bool ending);
bool ProgramEnding();

// The event loops that stand now on the program's thread, outermost first: a pump through which
// work lets events run (EventPump, LetEventsRun, sleep, the wait for a network call), or the
// own loop of a modal dialog (execModal). What a dialog asked from inside a work's pump comes
// from is another command than that work: an event the work let run, not the work's own steps.
enum class EventFrame : unsigned char { Pump, Dialog };
class EventFrameScope {
public:
    explicit EventFrameScope(EventFrame kind);
    ~EventFrameScope();
    EventFrameScope(const EventFrameScope&) = delete;
    EventFrameScope& operator=(const EventFrameScope&) = delete;

private:
    size_t depth_;
};
// How many frames stand now, and the kind of frame `index` (0 the outermost).
size_t EventFrameCount();
EventFrame EventFrameAt(size_t index);
// QCoreApplication::processEvents(flags), as a pump frame: every place that lets events run
// outside an EventPump goes through here.
void LetEventsRun(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// What one pump does; tests may count or replace it.
void setEventPumpHook(std::function<void()> hook); // empty restores QCoreApplication::processEvents
// The period of every pump, for tests: 0 makes each poll pump, so that work on a small file
// yields as often as work on a large one; nullopt restores each pump's own period.
void setEventPumpPeriod(std::optional<std::chrono::milliseconds> period);
// Whether a test's period of 0 makes every poll pump. Work on another thread then waits at each
// of its steps until the thread that shows it has taken the step: each step yields there, however
// fast the machine works.
bool everyPollPumps();

} // namespace platform
