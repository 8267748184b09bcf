#pragma once
// Decoder of masked ZTA audit files: the members of clsVDP with two differences.
#include "recorder/decoder/recorderimage.h"

class clsZTA : public recorder::RecorderImage {
public:
    // As clsVDP::getDec2, but any failure gives "*****".
    QString getDec2(int32_t offset, int32_t n = 4) const noexcept;
    // As clsVDP::SumCheck without the data records (codes 0, 1, 3, 4, 5); the data records'
    // size x count still locates the markers.
    int32_t SumCheck() const noexcept { return sumCheck(false); }

    // The first n bytes of a file (all of a shorter one) as the image, mask removed: the
    // header fields a list or a load plan needs, without reading the whole file. False when
    // the file cannot be opened or read.
    bool LoadHeaderPrefix(const QString& path, int32_t n);
};
