// The audit group window on 100,000 records: opening it (the grid filled once), a filter that
// hides every second row, and writing the CSV file and the workbook (time, and the workbook's
// peak memory). Aims: open under 300 ms, filter under 200 ms, CSV under 1 s, workbook under
// 3 s within 100 MB. Then a window of 400,000 records, filled and shown, is closed and let go as
// the program's end lets it go: aim under 300 ms, beside the floor of letting go of the group's
// table and the same texts held in a plain table.
#include "bench/common/benchsupport.h"

#include "alarmaudit/ui/filterdialogs.h"
#include "alarmaudit/ui/frmAuditTrailGroup.h"
#include "common/globals.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 100'000;
constexpr int kLargeRows = 400'000;

void fillRecords(std::vector<AuditRecord>& records, int rows)
{
    records.resize(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        AuditRecord& r = records[size_t(i)];
        r.DateTime = QStringLiteral("2024/06/01 %1:%2:%3").arg(i / 3600 % 24, 2, 10, QLatin1Char('0')).arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        r.EventCode = i % 2 ? 16 : 12;
        r.EventText = QStringLiteral("Setting changed %1").arg(i % 50);
        r.UserName = QStringLiteral("user%1").arg(i % 2);
        r.FileName = QStringLiteral("AUDIT%1.ZTA").arg(i / 10'000);
        r.BeforeValue = QString::number(i % 100);
        r.AfterValue = QString::number(i % 100 + 1);
        r.EditTarget = QStringLiteral("CH%1").arg(i % 48 + 1);
    }
}

// The close of a group window of `rows` records, filled and shown, and its letting go with the
// group's table (ms); with the floor: the table and the same seven texts a row in a plain table,
// let go.
std::pair<double, double> closeLarge(int group, int rows)
{
    fillRecords(G.AuditGroupRecords[group], rows);
    auto* w = new frmAuditTrailGroup;
    w->SetGroupNo(group);
    w->show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    w->close();
    // The main window's part lets the group's table go at the close.
    G.AuditGroupRecords[group] = {};
    delete w;
    const double closed = t.nsecsElapsed() / 1e6;
    double floor = 0;
    {
        fillRecords(G.AuditGroupRecords[group], rows);
        auto plain = std::make_unique<std::vector<std::array<QString, 7>>>(size_t(rows));
        for (int i = 0; i < rows; ++i) {
            const AuditRecord& r = G.AuditGroupRecords[group][size_t(i)];
            (*plain)[size_t(i)] = {r.DateTime, r.EventText, r.UserName, r.FileName,
                                   frmAuditTrailGroup::EditText(r), r.BeforeValue, r.AfterValue};
        }
        t.restart();
        G.AuditGroupRecords[group] = {};
        plain.reset();
        floor = t.nsecsElapsed() / 1e6;
    }
    return {closed, floor};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    {
        // The program's first window pays for fonts, styles and pictures once: not measured.
        frmAuditTrailGroup warm;
        warm.show();
        QApplication::processEvents();
    }
    fillRecords(G.AuditGroupRecords[1], kRows);

    frmAuditTrailGroup w;
    w.SetGroupNo(1);
    QElapsedTimer t;
    t.start();
    w.show();
    QApplication::processEvents();
    const double open = t.nsecsElapsed() / 1e6;

    double filtered = 0;
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* f = dynamic_cast<frmAuditFilterDialog*>(&d)) {
                f->chkFilterEnabled->setChecked(true);
                f->conditions.chkContentEnabled->setChecked(false);
                f->conditions.chkUserNameEnabled->setChecked(true);
                f->conditions.txtUserNameFilter->setText(QStringLiteral("user1"));
                f->conditions.period.check->setChecked(false);
                f->cmdOk->click();
            }
            return d.result();
        });
        t.restart();
        w.Button(QStringLiteral("filter"))->trigger();
        QApplication::processEvents();
        filtered = t.nsecsElapsed() / 1e6;
    }
    int hidden = 0;
    for (int r = 1; r <= kRows; ++r)
        hidden += w.sprAuditViewer()->RowHidden(r) ? 1 : 0;

    QString target;
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{target}; });
    platform::setDesktopOpener([](const QString&) { return true; });
    platform::ScopedModalHandler quiet([](QDialog& d) { return d.result(); });

    target = dir.filePath(QStringLiteral("group.csv"));
    t.restart();
    w.Button(QStringLiteral("csv"))->trigger();
    const double csv = t.nsecsElapsed() / 1e6;
    const qint64 csvBytes = QFileInfo(target).size();

    target = dir.filePath(QStringLiteral("group.xlsx"));
    const long long rssBefore = benchStatusKb("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";
    t.restart();
    w.Button(QStringLiteral("Excel"))->trigger();
    const double xlsx = t.nsecsElapsed() / 1e6;
    const long long peak = benchStatusKb("VmHWM");
    const qint64 xlsxBytes = QFileInfo(target).size();

    std::printf("audit group %d records: open %.1f ms (aim < 300), filter hiding %d rows %.1f ms (aim < 200), "
                "CSV %.1f ms, %lld bytes (aim < 1000), workbook %.1f ms, %lld bytes (aim < 3000), "
                "peak memory over the workbook %.1f MB (aim < 100)\n",
                kRows, open, hidden, filtered, csv, (long long)csvBytes, xlsx, (long long)xlsxBytes,
                (peak - rssBefore) / 1024.0);
    platform::setFileDialogHandler({});
    platform::setDesktopOpener({});

    const auto [closed, floor] = closeLarge(2, kLargeRows);
    std::printf("audit group %d records: close and let go %.1f ms (aim < 300); floor: letting go of the same "
                "texts in a plain table %.1f ms\n",
                kLargeRows, closed, floor);
    return 0;
}
