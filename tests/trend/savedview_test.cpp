// A saved view's archive without a window: eight members, nine in circular display, all read
// and checked before anything is handed out; a missing or damaged member names itself.
#include "trend/window/savedview.h"

#include "platform/chart/chart2d.h"
#include "platform/chart/chartstate.h"
#include "platform/grid/recordstore.h"
#include "trend/window/circular.h"
#include "trend/window/commentlabels.h"
#include "trend/window/polardata.h"
#include "trend/window/trendparams.h"
#include "trend/window/viewlimits.h"
#include "trend/window/viewmembers.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

using namespace ScrollTM;

namespace {

// A circular view of two channels and 720 records (two revolutions).
SavedViewBytes circularView()
{
    chart::Chart2D trend(0), bar(1);
    trend.setChartType(chart::Polar);
    trend.setSeriesCount(2);
    std::vector<double> y(360);
    for (int k = 0; k < 360; ++k)
        y[size_t(k)] = k * 0.5;
    trend.series(1).setYValues(y.data(), 360, 1);
    trend.series(1).setPointStyle(3, chart::PointStyle{});
    // The data grid of two channels as a load leaves it: two columns a channel.
    platform::RecordStore grid;
    grid.GrowTo(720, 4);
    grid.SetMaxCols(4);
    TrendParameterRecord p;
    p.RecordCount = 720;
    p.ScrollScale = 720; // the time scroll bar's scale of so many records
    p.ChannelCount = 2;
    p.SourceChannelCount = 2;
    p.TurnCount = 2;
    p.CurrentTurn = 2;
    p.SampleInterval = 1000;
    recorder::ChannelTable channels;
    channels.SetTag(1, QStringLiteral("FLOW"));
    chartsetup::AlarmPointStyleTable styles;
    styles.at(2, 1) = {4, 0x00FF00, 6};
    ViewStateRecord v;
    v.CurrentRevolution = 2;
    v.ComboIndex = 1;
    PolarDataTable pd;
    pd.Allocate(2, 2);
    for (int t = 1; t <= 2; ++t)
        for (int k = 1; k <= 360; ++k)
            pd.At(1, t, k) = t * 1000 + k;

    SavedViewBytes b;
    b.TrendChart = chart::saveChartState(trend);
    b.BarChart = chart::saveChartState(bar);
    b.Grid1 = grid.Serialize();
    b.Grid2 = QByteArray("readout grid state");
    b.Params = p.toBytes();
    b.Channels = ChannelHeaderBytes(channels, platform::CodePage::Cp1252);
    b.View = v.toBytes();
    b.AlarmStyle = AlarmStyleBytes(styles);
    b.Circular = true;
    b.CircularData = CircularDataBytes(pd, 720);
    return b;
}

std::map<QString, QByteArray> memberMap(const SavedViewBytes& b)
{
    std::map<QString, QByteArray> m;
    for (const platform::zip::Member& x : ViewMembers(b))
        m[x.name] = x.data;
    return m;
}

ViewOpenResult decode(std::map<QString, QByteArray> m, SavedViewContent& c)
{
    return DecodeSavedView(m, platform::CodePage::Cp1252, u'.', c);
}

} // namespace

TEST(SavedViewBundle, NineMembersInCircularDisplayComeBackDecoded)
{
    SavedViewBytes b = circularView();
    std::vector<platform::zip::Member> m = ViewMembers(b);
    ASSERT_EQ(m.size(), 9u);
    b.Circular = false;
    EXPECT_EQ(ViewMembers(b).size(), 8u);

    SavedViewContent c;
    const ViewOpenResult r = ReadSavedViewBytes(platform::zip::ArchiveBytes(m), platform::CodePage::Cp1252, u'.', c);
    ASSERT_TRUE(r.ok()) << int(r.error) << qPrintable(r.member);
    EXPECT_TRUE(c.Circular());
    EXPECT_TRUE(c.TrendHasPointStyles);
    EXPECT_TRUE(c.HasCircularData);
    EXPECT_EQ(c.Polar.At(1, 1, 360), 1360);
    EXPECT_EQ(c.Polar.At(1, 2, 1), 2001);
    EXPECT_EQ(c.Params.RecordCount, 720);
    EXPECT_EQ(c.Channels[1].Tag.trimmed(), QStringLiteral("FLOW"));
    EXPECT_EQ(c.AlarmStyle.at(2, 1).Size, 6);
    EXPECT_EQ(c.View.ComboIndex, 1);
    EXPECT_EQ(c.Grid1.Serialize(), circularView().Grid1);
    EXPECT_EQ(c.Grid2State, QByteArray("readout grid state"));
}

