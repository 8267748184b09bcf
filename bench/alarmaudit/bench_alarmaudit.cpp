// The audit group's bulk work: loading 50 audit files of 10,000 events each into one group
// (time and peak memory a record), beside the floor of reading the same files whole.
#include "alarmaudit/auditfileloader.h"
#include "platform/files.h"
#include "tests/gen/ztfgen.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kFiles = 50;
constexpr int kEvents = 10'000;

// A /proc/self/status figure in kB.
long long statusKb(const char* key)
{
    std::ifstream st("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(st, line))
        if (line.rfind(k, 0) == 0)
            return std::stoll(line.substr(k.size()));
    return -1;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

template <class F>
double millis(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct QuietHost : auditfiles::AuditLoadHost {
    int messages = 0;
    void ShowMessage(int, const QString&) override { ++messages; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList paths;
    for (int f = 0; f < kFiles; ++f) {
        gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V, 1000);
        p.setStart(2024, 1, 1, 0, 0, 0);
        for (int i = 0; i < kEvents; ++i) {
            gen::AuditPlan a;
            a.time = p.start + f * kEvents + i;
            a.code = (i % 7 == 0) ? 64 : (i % 3 == 0 ? 84 : 12);
            a.detail1 = uint8_t(i % 8);
            a.group = uint8_t(i % 4);
            a.value1 = gen::AuditPlan::valueField(uint16_t(i % 1000), 1);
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
        std::vector<AuditRecord> t;
        t.resize(size_t(records));
    });
    std::printf("%-36s %9.1f ms\n", "floor: a fresh table of empty records", touchMs);

    std::vector<AuditRecord> table;
    QuietHost host;
    resetPeak();
    const long long before = statusKb("VmRSS");
    FilePropertyCollection props;
    const double loadMs = millis([&] { props = auditfiles::LoadAuditFiles(paths, table, host); });
    const long long peak = statusKb("VmHWM");
    std::printf("%-36s %9.1f ms  (aim < 1000 ms)\n", "load into one group", loadMs);
    std::printf("%-36s %9.0f bytes a record at peak (aim < 600); %zu records, %zu files, %d messages\n",
                "memory", double(peak - before) * 1024.0 / records, table.size(), props.size(), host.messages);
    return 0;
}
