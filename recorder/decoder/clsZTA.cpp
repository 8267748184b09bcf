/*
 * Reads the start of an audit file and unmasks it before iniByteArry stores it, so the inherited
 * field readers see plain bytes. The value formatter swaps the base class's exceptions for a fixed
 * placeholder text.
 */
#include "recorder/decoder/clsZTA.h"

#include "recorder/decoder/recordermask.h"

#include <QFile>
#include <QFileInfo>

QString clsZTA::getDec2(int32_t offset, int32_t n) const noexcept
{
    try {
        return RecorderImage::getDec2(offset, n);
    } catch (...) {
        return QStringLiteral("*****");
    }
}

bool clsZTA::LoadHeaderPrefix(const QString& path, int32_t n)
{
    // Only plain files: a device or pipe under the name is never opened.
    QFile f(path);
    if (n < 0 || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = f.read(n);
    if (head.isNull() && n > 0 && f.error() != QFileDevice::NoError)
        return false;
    // Up to 8 bytes hold no key, so they are stored as read. With 9 to 12 bytes applyMask returns
    // at once, as masking starts at offset 12.
    if (head.size() > qsizetype(RecorderMask::kDataKeyOffset)) {
        const uint8_t key = uint8_t(head[qsizetype(RecorderMask::kDataKeyOffset)]);
        RecorderMask::applyMask(std::span<uint8_t>(reinterpret_cast<uint8_t*>(head.data()), size_t(head.size())),
                                RecorderMask::kDataMaskStart, key, RecorderMask::MaskMultiplier());
    }
    iniByteArry(std::move(head));
    return true;
}
