// The saved-view opener on arbitrary bytes: an archive is refused or comes back with every
// record of its size and within the view it describes, and its multi-scale table, with the
// texts of its block, comes back into its window's pens as an open brings it, bounded.
#include "trend/interaction/multiscale.h"
#include "trend/window/penstore.h"
#include "trend/window/savedview.h"
#include "trend/window/trendwindowdata.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ScrollTM::SavedViewContent c;
    const ScrollTM::ViewOpenResult r = ScrollTM::ReadSavedViewBytes(bytes, platform::CodePage::Cp932, u'.', c);
    if (!r.ok())
        return 0;
    if (c.Params.ChannelCount < 0 || c.Params.ChannelCount > 372 || c.Params.RecordCount < 0
        || c.Params.RecordCount >= 3600000 || c.View.ZoomLevel < 0 || c.View.ZoomLevel > 100)
        __builtin_trap();
    if (c.HasCircularData && c.Polar.Values.size() != size_t(c.Polar.Channels + 1) * size_t(c.Polar.Turns + 1) * 360)
        __builtin_trap();
    if (c.HasScales) {
        static TrendWindowData d;
        c.Params.PutBack(d, u',');
        d.ChannelTable = c.Channels;
        ScrollTM::ValueKindsFromFormats(d);
        MultiScaleTableRecord& t = d.MultiScaleTable;
        multiscale::MultiScaleRestore(t, c.Scales, u',');
        multiscale::UnsetEntriesFromPens(t, c.Scales, d.PenSettings, u',');
        multiscale::FormEndsWithoutTexts(t, c.Scales, d.PenSettings, u',');
        for (int i = 1; i <= kMultiScaleEntries; ++i) {
            const MultiScaleEntry& e = t.Entries[size_t(i)];
            if (e.Low.size() > 64 || e.High.size() > 64
                || multiscale::ScaleLabels(e, u',', multiscale::LabelDecimalsOf(d.PenSettings, i)).size() > 11)
                __builtin_trap();
        }
    }
    return 0;
}
