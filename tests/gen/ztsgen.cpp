/*
 * Builds device settings images in which most field values follow from their place: block, entry
 * and offset go through byteAt, wordAt, textAt or decimalAt, which a test can call again for the
 * value it expects. buildZts picks the offset table, has fillBody write the records, sets the
 * length, puts in model, key and raw bytes, and masks last. fillBody moves one shared Writer from
 * record to record; its base, block and entry must be set before a record's fields are written.
 */
#include "tests/gen/ztsgen.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "recorder/decoder/recordermask.h"

#include <QStringList>
#include <cmath>
#include <cstring>
#include <span>

namespace gen::zts {

// The values are matched to Offsets by position, so they must keep the order of its declaration.
// Differences give the block sizes: standard input starts at 242 and display at 9130, 44 channels
// of 202 bytes.
const Offsets& offsetsOf(Line line)
{
    static const Offsets standard{68, 144, 154, 242, 9130, 9834, 11424, 11464, 11504, 19952, 20040,
                                  20980, 21390, 21710, 22238, 22590, 22990, 23090, 23194,
                                  23232, 24576, 24626, 24766, 24820, 24828, 24892, 28652, 30932, 76532,
                                  76952, 76962, 77026, 119028, 125388, 125742,
                                  44, 44, 5};
    static const Offsets n3v{68, 144, 154, 410, 26266, 28314, 30324, 30364, 30404, 54980, 55068,
                             56008, 56418, 56738, 57266, 58290, 58690, 58790, 58894,
                             58932, 60276, 60326, 60466, 60520, 60528, 60592, 64352, 66632, 112232,
                             112652, 112662, 112726, 154728, 164778, 165220,
                             128, 56, 6};
    return line == Line::N3V ? n3v : standard;
}

// Adding 1 keeps a byte sentinel apart from a zeroed field, and the limit of 200 keeps it apart
// from the 0xEE fill. For bCom (2), entry 1, offset 1: 106 + 17 + 5 = 128, giving 129.
uint8_t byteAt(Block b, int entry, int offset) { return uint8_t((int(b) * 53 + entry * 17 + offset * 5) % 200 + 1); }

int16_t wordAt(Block b, int entry, int offset) { return int16_t((int(b) * 977 + entry * 131 + offset * 7) % 33000 - 3000); }

QString textAt(Block b, int entry, int offset, int chars)
{
    return QStringLiteral("%1:%2:%3").arg(int(b)).arg(entry).arg(offset).left(chars);
}

// For bInput (4), entry 0, offset 4 the value is 936 and the count 8 % 6 = 2, so the text is
// "9.36".
Decimal decimalAt(Block b, int entry, int offset)
{
    Decimal d;
    d.value = wordAt(b, entry, offset);
    d.decimals = uint8_t((int(b) + entry + offset) % 6);
    d.text = d.decimals == 0 ? QString::number(d.value)
                             : QString::number(d.value / std::pow(10.0, d.decimals), 'f', d.decimals);
    return d;
}

// Some are prefixes of what is written: account puts in PWusr12 or PWold12.3 and fillBody PWtab3a,
// so a test should search for them as parts of a text.
QStringList sentinelPasswords()
{
    return {QStringLiteral("PWnet"), QStringLiteral("PWcom"), QStringLiteral("PWtab"), QStringLiteral("PWadm"),
            QStringLiteral("PWusr"), QStringLiteral("PWold")};
}

namespace {

// Offsets given to the methods count from base, while blk and entry only feed the sentinels. The
// methods write through a raw pointer, so the image must already reach past the record.
struct Writer {
    QByteArray& img;
    int32_t base = 0;
    Block blk = bOther;
    int entry = 0;

