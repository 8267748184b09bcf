// The fuzz targets' seed folders: they hold what `fuzzseeds` writes today (so a change of the
// writers shows here), and each seed of a masked data file is the case its name says: intact,
// damaged in the header or the counts, cut short, with a broken check word, or with bytes after
// its end.
#include "recorder/ztf/ztffile.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <gtest/gtest.h>

using namespace recorder;

TEST(FuzzSeeds, FoldersHoldWhatTheWriterWrites)
{
    testutil::TempDir t;
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(testutil::binDir() + "/fuzzseeds", {t.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QString committed = testutil::sourceDir() + "/tests/fuzz/seeds/";
    int files = 0;
    for (QDirIterator it(t.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString rel = QDir(t.path()).relativeFilePath(path);
        EXPECT_EQ(testutil::readFile(committed + rel), testutil::readFile(path)) << rel.toStdString();
        ++files;
    }
    EXPECT_GT(files, 300);
}

TEST(FuzzSeeds, EachMaskedSeedIsTheCaseItsNameSays)
{
    const QDir dir(testutil::sourceDir() + "/tests/fuzz/seeds/recorder_image");
    int seen = 0;
    for (const QString& name : dir.entryList({"n*_*.ztf"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = testutil::readFile(dir.filePath(name));
        ztf::ZtfFile z;
        const ztf::ZtfError e = z.load(bytes);
        const bool usable = e == ztf::ZtfError::None && ztf::HeaderDescribesData(z.header());
        if (name.contains("_intact_")) {
            EXPECT_TRUE(usable);
            EXPECT_EQ(z.end(), bytes.size());
        } else if (name.contains("_trailing_")) {
            EXPECT_TRUE(usable);
            EXPECT_LT(z.end(), bytes.size());
        } else if (name.contains("_checksums_")) {
            EXPECT_EQ(e, ztf::ZtfError::Checksum);
        } else {
            EXPECT_FALSE(usable);
        }
        ++seen;
    }
    EXPECT_GE(seen, 3 * 18);
}
