// Channel-table builders, channel texts and the loaders' image readers over hostile headers.
// Every failure must come out as ReadError or out_of_range, never as a bad read.
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/recorderenv.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace recorder;

// The first five bytes steer the run and the rest becomes the image, so one input varies both the
// build parameters and the header being read. The tables are built twice, then rebuilt for DND,
// and last the image readers are called directly at positions around both ends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Five steering bytes are taken below, so the smallest accepted input leaves a three-byte
    // image, shorter than the four-byte magic read.
    if (size < 8)
        return 0;
    // The first bytes choose the build; the rest is the image.
    const int16_t family = int16_t(data[0] % 25);
    const int32_t channels = data[1] % 80;
    const int32_t kind = data[2] % 6;
    // Offsets are even and run from 0 to 510.
    const int32_t offset = int32_t(data[3]) * 2;
    setLangIndex(data[4] % 6);
    FileImage img(QByteArray(reinterpret_cast<const char*>(data + 5), qsizetype(size - 5)));
    ChannelTableSource src(img, img.ReadMagic4(0));
    for (int i = 0; i <= 30; ++i)
        src.QnChannelNumbers[size_t(i)] = int16_t(img.ReadByteAt(8 + i) % 40);
    for (int i = 0; i < 90; ++i)
        src.WjChannelNames << QStringLiteral("CH%1").arg(i);

    ChannelTable table;
    QnSpanTable qn;
    std::array<QString, kChannelSlots + 1> low, high;
    std::array<int16_t, kChannelSlots + 1> dec{};
    ResetChannelTables(table, qn, PenScaleFields{low, high, dec});
    try {
        BuildChannelTables(src, table, qn, channels, kind, family, offset, 88, 792, 1188);
        // This build runs over the tables the first one filled, with no reset between; it is
        // skipped when the first throws.
        BuildChannelTables(src, table, qn, channels, kind, family, offset, 100, 996, 1500);
    } catch (const ReadError&) {
    } catch (const std::out_of_range&) {
    }
    try {
        BuildDndChannelTable(img, table, channels);
    } catch (const ReadError&) {
    } catch (const std::out_of_range&) {
    }
    const int32_t end = int32_t(img.Size());
    // On a short image some positions are negative: with three bytes, end - 40 is -37. The calls
    // before the inner try must not throw, since an exception there would end the run.
    for (int32_t at : {0, 1, end - 40, end - 16, end - 4, end - 2, end - 1, end}) {
        img.ReadRecorderText32(at);
        img.ReadText16(at);
        img.ReadMappedText(at, 9);
        img.ReadPlainText(at, 12);
        img.DecodeSampleWord(at, int16_t(data[4] % 5));
        img.ReadInt16LE(at);
        img.ReadUInt32BE(at);
        img.ReadHeaderStartMsec();
        try {
            img.ReadRecorderTimeAt(at);
            img.ReadT5wStartTime(at);
        } catch (const ReadError&) {
        }
    }
    // The language index outlives the call, so it is put back for the next input.
    setLangIndex(1);
    return 0;
}
