#pragma once
// Header readers of the HG5 recorder family (T5W files): header length, the milliseconds of the
// first record of a file sampled faster than once a second, and the four alarm flags of a
// status byte. Each answers its neutral value instead of failing.
#include "recorder/loaders/fileimage.h"

#include <QString>
#include <cstdint>

namespace recorder::hg5 {

// 6000 when the big-endian word at 2226 is 1, else the big-endian 32-bit value at 2220; 0 when
// the fields are not in the file.
int32_t GetHg5HeaderLength(const FileImage& img);
// Milliseconds of the first record: with an interval below one second, 1000 less the time of
// the records that share the first record's stamp (at most 16 of them), 0 when negative; 0 on
// any failure or for an interval of a second or more.
int16_t GetHg5StartMsec(const FileImage& img);
// Bits 0..3 of the byte at offset + 1, "9" set and "0" clear; "0000" on failure.
QString ReadAlarmFlags4(const FileImage& img, int32_t offset);

} // namespace recorder::hg5
