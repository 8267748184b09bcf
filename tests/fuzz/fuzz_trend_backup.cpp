// The trend window's backup-file readers on arbitrary bytes: trend style, multi-scale table,
// chart header and the pending-file route of a file's first bytes.
#include "common/globals.h"
#include "trend/window/pending.h"
#include "trend/interaction/multiscale.h"
#include "trend/window/trendbackup.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    // Names are appended directly to the folder, hence the closing slash. It has to be set before
    // the files are written, since the readers are given only a number and no path.
    G.AppFolders[3] = dir.path() + QStringLiteral("/");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* name : {"TrndBak1.sys", "MultiScaleBak1.sys", "ChartHeader_1.Dat"}) {
        // Each file closes at the end of its pass, so the bytes are flushed before a reader opens
        // it.
        QFile f(G.AppFolders[3] + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    TrendStyleRecord style;
    short result = 0;
    etc::ReadTrendStyle(1, style, result);
    // A result of 0 means the style was accepted. It must then write back the leading kSize bytes
    // unchanged; bytes after them don't count.
    if (result == 0 && style.toBytes() != bytes.left(TrendStyleRecord::kSize))
        __builtin_trap();
    MultiScaleBackupRecord scales;
    etc::ReadMultiScale(1, scales, result);
    // Whatever the file holds, the restore and the panel's ticks and labels stay bounded, the
    // texts behind the record included.
    MultiScaleBackupRecord raw;
    // Parsed straight from the input, so the restore also meets records that ReadMultiScale turned
    // down.
    if (raw.fromBytes(bytes)) {
        // Static, so entries left by earlier inputs are still there when the next restore runs
        // over them.
        static MultiScaleTableRecord table;
        if (result == 0) {
            multiscale::MultiScaleRestore(table, scales, u',');
            for (int i = 1; i <= kMultiScaleEntries; ++i)
                if (table.Entries[size_t(i)].Low.size() > 64 || table.Entries[size_t(i)].High.size() > 64)
                    __builtin_trap();
        }
        multiscale::MultiScaleRestore(table, raw, u'.');
        for (int i = 1; i <= kMultiScaleEntries; ++i) {
            const MultiScaleEntry& e = table.Entries[size_t(i)];
            if (e.Divisions < 1 || e.Divisions > 10 || e.SubDivisions < 1 || e.SubDivisions > 10)
                __builtin_trap();
            // Ten divisions of ten subdivisions give 100 steps, so at most 101 ticks with both
            // ends; ten divisions give at most 11 labels.
            if (multiscale::ScaleTicks(e.Divisions, e.SubDivisions).size() > 101)
                __builtin_trap();
            if (multiscale::ScaleLabels(e, u',').size() > 11)
                __builtin_trap();
        }
        // Here result is still the one from ReadMultiScale: a backup it accepts must also pass
        // BackupUsable.
        if (result == 0 && !multiscale::BackupUsable(scales))
            __builtin_trap();
    }
    ChartHeaderRecord header;
    const int set = etc::ParseChartHeader(bytes, header);
    if (set < 0 || set > 5)
        __builtin_trap();
    (void)etc::ChartHeaderBytes(header);
    // The file still holds the input written by the loop at the top.
    const QString path = G.AppFolders[3] + QLatin1String("ChartHeader_1.Dat");
    (void)ScrollTM::DecidePendingRoute(QStringLiteral("ZTF"), {path}, 1);
    return 0;
}
