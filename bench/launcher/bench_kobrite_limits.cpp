// kobrite under address-space limits (ulimit -v): the program's own main path (LauncherMain),
// started anew for each limit of a table, on full menus (22,771 items) and the sample menu, in an
// English and a Japanese session. An automatic user paints the window, opens every dialog (and
// the font, colour and file dialogs they open) and closes it. Each run must end with status 0 and
// the file as the run without a limit left it, or with status 1 after saying so (a message box or
// a line on the standard error) and the file as it was: never on a signal, never past its time.
// It prints each menu's address space at its peak beside what the launcher judges it needs, then
// the table.
//
//   bench_kobrite_limits [--from MB] [--to MB] [--step MB] [--stack KB] [--jobs N] [--menus a,b,...]
// --stack sets a stack limit (ulimit -s) beside each address-space limit; QT_QPA_PLATFORM=xcb
// with a DISPLAY runs the windows on that display instead of without one.
#include "launcher/ui/LauncherApp.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"
#include "launcher/ui/dlgkit.h"
#include "launcher/ui/room.h"
#include "tests/launcher/menugen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The child: one run of the program under one limit.

bool g_child = false;

long statusKB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Clicks each kind of button of a launcher dialog that opens a dialog of its own (browse, font,
// advanced, colour) once in the run.
void openNested(QDialog* d)
{
    static QSet<QString> clicked;
    QList<QPointer<QPushButton>> buttons;
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        const QString kind = qobject_cast<kobrite::ColorPicker*>(b) ? QStringLiteral("colour") : b->text();
        if ((kind.endsWith(QStringLiteral(" ...")) || kind == QStringLiteral("colour")) && !clicked.contains(kind)) {
            clicked << kind;
            buttons << b;
        }
    }
    for (const QPointer<QPushButton>& b : buttons)
        if (b)
            b->click();
}

// Opens every dialog of the window, each in its own modal loop as a user's command does, then
// closes the window.
void driveMainWindow(kobrite::CLauncherDlg* dlg)
{
    const QPointer<kobrite::CLauncherDlg> w(dlg);
    w->repaint();
    const std::vector<void (kobrite::CLauncherDlg::*)()> commands = {
        &kobrite::CLauncherDlg::OnMainSettings, &kobrite::CLauncherDlg::OnMovieSettings,
        &kobrite::CLauncherDlg::OnGridSettings, &kobrite::CLauncherDlg::OnTabOrder,
        &kobrite::CLauncherDlg::OnColorButtonPositions, &kobrite::CLauncherDlg::OnImageButtonPositions,
        &kobrite::CLauncherDlg::OnAbout};
    for (auto command : commands) {
        if (!w)
            return;
        (w->*command)();
    }
    if (w && !w->m_colorButtons.isEmpty()) {
        w->m_colorButtons.first()->OnDesign();
        if (w && !w->m_colorButtons.isEmpty())
            w->m_colorButtons.first()->OnCommandSettings();
    }
    if (w && !w->m_imageButtons.isEmpty()) {
        w->m_imageButtons.first()->OnDesign();
        if (w && !w->m_imageButtons.isEmpty())
            w->m_imageButtons.first()->OnCommandSettings();
    }
    if (w && !w->m_texts.isEmpty())
        w->m_texts.first()->OnDesign();
    if (w)
        w->reject(); // the close: the file is written
}

// The automatic user: answers each window as it shows, after it has painted.
class AutoUser : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || w->property("benchSeen").toBool())
            return false;
        w->setProperty("benchSeen", true);
        if (auto* dlg = qobject_cast<kobrite::CLauncherDlg*>(w)) {
            QTimer::singleShot(0, dlg, [dlg] { driveMainWindow(dlg); });
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            QTimer::singleShot(0, box, [box] {
                box->repaint();
                std::printf("box %ld %s\n", statusKB("VmPeak:"), qPrintable(box->text().simplified()));
                box->accept();
            });
        } else if (auto* d = qobject_cast<QDialog*>(w)) {
            QTimer::singleShot(0, d, [d] {
                d->repaint();
                if (d->inherits("kobrite::LauncherDialog"))
                    openNested(d);
                d->reject();
            });
        }
        return false;
    }
};

