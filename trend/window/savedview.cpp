#include "trend/window/savedview.h"

#include "platform/chart/chartstate.h"
#include "recorder/loaders/ztfloader.h"
#include "trend/interaction/multiscale.h"
#include "trend/window/circular.h"
#include "trend/window/viewmembers.h"

#include <algorithm>

namespace ScrollTM {

namespace {

// A member that holds series or grid values: what a window may load, at a generous width a
// value, and some room for the styles around them.
constexpr qint64 kValueMemberCap = recorder::kMaxLoadValues * 16 + (qint64(64) << 20);
// The readout grid holds a few rows of statistics.
constexpr qint64 kReadoutCap = qint64(64) << 20;
// crlData.sys: a cell text of up to 25 characters and its separator per value.
constexpr qint64 kCircularCap = recorder::kMaxLoadValues * 26 + (qint64(1) << 20);

// What the members of a bundle may inflate to in all, refused before anything of it is
// inflated: a bundle of up to 10 MB at most 112 MB (an open holds each member once inflated and
// once decoded, so it stays within 256 MB), a larger one 32 bytes more for each byte beyond,
// which real values, packed at a few to one, never reach.
constexpr qint64 kInflateFloor = qint64(112) << 20;
constexpr qint64 kSmallBundle = qint64(10) << 20;
constexpr qint64 kInflateRatio = 32;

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

qint64 ViewInflateBudget(qint64 archiveBytes)
{
    return kInflateFloor + kInflateRatio * std::max<qint64>(0, archiveBytes - kSmallBundle);
}

namespace {

// Where the decoding takes its members from: a map of members already inflated, or an archive
// whose members are inflated one at a time when the decoding reaches them.
class MemberSource {
public:
    virtual ~MemberSource() = default;
    virtual bool has(const QString& name) const = 0;
    // The member's bytes; an error names the member.
    virtual ViewOpenResult take(const QString& name, QByteArray& out) = 0;
};

class MapSource final : public MemberSource {
public:
    explicit MapSource(std::map<QString, QByteArray>& m) : m_(m) {}
    bool has(const QString& name) const override { return m_.count(name) != 0; }
    ViewOpenResult take(const QString& name, QByteArray& out) override
    {
        out = std::move(m_[name]);
        m_[name].clear();
        return {};
    }

private:
    std::map<QString, QByteArray>& m_;
};

class ArchiveSource final : public MemberSource {
public:
    explicit ArchiveSource(platform::zip::ArchiveReader& a) : a_(a) {}
    bool has(const QString& name) const override { return a_.has(name); }
    ViewOpenResult take(const QString& name, QByteArray& out) override
    {
        if (a_.read(name, out) != platform::zip::ReadError::None)
            return {ViewOpenError::Archive, name};
        return {};
    }

private:
    platform::zip::ArchiveReader& a_;
};

ViewOpenResult decode(MemberSource& members, platform::CodePage cp, QChar sep, SavedViewContent& out)
{
    auto bad = [](const QString& member) { return ViewOpenResult{ViewOpenError::BadMember, member}; };
    for (const QString& name : FixedViewMembers())
        if (!members.has(name))
            return {ViewOpenError::MissingMember, name};

    // Each member is inflated when its turn comes and let go once decoded.
    QByteArray bytes;
    auto take = [&](const QString& name) { return members.take(name, bytes); };

    // The charts and grids come back whole or not at all.
    SavedViewContent c;
    c.TrendChart = std::make_unique<chart::Chart2D>(0);
    c.BarChart = std::make_unique<chart::Chart2D>(1);
    if (ViewOpenResult r = take(kViewTrendChart); !r.ok())
        return r;
    if (!chart::loadChartState(*c.TrendChart, bytes))
        return bad(kViewTrendChart);
    if (ViewOpenResult r = take(kViewBarChart); !r.ok())
        return r;
    if (!chart::loadChartState(*c.BarChart, bytes))
        return bad(kViewBarChart);
    c.TrendChartType = c.TrendChart->chartType();
    c.TrendHasPointStyles = anyPointStyles(*c.TrendChart);
    if (ViewOpenResult r = take(kViewGrid1); !r.ok())
        return r;
    if (!c.Grid1.Deserialize(bytes))
        return bad(kViewGrid1);
    if (ViewOpenResult r = take(kViewGrid2); !r.ok())
        return r;
    c.Grid2State = std::move(bytes);
    bytes = QByteArray();
    if (c.Grid2State.isEmpty())
        return bad(kViewGrid2);

    // The records, each of its size and within the view it describes.
    if (ViewOpenResult r = take(kViewParams); !r.ok())
        return r;
    if (!c.Params.fromBytes(bytes) || !c.Params.Plausible(c.Circular()))
        return bad(kViewParams);
    // Never more values than a load may hold: the circular table is sized by them.
    if (int64_t(c.Params.ChannelCount) * c.Params.RecordCount > recorder::kMaxLoadValues)
        return bad(kViewParams);
    if (ViewOpenResult r = take(kViewChannels); !r.ok())
        return r;
    if (!ReadChannelHeader(bytes, c.Channels, cp))
        return bad(kViewChannels);
    if (ViewOpenResult r = take(kViewAlarmStyle); !r.ok())
        return r;
    if (!ReadAlarmStyle(bytes, c.AlarmStyle))
        return bad(kViewAlarmStyle);
    const int32_t turns = c.Circular() ? c.Params.TurnCount : GetTurnCount(c.Params.RecordCount);
    // The combo lists "---" and at most one entry per channel.
    if (ViewOpenResult r = take(kViewState); !r.ok())
        return r;
    if (!c.View.fromBytes(bytes)
        || !c.View.Plausible(c.Params.RecordCount, std::max(turns, c.Params.TurnCount), c.Params.ChannelCount + 1))
        return bad(kViewState);

    if (members.has(kViewScales)) {
        if (ViewOpenResult r = take(kViewScales); !r.ok())
            return r;
        if (bytes.size() != MultiScaleBackupRecord::kSize || !c.Scales.fromBytes(bytes)
            || !multiscale::BackupUsable(c.Scales))
            return bad(kViewScales);
        c.HasScales = true;
    }
    // The circular values only in circular display: another view never inflates them.
    if (c.Circular() && members.has(kViewCircular)) {
        if (ViewOpenResult r = take(kViewCircular); !r.ok())
            return r;
        if (!ReadCircularData(bytes, c.Params.ChannelCount, c.Params.TurnCount, c.Polar, sep))
            return bad(kViewCircular);
        c.HasCircularData = true;
    }
    out = std::move(c);
    return {};
}

// An opened archive: what its members declare, all together, must fit the bundle's budget before
// any of them is inflated.
ViewOpenResult fromArchive(platform::zip::ArchiveReader& a, const platform::zip::ReadResult& opened,
                           platform::CodePage cp, QChar sep, SavedViewContent& out)
{
    if (!opened.ok())
        return {ViewOpenError::Archive, opened.member};
    qint64 total = 0;
    QString largest;
    for (const auto& [name, size] : a.declared()) {
        total += size;
        if (largest.isEmpty() || size > a.declared().at(largest))
            largest = name;
    }
    if (total > ViewInflateBudget(a.archiveSize()))
        return {ViewOpenError::Archive, largest};
    ArchiveSource source(a);
    return decode(source, cp, sep, out);
}

} // namespace

ViewOpenResult DecodeSavedView(std::map<QString, QByteArray>& members, platform::CodePage cp, QChar sep,
                               SavedViewContent& out)
{
    MapSource source(members);
    return decode(source, cp, sep, out);
}

ViewOpenResult ReadSavedView(const QString& path, platform::CodePage cp, QChar sep, SavedViewContent& out)
{
    platform::zip::ArchiveReader a;
    const platform::zip::ReadResult opened = a.openFile(path, ViewMemberCaps());
    return fromArchive(a, opened, cp, sep, out);
}

ViewOpenResult ReadSavedViewBytes(const QByteArray& archive, platform::CodePage cp, QChar sep, SavedViewContent& out)
{
    platform::zip::ArchiveReader a;
    const platform::zip::ReadResult opened = a.open(archive, ViewMemberCaps());
    return fromArchive(a, opened, cp, sep, out);
}

} // namespace ScrollTM
