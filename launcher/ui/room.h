#pragma once
// The room an address-space limit (ulimit -v) leaves the launcher, and what each step of its start
// needs of it (reading the file, making the items, running the window with its dialogs), from
// figures measured on its own runs with a margin: the launcher judges a step before it takes it,
// so that under a limit it works or says why it cannot before anything could fail. Not a memory
// manager: it only reads the limit and what the process holds.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kobrite::room {

// The address space the process holds now (VmSize), in bytes.
size_t Held();
// What the address-space limit leaves beyond what the process holds; SIZE_MAX without a limit.
size_t Free();
// The stack each new thread takes.
size_t ThreadStack();
// The C library gives each new thread a stack of the stack limit: a large limit (ulimit -s 1048576)
// would give each of the threads that Qt and its sound and film libraries start a gigabyte of
// address space. Above 8 MB, the ordinary limit, they take 8 MB, which is what they are made for.
void KeepThreadStacksOrdinary();
// Qt converts and scales large pictures in pieces on its global thread pool, which starts a thread
// a core, each with a thread's stack; where one cannot be started, the painting waits for it for
// ever. The launcher's pictures are small: two threads serve them, and are counted in RunNeed.
void KeepThreadPoolSmall();

// Reading the settings file at `path`: each line is kept as read beside its texts. Counts the
// file's lines and bytes (of a file that is not a plain file or cannot be opened, none); where
// `sections` is given, it gets the number of the file's lines that may start a section (those that
// start with "["), which bounds the items the window will make of it.
size_t ReadNeed(const QString& path, int* sections = nullptr);
// Making the window and its `items` items, then running it (RunNeed).
size_t MakeNeed(int items, size_t windowStack);
// Running the made window of `items` items on a stack of `windowStack` bytes: its painting, every
// dialog with the threads they start, the message boxes, and the close that writes the file.
size_t RunNeed(int items, size_t windowStack);
// Showing a message box (its fonts, in a Japanese session the Japanese ones).
size_t MessageNeed();
// The film player, made for the first movie opened, playing a movie: its sound and film
// libraries, the display's drawing of the film, and the stacks of its threads (PlayerThreads).
size_t PlayerNeed();
// An item added to the running window: its making and its share of the run and the close.
size_t ItemNeed();

// The process-count limit (ulimit -u) counts every thread of every process of the user, this one's
// among them: a library that cannot start a thread under it ends the launcher on a signal. The
// limit does not hold for the superuser, nor for a process with the right to pass resource limits.
struct Tasks {
    size_t limit = SIZE_MAX; // SIZE_MAX: no limit applies
    size_t held = 0;         // the threads of the user's processes, this one's included
};
// The figures as they stand now (read from the process's limits and the system's process table).
Tasks TasksNow();
// The threads the limit leaves the user beyond those held; SIZE_MAX without a limit.
size_t ThreadsFree(const Tasks& tasks);
// The threads of this process.
size_t OwnThreads();
// The threads the film player starts beside those the window runs, more of them the more cores the
// process may run on (its CPU affinity).
size_t PlayerThreads();
// The threads the window's making and run start besides the film player (Qt's pool, the file
// dialog's, the desktop's message bus).
size_t WindowThreads();
// Whether the limit leaves `threads` threads beyond those the window's run was judged to start
// and has not started yet (the booking); books them when it does.
bool ThreadsFitBeside(size_t threads);
// What the booking holds beyond the threads the process has now.
size_t ReservedThreads();
// The process-count limit under which the user's processes have `threads` more threads beyond
// those held now and those booked: what a message names as enough.
size_t ThreadsEnough(const Tasks& tasks, size_t threads);
// The process-count limit as the messages name it: its figure, or "unlimited" (also where it does
// not apply).
QString TaskLimitText(const Tasks& tasks);
// Tests give the figures the judgement reads (empty: the real ones), as a normal user under a
// limit would have them.
void setTasksSource(std::function<Tasks()> fn);

// The steps judged, in the order a start takes them, then the parts a running window makes: the
// film player and an added item.
enum class Step { Read, Make, Run, Message, Movie, Add };
// Whether the limit leaves `need` bytes for a step beyond what the process holds.
bool Fits(Step step, size_t need);

// What the window's start and run are judged to reach: a step judged to fit books what the process
// holds then and the step's need (the making covers the run, the run books its own), whatever of
// it the process has taken since. A part made beside them (the film player, an added item) is
// judged against the limit beyond that booking, so that it never takes the room the window's
// dialogs and its close were judged to need.
void Book(size_t need);
// What the booking holds beyond what the process holds now (none when nothing is booked).
size_t Reserved();
// What the limit leaves beyond what is booked (SIZE_MAX without a limit).
size_t FreeBeside();
// Whether the limit leaves `need` bytes for a part beyond what is booked; books them when it does.
bool FitsBeside(Step step, size_t need);
// Lets the booking go, when the window's run ends.
void ClearBooking();
// The address-space limit, in whole megabytes, under which the process has `need` bytes beyond
// what it holds now: what a message names as enough.
size_t Enough(size_t need);

// A limit (RLIMIT_AS, RLIMIT_STACK) as the messages name it: its kilobytes, or "unlimited".
QString LimitText(int resource);
// Bytes as the messages name them: megabytes to a tenth, kilobytes whole.
QString MegabytesText(size_t bytes);
QString KilobytesText(size_t bytes);
// Called with each step as it is judged, before the judgement (the benchmark notes what the
// process holds there); empty for none.
void setJudgeHook(std::function<void(Step, size_t need)> fn);

// Where an allocation fails after all (a need the figures did not foresee), the program cannot go
// on: from EndOnOutOfMemory on, it then writes the line last given to SetOutOfMemoryLine on its
// standard error and ends with status 1, without writing the file. Other faults end as they would.
void EndOnOutOfMemory();
void SetOutOfMemoryLine(std::string line);

} // namespace kobrite::room
