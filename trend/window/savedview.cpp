#include "trend/window/savedview.h"

#include "platform/chart/chartstate.h"
#include "platform/le.h"
#include "recorder/loaders/hiddengrid.h"
#include "trend/interaction/multiscale.h"
#include "trend/interaction/scrollrange.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/circular.h"
#include "trend/window/viewlimits.h"
#include "trend/window/viewmembers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ScrollTM {

namespace {

// The most a block of a directory entry holds (platform::zip::ExtraField).
constexpr qsizetype kMostExtraBytes = 65531;

bool anyPointStyles(const chart::Chart2D& c)
{
    for (int s = 1; s <= c.seriesCount(); ++s)
        if (!c.series(s).pointStyles().empty())
            return true;
    return false;
}

// Outside circular display the window draws its pens from the data grid again, as every load
// does, and makes the copies between the cursors anew when asked: the points the chart member
// holds for them are read and checked but never kept, so that an open takes each value into
// memory once. The cursor and calculated lines after the pens keep theirs.
bool rebuiltSeries(int chartType, int series, int pens)
{
    return chartType != chart::Polar && (series <= pens || series > pens + chartsetup::kAuxSeries);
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
    platform::zip::MemberCaps caps;
    const ViewCounts largest = LargestViewCounts();
    for (const QString& name : FixedViewMembers())
        caps[name] = ViewMemberAllowance(name, largest);
    for (const QString& name : {kViewCircular, kViewScales})
        caps[name] = ViewMemberAllowance(name, largest);
    return caps;
}

std::vector<platform::zip::MadeMember> ViewMembers(const SavedViewBytes& b, const LargeViewMembers& large)
{
    auto held = [](const QString& name, const QByteArray& bytes) {
        return platform::zip::MadeMember{name, [&bytes] { return bytes; }, bytes.size(), {}, {}};
    };
    std::vector<platform::zip::MadeMember> m = {held(kViewParams, b.Params), held(kViewChannels, b.Channels),
                                                held(kViewState, b.View), held(kViewAlarmStyle, b.AlarmStyle)};
    if (!b.ChannelForms.isEmpty())
        m[1].extra.push_back({kChannelFormsField, b.ChannelForms});
    auto named = [](const QString& name, platform::zip::MadeMember member) {
        member.name = name;
        return member;
    };
    if (b.Circular)
        m.push_back(named(kViewCircular, large.CircularData));
    m.push_back(named(kViewTrendChart, large.TrendChart));
    m.push_back(named(kViewBarChart, large.BarChart));
    m.push_back(named(kViewGrid1, large.Grid1));
    m.push_back(held(kViewGrid2, b.Grid2));
    if (!b.Scales.isEmpty()) {
        m.push_back(held(kViewScales, b.Scales));
        if (!b.ScaleTexts.isEmpty() && b.ScaleTexts.size() <= kMostExtraBytes)
            m.back().extra.push_back({kScaleTextsField, b.ScaleTexts});
    }
    return m;
}

std::vector<platform::zip::Member> ViewMembers(const SavedViewBytes& b)
{
    auto held = [](const QByteArray& bytes) {
        return platform::zip::MadeMember{{}, [&bytes] { return bytes; }, bytes.size(), {}, {}};
    };
    const LargeViewMembers large{held(b.TrendChart), held(b.BarChart), held(b.Grid1), held(b.CircularData)};
    std::vector<platform::zip::Member> out;
    for (const platform::zip::MadeMember& m : ViewMembers(b, large))
        out.push_back({m.name, m.make()});
    return out;
}

QString ViewBytesBeyondAllowance(const SavedViewBytes& b, const ViewCounts& counts)
{
    std::map<QString, int64_t> sizes;
    for (const platform::zip::Member& m : ViewMembers(b))
        sizes[m.name] = m.data.size();
    return ViewMemberBeyondAllowance(counts, sizes);
}

namespace {

// Where the decoding takes its members from: a map of members already inflated, or an archive
// whose members are inflated one at a time when the decoding reaches them.
class MemberSource {
public:
    virtual ~MemberSource() = default;
    virtual bool has(const QString& name) const = 0;
    // The sizes of the members there are, before any is inflated.
    virtual std::map<QString, int64_t> sizes() const = 0;
    // The block `id` of the member's entry in the archive's directory; null when there is none.
    virtual QByteArray extraField(const QString& name, uint16_t id) const = 0;
    // The member's bytes; an error names the member.
    virtual ViewOpenResult take(const QString& name, QByteArray& out) = 0;
    // The member read by `read` as its bytes come (as it inflates, from an archive), never held
    // whole: an error names it, BadMember when `read` finds its bytes no valid member, Archive
    // when it does not inflate to what it declares.
    using Reader = std::function<bool(platform::ByteSource&, std::size_t)>;
    virtual ViewOpenResult readAsItComes(const QString& name, const Reader& read) = 0;
};

class MapSource final : public MemberSource {
public:
    explicit MapSource(std::map<QString, QByteArray>& m) : m_(m) {}
    bool has(const QString& name) const override { return m_.count(name) != 0; }
    std::map<QString, int64_t> sizes() const override
    {
        std::map<QString, int64_t> out;
        for (const auto& [name, bytes] : m_)
            out[name] = bytes.size();
        return out;
    }
    // Members taken from their archive come without its directory.
    QByteArray extraField(const QString&, uint16_t) const override { return {}; }
    ViewOpenResult take(const QString& name, QByteArray& out) override
    {
        out = std::move(m_[name]);
        m_[name].clear();
        return {};
    }
    ViewOpenResult readAsItComes(const QString& name, const Reader& read) override
    {
        QByteArray bytes;
        take(name, bytes);
        platform::SpanSource source({reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        if (!read(source, std::size_t(bytes.size())))
            return {ViewOpenError::BadMember, name};
        return {};
    }

private:
    std::map<QString, QByteArray>& m_;
};

class ArchiveSource final : public MemberSource {
public:
    explicit ArchiveSource(platform::zip::ArchiveReader& a) : a_(a) {}
    bool has(const QString& name) const override { return a_.has(name); }
    std::map<QString, int64_t> sizes() const override
    {
        return {a_.declared().begin(), a_.declared().end()};
    }
    QByteArray extraField(const QString& name, uint16_t id) const override { return a_.extraField(name, id); }
    ViewOpenResult take(const QString& name, QByteArray& out) override
    {
        if (a_.read(name, out) != platform::zip::ReadError::None)
            return {ViewOpenError::Archive, name};
        return {};
    }
    ViewOpenResult readAsItComes(const QString& name, const Reader& read) override
    {
        const std::unique_ptr<platform::zip::MemberStream> s = a_.stream(name);
        if (!s)
            return {ViewOpenError::Archive, name};
        const bool valid = read(*s, std::size_t(s->size()));
        // A member that inflates to other bytes than it declares is damaged, whatever its
        // reader made of the bytes that came.
        if (!s->finish())
            return {ViewOpenError::Archive, name};
        if (!valid)
            return {ViewOpenError::BadMember, name};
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

    // The view's counts first: every other member is judged by them before it is inflated.
    SavedViewContent c;
    if (ViewOpenResult r = take(kViewParams); !r.ok())
        return r;
    if (!c.Params.fromBytes(bytes) || c.Params.RecordCount < 0 || c.Params.ChannelCount < 0
        || c.Params.ChannelCount > kPenCount || c.Params.SourceChannelCount < 0
        || c.Params.SourceChannelCount > kPenCount)
        return bad(kViewParams);
    const ViewCounts counts = ViewCounts::of(c.Params);
    if (!ViewCountsHeld(counts))
        return {ViewOpenError::BeyondWindow, kViewParams};
    if (const QString beyond = ViewMemberBeyondAllowance(counts, members.sizes()); !beyond.isEmpty())
        return {ViewOpenError::Archive, beyond};

    // The charts and grids come back whole or not at all, each read as it inflates.
    c.TrendChart = std::make_unique<chart::Chart2D>(0);
    c.BarChart = std::make_unique<chart::Chart2D>(1);
    const int pens = c.Params.ChannelCount;
    std::vector<chart::SkippedSeries> rebuilt;
    if (ViewOpenResult r = members.readAsItComes(kViewTrendChart,
                                                 [&](platform::ByteSource& s, std::size_t n) {
                                                     return chart::loadChartState(
                                                         *c.TrendChart, s, n,
                                                         [pens](int type, int series) {
                                                             return rebuiltSeries(type, series, pens);
                                                         },
                                                         rebuilt);
                                                 });
        !r.ok())
        return r;
    if (ViewOpenResult r = members.readAsItComes(
            kViewBarChart,
            [&](platform::ByteSource& s, std::size_t n) { return chart::loadChartState(*c.BarChart, s, n); });
        !r.ok())
        return r;
    // Every pen the record counts has its series, outside circular display a point per record
    // (a record that is an event row of its file has a point without a value).
    if (c.TrendChart->seriesCount() < pens)
        return bad(kViewTrendChart);
    for (const chart::SkippedSeries& s : rebuilt)
        if (s.series <= pens && s.points != 0 && s.points != c.Params.RecordCount)
            return bad(kViewTrendChart);
    c.TrendChartType = c.TrendChart->chartType();
    c.TrendHasPointStyles = anyPointStyles(*c.TrendChart)
                            || std::any_of(rebuilt.begin(), rebuilt.end(),
                                           [](const chart::SkippedSeries& s) { return s.styled; });
    if (ViewOpenResult r = members.readAsItComes(
            kViewGrid1, [&](platform::ByteSource& s, std::size_t n) { return c.Grid1.Deserialize(s, n); });
        !r.ok())
        return r;
    // The data grid holds no more rows than the record counts (the event rows of a file's last
    // records may hold no values) and the columns of its channels, no fewer and no more: the
    // channels a load counts in so many columns (two a channel) are the ones the record
    // declares, so no pen's source lies beyond them.
    if (c.Grid1.MaxRows() > c.Params.RecordCount || c.Grid1.MaxCols() < 2 * c.Params.SourceChannelCount
        || recorder::GridChannels(c.Grid1.MaxCols()) != c.Params.SourceChannelCount)
        return bad(kViewGrid1);
    if (ViewOpenResult r = take(kViewGrid2); !r.ok())
        return r;
    c.Grid2State = std::move(bytes);
    bytes = QByteArray();
    if (c.Grid2State.isEmpty())
        return bad(kViewGrid2);

    // The records, each of its size and within the view it describes.
    if (!c.Params.Plausible(c.Circular()))
        return bad(kViewParams);
    // The time scroll bar's scale is the count of records the view was made of (at most 32,767):
    // a record count beyond it declares records the view does not hold. In circular display
    // nothing else counts them (its chart holds revolutions, and its data grid may end before
    // the last records, at the event rows of a file), and horizontally they would show empty.
    if (c.Params.ScrollScale != trend::ScrollScaleFor(c.Params.RecordCount))
        return bad(kViewParams);
    if (ViewOpenResult r = take(kViewChannels); !r.ok())
        return r;
    if (!ReadChannelHeader(bytes, c.Channels, cp))
        return bad(kViewChannels);
    // A block of forms that is not one this build writes is passed over as an older build does.
    if (const QByteArray forms = members.extraField(kViewChannels, kChannelFormsField); !forms.isNull())
        c.HasChannelForms = ReadChannelForms(forms, c.Channels);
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
        // Lines of the block that are no texts of an entry are passed over, as the window's
        // backup passes them over.
        if (const QByteArray texts = members.extraField(kViewScales, kScaleTextsField); !texts.isNull())
            c.Scales.takeTexts(texts);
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

// An opened archive: its members inflated one at a time as the decoding reaches them, the
// others judged by the sizes they declare.
ViewOpenResult fromArchive(platform::zip::ArchiveReader& a, const platform::zip::ReadResult& opened,
                           platform::CodePage cp, QChar sep, SavedViewContent& out)
{
    if (!opened.ok())
        return {ViewOpenError::Archive, opened.member};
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
