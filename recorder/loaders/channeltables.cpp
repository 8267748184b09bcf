/*
 * Turns the header bytes of a recorder file into the tags, units and colours of a trend window's
 * channel slots, with one builder for each header layout. ResetChannelTables puts placeholder
 * names and unset scales into the slots; a builder then overwrites the slots its channels map to,
 * so files joined at a slot offset can share one table. Text travels as raw bytes from the image
 * through a code-page decode into blank-padded fields. ReadChannelText turns a failure into empty
 * text, while the WJF, T5W, QN and DND builders throw and may have filled some slots by then.
 */
#include "recorder/loaders/channeltables.h"

#include "platform/codepage.h"
#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace recorder {

namespace vt = platform::valuetext;

// The width counts UTF-16 units, not bytes of a code page. "CH1" at width 16 becomes CH1 and 13
// blanks, so a test for an empty field has to trim first.
QString FixedText(const QString& text, int width)
{
    return text.size() >= width ? text.left(width) : text.leftJustified(width, u' ');
}

// Slot 0 exists in the array but is refused just as 373 is, so a channel number that was never set
// cannot write into the unused entry.
int ChannelTable::check(int slot)
{
    if (slot < 1 || slot > kChannelSlots)
        throw std::out_of_range("channel slot outside 1..372");
    return slot;
}

void ResetChannelTables(ChannelTable& table, QnSpanTable& qn, const PenScaleFields& pens)
{
    // The limits start inverted, low at the largest value and high at the smallest. A pen whose
    // channel brings no value keeps this pair, which marks its scale as unset.
    const QString low = vt::generalText(1e308), high = vt::generalText(-1e308);
    for (int s = 1; s <= kChannelSlots; ++s) {
        table.SetTag(s, QStringLiteral("CH%1").arg(s));
        table.SetUnit(s, QString());
        table[s].FormatCode = 0;
        table[s].ChannelFormatCode = 0;
        // This marker means that no file has given decimals yet, so JoinValueDecimals lets the
        // first file that does give them win.
        table[s].ValueDecimals = etc::kPenDecimals;
        qn.SpanLow[size_t(s)].clear();
        qn.SpanHigh[size_t(s)].clear();
        qn.ExponentFlag[size_t(s)] = 0;
        pens.ScaleLow[size_t(s)] = low;
        pens.ScaleHigh[size_t(s)] = high;
        pens.Decimals[size_t(s)] = 0;
    }
}

int16_t JoinValueDecimals(int16_t had, int16_t file)
{
    // A side without decimals of its own yields to the other; when both have none, the marker
    // itself comes back.
    if (had == etc::kPenDecimals || file == etc::kPenDecimals)
        return had == etc::kPenDecimals ? file : had;
    if (had == etc::kSingleDigits || file == etc::kSingleDigits)
        return etc::kSingleDigits;
    // Both markers are settled above, so the maximum compares real counts only: 1 and 3 join to 3.
    return std::max(had, file);
}

namespace {

// These layouts use all 9 bytes of a unit cell where the others use 8, although the cells lie 9
// bytes apart in both. In language 3 their units are also read as UTF-8.
bool isN3Layout(const QString& magic) { return magic.startsWith(u"N3V") || magic.startsWith(u"VD3"); }

// A slot number checked against the table before anything is written.
int slotOf(int64_t s)
{
    // The test runs on the 64-bit sum of channel and offset, before the cast, so a large sum
    // cannot wrap into the valid range.
    if (s < 1 || s > kChannelSlots)
        throw std::out_of_range("channel slot outside 1..372");
    return int(s);
}

// A file offset as the readers take it; one beyond 32 bits reads as outside the image.
int32_t at32(int64_t p) { return p >= INT32_MIN && p <= INT32_MAX ? int32_t(p) : -1; }

// Text positions travel as 16-bit values: a position beyond 32767 is an overflow.
int16_t textPosition(int64_t p)
{
    if (p < -32768 || p > 32767)
        throw ReadError("text position beyond 32767");
    return int16_t(p);
}

// The bytes of a text field of n bytes at `at`, each mapped as a recorder unit character when
// `mapUnits`; false when the field leaves the image. A recorder pads its fixed text fields with
// zero bytes or with blanks. A zero byte is no character of a tag or a unit: it would show as a
// box in every header, so it is left out, as the ZTF text reader leaves it out and a saved view's
// channel header keeps none.
bool fieldBytes(const FileImage& img, int64_t at, int n, bool mapUnits, std::string& out)
{
    // A failing piece adds nothing to the output, but bytes of earlier pieces stay in it;
    // sessionText then drops the whole text.
    if (at < 0 || at > INT32_MAX || !img.has(at, n))
        return false;
    for (int i = 0; i < n; ++i) {
        const int32_t b = img.image()[size_t(at + i)];
        if (b != 0)
            out.push_back(char(mapUnits ? img.MapUnitCharacter(b) : b));
    }
    return true;
}

// Text of header fields (tag or unit, one or two pieces) in the session's code page: in a
// Japanese session a Shift-JIS pair or a half-width katakana is one character (温度, ｷﾛPa); an
// empty text when a piece leaves the image.
struct FieldPiece {
    // Offset in the image, 64 bits wide so that a sum built from header values reaches the range
    // test of fieldBytes unwrapped.
    int64_t at;
    int n;
};
QString sessionText(const FileImage& img, std::initializer_list<FieldPiece> pieces, bool mapUnits = false)
{
    // The pieces are joined as bytes and decoded once, so a two-byte character that is split
    // between two pieces still comes out whole.
    std::string raw;
    for (const FieldPiece& f : pieces)
        if (!fieldBytes(img, f.at, f.n, mapUnits, raw))
            return {};
    return platform::decode(raw, platform::recorderCodePage(langIndex()));
}

} // namespace

