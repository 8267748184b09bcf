// QN family and WJF files in a trend window, wired as the program wires it: a hand-off naming one
// file loads it through the binary loader; a QN load merges the window's event companion files
// into comment labels; a damaged file, or one of any family cut inside its header or before its
// first record is whole, names the file and the reason and leaves an empty window.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/windows.h"
#include "datalist/ui/frmItiran.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/families/wjfile.h"
#include "recorder/loaders/binaryload.h"
#include "recorder/loaders/csvload.h"
#include "recorder/loaders/preread.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/headergen.h"
#include "recorder/time/timebase.h"
#include "tests/gen/qngen.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

using ScrollTM::TrendWindows;

class FamilyWindowTest : public RegisteredWindowTest {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = tmp.path(name);
        EXPECT_TRUE(gen::writeBytes(path, bytes));
        return path;
    }
    // A second start handing one file over: the main window's pending list, then window w shown.
    frmScrollTime& handOver(const QString& path, int w = 2, const QString& kind = QStringLiteral("ZTF"))
    {
        return RegisteredWindowTest::handOver(path, w, 0, kind);
    }
    // The same, expecting no message box.
    frmScrollTime& quietHandOver(const QString& path) { return handOverQuietly(path, 2, 0, QStringLiteral("ZTF")); }
    // handOver to window 2, which takes the file at once when it is open already.
    frmScrollTime& handOverAgain(const QString& path, int16_t type, const QString& kind)
    {
        frmScrollTime* open = ScrollTM::ExistingTrendWindow(2);
        if (!open || !open->isVisible() || open->Data().ActivatedOnce != -1)
            return RegisteredWindowTest::handOver(path, 2, type, kind);
        G.OpenFileNames = QStringList{path};
        G.OpenFileCount = 1;
        G.OpenFileStarts.assign(1, 0);
        G.OpenFileStartMsecs.assign(1, 0);
        G.OpenFileType = type;
        frmMain::Instance()->Label2->setText(kind);
        open->OpenPendingFiles();
        settle();
        settle();
        return *open;
    }
    static int commentLabels(frmScrollTime& f)
    {
        int labels = 0;
        for (int i = 1; i <= f.TrendChart().labelCount(); ++i)
            labels += f.TrendChart().label(i).name() == QLatin1String("Message") ? 1 : 0;
        return labels;
    }
};

TEST_F(FamilyWindowTest, AWjfFileShowsItsTrend)
{
    gen::WjfFilePlan p;
    p.unitWords = {0x1FFF, 0x1003, 0, 0, 0};
    p.decimals.fill(1);
    p.start = gen::recorderSeconds(2024, 3, 1, 12, 0, 0);
    p.recordCount = 300;
    p.valueFn = [](int32_t r, int32_t c) { return int16_t(r + 10 * c); };
    p.alarmFn = [](int32_t r, int u, int) -> uint16_t { return r == 20 && u == 1 ? 0x0002 : 0; };
    const QString path = write("plant.wjf", gen::buildWjfFile(p));
    frmScrollTime& f = quietHandOver(path);
    const TrendWindowData& d = f.Data();
    EXPECT_EQ(d.RecordCount, 300);
    EXPECT_EQ(d.ChannelCount, 14);
    EXPECT_EQ(d.SampleInterval, 1000);
    EXPECT_EQ(G.Windows[2].WindowFileName, "plant.wjf");
    EXPECT_EQ(d.ChannelTable[14].Tag.trimmed(), "CH14");
    EXPECT_EQ(d.vaSpread1.text(4, 21).replace(u',', u'.'), "3.0"); // CH2: (20 + 10) / 10
    EXPECT_GE(f.TrendChart().seriesCount(), 14);
    EXPECT_EQ(f.TrendChart().series(1).pointCount(), 300);
    EXPECT_EQ(d.LoadIdle, -1);
}

