// File sets: the per-file test, the selection loop, the selected-list rows and channel counts.
#include "recorder/decoder/clsVDP.h"
#include "recorder/detect/filedetect.h"
#include "tests/gen/headergen.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/testutil.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

using recorder::FileListRow;
using recorder::FileListTable;

namespace {

// Interval and start fraction are given in tenths of a second: an interval of 10 is one second,
// and startTenths of 3 is 300 ms. The start itself is fixed, so files from this plan differ only
// in the arguments.
gen::ZtfPlan ztfPlan(uint32_t intervalTenths, uint8_t startTenths = 0, int channels = 2, int records = 5)
{
    gen::ZtfPlan s;
    s.layout = gen::Layout::N3V;
    for (int c = 0; c < channels; ++c)
        s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("CH%1").arg(c + 1), QStringLiteral("V"), 1));
    s.setRecords(records, [](int32_t r, int32_t c) { return gen::Sample::raw(uint16_t(r + c)); });
    s.setStart(2024, 1, 2, 3, 4, 5, startTenths);
    s.interval = intervalTenths;
    return s;
}

// Returns void because ASSERT needs it, and opens the file because setFileTime works on an open
// file only.
void setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// A folder of files and the dialog's file list over it.
struct Folder {
    testutil::TempDir dir;
    FileListTable files;
    // Writes the file and appends its row, so the list order is the order of the calls, not the
    // order of names. The row holds the bare name; Select::run passes the folder separately.
    QString add(const QString& name, const QByteArray& bytes, bool marked = true)
    {
        const QString path = dir.path(name);
        EXPECT_TRUE(gen::writeBytes(path, bytes));
        files.rows.push_back({name, {}, marked});
        return path;
    }
};

// Collects the message numbers in the order they are raised. They add up over several runs on the
// same object.
struct Select {
    std::vector<int> messages;
    int run(clsVDP& v, Folder& f, FileListTable& selected)
    {
        return v.Select_FileSet(1, f.files, f.dir.path(), selected, [this](int n) { messages.push_back(n); });
    }
};

} // namespace

TEST(FileSets, SelectThreeFilesInListOrder)
{
    RecorderEnvGuard env;
    Folder f;
    f.add(QStringLiteral("c.ztf"), gen::buildZtf(ztfPlan(10, 0, 2, 7)));
    // Unmarked, so it must be passed over and take no entry number.
    f.add(QStringLiteral("skip.ztf"), gen::buildZtf(ztfPlan(10)), false);
    f.add(QStringLiteral("a.ztf"), gen::buildZtf(ztfPlan(10, 3, 2, 9)));
    // The upper-case extension must be accepted like the others.
    f.add(QStringLiteral("b.ZTF"), gen::buildZtf(ztfPlan(10)));
    clsVDP v;
    FileListTable selected;
    Select sel;
    EXPECT_EQ(sel.run(v, f, selected), 3);
    EXPECT_TRUE(sel.messages.empty());
    ASSERT_EQ(selected.rowCount(), 3);
    EXPECT_EQ(selected.row(1).text, QStringLiteral("c.ztf"));
    EXPECT_EQ(selected.row(2).text, QStringLiteral("a.ztf"));
    EXPECT_EQ(selected.row(3).text, QStringLiteral("b.ZTF"));
    // File entries keep the interval in tenths, while the list row below shows the same second as
    // 1000 ms.
    EXPECT_EQ(v.getFileInterval(1), 10);
    EXPECT_EQ(v.getFileDataCount(1), 7);
    // Entry 2 is a.ztf with 9 records: entries count accepted files, not rows of the source list.
    EXPECT_EQ(v.getFileDataCount(2), 9);
    // The reader holds the address of the caller's list, not a copy, so the list must outlive its
    // use through this pointer.
    EXPECT_EQ(v.SourceFileList, &f.files);

    const FileListRow a = selected.row(2);
    const QString path = f.dir.path(QStringLiteral("a.ztf"));
    EXPECT_EQ(a.subItem(recorder::ColPath), path);
    // Whole kilobytes, with the remainder dropped.
    EXPECT_EQ(a.subItem(recorder::ColSize), QString::number(QFileInfo(path).size() / 1024) + QStringLiteral(" KB"));
    EXPECT_EQ(a.subItem(recorder::ColInterval), QStringLiteral("1000"));
    EXPECT_EQ(a.subItem(recorder::ColStartMsec), QStringLiteral("300"));
    const double oa = etc::SecondsToDate(gen::recorderSeconds(2024, 1, 2, 3, 4, 5));
    // Rebuilds the expected text from the start in units of 1/10000. The fraction is padded to
    // four digits before its trailing zeros are cut: 123450600 gives 12345 and 600, padded to
    // 0600, then cut to 06. Without the padding it would read as .6. A fraction of zero leaves no
    // decimal point.
    const int64_t fixed = int64_t(std::nearbyint(oa * 10000));
    QString frac = QString::number(fixed % 10000).rightJustified(4, u'0');
    while (frac.endsWith(u'0'))
        frac.chop(1);
    EXPECT_EQ(a.subItem(recorder::ColStart), QString::number(fixed / 10000) + (frac.isEmpty() ? QString() : u'.' + frac));
    // The held image is the last accepted file's header, unmasked: only the bytes it needs.
    EXPECT_EQ(v.image().size(), clsVDP::kSummaryHeaderBytes);
    EXPECT_EQ(v.image().left(3), QByteArray("N3V"));
    EXPECT_FALSE(v.getStartTimeStr(3).isEmpty());
}

