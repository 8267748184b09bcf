#include "shell/ui/screenshots.h"

#include "platform/files.h"
#include "platform/seams.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/frmMain.h"
#include "trend/window/loadturn.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace screenshots {
namespace {

// How long a window is given to lay itself out before its picture is taken, and how long a step
// waits for what it opened.
constexpr int kSettleMs = 300;
constexpr int kStepMs = 600;

QString safeName(QString s)
{
    s.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_()-]+")), QStringLiteral("_"));
    return s.left(60);
}

bool isPictureWindow(const QWidget* w)
{
    if (!w || !w->isWindow() || !w->isVisible())
        return false;
    const Qt::WindowType t = w->windowType();
    return t != Qt::Popup && t != Qt::ToolTip && t != Qt::Desktop;
}

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class Camera : public QObject {
public:
    explicit Camera(QString folder) : folder_(std::move(folder)) { QDir().mkpath(folder_); }

    QString step; // the walk's current step, part of the picture's name

    // Saves the window as it is now; the index lists every picture with its window's title.
    void Shoot(QWidget* w, const QString& suffix = QString())
    {
        if (!isPictureWindow(w))
            return;
        const QImage image = w->grab().toImage();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QString window = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                         : w->objectName();
        const QString name = QStringLiteral("%1-%2-%3%4.png")
                                 .arg(++count_, 3, 10, QLatin1Char('0'))
                                 .arg(safeName(step.isEmpty() ? QStringLiteral("shown") : step), safeName(window),
                                      suffix);
        QString error;
        if (!platform::writeFileAtomic(QDir(folder_).filePath(name), png, &error))
            qWarning("screenshot %s not saved: %s", qPrintable(name), qPrintable(error));
        index_ += QStringLiteral("%1\t%2\t%3\t%4x%5\n")
                      .arg(name, QString::fromLatin1(w->metaObject()->className()), w->windowTitle())
                      .arg(w->width())
                      .arg(w->height());
        platform::writeFileAtomic(QDir(folder_).filePath(QStringLiteral("index.txt")), index_.toUtf8());
        last_[w] = image;
    }

    // Saves a window already pictured only when it looks different now.
    void ShootIfChanged(QWidget* w, const QString& suffix)
    {
        if (isPictureWindow(w) && last_.value(w) != w->grab().toImage())
            Shoot(w, suffix);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow())
                QTimer::singleShot(kSettleMs, this, [this, p = QPointer<QWidget>(w)] {
                    if (p)
                        Shoot(p);
                });
        }
        return false;
    }

private:
    QString folder_;
    QString index_;
    int count_ = 0;
    QHash<QWidget*, QImage> last_;
};

QList<QWidget*> pictureWindows()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isPictureWindow(w))
            out << w;
    return out;
}

// The entries a window offers from its menu bars, toolbars and (for a trend window) context menu.
void collectMenu(QMenu* menu, const QString& prefix, QList<QPair<QString, QPointer<QAction>>>& out)
{
    int n = 0;
    for (QAction* a : menu->actions()) {
        ++n;
        const QString name = prefix + QLatin1Char('.') + (a->objectName().isEmpty() ? QString::number(n) : a->objectName());
        if (a->menu())
            collectMenu(a->menu(), name, out);
        else if (!a->isSeparator())
            out.append({name, a});
    }
}

QList<QPair<QString, QPointer<QAction>>> entriesOf(QWidget* w)
{
    QList<QPair<QString, QPointer<QAction>>> out;
    for (QMenuBar* bar : w->findChildren<QMenuBar*>())
        for (QAction* top : bar->actions())
            if (top->menu())
                collectMenu(top->menu(), top->objectName(), out);
    if (auto* f = qobject_cast<frmScrollTime*>(w))
        if (f->CommandBars() && f->CommandBars()->Rmenu)
            collectMenu(f->CommandBars()->Rmenu, QStringLiteral("Rmenu"), out);
    for (QToolBar* tb : w->findChildren<QToolBar*>()) {
        int n = 0;
        for (QAction* a : tb->actions()) {
            ++n;
            if (!a->isSeparator())
                out.append({tb->objectName() + QLatin1Char('.') +
                                (a->objectName().isEmpty() ? QString::number(n) : a->objectName()),
                            a});
        }
    }
    return out;
}

class Walk : public QObject {
public:
    explicit Walk(Camera& camera) : camera_(camera) {}

    void Start()
    {
        // Every question is answered with Cancel or nothing, from the start on: the boxes the
        // load ends with too (pictured first), so that the load ends and gives the window's
        // commands back. Nothing leaves the program.
        platform::setModalHandler([](QDialog&) {
            pump(kSettleMs * 2);
            return int(QDialog::Rejected);
        });
        platform::setFileDialogHandler([](const platform::FileDialogRequest&) { return QStringList{}; });
        platform::setColorDialogHandler([](const QColor&) { return std::optional<QColor>{}; });
        platform::setFontDialogHandler([](const QFont&) { return std::optional<QFont>{}; });
        platform::setDesktopOpener([](const QString&) { return true; });
        auto* poll = new QTimer(this);
        poll->setInterval(250);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            ++polls_;
            frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
            const bool loaded = TrendWindowAtRest();
            // Without a file the walk still runs over the empty window, after 30 s.
            if (!loaded && (polls_ < 120 || !f || !f->isVisible()))
                return;
            poll->stop();
            QTimer::singleShot(1000, this, [this] { Run(); });
        });
        poll->start();
    }

