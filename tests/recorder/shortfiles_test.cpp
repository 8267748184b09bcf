// Files that end before their last record: an older unmasked file cut inside its records shows
// its whole records with the short-file notice, and the families whose length counts their
// records (rounded, halves to even) name a file only when a record that count takes in is
// not whole.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/binaryload.h"
#include "recorder/loaders/dndload.h"
#include "recorder/vd/vdfile.h"
#include "tests/gen/headergen.h"
#include "tests/gen/qngen.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/loadwindow.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using namespace recorder;

namespace {

struct Window : testsupport::LoadWindow {
    std::vector<vd::VdMarker> markers;
    BinaryLoadHooks hooks()
    {
        BinaryLoadHooks h;
        h.ResetMarkers = [this] { markers.clear(); };
        h.AddMarker = [this](const vd::VdMarker& m) { markers.push_back(m); };
        return h;
    }
    BinaryLoadResult load(const QStringList& files) { return LoadBinaryFileList(files, target, hooks()); }
    BinaryLoadResult loadDnd(const QStringList& files) { return LoadDndFiles(files, target, hooks()); }
};

QString write(testutil::TempDir& d, const QString& name, const QByteArray& bytes)
{
    const QString p = d.path(name);
    EXPECT_TRUE(gen::writeBytes(p, bytes));
    return p;
}

gen::VdPlan vdPlan(const QByteArray& magic)
{
    gen::VdPlan v;
    v.magic = magic;
    for (int c = 0; c < 3; ++c)
        v.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T%1").arg(c + 1), "V", 1));
    v.setStart(2024, 5, 6, 10, 0, 0);
    v.interval = 10;
    v.setRecords(12, [](int32_t r, int32_t c) { return gen::Sample::raw(uint16_t(10 * r + c)); });
    gen::MarkerPlan m;
    m.time = v.start + 3;
    m.text = QStringLiteral("MARK");
    v.markers = {m, m};
    if (v.wide()) {
        gen::VdEventPlan e;
        e.field0 = uint32_t(v.start + 2);
        v.events = {e, e};
    }
    return v;
}

} // namespace

// An older file cut inside its records, with markers (and events) after them, loads its whole
// records and names the file as short; the lost markers and events are not read.
TEST(ShortFiles, AnOlderFileCutInsideItsRecordsShowsItsWholeRecords)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    for (const char* magic : {"VD2 ", "VD3 "}) {
        SCOPED_TRACE(magic);
        gen::VdPlan s = vdPlan(magic);
        const gen::VdOffsets o = gen::vdOffsets(s);
        for (int64_t cut : {o.records + 12 * 5 + 7, o.records + 12 * 5}) {
            SCOPED_TRACE(cut);
            s.truncateTo = cut;
            const QByteArray bytes = gen::buildVd(s);
            FileImage img(bytes);
            vd::VdFile f(img);
            ASSERT_EQ(f.ReadHeader(true), vd::VdFault::None);
            EXPECT_EQ(f.Header().WholeRecords, 5);
            EXPECT_TRUE(f.Markers().empty());
            MarkStrokeTable marks;
            marks.Reset();
            EXPECT_EQ(f.ReadEvents(marks, 1, 1), 0);
            EXPECT_EQ(marks.HasMarks, 0);

            const QString path = write(d, QStringLiteral("cut.vd"), bytes);
            Window w;
            const BinaryLoadResult r = w.load({path});
            ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
            EXPECT_EQ(r.ShortFiles, QStringList{path});
            EXPECT_EQ(w.grid.MaxRows(), 5);
            EXPECT_EQ(w.value(3, 5), QStringLiteral("4.2"));
            EXPECT_TRUE(w.markers.empty());
        }
        // Whole, the same file keeps every record, its markers and no notice.
        s.truncateTo = -1;
        Window w;
        const BinaryLoadResult r = w.load({write(d, QStringLiteral("whole.vd"), gen::buildVd(s))});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
        EXPECT_TRUE(r.ShortFiles.isEmpty());
        EXPECT_EQ(w.grid.MaxRows(), 12);
        EXPECT_EQ(w.markers.size(), 2u);
    }
}

// Spare bytes under half a record are no record; from half a record on the rounded count takes
// in a record the file does not hold whole, and the file is named.
TEST(ShortFiles, ANoticeOnlyWhenTheCountedRecordIsNotWhole)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // DND, 3 channels: records of 20 bytes.
    for (const auto& c : {std::pair{9, false}, std::pair{10, false}, std::pair{11, true}, std::pair{19, true}}) {
        SCOPED_TRACE(c.first);
        gen::DndPlan p;
        p.channelField = 3;
        p.recordCount = 6;
        p.start = {24, 1, 1, 10, 0, 0};
        p.stepSeconds = 10;
        p.extraBytes = c.first;
        const QString path = write(d, QStringLiteral("x.dnd"), gen::buildDnd(p));
        Window w;
        const BinaryLoadResult r = w.loadDnd({path});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
        EXPECT_EQ(r.RecordCount, 6);
        EXPECT_EQ(r.ShortFiles, c.second ? QStringList{path} : QStringList());
    }
    // WJF: the count divides the length past byte 207 by the record size.
    gen::WjfFilePlan wj;
    wj.recordCount = 4;
    wj.valueFn = [](int32_t r, int32_t) { return int16_t(r); };
    const int32_t R = wj.recordSize();
    ASSERT_GE(R, 8);
    for (const auto& c : {std::pair{R / 2 - 2, false}, std::pair{R - 1, true}}) {
        SCOPED_TRACE(c.first);
        gen::WjfFilePlan p = wj;
        p.truncateTo = 208 + 4 * int64_t(R) + c.first;
        p.extraBytes = R; // cut from a fifth record
        const QString path = write(d, QStringLiteral("x.wjf"), gen::buildWjfFile(p));
        Window w;
        const BinaryLoadResult r = w.load({path});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
        EXPECT_EQ(r.RecordCount, 4);
        EXPECT_EQ(r.ShortFiles, c.second ? QStringList{path} : QStringList());
    }
}
