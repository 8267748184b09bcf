// Mask removal and record checks over a 100 MB image beside a plain copy of it, and the decode
// rate of a ZTF file of 3.6 million values (10 channels x 360,000 records).
#include "bench/common/benchsupport.h"

#include "recorder/decoder/clsVDP.h"
#include "recorder/ztf/ztffile.h"
#include "tests/gen/ztfgen.h"

#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = BenchClock;

// Keeps the shortest of the runs, since other work on the machine can only lengthen one. With reps
// at 0 it returns the starting 1e30.
template <class F>
double bestSeconds(int reps, F&& f)
{
    double best = 1e30;
    for (int i = 0; i < reps; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

gen::ZtfPlan plan(int channels, int records, bool sampleWord)
{
    gen::ZtfPlan s;
    s.layout = gen::Layout::N3V;
    for (int c = 0; c < channels; ++c) {
        gen::ChannelPlan ch = gen::ChannelPlan::fixed(QStringLiteral("CH%1").arg(c + 1), QStringLiteral("C"), 1);
        // With sampleWord set, only odd indexes get it, so CH2, CH4 and so on differ from their
        // neighbours.
        ch.sampleWord = sampleWord && c % 2;
        s.addChannel(ch);
    }
    s.setRecords(records, [](int32_t r, int32_t c) {
        // The mask keeps the raw value in 0 to 16383; record 2 of channel index 1 gives 14 + 13 =
        // 27. Records 0, 50, 100 and so on carry 3 as the second argument in every channel.
        return gen::Sample::raw(uint16_t((r * 7 + c * 13) & 0x3FFF), uint8_t(r % 50 == 0 ? 3 : 0));
    });
    s.markers.resize(100);
    s.audits.resize(100);
    s.alarms.resize(100);
    return s;
}

// A detached copy of the masked image in a fresh reader, so MaskCancel works in place.
void freshReader(clsVDP& v, const QByteArray& masked)
{
    // This constructor copies the bytes, whereas assigning the QByteArray would share the buffer
    // and move the copy into the caller's timed section.
    QByteArray work(masked.constData(), masked.size());
    v.iniByteArry(std::move(work));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int reps = 5;

    // 1. MaskCancel + SumCheck over about 100 MB (56 channels, 226-byte records).
    const QByteArray big = gen::buildZtf(plan(56, 100 * 1000 * 1000 / 226, false));
    // Decimal megabytes of the real image, which differs a little from the target: 100,000,000 /
    // 226 rounds down to 442,477 records, and the header comes on top.
    const double mb = double(big.size()) / 1e6;
    std::vector<char> dst(size_t(big.size()));
    const double copy = bestSeconds(reps, [&] { std::memcpy(dst.data(), big.constData(), dst.size()); });
    double mask = 1e30, sum = 1e30;
    // Written out instead of using bestSeconds because every round needs a newly masked image,
    // whose copying must stay untimed, and because the two stages are timed apart.
    for (int i = 0; i < reps; ++i) {
        clsVDP v;
        freshReader(v, big);
        auto t0 = Clock::now();
        v.MaskCancel();
        auto t1 = Clock::now();
        // Has to follow MaskCancel, as it checks the unmasked records. Anything but 0 ends the
        // benchmark, so no speed is printed for a check that failed.
        const int32_t code = v.SumCheck();
        auto t2 = Clock::now();
        if (code != 0) {
            std::fprintf(stderr, "SumCheck answered %d\n", code);
            return 1;
        }
        // The two minima are kept separately and may come from different rounds, so their sum
        // below can be less than any single round took.
        mask = std::min(mask, std::chrono::duration<double>(t1 - t0).count());
        sum = std::min(sum, std::chrono::duration<double>(t2 - t1).count());
    }
    std::printf("image            %8.1f MB\n", mb);
    std::printf("plain copy       %8.0f MB/s\n", mb / copy);
    // The ratio is copy time over mask time: 0.01 s against 0.02 s prints 0.50 x copy, so higher
    // is faster.
    std::printf("MaskCancel       %8.0f MB/s  (%.2f x copy)\n", mb / mask, copy / mask);
    std::printf("SumCheck         %8.0f MB/s  (%.2f x copy)\n", mb / sum, copy / sum);
    std::printf("mask + check     %8.0f MB/s  (%.2f x copy)\n", mb / (mask + sum), copy / (mask + sum));

    // 1b. SumCheck of narrow records (1 and 2 channels) against a plain copy (aim: >= 0.5x).
    for (int ch : {1, 2, 10}) {
        // The divisor only sets the record count, 40,000,000 / 14 = 2,857,142 for one channel; the
        // size printed is taken from the built image.
        const QByteArray img = gen::buildZtf(plan(ch, 40 * 1000 * 1000 / (6 * ch + 8), false));
        std::vector<char> out(size_t(img.size()));
        const double cp = bestSeconds(reps, [&] { std::memcpy(out.data(), img.constData(), out.size()); });
        clsVDP v;
        freshReader(v, img);
        v.MaskCancel();
        int32_t code = 0;
        // The mask is taken off once, untimed, and the check then repeats on the same reader. code
        // holds the last run's answer, and a failure is only marked on the line.
        const double sc = bestSeconds(reps, [&] { code = v.SumCheck(); });
        std::printf("SumCheck %2d channel(s), %5.1f MB: %6.0f MB/s (%.2f x copy)%s\n", ch, img.size() / 1e6,
                    img.size() / 1e6 / sc, cp / sc, code ? " CHECK FAILED" : "");
    }

    // 2. Decode of 3.6 million values: read, unmask, check, header, every value and status.
    const int channels = 10, records = 360000;
    const QByteArray file = gen::buildZtf(plan(channels, records, true));
    std::vector<double> values(static_cast<size_t>(records));
    std::vector<recorder::SampleStatus> status(static_cast<size_t>(records));
    // Two bytes a record, overwritten by each channel in turn like values and status.
    std::vector<uint8_t> alarms(static_cast<size_t>(records) * 2);
    double checksum = 0;
    double load = 1e30, decode = 1e30;
    for (int i = 0; i < reps; ++i) {
        recorder::ztf::ZtfFile z;
        // Copied before the clock starts, so that load is timed on a buffer of its own and file
        // stays masked for the next round.
        QByteArray work(file.constData(), file.size());
        auto t0 = Clock::now();
        const recorder::ztf::ZtfError e = z.load(std::move(work));
        auto t1 = Clock::now();
        if (e != recorder::ztf::ZtfError::None) {
            std::fprintf(stderr, "load failed: %s\n", recorder::ztf::describe(e));
            return 1;
        }
        for (int c = 0; c < channels; ++c) {
            z.decodeColumn(c, 0, 0, records, values.data(), status.data());
            for (int r = 0; r < records; ++r) {
                // A second pass over the column for the alarm bytes, timed together with the value
                // decode.
                const recorder::ztf::RawSample s = z.sample(r, c);
                alarms[size_t(r) * 2] = s.alarm12;
                alarms[size_t(r) * 2 + 1] = s.alarm34;
            }
            // Uses some of the decoded results so the compiler cannot drop the loops as dead work.
            // alarms[100] is the first alarm byte of record 50. The sum runs over all rounds and
            // is printed at the end.
            checksum += values[size_t(records) / 2] + alarms[100];
        }
        auto t2 = Clock::now();
        load = std::min(load, std::chrono::duration<double>(t1 - t0).count());
        decode = std::min(decode, std::chrono::duration<double>(t2 - t1).count());
    }
    const double n = double(channels) * records;
    const double fileMb = double(file.size()) / 1e6;
    std::printf("ZTF file         %8.1f MB, %.1f million values\n", fileMb, n / 1e6);
    std::printf("unmask+check+hdr %8.1f ms  (%.0f MB/s)\n", load * 1e3, fileMb / load);
    std::printf("values+alarms    %8.1f ms  (%.0f million values/s)\n", decode * 1e3, n / decode / 1e6);
    std::printf("whole decode     %8.1f ms  (%.0f million values/s)\n", (load + decode) * 1e3,
                n / (load + decode) / 1e6);
    std::printf("(check %g)\n", checksum);
    return 0;
}
