// Loader figures: decodes 3.6 million samples from a file image (372 channels x 9,678 records of
// SampleWord plus two alarm bytes, as a ZTF data section holds them) and stores them in the hidden
// grid with the paste placement; then rebuilds AlarmStates and reads every value back as the
// chart set-up does. The same for SampleCode and float samples. Prints time and bytes per value.
#include "bench/common/benchsupport.h"

#include "platform/grid/recordstore.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/loaders/hiddengrid.h"

#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <vector>

using namespace recorder;
using platform::RecordCell;
using platform::RecordStore;
using Clock = BenchClock;

namespace {

constexpr int kChannels = 372, kRecords = 9678;
constexpr double kValues = double(kChannels) * kRecords;

enum class Kind { Word, Code, Float };

// Sample bytes of every record: 4 bytes a channel (value, alarm bytes) or 6 for floats.
QByteArray makeImage(Kind kind, int stride)
{
    std::mt19937 rng(7);
    QByteArray img(qsizetype(stride) * kChannels * kRecords, '\0');
    auto* p = reinterpret_cast<uint8_t*>(img.data());
    for (int64_t i = 0; i < int64_t(kChannels) * kRecords; ++i, p += stride) {
        const uint32_t r = rng();
        if (kind == Kind::Float) {
            const float f = float(int(r % 200000) - 100000) / 8.0f;
            std::memcpy(p, &f, 4);
        } else {
            const uint16_t w = kind == Kind::Word ? uint16_t(r & 0x7FFF) : uint16_t(int16_t(int(r % 60000) - 30000));
            p[0] = uint8_t(w);
            p[1] = uint8_t(w >> 8);
        }
        p[stride - 2] = (r >> 20) % 211 == 0 ? 0x03 : 0; // an alarm now and then
        p[stride - 1] = 0;
    }
    return img;
}

void run(Kind kind, const char* name)
{
    const int stride = kind == Kind::Float ? 6 : 4;
    FileImage image(makeImage(kind, stride));

    RecordStore grid;
    ResetGrid(grid);
    auto t0 = Clock::now();
    {
        GridFileWriter writer(grid, 1, kRecords, 0, kChannels);
        std::vector<uint16_t> alarms(kChannels);
        std::vector<RecordCell> cells(kChannels);
        int32_t at = 0;
        for (int r = 0; r < kRecords; ++r) {
            for (int c = 0; c < kChannels; ++c, at += stride) {
                alarms[size_t(c)] = alarmCodeOfBytes(uint8_t(image.ReadByteAt(at + stride - 2)),
                                                     uint8_t(image.ReadByteAt(at + stride - 1)));
                switch (kind) {
                case Kind::Word: cells[size_t(c)] = image.SampleWordCell(at, 1); break;
                case Kind::Code: cells[size_t(c)] = RecordCell::sampleCode(image.ReadInt16LE(at), 2); break;
                case Kind::Float: cells[size_t(c)] = RecordCell::floatSample(image.ReadSingleLE(at)); break;
                }
            }
            writer.AddRecord(alarms.data(), cells.data());
        }
        writer.Finish();
    }
    SetGridExtents(grid, kRecords, kChannels);
    const double tStore = secondsSince(t0);

    t0 = Clock::now();
    AlarmStates states;
    BuildAlarmStates(grid, kChannels, kRecords, 4, states);
    const double tAlarm = secondsSince(t0);

    t0 = Clock::now();
    double sum = 0;
    int numbers = 0;
    for (int c = 1; c <= kChannels; ++c)
        for (int r = 1; r <= kRecords; ++r) {
            double v;
            if (grid.GetNumber(2 * c, r, v)) {
                sum += v;
                ++numbers;
            }
        }
    const double tRead = secondsSince(t0);

    t0 = Clock::now();
    size_t chars = 0;
    for (int r = 1; r <= 100000 / kChannels + 1; ++r)
        for (int c = 1; c <= kChannels; ++c)
            chars += size_t(grid.text(2 * c, r).size());
    const double tText = secondsSince(t0) / (double((100000 / kChannels + 1)) * kChannels);

    std::printf("%-11s decode+store %.3f s (%.1f ns/value), store %.2f bytes/value, "
                "AlarmStates %.3f s (%.2f bytes/value), values read back %.3f s (%d numbers), "
                "cell text %.0f ns, peak RSS %ld MB [%g %zu]\n",
                name, tStore, tStore / kValues * 1e9, double(grid.MemoryBytes()) / kValues, tAlarm,
                double(states.MemoryBytes()) / kValues, tRead, numbers, tText * 1e9, peakRssMb(), sum,
                chars);
}

} // namespace

int main()
{
    std::printf("%d channels x %d records = %.0f values\n", kChannels, kRecords, kValues);
    run(Kind::Word, "SampleWord");
    run(Kind::Code, "SampleCode");
    run(Kind::Float, "float");
    return 0;
}
