// The binary loader in a trend window: generated VD2 and VD3 files loaded through the window's
// file list, the window's counts, time base, cells, instrument columns, joins, markers and
// events; damaged and cut files; hand-over of masked lists; cancel.
#include "tests/support/trendwindowfixture.h"

#include "platform/seams.h"
#include "recorder/loaders/binaryload.h"
#include "common/ui/frmSplash.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/trendcontrols.h"

#include <QDir>
#include <QMenu>
#include <QToolBar>
#include <cmath>

namespace {

using gen::Sample;
using gen::VdPlan;
using ScrollTM::TrendWindows;

class BinaryLoaderTest : public TrendWindowTest {
protected:
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        ScrollTM::InstallBinaryLoader();
        chartBuilt = 0;
        if (!ScrollTM::BinaryFinish().ChartDataSet)
            ScrollTM::BinaryFinish().ChartDataSet = [this](frmScrollTime& f) {
                // A chart of one series a channel, as the chart set-up gives it.
                ++chartBuilt;
                f.TrendChart().setSeriesCount(f.Data().ChannelCount);
                return true;
            };
    }
    void TearDown() override
    {
        ScrollTM::BinaryFinish() = {};
        TrendWindowTest::TearDown();
    }
    // Loads `files` into window w through its file list.
    frmScrollTime& load(int w, const QStringList& files)
    {
        frmScrollTime* f = TrendWindows(w);
        TrendWindowData& d = f->Data();
        d.FileListNames = files;
        d.FileListCount = int32_t(files.size());
        TrendLoaders::Loaders().LoadBinaryFiles(w);
        settle();
        return *f;
    }
    QString file(const QString& name, const VdPlan& s)
    {
        const QString p = tmp.path(name);
        EXPECT_TRUE(gen::writeVd(p, s));
        return p;
    }
    // The frame of the load is released: no busy window, pointer released, commands on.
    static void expectFrameReleased(int w)
    {
        EXPECT_EQ(MainSUB::ProgressWindows[size_t(w)].data(), nullptr);
        EXPECT_EQ(TrendData(w).BusyCount, 0);
        EXPECT_EQ(TrendData(w).LoadIdle, -1);
        EXPECT_TRUE(TrendWindows(w)->mnuFile->isEnabled() || TrendData(w).RecordCount == 0);
    }
    static void expectEmpty(int w)
    {
        const TrendWindowData& d = TrendData(w);
        EXPECT_EQ(d.RecordCount, 0);
        EXPECT_EQ(d.ChannelCount, 0);
        EXPECT_EQ(d.vaSpread1.DataRowCnt(), 0);
        EXPECT_EQ(d.MarkTable.HasMarks, 0);
    }
    int chartBuilt = 0;
};

// Channels of one instrument: value = 100 x file + record (one decimal), alarms on record 1.
VdPlan recorderFile(const QByteArray& magic, const QString& instrument, int channels, int records, int fileNo)
{
    VdPlan v;
    v.magic = magic;
    v.instrumentName = instrument;
    for (int c = 0; c < channels; ++c) {
        gen::ChannelPlan ch = gen::ChannelPlan::fixed(QStringLiteral("%1-%2").arg(instrument).arg(c + 1), "degC", 1);
        ch.color = uint8_t(c + 1);
        v.addChannel(ch);
    }
    v.setStart(2025, 2, 3, 14, 0, 0);
    v.interval = 20; // 2 s
    v.setRecords(records, [fileNo](int32_t r, int32_t c) {
        return Sample::raw(uint16_t(1000 * fileNo + 10 * r + c), r == 0 ? gen::alarmByte(3, 0) : 0);
    });
    return v;
}

