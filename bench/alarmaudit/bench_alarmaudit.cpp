// The audit lists' bulk work: loading 50 audit files of 10,000 events each into one group
// (time and peak memory a record) beside the floor of reading the same files whole; the row
// filters with every test on over 100,000 rows and a find without a hit over a 100,000-row
// grid, beside the floor of one text test a row; selecting 200 audit files of 20 MB each in
// the audit-file chooser (time and bytes read).
#include "bench/common/benchsupport.h"

#include "alarmaudit/auditfileloader.h"
#include "alarmaudit/rowfilters.h"
#include "alarmaudit/ui/searchdialogs.h"
#include "recorder/decoder/clsZTA.h"
#include "platform/files.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "tests/gen/ztfgen.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// With kEvents this makes 500,000 records, the count that the memory figure is divided by.
constexpr int kFiles = 50;
constexpr int kEvents = 10'000;

// Times one call on the steady clock, so a change of the system time cannot distort it. The result
// of f is dropped; callers bring values out through captured references.
template <class F>
double millis(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Stands in for the user interface during the load: a message is counted instead of shown, and the
// count is printed with the memory line.
struct QuietHost : auditfiles::AuditLoadHost {
    int messages = 0;
    void ShowMessage(int, const QString&) override { ++messages; }
};

// Builds one small audit file image, writes it 200 times under different names, and measures the
// selection alone; writing the files is outside the timed call.
void benchSelect()
{
    constexpr int kSelect = 200;
    // 20 shifted left by 20 bits is 20,971,520 bytes, so the 200 files have a nominal size of
    // about 4.2 GB.
    constexpr qint64 kBytes = 20LL << 20;
    QTemporaryDir dir;
    gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V, 10);
    p.audits.push_back({});
    const QByteArray head = gen::buildZtf(p);
    recorder::FileListTable files;
    for (int i = 0; i < kSelect; ++i) {
        const QString name = QStringLiteral("a%1.zta").arg(i, 3, 10, QLatin1Char('0'));
        QFile f(dir.filePath(name));
        // The header, then a sparse rest: a large file without writing it.
        if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size() || !f.resize(kBytes))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        files.rows.push_back({name, {}, true});
    }
    recorder::FileListTable selected;
    clsZTA z;
    // The counter is taken after the files are written, so the printed difference covers the
    // selection and not the setup.
    const long long r0 = benchBytesRead();
    const double ms = millis([&] { z.Select_FileSet(files, dir.path(), selected); });
    std::printf("\n%-36s %9.1f ms  (aim < 200 ms), %lld bytes read, %zu rows\n", "select 200 audit files of 20 MB", ms,
                benchBytesRead() - r0, selected.rows.size());
}

// Gives the search dialog a grid without a real viewer window. The accessor is const but must hand
// out a writable grid, hence the cast.
struct Grid : AuditViewer {
    platform::GridView view;
    platform::GridView* sprAuditViewer() const override { return const_cast<platform::GridView*>(&view); }
};

