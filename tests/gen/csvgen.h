#pragma once
// Writer of the recorders' comma-separated data files for tests and benchmarks: the tagged or
// plain header, data lines with optional tenths, value fields (numbers or status words), alarm
// fields of "AL<level><kind word>" words and a marker section; lines ended by CR LF, CR or LF;
// texts in a chosen code page.
#include "platform/codepage.h"
#include "recorder/time/timebase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

struct CsvMarkerPlan {
    etc::RecorderSeconds time = 0;
    int tenths = -1; // -1: no fraction written
    QString text;
};

struct CsvPlan {
    bool tagged = true;        // field 0 of the header holds the date title
    bool alarmColumns = true;  // tagged header: one "AL" column a channel after the channels
    QStringList tags;          // one a channel
    QStringList units;         // tagged header: written between brackets
    int32_t records = 0;
    etc::RecorderSeconds start = 0;
    int startTenths = -1;      // -1: no fraction on the data lines
    int32_t intervalMs = 1000; // the time step between data lines
    QByteArray eol = "\r\n";
    platform::CodePage codePage = platform::CodePage::Cp1252;
    // Value field of record r, channel c (0-based): a number text or a status word.
    std::function<QString(int32_t r, int32_t c)> valueFn;
    // Alarm field of record r, channel c: "" or words such as "AL1H AL3dH".
    std::function<QString(int32_t r, int32_t c)> alarmFn;
    bool markerSection = false;
    std::vector<CsvMarkerPlan> markers;
    // Kind words as the program's language table has them (texts 485..489).
    static QString kindWord(int kind);

    CsvPlan& setChannels(int n, const QString& unit = QStringLiteral("degC"));
    CsvPlan& setStart(int y, int mo, int d, int h, int mi, int s, int tenths = -1);
};

// The data line's date and time fields of record r ("YYYY/MM/DD", "hh:mm:ss[.t]").
QString csvMoment(const CsvPlan& p, int32_t r);
QByteArray buildCsv(const CsvPlan& p);
bool writeCsv(const QString& path, const CsvPlan& p);

// A sine sample text with `decimals` decimals, the channel's phase shifted.
QString csvSine(int32_t r, int32_t c, int decimals);

} // namespace gen
