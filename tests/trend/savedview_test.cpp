// A saved view's archive without a window: eight members, nine in circular display, all read
// and checked before anything is handed out; a missing or damaged member names itself.
#include "trend/window/savedview.h"

#include "platform/chart/chartstate.h"
#include "trend/window/viewmembers.h"

#include <gtest/gtest.h>
#include <algorithm>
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
    platform::RecordStore grid;
    grid.GrowTo(720, 4);
    TrendParameterRecord p;
    p.RecordCount = 720;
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
    const struct {
        const char* what;
        QString member;
        std::function<void(QByteArray&)> change;
    } cases[] = {
        {"cut chart", kViewTrendChart, [](QByteArray& b) { b.chop(b.size() / 2); }},
        {"bar chart of another kind", kViewBarChart, [](QByteArray& b) { b = "TVCHjunk"; }},
        {"cut data grid", kViewGrid1, [](QByteArray& b) { b.chop(3); }},
        {"empty readout grid", kViewGrid2, [](QByteArray& b) { b.clear(); }},
        {"record one byte short", kViewParams, [](QByteArray& b) { b.chop(1); }},
        {"373 channels", kViewParams, [&](QByteArray& b) { i16(b, 26, 373); }},
        {"3,600,000 records", kViewParams, [&](QByteArray& b) { i32(b, 0, 3600000); }},
        {"revolutions not those of the records", kViewParams, [&](QByteArray& b) { i32(b, 62, 3); }},
        {"revolution beyond the last", kViewParams, [&](QByteArray& b) { i32(b, 66, 9); }},
        {"channel table one byte long", kViewChannels, [](QByteArray& b) { b += 'x'; }},
        {"alarm styles short", kViewAlarmStyle, [](QByteArray& b) { b.chop(2); }},
        {"zoom level 101", kViewState, [&](QByteArray& b) { i16(b, 1214, 101); }},
        {"combo entry beyond the channels", kViewState, [&](QByteArray& b) { i16(b, 3728, 5); }},
        {"circular cell no number", kViewCircular, [](QByteArray& b) { b.replace(0, 4, "abcd"); }},
    };
    for (const auto& k : cases) {
        SavedViewContent c;
        const ViewOpenResult r = decode(patched(k.member, k.change), c);
        EXPECT_EQ(r.error, ViewOpenError::BadMember) << k.what;
        EXPECT_EQ(r.member, k.member) << k.what;
        EXPECT_EQ(c.Params.RecordCount, 0) << k.what;
    }
    // Values beyond what a window may load: 372 channels of 100,000 records.
    {
        auto m = patched(kViewParams, [&](QByteArray& b) {
            i16(b, 26, 372);
            i32(b, 0, 100000);
            i32(b, 62, 278);
        });
        SavedViewContent c;
        EXPECT_EQ(decode(m, c).error, ViewOpenError::BadMember);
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
        EXPECT_GT(200 << 20, ViewInflateBudget(bomb.size()));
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