TEST_F(FamilyWindowTest, AQnLoadMergesItsEventFilesIntoLabels)
{
    gen::QnFilePlan p;
    p.magic = "QN11";
    p.startDigits = "20240301120000";
    p.addChannels(4, [](gen::QnChannelPlan& ch) { ch.tag = "T" + QByteArray::number(ch.number); });
    p.recordCount = 200;
    p.sampleFn = [](int32_t r, int32_t q) { return int16_t(-25000 + 100 * r + q); };
    const QString data = write("plant.qn", gen::buildQnFile(p));
    const QString events = write("plant.qne", gen::buildQnEvents({{"240301120010", "PUMP ON"}, {"240301120100", "PUMP OFF"},
                                                                   {"230101000000", "BEFORE"}}, "QN1M"));
    G.Windows[2].JoinedFiles.Names = {events};
    G.Windows[2].JoinedFiles.Count = 1;
    frmScrollTime& f = quietHandOver(data);
    const TrendWindowData& d = f.Data();
    EXPECT_EQ(d.RecordCount, 200);
    EXPECT_EQ(d.ChannelCount, 4);
    EXPECT_EQ(d.ChannelTable[2].Tag.trimmed(), "T2");
    // Two of the three events lie in the data.
    EXPECT_EQ(commentLabels(f), 2);
    // A picture of the window for a look by eye, when asked for.
    if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
        f.grab().save(dir + "/qn-events.png");
    G.Windows[2].JoinedFiles.Clear();
}

// A QN channel whose span texts differ in decimals reads its values with the decimals they are
// written with, in the data list and the readout: spans 0 .. 0.0005, 0 .. 1.5 and 0 .. 1.E-05
// (the low text without decimals), and 0.0000 .. 0.0005 as before.
TEST_F(FamilyWindowTest, AQnChannelReadsItsValuesWhateverDecimalsItsLowSpanTextHas)
{
    const struct {
        QByteArray low, high;
        double a, b;             // the values, in turn
        const char *rowA, *rowB; // as the list shows them
        const char *mean, *deviation;
    } spans[] = {
        {"0", "0.0005", 0.0002, 0.0004, "0.0002", "0.0004", "0.0003", "0.0001"},
        {"0", "1.5", 0.4, 0.6, "0.4", "0.6", "0.5", "0.1"},
        {"0", "1.E-05", 0, 1e-5, "0", "0.00001", nullptr, nullptr},
        {"0.0000", "0.0005", 0.0002, 0.0004, "0.0002", "0.0004", "0.0003", "0.0001"},
    };
    gen::QnFilePlan p;
    p.magic = "QN11";
    p.startDigits = "20240301120000";
    p.addChannels(4, [&](gen::QnChannelPlan& ch) {
        ch.tag = "S" + QByteArray::number(ch.number);
        ch.spanLow = spans[ch.number - 1].low;
        ch.spanHigh = spans[ch.number - 1].high;
    });
    p.recordCount = 20;
    p.sampleFn = [&](int32_t r, int32_t q) {
        const auto& s = spans[q];
        return gen::qnRaw(r % 2 ? s.b : s.a, s.low.toDouble(), s.high.toDouble());
    };
    const QString path = write("spans.qn", gen::buildQnFile(p));
    frmScrollTime& f = quietHandOver(path);
    ASSERT_EQ(f.Data().ChannelCount, 4);
    const QChar sep = recorder::locale().decimalSep;
    auto local = [&](const char* t) { return QString::fromLatin1(t).replace(u'.', sep).toStdString(); };
    const platform::GridModel& readout = *f.vaSpread2->grid();
    for (int c = 1; c <= 4; ++c) {
        const auto& s = spans[c - 1];
        EXPECT_EQ(readout.text(1, c + 2).toStdString(), local(s.rowB)) << "Maximum of " << c;
        EXPECT_EQ(readout.text(2, c + 2).toStdString(), local(s.rowA)) << "Minimum of " << c;
        if (s.mean) {
            EXPECT_EQ(readout.text(3, c + 2).toStdString(), local(s.mean)) << "mean of " << c;
            EXPECT_EQ(readout.text(4, c + 2).toStdString(), local(s.deviation)) << "deviation of " << c;
        }
    }
    f.ExecFileCommand(5);
    settle();
    auto* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[2].data());
    ASSERT_NE(list, nullptr);
    for (int r = 1; r <= 4; ++r) {
        list->FillRows({r, 1, platform::VirtualRequest::Top});
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(list->vaSpread1->grid()->text(c + 1, r).toStdString(), local(r % 2 ? spans[c - 1].rowA : spans[c - 1].rowB))
                << "channel " << c << ", row " << r;
    }
    if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty()) {
        f.grab().save(dir + "/qn-spans.png");
        list->grab().save(dir + "/qn-spans-list.png");
    }
    list->close();
    settle();
}