    uint8_t* at(int32_t off) { return reinterpret_cast<uint8_t*>(img.data()) + base + off; }
    void u8(int32_t off, int v) { *at(off) = uint8_t(v); }
    void b8(int32_t off) { u8(off, byteAt(blk, entry, off)); }
    // High byte first; a negative value goes out in two's complement, -1687 as F9 69.
    void s16(int32_t off, int v)
    {
        u8(off, (v >> 8) & 0xFF);
        u8(off + 1, v & 0xFF);
    }
    void w16(int32_t off) { s16(off, wordAt(blk, entry, off)); }
    void zero(int32_t off, int32_t width) { std::memset(at(off), 0, size_t(width)); }
    // UTF-16, high byte first. Clearing the field removes the 0xEE fill behind a short text. A
    // width of 34 takes 17 units, and a text that long has no closing zero.
    void word(int32_t off, int32_t width, const QString& t)
    {
        zero(off, width);
        for (int i = 0; i < t.size() && 2 * i + 1 < width; ++i)
            s16(off + 2 * i, t[i].unicode());
    }
    void wtext(int32_t off, int32_t width) { word(off, width, textAt(blk, entry, off, width / 2)); }
    void bytes(int32_t off, int32_t width, const QString& t)
    {
        zero(off, width);
        const std::string s = platform::encode(t, platform::CodePage::Cp1252);
        std::memcpy(at(off), s.data(), std::min<size_t>(s.size(), size_t(width)));
    }
    void atext(int32_t off, int32_t width) { bytes(off, width, textAt(blk, entry, off, width)); }
    void dec(int32_t off)
    {
        const Decimal d = decimalAt(blk, entry, off);
        s16(off, d.value);
        u8(off + 2, d.decimals);
        u8(off + 3, 0);
    }
    // A value field in the exponent form: mantissa, sign and exponent from the sentinel.
    void expo(int32_t off)
    {
        // The mantissa takes bits 5 to 14, the sign bit 4, the exponent bits 0 to 3; bit 15 stays
        // clear. Entry 1 at offset 4 gives 17, 0 and 5: 544 + 5 = 549.
        const int m = (entry * 13 + off) % 1024, sign = off & 1, e = (entry + off) % 16;
        s16(off, m << 5 | sign << 4 | e);
        u8(off + 2, decimalAt(blk, entry, off).decimals);
        u8(off + 3, 0);
    }
    void dq(int32_t off) { for (int i = 0; i < 4; ++i) b8(off + i); }
    void hm(int32_t off) { u8(off, byteAt(blk, entry, off) % 24); u8(off + 1, byteAt(blk, entry, off + 1) % 60); }
};

// The fields from offset 36 on move with s: for 44 the single byte after the first two arrays is
// at 124. Writing ends at 49 + 3 * s, and the rest of the 50 + 35 * s bytes keeps the fill.
void group(Writer& w, int s)
{
    w.b8(0); w.zero(1, 1); w.wtext(2, 34);
    for (int k = 0; k < s; ++k) { w.b8(36 + k); w.b8(36 + s + k); w.b8(49 + 2 * s + k); }
    w.b8(36 + 2 * s);
    for (int e = 0; e < 4; ++e) { w.b8(37 + 2 * s + e); w.u8(41 + 2 * s + e, byteAt(bGroup, w.entry, 41 + 2 * s + e) % 50); w.b8(45 + 2 * s + e); }
}

void fileRecord(Writer& w, int mode)
{
    w.b8(0); w.b8(1); w.b8(2); w.u8(3, byteAt(bFile, w.entry, 3) % 20); w.u8(4, mode);
    w.w16(6); w.w16(8); w.u8(11, w.entry == 0 ? 0 : byteAt(bFile, w.entry, 11)); w.w16(14);
    w.b8(17); w.b8(18); w.wtext(20, 34); w.b8(54);
}

void marker(Writer& w) { w.wtext(0, 62); w.b8(62); w.b8(63); }

void plc(Writer& w)
{
    w.b8(0);
    if (w.entry == 1)
        w.zero(2, 16); // an empty text: the reader shows "----"
    else
        w.wtext(2, 16);
    w.b8(18); w.b8(19);
}

// One layout of 456 bytes for both kinds of account; the ten old passwords of 34 bytes from 116
// end it exactly. A user's byte 114 picks one of the ten authorities: user 13 has authority 3, the
// unnamed one.
void account(Writer& w, bool user)
{
    w.wtext(0, 34);
    w.word(34, 34, QStringLiteral("PW%1%2").arg(user ? QStringLiteral("usr") : QStringLiteral("adm")).arg(w.entry));
    w.wtext(68, 46);
    w.u8(114, user ? w.entry % 10 : byteAt(bAdmin, w.entry, 114));
    w.b8(115);
    for (int k = 0; k < 10; ++k)
        w.word(116 + 34 * k, 34, QStringLiteral("PWold%1.%2").arg(w.entry).arg(k));
}

void fillBody(QByteArray& img, const ZtsPlan& p, const Offsets& L)
{
    const int n = L.n, s = L.s, G = L.G;
    Writer w{img};
    auto block = [&](int32_t base, Block b, int entry = 0) -> Writer& { w.base = base; w.blk = b; w.entry = entry; return w; };

    block(L.other, bOther);
    w.b8(0); w.wtext(2, 34); w.b8(36); w.b8(37); w.b8(38); w.b8(39); w.b8(40);
    w.u8(41, p.groupsInUse < 0 ? G : p.groupsInUse);
    for (int o = 42; o <= 47; ++o) w.b8(o);
    w.w16(48); w.b8(50);

    for (int k = 0; k < 5; ++k) { block(L.com + 2 * k, bCom, k); w.u8(0, k); w.b8(1); }
    for (int i = 0; i < n; ++i) { block(L.calc + 2 * i, bCalc, i); w.u8(0, i % 6); w.b8(1); }
    for (int i = 0; i < n; ++i) {
        block(L.input + 202 * i, bInput, i);
        w.b8(0); w.b8(1); w.b8(2); w.b8(3); w.dec(4); w.dec(8); w.dec(12); w.dec(16); w.b8(20); w.b8(21);
        w.wtext(22, 98); w.wtext(120, 18); w.wtext(138, 32); w.dec(170); w.b8(174); w.b8(175); w.hm(176); w.hm(178);
    }
    for (int i = 0; i < n; ++i) {
        const auto k = p.displayKind.find(i);
        const int kind = k == p.displayKind.end() ? 0 : k->second;
        block(L.display + 16 * i, bDisplay, i);
        w.u8(0, kind);
        if (kind) { w.expo(4); w.expo(8); } else { w.dec(4); w.dec(8); }
        w.u8(13, byteAt(bDisplay, i, 13) % 50); w.b8(14); w.b8(15);
    }
    const int32_t groupSize = 50 + 35 * s;
    block(L.group0, bGroup, 0); group(w, s);
    block(L.reset, bReset); w.b8(0); w.b8(1); w.b8(2); w.hm(4); w.hm(6);
    block(L.common, bCommon);
    for (int o : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}) w.b8(o);
    for (int i = 0; i < n; ++i) {
        // Alarm values take the form of their channel's display values, so the kind is looked up
        // again. Records run four to a channel: channel index 2, level 1 is entry 9.
        const bool expoForm = p.displayKind.count(i) && p.displayKind.at(i) != 0;
        for (int l = 0; l < 4; ++l) {
            block(L.alarm + (4 * i + l) * 48, bAlarm, 4 * i + l);
            w.b8(0); w.b8(1); w.b8(2); w.b8(8); w.b8(9); w.w16(14); w.b8(16); w.b8(18);
            if (expoForm) { w.expo(4); w.expo(10); } else { w.dec(4); w.dec(10); }
        }
    }
    auto mode = [&](int g) { const auto m = p.fileMode.find(g); return m == p.fileMode.end() ? 1 : m->second; };
    block(L.file0, bFile, 0); fileRecord(w, mode(0));
    // Runs after marker(w), with the writer still on marker k, and replaces the 62-byte message;
    // the two sentinel bytes behind it remain.
    auto markerText = [&](int k) {
        if (!p.markerText.isEmpty())
            w.word(0, 62, p.markerText.arg(k));
    };
    for (int k = 0; k < 10; ++k) { block(L.marker0 + 94 * k, bMarker, k); marker(w); markerText(k); }

