#pragma once
// Decoder of masked ZTF data files: the whole-file image, its field readers, the mask, the
// record checks and the magic test.
#include "recorder/decoder/recorderimage.h"

class clsVDP : public recorder::RecorderImage {
public:
    // 0 when every record check word is intact, else the code of the first failing section
    // (1 header, 2 data, 3 marker, 4 audit, 5 alarm summary). A header whose length, section
    // sizes, counts or ends do not fit the file answers with that section's code.
    int32_t SumCheck() const noexcept { return sumCheck(true); }
};

namespace recorder {
// The program-wide reader shared by the command line, the file-selection dialog and the drops.
clsVDP& RecorderFileReader();
} // namespace recorder
