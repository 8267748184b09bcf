// Files that end before their last record: an older unmasked file cut inside its records shows
// its whole records with the short-file notice, and the families whose length counts their
// records (rounded, halves to even) name a file only when a record that count takes in is
// not whole; a file of any family with a whole header and no whole record is named.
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
#include <string>
#include <vector>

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

namespace {

// A sound file of each family and version: where its records start, the bytes of the first
// record that its header needs (the start time of the WJF and T5W families) and its record size.
struct FamilyFile {
    const char* name;
    QByteArray bytes;
    int64_t records, stamp, record;
    bool dnd = false;
};

std::vector<FamilyFile> familyFiles()
{
    std::vector<FamilyFile> out;
    for (const char* magic : {"VD1 ", "VD2 ", "VD3 "}) {
        gen::VdPlan s = vdPlan(magic);
        s.markers.clear();
        s.events.clear();
        const gen::VdOffsets o = gen::vdOffsets(s);
        static const char* names[] = {"vd1.ztf", "vd2.ztf", "vd3.ztf"};
        out.push_back({names[magic[2] - '1'], gen::buildVd(s), o.records, 0, (o.markers - o.records) / 12});
    }
    for (const char* magic : {"QN00", "QN01", "QN10", "QN11"}) {
        gen::QnFilePlan p;
        p.magic = magic;
        p.addChannels(3, [](gen::QnChannelPlan&) {});
        p.recordCount = 12;
        static const char* names[] = {"qn00.qn", "qn01.qn", "qn10.qn", "qn11.qn"};
        out.push_back({names[(magic[2] - '0') * 2 + (magic[3] - '0')], gen::buildQnFile(p), p.headerLength(), 0,
                       2 * p.columns()});
    }
    {
        gen::WjfFilePlan p;
        p.start = gen::recorderSeconds(2024, 3, 1, 12, 0, 0);
        p.recordCount = 12;
        out.push_back({"plant.wjf", gen::buildWjfFile(p), 208, 8, p.recordSize()});
    }
    for (int16_t version : {int16_t(1), int16_t(2), int16_t(3)}) {
        gen::T5wFilePlan p;
        p.version = version;
        for (int c = 1; c <= 3; ++c) {
            gen::T5wChannelPlan ch;
            ch.number = c;
            p.channels.push_back(ch);
        }
        p.recordCount = 12;
        static const char* names[] = {"v1.t5w", "v2.t5w", "v3.t5w"};
        out.push_back({names[version - 1], gen::buildT5wFile(p), p.headerLength(), 4, 4 + p.sampleSize() * p.columns()});
    }
    out.push_back({"plant.dnd", gen::buildDnd(gen::dndPlan(3, 12, {24, 1, 1, 10, 0, 0}, 10, "DND")), 64 + 32 * 3, 0,
                   4 * 3 + 8, true});
    return out;
}

} // namespace

// A file of any family whose header is whole but which holds no whole record (cut right after
// its header, a byte later, or a byte short of its first record) is named: alone, the load
// fails with that reason; beside a file with records, before it or after it, those load and
// the file is named for the notice.
TEST(ShortFiles, AFileWithoutAWholeRecordIsNamed)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    for (const FamilyFile& fam : familyFiles()) {
        const QString good = write(d, QStringLiteral("good-") + fam.name, fam.bytes);
        const int64_t whole = fam.records + fam.stamp;
        for (const int64_t cut : {whole, whole + 1, fam.records + fam.record - 1}) {
            SCOPED_TRACE(std::string(fam.name) + " cut at " + std::to_string(cut));
            ASSERT_LT(cut, fam.records + fam.record);
            const QString path = write(d, QString::fromLatin1(fam.name), fam.bytes.left(cut));
            const auto load = [&](const QStringList& files) {
                Window w;
                return fam.dnd ? w.loadDnd(files) : w.load(files);
            };
            BinaryLoadResult r = load({path});
            EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
            EXPECT_EQ(r.Message, binarytext::kError);
            EXPECT_EQ(r.Reason, binarytext::kNoRecord);
            EXPECT_EQ(r.FileName, path);
            for (const QStringList& files : {QStringList{good, path}, QStringList{path, good}}) {
                SCOPED_TRACE(files.first().toStdString());
                r = load(files);
                ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
                EXPECT_EQ(r.RecordCount, 12);
                EXPECT_EQ(r.EmptyFiles, QStringList{path});
                EXPECT_TRUE(r.ShortFiles.isEmpty());
            }
        }
    }
}