TEST(SavedViewBundle, AMissingOrDamagedMemberNamesItselfAndHandsOutNothing)
{
    const std::map<QString, QByteArray> good = memberMap(circularView());
    // Each fixed member left out.
    for (const QString& name : FixedViewMembers()) {
        auto m = good;
        m.erase(name);
        SavedViewContent c;
        const ViewOpenResult r = decode(m, c);
        EXPECT_EQ(r.error, ViewOpenError::MissingMember) << qPrintable(name);
        EXPECT_EQ(r.member, name);
        EXPECT_EQ(c.Params.RecordCount, 0);
    }
    // Damaged members, each refused by name.
    auto patched = [&](const QString& name, const std::function<void(QByteArray&)>& change) {
        auto m = good;
        change(m[name]);
        return m;
    };
    auto i16 = [](QByteArray& b, int off, int16_t v) {
        b[off] = char(v & 0xFF);
        b[off + 1] = char((v >> 8) & 0xFF);
    };
    auto i32 = [](QByteArray& b, int off, int32_t v) {
        for (int k = 0; k < 4; ++k)
            b[off + k] = char((uint32_t(v) >> (8 * k)) & 0xFF);
    };
    constexpr ViewOpenError kBad = ViewOpenError::BadMember, kBeyond = ViewOpenError::BeyondWindow,
                            kTooLarge = ViewOpenError::Archive;
    const struct {
        const char* what;
        QString member;
        std::function<void(QByteArray&)> change;
        ViewOpenError error;
    } cases[] = {
        {"cut chart", kViewTrendChart, [](QByteArray& b) { b.chop(b.size() / 2); }, kBad},
        {"bar chart of another kind", kViewBarChart, [](QByteArray& b) { b = "TVCHjunk"; }, kBad},
        {"cut data grid", kViewGrid1, [](QByteArray& b) { b.chop(3); }, kBad},
        {"empty readout grid", kViewGrid2, [](QByteArray& b) { b.clear(); }, kBad},
        {"record one byte short", kViewParams, [](QByteArray& b) { b.chop(1); }, kBad},
        {"373 channels", kViewParams, [&](QByteArray& b) { i16(b, 26, 373); }, kBad},
        {"-1 records", kViewParams, [&](QByteArray& b) { i32(b, 0, -1); }, kBad},
        {"3,600,000 records", kViewParams, [&](QByteArray& b) { i32(b, 0, 3600000); }, kBeyond},
        // Values beyond what a window may load: 372 channels of 100,000 records.
        {"37,200,000 values", kViewParams,
         [&](QByteArray& b) {
             i16(b, 26, 372);
             i32(b, 0, 100000);
             i32(b, 62, 278);
         },
         kBeyond},
        {"revolutions not those of the records", kViewParams, [&](QByteArray& b) { i32(b, 62, 3); }, kBad},
        {"revolution beyond the last", kViewParams, [&](QByteArray& b) { i32(b, 66, 9); }, kBad},
        // A record longer than its size is larger than any view holds.
        {"channel table one byte long", kViewChannels, [](QByteArray& b) { b += 'x'; }, kTooLarge},
        {"alarm styles short", kViewAlarmStyle, [](QByteArray& b) { b.chop(2); }, kBad},
        {"zoom level 101", kViewState, [&](QByteArray& b) { i16(b, 1214, 101); }, kBad},
        {"combo entry beyond the channels", kViewState, [&](QByteArray& b) { i16(b, 3728, 5); }, kBad},
        {"circular cell no number", kViewCircular, [](QByteArray& b) { b.replace(0, 4, "abcd"); }, kBad},
    };
    for (const auto& k : cases) {
        SavedViewContent c;
        const ViewOpenResult r = decode(patched(k.member, k.change), c);
        EXPECT_EQ(r.error, k.error) << k.what;
        EXPECT_EQ(r.member, k.member) << k.what;
        EXPECT_EQ(c.Params.RecordCount, 0) << k.what;
    }
    // A circular view without its values opens; the window says what is missing.
    auto m = good;
    m.erase(kViewCircular);
    SavedViewContent c;
    ASSERT_TRUE(decode(m, c).ok());
    EXPECT_TRUE(c.Circular());
    EXPECT_FALSE(c.HasCircularData);
}

