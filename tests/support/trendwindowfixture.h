#pragma once
// Trend windows offscreen: a fresh program state, the language table, the trend windows
// installed into the main window's table, and every window closed after each test.
#include "tests/support/shellfixture.h"

#include "platform/chart/chartaxis.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/numberbox.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/windows.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/messageboxes.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QThread>
#include <functional>

class TrendWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
        TrendDataTable() = PerWindow<TrendWindowData>{};
        ScrollTM::InstallTrendWindows();
    }
    void TearDown() override
    {
        using namespace MainSUB;
        for (int w = 1; w <= kWindowCount; ++w)
            TrendData(w).LoadIdle = -1; // a test that left a load running still closes
        for (WindowTable* t : {&TrendWindows, &SearchWindows, &CommentWindows, &MarkerViews, &ActionWindows,
                               &DataListWindows, &ProgressWindows, &ReplayWindows, &AuditWindows})
            for (auto& s : *t)
                UnloadWindow(s);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("TrendNotice"))
                top->close();
        SetTrendWindowFactory({});
        frmScrollTime::Hooks() = {};
        TrendLoaders::Loaders() = {};
        chart::setDecimalSignSource({});
        platform::setNumberRefusalHandler({});
        platform::setDateTimeRefusalHandler({});
        platform::setModalGate({});
        MainSUB::ResetMousePointer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The texts of the trend windows' notices on the screen (their labels that say something),
    // each notice closed.
    static QStringList takeNotices()
    {
        QStringList texts;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("TrendNotice") && top->isVisible()) {
                for (QLabel* l : top->findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        texts << l->text();
                top->close();
            }
        return texts;
    }
    // Writes `plan` as `name` in the test's folder.
    QString writeZtfFile(const QString& name, const gen::ZtfPlan& plan)
    {
        const QString p = tmp.path(name);
        EXPECT_TRUE(gen::writeZtf(p, plan));
        return p;
    }
    // Window w shown (at `size` when one is given), the events that brings processed.
    static frmScrollTime& shownWindow(int w, QSize size = {})
    {
        frmScrollTime* f = ScrollTM::TrendWindows(w);
        if (size.isValid())
            f->resize(size);
        f->show();
        settle();
        return *f;
    }
    // Window w (at `size` when one is given) shown with `files` as its file list.
    frmScrollTime& withFiles(int w, const QStringList& files, QSize size = {})
    {
        frmScrollTime* f = &shownWindow(w, size);
        TrendWindowData& d = f->Data();
        d.FileListNames = files;
        d.FileListCount = int32_t(files.size());
        return *f;
    }
    // The same, then the files loaded through the trend loaders into the activated window.
    frmScrollTime& loadActivated(int w, const QStringList& files, QSize size = {})
    {
        frmScrollTime& f = withFiles(w, files, size);
        f.Data().ActivatedOnce = -1;
        TrendLoaders::Loaders().LoadBinaryFiles(w);
        settle();
        return f;
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // What the event loop does next: timers, then the deletions posted so far (a pump inside
    // work carries both out).
    static void pumpLikeTheLoop()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Events run, the clock's too (what waits, waits on a timer), until `done` or 60 s.
    static bool runUntil(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 60000) {
            pumpLikeTheLoop();
            QThread::msleep(10);
        }
        return done();
    }
    // Message boxes shown while one lives: their texts, each answered by `answer`.
    using Boxes = testsupport::MessageBoxes;
};
