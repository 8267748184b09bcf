// CSV data files over hostile bytes: the header forms, the first two lines' moments, data lines
// of any width, alarm fields and the marker section never read outside the file, hang or throw
// out of the load.
#include "recorder/csv/clsCSV.h"
#include "recorder/loaders/csvload.h"
#include "recorder/recorderenv.h"
#include "tests/support/fuzzfile.h"
#include "tests/support/loadwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

using namespace recorder;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setProgramFolderLookup([] { return QStringLiteral("/nonexistent-tervo-fuzz"); });
    setLangCellReader([](int, int row) {
        static const char* words[] = {"H", "L", "dH", "dL", "E"};
        return row >= 486 && row <= 490 ? QString::fromLatin1(words[row - 486]) : QString();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = testsupport::fuzzInputFile("fuzz_csv", "csv", data, size);
    if (path.isEmpty())
        return 0;

    clsCSV csv;
    // The members with the program's names, in the loader's order.
    csv.SetFileName(path);
    try {
        csv.FileOpenCSV();
        if (csv.GetSTimeCSV() != -1) {
            try {
                csv.GetIntervalCSV();
            } catch (const CsvError&) {
            }
            for (int c = 1; c <= csv.GetChCount() && c <= 400; ++c)
                (void)csv.GetTagName(c), (void)csv.GetUnitName(c);
        }
        while (!csv.GetDataCSV().isEmpty()) {
        }
    } catch (const CsvError&) {
    } catch (const std::out_of_range&) {
    }
    csv.AlmDataCnv(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 64))));

    // The whole load.
    testsupport::LoadTables tables;
    CsvLoadTarget t = tables.csvTarget();
    CsvLoadHooks h;
    h.AskChannelCut = [size](int) { return size % 2 == 0; };
    h.AddMarker = [](const QString&, int, const QString&, int) {};
    LoadCsvFile(csv, path, t, h);
    return 0;
}