TEST(SavedViewBundle, HostileArchivesAreRefusedAsArchives)
{
    const SavedViewBytes b = circularView();
    std::vector<platform::zip::Member> m = ViewMembers(b);
    const QByteArray whole = platform::zip::ArchiveBytes(m);
    SavedViewContent c;
    for (int keep : {0, 22, int(whole.size()) / 2, int(whole.size()) - 1})
        EXPECT_EQ(ReadSavedViewBytes(whole.left(keep), platform::CodePage::Cp1252, u'.', c).error,
                  ViewOpenError::Archive)
            << keep;
    auto with = [&](platform::zip::Member extra) {
        auto more = m;
        more.push_back(std::move(extra));
        return ReadSavedViewBytes(platform::zip::ArchiveBytes(more), platform::CodePage::Cp1252, u'.', c).error;
    };
    EXPECT_EQ(with({QStringLiteral("../x"), "1"}), ViewOpenError::Archive);
    EXPECT_EQ(with({QStringLiteral("notes.txt"), "1"}), ViewOpenError::Archive);
    EXPECT_EQ(with({kViewParams, b.Params}), ViewOpenError::Archive);
    // A record member inflating beyond its size.
    m[0].data = QByteArray(TrendParameterRecord::kSize + 1, '\0');
    EXPECT_EQ(ReadSavedViewBytes(platform::zip::ArchiveBytes(m), platform::CodePage::Cp1252, u'.', c).error,
              ViewOpenError::Archive);
    EXPECT_EQ(c.Params.RecordCount, 0);
}

namespace {

// Sets the size that both headers of member `name` declare, leaving its data as they are.
void declareSize(QByteArray& archive, const QByteArray& name, quint32 size)
{
    auto u16 = [&](qsizetype at) { return quint16(uchar(archive[at]) | uchar(archive[at + 1]) << 8); };
    auto put = [&](qsizetype at) {
        for (int k = 0; k < 4; ++k)
            archive[at + k] = char((size >> (8 * k)) & 0xFF);
    };
    for (qsizetype at = archive.indexOf("PK\x03\x04"); at >= 0; at = archive.indexOf("PK\x03\x04", at + 4))
        if (archive.mid(at + 30, u16(at + 26)) == name)
            put(at + 22);
    for (qsizetype at = archive.indexOf("PK\x01\x02"); at >= 0; at = archive.indexOf("PK\x01\x02", at + 4))
        if (archive.mid(at + 46, u16(at + 28)) == name)
            put(at + 24);
}

// Damages the first bytes of member `name`'s packed data, so that they do not inflate.
void damageData(QByteArray& archive, const QByteArray& name)
{
    auto u16 = [&](qsizetype at) { return quint16(uchar(archive[at]) | uchar(archive[at + 1]) << 8); };
    for (qsizetype at = archive.indexOf("PK\x03\x04"); at >= 0; at = archive.indexOf("PK\x03\x04", at + 4))
        if (archive.mid(at + 30, u16(at + 26)) == name) {
            const qsizetype data = at + 30 + u16(at + 26) + u16(at + 28);
            for (int k = 0; k < 3; ++k)
                archive[data + k] = char(0xFF);
        }
}

} // namespace

