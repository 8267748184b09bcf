#pragma once
// RecorderMask: the byte mask over masked recorder files, and RecordChecksum: the check word
// that closes the header and every record.
#include <cstddef>
#include <cstdint>
#include <span>

namespace RecorderMask {

// Built-in multiplier M; recorder.ini in the program folder may override it.
constexpr int kDefaultMaskMultiplier = 0x6D;

// M in force: `MaskMultiplier=<1..255>` from recorder.ini in the program folder, read once;
// a missing file or a bad value keeps the default.
int MaskMultiplier();
// Reads recorder.ini again (after the program folder lookup changed).
void reloadMaskMultiplier();
// Parses the text of recorder.ini; 0 when it holds no valid MaskMultiplier line.
int parseMaskMultiplier(std::span<const char> iniText);

// Data and audit files: masked from offset 12, key at offset 8. Settings files: 68 and 3.
constexpr size_t kDataMaskStart = 12;
constexpr size_t kDataKeyOffset = 8;

// XORs every byte from `from` on with (p * M + key) mod 256, p the file offset. Its own inverse.
void applyMask(std::span<uint8_t> image, size_t from, uint8_t key, int multiplier);

} // namespace RecorderMask

namespace RecordChecksum {

// The sum mod 65536 of the little-endian words at even offsets 0, 2, ... <= size - 3.
uint16_t sum(const uint8_t* block, size_t size);
// True when the word at size - 2 equals the sum. `size` must be even and at least 2.
bool intact(const uint8_t* block, size_t size);
// Index of the first of `count` consecutive records of `size` bytes that is not intact; count
// when all are. The walk runs over the records as one stream, at near memory speed for any
// record width. `size` must be even and at least 2.
size_t firstBroken(const uint8_t* records, size_t size, size_t count);
// Writes the check word into the block's last two bytes (test files).
void seal(uint8_t* block, size_t size);

} // namespace RecordChecksum
