#pragma once
// The file choosers' tests: a fresh program state, the English language table, the recorder's
// environment restored after each test, and a folder "data" in the test's folder as the last
// data folder used, with the files the test puts there.
#include "tests/support/shellfixture.h"

#include "common/language.h"
#include "common/settings.h"
#include "platform/files.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QLocale>
#include <QTreeWidget>

class ChooserFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
        data = tmp.path("data");
        QDir().mkpath(data);
        MainSUB::SaveLastDataFolder(data);
    }
    QString file(const QString& name) const { return data + u'/' + name; }
    void put(const QString& name, const QByteArray& bytes) const
    {
        ASSERT_TRUE(platform::writeFileAtomic(file(name), bytes));
    }
    static QStringList column(QTreeWidget* t, int c) { return testutil::treeColumn(t, c); }
    RecorderEnvGuard env;
    QString data;
};