// A bundle is judged by the sizes its members declare before any is inflated: members that
// declare or inflate to far more than a view of the bundle's size holds are refused as an
// archive, and the circular values are read only in a circular view.
TEST(SavedViewBundle, MembersAreJudgedByWhatTheyDeclareAndReadOnlyWhereTheViewNeedsThem)
{
    SavedViewBytes b = circularView();
    SavedViewContent c;
    auto open = [&c](const QByteArray& archive) {
        return ReadSavedViewBytes(archive, platform::CodePage::Cp1252, u'.', c);
    };
    // A data grid of 200 MB of zeros, a few hundred kB packed.
    {
        std::vector<platform::zip::Member> m = ViewMembers(b);
        for (platform::zip::Member& x : m)
            if (x.name == kViewGrid1)
                x.data = QByteArray(200 << 20, '\0');
        const QByteArray bomb = platform::zip::ArchiveBytes(m, 1);
        ASSERT_LT(bomb.size(), 2 << 20);
        EXPECT_GT(200 << 20, ViewMemberAllowance(kViewGrid1, ViewCounts{720, 2, 2}));
        const ViewOpenResult r = open(bomb);
        EXPECT_EQ(r.error, ViewOpenError::Archive);
        EXPECT_EQ(r.member, kViewGrid1);
        EXPECT_EQ(c.Params.RecordCount, 0);
    }
    // Every member declaring close to its cap, whatever its data.
    {
        QByteArray lying = platform::zip::ArchiveBytes(ViewMembers(b));
        for (const auto& [name, cap] : ViewMemberCaps())
            declareSize(lying, name.toUtf8(), quint32(std::min<qint64>(cap - 1, 0xFFFFFFFE)));
        EXPECT_EQ(open(lying).error, ViewOpenError::Archive);
        EXPECT_EQ(c.Params.RecordCount, 0);
    }
    // A view that is not circular never reads circular values, damaged as they may be.
    {
        chart::Chart2D trend(0);
        trend.setSeriesCount(2);
        b.TrendChart = chart::saveChartState(trend);
        std::vector<platform::zip::Member> m = ViewMembers(b);
        QByteArray archive = platform::zip::ArchiveBytes(m);
        damageData(archive, kViewCircular.toUtf8());
        const ViewOpenResult r = open(archive);
        ASSERT_TRUE(r.ok()) << int(r.error) << qPrintable(r.member);
        EXPECT_FALSE(c.Circular());
        EXPECT_FALSE(c.HasCircularData);
        EXPECT_EQ(c.Params.RecordCount, 720);
    }
}

