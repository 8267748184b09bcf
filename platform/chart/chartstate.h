#pragma once
// The complete state of a chart (series data, styles, point styles, axes, labels, legend, header,
// footer, areas, markers, action maps, 3-D and background settings) in one file with a magic and
// a version. Loading checks every count and field; a damaged file changes nothing.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

namespace platform {
class ByteSource;
class PieceWriter;
}

namespace chart {

class Chart2D;

inline constexpr quint32 StateMagic = 0x48435654; // "TVCH"
// 2: the axis grids' default flag; 3: bar overlap and width; 4: the series' across-the-plot flag.
inline constexpr quint16 StateVersion = 4;

QByteArray saveChartState(const Chart2D& c);
// The same bytes as pieces: the series' values stay where the chart holds them (or are read from
// their source a block at a time) until the pieces are read, so `c` must outlive the reading and
// stay unchanged through it.
platform::PieceWriter chartStatePieces(const Chart2D& c);
// False (and a reason) when the bytes are not a whole, valid state of a version we read.
bool loadChartState(Chart2D& c, const QByteArray& bytes, QString* error = nullptr);
// The same read from `size` bytes of a source as they come (an archive member as it inflates),
// never held whole.
bool loadChartState(Chart2D& c, platform::ByteSource& source, std::size_t size, QString* error = nullptr);
// A series whose points were read and checked but not kept: its number, the points it held and
// whether one of them had a style of its own.
struct SkippedSeries {
    int series = 0;
    int points = 0;
    bool styled = false;
};
// The same, leaving without points the series `skip` names by the chart type and the series
// number (a window that draws them from elsewhere); `skipped` lists them.
bool loadChartState(Chart2D& c, platform::ByteSource& source, std::size_t size,
                    const std::function<bool(int chartType, int series)>& skip, std::vector<SkippedSeries>& skipped,
                    QString* error = nullptr);

// Files: written to a temporary name and renamed over the target.
bool saveChartStateFile(const Chart2D& c, const QString& path, QString* error = nullptr);
bool loadChartStateFile(Chart2D& c, const QString& path, QString* error = nullptr);

} // namespace chart