void installAutoUser()
{
    if (g_child)
        qApp->installEventFilter(new AutoUser(qApp));
}
Q_COREAPP_STARTUP_FUNCTION(installAutoUser)

int runChild(long limitKB, long stackKB, const char* lang, const char* menu)
{
    g_child = true;
    setenv("LANG", lang, 1);
    setenv("LC_ALL", lang, 1);
    unsetenv("LANGUAGE");
    for (const auto& [resource, kb] : {std::pair{RLIMIT_AS, limitKB}, std::pair{RLIMIT_STACK, stackKB}}) {
        if (kb <= 0)
            continue;
        rlimit l{};
        getrlimit(resource, &l);
        l.rlim_cur = rlim_t(kb) * 1024;
        if (setrlimit(resource, &l) != 0) {
            std::perror("setrlimit");
            return 99;
        }
    }
    // Each judgement of the launcher: the step, what it is judged to need, what the process holds
    // and has held at its peak.
    kobrite::room::setJudgeHook([](kobrite::room::Step step, size_t need) {
        std::printf("judge %d %zu %ld %ld\n", int(step), need, statusKB("VmSize:"), statusKB("VmPeak:"));
    });
    static char program[] = "kobrite";
    std::string menuArg = menu;
    char* args[] = {program, menuArg.data(), nullptr};
    int argc = 2;
    const int status = kobrite::LauncherMain(argc, args);
    std::printf("peak %ld\n", statusKB("VmPeak:"));
    std::fflush(stdout);
    return status;
}

// ---------------------------------------------------------------------------------------------
// The parent: menus, runs, the table.

QByteArray readAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const std::string& path, const QByteArray& bytes)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

struct Menu {
    std::string name;
    QByteArray bytes;
};

// A step the launcher judged: what it was judged to need, and what the process took for it (its
// peak until the next step, or the end, less what it held when judged), in KB.
struct Judged {
    size_t needKB = 0;
    long tookKB = -1; // -1: the step never ran
};

struct Outcome {
    std::string verdict; // "0", "1", or what went wrong
    long peakKB = 0;
    Judged steps[4]; // read, make, run, message
    QByteArray file;
    std::string said;
};

constexpr int kSecondsPerRun = 120;

struct Run {
    pid_t pid = -1;
    std::string dir;
    std::chrono::steady_clock::time_point start;
    size_t slot = 0;
};

pid_t startRun(const std::string& self, long limitKB, long stackKB, const std::string& lang, const Menu& menu,
               const std::string& dir)
{
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    writeAll(dir + "/menu.dat", menu.bytes);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const std::string out = dir + "/out", err = dir + "/err";
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
        _exit(98);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    const std::string limit = std::to_string(limitKB), stack = std::to_string(stackKB), menuPath = dir + "/menu.dat";
    execl(self.c_str(), self.c_str(), "--run", limit.c_str(), stack.c_str(), lang.c_str(), menuPath.c_str(),
          static_cast<char*>(nullptr));
    _exit(97);
}

Outcome finishRun(const Run& r, int status, bool timedOut, const Menu& menu, const QByteArray* reference)
{
    Outcome o;
    o.file = readAll(r.dir + "/menu.dat");
    const QList<QByteArray> out = readAll(r.dir + "/out").split('\n');
    bool boxSaid = false;
    // Each step's need covers the steps after it but reading: a step took the peak from there
    // to the end (reading: to the next judgement) less what the process held when judged.
    long heldKB[4] = {0, 0, 0, 0};
    long peakAtMakeKB = -1, boxPeakKB = -1;
    for (const QByteArray& line : out) {
        const QList<QByteArray> f = line.split(' ');
        if (line.startsWith("judge ") && f.size() >= 5) {
            const int step = f[1].toInt();
            if (step < 0 || step > 3)
                continue;
            o.steps[step].needKB = f[2].toULongLong() / 1024;
            heldKB[step] = f[3].toLong();
            o.steps[step].tookKB = 0;
            if (step == 1)
                peakAtMakeKB = f[4].toLong();
        } else if (line.startsWith("box ") && f.size() >= 2) {
            boxSaid = true;
            boxPeakKB = f[1].toLong();
            o.said = line.mid(line.indexOf(' ', 4) + 1).left(160).toStdString();
        } else if (line.startsWith("peak ")) {
            o.peakKB = line.mid(5).toLong();
        }
    }
    const long ends[4] = {peakAtMakeKB, o.peakKB, o.peakKB, boxPeakKB};
    for (int step = 0; step < 4; ++step)
        o.steps[step].tookKB = o.steps[step].tookKB < 0 || ends[step] < 0 ? -1 : ends[step] - heldKB[step];
    const QByteArray err = readAll(r.dir + "/err");
    const bool lineSaid = err.contains("kobrite: ");
    if (!boxSaid && lineSaid) {
        const qsizetype at = err.indexOf("kobrite: ");
        o.said = err.mid(at, err.indexOf('\n', at) - at).left(160).toStdString();
    }
    if (timedOut)
        o.verdict = "TIMEOUT";
    else if (WIFSIGNALED(status))
        o.verdict = "SIGNAL " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) == 0)
        o.verdict = reference && o.file != *reference ? "0 FILE WRONG" : "0";
    else if (WEXITSTATUS(status) == 1)
        o.verdict = o.file != menu.bytes ? "1 FILE CHANGED" : (boxSaid || lineSaid) ? "1" : "1 SILENT";
    else
        o.verdict = "STATUS " + std::to_string(WEXITSTATUS(status));
    return o;
}