TEST(FileSets, RefusedFilesAndTheirMessages)
{
    RecorderEnvGuard env;
    Folder f;
    const QString first = f.add(QStringLiteral("1.ztf"), gen::buildZtf(ztfPlan(10)));
    clsVDP v;
    FileListTable selected;
    Select sel;
    // Puts one file with an interval of 10 in the selection. The second pass is then measured
    // against it.
    ASSERT_EQ(sel.run(v, f, selected), 1);

    // Again: already selected (554). Another interval: 556. Not masked data: 553.
    // A vanished file: skipped silently. All in one pass, in list order.
    f.files.rows.clear();
    // Only the source list was emptied; `selected` still has this file, so it is met as a
    // duplicate.
    f.files.rows.push_back({QStringLiteral("1.ztf"), {}, true});
    // An interval of 1 against the selected file's 10.
    f.add(QStringLiteral("fast.ztf"), gen::buildZtf(ztfPlan(1)));
    f.add(QStringLiteral("old.ztf"), gen::buildClear([] {
              gen::ZtfPlan s = ztfPlan(10);
              s.magic4 = QByteArray("VD3\0", 4);
              return s;
          }()));
    f.add(QStringLiteral("w.wjf"), gen::buildWjf({}));
    f.files.rows.push_back({QStringLiteral("gone.ztf"), {}, true});
    f.add(QStringLiteral("ok.ztf"), gen::buildZtf(ztfPlan(10)));
    // The result counts the files this pass added, not the two rows now selected.
    EXPECT_EQ(sel.run(v, f, selected), 1);
    // Five files are refused but four numbers arrive, since the vanished one raises none.
    EXPECT_EQ(sel.messages, (std::vector<int>{554, 556, 553, 553}));
    ASSERT_EQ(selected.rowCount(), 2);
    EXPECT_EQ(selected.row(1).subItem(recorder::ColPath), first);
    EXPECT_EQ(selected.row(2).text, QStringLiteral("ok.ztf"));

    // A file too short for its header, and a folder: refused without a message.
    FileListTable none;
    // With an empty selection there is no duplicate and no interval to differ from, so the refusal
    // comes from the path itself. Message 0 means there is nothing to tell the user.
    EXPECT_EQ(v.CheckSelectedFile(f.dir.path(), none).message, 0);
    // Starts with the right four bytes but ends after 24, too few for the header.
    const QString stub = f.add(QStringLiteral("stub.ztf"), QByteArray("N3V\0", 4) + QByteArray(20, '\0'));
    const clsVDP::FileCheck c = v.CheckSelectedFile(stub, none);
    EXPECT_FALSE(c.accepted);
    EXPECT_EQ(c.message, 0);
}