QString ReadChannelText(const ChannelTableSource& src, int16_t n, int16_t which, int32_t tagBase,
                        int32_t unitBase)
{
    try {
        const FileImage& img = src.Image;
        const bool tag = which == 0;
        // Channels count from 1: channel 3 has its tag at tagBase + 32 and its unit at unitBase +
        // 18.
        const int64_t at = tag ? tagBase + 16 * (int64_t(n) - 1) : unitBase + 9 * (int64_t(n) - 1);
        const int32_t width = tag ? 16 : (isN3Layout(src.FileMagic) ? 9 : 8);
        if (at < 0 || at > INT32_MAX || !img.has(at, width))
            return {};
        const int lang = langIndex();
        // The byte mapping further down would break multi-byte sequences, so UTF-8 text leaves
        // here. Units of the other layouts still take the byte path in language 3.
        if (lang == 3 && (tag || isN3Layout(src.FileMagic)))
            return img.ReadUtf8Text(at + 1, width);
        // Byte codes: a Japanese lead byte pairs with the next byte, zero codes are left out,
        // single bytes are the recorder's unit characters.
        std::string raw;
        for (int32_t i = 0; i < width; ++i) {
            const int64_t p = at + i;
            const uint8_t b = img.image()[size_t(p)];
            // These are the Shift-JIS lead bytes 0x81..0x9F and 0xE0..0xEF. Half-width katakana
            // lie between the two ranges and stay single bytes.
            if (lang == 0 && ((b >= 129 && b <= 159) || (b >= 224 && b <= 239))) {
                // The test at the top covers the cell alone; a lead byte in the last position
                // pairs with the byte after the cell.
                if (!img.has(p + 1, 1))
                    return {};
                raw.push_back(char(b));
                raw.push_back(char(img.image()[size_t(p) + 1]));
                // The second byte of a pair is skipped here, because on its own it could pass for
                // a lead byte or a plain character and would go through the unit mapping.
                ++i;
            } else if (b != 0) {
                raw.push_back(char(img.MapUnitCharacter(b)));
            }
        }
        return platform::decode(raw, platform::recorderCodePage(lang)).trimmed();
    } catch (...) {
        // Callers treat empty text as no tag or unit: buildZtf then numbers the channel or leaves
        // the unit alone.
        return {};
    }
}

