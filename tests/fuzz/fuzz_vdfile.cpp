// Older unmasked recorder files over hostile images: header checks, columns, every whole
// record, markers and events never read outside the image, hang or throw.
#include "recorder/loaders/binaryload.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/recorderenv.h"
#include "recorder/vd/vdfile.h"
#include "tests/support/fuzzfile.h"
#include "tests/support/loadwindow.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

    // The whole load of the file twice (a join, or a second instrument's columns).
    if (int64_t(h.WholeRecords) * std::min(h.Columns, 744) <= 20000 && h.EventCount <= 2000) {
        const QString path = testsupport::fuzzInputFile("fuzz_vdfile", "vd2", data, size);
        if (!path.isEmpty()) {
            testsupport::LoadWindow w;
            w.channels = table; // the load starts from the columns' table read above
            BinaryLoadHooks hooks;
            hooks.AddMarker = [](const vd::VdMarker& m) { vd::GeneralDateText(m.Date); };
            LoadBinaryFileList({path, path}, w.target, hooks);
        }
    }
    return 0;
}
