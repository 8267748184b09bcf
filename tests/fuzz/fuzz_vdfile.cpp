// Older unmasked recorder files over hostile images: header checks, columns, every whole
// record, markers and events never read outside the image, hang or throw.
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/recorderenv.h"
#include "recorder/vd/vdfile.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace recorder;
using namespace recorder::vd;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setProgramFolderLookup([] { return QStringLiteral("/nonexistent-tervo-fuzz"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FileImage img(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    VdFile f(img);
    if (f.ReadHeader(size % 2 == 0) != VdFault::None)
        return 0;
    const VdHeader& h = f.Header();
    ChannelTable table;
    std::vector<VdColumn> cols;
    bool expo = false;
    const int32_t offset = int32_t(size % 7) * 60;
    if (f.ReadColumns(offset, cols, expo, &table) == VdFault::None) {
        std::vector<uint16_t> alarms(cols.size());
        std::vector<platform::RecordCell> values(cols.size());
        for (int32_t r = 1; r <= std::min(h.WholeRecords, 4000); ++r)
            f.RecordCells(r, cols, alarms.data(), values.data());
    }
    f.Markers();
    MarkStrokeTable marks;
    marks.Reset();
    f.ReadEvents(marks, 1, 1);
    return 0;
}
