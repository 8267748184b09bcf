// Record store and virtual grid figures: fills and reads 3.6 million channel values (10 channels
// x 360,000 records, each an alarm cell and a value cell) and scrolls virtual grids of growing
// row counts. Prints bytes per value, fill and text rates, and the scroll cost per step.
#include "bench/common/benchsupport.h"

#include "platform/grid/recordstore.h"
#include "platform/ui/grid/gridview.h"

#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <random>

using namespace platform;
using Clock = BenchClock;

namespace {

// Four measurements share one clock variable, reset before each: a typed fill, text and number
// reads, a fill by texts in a second store, and a save with reload of the first. The reads and the
// save depend on the store filled first, so the order matters.
void storeFigures()
{
    const int channels = 10, records = 360'000;
    const double values = double(channels) * records;
    // The fixed seed gives the same words on each run, so the checksum printed below can be
    // compared between runs. The words are made before the clock starts, keeping the generator out
    // of the fill figure.
    std::mt19937 rng(1);
    std::vector<uint16_t> words(size_t(records) * channels);
    for (auto& w : words)
        w = uint16_t(rng() & 0x7FFF);

    RecordStore s;
    auto t0 = Clock::now();
    s.GrowTo(records, 2 * channels);
    RecordPaste paste(s, 1, 0, channels);
    std::vector<uint16_t> alarms(channels);
    std::vector<RecordCell> cells(channels);
    for (int k = 0; k < records; ++k) {
        for (int c = 0; c < channels; ++c) {
            // Records 0, 97, 194 and so on carry an alarm cell and the others the empty one, so
            // the store meets a sparse mix instead of one repeated value.
            alarms[size_t(c)] = k % 97 == 0 ? alarmcell::fromDigits(1, 0, 0, 0) : alarmcell::kNone;
            // Words lie record by record: record 2, channel 3 is index 2 * 10 + 3 = 23.
            cells[size_t(c)] = RecordCell::sampleWord(words[size_t(k) * channels + size_t(c)], 1);
        }
        paste.addRecord(alarms.data(), cells.data());
    }
    paste.finish();
    s.SetMaxRows(s.DataRowCnt());
    double fill = secondsSince(t0);
    std::printf("typed fill:   %.0f values/s (%.3f s for %.1f M values)\n", values / fill, fill, values / 1e6);
    std::printf("memory:       %.2f bytes per value (alarm + value cell), %.2f per grid cell\n",
                double(s.MemoryBytes()) / values, double(s.MemoryBytes()) / (2 * values));

    t0 = Clock::now();
    size_t chars = 0;
    QString t;
    for (int c = 1; c <= 2 * channels; ++c)
        for (int r = 1; r <= records; ++r) {
            s.GetText(c, r, t);
            // Summing the lengths gives the loop a printed result, so the reads cannot be dropped
            // as unused.
            chars += size_t(t.size());
        }
    double read = secondsSince(t0);
    std::printf("text read:    %.0f cell texts/s (%.3f s for %.1f M cells, %zu chars)\n", 2 * values / read, read,
                2 * values / 1e6, chars);

    t0 = Clock::now();
    double sum = 0, v;
    // Each channel takes an odd alarm column and the even value column after it, so stepping by
    // two from 2 reads values alone. v is uninitialised and is used only after GetNumber returned
    // true.
    for (int c = 2; c <= 2 * channels; c += 2)
        for (int r = 1; r <= records; ++r)
            if (s.GetNumber(c, r, v))
                sum += v;
    double num = secondsSince(t0);
    std::printf("number read:  %.0f values/s (checksum %.6g)\n", values / num, sum);

    RecordStore csv;
    csv.GrowTo(records, 2 * channels);
    t0 = Clock::now();
    QString line;
    // This goes row by row, unlike the reads above. Row 1, column 2 gives 39 / 100, written
    // "0.39". Formatting the number is part of the time.
    for (int r = 1; r <= records; ++r)
        for (int c = 1; c <= 2 * channels; ++c)
            csv.SetText(c, r, c & 1 ? QStringLiteral("0000") : QString::number((r * 37 + c) % 100000 / 100.0, 'f', 2));
    double textFill = secondsSince(t0);
    std::printf("text fill:    %.0f cells/s (decimal texts as a CSV load writes them), %.2f bytes per value\n",
                2 * values / textFill, double(csv.MemoryBytes()) / values);

    t0 = Clock::now();
    QByteArray bytes = s.Serialize();
    RecordStore back;
    bool ok = back.Deserialize(bytes);
    std::printf("save+load:    %.3f s, %.1f MB, %s\n", secondsSince(t0), bytes.size() / 1e6, ok ? "ok" : "FAILED");
}

void scrollFigures()
{
    for (int rows : {10'000, 100'000, 1'000'000, 3'600'000}) {
        GridView v;
        v.resize(900, 600);
        GridModel& m = *v.grid();
        m.SetMaxCols(12);
        int requests = 0;
        m.SetVirtualHandler([&m, rows, &requests](const VirtualRequest& q) {
            ++requests;
            // The block is cut at the last row: of 10,000 rows, a request for 50 from row 9,990
            // ends at 10,000 and fills 11.
            int last = std::min(q.firstRow + q.rowCount, rows);
            for (int r = q.firstRow; r <= last; ++r) {
                m.SetText(0, r, QString::number(r));
                for (int c = 1; c <= 12; ++c)
                    m.SetText(c, r, QString::number(r * 0.01 + c, 'f', 2));
            }
            return VirtualReply{last - q.firstRow + 1, q.firstRow == 1, last == rows};
        });
        m.SetVirtualMode(true);
        m.SetVirtualMaxRows(rows);
        v.SetFrozenCols(1);
        v.show();
        // Handles the events of the first showing before the clock starts. Block requests made by
        // then still count in the total printed.
        QApplication::processEvents();
        std::mt19937 rng(2);
        QScrollBar* bar = v.verticalScrollBar();
        const int steps = 200;
        auto t0 = Clock::now();
        for (int i = 0; i < steps; ++i) {
            // Alternate page steps and thumb jumps.
            int target = i % 2 ? bar->value() + bar->pageStep() : int(rng() % uint32_t(bar->maximum() + 1));
            bar->setValue(std::min(target, bar->maximum()));
            // repaint() draws at once, so each step's time includes its painting; update() would
            // only queue it, and no event loop runs here.
            v.viewport()->repaint();
        }
        double per = secondsSince(t0) / steps * 1e3;
        std::printf("virtual scroll: %8d rows  %.3f ms per step  (%d block requests, %d rows buffered)\n", rows, per,
                    requests, m.BufferedRows());
    }
}
} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed. A platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    storeFigures();
    scrollFigures();
    return 0;
}
