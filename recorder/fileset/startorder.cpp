/*
 * Reads the start of each file from its header and sorts the positions of the paths, not the paths
 * themselves, so that Reorder can apply one order to several parallel lists. DataFileStart chooses
 * the header reader by extension and turns a failure into nullopt. StartOrder collects these
 * starts once, before the sort, so comparing two files reads nothing from disk.
 */
#include "recorder/fileset/startorder.h"

#include "recorder/decoder/clsVDP.h"
#include "recorder/detect/filedetect.h"
#include "recorder/detect/headersource.h"
#include "recorder/detect/viewfile.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

namespace recorder::fileset {

std::optional<FileStart> DataFileStart(const QString& path)
{
    try {
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        const QString ext = etc::FileExtension3(path);
        if (ext == u"CSV" || recorder::IsSavedView(path))
            return std::nullopt;
        // A ZTF name that fails this head check is not refused; it goes on to the plain header
        // reader below.
        if (ext == u"ZTF" && clsVDP::FileHeadCheck(path, 0)) {
            clsVDP head;
            if (!head.LoadSummaryHeader(path))
                return std::nullopt;
            const double date = head.getByteTime(32, 4);
            // NaN or an infinite date cannot be turned into whole seconds.
            if (!std::isfinite(date))
                return std::nullopt;
            return FileStart{etc::DateToSeconds(date), head.getByteMill(36, 4)};
        }
        detect::FileHeader f(path);
        if (!f.open())
            return std::nullopt;
        etc::RecorderSeconds start = 0;
        int16_t msec = 0;
        int32_t interval = 0, records = 0;
        if (ext == u"DND")
            detect::SummarizeDndHeader(f, start, msec, interval, records);
        else
            detect::SummarizeDataHeader(ext, f, start, msec, interval, records);
        return FileStart{start, msec};
    } catch (const std::exception&) {
        // One unreadable file must not stop the ordering of the others.
        return std::nullopt;
    }
}

std::vector<qsizetype> StartOrder(const QStringList& paths)
{
    std::vector<qsizetype> order(size_t(paths.size()));
    // Begins as 0, 1, 2 and so on, the given order. An empty list skips the loop below, so first()
    // is not reached.
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Files of different families are never one record set: their order stays as given.
    for (const QString& p : paths)
        if (etc::FileExtension3(p) != etc::FileExtension3(paths.first()))
            return order;
    std::vector<std::optional<FileStart>> starts;
    starts.reserve(size_t(paths.size()));
    for (const QString& p : paths)
        starts.push_back(DataFileStart(p));
    // Two missing starts compare as equal, which keeps the ordering consistent for the sort.
    // Starts of none, 20 s and 10 s give positions 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const std::optional<FileStart>& x = starts[size_t(a)];
        const std::optional<FileStart>& y = starts[size_t(b)];
        if (!x || !y)
            return x.has_value() && !y.has_value();
        return *x < *y;
    });
    return order;
}

} // namespace recorder::fileset