struct Job {
    long limitKB;
    size_t menu;
    size_t lang;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--run") == 0)
        return runChild(std::atol(argv[2]), std::atol(argv[3]), argv[4], argv[5]);

    long fromMB = 256, toMB = 1024, stepMB = 32, stackKB = 0;
    unsigned jobs = 2;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--from") fromMB = std::atol(argv[i + 1]);
        else if (a == "--to") toMB = std::atol(argv[i + 1]);
        else if (a == "--step") stepMB = std::atol(argv[i + 1]);
        else if (a == "--stack") stackKB = std::atol(argv[i + 1]);
        else if (a == "--jobs") jobs = unsigned(std::max(1, std::atoi(argv[i + 1])));
        else if (a == "--menus") only = "," + std::string(argv[i + 1]) + ",";
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char selfPath[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    if (n <= 0)
        return 2;
    const std::string self(selfPath, size_t(n));
    const int full = kobrite::CLauncherDlg::kMaxItems;
    std::vector<Menu> menus = {
        {"full-colour", kobrite::test::menuOfItems(full, 0, 0)},
        {"full-mixed", kobrite::test::menuOfItems(full - 2 * (full / 3), full / 3, full / 3)},
        {"full-image", kobrite::test::menuOfItems(0, full, 0)},
        {"sample", readAll(KOBRITE_SAMPLE_MENU)},
    };
    if (!only.empty())
        std::erase_if(menus, [&](const Menu& m) { return only.find("," + m.name + ",") == std::string::npos; });
    const std::vector<std::string> langs = {"C.UTF-8", "ja_JP.UTF-8"};
    char base[] = "/tmp/bench_kobrite_limits.XXXXXX";
    if (!mkdtemp(base))
        return 2;
    const std::string top = base;

    // Runs a list of jobs, a few at a time; each one's outcome in order.
    auto runAll = [&](const std::vector<Job>& list, const std::vector<std::vector<QByteArray>>* refs) {
        std::vector<Outcome> outcomes(list.size());
        std::vector<Run> running;
        size_t next = 0;
        while (next < list.size() || !running.empty()) {
            while (next < list.size() && running.size() < jobs) {
                Run r;
                r.slot = next;
                r.dir = top + "/run" + std::to_string(next);
                r.start = std::chrono::steady_clock::now();
                const Job& j = list[next];
                r.pid = startRun(self, j.limitKB, j.limitKB > 0 ? stackKB : 0, langs[j.lang], menus[j.menu], r.dir);
                running.push_back(r);
                ++next;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (auto it = running.begin(); it != running.end();) {
                int status = 0;
                const bool late = std::chrono::steady_clock::now() - it->start > std::chrono::seconds(kSecondsPerRun);
                pid_t done = waitpid(it->pid, &status, WNOHANG);
                if (done == 0 && late) {
                    kill(it->pid, SIGKILL);
                    waitpid(it->pid, &status, 0);
                }
                if (done == 0 && !late) {
                    ++it;
                    continue;
                }
                const Job& j = list[it->slot];
                outcomes[it->slot] = finishRun(*it, status, done == 0, menus[j.menu],
                                               refs ? &(*refs)[j.menu][j.lang] : nullptr);
                it = running.erase(it);
            }
        }
        return outcomes;
    };

    // Without a limit: what each menu takes, and the file its close writes.
    std::vector<Job> plain;
    for (size_t m = 0; m < menus.size(); ++m)
        for (size_t l = 0; l < langs.size(); ++l)
            plain.push_back({0, m, l});
    const std::vector<Outcome> free = runAll(plain, nullptr);
    std::vector<std::vector<QByteArray>> refs(menus.size(), std::vector<QByteArray>(langs.size()));
    std::printf("Without a limit: what each step and those after it need as the launcher judges it / took (MB)\n");
    std::printf("%-12s %-12s %7s %9s %15s %15s %15s\n", "menu", "session", "status", "peak", "read", "make", "run");
    bool ok = true;
    auto pair = [](const Judged& j) {
        char b[64];
        std::snprintf(b, sizeof b, "%.0f / %.0f", j.needKB / 1024.0, j.tookKB / 1024.0);
        return std::string(b);
    };
    for (size_t i = 0; i < plain.size(); ++i) {
        const Outcome& o = free[i];
        refs[plain[i].menu][plain[i].lang] = o.file;
        std::printf("%-12s %-12s %7s %9.0f %15s %15s %15s\n", menus[plain[i].menu].name.c_str(),
                    langs[plain[i].lang].c_str(), o.verdict.c_str(), o.peakKB / 1024.0, pair(o.steps[0]).c_str(),
                    pair(o.steps[1]).c_str(), pair(o.steps[2]).c_str());
        ok = ok && o.verdict == "0";
        for (int step = 0; step < 3; ++step)
            ok = ok && o.steps[step].tookKB >= 0 && size_t(o.steps[step].tookKB) <= o.steps[step].needKB;
    }

    std::vector<Job> table;
    for (long mb = fromMB; mb <= toMB; mb += stepMB)
        for (size_t m = 0; m < menus.size(); ++m)
            for (size_t l = 0; l < langs.size(); ++l)
                table.push_back({mb * 1024, m, l});
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<Outcome> out = runAll(table, &refs);
    std::printf("\n%-8s", "limit MB");
    for (const Menu& m : menus)
        for (const std::string& l : langs)
            std::printf(" %-16s", (m.name + (l[0] == 'j' ? " ja" : " en")).c_str());
    std::printf("\n");
    std::map<std::string, int> counts;
    std::vector<std::string> said;
    long boxTookKB = 0;
    size_t boxNeedKB = 0;
    int boxes = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i % (menus.size() * langs.size()) == 0)
            std::printf("%-8ld", table[i].limitKB / 1024);
        std::printf(" %-16s", out[i].verdict.c_str());
        if (i % (menus.size() * langs.size()) == menus.size() * langs.size() - 1)
            std::printf("\n");
        ++counts[out[i].verdict];
        if (out[i].steps[3].tookKB >= 0 && out[i].said.rfind("kobrite: ", 0) != 0) {
            ++boxes;
            boxTookKB = std::max(boxTookKB, out[i].steps[3].tookKB);
            boxNeedKB = out[i].steps[3].needKB;
        }
        ok = ok && (out[i].verdict == "0" || out[i].verdict == "1");
        if (out[i].verdict == "1" && said.size() < 4)
            said.push_back(std::to_string(table[i].limitKB / 1024) + " MB " + menus[table[i].menu].name + " " +
                           langs[table[i].lang] + ": " + out[i].said);
    }
    std::printf("\n");
    for (const auto& [verdict, count] : counts)
        std::printf("%5d runs: %s\n", count, verdict.c_str());
    for (const std::string& s : said)
        std::printf("said: %s\n", s.c_str());
    if (boxes > 0)
        std::printf("message box: judged to need %.0f MB, took at most %.0f MB in %d runs\n", boxNeedKB / 1024.0,
                    boxTookKB / 1024.0, boxes);
    std::printf("%zu runs in %.0f s\n", table.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    std::system(("rm -rf '" + top + "'").c_str());
    return ok ? 0 : 1;
}
