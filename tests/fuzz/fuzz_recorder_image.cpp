// Masked recorder images through the mask, the record checks and every field reader.
#include "recorder/decoder/clsVDP.h"
#include "recorder/decoder/clsZTA.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No program folder: no recorder.ini, no NoMask.bin.
    recorder::setProgramFolderLookup([] { return QStringLiteral("/nonexistent-tervo-fuzz"); });
    return 0;
}

namespace {

template <class D>
void readAll(D& d, const uint8_t* data, size_t size)
{
    // Offsets: the header fields, then pairs taken from the input itself.
    static const int32_t fixed[] = {0, 4, 8, 10, 12, 16, 20, 24, 28, 32, 36, 40, 88, 100, 792,
                                    996, 1980, 2212, 2508, 2740, 2756, -1, 0x7FFFFFFC};
    auto one = [&](int32_t off, int32_t n) {
        d.getByteLong(off, n);
        d.getByteMill(off, n);
        d.getByteCHR(off, n);
        try { d.getDec2(off, 4); } catch (const recorder::ReadError&) {}
        try { d.getDec(off, 3); } catch (const recorder::ReadError&) {}
        try { d.getByteTime(off, n & 7); } catch (const recorder::ReadError&) {}
        try { d.getChar(off, n); } catch (const recorder::ReadError&) {}
        D::byteToInteger(QVariant(d.image()), 0, off);
    };
    for (int32_t off : fixed)
        one(off, 4);
    for (size_t i = 0; i + 3 < size && i < 64; i += 3) {
        const int32_t off = int32_t(data[i] | data[i + 1] << 8) - 16;
        one(off, int32_t(data[i + 2] % 40) - 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int round = 0;
    const int langs[] = {0, 1, 3};
    recorder::setLangIndex(langs[round++ % 3]);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    clsVDP v;
    v.iniByteArry(bytes);
    readAll(v, data, size); // before the mask is removed, as a magic test would read
    v.MaskCancel();
    v.SumCheck();
    readAll(v, data, size);

    clsZTA z;
    z.iniByteArry(bytes);
    z.MaskCancel();
    z.SumCheck();
    readAll(z, data, size);
    return 0;
}
