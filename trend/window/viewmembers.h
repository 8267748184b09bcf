#pragma once
// Members of a saved view that carry the window's per-window arrays, as bytes: the channel table
// (FileHeader.sys, 11,160 bytes) and the alarm-point styles (AlmStyle.sys, 17,856 bytes). Texts are fixed fields of one byte a character in the
// recorders' code page, padded with blanks and never cut inside a double-byte character.
#include "platform/codepage.h"
#include "recorder/loaders/channeltables.h"
#include "trend/window/chartsetup/setuptypes.h"
#include "trend/window/polardata.h"

#include <QByteArray>
#include <string>

namespace ScrollTM {

constexpr int kChannelHeaderSize = 11160;

// `text` in `width` bytes of code page `cp`: cut before a character that would not fit whole,
// padded with blanks.
std::string FixedField(const QString& text, int width, platform::CodePage cp);
// A fixed field read back: NUL characters become blanks, padded to `width` characters.
QString FieldText(const char* bytes, int width, platform::CodePage cp);

QByteArray ChannelHeaderBytes(const recorder::ChannelTable& table, platform::CodePage cp);
// False (the table untouched) unless `data` is exactly one record.
bool ReadChannelHeader(const QByteArray& data, recorder::ChannelTable& table, platform::CodePage cp);

// The form each channel is written in (its slot's ChannelFormatCode and ValueDecimals, as its load
// found them), slots 1..372 each two Integers: a block of the channel table member's entry in the
// archive's directory under this id. The member's record has no room for it; an older build passes
// over the block, and a view without it leaves the forms to be told by the view's values.
constexpr uint16_t kChannelFormsField = 0x4654; // "TF"
constexpr int kChannelFormsSize = 4 * recorder::kChannelSlots;
QByteArray ChannelFormBytes(const recorder::ChannelTable& table);
// False (the table untouched) unless `data` is exactly the block, every format code 0 or more and
// every ValueDecimals one a load gives (etc::kSingleDigits, etc::kPenDecimals, 0..4).
bool ReadChannelForms(const QByteArray& data, recorder::ChannelTable& table);

constexpr int kAlarmStyleSize = 17856;

// Levels 1..6 by channels 1..372, the channel running fastest: the symbols (Integers), then the
// colours (Longs), then the sizes (Integers).
QByteArray AlarmStyleBytes(const chartsetup::AlarmPointStyleTable& table);
// False (the table untouched) unless `data` is exactly one record.
bool ReadAlarmStyle(const QByteArray& data, chartsetup::AlarmPointStyleTable& table);

// The circular display's values as a grid of text (crlData.sys): a line per record, the channels'
// cells separated by TAB, each the shortest text of its value that reads back exactly (a point
// before the fraction), or "NoData" for a hole. Records 1..`records` of revolutions 1..pd.Turns.
QByteArray CircularDataBytes(const PolarDataTable& pd, int32_t records);
// Rebuilds `pd` for `channels` channels and `turns` revolutions from the grid; records the grid
// does not hold are holes. False (pd untouched) when a cell is neither "NoData" nor a number
// (read with a point or `decimalSep`) or a line holds more cells than channels.
bool ReadCircularData(const QByteArray& data, int32_t channels, int32_t turns, PolarDataTable& pd,
                      QChar decimalSep = u'.');

} // namespace ScrollTM