namespace {

// The members the program writes for a window of `pens` pens over `records` records, at their
// largest: every pen's series and the copy of its span between the cursors over all records
// (the readout grid aside, which the window draws); bytes by member.
std::map<QString, int64_t> writtenSizes(int pens, int records)
{
    chart::Chart2D trend(0), bar(1);
    constexpr int kAux = 14; // the cursor and calculated lines after the pens
    trend.setSeriesCount(2 * pens + kAux);
    std::vector<double> y(static_cast<size_t>(records));
    for (int r = 0; r < records; ++r)
        y[size_t(r)] = 100.0 + r % 977 / 10.0;
    for (int s = 1; s <= 2 * pens + kAux; ++s) {
        if (s > pens && s <= pens + kAux)
            continue;
        trend.series(s).setImplicitX(true);
        trend.series(s).setYValues(y.data(), records);
        trend.series(s).setLabel(QStringLiteral("CH%1 [degC]").arg(s));
    }
    for (int s = pens + 1; s <= pens + kAux; ++s) {
        std::vector<double> x(360, 1.0);
        trend.series(s).setYValues(x.data(), 360);
        trend.series(s).setXValues(x.data(), 360);
    }
    // The alarm marks up to the mark limit (their bytes are the same on any series).
    for (int k = 0; k < 1001; ++k)
        trend.series(pens + 1 + k / 360).setPointStyle(k % 360 + 1, chart::PointStyle{});
    bar.setSeriesCount(2);
    for (int s = 1; s <= 2; ++s) {
        std::vector<double> v(static_cast<size_t>(pens), 5.0);
        bar.series(s).setYValues(v.data(), pens);
        bar.series(s).setXValues(v.data(), pens);
        for (int p = 1; p <= pens; ++p)
            bar.series(s).setPointStyle(p, chart::PointStyle{});
    }
    for (int p = 1; p <= pens; ++p)
        bar.axis(chart::AxisId::X).addValueLabel(p, QStringLiteral("No.%1").arg(p));

    platform::RecordStore grid;
    grid.GrowTo(records, 2 * pens);
    for (int c = 1; c <= pens; ++c)
        for (int r = 1; r <= records; ++r) {
            grid.SetAlarm(2 * c - 1, r, platform::alarmcell::kNone);
            grid.SetValue(2 * c, r, platform::RecordCell::sampleCode(r % 30000, 1));
        }
    PolarDataTable polar;
    polar.Allocate(pens, GetTurnCount(records));
    for (double& v : polar.Values)
        v = -12345.678901234567; // as long as a value's text gets
    return {{kViewTrendChart, chart::saveChartState(trend).size()},
            {kViewBarChart, chart::saveChartState(bar).size()},
            {kViewGrid1, grid.Serialize().size()},
            {kViewCircular, CircularDataBytes(polar, records).size()}};
}

} // namespace

// The largest views a window holds (just under 3,600,000 records, 36,000,000 values, as many
// as 372 pens) are within the rule with every member as the program writes it; the writers'
// sizes grow by the record, so they are taken at two small counts and carried on to the
// largest. One record more is more than a window holds.
TEST(SavedViewLimits, TheLargestViewsAWindowHoldsPassTheRuleAndOneRecordMoreDoesNot)
{
    const struct {
        int pens, records;
    } largest[] = {{10, 3'599'999}, {1, 3'599'999}, {56, 642'857}, {372, 96'774}};
    for (const auto& v : largest) {
        const std::map<QString, int64_t> at1 = writtenSizes(v.pens, 10), at2 = writtenSizes(v.pens, 20);
        std::map<QString, int64_t> sizes;
        for (const auto& [name, size] : at1)
            sizes[name] = size + (at2.at(name) - size) * (v.records - 10) / 10;
        const ViewCounts counts{v.records, v.pens, v.pens};
        EXPECT_TRUE(ViewCountsHeld(counts)) << v.pens << " x " << v.records;
        EXPECT_EQ(ViewMemberBeyondAllowance(counts, sizes), QString()) << v.pens << " x " << v.records;
        for (const auto& [name, size] : sizes)
            EXPECT_LE(size, ViewMemberCaps().at(name)) << qPrintable(name);
        EXPECT_FALSE(ViewCountsHeld({v.records + 1, v.pens, v.pens})) << v.pens << " x " << v.records;
    }
    // The per-window records at their own sizes; a name that is none of the view's holds nothing.
    const ViewCounts any{1000, 8, 8};
    EXPECT_EQ(ViewMemberAllowance(kViewParams, any), TrendParameterRecord::kSize);
    EXPECT_EQ(ViewMemberAllowance(kViewChannels, any), kChannelHeaderSize);
    EXPECT_EQ(ViewMemberAllowance(QStringLiteral("notes.txt"), any), 0);
    // A window's pens beyond the file's channels count: 37 pens of a million records are more.
    EXPECT_FALSE(ViewCountsHeld({1'000'000, 37, 8}));
    EXPECT_TRUE(ViewCountsHeld({1'000'000, 36, 8}));
}

