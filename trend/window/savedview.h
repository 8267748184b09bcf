#pragma once
// A saved view (a VDB bundle) as data: the member bytes a save packs, and an open that judges the
// archive by the sizes its members declare, then inflates and decodes them one at a time and
// checks them all before anything of a window changes.
// Window-free: the trend window fills the bytes from its controls and puts the content back.
#include "platform/chart/chart2d.h"
#include "platform/codepage.h"
#include "platform/grid/recordstore.h"
#include "platform/zip/ziparchive.h"
#include "recorder/detect/viewfile.h"
#include "recorder/loaders/channeltables.h"
#include "trend/window/chartsetup/setuptypes.h"
#include "trend/window/polardata.h"
#include "trend/window/trendbackup.h"
#include "trend/window/trendparams.h"
#include "trend/window/viewlimits.h"
#include "trend/window/viewstate.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ScrollTM {

// The members by their names in the archive.
inline const QString kViewTrendChart = QStringLiteral("chart2d1_0.oc2");
inline const QString kViewBarChart = QStringLiteral("chart2d1_1.oc2");
inline const QString kViewParams = QString::fromLatin1(recorder::kViewRecordMember);
inline const QString kViewState = QStringLiteral("SaveParaData.sys");
inline const QString kViewChannels = QStringLiteral("FileHeader.sys");
inline const QString kViewAlarmStyle = QStringLiteral("AlmStyle.sys");
inline const QString kViewGrid1 = QStringLiteral("sprd1.ss2");
inline const QString kViewGrid2 = QStringLiteral("sprd2.ss2");
inline const QString kViewCircular = QStringLiteral("crlData.sys");
// The window's multi-scale table (scale type, select flag, the entries), in the record of its
// backup file: views saved before it was added open without it.
inline const QString kViewScales = QStringLiteral("MultiScale.sys");
// The table's scale texts as it showed them (MultiScaleBackupRecord::textBytes), a block of that
// member's directory entry under this id: the record has no room for them, and an older build
// passes over the block. A view without it keeps the numbers alone.
constexpr uint16_t kScaleTextsField = 0x5354; // "TS"

// The eight members every bundle holds, in the order an open looks for them.
const QStringList& FixedViewMembers();
// Each member with the most bytes it may declare in any view: the records at their sizes, the
// rest what the largest view a window holds may need (a bundle's own counts allow less).
platform::zip::MemberCaps ViewMemberCaps();

// What a save packs, each member already encoded.
struct SavedViewBytes {
    QByteArray TrendChart, BarChart; // chart states
    QByteArray Grid1, Grid2;         // hidden data grid, readout grid
    QByteArray Params, Channels, View, AlarmStyle;
    // The channels' forms (ChannelFormBytes), a block of the channel table member's directory
    // entry; none when empty.
    QByteArray ChannelForms;
    bool Circular = false; // in circular display: crlData.sys goes in too
    QByteArray CircularData;
    QByteArray Scales; // the multi-scale table
    // Its scale texts (kScaleTextsField); none when empty or beyond what a block holds.
    QByteArray ScaleTexts;
};
// The members in the order they are written: 9, or 10 in circular display (their bytes only:
// packed as they are, they make the view an older build wrote, without the channels' forms).
std::vector<platform::zip::Member> ViewMembers(const SavedViewBytes& b);
// The members of the size of the window's values (the charts, the data grid, the circular
// values), made only when the archive packs them, one at a time, or read as it packs them from
// the sources they open; a null array or source fails the save. Their names are set here.
struct LargeViewMembers {
    platform::zip::MadeMember TrendChart, BarChart, Grid1, CircularData;
};
// The members in the order they are written: the records of `b` as they are (the channel table
// with the channels' forms in its directory entry), the large ones as `large` makes them (b's own
// large members are not used).
std::vector<platform::zip::MadeMember> ViewMembers(const SavedViewBytes& b, const LargeViewMembers& large);
// The first member that goes beyond what the counts of the view allow, by the rule an open
// judges the bundle by; empty when all hold.
QString ViewBytesBeyondAllowance(const SavedViewBytes& b, const ViewCounts& counts);

// Why an open failed: BeyondWindow is a view of more records or values than a window holds.
enum class ViewOpenError { None, Archive, MissingMember, BadMember, BeyondWindow };

// Everything a bundle holds, decoded and checked.
struct SavedViewContent {
    // The charts as loaded; a window takes them over whole (Chart2D::adoptState).
    std::unique_ptr<chart::Chart2D> TrendChart, BarChart;
    int TrendChartType = 0; // chart group 1's type of the saved trend chart (9 circular)
    bool TrendHasPointStyles = false;
    platform::RecordStore Grid1;
    QByteArray Grid2State;
    TrendParameterRecord Params;
    recorder::ChannelTable Channels;
    // The channel table carries each channel's form (the block of its member's directory entry):
    // a view of an older build has none, and its forms are to be told from what it holds.
    bool HasChannelForms = false;
    chartsetup::AlarmPointStyleTable AlarmStyle;
    ViewStateRecord View;
    // Circular display: the folded values, when the bundle carries them.
    bool Circular() const { return TrendChartType == chart::Polar; }
    bool HasCircularData = false;
    PolarDataTable Polar;
    // The multi-scale table, when the bundle carries it, with the scale texts of its block.
    bool HasScales = false;
    MultiScaleBackupRecord Scales;
};

struct ViewOpenResult {
    ViewOpenError error = ViewOpenError::None;
    QString member; // the member at fault
    bool ok() const { return error == ViewOpenError::None; }
};

// Reads and checks a bundle: only the ten member names, bare and once each, every member declaring
// no more than its cap, the eight fixed ones present; then the view's counts from its per-window
// record, within what a window holds, and every member declaring no more than those counts allow
// (viewlimits.h) before any other is inflated; each inflating to what it declares, every record
// of its size and within the view it describes, the chart and grid states whole; the circular
// values are read only in a circular view. `out` is filled only when all holds.
ViewOpenResult ReadSavedView(const QString& path, platform::CodePage cp, QChar decimalSep, SavedViewContent& out);
ViewOpenResult ReadSavedViewBytes(const QByteArray& archive, platform::CodePage cp, QChar decimalSep,
                                  SavedViewContent& out);
// The same on members already taken from an archive (judged by their sizes).
ViewOpenResult DecodeSavedView(std::map<QString, QByteArray>& members, platform::CodePage cp, QChar decimalSep,
                               SavedViewContent& out);

} // namespace ScrollTM
