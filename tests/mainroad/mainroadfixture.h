#pragma once
// The program's own wiring offscreen: the language table read under a chosen locale, the
// locale values handed to the decoders as start-up hands them, the program's hook registration,
// and the message boxes answered and kept.
#include "tests/support/trendwindowfixture.h"

#include "common/globals.h"
#include "common/ui/frmMessageBox.h"
#include "platform/ui/dialogs.h"
#include "shell/MainSUB.h"
#include "shell/startup.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>

#include <functional>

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

// A user's session of the program in English with the files' check notice turned off: the
// window's commands run with their modal dialogs answered by `dialogs`, views saved by the
// toolbar and handed over to the running copy.
class UserRoadTest : public MainRoadTest {
protected:
    std::function<void(QDialog&)> dialogs; // answers the modal dialogs of a command

    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        G.MsgShow = 1; // no notice about the files' check after each load
    }
    void TearDown() override
    {
        platform::setFileDialogHandler({});
        MainRoadTest::TearDown();
    }
    // File command `cmd` of window f, its modal dialogs answered by `dialogs`.
    void command(frmScrollTime& f, int cmd)
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (dialogs)
                dialogs(d);
            return d.result() == 0 ? int(QDialog::Accepted) : d.result();
        });
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(int16_t(cmd));
        settle();
    }
    // File command 3 through the window's toolbar, the save dialog answering `path` (empty:
    // Cancel).
    void saveByCommand(frmScrollTime& f, const QString& path)
    {
        platform::setFileDialogHandler([path](const platform::FileDialogRequest& r) {
            EXPECT_EQ(r.kind, platform::FileDialogRequest::Kind::Save);
            EXPECT_TRUE(r.filter.contains(QStringLiteral("*.vdb")));
            return path.isEmpty() ? QStringList{} : QStringList{path};
        });
        f.Toolbar1Button(3)->trigger();
        settle();
        platform::setFileDialogHandler({});
    }
    // The file handed over to the running copy, as a double click on it does: it opens in the
    // first free window.
    void handOver(const QString& path)
    {
        testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                            ("FILECOUNT=1\r\nFILETYPE=1\r\nINTVAL=1000\r\nNAME=" + path + "\r\nSTART=0\r\nSTARTMSEC=0\r\n")
                                .toUtf8());
        frmMain::Instance()->timDoubleClick_Timer();
        for (int i = 0; i < 4; ++i)
            settle();
    }
};