TEST_F(BinaryLoaderTest, Vd3FileWithMarkersAndEvents)
{
    VdPlan s = recorderFile("VD3 ", "PLANT", 3, 40, 0);
    s.startTenths = 5;
    const etc::RecorderSeconds t0 = gen::recorderSeconds(2025, 2, 3, 14, 0, 0);
    s.markers = {{t0 + 20, 0, "VALVE", {}, 7}, {t0 + 40, 0, "", QByteArray(32, ' '), 3}};
    gen::VdEventPlan a;
    a.field0 = uint32_t(t0 + 10);
    a.y = 250;
    a.link = 1;
    a.orientation = 1;
    a.color = 2;
    a.penWidth = 3;
    gen::VdEventPlan b;
    b.field0 = 4;
    b.y = 750;
    s.events = {a, b};
    std::vector<std::tuple<int, int, QString>> labels;
    ScrollTM::BinaryFinish().AddCommentLabel = [&](frmScrollTime&, int index, int height, const QString& text) {
        labels.emplace_back(index, height, text);
    };
    frmScrollTime& f = load(1, {file("plant.vd3", s)});
    const TrendWindowData& d = f.Data();
    // The marker's label: 20 s after a start at .5 s, every 2 s: record index 10; height 7 of 14.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], std::make_tuple(10, 50, QStringLiteral("VALVE")));
    EXPECT_EQ(chartBuilt, 1);
    EXPECT_EQ(d.RecordCount, 40);
    EXPECT_EQ(d.DisplayRecordCount, 40);
    EXPECT_EQ(d.ChannelCount, 3);
    EXPECT_EQ(d.SourceChannelCount, 3);
    EXPECT_EQ(d.ScrollScale, 40);
    EXPECT_EQ(d.SampleInterval, 2000);
    EXPECT_EQ(d.StartMsec, 500);
    EXPECT_DOUBLE_EQ(d.StartTime, etc::SecondsToDate(t0));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("plant.vd3"));
    EXPECT_EQ(G.Windows[1].WindowFileName, QStringLiteral("plant.vd3"));
    EXPECT_EQ(d.BinaryLoad.FileMagic, QStringLiteral("VD3 "));
    EXPECT_EQ(d.vaSpread1.text(2, 1), QStringLiteral("0.0"));
    EXPECT_EQ(d.vaSpread1.text(6, 40), QStringLiteral("39.2"));
    EXPECT_EQ(d.vaSpread1.text(1, 1), QStringLiteral("3000"));
    EXPECT_EQ(d.vaSpread1.text(1, 2), QStringLiteral("0000"));
    EXPECT_EQ(d.ChannelTable[3].Tag.trimmed(), QStringLiteral("PLANT-3"));
    EXPECT_EQ(d.ChannelTable[1].FormatCode, 0);
    // The channels' scales (0.0 to 100.0 in the file) reach the pens and the marks' range.
    EXPECT_FLOAT_EQ(d.MarkTable.ScaleLow1, 0.f);
    EXPECT_FLOAT_EQ(d.MarkTable.ScaleHigh1, 100.f);
    EXPECT_EQ(d.PenSettings.Decimals[1], 1);

    // The marker with a text is a row of the marker grid; the blank one is left out.
    TextTable& m = TrMdiForm::MessageSet();
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_EQ(m.MaxRows(), 1);
    EXPECT_EQ(m.Text(1, 1), QStringLiteral("2025/02/03 14:00:20"));
    EXPECT_EQ(m.Text(3, 1), QStringLiteral("VALVE"));
    EXPECT_EQ(m.Text(4, 1), QStringLiteral("7"));

    // Two events: one stroke of two points, then the empty slot.
    const recorder::MarkStrokeTable& k = d.BinaryLoad.MarkStrokes;
    EXPECT_EQ(d.MarkTable.HasMarks, -1);
    EXPECT_EQ(d.MarkTable.MarkCount, 2);
    ASSERT_EQ(k.Files.size(), 2u);
    ASSERT_EQ(k.Files[1].size(), 2u);
    ASSERT_EQ(k.Files[1][0].size(), 2u);
    EXPECT_EQ(k.Files[1][0][0].XText, QStringLiteral("2025/02/03 14:00:10"));
    EXPECT_EQ(k.Files[1][0][1].XText, QStringLiteral("4"));
    EXPECT_EQ(k.Files[1][0][0].PenWidth, 3);
    EXPECT_FALSE(f.TrendChart().isSwapped()); // orientation 1 keeps the axes

    // Series: line width 2 in the channel's colour, no symbols.
    ASSERT_EQ(f.TrendChart().seriesCount(), 3);
    EXPECT_EQ(f.TrendChart().series(2).line().width, 2);
    EXPECT_EQ(f.TrendChart().series(2).line().color, ColorOfCode(d.ChannelTable[2].Color));
    expectFrameReleased(1);
    EXPECT_TRUE(f.Toolbar2->isVisibleTo(&f));

    // Another orientation swaps the axes.
    s.events[0].orientation = 0;
    load(1, {file("plant2.vd3", s)});
    EXPECT_TRUE(f.TrendChart().isSwapped());
}

