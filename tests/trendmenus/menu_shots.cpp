// Pictures of the trend window's menus and toolbars for a look by eye (not a test): run under
// a virtual X server with the folder to write into, e.g.
//   xvfb-run -s "-screen 0 1280x800x24" bin/trend_menu_shots /tmp/shots
#include "common/globals.h"
#include "common/language.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcontrols.h"
#include "platform/chart/chart2d.h"
#include "trend/window/ui/menupictures.h"
#include "trend/window/ui/trendcommandbars.h"
#include "tests/support/shotprogram.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(15);
    }
}

QPixmap screenAround(const QRect& r)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    // A real trend window with its controls shown as after a load, in a scratch working folder.
    const testsupport::ShotProgram scratch;
    ScrollTM::InstallTrendWindows();
    G.CurrentGroupNo = 1;
    frmScrollTime* f = ScrollTM::TrendWindows(1);
    QWidget& window = *f;
    TrendCommandBars* bars = f->CommandBars();
    frmScrollTime::Hooks().SwitchDisplayMode = [&](frmScrollTime& w, int m) {
        w.TrendChart().setChartType(m == 2 ? 9 : chart::Plot);
        w.TrendChart().setSwapped(m == 1);
    };
    etc::ShowTrendControls(*f);
    TrendData(1).BarPanelPosition = 2;
    window.move(40, 40);
    window.resize(900, 420);
    window.show();
    f->Form_Resize();
    settle();
    auto setMode = [&](int m) {
        frmScrollTime::Hooks().SwitchDisplayMode(*f, m);
        f->Form_Resize();
    };
    // Hover help over the open button.
    QToolBar* tb1 = bars->Toolbar1;
    const QPoint c = tb1->widgetForAction(bars->Button(1, 2))->geometry().center();
    bars->ShowToolbarHelp(1, 0, c.x(), c.y());
    settle();
    window.grab().save(out + QStringLiteral("/toolbars.png"));

    // Each menu of the bar, opened below its title.
    const char* menus[] = {"mnuFile", "menuzoom", "Form1", "Help1"};
    for (const char* name : menus) {
        QMenu* m = bars->Menu(name);
        if (QLatin1String(name) == QLatin1String("menuzoom"))
            setMode(1); // the vertical display: its item disabled
        const QRect title = bars->MenuBar->actionGeometry(m->menuAction());
        bars->MenuBar->setActiveAction(m->menuAction());
        settle();
        const QRect menuRect = m->isVisible() ? m->geometry() : QRect();
        const QRect area = window.frameGeometry().united(menuRect).adjusted(0, 0, 4, 4);
        screenAround(area).save(out + QStringLiteral("/menu_%1.png").arg(QLatin1String(name)));
        m->hide();
        bars->MenuBar->setActiveAction(nullptr);
        settle();
        Q_UNUSED(title);
    }

    // The context menu of the trend chart (circular display) and of the bar chart.
    struct Ctx {
        int chart, display;
        const char* file;
    };
    for (const Ctx& x : {Ctx{0, 2, "context_trend_circular"}, Ctx{0, 0, "context_trend_horizontal"},
                         Ctx{1, 0, "context_bar"}}) {
        setMode(x.display);
        QCursor::setPos(window.mapToGlobal(QPoint(300, 150)));
        TrendCommandBars::SetPopupHandler([&](QMenu& m, const QPoint& at) -> QAction* {
            m.popup(at);
            settle();
            const QRect area = window.frameGeometry().united(m.geometry()).adjusted(0, 0, 4, 4);
            screenAround(area).save(out + QStringLiteral("/%1.png").arg(QLatin1String(x.file)));
            m.hide();
            return nullptr;
        });
        bars->ShowChartMenu(x.chart);
        settle();
    }

    // The 30 menu pictures, enlarged.
    QImage sheet(10 * 48, 3 * 48, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int n = 1; n <= TrendPictures::kMenuPictureCount; ++n) {
        const int col = (n - 1) % 10, row = (n - 1) / 10;
        p.drawPixmap(QRect(col * 48 + 2, row * 48 + 2, 33, 33), TrendPictures::MenuPicture(n));
        p.drawPixmap(QPoint(col * 48 + 36, row * 48 + 36), TrendPictures::MenuPicture(n));
    }
    p.end();
    sheet.save(out + QStringLiteral("/menu_pictures.png"));
    return 0;
}