TEST_F(FamilyWindowTest, AT5wFileShowsItsTrend)
{
    gen::T5wFilePlan p;
    for (int c = 1; c <= 5; ++c) {
        gen::T5wChannelPlan ch;
        ch.number = c;
        ch.tag = "LINE" + QByteArray::number(c);
        p.channels.push_back(ch);
    }
    p.recordCount = 120;
    p.valueFn = [](int32_t r, int32_t q) { return int16_t(10 * r + q); };
    p.statusFn = [](int32_t r, int32_t q) -> uint8_t { return r == 5 && q == 0 ? 0x01 : 0; };
    const QString path = write("line.t5w", gen::buildT5wFile(p));
    frmScrollTime& f = quietHandOver(path);
    const TrendWindowData& d = f.Data();
    EXPECT_EQ(d.RecordCount, 120);
    EXPECT_EQ(d.ChannelCount, 5);
    EXPECT_EQ(d.ChannelTable[2].Tag.trimmed(), "LINE2");
    EXPECT_EQ(d.vaSpread1.text(1, 6), "9000");
    EXPECT_EQ(f.TrendChart().series(1).pointCount(), 120);
}

TEST_F(FamilyWindowTest, ADamagedQnFileIsNamedWithItsReasonAndTheWindowStaysEmpty)
{
    gen::QnFilePlan p;
    p.channels = {gen::QnChannelPlan()};
    p.widthCode = '7';
    p.recordCount = 5;
    const QString path = write("bad.qn", gen::buildQnFile(p));
    Boxes boxes;
    frmScrollTime& f = handOver(path);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("bad.qn"));
    EXPECT_TRUE(boxes.texts[0].contains(Common::GetLangText(1984))) << boxes.texts[0].toStdString();
    EXPECT_EQ(f.Data().RecordCount, 0);
    EXPECT_EQ(f.Data().vaSpread1.DataRowCnt(), 0);
}

// A DND file of `channels` channels and `records` records every 10 s from 2024-01-01 10:00:00;
// channel c of record r holds r + c / 10 with 1 decimal.
gen::DndPlan dndPlan(int channels, int records)
{
    gen::DndPlan p = gen::dndPlan(channels, records, {24, 1, 1, 10, 0, 0}, 10, "DND");
    p.valueFn = [](int32_t r, int32_t c) { return float(r + c / 10.0); };
    return p;
}

TEST_F(FamilyWindowTest, ADndFileShowsItsTrendAndTheChannelCut)
{
    // Handed over as the binary loader's list and as a DND list: the same load.
    for (const QString& kind : {QStringLiteral("ZTF"), QStringLiteral("DND")}) {
        SCOPED_TRACE(kind.toStdString());
        const QString path = write("wide.dnd", gen::buildDnd(dndPlan(130, 40)));
        Boxes boxes;
        frmScrollTime& f = handOver(path, 2, kind);
        const TrendWindowData& d = f.Data();
        // After the load: only the notice that the channels after the 128th were left out.
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
        EXPECT_TRUE(boxes.texts[0].contains(Common::GetLangText(492)));
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("wide.dnd"))) << "the file is named";
        EXPECT_EQ(d.RecordCount, 40);
        EXPECT_EQ(d.ChannelCount, 128);
        EXPECT_EQ(d.SampleInterval, 10000);
        EXPECT_EQ(d.FileListType, 6);
        EXPECT_EQ(G.Windows[2].WindowFileName, "wide.dnd");
        EXPECT_TRUE(d.ChannelTable[128].Tag.startsWith(QStringLiteral("DND128")));
        EXPECT_EQ(QString(d.PenSettings.ScaleHigh[128]).replace(u',', u'.'), "100");
        EXPECT_EQ(d.vaSpread1.text(2 * 128, 40).replace(u',', u'.'), "52.8");
        EXPECT_EQ(d.vaSpread1.text(1, 1), "0000");
        EXPECT_EQ(f.TrendChart().series(128).pointCount(), 40);
        EXPECT_EQ(d.LoadIdle, -1);
        if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
            f.grab().save(dir + "/dnd.png");
        f.close();
        settle();
    }
}

