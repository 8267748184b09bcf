// The ZTF loader over one hostile file: the input is a clear image whose check words are
// written (unless its first byte after the magic says otherwise) and which is then masked and
// loaded as a list of one file and as a list of that file twice; then the scale merge of every
// family over the same bytes.
#include "recorder/decoder/recordermask.h"
#include "recorder/loaders/scalemerge.h"
#include "recorder/loaders/ztfloader.h"
#include "recorder/recorderenv.h"
#include "recorder/ztf/ztflayout.h"
#include "tests/recorder/ztfloadhost.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <unistd.h>

using namespace recorder;

namespace {

QString g_path;

int64_t u32(const QByteArray& b, int64_t at)
{
    if (at < 0 || at + 4 > b.size())
        return -1;
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + at);
    const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return v >= 0x80000000u ? 0 : int64_t(v);
}

// Check words of the header and of every record that lies inside the image.
void seal(QByteArray& img)
{
    auto* d = reinterpret_cast<uint8_t*>(img.data());
    const int64_t len = img.size(), h = u32(img, ztf::Hdr::HeaderLength);
    if (h < 2 || h > len)
        return;
    RecordChecksum::seal(d, size_t(h));
    const ztf::LayoutOffsets& L = img[1] == '3' ? ztf::kN3V : ztf::kN2V;
    const int32_t at[4][2] = {{ztf::Hdr::DataSize, ztf::Hdr::DataCount},
                              {ztf::Hdr::MarkerSize, ztf::Hdr::MarkerCount},
                              {L.auditSize, L.auditCount},
                              {L.alarmSize, L.alarmCount}};
    int64_t pos = h;
    for (const auto& sc : at) {
        const int64_t size = u32(img, sc[0]), count = u32(img, sc[1]);
        for (int64_t r = 0; r < count && size >= 2 && pos + size <= len; ++r, pos += size)
            RecordChecksum::seal(d + pos, size_t(size));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setProgramFolderLookup([] { return QStringLiteral("/nonexistent-tervo-fuzz"); });
    g_path = QDir::tempPath() + QStringLiteral("/tervo-fuzz-ztfload-%1.ztf").arg(getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    QByteArray img(reinterpret_cast<const char*>(data), qsizetype(size));
    if (img.size() > 3 && img[3] != 'X')
        seal(img);
    if (img.size() > 12)
        RecorderMask::applyMask({reinterpret_cast<uint8_t*>(img.data()), size_t(img.size())}, 12,
                                uint8_t(img[8]), RecorderMask::MaskMultiplier());
    {
        QFile f(g_path);
        if (!f.open(QIODevice::WriteOnly) || f.write(img) != img.size())
            return 0;
    }
    for (int files = 1; files <= 2; ++files) {
        FakeZtfWindow w;
        QStringList list;
        for (int i = 0; i < files; ++i)
            list << g_path;
        LoadZtfFiles(list, w);
        if (!w.Balanced())
            __builtin_trap();
    }

    // The other families' merges over the clear bytes.
    const FileImage image(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    FakeZtfWindow w;
    ZtfLoadTarget t = w.Target();
    MarkScaleRange mark;
    const int16_t families[] = {FamilyWjf, FamilyT5w, FamilyQn0, FamilyQn1, FamilyZtfOld, 9};
    const int16_t wj[80] = {};
    for (int16_t family : families) {
        ChannelTableSource src(image, QStringLiteral("VD3 "));
        for (int i = 1; i <= 30 && size_t(i) < size; ++i)
            src.QnChannelNumbers[size_t(i)] = int16_t(data[i] % 40);
        try {
            MergeChannelScales(src, wj, size ? data[0] % 90 : 0, size > 1 && data[1] & 1 ? 4 : 0, family,
                               size > 2 ? data[2] : 0, t.Pens, mark);
        } catch (const std::out_of_range&) {
        } catch (const ReadError&) {
        }
    }
    try {
        MergeDndChannelScales(image, size ? data[0] % 200 : 0, 0, t.Pens.Scales);
    } catch (const std::out_of_range&) {
    }
    return 0;
}
