#pragma once
// Numbers of the recorders' encoded samples: SampleWord (mantissa and decimal exponent) and
// SampleCode (signed 16-bit fixed point), with their reserved status codes.
#include <cstdint>

namespace recorder {

enum class SampleStatus : uint8_t {
    Value,   // a measured value
    NData,   // "N.DATA"
    EtcErr,  // "Etc ERR"
    CalErr,  // "CAL ERR"
    Burn,    // "BURN"
    RjErr,   // "RJ ERR"
    Under,   // "UNDER"
    Over,    // "OVER"
    Overflw, // "OVERFLW" (SampleCode -32768)
    Blank,   // a reserved code without a word (eight blanks)
};

struct SampleValue {
    double value = 0;
    SampleStatus status = SampleStatus::Value;
};

inline double pow10i(int n)
{
    static const double t[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
                               1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
    return n >= 0 && n <= 20 ? t[n] : 1.0;
}

// SampleWord: bits 5-14 mantissa m, bit 4 exponent direction (1 divides), bits 0-3 exponent;
// bit 15 is ignored; m 1017..1023 are the status words. Never negative.
inline SampleValue decodeSampleWord(uint16_t w, int decimals)
{
    const int m = (w >> 5) & 1023;
    if (m >= 1017)
        return {0, SampleStatus(int(SampleStatus::NData) + (m - 1017))};
    double v = double(m) / pow10i(decimals);
    const int x = w & 15;
    v = (w & 0x10) ? v / pow10i(x) : v * pow10i(x);
    return {v, SampleStatus::Value};
}

// SampleCode: -32760..32760 are values scaled by the decimals; the rest are reserved.
inline SampleValue decodeSampleCode(int32_t code, int decimals)
{
    if (code >= -32760 && code <= 32760)
        return {double(code) / pow10i(decimals), SampleStatus::Value};
    switch (code) {
    case 32767: return {0, SampleStatus::Over};
    case 32766: return {0, SampleStatus::Burn};
    case 32765: return {0, SampleStatus::RjErr};
    case 32764: return {0, SampleStatus::CalErr};
    case -32765:
    case -32766: return {0, SampleStatus::NData};
    case -32767: return {0, SampleStatus::Under};
    case -32768: return {0, SampleStatus::Overflw};
    default: return {0, SampleStatus::Blank};
    }
}

} // namespace recorder
