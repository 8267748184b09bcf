#pragma once
// Small shared procedures that every part of the program calls. Flags are 16-bit: -1 true,
// 0 false.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace MainSUB {

// -1 when the path names an existing file (not a folder). One trailing "/" is removed first;
// an empty path or one with "*" or "?" gives 0 without touching the disk.
int16_t IsFileExist(QString path);
// -1 when the path names an existing folder; an empty path or any failure gives 0.
int16_t IsFolderExist(const QString& path);
// Creates the folder (and missing parents) unless it exists; false when it is not a folder
// afterwards.
bool EnsureFolder(const QString& path);
// Splits at the last "/": returns the folder with its "/", sets fileName to the rest and
// baseName to fileName without its extension (the part from the last "." that is not the
// name's last character). A path without "/" throws std::invalid_argument.
QString SplitPath(const QString& path, QString& baseName, QString& fileName);
// Trims the caller's text in place; returns the number of characters after its first ".".
int16_t CountDecimals(QString& text);
// Formats with 0..4 decimals ("#######0" .. "##0.0000"), the user's decimal separator, rounding
// half away from zero; more decimals (a file's values that need them) round as many and write
// the rounded value's own digits (0.000015 with 6, 12.345 with 7). The caller's variable is set
// to the count taken (platform::valuetext::valueDecimals: a negative count is 0).
QString FormatByDecimals(int16_t& decimals, double value);
// 0 → "", 1..4 → texts 277..280, 5 → text 269, any other → "ON".
QString GetAlarmKindText(uint8_t kind);
// The first window number 1..10 whose GroupInUse is 0; 0 when all are in use.
int16_t GetFreeGroupNo();
// The application-wide mouse pointer becomes the default arrow.
void ResetMousePointer();

} // namespace MainSUB

namespace ScrollTM {
// The path of a shell special folder without a trailing "/". 26, the user's application-data
// folder, is Qt's generic data location (XDG_DATA_HOME); any other number gives "".
QString GetSpecialFolder(int32_t csidl);
} // namespace ScrollTM

namespace Common {

int16_t MaxInteger(int16_t a, int16_t b);
int32_t MaxLong(int32_t a, int32_t b);
int32_t MinLong(int32_t a, int32_t b);
double MaxDouble(double a, double b);
double MinDouble(double a, double b);
// -1 when x lies between a and b, both inclusive, the bounds in either order.
int16_t IsBetween(double x, double a, double b);
int16_t IsSameText(const QString& a, const QString& b, bool lower);
// -1 when part occurs in text (case-sensitive); an empty text contains nothing.
int16_t ContainsText(const QString& text, const QString& part);
// Logical shift left within 32 bits; n is taken modulo 256, 32..255 give 0.
int32_t ShiftLeft(int32_t value, int n);

} // namespace Common

namespace Win32API {
QString GetLoginUserName();
QString GetMachineName();
} // namespace Win32API

namespace PdfPrinterName {
// Kind 0: the device name of the PDF printer; any other kind: "".
QString GetPdfPrinterName(int32_t kind);
} // namespace PdfPrinterName

namespace ms2ieee {
// Bytes 0..3 as a little-endian IEEE single; fewer than 4 bytes throw std::out_of_range.
float BytesToSingle(std::span<const uint8_t> bytes);
inline float BytesToSingle(const QByteArray& bytes)
{
    return BytesToSingle(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}
} // namespace ms2ieee