TEST_F(BinaryLoaderTest, Vd2JoinsAndInstruments)
{
    // A: 10 records from 14:00:00 every 2 s (last at 14:00:18); B joins at 14:00:19;
    // X is another instrument; the last A file starts after a gap.
    const QString a1 = file("a1.vd2", recorderFile("VD2 ", "A", 2, 10, 0));
    VdPlan s2 = recorderFile("VD2 ", "A", 2, 5, 1);
    s2.setStart(2025, 2, 3, 14, 0, 19);
    const QString a2 = file("a2.vd2", s2);
    const QString x = file("x.vd2", recorderFile("VD2 ", "X", 3, 4, 2));
    VdPlan s3 = recorderFile("VD2 ", "A", 2, 3, 3);
    s3.setStart(2025, 2, 3, 14, 1, 0);
    const QString a3 = file("a3.vd2", s3);
    frmScrollTime& f = load(2, {a1, a2, x, a3});
    const TrendWindowData& d = f.Data();
    EXPECT_EQ(d.ChannelCount, 7);     // 2 + 2 (a2 is A) ... X after files 1 and 2
    EXPECT_EQ(d.RecordCount, 33);     // 14:01:00 is record 31, three records
    EXPECT_EQ(d.vaSpread1.text(2, 10), QStringLiteral("100.0")); // a2 joined at a1's last record
    EXPECT_EQ(d.vaSpread1.text(2, 14), QStringLiteral("104.0"));
    EXPECT_EQ(d.vaSpread1.text(2, 15), QString());
    EXPECT_EQ(d.vaSpread1.text(10, 1), QStringLiteral("200.0")); // X: columns 9..14 (channels 5..7)
    EXPECT_EQ(d.vaSpread1.text(14, 4), QStringLiteral("203.2"));
    EXPECT_EQ(d.vaSpread1.text(2, 31), QStringLiteral("300.0"));
    EXPECT_EQ(d.ChannelTable[5].Tag.trimmed(), QStringLiteral("X-1"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("a1.vd2"));
    expectFrameReleased(2);
}

TEST_F(BinaryLoaderTest, DamagedFilesLeaveAnEmptyWindow)
{
    const QString good = file("good.vd2", recorderFile("VD2 ", "A", 2, 10, 0));
    struct Case {
        const char* name;
        std::function<void(VdPlan&)> change;
        int reason;
    };
    const std::vector<Case> cases = {
        {"record size", [](VdPlan& s) { s.recordSize = 10; }, recorder::binarytext::kRecordSize},
        {"cut header", [](VdPlan& s) { s.truncateTo = 700; }, recorder::binarytext::kDamaged},
        {"header length", [](VdPlan& s) { s.headerLength = 5000000; s.truncateTo = 3000; },
         recorder::binarytext::kDamaged},
        {"decimals", [](VdPlan& s) { s.channels[1].decimals = 9; }, recorder::binarytext::kDecimals},
        {"starts before the first", [](VdPlan& s) { s.setStart(2025, 2, 3, 13, 0, 0); },
         recorder::binarytext::kBeforeStart},
        // Markers follow the records: counts that pass the file's end are refused.
        {"marker count one too high", [](VdPlan& s) { s.markers = {{0, 0, "M", {}, 1}}; s.markerCountField = 2; },
         recorder::binarytext::kCounts},
        {"cut with a marker", [](VdPlan& s) { s.markers = {{0, 0, "M", {}, 1}}; s.truncateTo = gen::vdOffsets(s).end - 1; },
         recorder::binarytext::kCounts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VdPlan s = recorderFile("VD2 ", "A", 2, 10, 1);
        c.change(s);
        const QString bad = file("bad.vd2", s);
        load(3, {good}); // a loaded window first
        ASSERT_EQ(TrendData(3).RecordCount, 10);
        Boxes boxes;
        load(3, {good, bad});
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("bad.vd2")));
        EXPECT_TRUE(boxes.texts[0].contains(etc::GetMessageText(c.reason)));
        EXPECT_FALSE(etc::GetMessageText(c.reason).isEmpty());
        expectEmpty(3);
        expectFrameReleased(3);
        EXPECT_FALSE(TrendWindows(3)->Toolbar2->isVisibleTo(TrendWindows(3)));
    }
}