// A recorder pads a DND tag and unit with zero bytes: the readout grid and the data list name the
// channel by its tag and unit alone, with no box for the padding.
TEST_F(FamilyWindowTest, ADndFilesPaddedTagsAndUnitsShowWithoutTheirPadding)
{
    const QString path = write("plant.dnd", gen::buildDnd(dndPlan(3, 20)));
    frmScrollTime& f = quietHandOver(path);
    ASSERT_EQ(f.Data().ChannelCount, 3);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(f.vaSpread2->grid()->text(0, c + 2), QStringLiteral("DND%1\n[degC]").arg(c));
    f.ExecFileCommand(5);
    settle();
    auto* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[2].data());
    ASSERT_NE(list, nullptr);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(list->vaSpread1->grid()->text(c + 1, 0), QStringLiteral("DND%1 [degC]").arg(c));
    list->close();
    settle();
}

TEST_F(FamilyWindowTest, DndFilesThatFailNameTheFileAndLeaveTheWindowEmpty)
{
    gen::DndPlan uneven = dndPlan(3, 20);
    uneven.times = {{24, 1, 1, 10, 0, 0}, {24, 1, 1, 10, 0, 10}, {24, 1, 1, 10, 0, 20}, {24, 1, 1, 10, 0, 30},
                    {24, 1, 1, 10, 0, 45}};
    const QByteArray sound = gen::buildDnd(dndPlan(3, 20));
    struct Case {
        const char* name;
        QByteArray bytes;
        int text, reason;
    } cases[] = {
        {"uneven.dnd", gen::buildDnd(uneven), 493, 0},
        {"cut.dnd", sound.left(120), 560, 1962},
        {"short.dnd", sound.left(160 + 2 * 20), 560, 1978},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.name, c.bytes);
        Boxes boxes;
        frmScrollTime& f = handOver(path, 2, QStringLiteral("DND"));
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(Common::GetLangText(c.text))) << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains(QString::fromLatin1(c.name)));
        if (c.reason) {
            EXPECT_TRUE(boxes.texts[0].contains(Common::GetLangText(c.reason)));
        }
        EXPECT_EQ(f.Data().RecordCount, 0);
        EXPECT_EQ(f.Data().vaSpread1.DataRowCnt(), 0);
        EXPECT_EQ(f.Data().LoadIdle, -1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        f.close();
        settle();
    }
}

} // namespace