// Each large member of a view of 720 records of two pens judged by what those counts allow: a
// member that declares just that much is inflated (and, padded, found damaged or read as far as
// the view needs), one byte more is refused before it is inflated, and a save judges what it
// made alike; a member that inflates to other bytes than it declares is damaged.
TEST(SavedViewBundle, AMemberBeyondWhatItsCountsAllowIsRefusedBeforeItIsInflated)
{
    const SavedViewBytes b = circularView();
    const ViewCounts counts{720, 2, 2};
    auto open = [](const std::vector<platform::zip::Member>& m, SavedViewContent& c) {
        return ReadSavedViewBytes(platform::zip::ArchiveBytes(m, 1), platform::CodePage::Cp1252, u'.', c);
    };
    for (const QString& name : {kViewTrendChart, kViewBarChart, kViewGrid1, kViewGrid2, kViewCircular}) {
        for (int64_t more : {0, 1}) {
            std::vector<platform::zip::Member> m = ViewMembers(b);
            for (platform::zip::Member& x : m)
                if (x.name == name)
                    x.data.append(QByteArray(qsizetype(ViewMemberAllowance(name, counts) + more - x.data.size()), '\n'));
            SavedViewContent c;
            const ViewOpenResult r = open(m, c);
            if (more == 0) {
                EXPECT_NE(r.error, ViewOpenError::Archive) << qPrintable(name);
            } else {
                EXPECT_EQ(r.error, ViewOpenError::Archive) << qPrintable(name);
                EXPECT_EQ(r.member, name);
                EXPECT_EQ(c.Params.RecordCount, 0);
            }
        }
    }
    // A save judges the members it made by the same rule.
    {
        SavedViewBytes made = b;
        EXPECT_EQ(ViewBytesBeyondAllowance(made, counts), QString());
        made.BarChart.resize(qsizetype(ViewMemberAllowance(kViewBarChart, counts) + 1));
        EXPECT_EQ(ViewBytesBeyondAllowance(made, counts), kViewBarChart);
    }
    // A chart that inflates to fewer or more bytes than it declares, or to other bytes.
    const std::vector<platform::zip::Member> m = ViewMembers(b);
    const QByteArray whole = platform::zip::ArchiveBytes(m);
    const int64_t chart = b.TrendChart.size();
    for (int64_t declared : {chart + 1, chart - 1, int64_t(-1)}) {
        QByteArray archive = whole;
        if (declared < 0)
            damageData(archive, kViewTrendChart.toUtf8());
        else
            declareSize(archive, kViewTrendChart.toUtf8(), quint32(declared));
        SavedViewContent c;
        const ViewOpenResult r = ReadSavedViewBytes(archive, platform::CodePage::Cp1252, u'.', c);
        EXPECT_EQ(r.error, ViewOpenError::Archive) << declared;
        EXPECT_EQ(r.member, kViewTrendChart) << declared;
        EXPECT_EQ(c.Params.RecordCount, 0);
    }
}

