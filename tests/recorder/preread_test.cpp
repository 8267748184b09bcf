// The start-up file read ahead: handed over once, and only as the file the load has open is; its
// mask taken off as the load would.
#include "platform/files.h"
#include "recorder/decoder/recordermask.h"
#include "recorder/loaders/preread.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <gtest/gtest.h>

using recorder::StartPreread;
using recorder::TakePreread;

namespace {

std::optional<recorder::PrereadFile> takeFile(const QString& asked, const QString& opened)
{
    QFile f;
    if (!platform::openRegularFile(f, opened))
        return std::nullopt;
    std::optional<recorder::PrereadFile> got = TakePreread(asked, f);
    if (got) {
        EXPECT_FALSE(got->columns); // no data file: nothing decoded
    }
    return got;
}

// The bytes handed over, put back as the file holds them.
std::optional<QByteArray> take(const QString& asked, const QString& opened)
{
    std::optional<recorder::PrereadFile> got = takeFile(asked, opened);
    if (!got)
        return std::nullopt;
    EXPECT_TRUE(got->unmasked);
    QByteArray& b = got->bytes;
    std::span<uint8_t> img(reinterpret_cast<uint8_t*>(b.data()), size_t(b.size()));
    if (img.size() > RecorderMask::kDataMaskStart)
        RecorderMask::applyMask(img, RecorderMask::kDataMaskStart, img[RecorderMask::kDataKeyOffset],
                                RecorderMask::MaskMultiplier());
    return std::move(b);
}

// Bytes of a masked data file's magic and then a pattern.
QByteArray pattern(int size, int step)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(i * step);
    b.replace(0, 3, "N3V");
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
    StartPreread(a); // the same file again: the read goes on
    std::optional<QByteArray> got = take(a, a);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, bytes);
    EXPECT_FALSE(take(a, a).has_value()); // once

    // Let go: nothing is handed over.
    StartPreread(a);
    recorder::StopPreread();
    EXPECT_FALSE(take(a, a).has_value());

    // A file too short to carry a mask comes as it is.
    const QString tiny = tmp.path("tiny.ztf");
    testutil::writeFile(tiny, "N3V");
    StartPreread(tiny);
    ASSERT_EQ(take(tiny, tiny), QByteArray("N3V"));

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

// The mask in force changed between the read and the load: the bytes come as read, for the load
// to unmask with the mask it has.
TEST(Preread, AMaskChangedMeanwhileLeavesTheBytesAsRead)
{
    RecorderEnvGuard guard;
    testutil::TempDir tmp;
    guard.programFolder(tmp.path());
    const QString a = tmp.path("a.ztf");
    const QByteArray bytes = pattern(70000, 11);
    testutil::writeFile(a, bytes);
    StartPreread(a);
    testutil::writeFile(tmp.path("recorder.ini"), "MaskMultiplier=31\r\n");
    RecorderMask::reloadMaskMultiplier();
    std::optional<recorder::PrereadFile> got = takeFile(a, a);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->unmasked);
    EXPECT_EQ(got->bytes, bytes);
}
