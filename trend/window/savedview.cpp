#include "trend/window/savedview.h"

#include "platform/chart/chartstate.h"
#include "recorder/loaders/ztfloader.h"
#include "trend/interaction/multiscale.h"
#include "trend/window/circular.h"
#include "trend/window/viewmembers.h"

namespace ScrollTM {

namespace {

// A member that holds series or grid values: what a window may load, at a generous width a
// value, and some room for the styles around them.
constexpr qint64 kValueMemberCap = recorder::kMaxLoadValues * 16 + (qint64(64) << 20);
// The readout grid holds a few rows of statistics.
constexpr qint64 kReadoutCap = qint64(64) << 20;
// crlData.sys: a cell text of up to 25 characters and its separator per value.
constexpr qint64 kCircularCap = recorder::kMaxLoadValues * 26 + (qint64(1) << 20);

bool anyPointStyles(const chart::Chart2D& c)
{
    for (int s = 1; s <= c.seriesCount(); ++s)
        if (!c.series(s).pointStyles().empty())
            return true;
    return false;
}

} // namespace

const QStringList& FixedViewMembers()
{
    static const QStringList names = {kViewTrendChart, kViewBarChart, kViewParams, kViewState,
                                      kViewChannels,   kViewAlarmStyle, kViewGrid1, kViewGrid2};
    return names;
}

platform::zip::MemberCaps ViewMemberCaps()
{
    return {{kViewTrendChart, kValueMemberCap}, {kViewBarChart, kValueMemberCap},
            {kViewParams, TrendParameterRecord::kSize}, {kViewState, ViewStateRecord::kSize},
            {kViewChannels, kChannelHeaderSize}, {kViewAlarmStyle, kAlarmStyleSize},
            {kViewGrid1, kValueMemberCap}, {kViewGrid2, kReadoutCap},
            {kViewCircular, kCircularCap}, {kViewScales, MultiScaleBackupRecord::kSize}};
}

std::vector<platform::zip::Member> ViewMembers(const SavedViewBytes& b)
{
    std::vector<platform::zip::Member> m = {
        {kViewParams, b.Params},       {kViewChannels, b.Channels},   {kViewState, b.View},
        {kViewAlarmStyle, b.AlarmStyle}};
    if (b.Circular)
        m.push_back({kViewCircular, b.CircularData});
    m.push_back({kViewTrendChart, b.TrendChart});
    m.push_back({kViewBarChart, b.BarChart});
    m.push_back({kViewGrid1, b.Grid1});
    m.push_back({kViewGrid2, b.Grid2});
    if (!b.Scales.isEmpty())
        m.push_back({kViewScales, b.Scales});
    return m;
}

ViewOpenResult DecodeSavedView(std::map<QString, QByteArray>& members, platform::CodePage cp, QChar sep,
                               SavedViewContent& out)
{
    auto bad = [](const QString& member) { return ViewOpenResult{ViewOpenError::BadMember, member}; };
    for (const QString& name : FixedViewMembers())
        if (!members.count(name))
            return {ViewOpenError::MissingMember, name};

    // The charts and grids come back whole or not at all.
    SavedViewContent c;
    c.TrendChart = std::make_unique<chart::Chart2D>(0);
    c.BarChart = std::make_unique<chart::Chart2D>(1);
    if (!chart::loadChartState(*c.TrendChart, members[kViewTrendChart]))
        return bad(kViewTrendChart);
    members[kViewTrendChart].clear();
    if (!chart::loadChartState(*c.BarChart, members[kViewBarChart]))
        return bad(kViewBarChart);
    c.TrendChartType = c.TrendChart->chartType();
    c.TrendHasPointStyles = anyPointStyles(*c.TrendChart);
    if (!c.Grid1.Deserialize(members[kViewGrid1]))
        return bad(kViewGrid1);
    members[kViewGrid1].clear();
    c.Grid2State = std::move(members[kViewGrid2]);
    if (c.Grid2State.isEmpty())
        return bad(kViewGrid2);

    // The records, each of its size and within the view it describes.
    if (!c.Params.fromBytes(members[kViewParams]) || !c.Params.Plausible(c.Circular()))
        return bad(kViewParams);
    // Never more values than a load may hold: the circular table is sized by them.
    if (int64_t(c.Params.ChannelCount) * c.Params.RecordCount > recorder::kMaxLoadValues)
        return bad(kViewParams);
    if (!ReadChannelHeader(members[kViewChannels], c.Channels, cp))
        return bad(kViewChannels);
    if (!ReadAlarmStyle(members[kViewAlarmStyle], c.AlarmStyle))
        return bad(kViewAlarmStyle);
    const int32_t turns = c.Circular() ? c.Params.TurnCount : GetTurnCount(c.Params.RecordCount);
    // The combo lists "---" and at most one entry per channel.
    if (!c.View.fromBytes(members[kViewState])
        || !c.View.Plausible(c.Params.RecordCount, std::max(turns, c.Params.TurnCount), c.Params.ChannelCount + 1))
        return bad(kViewState);

    if (auto it = members.find(kViewScales); it != members.end()) {
        if (it->second.size() != MultiScaleBackupRecord::kSize || !c.Scales.fromBytes(it->second)
            || !multiscale::BackupUsable(c.Scales))
            return bad(kViewScales);
        c.HasScales = true;
    }
    if (c.Circular()) {
        auto it = members.find(kViewCircular);
        if (it != members.end()) {
            if (!ReadCircularData(it->second, c.Params.ChannelCount, c.Params.TurnCount, c.Polar, sep))
                return bad(kViewCircular);
            c.HasCircularData = true;
        }
    }
    out = std::move(c);
    return {};
}

namespace {

ViewOpenResult fromArchive(platform::zip::ReadResult r, platform::CodePage cp, QChar sep, SavedViewContent& out)
{
    if (!r.ok())
        return {ViewOpenError::Archive, r.member};
    return DecodeSavedView(r.members, cp, sep, out);
}

} // namespace

ViewOpenResult ReadSavedView(const QString& path, platform::CodePage cp, QChar sep, SavedViewContent& out)
{
    return fromArchive(platform::zip::ReadArchive(path, ViewMemberCaps()), cp, sep, out);
}

ViewOpenResult ReadSavedViewBytes(const QByteArray& archive, platform::CodePage cp, QChar sep, SavedViewContent& out)
{
    return fromArchive(platform::zip::ReadArchiveBytes(archive, ViewMemberCaps()), cp, sep, out);
}

} // namespace ScrollTM
