#include "launcher/ui/room.h"

#include "launcher/ui/texts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace kobrite::room {

namespace {

constexpr size_t kKB = 1024;
constexpr size_t kMB = size_t(1) << 20;

// The figures below are what the launcher's own runs took at their peak (the Release build, under
// X11 and without a display, in English and Japanese sessions, on full menus of colour buttons,
// image buttons, texts and of all three, on a full menu of the sample's items and on the sample
// menu: bench_kobrite_limits prints them beside these); each is kept with a quarter more.
constexpr size_t withMargin(size_t measured) { return measured + measured / 4; }

// Reading: each line is kept with the bytes it was read from beside its texts, 150 bytes a line and
// 8 a byte (a full menu of colour buttons, 387,000 lines in 5.5 MB, took 99 MB; one of image
// buttons, 273,000 lines in 2.9 MB, 59 MB; 1.5 million lines "a=1", 6 MB, 264 MB).
constexpr size_t kReadPerLine = withMargin(150);
constexpr size_t kReadPerByte = withMargin(8);
constexpr size_t kRead = withMargin(4 * kMB);
// Making the window took 15 MB in a Japanese session (its fonts); each item 2.7 KB at most (2.6 KB
// a colour button, 2.0 KB an image button, 0.9 KB a text; more, 2.5 KB an item, when all three
// are mixed). The film player is made only for a movie, when one is opened, and is judged then
// (kPlayer).
constexpr size_t kMake = withMargin(15 * kMB);
constexpr int kMakeThreads = 1;
constexpr size_t kMakePerItem = withMargin(2700);
// Running the made window, beside its stack and its threads: the sample menu's window took 52 MB
// in an English session (its painting, most of it the fonts, every dialog, the close); a full menu
// 2.2 KB an item more, its close writing every item anew. Its painting takes no more for more
// items: with stack and threads the run of 22,771 colour buttons side by side took 86 MB, that of
// the sample's 6 items 89 MB. Besides the threads of Qt's pool, the file dialog and the desktop's
// message bus start one each.
constexpr size_t kRun = withMargin(52 * kMB);
constexpr size_t kRunPerItem = withMargin(2200);
constexpr int kPoolThreads = 2;
constexpr int kRunThreads = 2 + kPoolThreads;
// A message box of the launcher took 17 MB at most, its Japanese fonts included (another
// system's fonts may take more).
constexpr size_t kMessage = withMargin(24 * kMB);
// The film player, from before it was made to the peak of playing a clip to its end (the window
// shown under X11, its film drawn through the display's GL; English and Japanese sessions alike).
// With a sound server its libraries took 1,234 MB beside its threads' stacks for a clip of
// 320x240 and 1,495 MB for one of 1920x1080 (the sound server's shared pools alone 512 MB, the
// GL's compiler 114 MB, the film libraries with every codec they link, the decoded pictures);
// without one, 532 MB.
constexpr size_t kPlayer = withMargin(1495 * kMB);
// Its threads (the film's streaming and decoding threads, the GL's drawing threads) beside the
// three the window runs before it: 20 where the process may run on one core, 24 on two, 32 on
// six, 36 on eight (a clip of 640x480 with sound, played to its peak under taskset on eight
// cores): 20 and 2 a core, the decoders and the drawing counting the cores the process may run
// on, not those the machine has. A sound server's client, which could not be measured, adds its
// own: 2 more are counted for it.
constexpr int kPlayerThreads = 20 + 2;
constexpr int kPlayerThreadsPerCore = 2;

std::function<void(Step, size_t)> g_judgeHook;
std::function<Tasks()> g_tasksSource;
// The threads the window's start and run are judged to reach (0: nothing booked).
size_t g_bookedThreads = 0;
// What the window's start and run are judged to reach (0: nothing booked).
size_t g_booked = 0;

// The cores the film player's threads are counted by: those the process may run on (its CPU
// affinity, which taskset and a container's cpuset narrow), by which its decoders and drawing
// start their threads; the cores the machine has online where the affinity cannot be read.
int Cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return int(std::max<long>(sysconf(_SC_NPROCESSORS_ONLN), 1));
}

// The line said when an allocation fails after all.
std::string g_outOfMemory;
std::terminate_handler g_previous = nullptr;

[[noreturn]] void OnTerminate()
{
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            // Nothing that allocates: the line was made beforehand.
            [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, g_outOfMemory.data(), g_outOfMemory.size());
            _exit(1);
        } catch (...) {
        }
    }
    if (g_previous)
        g_previous();
    std::abort();
}