TEST_F(BinaryLoaderTest, CutFileLoadsItsWholeRecordsWithANotice)
{
    VdPlan s = recorderFile("VD2 ", "A", 2, 10, 0);
    s.truncateTo = gen::vdOffsets(s).records + 8 * 7 + 2;
    Boxes boxes;
    const TrendWindowData& d = load(4, {file("cut.vd2", s)}).Data();
    EXPECT_EQ(d.RecordCount, 7);
    EXPECT_EQ(d.vaSpread1.text(2, 7), QStringLiteral("6.0"));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("cut.vd2")));
    EXPECT_TRUE(boxes.texts[0].startsWith(etc::GetMessageText(recorder::binarytext::kShortFiles)));
    expectFrameReleased(4);
}

// Beside a file that loads, a file cut short and one cut right after its header are both named
// in the one notice, each under its own text; the window shows the records of the first.
TEST_F(BinaryLoaderTest, FilesWithoutAWholeRecordAreNamedBesideTheLoadedOnes)
{
    const QString good = file("good.vd2", recorderFile("VD2 ", "A", 2, 10, 0));
    VdPlan s = recorderFile("VD2 ", "A", 2, 10, 0);
    s.setStart(2025, 2, 3, 14, 0, 20);
    s.truncateTo = gen::vdOffsets(s).records + 8 * 3 + 2;
    const QString cut = file("cut.vd2", s);
    s.setStart(2025, 2, 3, 14, 0, 40);
    s.truncateTo = gen::vdOffsets(s).records + 3;
    const QString none = file("none.vd2", s);
    Boxes boxes;
    const TrendWindowData& d = load(4, {good, cut, none}).Data();
    EXPECT_EQ(d.RecordCount, 13);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], etc::GetMessageText(recorder::binarytext::kShortFiles) + "\ncut.vd2\n\n"
                                  + etc::GetMessageText(recorder::binarytext::kNoRecordFiles) + "\nnone.vd2");
    EXPECT_FALSE(etc::GetMessageText(recorder::binarytext::kNoRecordFiles).isEmpty());
    expectFrameReleased(4);
}

TEST_F(BinaryLoaderTest, MaskedListGoesToTheZtfLoader)
{
    const QString vd = file("a.vd2", recorderFile("VD2 ", "A", 2, 10, 0));
    gen::ZtfPlan z;
    z.addChannel(gen::ChannelPlan::fixed("T", "C", 1));
    z.recordCount = 2;
    const QString masked = tmp.path("b.ztf");
    ASSERT_TRUE(gen::writeZtf(masked, z));

    int handed = 0;
    TrendLoaders::Loaders().LoadZtfFiles = [&](int w) {
        ++handed;
        EXPECT_EQ(w, 5);
        // The frame is released before the other loader takes the window.
        EXPECT_EQ(TrendData(5).BusyCount, 0);
        EXPECT_EQ(TrendData(5).LoadIdle, -1);
    };
    load(5, {vd, masked});
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(chartBuilt, 0);

    // Without that loader the window says so (without blocking) and stays empty.
    TrendLoaders::Loaders().LoadZtfFiles = {};
    Boxes boxes;
    load(5, {masked});
    EXPECT_TRUE(boxes.texts.isEmpty());
    QStringList notices;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("TrendNotice") && top->isVisible())
            if (auto* box = dynamic_cast<frmMessageBox*>(top))
                notices << box->MessageLabel()->text();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("b.ztf")));
    expectEmpty(5);
    expectFrameReleased(5);
}

