#pragma once
// The program's own wiring offscreen: the language table read under a chosen locale, the
// locale values handed to the decoders as start-up hands them, the program's hook registration,
// and the message boxes answered and kept.
#include "tests/support/trendwindowfixture.h"

#include "common/globals.h"
#include "common/ui/frmMessageBox.h"
#include "shell/MainSUB.h"
#include "shell/startup.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <QLocale>

class MainRoadTest : public TrendWindowTest {
protected:
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        G.AppFolders[0] = testutil::binDir() + "/";
        G.MsgShow = 0;
    }
    void TearDown() override
    {
        if (frmMain* m = frmMain::Instance())
            m->close();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frmMessageBox*>(top))
                top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TrendWindowTest::TearDown();
        recorder::setLocale({});
    }
    // Start-up's steps from the language table on, under `locale`.
    void startUp(const QLocale& locale)
    {
        TrMdiForm::Load(testutil::binDir(), locale);
        MainSUB::ApplyRecorderEnvironment();
        MainSUB::RegisterProgramHooks();
    }
    // The main window shown with these file arguments, its first activation and the load run.
    frmMain* openLikeAUser(const QStringList& args)
    {
        MainSUB::TakeArguments(args);
        frmMain* m = frmMain::ShowMain();
        for (int i = 0; i < 6; ++i)
            settle();
        return m;
    }
    // Texts of the program's own notices (the modeless ones stay up until closed).
    static QStringList noticeTexts()
    {
        QStringList out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<frmMessageBox*>(top); box && box->isVisible())
                out << box->MessageLabel()->text();
        return out;
    }
    QString ztf(const QString& name, const gen::ZtfPlan& p)
    {
        const QString path = tmp.path(name);
        EXPECT_TRUE(gen::writeZtf(path, p));
        return path;
    }
};