// A number field of a /proc status file ("Threads:", "Uid:" and its first figure); `base` 16 for
// the capability masks.
bool StatusField(const char* path, const char* key, unsigned long long& value, int base = 10)
{
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    char line[256];
    const size_t keyLength = std::strlen(key);
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, keyLength) == 0) {
            value = std::strtoull(line + keyLength, nullptr, base);
            found = true;
        }
    std::fclose(f);
    return found;
}

// The limit holds for neither the superuser nor a process that may pass resource limits
// (CAP_SYS_RESOURCE, CAP_SYS_ADMIN).
bool TaskLimitApplies()
{
    if (getuid() == 0)
        return false;
    unsigned long long caps = 0;
    if (!StatusField("/proc/self/status", "CapEff:", caps, 16))
        return true;
    constexpr unsigned long long passes = (1ULL << 21) | (1ULL << 24);
    return (caps & passes) == 0;
}

// The threads of the processes whose real user is this process's: what the limit counts.
size_t UserThreads()
{
    const uid_t me = getuid();
    size_t threads = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return OwnThreads();
    while (const dirent* e = readdir(proc)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        // Room for any name a directory entry can have.
        char path[sizeof "/proc/" + sizeof e->d_name + sizeof "/status"];
        std::snprintf(path, sizeof path, "/proc/%s/status", e->d_name);
        unsigned long long uid = 0, n = 0;
        // A process that ended meanwhile has no file left: it holds nothing.
        if (StatusField(path, "Uid:", uid) && uid == me && StatusField(path, "Threads:", n))
            threads += size_t(n);
    }
    closedir(proc);
    return std::max(threads, OwnThreads());
}

} // namespace

size_t Held()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    size_t kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmSize:", 7) == 0) {
            kb = std::strtoull(line + 7, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb * kKB;
}

