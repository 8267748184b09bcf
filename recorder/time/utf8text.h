#pragma once
// UTF-8 texts of recorder files (sequences of one to three bytes) and NUL-ended texts.
#include <QString>
#include <cstdint>
#include <span>

namespace etc {

// Decodes 1- to 3-byte UTF-8 sequences; each byte that starts no valid sequence gives
// `replacement` (nothing when it is empty) and only that byte is consumed.
QString Utf8ToText(std::span<const uint8_t> bytes, const QString& replacement);
// The text before its first NUL character (all of it when there is none).
QString CutAtNul(const QString& text);

} // namespace etc
