#pragma once
// Members of a saved view that carry the window's per-window arrays, as bytes: the channel table
// (FileHeader.sys, 11,160 bytes) and the alarm-point styles (AlmStyle.sys, 17,856 bytes). Texts are fixed fields of one byte a character in the
// recorders' code page, padded with blanks and never cut inside a double-byte character.
#include "platform/codepage.h"
#include "recorder/loaders/channeltables.h"
#include "trend/window/chartsetup/setuptypes.h"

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

constexpr int kAlarmStyleSize = 17856;

// Levels 1..6 by channels 1..372, the channel running fastest: the symbols (Integers), then the
// colours (Longs), then the sizes (Integers).
QByteArray AlarmStyleBytes(const chartsetup::AlarmPointStyleTable& table);
// False (the table untouched) unless `data` is exactly one record.
bool ReadAlarmStyle(const QByteArray& data, chartsetup::AlarmPointStyleTable& table);

} // namespace ScrollTM