// The reference interval is the first selected row's, not whatever file entry 1 was last set
// to by the command line or a drop.
TEST(FileSets, IntervalReferenceIsTheFirstSelectedRow)
{
    RecorderEnvGuard env;
    Folder f;
    const QString a = f.add(QStringLiteral("a.ztf"), gen::buildZtf(ztfPlan(10)));
    const QString b = f.add(QStringLiteral("b.ztf"), gen::buildZtf(ztfPlan(10)));
    const QString fast = f.add(QStringLiteral("fast.ztf"), gen::buildZtf(ztfPlan(5)));
    clsVDP v;
    FileListTable selected;
    // An accepted check leaves the file's header as the held image, and SelectFileSetGet below
    // reads that image. The two calls must therefore stay in this order.
    ASSERT_TRUE(v.CheckSelectedFile(a, selected).accepted);
    int64_t st = 0;
    int16_t ms = 0;
    int32_t iv = 0, n = 0;
    v.SelectFileSetGet(a, st, ms, iv, n);
    // This call takes the interval before the milliseconds, the reverse of SelectFileSetGet above.
    v.SelectFileSetNippo(1, a, st, iv, ms, selected);

    // A drop records another file as entry 1 meanwhile.
    ASSERT_TRUE(v.LoadSummaryHeader(fast));
    // Entry 1 now describes fast.ztf, while row 1 of the selection is still a.ztf.
    v.SetFileInfo(1);
    ASSERT_EQ(v.getFileInterval(1), 5);

    // The two references disagree here, 10 from the row and 5 from the entry. b.ztf has 10 and
    // passes, and fast.ztf has 5 and is refused, so the row decides.
    const clsVDP::FileCheck same = v.CheckSelectedFile(b, selected);
    EXPECT_TRUE(same.accepted);
    EXPECT_EQ(v.CheckSelectedFile(fast, selected).message, 556);

    // Rows restored from the open-file list (no entries recorded) are the reference too.
    FileListTable restored;
    // 500 ms in the row equals fast.ztf's 5 tenths, so a.ztf with its 10 tenths is now the odd
    // one.
    v.SelectFileSetNippo(1, fast, st, 500, 0, restored);
    EXPECT_EQ(v.CheckSelectedFile(a, restored).message, 556);
    // With nothing selected there is no reference, and any interval passes.
    EXPECT_TRUE(v.CheckSelectedFile(fast, FileListTable()).accepted);
    // The tested file is entry SelectedRowCount + 1.
    EXPECT_EQ(v.SelectedRowCount, 0);
    // Entries count from 1, so entry 0 + 1 = 1 needs two elements, with index 0 unused.
    EXPECT_EQ(v.FileIntervals.size(), 2u);
}

TEST(FileSets, SelectedRowColumns)
{
    RecorderEnvGuard env;
    testutil::TempDir dir;
    clsVDP v;
    const QString k2 = dir.path(QStringLiteral("k2.ztf"));
    const QString k1 = dir.path(QStringLiteral("k1.ztf"));
    // The content is no recorder data: the row is built from the file's size and time and the
    // values passed in, without reading a header.
    ASSERT_TRUE(gen::writeBytes(k2, QByteArray(2048, 'x')));
    ASSERT_TRUE(gen::writeBytes(k1, QByteArray(1023, 'x')));
    setModified(k2, QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8)));

    // The fraction of a second is shown only for intervals below 1000 ms, and it comes from
    // startMsec, not from the file time: 250 gives .25 and 0 gives .0. A startMsec of 1000 also
    // gives .0 and does not move the seconds on.
    struct Case {
        int32_t interval;
        int16_t startMsec;
        const char* tail;
    } cases[] = {{100, 500, "06:07:08.5"}, {100, 0, "06:07:08.0"}, {100, 250, "06:07:08.25"},
                 {999, 1000, "06:07:08.0"}, {1000, 500, "06:07:08"}, {60000, 0, "06:07:08"}};
    for (const Case& c : cases) {
        FileListTable rows;
        // The start is passed in units of 1/10000, so 123456789 shows as 12345.6789. The file
        // number 7 does not place the row; it is simply appended as row 1.
        v.SelectFileSetNippo(7, k2, 123456789, c.interval, c.startMsec, rows);
        ASSERT_EQ(rows.rowCount(), 1);
        const FileListRow r = rows.row(1);
        EXPECT_EQ(r.text, QStringLiteral("k2.ztf"));
        EXPECT_EQ(r.subItem(recorder::ColSize), QStringLiteral("2 KB"));
        EXPECT_EQ(r.subItem(recorder::ColDateTime), QStringLiteral("2024/03/05 ") + QString::fromLatin1(c.tail));
        EXPECT_EQ(r.subItem(recorder::ColPath), k2);
        EXPECT_EQ(r.subItem(recorder::ColStart), QStringLiteral("12345.6789"));
        EXPECT_EQ(r.subItem(recorder::ColInterval), QString::number(c.interval));
        EXPECT_EQ(r.subItem(recorder::ColStartMsec), QString::number(c.startMsec));
    }
    FileListTable rows;
    // 450000000 is a whole number of days, so no decimal point follows.
    v.SelectFileSetNippo(1, k1, 450000000, 100, 500, rows);
    EXPECT_EQ(rows.row(1).subItem(recorder::ColSize), QStringLiteral("0 KB"));
    EXPECT_EQ(rows.row(1).subItem(recorder::ColStart), QStringLiteral("45000"));

    // The user's separators and date order.
    recorder::RecorderLocale loc;
    loc.decimalSep = u',';
    loc.timeSep = u'.';
    loc.dateSep = u'-';
    // The format gives the order of day, month and year; its slashes are replaced by the user's
    // date separator.
    loc.longDateFormat = QStringLiteral("DD/MM/YYYY");
    recorder::setLocale(loc);
    FileListTable local;
    v.SelectFileSetNippo(1, k2, 5, 100, 500, local);
    EXPECT_EQ(local.row(1).subItem(recorder::ColDateTime), QStringLiteral("05-03-2024 06.07.08,5"));
    // A start of 5 units tests the leading zeros and the decimal comma: 5 / 10000 = 0,0005.
    EXPECT_EQ(local.row(1).subItem(recorder::ColStart), QStringLiteral("0,0005"));

    // A missing file gets no row.
    EXPECT_THROW(v.SelectFileSetNippo(1, dir.path(QStringLiteral("none.ztf")), 0, 100, 0, local), recorder::ReadError);
    // The exception comes before a row is added, so the list is left as it was.
    EXPECT_EQ(local.rowCount(), 1);
}