    block(L.network, bNetwork);
    w.dq(0); w.dq(4); w.dq(8); w.wtext(12, 66); w.wtext(78, 66); w.wtext(144, 66);
    w.word(210, 66, QStringLiteral("PWnet")); w.b8(276); w.b8(277); w.wtext(278, 66); w.wtext(344, 66);
    for (int k = 0; k < 8; ++k) {
        block(L.mailCond + 40 * k, bMailCond, k);
        w.b8(0); w.b8(1); w.b8(2); w.hm(3); w.hm(5); w.b8(7);
        block(L.mailAddress + 66 * k, bMailAddress, k); w.atext(0, 66);
        block(L.mailChannels + n * k, bMailAddress, k); w.zero(0, n);
    }
    // The loop above zeroes the channel bytes of all eight addresses, so these marks must be set
    // after it.
    block(L.mailChannels, bMailAddress, 0); w.u8(0, 1); w.u8(4, 1); w.u8(11, 1);
    block(L.mailChannels + 2 * n, bMailAddress, 2); w.u8(2, 2); w.u8(3, 1);
    block(L.communication, bCommunication);
    for (int o : {0, 66, 132, 198}) w.atext(o, 66);
    w.bytes(264, 66, QStringLiteral("PWcom"));
    w.b8(330); w.dq(331); w.dq(335); w.b8(339); w.b8(340); w.b8(342); w.u8(343, 3); w.b8(344); w.b8(345);
    for (int i = 0; i < 6; ++i) w.b8(346 + i);
    w.w16(352); w.b8(354); w.atext(355, 33); w.hm(388); w.hm(390); w.w16(392); w.w16(394);
    for (int k = 0; k < 5; ++k) { block(L.plc + 20 * k, bPlc, k); plc(w); }
    block(L.device, bDevice); w.b8(0); w.u8(54, 1); w.u8(55, p.deviceFlags);
    for (int i = 0; i < 48; ++i) w.b8(56 + i);
    block(L.keyLock, bKeyLock); w.b8(4); w.b8(5);
    block(L.passwords, bKeyLock);
    // Three tables in a row: eight entries of 66 bytes, eight more from 528, and eight of 4 bytes
    // from 1056.
    for (int k = 0; k < 8; ++k) {
        w.bytes(66 * k, 66, QStringLiteral("PWtab%1a").arg(k));
        w.bytes(528 + 66 * k, 66, QStringLiteral("PWtab%1b").arg(k));
        w.bytes(1056 + 4 * k, 4, QStringLiteral("PW%1").arg(k));
    }
    block(L.schedule, bSchedule);
    w.b8(0); w.u8(1, 24); w.u8(2, 3); w.u8(3, 15);
    for (int i = 0; i < 7; ++i) w.u8(4 + i, i == 0 || i == 2 || i == 6 ? 1 : (i == 3 ? 2 : 0));
    w.hm(11); w.u8(13, 25); w.u8(14, 12); w.u8(15, 31); w.hm(16);
    block(L.internal, bInternal);
    w.b8(0); w.b8(1); w.b8(2);
    // Seven fixed letters put optionChar at index 7, the eighth character; X gives ABCDEFGX-I3.
    w.bytes(4, 34, QStringLiteral("ABCDEFG") + QChar::fromLatin1(p.optionChar) + QStringLiteral("-I3"));
    w.atext(38, 34); w.atext(72, 18); w.atext(90, 18); w.b8(108); w.atext(110, 8);
    block(L.home, bHome); w.b8(0); w.b8(1); w.dec(2); w.dec(6); w.dec(10); w.dec(14); w.b8(18); w.b8(19); w.b8(20);
    block(L.date, bDate); w.u8(0, p.dateOrder); w.u8(1, 24); w.u8(2, 5); w.u8(3, 6); w.u8(4, 12); w.u8(5, 34); w.u8(6, 56);
    block(L.option, bOption);
    for (int k = 0; k < 16; ++k) { w.b8(2 * k); w.b8(2 * k + 1); }
    // Replaces the sentinel the loop has just put at offset 0, so it has to follow the loop.
    w.u8(0, p.optionByte);
    for (int k = 10; k < 50; ++k) { block(L.marker10 + 94 * (k - 10), bMarker, k); marker(w); markerText(k); }
    for (int k = 0; k < 5; ++k) { block(L.admin + 456 * k, bAdmin, k); account(w, false); }
    for (int k = 0; k < 100; ++k) { block(L.user + 456 * k, bUser, k); account(w, true); }
    for (int k = 0; k < 10; ++k) {
        block(L.authority + 42 * k, bAuthority, k);
        if (k == 3)
            w.zero(0, 18); // an unnamed authority: its users show its number + 1
        else
            w.wtext(0, 18);
        // The flags alternate and shift by one from entry to entry, so reading a neighbouring flag
        // or entry shows.
        for (int f = 0; f < 24; ++f) w.u8(18 + f, (k + f) % 2);
    }
    block(L.login, bLogin); w.w16(0); w.b8(2); w.b8(3); w.u8(4, 1); w.b8(5); w.w16(6); w.u8(8, 1); w.b8(9);
    for (int k = 0; k < 4; ++k) { block(L.signature + 16 * k, bSignature, k); w.atext(0, 16); }
    // Record 0 of both kinds has a block of its own near the start, hence g - 1 in the address but
    // g in the sentinels.
    for (int g = 1; g < G; ++g) {
        block(L.groups + (g - 1) * groupSize, bGroup, g); group(w, s);
        block(L.files + (g - 1) * 88, bFile, g); fileRecord(w, mode(g));
    }
    // Entries 5 to 15 continue the two lists of five: 11 of 2 bytes and 11 of 20 make the 242
    // bytes.
    if (img.size() >= L.end + kExtensionLength) {
        for (int k = 5; k < 16; ++k) {
            block(L.end + 2 * (k - 5), bCom, k); w.u8(0, k); w.b8(1);
            block(L.end + 22 + 20 * (k - 5), bPlc, k); plc(w);
        }
    }
}

} // namespace