namespace {

// A file of every family cut at points all over its header (the magic alone, an eighth of the
// header after another, its last byte missing), or after its whole header but before the end of
// its first record: each is named with its reason, and the window stays empty. The unmasked
// families say the header is damaged, or that the file holds no complete record; a masked data
// file fails its check words, and a CSV file says its header line or first data line cannot
// be read.
TEST_F(FamilyWindowTest, AFileCutInsideItsHeaderOrFirstRecordIsNamedWithItsReason)
{
    struct Family {
        const char* name;  // the file's name
        QByteArray whole;  // the sound file
        int64_t header;    // bytes of its header
        const char* kind;  // the pending kind of its hand-off
        int64_t record;    // bytes of a record
        int64_t stamp = 0; // bytes of the first record the header needs (its start time)
    };
    std::vector<Family> families;
    for (gen::Layout layout : {gen::Layout::N2V, gen::Layout::N3V}) {
        gen::ZtfPlan p = gen::plantPlan(3, 40);
        p.layout = layout;
        const gen::SectionOffsets at = gen::sectionOffsets(p);
        families.push_back({layout == gen::Layout::N2V ? "n2v.ztf" : "n3v.ztf", gen::buildZtf(p), at.data, "ZTF",
                            at.dataSize});
    }
    for (const char* magic : {"VD1 ", "VD2 ", "VD3 "}) {
        gen::VdPlan p = testsupport::vdPlan(3, 40);
        p.magic = magic;
        const gen::VdOffsets at = gen::vdOffsets(p);
        families.push_back({magic[2] == '1' ? "vd1.ztf" : magic[2] == '2' ? "vd2.ztf" : "vd3.ztf", gen::buildVd(p),
                            at.records, "ZTF", (at.markers - at.records) / 40});
    }
    for (const char* magic : {"QN00", "QN01", "QN10", "QN11"}) {
        gen::QnFilePlan p;
        p.magic = magic;
        p.addChannels(3, [](gen::QnChannelPlan&) {});
        p.recordCount = 40;
        static const char* names[] = {"qn00.qn", "qn01.qn", "qn10.qn", "qn11.qn"};
        families.push_back({names[(magic[2] - '0') * 2 + (magic[3] - '0')], gen::buildQnFile(p), p.headerLength(), "ZTF",
                            2 * p.columns()});
    }
    {
        gen::WjfFilePlan p;
        p.decimals.fill(1);
        p.start = gen::recorderSeconds(2024, 3, 1, 12, 0, 0);
        p.recordCount = 40;
        families.push_back({"plant.wjf", gen::buildWjfFile(p), recorder::wj::kWjHeaderLength, "ZTF", p.recordSize(), 8});
    }
    for (int16_t version : {int16_t(1), int16_t(2), int16_t(3)}) {
        gen::T5wFilePlan p;
        p.version = version;
        for (int c = 1; c <= 3; ++c) {
            gen::T5wChannelPlan ch;
            ch.number = c;
            p.channels.push_back(ch);
        }
        p.recordCount = 40;
        static const char* names[] = {"v1.t5w", "v2.t5w", "v3.t5w"};
        families.push_back({names[version - 1], gen::buildT5wFile(p), p.headerLength(), "ZTF",
                            4 + p.sampleSize() * p.columns(), 4});
    }
    families.push_back({"plant.dnd", gen::buildDnd(dndPlan(3, 40)), 64 + 32 * 3, "DND", 4 * 3 + 8});
    const QByteArray csv = "Date,Time,CH1 [degC],CH2 [degC]\r\n2024/03/01,12:00:00,1.0,2.0\r\n2024/03/01,12:00:01,1.5,2.5\r\n";
    const int64_t csvHeader = csv.indexOf('\n') + 1;
    families.push_back({"plant.csv", csv, csvHeader, "CSV", csv.indexOf('\n', csvHeader) + 1 - csvHeader});

    const auto said = [](std::initializer_list<QString> lines) { return QStringList(lines).join(u'\n'); };
    for (const Family& fam : families) {
        std::vector<int64_t> cuts{1, 4, fam.header - 1};
        for (int part = 1; part < 8; ++part)
            cuts.push_back(fam.header * part / 8);
        // The header whole, and the first record's start time with it where the header takes
        // its start from there: not one whole record.
        const int64_t whole = fam.header + fam.stamp;
        for (const int64_t cut : {whole, whole + 1, fam.header + fam.record - 1})
            if (cut >= whole && cut < fam.header + fam.record)
                cuts.push_back(cut);
        for (const int64_t cut : cuts) {
            SCOPED_TRACE(std::string(fam.name) + " cut at " + std::to_string(cut));
            const QString name = QString::fromLatin1(fam.name);
            const QString path = write(name, fam.whole.left(cut));
            const bool csvFile = name.endsWith(u".csv");
            Boxes boxes;
            // Handed to window 2 as the running copy hands a second start's file to a window
            // that is open already and holds no data.
            frmScrollTime& f = handOverAgain(path, csvFile ? 5 : 0, fam.kind);
            const bool headerWhole = cut >= fam.header + fam.stamp;
            QString expected = said({Common::GetLangText(560), name,
                                     Common::GetLangText(headerWhole ? recorder::binarytext::kNoRecord : 1962)});
            if (name.endsWith(u".ztf") && name.startsWith(u'n') && cut >= 4) // the magic tells a masked file
                expected = said({Common::GetLangText(705), name});
            // A CSV file's header is its first line: with no whole data line after it, the
            // first data line is missing (1), cannot be read (2), or gives no second moment for
            // the interval (2).
            if (csvFile) {
                const QString reason = cut <= fam.header ? Common::GetLangText(recorder::csvtext::kHeader) + " (1)"
                    : cut == fam.header + 1              ? Common::GetLangText(recorder::csvtext::kHeader) + " (2)"
                                                         : Common::GetLangText(recorder::csvtext::kMoment) + " (2)";
                expected = said({Common::GetLangText(recorder::csvtext::kReadFailed), name, reason});
            }
            ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
            EXPECT_EQ(QString(boxes.texts[0]).replace("\r\n", "\n").toStdString(), expected.toStdString());
            EXPECT_EQ(f.Data().RecordCount, 0);
            EXPECT_EQ(f.Data().vaSpread1.DataRowCnt(), 0);
            EXPECT_TRUE(G.Windows[2].WindowFileName.isEmpty());
        }
    }
}

} // namespace

