/*
 * Two fixtures layer the set-up: the first loads the English texts, and the second adds the
 * program folder that the main window's tests read from. Teardown runs in reverse, main window
 * first, then the windows held in the shared tables.
 */
#pragma once
// The shell's windows offscreen: a fresh state, the language table, and every window closed
// after each test.
#include "tests/support/shellfixture.h"

#include "common/helpers.h"
#include "common/language.h"
#include "shell/ui/frmMain.h"
#include "common/ui/frmSplash.h"
#include "common/ui/windows.h"

#include <QCoreApplication>
#include <QLocale>

using namespace MainSUB;

class WindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        for (WindowTable* t : {&TrendWindows, &SearchWindows, &CommentWindows, &MarkerViews, &ActionWindows,
                               &DataListWindows, &ProgressWindows, &ReplayWindows, &AuditWindows})
            for (auto& s : *t)
                UnloadWindow(s);
        SetTrendWindowFactory({});
        MainSUB::ResetMousePointer();
        // Deferred deletes are flushed by hand, since no event loop is running here to deliver
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives null when the slot is empty or holds another type.
    frmSplash* splash(int g) { return qobject_cast<frmSplash*>(ProgressWindows[g].data()); }
};

class MainWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The trailing slash lets file names be appended directly.
        G.AppFolders[0] = testutil::binDir() + "/";
    }
    void TearDown() override
    {
        if (frmMain* m = frmMain::Instance())
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }
    static void settle()
    {
        // Handling one event can post others, hence several passes.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

