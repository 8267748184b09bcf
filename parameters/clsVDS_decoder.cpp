#include "parameters/clsVDS_decoder.h"

#include "common/language.h"
#include "parameters/paramtexts.h"

#include <QStringList>

clsVDS::Decoder::Decoder(clsVDS& target, const std::vector<uint8_t>& image, int32_t zeroFrom)
    : o_(target), r_(image, platform::recorderCodePage(LangIndex), &vdstexts::paramText)
{
    if (zeroFrom >= 0)
        r_.ReadZerosFrom(zeroFrom);
}

QString clsVDS::Decoder::code(int32_t table)
{
    // A code past the point where the file stopped has no text, as a field never decoded.
    if (r_.Zeroed(pos_, 1)) {
        skip(1);
        return {};
    }
    return o_.getStr(r_.ReadValue(pos_, 1), table);
}
int32_t clsVDS::Decoder::byte() { return r_.ReadValue(pos_, 1); }
QString clsVDS::Decoder::byteText() { return QString::number(byte()); }
void clsVDS::Decoder::skip(int32_t width) { r_.ReadValue(pos_, width); }

void clsVDS::Decoder::run()
{
    displayKinds_.assign(size_t(o_.InputCHCount), 0);
    pos_ = 0;
    head();
    otherBlock();
    firstHalf();
    secondHalf();
    trailer();
}

void clsVDS::Decoder::head()
{
    o_.display_[0] = byteText();
    o_.display_[1] = byteText();
    o_.display_[2] = code(0);
    o_.display_[3] = byteText();
    o_.display_[4] = r_.ReadByteText(pos_, 4);
    o_.display_[5] = r_.ReadByteText(pos_, 32);
    skip(28);
}

void clsVDS::Decoder::otherBlock()
{
    auto& f = o_.other_;
    f[0] = code(1);
    skip(1);
    f[1] = r_.ReadWordText(pos_, 34);
    f[2] = byteText();
    f[3] = byteText();
    f[4] = code(2);
    f[5] = code(3);
    f[6] = byteText();
    f[7] = byteText();
    f[8] = code(4);
    f[9] = code(6);
    f[10] = code(5);
    f[11] = code(7);
    f[12] = code(8);
    f[13] = code(9);
    f[14] = r_.ReadTime(pos_);
    f[15] = byteText();
    skip(1);
    skip(24);
}

QString clsVDS::Decoder::hourMinute()
{
    const int32_t h = byte();
    const int32_t m = byte();
    return VdsReader::FormatHourMinute(h, m);
}

void clsVDS::Decoder::comEntry(size_t k)
{
    const int32_t c = byte();
    o_.com2Up_[k][0] = o_.getStr(c, 10);
    o_.com2Lo_[k][0] = o_.getStr(c, 11);
    const QString b = byteText();
    o_.com2Up_[k][1] = b;
    o_.com2Lo_[k][1] = b;
}

void clsVDS::Decoder::displayGroup(DisplayGroup& g)
{
    const int32_t s = o_.GroupCHCount;
    g.f0 = byteText();
    skip(1);
    g.f1 = r_.ReadWordText(pos_, 34);
    for (int32_t k = 0; k < s; ++k)
        g.slot2[size_t(k)] = code(21);
    for (int32_t k = 0; k < s; ++k)
        g.slot3[size_t(k)] = code(22);
    g.f4 = code(23);
    for (auto& e : g.line5)
        e = code(24);
    for (auto& e : g.line6)
        e = QString::number(code(25).toLongLong());
    for (auto& e : g.line7)
        e = code(26);
    for (int32_t k = 0; k < s; ++k)
        g.slot8[size_t(k)] = code(27);
    skip(32 * s);
    skip(1);
}

void clsVDS::Decoder::fileRecord(std::array<QString, 13>& f)
{
    f[0] = byteText();
    f[1] = code(44);
    f[2] = code(45);
    f[3] = code(46);
    f[4] = code(47);
    skip(1);
    f[5] = QString::number(r_.ReadValue(pos_, 2));
    f[6] = QString::number(r_.ReadValue(pos_, 2));
    skip(1);
    const int32_t c = byte();
    f[7] = c == 0 ? f[4] : o_.getStr(c, 48);
    skip(2);
    f[8] = QString::number(r_.ReadValue(pos_, 2));
    skip(1);
    f[9] = code(50);
    f[10] = code(51);
    skip(1);
    f[11] = r_.ReadWordText(pos_, 34);
    f[12] = code(49);
    skip(1);
    skip(32);
}

void clsVDS::Decoder::marker(std::array<QString, 3>& m)
{
    m[0] = r_.ReadWordText(pos_, 62);
    m[1] = code(52);
    m[2] = QString::number(byte() + 1);
    skip(30);
}

void clsVDS::Decoder::plc(std::array<QString, 4>& p)
{
    p[0] = byteText();
    skip(1);
    const QString t = r_.ReadWordText(pos_, 16);
    p[1] = t.isEmpty() ? QStringLiteral("----") : t;
    p[2] = byteText();
    p[3] = byteText();
}