namespace {

// Channels that run past the last slot are dropped without an error, whereas the other builders
// throw for a slot outside the table.
void buildZtf(const ChannelTableSource& src, ChannelTable& table, int32_t n, int32_t kind,
              int32_t offset, int32_t tagBase, int32_t unitBase, int32_t recBase)
{
    const FileImage& img = src.Image;
    for (int32_t i = 1; i <= n; ++i) {
        // Kind 4 stores a minimum and a maximum for each channel and so takes two slots. With
        // offset 10, channel 3 fills slots 15 and 16; in the other kinds it fills slot 13.
        const int64_t last = kind == 4 ? 2 * int64_t(i) + offset : int64_t(i) + offset;
        if (last > kChannelSlots)
            break; // the rest of the file's channels do not fit
        QString tag = ReadChannelText(src, int16_t(i), 0, tagBase, unitBase);
        // Noted before the tag is replaced, because for kinds 1 to 3 a numbered channel gets its
        // suffix whatever the length of its new name.
        const bool numbered = tag.trimmed().isEmpty();
        // The byte holds a number counted from 0: channel 1 reads offset 44, and a 0 there gives
        // "No1".
        if (numbered)
            tag = QStringLiteral("No%1").arg(img.ReadByteAt(43 + i) + 1);
        const QString trimmed = tag.trimmed();
        // Only tags of up to six characters take a suffix. PUMP-1 becomes PUMP-1-MIN, but PUMP-12
        // stays as it is, and for kind 4 both of its slots then carry the same tag.
        const bool shortTag = trimmed.size() <= 6;
        std::array<int, 2> dest{int(last), 0};
        int count = 1;
        if (kind == 4) {
            dest = {int(last) - 1, int(last)};
            count = 2;
            table.SetTag(dest[0], shortTag ? trimmed + QLatin1String("-MIN") : trimmed);
            table.SetTag(dest[1], shortTag ? trimmed + QLatin1String("-MAX") : trimmed);
        } else {
            static const char* const suffix[] = {"", "-AVE", "-MAX", "-MIN"};
            // The range test also guards the suffix array, which is indexed by kind only when this
            // is true.
            const bool add = kind >= 1 && kind <= 3 && (shortTag || numbered);
            table.SetTag(dest[0], add ? tag + QLatin1String(suffix[kind]) : tag);
        }
        const QString unit = ReadChannelText(src, int16_t(i), 1, tagBase, unitBase);
        // Channel records are 16 bytes long with the palette index in byte 13, so channel 2 reads
        // recBase + 29.
        const int32_t color = PaletteColor(img.ReadByteAt(at32(recBase + 16 * (int64_t(i) - 1) + 13)));
        for (int k = 0; k < count; ++k) {
            // A blank unit is not written: the slot keeps what the reset or an earlier file left
            // in it.
            if (!unit.trimmed().isEmpty())
                table.SetUnit(dest[size_t(k)], unit);
            table[dest[size_t(k)]].Color = color;
        }
    }
}

// The names come from the source's list, not from the image, and the slots start at 1 whatever
// offset the load uses. A channel beyond the list gets a blank tag.
void buildWjf(const ChannelTableSource& src, ChannelTable& table, int32_t n)
{
    for (int32_t i = 1; i <= n; ++i) {
        if (i > 80)
            throw std::out_of_range("WJF channel beyond 80");
        const int s = slotOf(i);
        table.SetTag(s, i <= src.WjChannelNames.size() ? src.WjChannelNames[i - 1] : QString());
        // Channel 1 takes palette entry 1, and channel 12 wraps round to entry 0.
        table[s].Color = PaletteColor(int16_t(i % 12));
    }
}

void buildT5w(const ChannelTableSource& src, ChannelTable& table, int32_t n, int32_t offset)
{
    const FileImage& img = src.Image;
    const int64_t table0 = img.ReadUInt32BE(4);
    // The distance between channel records is 52 bytes when the field at 2226 is below 3;
    // otherwise the file states it at table0 + 14. At a distance of 100, channel 3 starts at
    // table0 + 200.
    const int64_t m = img.ReadUInt16BE(2226) < 3 ? 52 : img.ReadUInt16BE(at32(table0 + 14));
    for (int32_t i = 1; i <= n; ++i) {
        const int s = slotOf(int64_t(i) + offset);
        const int64_t b = table0 + m * (int64_t(i) - 1);
        // The tag fills bytes 20 to 31 of the record and the unit the 12 after it. A record too
        // far into the file makes textPosition throw, which ends the whole build.
        QString tag = sessionText(img, {{textPosition(b + 20), 12}});
        if (tag.trimmed().isEmpty())
            tag = QStringLiteral("No%1").arg(img.ReadUInt16BE(at32(b + 18)));
        table.SetTag(s, tag);
        const QString unit = sessionText(img, {{textPosition(b + 32), 12}});
        if (!unit.trimmed().isEmpty())
            table.SetUnit(s, unit);
        table[s].Color = T5wPaletteColor(int16_t(img.ReadUInt16BE(at32(b + 66))));
    }
}

void buildQn(const ChannelTableSource& src, ChannelTable& table, QnSpanTable& qn, int32_t n,
             int32_t kind, int16_t family)
{
    const FileImage& img = src.Image;
    for (int32_t i = 1; i <= n; ++i) {
        // This guards the index into QnChannelNumbers, which has entries 0 to 30.
        if (i > 30)
            throw std::out_of_range("QN channel beyond 30");
        // The recorder's channel number can differ from the stored position i: header cells are
        // found by c, slots by i.
        const int64_t c = src.QnChannelNumbers[size_t(i)];
        // The blocks are 84 bytes long and start at 528 or 888, so channel 2 of the first family
        // reads its type character at 612.
        const int64_t v = 84 * (c - 1) + (family == FamilyQn0 ? 528 : 888);
        const QString type = img.ReadPlainText(at32(v), 1);
        const bool plain = type == u"0";
        // The family code doubles as a channel count, 6 or 12. Plain channels up to it take their
        // span from the 60-byte records; later ones take it from the 84-byte block even when they
        // are plain.
        const int64_t p = (i <= family && plain) ? 60 * (c - 1) + 182 : v + 2;
        const QString high = img.ReadFixedText(at32(p), 6);
        const QString low = img.ReadFixedText(at32(p + 6), 6);
        // Tag, unit and colour go by the type alone. For a plain channel 2 they lie at 272, 266
        // and 284.
        const int64_t tagAt = plain ? 60 * (c - 1) + 212 : v + 36;
        const int64_t unitAt = plain ? 60 * (c - 1) + 206 : v + 30;
        const int64_t colorAt = plain ? 60 * (c - 1) + 224 : v + 48;
        const QString tag = sessionText(img, {{tagAt, 10}});
        const QString trimmed = tag.trimmed();

        std::array<int, 2> dest{};
        int count = 1;
        if (kind == 4) {
            dest = {slotOf(2 * int64_t(i) - 1), slotOf(2 * int64_t(i))};
            count = 2;
            const QString base = trimmed.isEmpty() ? QStringLiteral("No%1").arg(c) : trimmed;
            // Ten bytes of tag and five characters of suffix stay within the 16 of the field, so
            // the suffix is not cut off.
            table.SetTag(dest[0], base + QLatin1String(" -min"));
            table.SetTag(dest[1], base + QLatin1String(" -max"));
        } else {
            dest[0] = slotOf(i);
            table.SetTag(dest[0], trimmed.isEmpty() ? QStringLiteral("CH%1").arg(c) : tag);
        }
        // The unit is stored in two parts, 6 bytes and 2 more that begin 20 bytes after the first.
        // Unlike the tag, it goes through the recorder's unit characters.
        const QString unit = sessionText(img, {{unitAt, 6}, {unitAt + 20, 2}}, true);
        const QString digit = img.ReadPlainText(at32(colorAt), 1);
        // isDigit also accepts digits of other scripts, so the comparison with '9' is needed
        // before the subtraction. One digit reaches the first ten palette entries.
        if (digit.size() != 1 || !digit[0].isDigit() || digit[0].unicode() > '9')
            throw ReadError("QN channel colour is not a number");
        const int32_t color = QnPaletteColor(int16_t(digit[0].unicode() - '0'));
        for (int k = 0; k < count; ++k) {
            const size_t s = size_t(dest[size_t(k)]);
            qn.SpanLow[s] = low;
            qn.SpanHigh[s] = high;
            // Written for other types too, as 0, so no flag of an earlier file stays in the slot.
            qn.ExponentFlag[s] = type == u"6" ? src.SpecialModeFlag : 0;
            if (!unit.trimmed().isEmpty())
                table.SetUnit(int(s), unit);
            table[int(s)].Color = color;
        }
    }
}

} // namespace

