// The start-up file read ahead: handed over once, and only as the file the load has open is.
#include "platform/files.h"
#include "recorder/loaders/preread.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <gtest/gtest.h>

using recorder::StartPreread;
using recorder::TakePreread;

namespace {

std::optional<QByteArray> take(const QString& asked, const QString& opened)
{
    QFile f;
    if (!platform::openRegularFile(f, opened))
        return std::nullopt;
    std::optional<recorder::PrereadFile> got = TakePreread(asked, f);
    if (!got)
        return std::nullopt;
    EXPECT_FALSE(got->columns); // no data file: nothing decoded
    return std::move(got->bytes);
}

QByteArray pattern(int size, int step)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(i * step);
    return b;
}

} // namespace

TEST(Preread, TheFileReadAheadIsHandedOverOnce)
{
    testutil::TempDir tmp;
    const QString a = tmp.path("a.ztf"), b = tmp.path("b.ztf");
    const QByteArray bytes = pattern(300000, 7);
    testutil::writeFile(a, bytes);
    testutil::writeFile(b, bytes);

    StartPreread(a);
    std::optional<QByteArray> got = take(a, a);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, bytes);
    EXPECT_FALSE(take(a, a).has_value()); // once

    // Another name, or another file open under the name: nothing, and the read is let go.
    StartPreread(a);
    EXPECT_FALSE(take(b, b).has_value());
    EXPECT_FALSE(take(a, a).has_value());
    StartPreread(a);
    EXPECT_FALSE(take(a, b).has_value());
    // A folder is left to the load.
    StartPreread(tmp.path());
    EXPECT_FALSE(take(tmp.path(), a).has_value());
}

// Rewritten after the read began: what is handed over, if anything, is what the file holds now.
TEST(Preread, AFileRewrittenMeanwhileIsNeverHandedOverStale)
{
    testutil::TempDir tmp;
    const QString a = tmp.path("a.ztf");
    for (int round = 0; round < 20; ++round) {
        testutil::writeFile(a, pattern(200000 + round, 3));
        StartPreread(a);
        const QByteArray now = pattern(150000 + round, 5);
        testutil::writeFile(a, now);
        const std::optional<QByteArray> got = take(a, a);
        if (got) {
            EXPECT_EQ(*got, now) << round;
        }
    }
}
