#pragma once
// The complete state of a chart (series data, styles, point styles, axes, labels, legend, header,
// footer, areas, markers, action maps, 3-D and background settings) in one file with a magic and
// a version. Loading checks every count and field; a damaged file changes nothing.
#include <QByteArray>
#include <QString>
#include <cstddef>

namespace platform {
class ByteSource;
}

namespace chart {

class Chart2D;

inline constexpr quint32 StateMagic = 0x48435654; // "TVCH"
// 2: the axis grids' default flag; 3: bar overlap and width; 4: the series' across-the-plot flag.
inline constexpr quint16 StateVersion = 4;

QByteArray saveChartState(const Chart2D& c);
// False (and a reason) when the bytes are not a whole, valid state of a version we read.
bool loadChartState(Chart2D& c, const QByteArray& bytes, QString* error = nullptr);
// The same read from `size` bytes of a source as they come (an archive member as it inflates),
// never held whole.
bool loadChartState(Chart2D& c, platform::ByteSource& source, std::size_t size, QString* error = nullptr);

// Files: written to a temporary name and renamed over the target.
bool saveChartStateFile(const Chart2D& c, const QString& path, QString* error = nullptr);
bool loadChartStateFile(Chart2D& c, const QString& path, QString* error = nullptr);

} // namespace chart