void BuildChannelTables(const ChannelTableSource& src, ChannelTable& table, QnSpanTable& qn,
                        int32_t channels, int32_t dataKind, int16_t family, int32_t slotOffset,
                        int32_t tagBase, int32_t unitBase, int32_t recordBase)
{
    // Only the ZTF families and T5W honour the slot offset; WJF and QN files fill from slot 1.
    switch (family) {
    case FamilyZtfOld:
    case FamilyN2V:
    case FamilyN3V:
        buildZtf(src, table, channels, dataKind, slotOffset, tagBase, unitBase, recordBase);
        break;
    case FamilyWjf: buildWjf(src, table, channels); break;
    case FamilyT5w: buildT5w(src, table, channels, slotOffset); break;
    case FamilyQn0:
    case FamilyQn1: buildQn(src, table, qn, channels, dataKind, family); break;
    default: break; // no channel texts for other families
    }
}

void BuildDndChannelTable(const FileImage& image, ChannelTable& table, int32_t channels, int64_t fileChannels)
{
    // The header records are as wide as the file's channels, also when fewer are loaded.
    const int64_t n = fileChannels < 0 ? channels : std::max<int64_t>(fileChannels, channels);
    // The last cell read is the unit's second half of the last channel.
    if (channels > 0 && !image.has(30 + 12 * n + 4 * (int64_t(channels) - 1), 4))
        throw ReadError("DND header shorter than its channel cells");
    for (int32_t i = 1; i <= channels; ++i) {
        const int s = slotOf(i);
        const int64_t k = 4 * (int64_t(i) - 1);
        // Each header row holds one 4-byte cell per file channel, and a tag or unit is spread over
        // two rows. With 10 file channels, channel 2 has its tag at 10 and 58 and its unit at 106
        // and 154. Using the loaded count for n instead would shift all rows after the first.
        table.SetTag(s, sessionText(image, {{6 + k, 4}, {14 + 4 * n + k, 4}}));
        table.SetUnit(s, sessionText(image, {{22 + 8 * n + k, 4}, {30 + 12 * n + k, 2}}));
        table[s].Color = PaletteColor(int16_t(i % 12));
    }
}