TEST(FileSets, SummaryOfTheHeldImageAndFileEntries)
{
    RecorderEnvGuard env;
    testutil::TempDir dir;
    const QString path = dir.path(QStringLiteral("a.ztf"));
    ASSERT_TRUE(gen::writeBytes(path, gen::buildZtf(ztfPlan(25, 7, 3, 11))));
    clsVDP v;
    int64_t st = -1;
    int16_t ms = -1;
    int32_t iv = -1, n = -1;
    // No header has been loaded yet, so there is no held image to summarise.
    EXPECT_THROW(v.SelectFileSetGet(QStringLiteral("x.ztf"), st, ms, iv, n), recorder::ReadError);
    ASSERT_TRUE(v.LoadSummaryHeader(path));

    v.SelectFileSetGet(QStringLiteral("other.zta"), st, ms, iv, n);
    // A name of another type returns quietly and leaves the outputs at their starting values.
    EXPECT_EQ(iv, -1) << "only ZTF names";
    v.SelectFileSetGet(QStringLiteral("/any/name.ztf"), st, ms, iv, n); // the name is not opened
    EXPECT_EQ(ms, 700);
    // Both outputs are in milliseconds: 25 tenths give 2500, and the 7 tenths of the start give
    // 700.
    EXPECT_EQ(iv, 2500);
    EXPECT_EQ(n, 11);
    EXPECT_EQ(st, int64_t(std::nearbyint(etc::SecondsToDate(gen::recorderSeconds(2024, 1, 2, 3, 4, 5)) * 10000)));

    v.SetFileInfo(3);
    // The entry keeps the header's 25 tenths, not the 2500 ms returned above.
    EXPECT_EQ(v.getFileInterval(3), 25);
    EXPECT_EQ(v.getFileDataCount(3), 11);
    EXPECT_DOUBLE_EQ(v.getFileTime(3), etc::SecondsToDate(gen::recorderSeconds(2024, 1, 2, 3, 4, 5)));
    v.SetFileInfo(1); // entries above are dropped
    EXPECT_THROW(v.getFileInterval(3), std::out_of_range);

    // Unlike SelectFileSetGet, this call takes the file number first and needs the named file to
    // exist, as the last check shows.
    v.SelectFileSetGetStr(2, path);
    EXPECT_EQ(v.getStartTimeStr(2).size(), QStringLiteral("2024/01/02 03:04:05").size());
    v.SelectFileSetGetStr(4, QStringLiteral("x.wjf"));
    // The wjf name was ignored without an error, so entry 4 was never made.
    EXPECT_THROW(v.getStartTimeStr(4), std::out_of_range);
    EXPECT_THROW(v.SelectFileSetGetStr(4, dir.path(QStringLiteral("gone.ztf"))), recorder::ReadError);
}