// Outside circular display the window draws its pens from the data grid again, as every load
// does: an open lets go of the points the chart member holds for the pens and for their copies
// between the cursors once they are checked, before the grid is read, and keeps the cursor and
// calculated lines after the pens, whether read as the bundle inflates or from its members.
TEST(SavedViewBundle, AHorizontalViewLetsGoOfThePensPointsAndKeepsItsCursorLines)
{
    constexpr int kPens = 2, kAux = 14;
    SavedViewBytes b = circularView();
    chart::Chart2D trend(0);
    trend.setSeriesCount(2 * kPens + kAux);
    std::vector<double> y(720);
    for (int k = 0; k < 720; ++k)
        y[size_t(k)] = k % 97;
    for (int s : {1, 2, kPens + kAux + 1, kPens + kAux + 2}) {
        trend.series(s).setYValues(y.data(), 720);
        trend.series(s).setLabel(QStringLiteral("CH%1").arg(s));
    }
    trend.series(1).setPointStyle(5, chart::PointStyle{});
    const double lineX[2] = {120, 120}, lineY[2] = {0, 100};
    trend.series(kPens + 1).setYValues(lineY, 2);
    trend.series(kPens + 1).setXValues(lineX, 2);
    b.TrendChart = chart::saveChartState(trend);
    b.Circular = false;
    b.CircularData.clear();

    auto check = [&](const SavedViewContent& c, const char* how) {
        ASSERT_EQ(c.TrendChart->seriesCount(), 2 * kPens + kAux) << how;
        EXPECT_FALSE(c.Circular()) << how;
        EXPECT_TRUE(c.TrendHasPointStyles) << how;
        for (int s : {1, 2, kPens + kAux + 1, kPens + kAux + 2}) {
            EXPECT_EQ(c.TrendChart->series(s).pointCount(), 0) << how << " " << s;
            EXPECT_EQ(c.TrendChart->series(s).label(), QStringLiteral("CH%1").arg(s)) << how;
        }
        EXPECT_EQ(c.TrendChart->series(kPens + 1).xValues(), std::vector<double>(lineX, lineX + 2)) << how;
        EXPECT_EQ(c.TrendChart->series(kPens + 1).yValues(), std::vector<double>(lineY, lineY + 2)) << how;
    };
    SavedViewContent read;
    const ViewOpenResult r = ReadSavedViewBytes(platform::zip::ArchiveBytes(ViewMembers(b), 1), platform::CodePage::Cp1252,
                                                u'.', read);
    ASSERT_TRUE(r.ok()) << int(r.error) << qPrintable(r.member);
    check(read, "as it inflates");
    SavedViewContent decoded;
    ASSERT_TRUE(decode(memberMap(b), decoded).ok());
    check(decoded, "from its members");
}

// A window holds as many comments as its files carry and its user drops. A view keeps those its
// trend chart has room for: 51,000 comments with the longest text a recorder's marker holds (16
// double-byte characters), 102,000 labels, open again with every label, and the room holds
// 120,000 such comments; a chart that takes more room is refused by the save's check
// and by the open alike, before it is inflated (as every member beyond its room is).
TEST(SavedViewLimits, AViewKeepsTheCommentsItsTrendChartHasRoomFor)
{
    const SavedViewBytes base = circularView();
    const ViewCounts counts{720, 2, 2};
    commentlabels::CommentContext ctx;
    ctx.fontName = QStringLiteral("Noto Sans CJK JP");
    const QString text(16, QChar(0x6E29)); // a marker's 32 bytes of double-byte characters
    chart::Chart2D trend(0);
    ASSERT_TRUE(chart::loadChartState(trend, base.TrendChart));
    constexpr int kComments = 51'000;
    {
        chart::ChartBatch batch(trend);
        for (int k = 0; k < kComments; ++k)
            commentlabels::AddCommentLabelAt(trend, k % 720, 40.0, text, ctx);
    }
    SavedViewBytes b = base;
    b.TrendChart = chart::saveChartState(trend);
    EXPECT_EQ(ViewBytesBeyondAllowance(b, counts), QString());
    SavedViewContent c;
    const ViewOpenResult r =
        ReadSavedViewBytes(platform::zip::ArchiveBytes(ViewMembers(b), 1), platform::CodePage::Cp1252, u'.', c);
    ASSERT_TRUE(r.ok()) << int(r.error) << qPrintable(r.member);
    ASSERT_EQ(c.TrendChart->labelCount(), 2 * kComments);
    for (int i : {1, 2, 2 * kComments - 1, 2 * kComments})
        EXPECT_EQ(c.TrendChart->label(i).text(), trend.label(i).text()) << i;

    const int64_t comment = (b.TrendChart.size() - base.TrendChart.size()) / kComments;
    EXPECT_GE((ViewMemberAllowance(kViewTrendChart, counts) - base.TrendChart.size()) / comment, 120'000)
        << comment << " bytes a comment";
    b.TrendChart.resize(qsizetype(ViewMemberAllowance(kViewTrendChart, counts) + 1));
    EXPECT_EQ(ViewBytesBeyondAllowance(b, counts), kViewTrendChart);
}
