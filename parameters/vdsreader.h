#pragma once
// The decoding cursor of device settings files and the field readers and text builders that turn
// the unmasked bytes into the texts the parameter list shows. Every read is checked against the
// image: a field that runs past its end, or a decimal count above 5, stops the decoding through
// DecodeStop instead of touching memory outside the image. Knows no block layout.
#include "platform/codepage.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Thrown by a reader to end the decoding at the field it was asked for.
struct DecodeStop {
    enum Reason { PastEnd, DecimalCount };
    Reason reason = PastEnd;
    int32_t offset = 0; // file offset of the field that could not be read
};

class VdsReader {
public:
    // paramText: parameter text N (weekday names); cp: the code page of single-byte texts.
    VdsReader(std::span<const uint8_t> image, platform::CodePage cp, std::function<QString(int)> paramText);

    // Each reader reads the field at `pos` and moves `pos` on by its width.
    int32_t ReadValue(int32_t& pos, int32_t width);
    QString ReadByteText(int32_t& pos, int32_t width);
    QString ReadWordText(int32_t& pos, int32_t width);
    QString ReadDecimal(int32_t& pos);
    QString ReadScaledValue(int32_t& pos, int32_t displayKind);
    QString ReadTime(int32_t& pos);
    QString ReadDottedQuad(int32_t& pos);
    QString ReadHexText(int32_t& pos, int32_t width);
    QString ReadWeekdays(int32_t& pos);
    // Moves over a field without turning it into text (secrets are never decoded).
    void Skip(int32_t& pos, int32_t width);
    // From now on every byte at `offset` or later reads as 0 and no read stops: the fields after
    // the point where a decoding stopped take the values their rules give an empty field.
    // Fields read whole as texts (table texts, decimals, times, addresses) stay empty there,
    // as a field that was never decoded is; numbers read as 0.
    void ReadZerosFrom(int32_t offset) { zeroFrom_ = offset; }
    bool Zeroed(int32_t pos, int32_t width) const { return zeroFrom_ >= 0 && int64_t(pos) + width > zeroFrom_; }

    int32_t size() const { return int32_t(image_.size()); }

    // Text builders. FormatDecimal throws DecodeStop{DecimalCount} for a count outside 0..5; its
    // decimal separator is the user's (the recorder locale's).
    static QString FormatDecimal(int32_t value, int32_t decimals);
    static QString FormatTime(int32_t value);
    // a, b, c as stored (year, month, day) in the order named by a table-67 text.
    static QString FormatDate(int32_t a, int32_t b, int32_t c, const QString& dateOrder);
    static QString FormatClock(int32_t h, int32_t m, int32_t s);
    // Hours and minutes of two bytes as "hh:mm".
    static QString FormatHourMinute(int32_t h, int32_t m);
    static QString BitNumbersText(int32_t value);
    static QString ToBinary8(int32_t value);
    static int32_t BinaryToValue(const QString& text);

private:
    const uint8_t* take(int32_t& pos, int32_t width);

    std::span<const uint8_t> image_;
    platform::CodePage cp_;
    std::function<QString(int)> paramText_;
    int32_t zeroFrom_ = -1;
    std::vector<uint8_t> zeros_; // a field read in the zero part
};
