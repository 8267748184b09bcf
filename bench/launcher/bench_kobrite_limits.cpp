// kobrite under address-space limits (ulimit -v): the program's own main path (LauncherMain),
// started anew for each limit of a table, on full menus (22,771 items) and the sample menu, and on
// the sample and a full menu with a movie, in an English and a Japanese session. An automatic user
// plays the menu's movie for a few seconds, paints the window, opens every dialog (and the font,
// colour and file dialogs they open) and closes it. Each run must end with status 0 and the file
// as the run without a limit left it, having played its movie or said why not, or with status 1
// after saying so (a message box or a line on the standard error) and the file as it was: never on
// a signal, never past its time. It prints each menu's address space at its peak beside what the
// launcher judges it needs, then the table, then whether the limits the messages name are enough:
// each run of the table under the limit named for the window showed it, and a run under the limit
// named for the movie plays it.
//
//   bench_kobrite_limits [--from MB] [--to MB] [--step MB] [--stack KB] [--jobs N] [--menus a,b,...]
//                        [--movie FILE]
// --stack sets a stack limit (ulimit -s) beside each address-space limit; QT_QPA_PLATFORM=xcb
// with a DISPLAY runs the windows on that display instead of without one. The movie is a clip of
// 10 s made with ffmpeg (MPEG-1 of 1920x1080 with MP2 sound, in AVI), or FILE; without ffmpeg and
// FILE the menus with a movie are left out.
#include "launcher/ui/LauncherApp.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/MovieWnd.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"
#include "launcher/ui/dlgkit.h"
#include "launcher/ui/room.h"
#include "tests/launcher/menugen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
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

// Plays the menu's movie as its command does and lets it play for a few seconds once it has
// started (its decoding threads and the display's drawing take their share then); says whether it
// played.
void playMovie(const QPointer<kobrite::CLauncherDlg>& w)
{
    if (w->m_strMoviePath.isEmpty())
        return;
    w->OnPlayMovie();
    bool playing = false;
    QElapsedTimer waited;
    waited.start();
    for (QEventLoop loop; w && w->m_movieWnd && w->m_movieWnd->player() && waited.elapsed() < 20000;) {
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        if (!w || !w->m_movieWnd || !w->m_movieWnd->player())
            break;
        if (!playing && w->m_movieWnd->player()->playState() == 3) {
            playing = true;
            waited.restart();
        }
        if (playing && waited.elapsed() > 4000)
            break;
    }
    std::printf("movie %s\n", playing ? "playing" : "off");
    std::fflush(stdout);
}