// An older ZTF file with a whole header, event marks and no record: its marks are its content,
// and it opens on the axis marks give a ZTF file (300 rows from its start) with its strokes and
// no message. Beside it, the same file without marks holds nothing to show and stays refused.
TEST_F(FamilyWindowTest, AnOlderZtfFileWhoseMarksAreItsContentOpensWithThem)
{
    gen::VdPlan p = testsupport::vdPlan(3, 0);
    p.setStart(2025, 2, 3, 10, 0, 0);
    gen::VdEventPlan a;
    a.field0 = uint32_t(gen::recorderSeconds(2025, 2, 3, 10, 1, 0));
    a.y = 250;
    a.link = 1;
    a.orientation = 1;
    gen::VdEventPlan b;
    b.field0 = 30;
    b.y = 750;
    p.events = {a, b};
    const QString marked = tmp.path(QStringLiteral("marks.ztf"));
    ASSERT_TRUE(gen::writeVd(marked, p));
    frmScrollTime& f = quietHandOver(marked);
    const TrendWindowData& d = f.Data();
    EXPECT_EQ(d.RecordCount, 300);
    EXPECT_EQ(d.DisplayRecordCount, 300);
    EXPECT_EQ(d.MarkTable.HasMarks, -1);
    EXPECT_EQ(d.MarkTable.MarkCount, 2);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("marks.ztf"));
    QString date, time, label, plain, hour;
    etc::FormatSampleTime(299, {d.SampleInterval, d.StartTime, d.StartMsec}, date, time, label, plain, hour);
    EXPECT_EQ(plain, QStringLiteral("10:04:59"));

    p.events.clear();
    const QString bare = tmp.path(QStringLiteral("bare.ztf"));
    ASSERT_TRUE(gen::writeVd(bare, p));
    Boxes boxes;
    frmScrollTime& g = handOverAgain(bare, 0, QStringLiteral("ZTF"));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(QString(boxes.texts[0]).replace("\r\n", "\n"),
              QStringList({Common::GetLangText(560), QStringLiteral("bare.ztf"),
                           Common::GetLangText(recorder::binarytext::kNoRecord)})
                  .join(u'\n'));
    EXPECT_EQ(g.Data().RecordCount, 0);
}