int32_t PaletteColor(int16_t index)
{
    static constexpr int32_t kPalette[48] = {
        Rgb(205, 50, 75),   Rgb(100, 65, 205),  Rgb(50, 150, 105),  Rgb(160, 105, 45),
        Rgb(155, 0, 205),   Rgb(255, 145, 80),  Rgb(130, 130, 165), Rgb(45, 172, 170),
        Rgb(135, 170, 80),  Rgb(220, 185, 110), Rgb(215, 130, 140), Rgb(65, 85, 155),
        Rgb(195, 195, 195), Rgb(130, 130, 130), Rgb(88, 88, 88),    Rgb(44, 76, 40),
        Rgb(0, 230, 125),   Rgb(105, 135, 140), Rgb(185, 200, 200), Rgb(100, 100, 100),
        Rgb(255, 210, 0),   Rgb(255, 50, 0),    Rgb(255, 51, 120),  Rgb(0, 102, 51),
        Rgb(0, 102, 43),    Rgb(51, 66, 23),    Rgb(102, 102, 254), Rgb(153, 102, 111),
        Rgb(204, 56, 215),  Rgb(255, 102, 23),  Rgb(0, 153, 185),   Rgb(51, 233, 75),
        Rgb(102, 66, 99),   Rgb(153, 153, 234), Rgb(204, 153, 204), Rgb(255, 90, 122),
        Rgb(0, 204, 170),   Rgb(51, 204, 3),    Rgb(102, 65, 21),   Rgb(153, 204, 55),
        Rgb(204, 204, 51),  Rgb(255, 76, 204),  Rgb(0, 255, 243),   Rgb(51, 255, 197),
        Rgb(102, 111, 28),  Rgb(153, 180, 97),  Rgb(204, 54, 67),   Rgb(255, 28, 204),
    };
    // White marks an index outside the palette, which a header byte can hold; the callers that
    // cycle by channel number stay within the first 12 entries.
    return index >= 0 && index < 48 ? kPalette[index] : Rgb(255, 255, 255);
}

int32_t QnPaletteColor(int16_t number)
{
    static constexpr int32_t kQn[12] = {
        Rgb(255, 0, 0),     Rgb(0, 0, 255),     Rgb(0, 191, 0),   Rgb(153, 102, 0),
        Rgb(153, 0, 204),   Rgb(255, 153, 51),  Rgb(192, 192, 192), Rgb(0, 255, 255),
        Rgb(153, 255, 0),   Rgb(255, 255, 0),   Rgb(255, 153, 204), Rgb(0, 0, 204),
    };
    return number >= 0 && number < 12 ? kQn[number] : Rgb(0, 0, 0);
}

int32_t T5wPaletteColor(int16_t number)
{
    static constexpr int32_t kT5w[9] = {
        Rgb(0, 128, 0),   Rgb(0, 255, 0),  Rgb(255, 128, 0), Rgb(255, 0, 0),   Rgb(180, 16, 77),
        Rgb(165, 79, 18), Rgb(58, 159, 175), Rgb(59, 52, 146), Rgb(50, 96, 178),
    };
    // Numbers count from 1 here, unlike in the other two palettes, so 0 gives black and 1 the
    // first entry.
    return number >= 1 && number <= 9 ? kT5w[number - 1] : Rgb(0, 0, 0);
}

} // namespace recorder
