#pragma once
// A fresh program state with its folders in a temporary directory.
#include "common/globals.h"
#include "platform/seams.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <gtest/gtest.h>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        QDir d(tmp.path());
        for (const char* sub : {"prog", "TERVO-P/TrndSet", "TERVO-P/TrndZip", "TERVO-P/WK"})
            d.mkpath(QLatin1String(sub));
        G.AppFolders = {tmp.path("prog/"), tmp.path("TERVO-P/TrndSet/"), tmp.path("TERVO-P/TrndZip/"),
                               tmp.path("TERVO-P/WK/"), tmp.path("TERVO-P/")};
    }
    // The start-up values of the state these windows and files share.
    static void ResetSharedState()
    {
        G.Windows = PerWindow<WindowSlot>{};
        G.CurrentGroupNo = 0;
        G.ModalDialogOpen = 0;
        G.MsgShow = 0;
        G.OpenFileNames.clear();
        G.OpenFileCount = 0;
        G.AuditFileNames.clear();
        G.AuditFileCount = 0;
        // A main window closed by an earlier test ended that run of the program.
        platform::SetProgramEnding(false);
    }
    QString work(const QString& name) const { return G.AppFolders[3] + name; }
    void put(const QString& name, const QByteArray& data) const { testutil::writeFile(work(name), data); }
    QByteArray get(const QString& name) const { return testutil::readFile(work(name)); }
    testutil::TempDir tmp;
};
