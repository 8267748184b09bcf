/*
 * Turns a window's tables into the bytes of a saved view and back. The binary members carry no
 * field names or lengths, so a writer and its reader must go through the same fields in the same
 * order; a change to one needs the same change in the other. The readers build their result in a
 * local copy and hand it over as the last step, so refused data leaves the caller's table as it
 * was. The circular values are the exception in form: lines of text, read cell by cell.
 */
#include "trend/window/viewmembers.h"

#include "platform/grid/valuetext.h"
#include "platform/le.h"

#include <QLocale>
#include "platform/chart/chartdefs.h"
#include "recorder/time/valueformat.h"

#include <array>
#include <utility>

namespace ScrollTM {

namespace {

// The gap between the two ranges, 0xA0 to 0xDF, holds single-byte characters such as half-width
// katakana.
bool cp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

} // namespace

// Encodes first and then copies whole characters, because the width counts bytes. Three two-byte
// Cp932 characters in a width of 5: two are copied (4 bytes), the third would end at byte 6, so
// one blank fills the field.
std::string FixedField(const QString& text, int width, platform::CodePage cp)
{
    const std::string all = platform::encode(text, cp);
    std::string out;
    out.reserve(size_t(width));
    size_t i = 0;
    while (i < all.size()) {
        size_t n = 1;
        const auto b = static_cast<unsigned char>(all[i]);
        if (cp == platform::CodePage::Cp932 && cp932Lead(b))
            n = 2;
        else if (cp == platform::CodePage::Utf8)
            n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // The second test stops at a character whose last bytes are absent from the encoded text,
        // so a partial one is not copied.
        if (out.size() + n > size_t(width) || i + n > all.size())
            break;
        out.append(all, i, n);
        i += n;
    }
    // The loop keeps the text within the width, so this only pads.
    out.resize(size_t(width), ' ');
    return out;
}

// Reads exactly `width` bytes, with no need of a closing NUL. Double-byte text decodes to fewer
// characters than bytes, which is why it is padded again afterwards.
QString FieldText(const char* bytes, int width, platform::CodePage cp)
{
    QString t = platform::decode(std::string_view(bytes, size_t(width)), cp);
    t.replace(QChar(0), QLatin1Char(' '));
    return recorder::FixedText(t, width);
}

// Written column by column, not slot by slot: all format codes, all tags, all units, all colours.
// The colours need a second writer because the texts before them are appended straight to the byte
// array.
QByteArray ChannelHeaderBytes(const recorder::ChannelTable& table, platform::CodePage cp)
{
    platform::LeWriter w;
    for (int s = 1; s <= recorder::kChannelSlots; ++s)
        w.i16(table[s].FormatCode);
    QByteArray out(reinterpret_cast<const char*>(w.data().data()), qsizetype(w.size()));
    for (int s = 1; s <= recorder::kChannelSlots; ++s)
        out += QByteArray::fromStdString(FixedField(table[s].Tag, recorder::kTagWidth, cp));
    for (int s = 1; s <= recorder::kChannelSlots; ++s)
        out += QByteArray::fromStdString(FixedField(table[s].Unit, recorder::kUnitWidth, cp));
    platform::LeWriter longs;
    for (int s = 1; s <= recorder::kChannelSlots; ++s)
        longs.i32(table[s].Color);
    out += QByteArray(reinterpret_cast<const char*>(longs.data().data()), qsizetype(longs.size()));
    return out;
}

bool ReadChannelHeader(const QByteArray& data, recorder::ChannelTable& table, platform::CodePage cp)
{
    if (data.size() != kChannelHeaderSize)
        return false;
    // Byte offsets of the columns: 372 codes of 2 bytes end at 744, tags of 16 bytes at 6696,
    // units of 8 bytes at 9672, and colours of 4 bytes at 11160, the full size. The tag of slot 2
    // thus starts at 760. They must change together with the field widths.
    constexpr int kTags = 744, kUnits = 6696, kLongs = 9672;
    platform::LeReader r({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())});
    recorder::ChannelTable t;
    for (int s = 1; s <= recorder::kChannelSlots; ++s)
        t[s].FormatCode = r.i16();
    for (int s = 1; s <= recorder::kChannelSlots; ++s) {
        t[s].Tag = FieldText(data.constData() + kTags + (s - 1) * recorder::kTagWidth, recorder::kTagWidth, cp);
        t[s].Unit = FieldText(data.constData() + kUnits + (s - 1) * recorder::kUnitWidth, recorder::kUnitWidth, cp);
    }
    // A reader of its own, since the first one has only moved past the format codes.
    platform::LeReader longs({reinterpret_cast<const uint8_t*>(data.constData()) + kLongs, size_t(4 * recorder::kChannelSlots)});
    for (int s = 1; s <= recorder::kChannelSlots; ++s)
        t[s].Color = longs.i32();
    // Replaces the whole table, including the fields this record does not carry. ReadChannelForms
    // must therefore run after this, or the forms it set are lost.
    table = t;
    return true;
}

QByteArray ChannelFormBytes(const recorder::ChannelTable& table)
{
    platform::LeWriter w;
    for (int s = 1; s <= recorder::kChannelSlots; ++s) {
        w.i16(table[s].ChannelFormatCode);
        w.i16(table[s].ValueDecimals);
    }
    return QByteArray(reinterpret_cast<const char*>(w.data().data()), qsizetype(w.size()));
}