TEST_F(BinaryLoaderTest, ChartRefusalAndCancel)
{
    const QString p = file("big.vd2", recorderFile("VD2 ", "A", 4, 800000, 0));
    // The chart set-up refuses the size: text 578 and an empty window.
    ScrollTM::BinaryFinish().ChartDataSet = [](frmScrollTime& f) {
        f.Data().LoadRefused = -1;
        return false;
    };
    {
        Boxes boxes;
        load(6, {p});
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0].trimmed(), etc::GetMessageText(578).trimmed());
        expectEmpty(6);
        expectFrameReleased(6);
    }
    // Cancel during the records (the Cancel button at the first pump), answered OK: the load
    // ends and the window is empty.
    platform::setEventPumpHook([] {
        G.Windows[6].LoadCancel = -1;
        QCoreApplication::processEvents();
    });
    Boxes boxes;
    load(6, {p});
    platform::setEventPumpHook({});
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0].trimmed(), etc::GetMessageText(574).trimmed());
    expectEmpty(6);
    expectFrameReleased(6);
}

TEST_F(BinaryLoaderTest, WindowClosedWhileTheLoadRuns)
{
    const QString p = file("big.vd2", recorderFile("VD2 ", "A", 4, 800000, 0));
    frmScrollTime* f = TrendWindows(7);
    TrendWindowData& d = f->Data();
    d.FileListNames = {p};
    d.FileListCount = 1;
    QPointer<frmScrollTime> window(f);
    // Closed at the first pump of events while the records are placed: some are in the store,
    // their count not yet set. (Which pump that is follows the machine's speed; the file is long
    // enough for pumps to fall among the records.)
    platform::setEventPumpHook([&] {
        if (window && TrendData(7).vaSpread1.DataRowCnt() > 0 && TrendData(7).RecordCount == 0)
            delete window.data();
        QCoreApplication::processEvents();
    });
    TrendLoaders::Loaders().LoadBinaryFiles(7);
    platform::setEventPumpHook({});
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(TrendData(7).RecordCount, 0);
    EXPECT_EQ(TrendData(7).vaSpread1.DataRowCnt(), 0);
    EXPECT_EQ(TrendData(7).LoadIdle, -1);
}

// A picture of a loaded VD3 file, when asked for (TERVO_SHOT_DIR): six channels of sines with
// alarms, two markers and three mark strokes.
TEST_F(BinaryLoaderTest, PictureOfALoadedVd3File)
{
    const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "TERVO_SHOT_DIR not set";
    VdPlan s;
    s.magic = "VD3 ";
    s.instrumentName = "LINE-3";
    const char* tags[] = {"FURNACE", "INLET", "OUTLET", "STEAM", "FLOW", "LEVEL"};
    for (int c = 0; c < 6; ++c) {
        gen::ChannelPlan ch = gen::ChannelPlan::fixed(tags[c], c == 4 ? "m3/h" : "degC", 1);
        ch.color = uint8_t(c + 1);
        ch.scaleLow = 0;
        ch.scaleHigh = 1000;
        s.addChannel(ch);
    }
    s.setStart(2025, 2, 3, 8, 0, 0);
    s.interval = 10;
    s.setRecords(600, [](int32_t r, int32_t c) {
        const double v = 50 + 35 * std::sin((r + 60 * c) * 0.02) + 4 * c;
        return Sample::raw(uint16_t(int16_t(std::lround(v * 10))), v > 84 ? gen::alarmByte(1, 0) : 0);
    });
    const etc::RecorderSeconds t0 = gen::recorderSeconds(2025, 2, 3, 8, 0, 0);
    s.markers = {{t0 + 120, 0, "BURNER ON", {}, 10}, {t0 + 400, 0, "SAMPLE TAKEN", {}, 4}};
    for (int g = 0; g < 3; ++g)
        for (int p = 0; p < 4; ++p) {
            gen::VdEventPlan e;
            e.field0 = p == 0 ? uint32_t(t0 + 200 + 150 * g) : 20u;
            e.y = uint16_t(300 + 120 * g + (p % 2) * 150);
            e.link = p == 3 ? 0 : 1;
            e.orientation = 1;
            e.color = uint8_t(g == 0 ? 1 : g == 1 ? 4 : 5);
            e.penWidth = 2;
            s.events.push_back(e);
        }
    frmScrollTime* f = TrendWindows(1);
    f->resize(1000, 650);
    f->show();
    settle();
    load(1, {file("line3.vd3", s)});
    ASSERT_EQ(f->Data().RecordCount, 600);
    f->Form_Resize();
    settle();
    QDir().mkpath(dir);
    EXPECT_TRUE(f->grab().save(dir + "/binary-vd3-loaded.png"));
}

} // namespace