void clsVDS::Decoder::account(Account& a)
{
    a.id = r_.ReadWordText(pos_, 34);
    r_.Skip(pos_, 34); // the password is never decoded
    a.name = r_.ReadWordText(pos_, 46);
    a.authority = byte();
    a.sel4 = code(70);
    r_.Skip(pos_, 340); // ten old passwords
}

void clsVDS::Decoder::firstHalf()
{
    const auto n = size_t(o_.InputCHCount);
    for (size_t k = 0; k < 5; ++k)
        comEntry(k);
    for (size_t i = 0; i < n; ++i) {
        o_.bldCH_[i][0] = code(12);
        o_.bldCH_[i][1] = QString::number(byte() + 1);
    }
    for (size_t i = 0; i < n; ++i) {
        auto& f = o_.inputCH_[i];
        f[0] = byteText();
        f[1] = code(18);
        f[2] = code(13);
        f[3] = code(14);
        for (int k = 4; k <= 7; ++k)
            f[size_t(k)] = r_.ReadDecimal(pos_);
        f[8] = code(15);
        f[9] = code(16);
        f[10] = r_.ReadWordText(pos_, 98);
        f[11] = r_.ReadWordText(pos_, 18);
        f[12] = r_.ReadWordText(pos_, 32);
        f[13] = r_.ReadDecimal(pos_);
        f[14] = code(28);
        f[15] = code(17);
        f[16] = hourMinute();
        f[19] = hourMinute();
        skip(22);
    }
    for (size_t i = 0; i < n; ++i) {
        auto& f = o_.dispCH_[i];
        const int32_t kind = byte();
        displayKinds_[i] = kind;
        f[0] = o_.getStr(kind, 19);
        skip(3);
        f[1] = r_.ReadScaledValue(pos_, kind);
        f[2] = r_.ReadScaledValue(pos_, kind);
        skip(1);
        f[4] = QString::number(code(20).toLongLong());
        const int32_t v = byte();
        f[3] = QString::number(v / 4 + 1);
        f[5] = QString::number(v % 4 + 1);
        f[6] = byteText();
    }
    displayGroup(o_.dispGr_[0]);

    auto& r = o_.calReset_;
    r[0] = code(28);
    r[1] = code(17);
    r[2] = code(29);
    skip(1);
    r[3] = hourMinute();
    r[6] = hourMinute();
    skip(32);

    auto& c = o_.dispCmn_;
    c[0] = code(31);
    c[1] = code(32);
    c[2] = code(33);
    c[3] = code(34);
    c[4] = byteText();
    skip(1);
    c[5] = code(30);
    c[6] = code(39);
    c[7] = code(35);
    c[8] = byteText();
    c[9] = code(36);
    c[10] = code(37);
    c[11] = code(38);
    c[12] = code(40);
    skip(26);

    for (size_t i = 0; i < n; ++i) {
        for (auto& a : o_.alarm_[i]) {
            a[0] = code(41);
            a[1] = byteText();
            a[2] = code(42);
            skip(1);
            a[3] = r_.ReadScaledValue(pos_, displayKinds_[i]);
            a[4] = byteText();
            a[5] = byteText();
            a[6] = r_.ReadScaledValue(pos_, displayKinds_[i]);
            a[7] = QString::number(r_.ReadValue(pos_, 2));
            a[8] = byteText();
            skip(1);
            a[9] = byteText();
            skip(29);
        }
    }
    fileRecord(o_.file_[0]);
    for (size_t k = 0; k < 10; ++k)
        marker(o_.message_[k]);
}