void benchFilters()
{
    constexpr int kRows = 100'000;
    std::vector<std::array<QString, 4>> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        // One row a second: row 86,399 is 2024/01/01 23:59:59, row 86,400 starts the next day, and
        // the last row, 99,999, is 2024/01/02 03:46:39. The zero padding keeps text order equal to
        // time order.
        const int s = i % 86400;
        rows[size_t(i)] = {QStringLiteral("2024/01/%1 %2:%3:%4")
                               .arg(1 + i / 86400, 2, 10, QLatin1Char('0'))
                               .arg(s / 3600, 2, 10, QLatin1Char('0'))
                               .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                               .arg(s % 60, 2, 10, QLatin1Char('0')),
                           QStringLiteral("Event %1").arg(i % 40), QStringLiteral("USER%1").arg(i % 7),
                           QStringLiteral("CH %1").arg(1 + i % 48)};
    }
    std::printf("\n%d rows\n", kRows);
    int found = 0;
    const double floorMs = millis([&] {
        // Both texts occur in every row, so the second test is never skipped. Printing the sum
        // keeps the loop from being optimised away.
        for (const auto& r : rows)
            found += r[1].contains(QLatin1String("Event")) && r[2].contains(QLatin1String("USER"));
    });
    std::printf("%-36s %9.1f ms  (%d)\n", "floor: one text test a row", floorMs, found);

    clsAuditFilter audit;
    audit.SetFilterEnabled(-1);
    audit.SetContentFilter(QStringLiteral("Event"));
    audit.SetUserNameFilter(QStringLiteral("USER"));
    // Every row holds the content and user texts, so it is the period that separates rows: rows
    // 21,600 to 64,800 carry times from 06:00:00 to 18:00:00.
    audit.SetStartTimeFilter(QStringLiteral("2024/01/01 06:00:00"));
    audit.SetEndTimeFilter(QStringLiteral("2024/01/01 18:00:00"));
    int hits = 0;
    const double auditMs = millis([&] {
        // The comparison with 0 adds one for a match whatever nonzero value IsMatch returns; a
        // plain sum would count -1 backwards.
        for (const auto& r : rows)
            hits += audit.IsMatch(r[0], r[1], r[2]) != 0;
    });
    std::printf("%-36s %9.1f ms  (aim < 100 ms), %d rows wanted\n", "audit filter, every test on", auditMs, hits);

    clsAlarmSummaryFilter alarm;
    alarm.SetFilterEnabled(-1);
    // Channels cycle through 1 to 48, so 86,400 / 48 = 1,800 rows of the first day carry CH 12.
    // The rows at both midnights are CH 1, so whether the period includes its ends makes no
    // difference.
    alarm.SetChanelFilter(QStringLiteral("CH 12"));
    alarm.SetKindFilter(QStringLiteral("AL"));
    // The setters share one signature, so a loop over member pointers gives occurrence and
    // restoration the same start; the next loop does so for the end.
    for (auto set : {&clsAlarmSummaryFilter::SetOccurrenceStartTimeFilter, &clsAlarmSummaryFilter::SetRestorationStartTimeFilter})
        (alarm.*set)(QStringLiteral("2024/01/01 00:00:00"));
    for (auto set : {&clsAlarmSummaryFilter::SetOccurrenceEndTimeFilter, &clsAlarmSummaryFilter::SetRestorationEndTimeFilter})
        (alarm.*set)(QStringLiteral("2024/01/02 00:00:00"));
    hits = 0;
    const double alarmMs = millis([&] {
        for (const auto& r : rows)
            hits += alarm.IsMatch(r[0], r[0], r[3], QStringLiteral("AL1")) != 0;
    });
    std::printf("%-36s %9.1f ms  (aim < 100 ms), %d rows wanted\n", "alarm filter, every test on", alarmMs, hits);

    // Declared before the dialog, which is given its address, so it is destroyed after the dialog.
    Grid grid;
    grid.view.grid()->SetMaxCols(3);
    grid.view.grid()->SetMaxRows(kRows);
    // Grid columns and rows count from 1, the vector from 0. The channel text, the fourth field,
    // is not loaded.
    for (int i = 0; i < kRows; ++i)
        for (int c = 0; c < 3; ++c)
            grid.view.grid()->SetText(c + 1, i + 1, rows[size_t(i)][size_t(c)]);
    frmAuditSearchDialog find;
    find.RefAuditViewer(&grid);
    find.conditions.chkContentEnabled->setChecked(true);
    // No row contains this text and the period below spans all rows, so no row can end the search
    // early.
    find.conditions.txtContentFilter->setText(QStringLiteral("no such event"));
    find.conditions.period.check->setChecked(true);
    find.conditions.period.start->setText(QStringLiteral("2024/01/01 00:00:00"));
    find.conditions.period.end->setText(QStringLiteral("2024/01/09 00:00:00"));
    int boxes = 0;
    // Answers and counts the dialogs the search raises, so the run needs no user.
    platform::ScopedModalHandler answer([&](QDialog&) {
        ++boxes;
        return 0;
    });
    const double findMs = millis([&] { find.SearchNext(); });
    std::printf("%-36s %9.1f ms  (aim < 100 ms), %d not-found box\n", "find without a hit", findMs, boxes);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList paths;
    for (int f = 0; f < kFiles; ++f) {
        gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V, 1000);
        p.setStart(2024, 1, 1, 0, 0, 0);
        for (int i = 0; i < kEvents; ++i) {
            gen::AuditPlan a;
            // Times run on from file to file: file 1 starts 10,000 after file 0, and no two events
            // share a time.
            a.time = p.start + f * kEvents + i;
            // The test for 7 comes first: event 21, divisible by both, gets 64, event 3 gets 84
            // and event 1 gets 12.
            a.code = (i % 7 == 0) ? 64 : (i % 3 == 0 ? 84 : 12);
            a.detail1 = uint8_t(i % 8);
            a.group = uint8_t(i % 4);
            a.value1 = gen::AuditPlan::valueField(uint16_t(i % 1000), 1);
            // The different modulus makes the two values drift apart: they are equal up to event
            // 998, then event 999 has 999 and 0.
            a.value2 = gen::AuditPlan::valueField(uint16_t(i % 999), 1);
            a.user = QStringLiteral("USER%1").arg(i % 5);
            a.number = i;
            p.audits.push_back(a);
        }
        paths << dir.filePath(QStringLiteral("a%1.zta").arg(f, 2, 10, QLatin1Char('0')));
        platform::writeFileAtomic(paths.back(), gen::buildZtf(p));
    }
    const double records = double(kFiles) * kEvents;
    std::printf("%d audit files of %d events each\n", kFiles, kEvents);

    const double floorMs = millis([&] {
        for (const QString& p : paths)
            (void)platform::readWholeFile(p);
    });
    std::printf("%-36s %9.1f ms\n", "floor: read every file whole", floorMs);
    // Touching the table's memory for the first time costs what it costs on this machine.
    const double touchMs = millis([&] {
        // The vector lives inside the timed call, so its release is timed too and its memory is
        // gone before the load is measured.
        std::vector<AuditRecord> t;
        t.resize(size_t(records));
    });
    std::printf("%-36s %9.1f ms\n", "floor: a fresh table of empty records", touchMs);

    std::vector<AuditRecord> table;
    QuietHost host;
    // The peak is reset and the resident size read just before the load, so that the earlier work
    // does not count towards its peak.
    benchResetPeak();
    const long long before = benchStatusKb("VmRSS");
    FilePropertyCollection props;
    const double loadMs = millis([&] { props = auditfiles::LoadAuditFiles(paths, table, host); });
    const long long peak = benchStatusKb("VmHWM");
    std::printf("%-36s %9.1f ms  (aim < 400 ms)\n", "load into one group", loadMs);
    // Kilobytes become bytes a record: a growth of 200,000 kB over 500,000 records would print as
    // 410.
    std::printf("%-36s %9.0f bytes a record at peak (aim < 600); %zu records, %zu files, %d messages\n",
                "memory", double(peak - before) * 1024.0 / records, table.size(), props.size(), host.messages);

    // Runs after the memory figures are taken, so its rows and grid stay out of them.
    benchFilters();
    benchSelect();
    return 0;
}
