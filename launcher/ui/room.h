#pragma once
// The room an address-space limit (ulimit -v) leaves the launcher, and what each step of its start
// needs of it (reading the file, making the items, running the window with its dialogs), from
// figures measured on its own runs with a margin: the launcher judges a step before it takes it,
// so that under a limit it works or says why it cannot before anything could fail. Not a memory
// manager: it only reads the limit and what the process holds.
#include <QString>
#include <cstddef>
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
// file's lines and bytes (of a file that is not a plain file or cannot be opened, none).
size_t ReadNeed(const QString& path);
// Making the window and its `items` items, then running it (RunNeed).
size_t MakeNeed(int items, size_t windowStack);
// Running the made window of `items` items on a stack of `windowStack` bytes: its painting, every
// dialog with the threads they start, the message boxes, and the close that writes the file.
size_t RunNeed(int items, size_t windowStack);
// Showing a message box (its fonts, in a Japanese session the Japanese ones).
size_t MessageNeed();

// The steps judged, in the order a start takes them.
enum class Step { Read, Make, Run, Message };
// Whether the limit leaves `need` bytes for a step beyond what the process holds.
bool Fits(Step step, size_t need);
// Called with each step as it is judged, before the judgement (the benchmark notes what the
// process holds there); empty for none.
void setJudgeHook(std::function<void(Step, size_t need)> fn);

// Where an allocation fails after all (a need the figures did not foresee), the program cannot go
// on: from EndOnOutOfMemory on, it then writes the line last given to SetOutOfMemoryLine on its
// standard error and ends with status 1, without writing the file. Other faults end as they would.
void EndOnOutOfMemory();
void SetOutOfMemoryLine(std::string line);

} // namespace kobrite::room