// Plays the movie, opens every dialog of the window, each in its own modal loop as a user's
// command does, then closes the window.
void driveMainWindow(kobrite::CLauncherDlg* dlg)
{
    const QPointer<kobrite::CLauncherDlg> w(dlg);
    playMovie(w);
    if (!w)
        return;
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
                std::fflush(stdout);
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

int runChild(const char* lang, const char* menu)
{
    g_child = true;
    setenv("LANG", lang, 1);
    setenv("LC_ALL", lang, 1);
    unsetenv("LANGUAGE");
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
    bool movie = false;
};

// The menu with a movie under [MainWindow], its lines ending as the menu's first line does.
QByteArray withMovie(const QByteArray& menu, const std::string& movie)
{
    const QByteArray end = menu.contains("\r\n") ? "\r\n" : "\n";
    QByteArray keys = "MoviePath=" + QByteArray::fromStdString(movie) + end + "MovieRect=300,180,460,300" + end +
                      "MovieMode=mini" + end;
    QByteArray out = menu;
    const qsizetype blank = out.indexOf("MoviePath=" + end);
    if (blank >= 0)
        return out.replace(blank, 10 + end.size(), keys);
    const QByteArray head = "[MainWindow]" + end;
    return out.insert(out.indexOf(head) + head.size(), keys);
}

// The figures a message names after its limits (those in brackets): the address-space limits, in
// KB, under which the window is shown and its movie plays.
std::vector<long> namedLimits(const QString& said)
{
    std::vector<long> out;
    qsizetype at = said.indexOf(u')');
    const qsizetype wide = said.indexOf(QChar(0xFF09));
    if (at < 0 || (wide >= 0 && wide < at))
        at = wide;
    if (at < 0)
        return out;
    const QRegularExpression kb(QStringLiteral("([0-9]+) KB"));
    for (auto it = kb.globalMatch(said.mid(at)); it.hasNext();)
        out.push_back(it.next().captured(1).toLong());
    return out;
}

// A step the launcher judged: what it was judged to need, and what the process took for it (its
// peak until the next step, or the end, less what it held when judged), in KB.
struct Judged {
    size_t needKB = 0;
    long tookKB = -1; // -1: the step never ran
};

struct Outcome {
    std::string verdict; // "0", "0 no movie" (said why), "1", or what went wrong
    long peakKB = 0;
    Judged steps[5]; // read, make, run, message, movie
    QByteArray file;
    std::string said;
    std::vector<long> named; // the limits the refusal or the movie's word names, in KB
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
    // The limits are set before the program starts, as a shell's ulimit sets them: the C library
    // takes the stack of each thread it starts from the stack limit it finds at the start.
    for (const auto& [resource, kb] : {std::pair{RLIMIT_AS, limitKB}, std::pair{RLIMIT_STACK, stackKB}}) {
        if (kb <= 0)
            continue;
        rlimit l{};
        getrlimit(resource, &l);
        l.rlim_cur = rlim_t(kb) * 1024;
        if (setrlimit(resource, &l) != 0) {
            std::perror("setrlimit");
            _exit(99);
        }
    }
    const std::string menuPath = dir + "/menu.dat";
    execl(self.c_str(), self.c_str(), "--run", lang.c_str(), menuPath.c_str(), static_cast<char*>(nullptr));
    _exit(97);
}

Outcome finishRun(const Run& r, int status, bool timedOut, const Menu& menu, const QByteArray* reference)
{
    Outcome o;
    o.file = readAll(r.dir + "/menu.dat");
    const QList<QByteArray> out = readAll(r.dir + "/out").split('\n');
    bool boxSaid = false, playing = false, movieSaid = false;
    // Each step's need covers the steps after it but reading: a step took the peak from there
    // to the end (reading: to the next judgement) less what the process held when judged. The
    // film player's is judged beside what the window's run has booked, which it covers too.
    long heldKB[5] = {0, 0, 0, 0, 0};
    long peakAtMakeKB = -1, boxPeakKB = -1;
    const QString movieName = QFileInfo(QString::fromUtf8(menu.bytes.mid(menu.bytes.indexOf("MoviePath=") + 10)
                                                              .split('\n')
                                                              .value(0)
                                                              .trimmed()))
                                  .fileName();
    for (const QByteArray& line : out) {
        const QList<QByteArray> f = line.split(' ');
        if (line == "movie playing") {
            playing = true;
        } else if (line.startsWith("judge ") && f.size() >= 5) {
            const int step = f[1].toInt();
            if (step < 0 || step > 4)
                continue;
            o.steps[step].needKB = f[2].toULongLong() / 1024;
            heldKB[step] = f[3].toLong();
            o.steps[step].tookKB = 0;
            if (step == 1)
                peakAtMakeKB = f[4].toLong();
        } else if (line.startsWith("box ") && f.size() >= 2) {
            const QString text = QString::fromUtf8(line.mid(line.indexOf(' ', 4) + 1));
            if (menu.movie && text.contains(movieName)) {
                // The word of a movie left out: the limit under which it plays.
                movieSaid = true;
                o.named = namedLimits(text);
                continue;
            }
            boxSaid = true;
            boxPeakKB = f[1].toLong();
            o.said = text.left(160).toStdString();
            o.named = namedLimits(text);
        } else if (line.startsWith("peak ")) {
            o.peakKB = line.mid(5).toLong();
        }
    }
    const long ends[5] = {peakAtMakeKB, o.peakKB, o.peakKB, boxPeakKB, o.peakKB};
    for (int step = 0; step < 5; ++step)
        o.steps[step].tookKB = o.steps[step].tookKB < 0 || ends[step] < 0 ? -1 : ends[step] - heldKB[step];
    const QByteArray err = readAll(r.dir + "/err");
    const bool lineSaid = err.contains("kobrite: ");
    if (lineSaid) {
        const qsizetype at = err.indexOf("kobrite: ");
        const QString line = QString::fromUtf8(err.mid(at, err.indexOf('\n', at) - at));
        if (!boxSaid)
            o.said = line.left(160).toStdString();
        o.named = namedLimits(line);
    }
    if (timedOut)
        o.verdict = "TIMEOUT";
    else if (WIFSIGNALED(status))
        o.verdict = "SIGNAL " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) == 0 && reference && o.file != *reference)
        o.verdict = "0 FILE WRONG";
    else if (WEXITSTATUS(status) == 0)
        o.verdict = !menu.movie || playing ? "0" : movieSaid ? "0 no movie" : "0 MOVIE SILENT";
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
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0)
        return runChild(argv[2], argv[3]);

    long fromMB = 256, toMB = 1024, stepMB = 32, stackKB = 0;
    unsigned jobs = 2;
    std::string only, movie;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--from") fromMB = std::atol(argv[i + 1]);
        else if (a == "--to") toMB = std::atol(argv[i + 1]);
        else if (a == "--step") stepMB = std::atol(argv[i + 1]);
        else if (a == "--stack") stackKB = std::atol(argv[i + 1]);
        else if (a == "--jobs") jobs = unsigned(std::max(1, std::atoi(argv[i + 1])));
        else if (a == "--menus") only = "," + std::string(argv[i + 1]) + ",";
        else if (a == "--movie") movie = QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath().toStdString();
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char selfPath[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    if (n <= 0)
        return 2;
    const std::string self(selfPath, size_t(n));
    char base[] = "/tmp/bench_kobrite_limits.XXXXXX";
    if (!mkdtemp(base))
        return 2;
    const std::string top = base;
    if (movie.empty() && std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=1920x1080:rate=25 -f lavfi -i sine "
                                      "-t 10 -c:v mpeg1video -q:v 4 -c:a mp2 '" + top + "/clip.avi' </dev/null")
                                         .c_str()) == 0)
        movie = top + "/clip.avi";
    const int full = kobrite::CLauncherDlg::kMaxItems;
    const QByteArray mixed = kobrite::test::menuOfItems(full - 2 * (full / 3), full / 3, full / 3);
    const QByteArray sample = readAll(KOBRITE_SAMPLE_MENU);
    std::vector<Menu> menus = {
        {"full-colour", kobrite::test::menuOfItems(full, 0, 0)},
        {"full-mixed", mixed},
        {"full-image", kobrite::test::menuOfItems(0, full, 0)},
        {"sample", sample},
    };
    if (!movie.empty()) {
        menus.push_back({"full-movie", withMovie(mixed, movie), true});
        menus.push_back({"sample-movie", withMovie(sample, movie), true});
        std::printf("The movie: %s\n", movie.c_str());
    } else {
        std::printf("No movie (ffmpeg made none): the menus with a movie are left out.\n");
    }
    if (!only.empty())
        std::erase_if(menus, [&](const Menu& m) { return only.find("," + m.name + ",") == std::string::npos; });
    const std::vector<std::string> langs = {"C.UTF-8", "ja_JP.UTF-8"};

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
    std::printf("%-12s %-12s %7s %9s %15s %15s %15s %15s\n", "menu", "session", "status", "peak", "read", "make", "run",
                "movie");
    bool ok = true;
    auto pair = [](const Judged& j) {
        char b[64];
        std::snprintf(b, sizeof b, "%.0f / %.0f", j.needKB / 1024.0, j.tookKB / 1024.0);
        return std::string(b);
    };
    for (size_t i = 0; i < plain.size(); ++i) {
        const Outcome& o = free[i];
        refs[plain[i].menu][plain[i].lang] = o.file;
        const bool movieMenu = menus[plain[i].menu].movie;
        std::printf("%-12s %-12s %7s %9.0f %15s %15s %15s %15s\n", menus[plain[i].menu].name.c_str(),
                    langs[plain[i].lang].c_str(), o.verdict.c_str(), o.peakKB / 1024.0, pair(o.steps[0]).c_str(),
                    pair(o.steps[1]).c_str(), pair(o.steps[2]).c_str(), movieMenu ? pair(o.steps[4]).c_str() : "-");
        ok = ok && o.verdict == "0";
        // The film player, made after the window's making was judged and playing through its run,
        // is judged on its own beside them: what they took with it is within their needs and its.
        const size_t movieKB = movieMenu ? o.steps[4].needKB : 0;
        for (int step = 0; step < 5; ++step)
            if (step < 3 || (step == 4 && movieMenu))
                ok = ok && o.steps[step].tookKB >= 0 &&
                     size_t(o.steps[step].tookKB) <= o.steps[step].needKB + (step == 1 || step == 2 ? movieKB : 0);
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
        ok = ok && (out[i].verdict == "0" || out[i].verdict == "1" || out[i].verdict == "0 no movie");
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

    // The limits the messages name: under the one named for the window each run of the table
    // showed it; under the one named for the movie (the largest named, rounded up to a step of the
    // table) a run plays it.
    std::printf("\nLimits named (MB): for the window / first shown in the table; for the movie / a run under it\n");
    std::vector<Job> movieJobs;
    std::vector<long> windowNamed(menus.size() * langs.size(), 0), movieNamed(menus.size() * langs.size(), 0);
    for (size_t i = 0; i < table.size(); ++i) {
        const size_t series = table[i].menu * langs.size() + table[i].lang;
        const std::vector<long>& named = out[i].named;
        if (out[i].verdict == "1" && !named.empty())
            windowNamed[series] = std::max(windowNamed[series], named[0]);
        const size_t movieAt = out[i].verdict == "1" ? 1 : 0;
        if (menus[table[i].menu].movie && named.size() > movieAt)
            movieNamed[series] = std::max(movieNamed[series], named[movieAt]);
    }
    for (size_t m = 0; m < menus.size(); ++m)
        for (size_t l = 0; l < langs.size(); ++l)
            if (movieNamed[m * langs.size() + l] > 0)
                movieJobs.push_back({(movieNamed[m * langs.size() + l] + stepMB * 1024 - 1) / (stepMB * 1024) *
                                         (stepMB * 1024),
                                     m, l});
    const std::vector<Outcome> movieRuns = runAll(movieJobs, &refs);
    for (size_t m = 0; m < menus.size(); ++m)
        for (size_t l = 0; l < langs.size(); ++l) {
            const size_t series = m * langs.size() + l;
            long firstShownKB = -1;
            for (size_t i = 0; i < table.size(); ++i)
                if (table[i].menu == m && table[i].lang == l && out[i].verdict != "1" && firstShownKB < 0)
                    firstShownKB = table[i].limitKB;
            for (size_t i = 0; i < table.size(); ++i)
                if (table[i].menu == m && table[i].lang == l && windowNamed[series] > 0 &&
                    table[i].limitKB >= windowNamed[series] && out[i].verdict == "1") {
                    std::printf("NOT ENOUGH: %s %s refused under %ld MB, above the %ld MB it named\n",
                                menus[m].name.c_str(), langs[l].c_str(), table[i].limitKB / 1024,
                                windowNamed[series] / 1024);
                    ok = false;
                }
            std::string movieText = "-";
            for (size_t j = 0; j < movieJobs.size(); ++j)
                if (movieJobs[j].menu == m && movieJobs[j].lang == l) {
                    movieText = std::to_string(movieNamed[series] / 1024) + " / " +
                                std::to_string(movieJobs[j].limitKB / 1024) + ": " + movieRuns[j].verdict;
                    ok = ok && movieRuns[j].verdict == "0";
                }
            std::printf("%-12s %-12s %6ld / %-6ld  %s\n", menus[m].name.c_str(), langs[l].c_str(),
                        windowNamed[series] / 1024, firstShownKB / 1024, movieText.c_str());
        }
    std::printf("%zu runs in %.0f s\n", table.size() + movieJobs.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    std::system(("rm -rf '" + top + "'").c_str());
    return ok ? 0 : 1;
}
