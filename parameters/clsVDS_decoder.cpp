#include "parameters/clsVDS_decoder.h"

#include "common/language.h"
#include "parameters/paramtexts.h"

clsVDS::Decoder::Decoder(clsVDS& target, const std::vector<uint8_t>& image)
    : o_(target), r_(image, platform::recorderCodePage(LangIndex), &vdstexts::paramText)
{
}

QString clsVDS::Decoder::code(int32_t table) { return o_.getStr(r_.ReadValue(pos_, 1), table); }
int32_t clsVDS::Decoder::byte() { return r_.ReadValue(pos_, 1); }
QString clsVDS::Decoder::byteText() { return QString::number(byte()); }
void clsVDS::Decoder::skip(int32_t width) { r_.ReadValue(pos_, width); }

void clsVDS::Decoder::run()
{
    displayKinds_.assign(size_t(o_.InputCHCount), 0);
    pos_ = 0;
    head();
    otherBlock();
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