size_t Free()
{
    rlimit l{};
    if (getrlimit(RLIMIT_AS, &l) != 0 || l.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX;
    const size_t held = Held();
    return l.rlim_cur > held ? size_t(l.rlim_cur) - held : 0;
}

size_t ThreadStack()
{
    pthread_attr_t a;
    size_t size = 8 * kMB;
    if (pthread_getattr_default_np(&a) == 0) {
        pthread_attr_getstacksize(&a, &size);
        pthread_attr_destroy(&a);
    }
    return size;
}

void KeepThreadStacksOrdinary()
{
    constexpr size_t ordinary = 8 * kMB;
    if (ThreadStack() <= ordinary)
        return;
    pthread_attr_t a;
    if (pthread_getattr_default_np(&a) != 0)
        return;
    if (pthread_attr_setstacksize(&a, ordinary) == 0)
        pthread_setattr_default_np(&a);
    pthread_attr_destroy(&a);
}

void KeepThreadPoolSmall()
{
    QThreadPool::globalInstance()->setMaxThreadCount(kPoolThreads);
}

size_t ReadNeed(const QString& path, int* sections)
{
    if (sections)
        *sections = 0;
    // The file is read once more to be judged, a block at a time: the judgement holds no more of
    // it than that. What is not a plain file (a pipe, a device) is not read ahead.
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return kRead;
    // A line ends with LF, CR LF or CR: each CR and each LF counts, which counts a CR LF line twice.
    size_t bytes = 0, lines = 1, heads = 0;
    QByteArray block(1 << 20, Qt::Uninitialized);
    // Whether the byte before the block ended a line (the file's start does).
    bool lineStart = true;
    for (qint64 n; (n = f.read(block.data(), block.size())) > 0;) {
        bytes += size_t(n);
        const QByteArrayView read(block.constData(), n);
        lines += size_t(read.count('\n') + read.count('\r'));
        if (sections) {
            heads += lineStart && read.front() == '[' ? 1 : 0;
            for (qsizetype at = 0; (at = read.indexOf('[', at + 1)) > 0;)
                heads += read[at - 1] == '\n' || read[at - 1] == '\r' ? 1 : 0;
            lineStart = read.back() == '\n' || read.back() == '\r';
        }
    }
    if (sections)
        *sections = int(std::min<size_t>(heads, INT_MAX));
    return kRead + bytes * kReadPerByte + lines * kReadPerLine;
}

size_t MakeNeed(int items, size_t windowStack)
{
    return kMake + kMakeThreads * ThreadStack() + size_t(items) * kMakePerItem + RunNeed(items, windowStack);
}

size_t RunNeed(int items, size_t windowStack)
{
    return windowStack + kRun + size_t(items) * kRunPerItem + kRunThreads * ThreadStack();
}

size_t MessageNeed()
{
    return kMessage;
}

size_t PlayerNeed()
{
    return kPlayer + PlayerThreads() * ThreadStack();
}

size_t ItemNeed()
{
    return kMakePerItem + kRunPerItem;
}

Tasks TasksNow()
{
    if (g_tasksSource)
        return g_tasksSource();
    Tasks t;
    rlimit l{};
    if (getrlimit(RLIMIT_NPROC, &l) != 0 || l.rlim_cur == RLIM_INFINITY || !TaskLimitApplies())
        return t;
    t.limit = size_t(l.rlim_cur);
    t.held = UserThreads();
    return t;
}

size_t ThreadsFree(const Tasks& tasks)
{
    if (tasks.limit == SIZE_MAX)
        return SIZE_MAX;
    return tasks.limit > tasks.held ? tasks.limit - tasks.held : 0;
}

size_t OwnThreads()
{
    unsigned long long n = 1;
    StatusField("/proc/self/status", "Threads:", n);
    return size_t(std::max<unsigned long long>(n, 1));
}

size_t PlayerThreads()
{
    return size_t(kPlayerThreads + kPlayerThreadsPerCore * Cores());
}

size_t WindowThreads()
{
    return size_t(kMakeThreads + kRunThreads);
}

size_t ReservedThreads()
{
    const size_t own = OwnThreads();
    return g_bookedThreads > own ? g_bookedThreads - own : 0;
}

bool ThreadsFitBeside(size_t threads)
{
    const size_t reserved = ReservedThreads();
    if (ThreadsFree(TasksNow()) < reserved + threads)
        return false;
    g_bookedThreads = OwnThreads() + reserved + threads;
    return true;
}

size_t ThreadsEnough(const Tasks& tasks, size_t threads)
{
    return tasks.held + ReservedThreads() + threads;
}

QString TaskLimitText(const Tasks& tasks)
{
    return tasks.limit == SIZE_MAX ? text::InUiLanguage(text::kUnlimited) : QString::number(qulonglong(tasks.limit));
}

void setTasksSource(std::function<Tasks()> fn)
{
    g_tasksSource = std::move(fn);
}

bool Fits(Step step, size_t need)
{
    if (g_judgeHook)
        g_judgeHook(step, need);
    return Free() >= need;
}

void Book(size_t need)
{
    g_booked = std::max(g_booked, Held() + need);
    // The threads the window's making and run start come with the room they are booked with, once:
    // booked again for the run, those the making has started meanwhile would count twice.
    if (g_bookedThreads == 0)
        g_bookedThreads = OwnThreads() + WindowThreads();
}

size_t Reserved()
{
    const size_t held = Held();
    return g_booked > held ? g_booked - held : 0;
}

size_t FreeBeside()
{
    const size_t free = Free();
    return free == SIZE_MAX ? free : free - std::min(free, Reserved());
}

bool FitsBeside(Step step, size_t need)
{
    const size_t reserved = Reserved();
    if (!Fits(step, reserved + need))
        return false;
    g_booked = Held() + reserved + need;
    return true;
}

void ClearBooking()
{
    g_booked = 0;
    g_bookedThreads = 0;
}

QString LimitText(int resource)
{
    rlimit l{};
    if (getrlimit(resource, &l) != 0 || l.rlim_cur == RLIM_INFINITY)
        return text::InUiLanguage(text::kUnlimited);
    return KilobytesText(size_t(l.rlim_cur)) + QStringLiteral(" KB");
}

QString MegabytesText(size_t bytes)
{
    return QString::number(double(bytes) / double(kMB), 'f', 1);
}

QString KilobytesText(size_t bytes)
{
    return QString::number(qulonglong(bytes / kKB));
}

size_t Enough(size_t need)
{
    const size_t bytes = Held() + need;
    return (bytes + kMB - 1) / kMB * kMB;
}

void setJudgeHook(std::function<void(Step, size_t)> fn)
{
    g_judgeHook = std::move(fn);
}

void EndOnOutOfMemory()
{
    if (!g_previous)
        g_previous = std::set_terminate(OnTerminate);
}

void SetOutOfMemoryLine(std::string line)
{
    g_outOfMemory = std::move(line);
}

} // namespace kobrite::room