// The marks-only file as a user sees it: its value axis runs from 0 to 100 percent of the
// marks' scale (channel 1's, -50 to 150 here), and each stroke stands at its place on it, read
// from the chart's own picture: from 75 (250 thousandths down from the top) at 10:01:00 to 25
// at 10:00:30. The strokes follow a zoom of
// the window's size, the vertical display and a Y range set on the axis.
TEST_F(FamilyWindowTest, AMarksOnlyFileShowsItsStrokesAtTheirValues)
{
    gen::VdPlan p = testsupport::vdPlan(3, 0);
    p.setStart(2025, 2, 3, 10, 0, 0);
    p.channels[0].scaleLow = -500; // one decimal: -50.0 to 150.0
    p.channels[0].scaleHigh = 1500;
    gen::VdEventPlan a;
    a.field0 = uint32_t(gen::recorderSeconds(2025, 2, 3, 10, 1, 0));
    a.y = 250;
    a.link = 1;
    a.orientation = 1;
    a.color = 9; // magenta: no other part of the chart has it
    a.penWidth = 3;
    gen::VdEventPlan b;
    b.field0 = 30;
    b.y = 750;
    p.events = {a, b};
    const QString marked = tmp.path(QStringLiteral("marks.ztf"));
    ASSERT_TRUE(gen::writeVd(marked, p));
    frmScrollTime& f = quietHandOver(marked);
    chart::Chart2D& t = f.TrendChart();
    ASSERT_EQ(f.Data().RecordCount, 300);
    EXPECT_DOUBLE_EQ(t.axis(chart::AxisId::Y).min(), 0);
    EXPECT_DOUBLE_EQ(t.axis(chart::AxisId::Y).max(), 100);

    // The magenta pixels of the chart as drawn, overlays included.
    const auto strokeBox = [&t] {
        QImage img(t.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter painter(&img);
        t.render(painter);
        painter.end();
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == qRgb(255, 0, 255))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const auto expectStroke = [&](double fromRecord, double fromValue, double toRecord, double toValue) {
        QPointF from, to;
        ASSERT_TRUE(t.dataToPixel(fromRecord, fromValue, from));
        ASSERT_TRUE(t.dataToPixel(toRecord, toValue, to));
        const QRect box = strokeBox();
        ASSERT_FALSE(box.isEmpty()) << "no stroke drawn";
        // A 3-pixel pen: the box reaches about a pixel or two past the stroke's ends.
        EXPECT_NEAR(box.left(), std::min(from.x(), to.x()), 3);
        EXPECT_NEAR(box.right(), std::max(from.x(), to.x()), 3);
        EXPECT_NEAR(box.top(), std::min(from.y(), to.y()), 3);
        EXPECT_NEAR(box.bottom(), std::max(from.y(), to.y()), 3);
    };
    {
        SCOPED_TRACE("whole file");
        expectStroke(60, 75, 30, 25);
    }

    // A larger window: the strokes follow the plot.
    {
        SCOPED_TRACE("window resized");
        f.resize(f.width() + 300, f.height() + 200);
        settle();
        t.layout();
        expectStroke(60, 75, 30, 25);
    }

    // Vertical display: values across from the left, so the same thousandths stand at 25 and
    // 75, and time runs up.
    {
        SCOPED_TRACE("vertical");
        f.formChange_Click(1);
        settle();
        ASSERT_TRUE(t.isSwapped());
        expectStroke(60, 25, 30, 75);
        f.formChange_Click(0);
        settle();
    }

    // The Y axis set to 0 to 80: the marks keep their values, so the stroke's top end lies near
    // the top of the plot.
    {
        SCOPED_TRACE("Y range set");
        t.axis(chart::AxisId::Y).setMin(0);
        t.axis(chart::AxisId::Y).setMax(80);
        t.layout();
        frmScrollTime::Hooks().MarkLineDraw(f);
        expectStroke(60, 75, 30, 25);
    }
}

// A start-up file read ahead that no load takes (the window that loads takes another file, of
// another family) is let go when that load ends: nothing of it stays for the session.
TEST_F(FamilyWindowTest, AFileReadAheadThatNoLoadTakesIsLetGoWhenALoadEnds)
{
    const QString ahead = tmp.path("ahead.ztf");
    ASSERT_TRUE(gen::writeZtf(ahead, gen::plantPlan(3, 200)));
    gen::QnFilePlan p;
    p.addChannels(2, [](gen::QnChannelPlan&) {});
    p.recordCount = 20;
    const QString other = write("other.qn", gen::buildQnFile(p));
    recorder::StartPreread(ahead);
    frmScrollTime& f = quietHandOver(other);
    EXPECT_EQ(f.Data().RecordCount, 20);
    QFile open(ahead);
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    EXPECT_FALSE(recorder::TakePreread(ahead, open).has_value());
}
