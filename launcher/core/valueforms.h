#pragma once
// The launcher file's value forms: colours, captions, rectangles, positions and fonts, each with
// its writer and its reader. A reader that does not parse returns nothing, so the caller keeps
// what it had.
#include <QRect>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace kobrite {

using COLORREF = std::uint32_t; // red in the low byte, blue in the high byte

// The thirteen numbers and the face name of a font as the file stores them.
struct LOGFONT {
    std::int32_t lfHeight = -12;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 400;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 128;
    std::uint8_t lfOutPrecision = 3;
    std::uint8_t lfClipPrecision = 2;
    std::uint8_t lfQuality = 1;
    std::uint8_t lfPitchAndFamily = 50;
    QString lfFaceName = QStringLiteral("ＭＳ Ｐゴシック");
    bool operator==(const LOGFONT&) const = default;
};

constexpr int kMaxFaceName = 31;
constexpr int kMaxPath = 259;

QString formatColor(COLORREF c);          // "0x%06X"
QString formatCaption(const QString& text); // line breaks -> 0x0B
QString parseCaption(const QString& value); // 0x0B -> line break
// Windows rectangles: right and bottom lie one past the last pixel.
QString formatRect(const QRect& r);
std::optional<QRect> parseRect(const QString& value);
QString formatPosition(const QPoint& p);
std::optional<QPoint> parsePosition(const QString& value);
QString formatLogFont(const LOGFONT& lf);
// The numbers only; the face name is read by the caller once these parse.
std::optional<LOGFONT> parseLogFont(const QString& value, const LOGFONT& base);
QString cutFaceName(const QString& face);
QString cutPath(const QString& path);

// Reads comma-separated integers as the C scanner does ("%ld,%ld,..."): blanks before a number
// are skipped, text after the last number is ignored. Empty when fewer than n parse.
std::optional<std::array<std::int32_t, 13>> scanNumbers(const QString& value, int n);

} // namespace kobrite