TEST(FileSetChGet, ChannelCountByType)
{
    RecorderEnvGuard env;
    testutil::TempDir dir;
    clsVDP v;
    // Writes the bytes under the given name and returns the count. The start value -5 is no
    // possible count, so an output left unset shows up.
    auto count = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.path(name);
        EXPECT_TRUE(gen::writeBytes(path, bytes));
        int16_t n = -5;
        v.FileSetChGet(path, n);
        return n;
    };

    gen::WjfPlan w;
    // Each word carries 12 channel bits and its top four bits are ignored: five words give 5 * 12
    // = 60, although the last is 0xFFFF.
    w.unitWords = {0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0xFFFF};
    EXPECT_EQ(count(QStringLiteral("a.wjf"), gen::buildWjf(w)), 60);
    // 0x1003 has two channel bits and one ignored bit; 0x0001 adds one, which makes 3.
    w.unitWords = {0x1003, 0, 0x0001, 0, 0};
    EXPECT_EQ(count(QStringLiteral("b.WJF"), gen::buildWjf(w)), 3);
    gen::T5wPlan t;
    // Four bytes per channel: 96 / 4 = 24.
    t.recordBytes = 96;
    EXPECT_EQ(count(QStringLiteral("a.t5w"), gen::buildT5w(t)), 24);
    t.recordBytes = 10; // 2.5 rounds to 2
    EXPECT_EQ(count(QStringLiteral("b.t5w"), gen::buildT5w(t)), 2);
    gen::DndPlan d;
    d.channelField = 8.0f;
    EXPECT_EQ(count(QStringLiteral("a.dnd"), gen::buildDnd(d)), 8);
    // A half goes to the even number, which here is upwards: 7.5 gives 8.
    d.channelField = 7.5f;
    EXPECT_EQ(count(QStringLiteral("b.dnd"), gen::buildDnd(d)), 8);
    gen::QnPlan q;
    // Counting stops at the blank pair, so 01, 02 and 03 count and 04 does not. Width code '1'
    // doubles the 3 to 6, and '0' leaves it at 3.
    q.channelPairs = "010203  04";
    q.widthCode = '1';
    EXPECT_EQ(count(QStringLiteral("a.qn"), gen::buildQn(q)), 6);
    q.widthCode = '0';
    // Names ending in .abc and .csv are counted in the same way as .qn.
    EXPECT_EQ(count(QStringLiteral("b.abc"), gen::buildQn(q)), 3);
    EXPECT_EQ(count(QStringLiteral("c.csv"), gen::buildQn(q)), 3);
    // A short file keeps the count reached: two numeric pairs, then the end.
    EXPECT_EQ(count(QStringLiteral("short.qn"), gen::buildQn(q).left(62)), 2);
    EXPECT_EQ(count(QStringLiteral("short.wjf"), gen::buildWjf({}).left(40)), 1);
    // A VDB name gives 0 without looking at the file.
    EXPECT_EQ(count(QStringLiteral("view.vdb"), gen::buildQn(q)), 0);
    // A missing file gives 0.
    int16_t n = -5;
    v.FileSetChGet(dir.path(QStringLiteral("none.wjf")), n);
    EXPECT_EQ(n, 0);

    // ZTF: the count of the image the reader holds, whatever file the name denotes.
    const QString five = dir.path(QStringLiteral("five.ztf"));
    ASSERT_TRUE(gen::writeBytes(five, gen::buildZtf(ztfPlan(10, 0, 5))));
    ASSERT_TRUE(v.LoadSummaryHeader(five));
    // The named file has two channels, yet the answer is the 5 of the held image. A caller that
    // wants this file's own count must load its header first.
    EXPECT_EQ(count(QStringLiteral("two.ztf"), gen::buildZtf(ztfPlan(10, 0, 2))), 5);
    EXPECT_EQ(count(QStringLiteral("junk.ZTF"), QByteArray("junk")), 5);
    n = -5;
    v.FileSetChGet(dir.path(QStringLiteral("none.ztf")), n);
    EXPECT_EQ(n, 0) << "the named file must open";
}