void clsVDS::Decoder::secondHalf()
{
    const int32_t n = o_.InputCHCount;
    auto& c = o_.com_;
    c[0] = r_.ReadDottedQuad(pos_);
    c[1] = r_.ReadDottedQuad(pos_);
    c[2] = r_.ReadDottedQuad(pos_);
    c[3] = r_.ReadWordText(pos_, 66);
    c[4] = r_.ReadWordText(pos_, 66);
    c[5] = r_.ReadWordText(pos_, 66);
    r_.Skip(pos_, 66); // selector 6: a password
    c[7] = code(53);
    c[8] = code(54);
    c[9] = r_.ReadWordText(pos_, 66);
    c[10] = r_.ReadWordText(pos_, 66);

    for (auto& m : o_.mailCond_) {
        m[0] = code(55);
        m[1] = code(56);
        m[2] = code(57);
        m[3] = hourMinute();
        m[6] = hourMinute();
        m[9] = VdsReader::BitNumbersText(byte());
        skip(32);
    }
    for (auto& a : o_.mailAddress_)
        a = r_.ReadByteText(pos_, 66);
    for (auto& list : o_.mailChannels_) {
        QStringList channels;
        for (int32_t i = 0; i < n; ++i)
            if (byte() == 1)
                channels << QString::number(i + 1);
        list = channels.join(QLatin1Char(','));
    }

    for (int k = 13; k <= 16; ++k)
        c[size_t(k)] = r_.ReadByteText(pos_, 66);
    r_.Skip(pos_, 66); // selector 17: a password
    c[18] = code(58);
    c[19] = r_.ReadDottedQuad(pos_);
    c[20] = r_.ReadDottedQuad(pos_);
    c[21] = code(59);
    c[22] = code(64);
    skip(1);
    c[23] = code(60);
    c[24] = code(61);
    c[25] = code(62);
    c[26] = byteText();
    c[27] = r_.ReadHexText(pos_, 6);
    c[28] = QString::number(r_.ReadValue(pos_, 2));
    c[29] = code(63);
    c[30] = r_.ReadByteText(pos_, 33);
    c[31] = hourMinute();
    c[34] = hourMinute();
    c[37] = QString::number(r_.ReadValue(pos_, 2));
    c[38] = QString::number(r_.ReadValue(pos_, 2));
    skip(4);

    for (size_t k = 0; k < 5; ++k)
        plc(o_.plc_[k]);

    c[39] = code(65);
    skip(53);
    c[40] = code(74);
    const int32_t flags = byte();
    for (size_t k = 0; k < 8; ++k)
        o_.deviceFlag_[k] = QString::number((flags >> k) & 1);
    for (auto& h : o_.deviceHex_)
        h = r_.ReadHexText(pos_, 6);

    skip(4);
    o_.keyLock_[0] = byteText();
    o_.keyLock_[1] = byteText();
    skip(32);

    // Password table, stored field by field: moved over, never decoded.
    r_.Skip(pos_, 8 * 66);
    r_.Skip(pos_, 8 * 66);
    r_.Skip(pos_, 8 * 4);
    skip(256);

    auto& s = o_.schedule_;
    s[0] = code(68);
    o_.scheduleDates_[0] = rawDate();
    s[3] = r_.ReadWeekdays(pos_);
    s[2] = hourMinute();
    o_.scheduleDates_[1] = rawDate();
    s[5] = hourMinute();
    skip(32);

    auto& in = o_.internal_;
    in[0] = byteText();
    in[1] = byteText();
    in[2] = byteText();
    skip(1);
    in[3] = r_.ReadByteText(pos_, 34);
    in[4] = r_.ReadByteText(pos_, 34);
    in[5] = r_.ReadByteText(pos_, 18);
    in[6] = r_.ReadByteText(pos_, 18);
    in[7] = byteText();
    skip(1);
    in[8] = r_.ReadByteText(pos_, 8);
    skip(22);

    auto& h = o_.home_;
    h[0] = code(13);
    h[1] = code(14);
    for (int k = 2; k <= 5; ++k)
        h[size_t(k)] = r_.ReadDecimal(pos_);
    h[6] = code(15);
    h[7] = byteText();
    h[8] = code(66);
    skip(1);
    skip(32);

    // The date order read here also governs the schedule dates read before it.
    o_.dateOrder_ = code(67);
    o_.date_ = rawDate();
    const int32_t hh = byte(), mm = byte(), ss = byte();
    o_.clock_ = VdsReader::FormatClock(hh, mm, ss);
    skip(1);

    for (auto& pair : o_.option_) {
        pair[0] = byteText();
        pair[1] = byteText();
    }
    skip(32);

    for (size_t k = 10; k < 50; ++k)
        marker(o_.message_[k]);
    for (auto& a : o_.admin_)
        account(a);
    for (auto& a : o_.user_)
        account(a);
    for (auto& a : o_.authority_) {
        a.name = r_.ReadWordText(pos_, 18);
        for (auto& f : a.flags)
            f = byteText();
    }
    auto& l = o_.login_;
    l[0] = QString::number(r_.ReadValue(pos_, 2));
    r_.Skip(pos_, 2); // selectors 1 and 2: shown masked, never decoded
    l[3] = code(81);
    l[4] = byteText();
    l[5] = QString::number(r_.ReadValue(pos_, 2));
    l[6] = code(72);
    l[7] = code(73);
    for (auto& t : o_.signature_)
        t = r_.ReadByteText(pos_, 16);
}

void clsVDS::Decoder::trailer()
{
    for (int k = 0; k < 42; ++k)
        skip(1000);
    skip(2);
    for (size_t g = 1; g < o_.dispGr_.size(); ++g)
        displayGroup(o_.dispGr_[g]);
    for (size_t g = 1; g < o_.file_.size(); ++g)
        fileRecord(o_.file_[g]);
    skip(2);
    // The extension block is read only when at least 244 bytes remain.
    if (int64_t(pos_) + 243 > int64_t(r_.size()) - 1)
        return;
    o_.ComCount = 16;
    o_.com2Up_.resize(16);
    o_.com2Lo_.resize(16);
    o_.plc_.resize(16);
    for (size_t k = 5; k < 16; ++k)
        comEntry(k);
    for (size_t k = 5; k < 16; ++k)
        plc(o_.plc_[k]);
}

clsVDS::RawDate clsVDS::Decoder::rawDate()
{
    RawDate d;
    d.a = byte();
    d.b = byte();
    d.c = byte();
    d.read = true;
    return d;
}
