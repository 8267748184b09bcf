// DND files over hostile images: the header, every whole record's stamp and cells, and the whole
// list load (the file twice, a join) never read outside the image, hang or throw.
#include "recorder/families/dndfile.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/dndload.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/recorderenv.h"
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

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setProgramFolderLookup([] { return QStringLiteral("/nonexistent-tervo-fuzz"); });
    return 0;
}

// The image is read in memory first, record by record, and then loaded from disk through the list
// loader. Header counts size the buffers and bound the loop, so nothing is decoded until
// ReadHeader reports no fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FileImage img(bytes);
    dnd::DndFile f(img);
    if (f.ReadHeader() == dnd::DndFault::None) {
        // RecordCells gets bare pointers without a length, so both buffers need one element for
        // each channel in the header.
        std::vector<uint16_t> alarms(size_t(f.Header().Channels));
        std::vector<platform::RecordCell> values(alarms.size());
        // Records count from 1. The cap keeps a header that claims a huge count from stalling the
        // run.
        for (int32_t r = 1; r <= std::min(f.Header().WholeRecords, 2000); ++r) {
            f.RecordSeconds(r);
            f.RecordCells(r, alarms.data(), values.data());
        }
        ChannelTable table;
        try {
            BuildDndChannelTable(img, table, f.Header().Channels, f.Header().FileChannels);
        } catch (const ReadError&) {
        }
    }

    // The load writes a file and reads it twice, so larger inputs stop after the in-memory part.
    if (size <= 40000) {
        const QString path = testsupport::fuzzInputFile("fuzz_dnd", "dnd", data, size);
        if (!path.isEmpty()) {
            testsupport::LoadWindow w;
            LoadDndFiles({path, path}, w.target, {});
        }
    }
    return 0;
}