private:
    void Run()
    {
        frmMain* main = frmMain::Instance();
        frmScrollTime* trend = ScrollTM::ExistingTrendWindow(1);
        base_ = {main, trend};
        camera_.step = QStringLiteral("start");
        for (QWidget* w : base_)
            camera_.Shoot(w);
        if (main)
            for (const auto& [name, a] : entriesOf(main))
                RunEntry(QStringLiteral("main.") + name, a, 1);
        if (trend)
            for (const auto& [name, a] : entriesOf(trend))
                RunEntry(QStringLiteral("trend.") + name, a, 1);
        camera_.step = QStringLiteral("end");
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

    void RunEntry(const QString& name, QAction* a, int depth)
    {
        if (!a || !a->isVisible() || !a->isEnabled() || a->objectName() == QLatin1String("mnuExit"))
            return;
        const QList<QWidget*> before = pictureWindows();
        camera_.step = name;
        a->trigger();
        pump(kStepMs);
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : pictureWindows())
            if (!before.contains(w))
                opened << w;
        // One level further: the entries of the windows this one opened.
        if (depth == 1)
            for (const QPointer<QWidget>& w : opened)
                if (w)
                    for (const auto& [sub, b] : entriesOf(w))
                        if (w && w->isVisible())
                            RunEntry(name + QLatin1Char('/') + sub, b, depth + 1);
        // Close what the step opened, and what closing opened in turn.
        for (int round = 0; round < 5; ++round) {
            bool any = false;
            // Closing one window may take others with it: each is checked again before it is closed.
            QList<QPointer<QWidget>> open;
            for (QWidget* w : pictureWindows())
                if (!before.contains(w))
                    open << w;
            for (const QPointer<QWidget>& w : open)
                if (w) {
                    any = true;
                    if (auto* d = qobject_cast<QDialog*>(w.data()))
                        d->reject();
                    else
                        w->close();
                }
            if (!any)
                break;
            pump(kSettleMs);
        }
        camera_.step = name;
        for (QWidget* w : base_)
            if (w)
                camera_.ShootIfChanged(w, QStringLiteral("-after"));
    }

    Camera& camera_;
    QList<QPointer<QWidget>> base_;
    int polls_ = 0;
};

// Tells an outside process, through a file descriptor it handed down, when trend window 1 has
// first painted the data it loaded: one line, written once the paint has reached the screen.
// A paint runs inside its window's update request or expose event, which sends the painted
// picture to the screen before it returns: the line goes out when that event has been handled.
// A paint outside them (a repaint made at once) has been flushed by the next turn of the event
// loop.
class DrawnSignal : public QObject {
public:
    explicit DrawnSignal(int fd) : fd_(fd) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (written_)
            return false;
        if ((e->type() == QEvent::UpdateRequest || e->type() == QEvent::Expose) && !handling_) {
            // The event handled here, through the usual delivery, so that its end is seen.
            handling_ = true;
            QCoreApplication::sendEvent(o, e);
            handling_ = false;
            if (painted_ && !written_)
                write();
            return true;
        }
        if (e->type() != QEvent::Paint || painted_)
            return false;
        frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
        if (!f || o != f->Chart2D1[0])
            return false;
        const TrendWindowData& d = f->Data();
        const chart::Chart2D& chart = f->TrendChart();
        // The load sets the chart up whole before anything of it is painted.
        if (d.RecordCount <= 0 || chart.seriesCount() == 0 || chart.series(1).pointCount() == 0)
            return false;
        painted_ = true;
        line_ = QStringLiteral("trend window 1 drawn: %1 channels, %2 records\n")
                    .arg(d.ChannelCount)
                    .arg(d.RecordCount)
                    .toUtf8();
        if (!handling_)
            QTimer::singleShot(0, this, [this] {
                if (!written_)
                    write();
            });
        return false;
    }

private:
    void write()
    {
        written_ = true;
        qApp->removeEventFilter(this);
        qsizetype done = 0;
        while (done < line_.size()) {
            const ssize_t n = ::write(fd_, line_.constData() + done, size_t(line_.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break; // the reader has gone: nobody waits for the line
            done += n;
        }
        ::close(fd_);
        deleteLater();
    }

    int fd_;
    QByteArray line_;
    bool handling_ = false; // inside an update request or expose event this filter delivers
    bool painted_ = false;
    bool written_ = false;
};

void InstallDrawnSignal()
{
    bool ok = false;
    const int fd = qEnvironmentVariable("TERVO_TREND_DRAWN_FD").toInt(&ok);
    if (!ok || fd < 0 || ::fcntl(fd, F_GETFD) == -1)
        return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC); // not handed on to what the program starts
    // A reader that has gone must not end the program with the line.
    std::signal(SIGPIPE, SIG_IGN);
    auto* signal = new DrawnSignal(fd);
    signal->setParent(qApp);
    qApp->installEventFilter(signal);
}

} // namespace

bool TrendWindowAtRest()
{
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    // Its data are in before the load has ended: the load's own boxes, its alarm marks and the
    // window's commands given back come after.
    return f && f->isVisible() && f->Data().RecordCount > 0 && !ScrollTM::LoadsUnderway() && !f->ChartHeld(false) &&
           !QApplication::activeModalWidget();
}

void InstallFromEnvironment()
{
    InstallDrawnSignal();
    const QString folder = qEnvironmentVariable("TERVO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    auto* camera = new Camera(QDir(folder).absolutePath());
    camera->setParent(qApp);
    qApp->installEventFilter(camera);
    if (qEnvironmentVariable("TERVO_SCREENSHOT_WALK") == QLatin1String("1")) {
        auto* walk = new Walk(*camera);
        walk->setParent(qApp);
        walk->Start();
    }
}

} // namespace screenshots
