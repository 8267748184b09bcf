// Device settings decoding over any bytes: the input as a file, and the input stretched to the
// length of either recorder line (with and without the extension block) so every block is
// reached. Nothing may read outside the image, hang or let anything but the typed errors out.
#include "parameters/clsVDS.h"
#include "recorder/decoder/recordermask.h"
#include "recorder/recorderenv.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace {

void readAll(const clsVDS& v)
{
    // Every selector on the first and last entry of each table; one index past each table.
    const int c = v.getCount(0), n = v.getCount(1), slotCount = v.getCount(2), g = v.getCount(3);
    for (int ex = -1; ex < 44; ++ex) {
        v.getCount(ex);
        v.getDisplay(ex);
        v.getOther(ex);
        v.getCalReset(ex);
        v.getDispCmn(ex);
        v.getSchedule(ex);
        v.getInternal(ex);
        v.getHome(ex);
        v.getDate(ex);
        v.getLoginSet(ex);
        v.getAbnormal(ex);
        if (n == 0)
            continue; // nothing was sized
        for (int i : {0, c - 1}) {
            v.getBldCOM2Up(ex, i);
            v.getBldCOM2Lo(ex, i);
            v.getBldPLC(ex, i);
        }
        for (int i : {0, n - 1}) {
            v.getBldCH(ex, i);
            v.getInputCH(ex, i);
            v.getDispCH(ex, i);
            v.getAlarm(ex, i, 3);
        }
        for (int i : {0, g - 1}) {
            v.getDispGr(ex, i, ex >= 5 && ex <= 7 ? 3 : slotCount - 1);
            v.GetFile(ex, i);
        }
        v.getMessage(ex, 49);
        v.getMailCond(ex, 7);
        v.getCom(ex, 7);
        v.getPassWord(ex, 7);
        v.getOption(ex, 15);
        v.getAdminSet(ex, 4, 9);
        v.getUserSet(ex, 99, 9);
        v.getAuthority(ex, 9, 23);
    }
    auto outside = [](auto&& f) {
        try {
            f();
        } catch (const std::out_of_range&) {
        }
    };
    outside([&] { v.getBldCOM2Up(0, c); });
    outside([&] { v.getInputCH(0, n); });
    outside([&] { v.getAlarm(0, 0, 4); });
    outside([&] { v.getDispGr(2, 0, slotCount); });
    outside([&] { v.GetFile(0, g); });
    outside([&] { v.getCom(11, 8); });
    outside([&] { v.getUserSet(5, 0, 10); });
    outside([&] { v.getSignature(4); });
    for (int i = 0; i < 4 && n; ++i)
        v.getSignature(i);
    v.HasSerialCommunication();
    v.HasCom2Read();
    v.HasCom2Write();
}

void load(clsVDS& v, const QByteArray& image, bool read)
{
    try {
        v.LoadImage(image);
    } catch (const VdsLoadError&) {
    }
    if (read)
        readAll(v);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    recorder::setProgramFolderLookup([] { return QStringLiteral("/nonexistent-tervo-fuzz"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    clsVDS v;
    load(v, input, true);
    if (size < 8)
        return 0;
    // The same bytes over a whole file of a line the input picks: the body repeats the input; and a clean
    // file (which decodes to its end) with the input dropped in at a place it chooses.
    const uint32_t place = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
    static const int lengths[] = {125742, 125986, 165220, 165464};
    {
        const int length = lengths[data[5] % 4];
        const bool n3v = length >= 165220;
        QByteArray image(length, char(0));
        char* out = image.data();
        for (int i = 0; i < length; i += int(size))
            std::memcpy(out + i, data, std::min(size, size_t(length - i)));
        image.replace(4, 4, n3v ? QByteArray("N3V\0", 4) : QByteArray("N2V "));
        load(v, image, false);

        QByteArray clean(length, char(0));
        const int at = 68 + int(place % uint32_t(length - 68));
        std::memcpy(clean.data() + at, data + 8, std::min(size - 8, size_t(length - at)));
        clean.replace(4, 4, n3v ? QByteArray("N3V\0", 4) : QByteArray("N2V "));
        clean[3] = input[4];
        RecorderMask::applyMask(std::span<uint8_t>(reinterpret_cast<uint8_t*>(clean.data()), size_t(length)), 68,
                                uint8_t(clean[3]), RecorderMask::MaskMultiplier());
        load(v, clean, true);
    }
    return 0;
}
