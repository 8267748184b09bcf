/*
 * Resets the shared shell state before each test, builds the folder tree and points AppFolders at
 * it, so the file helpers work inside that tree.
 */
#pragma once
// A fresh program state with its folders in a temporary directory.
#include "shell/groupstate.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <gtest/gtest.h>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainSUB::ResetSharedState();
        QDir d(tmp.path());
        for (const char* sub : {"prog", "TERVO-P/TrndSet", "TERVO-P/TrndZip", "TERVO-P/WK"})
            d.mkpath(QLatin1String(sub));
        // Each entry ends in a slash because work() appends the name directly; the WK folder must
        // stay at index 3.
        MainSUB::AppFolders = {tmp.path("prog/"), tmp.path("TERVO-P/TrndSet/"), tmp.path("TERVO-P/TrndZip/"),
                               tmp.path("TERVO-P/WK/"), tmp.path("TERVO-P/")};
    }
    QString work(const QString& name) const { return MainSUB::AppFolders[3] + name; }
    void put(const QString& name, const QByteArray& data) const { testutil::writeFile(work(name), data); }
    QByteArray get(const QString& name) const { return testutil::readFile(work(name)); }
    testutil::TempDir tmp;
};
