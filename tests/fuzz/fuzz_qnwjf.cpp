// QN family, WJF, T5W and QN event files over hostile images: header checks, every whole record, the
// event reading and the whole list load never read outside the image, hang or throw.
#include "recorder/families/hg5.h"
#include "recorder/families/qnfile.h"
#include "recorder/families/t5wfile.h"
#include "recorder/families/wjfile.h"
#include "recorder/loaders/binaryload.h"
#include "recorder/loaders/channeltables.h"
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

// The input takes two routes. A copy, its magic forced to a known family where needed, goes to
// that family's reader for header and records; the untouched bytes then go to the event reader,
// the start-time reader and the list load.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A known magic keeps its family; any other image is read as the family its last byte picks.
    int pick = size ? data[size - 1] % 4 : 0;
    // QN1 must be tested before QN, which is its prefix and would claim those images too. With no
    // known magic the last byte decides: 6 gives 6 % 4 = 2, so the image starts with WJ30. Inputs
    // under four bytes are not rewritten but still go to the picked reader.
    if (bytes.startsWith("HG5"))
        pick = 3;
    else if (bytes.startsWith("WJ"))
        pick = 2;
    else if (bytes.startsWith("QN1"))
        pick = 1;
    else if (bytes.startsWith("QN"))
        pick = 0;
    else if (size >= 4)
        bytes.replace(0, 4, pick == 0 ? "QN01" : pick == 1 ? "QN11" : pick == 2 ? "WJ30" : "HG5 ");
    FileImage img(bytes);
    platform::RecordStore store;
    if (pick < 2) {
        qn::QnFile f(img);
        if (f.ReadHeader(true) == qn::QnFault::None) {
            QnSpanTable spans;
            // The spans mix both settings: 1 has a high limit only, 2 has neither, 3 has a high
            // limit and the exponent flag, and 6 has the flag only.
            for (int q = 1; q <= 60; ++q) {
                spans.SpanLow[size_t(q)] = QStringLiteral("-1.5");
                spans.SpanHigh[size_t(q)] = q % 2 ? QStringLiteral("100.00") : QString();
                spans.ExponentFlag[size_t(q)] = q % 3 == 0 ? -1 : 0;
            }
            const auto cols = f.Columns(spans, nullptr);
            // The column list sets the buffer length, since RecordCells writes through bare
            // pointers; the same list must be passed to it.
            std::vector<uint16_t> alarms(cols.size());
            std::vector<platform::RecordCell> values(cols.size());
            for (int32_t r = 1; r <= std::min(f.Header().WholeRecords, 2000); ++r)
                f.RecordCells(r, cols, store, alarms.data(), values.data());
        }
    } else if (pick == 3) {
        t5w::T5wFile f(img);
        if (f.ReadHeader(true) == t5w::T5wFault::None) {
            // Sized by the loaded columns, which is what this reader's RecordCells fills.
            std::vector<uint16_t> alarms(size_t(f.LoadedColumns()));
            std::vector<platform::RecordCell> values(alarms.size());
            for (int32_t r = 1; r <= std::min(f.Header().WholeRecords, 2000); ++r)
                f.RecordCells(r, alarms.data(), values.data());
        }
    } else {
        wj::WjChannelMap map;
        wj::WjFile f(img);
        if (f.ReadHeader(map, true) == wj::WjFault::None) {
            std::vector<uint16_t> alarms(size_t(f.Header().ChannelCount));
            std::vector<platform::RecordCell> values(alarms.size());
            for (int32_t r = 1; r <= std::min(f.Header().WholeRecords, 2000); ++r)
                f.RecordCells(r, alarms.data(), values.data());
        }
    }
    // These two readers get the original input, not the copy whose magic may have been replaced.
    qn::ReadQnEventFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    hg5::GetHg5StartMsec(FileImage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));

    // The whole load of the file twice (a join), with itself as its event file.
    if (size <= 40000) {
        const QString path = testsupport::fuzzInputFile("fuzz_qnwjf", "bin", data, size);
        if (!path.isEmpty()) {
            testsupport::LoadWindow w;
            BinaryLoadHooks hooks;
            hooks.JoinedFiles = {path};
            // Formatting each marker's date takes dates read from hostile bytes through the text
            // conversion as well.
            hooks.AddMarker = [](const vd::VdMarker& m) { vd::GeneralDateText(m.Date); };
            // Only a failed allocation is tolerated here; any other exception leaves the function
            // and counts as a crash.
            try {
                LoadBinaryFileList({path, path}, w.target, hooks);
            } catch (const std::bad_alloc&) {
            }
        }
    }
    return 0;
}