bool ReadChannelForms(const QByteArray& data, recorder::ChannelTable& table)
{
    if (data.size() != kChannelFormsSize)
        return false;
    platform::LeReader r({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())});
    // Holds the forms until every slot has passed, so a bad value in the last slot changes
    // nothing. Element 0 is unused and keeps the index equal to the slot.
    std::array<std::pair<int16_t, int16_t>, recorder::kChannelSlots + 1> forms{};
    for (int s = 1; s <= recorder::kChannelSlots; ++s) {
        const int16_t code = r.i16(), decimals = r.i16();
        if (code < 0 || decimals < etc::kSingleDigits || decimals > 4)
            return false;
        forms[size_t(s)] = {code, decimals};
    }
    // Only these two fields are set; tags, units and colours already in the table stay.
    for (int s = 1; s <= recorder::kChannelSlots; ++s) {
        table[s].ChannelFormatCode = forms[size_t(s)].first;
        table[s].ValueDecimals = forms[size_t(s)].second;
    }
    return true;
}

// Three blocks of 6 × 372 = 2232 cells: symbols take 4464 bytes, colours 8928 and sizes 4464,
// together 17856. The colours start at byte 4464 and the sizes at 13392.
QByteArray AlarmStyleBytes(const chartsetup::AlarmPointStyleTable& table)
{
    constexpr int levels = chartsetup::kAlarmStyleLevels, channels = recorder::kChannelSlots;
    platform::LeWriter w;
    for (int L = 1; L <= levels; ++L)
        for (int c = 1; c <= channels; ++c)
            w.i16(table.at(L, c).Symbol);
    for (int L = 1; L <= levels; ++L)
        for (int c = 1; c <= channels; ++c)
            w.i32(table.at(L, c).Color);
    for (int L = 1; L <= levels; ++L)
        for (int c = 1; c <= channels; ++c)
            w.i16(table.at(L, c).Size);
    return QByteArray(reinterpret_cast<const char*>(w.data().data()), qsizetype(w.size()));
}

bool ReadAlarmStyle(const QByteArray& data, chartsetup::AlarmPointStyleTable& table)
{
    if (data.size() != kAlarmStyleSize)
        return false;
    constexpr int levels = chartsetup::kAlarmStyleLevels, channels = recorder::kChannelSlots;
    platform::LeReader r({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())});
    // Starts from the caller's table, so whatever the record does not carry is kept.
    chartsetup::AlarmPointStyleTable t = table;
    for (int L = 1; L <= levels; ++L)
        for (int c = 1; c <= channels; ++c)
            t.at(L, c).Symbol = r.i16();
    for (int L = 1; L <= levels; ++L)
        for (int c = 1; c <= channels; ++c)
            t.at(L, c).Color = r.i32();
    for (int L = 1; L <= levels; ++L)
        for (int c = 1; c <= channels; ++c)
            t.at(L, c).Size = r.i16();
    table = t;
    return true;
}

QByteArray CircularDataBytes(const PolarDataTable& pd, int32_t records)
{
    QByteArray out;
    // Records past the last revolution held are left out: 1000 records with 2 revolutions of 360
    // give 720 lines. The product is taken in 64 bits so that it cannot overflow.
    const int32_t last = std::min<int64_t>(records, int64_t(pd.Turns) * kTurnPositions);
    for (int32_t r = 1; r <= last; ++r) {
        // Both parts count from 1: record 360 is position 360 of revolution 1, record 361 position
        // 1 of revolution 2.
        const int32_t t = (r - 1) / kTurnPositions + 1, k = (r - 1) % kTurnPositions + 1;
        for (int32_t c = 1; c <= pd.Channels; ++c) {
            if (c > 1)
                out += '\t';
            const double v = pd.At(c, t, k);
            // The shortest text that reads back as the very same number.
            out += chart::isHole(v) ? QByteArrayLiteral("NoData") : QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
        }
        out += '\n';
    }
    return out;
}

bool ReadCircularData(const QByteArray& data, int32_t channels, int32_t turns, PolarDataTable& pd, QChar sep)
{
    if (channels < 0 || turns < 0)
        return false;
    PolarDataTable t;
    t.Allocate(channels, turns);
    for (int32_t c = 1; c <= channels; ++c) // channel 0 and revolution 0 stay unused zeros
        for (int32_t turn = 1; turn <= turns; ++turn)
            std::fill(t.Turn(c, turn), t.Turn(c, turn) + kTurnPositions, chart::Hole);
    // Lines beyond this count are left unread and do not make the grid fail.
    const int64_t rows = int64_t(turns) * kTurnPositions;
    int64_t r = 0;
    qsizetype at = 0;
    while (at < data.size() && r < rows) {
        qsizetype end = data.indexOf('\n', at);
        // A last line without a line feed still counts.
        if (end < 0)
            end = data.size();
        const QByteArray line = data.mid(at, end - at);
        at = end + 1;
        ++r;
        const int32_t turn = int32_t((r - 1) / kTurnPositions + 1), k = int32_t((r - 1) % kTurnPositions + 1);
        const QList<QByteArray> cells = line.split('\t');
        // Splitting an empty line gives one empty cell, which would be one too many for a grid of
        // 0 channels; that case is let through. A line with fewer cells than channels is accepted
        // and leaves holes.
        if (cells.size() > channels && !(channels == 0 && line.isEmpty()))
            return false;
        for (qsizetype c = 0; c < cells.size() && c < channels; ++c) {
            const QByteArray cell = cells[c].trimmed();
            // Set first, so a "NoData" cell skips the number parser and is stored as a hole.
            double v = chart::Hole;
            if (cell != "NoData" && !platform::valuetext::parseNumber(QString::fromLatin1(cell), v, sep))
                return false;
            t.At(int32_t(c + 1), turn, k) = v;
        }
    }
    pd = std::move(t);
    return true;
}

} // namespace ScrollTM
