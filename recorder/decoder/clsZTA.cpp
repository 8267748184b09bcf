#include "recorder/decoder/clsZTA.h"

QString clsZTA::getDec2(int32_t offset, int32_t n) const noexcept
{
    try {
        return RecorderImage::getDec2(offset, n);
    } catch (...) {
        return QStringLiteral("*****");
    }
}