QByteArray buildZts(const ZtsPlan& p)
{
    const Offsets& L = offsetsOf(p.line);
    const int32_t full = L.end + (p.extension ? kExtensionLength : 0);
    // The whole layout first, then cut or lengthened: a cut file holds what a longer one would.
    QByteArray img(std::max(full, L.end + kExtensionLength), char(0));
    if (p.fill) {
        std::memset(img.data() + 68, 0xEE, size_t(img.size() - 68)); // reserved stretches
        img[0] = char(1); img[1] = char(2); img[2] = char(0);
        const QByteArray head = QByteArrayLiteral("SETTINGS-HEAD");
        std::memcpy(img.data() + 8, head.constData(), size_t(head.size()));
        fillBody(img, p, L);
    }
    // Dropped before the length is applied, so a longer file ends in zeros and not in extension
    // data: a standard plan of 125800 bytes without the extension gets 58 zeros.
    if (!p.extension)
        img.truncate(L.end);
    // A length of 0 is taken as given and yields an empty image, hence the size checks in the
    // steps below.
    const int32_t length = p.length >= 0 ? p.length : full;
    if (length < img.size())
        img.truncate(length);
    else if (length > img.size())
        img.append(QByteArray(length - img.size(), char(0)));
    QByteArray model = p.model;
    if (model.isEmpty())
        model = p.line == Line::N3V ? QByteArray("N3V\0", 4) : QByteArrayLiteral("N2V ");
    for (int i = 0; i < 4 && 4 + i < img.size(); ++i)
        img[4 + i] = i < model.size() ? model[i] : char(0);
    if (img.size() > 3)
        img[3] = char(p.key);
    // Applied in order, so a later entry wins where two overlap. Bytes outside the image are
    // dropped: five bytes at offset -2 leave their last three at 0 to 2.
    for (const auto& [offset, bytes] : p.raw)
        for (int i = 0; i < bytes.size() && offset + i < img.size(); ++i)
            if (offset + i >= 0)
                img[offset + i] = bytes[i];
    // The key comes from the plan, so a raw byte at offset 3 changes the stored key but not the
    // one used here. An image of 68 bytes or fewer has no body to mask.
    if (p.masked && img.size() > 68)
        RecorderMask::applyMask(std::span<uint8_t>(reinterpret_cast<uint8_t*>(img.data()), size_t(img.size())), 68,
                                p.key, p.multiplier ? p.multiplier : RecorderMask::MaskMultiplier());
    return img;
}

bool writeZts(const QString& path, const ZtsPlan& plan) { return platform::writeFileAtomic(path, buildZts(plan)); }

} // namespace gen::zts
