#pragma once
// Channel tables of a trend window: per channel slot 1..372 the display format code, tag, unit
// and colour; the reset before a load and the builders that fill the slots of one file from its
// header, per recorder family; the channel-text reader and the three colour palettes.
#include "recorder/loaders/fileimage.h"
#include "recorder/time/valueformat.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace recorder {

constexpr int kChannelSlots = 372;
constexpr int kTagWidth = 16, kUnitWidth = 8;

// Colour as the program stores it: red in the low byte, then green, then blue.
constexpr int32_t Rgb(int r, int g, int b) { return int32_t(r | g << 8 | b << 16); }

// A text in a fixed field of `width` characters: cut to its first `width`, or padded with blanks.
QString FixedText(const QString& text, int width);

struct ChannelEntry {
    int16_t FormatCode = 0; // display format (0 natural; codes of etc::FormatValueText)
    // The format the channel of this slot is written in, as its load found it: the form a pen
    // given this channel as its source takes. FormatCode is the pen's of the same number and
    // follows the pen dialog; this one stays until the next load.
    int16_t ChannelFormatCode = 0;
    // Decimals the file gives the values themselves (T5W columns of 16-bit samples: 0..4; of float
    // samples etc::kSingleDigits); etc::kPenDecimals for none: the pen's decimals round them.
    int16_t ValueDecimals = etc::kPenDecimals;
    QString Tag;            // 16 characters, blank-padded
    QString Unit;           // 8 characters, blank-padded
    int32_t Color = 0;
};

// ChannelTable of one window: slots 1..372 (a slot outside throws std::out_of_range).
class ChannelTable {
public:
    ChannelEntry& operator[](int slot) { return slots_.at(check(slot)); }
    const ChannelEntry& operator[](int slot) const { return slots_.at(check(slot)); }
    // Fixed-width assignments of the tag and unit fields.
    void SetTag(int slot, const QString& tag) { (*this)[slot].Tag = FixedText(tag, kTagWidth); }
    void SetUnit(int slot, const QString& unit) { (*this)[slot].Unit = FixedText(unit, kUnitWidth); }

private:
    static int check(int slot);
    std::array<ChannelEntry, kChannelSlots + 1> slots_; // index 0 unused
};

// QnSpanTable of one window: per slot the engineering values at raw -25000 and +25000 as texts
// and the exponent flag (format code 3 when set).
struct QnSpanTable {
    std::array<QString, kChannelSlots + 1> SpanLow, SpanHigh;
    std::array<int16_t, kChannelSlots + 1> ExponentFlag{};
};

// The pen-table fields the reset writes (index = pen 0..372; index 0 is not touched).
struct PenScaleFields {
    std::array<QString, kChannelSlots + 1>& ScaleLow;
    std::array<QString, kChannelSlots + 1>& ScaleHigh;
    std::array<int16_t, kChannelSlots + 1>& Decimals;
};

// Recorder family codes of the builders.
enum RecorderFamily : int16_t {
    FamilyZtfOld = 0, FamilyWjf = 2, FamilyT5w = 3, FamilyQn0 = 6, FamilyQn1 = 12,
    FamilyN2V = 22, FamilyN3V = 23,
};

// What the builders read besides the image.
struct ChannelTableSource {
    ChannelTableSource(const FileImage& image, QString magic) : Image(image), FileMagic(std::move(magic)) {}
    const FileImage& Image;
    QString FileMagic;                        // first four characters of the file
    std::array<int16_t, 31> QnChannelNumbers{}; // 0..30: recorder channel of each stored channel
    QStringList WjChannelNames;               // enabled WJF channels in order ("CH" + position)
    int16_t SpecialModeFlag = 0;
};

// Every slot: tag "CH<s>", empty unit, formats 0, no value decimals (the colour stays); QN span
// texts empty and flags 0; scale low text "1E+308", high "-1E+308" and decimals 0 (unset scales).
void ResetChannelTables(ChannelTable& table, QnSpanTable& qn, const PenScaleFields& pens);

// The value decimals of a slot that joined files share (`had` from the files before): the most
// decimals any of them gives; a float file's own digits keep every other's.
int16_t JoinValueDecimals(int16_t had, int16_t file);

// Tag (which = 0) or unit text of ZTF channel n from the tag and unit tables; "" on any failure.
QString ReadChannelText(const ChannelTableSource& src, int16_t n, int16_t which, int32_t tagBase,
                        int32_t unitBase);

// Fills the slots of a file's N channels from its header (by family; the three table bases are
// used by the ZTF families only). Failures of the WJF, T5W, QN and DND headers throw
// recorder::ReadError or std::out_of_range to the calling loader.
void BuildChannelTables(const ChannelTableSource& src, ChannelTable& table, QnSpanTable& qn,
                        int32_t channels, int32_t dataKind, int16_t family, int32_t slotOffset,
                        int32_t tagBase, int32_t unitBase, int32_t recordBase);
// Slots 1..N from a DND header; throws recorder::ReadError when the header cells are missing.
// `fileChannels` is the file's own count (the width of its header records) when only the first
// `channels` of them are loaded; -1: the same.
void BuildDndChannelTable(const FileImage& image, ChannelTable& table, int32_t channels, int64_t fileChannels = -1);

// The 48-entry palette (white outside 0..47), the QN palette (0..11) and the T5W palette (1..9),
// both black outside.
int32_t PaletteColor(int16_t index);
int32_t QnPaletteColor(int16_t number);
int32_t T5wPaletteColor(int16_t number);

} // namespace recorder
