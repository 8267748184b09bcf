// The alarm summary and audit trail windows on 100,000 rows: the first fill as the window
// opens, and the refill after a filter change (aim under 150 ms each), beside the floor of the
// same run: a bare table view opened over a model that serves the same texts, and the machine's
// load.
#include "alarmaudit/clsAlmSmry.h"
#include "alarmaudit/ui/filterdialogs.h"
#include "alarmaudit/ui/frmAlarmSummary.h"
#include "alarmaudit/ui/frmAuditTrail.h"
#include "common/globals.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <vector>
#include <array>
#include <cstdio>

namespace {

// Sizes both data sets and the plain copy, which is allocated once and overwritten for the second
// window, so every fill loop has to stay within this count.
constexpr int kRows = 100'000;

// The rows as plain texts behind Qt's own table view: the floor of opening a list of them.
class PlainRows : public QAbstractTableModel
{
public:
    // Takes the rows by value and moves them in. They never change afterwards, so the model needs
    // no reset or change signals.
    explicit PlainRows(std::vector<std::array<QString, 4>> rows) : rows_(std::move(rows)) {}
    int rowCount(const QModelIndex& = {}) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 4; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        // Roles other than the display text get an empty variant, which leaves the view on its
        // defaults. The validity check keeps a row or column of -1 from turning into a huge index
        // through size_t.
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        return rows_[size_t(i.row())][size_t(i.column())];
    }

private:
    std::vector<std::array<QString, 4>> rows_;
};

// The by-value parameter is copied at the call, before the timer starts, so the copy stays out of
// the figure and the caller keeps its rows.
double floorOpen(std::vector<std::array<QString, 4>> rows)
{
    // Declared before the view so that it is destroyed after it; the view does not own its model.
    PlainRows model(std::move(rows));
    QTableView v;
    v.resize(800, 600);
    QElapsedTimer t;
    t.start();
    v.setModel(&model);
    v.show();
    // Runs inside the timing so that the layout and paint events queued by show count towards the
    // floor.
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

// Keeps the first three space-separated fields, the load averages: "0.52 0.58 0.59 1/467 1234"
// gives "0.52 0.58 0.59". An unreadable file gives "?".
QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Times one filter change from the button's trigger to its return, with the dialog answered in
// code. The handler has to be in place before the trigger, and its scope ends with this function.
// The figure therefore includes setting the dialog's fields as well as the refill.
template <class Window, class Dialog>
double refill(Window& w, const std::function<void(Dialog&)>& set)
{
    platform::ScopedModalHandler h([&](QDialog& d) {
        // A dialog of another type is left untouched and just returns its current result.
        if (auto* f = dynamic_cast<Dialog*>(&d)) {
            set(*f);
            f->cmdOk->click();
        }
        return d.result();
    });
    QElapsedTimer t;
    t.start();
    w.Button(QStringLiteral("filter"))->trigger();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which chooses its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    {
        // The program's first window pays for fonts, styles and pictures once: not measured.
        frmAlarmSummary warm;
        warm.show();
        QApplication::processEvents();
    }
    std::printf("machine load %s\n", qPrintable(machineLoad()));
    clsAlmSmry table;
    std::vector<std::array<QString, 4>> plain(kRows);
    for (int i = 0; i < kRows; ++i) {
        auto& r = plain[size_t(i)];
        // Row 3661 gives 01:01:00, an empty second text because 3661 divides by 7, then "14" and
        // "13". The hour wraps at 24, so row 86400 starts again at 00:00:00.
        r = {QStringLiteral("2024/06/01 %1:%2:00").arg(i / 3600 % 24, 2, 10, QLatin1Char('0')).arg(i / 60 % 60, 2, 10, QLatin1Char('0')),
             i % 7 ? QStringLiteral("2024/06/02 00:00:00") : QString(), QString::number(i % 48 + 1),
             QString::number(i % 64)};
        for (int c = 0; c < 4; ++c)
            table.setValue(i, c, r[size_t(c)]);
    }
    {
        const double floor = floorOpen(plain);
        frmAlarmSummary w;
        // Set before show, so the rows are there when the window opens. The table is declared
        // outside this block and outlives the window that points to it.
        w.SetSummaryData(&table);
        QElapsedTimer t;
        t.start();
        w.show();
        const double open = t.nsecsElapsed() / 1e6;
        t.restart();
        w.FillGrid();
        std::printf("  alarm summary refill of the same rows %.1f ms\n", t.nsecsElapsed() / 1e6);
        const double filtered = refill<frmAlarmSummary, frmAlarmSummaryFilterDialog>(w, [](frmAlarmSummaryFilterDialog& d) {
            d.chkFilterEnabled->setChecked(true);
            d.conditions.chkChanelEnabled->setChecked(true);
            d.conditions.txtChanelFilter->setText(QStringLiteral("7"));
            d.conditions.chkKindEnabled->setChecked(false);
            d.conditions.occurrence.check->setChecked(false);
            d.conditions.restoration.check->setChecked(false);
        });
        std::printf("alarm summary %d rows: open %.1f ms (aim < 150), refill after a filter change %.1f ms (aim < 150), "
                    "%d rows kept; floor: a bare table view over the same texts %.1f ms\n",
                    kRows, open, filtered, w.Grid()->grid()->MaxRows(), floor);
    }

    // Matches the index of the records filled below, and is set before the audit window is built.
    G.CurrentGroupNo = 1;
    auto& records = G.Windows[1].AuditRecords;
    records.resize(kRows);
    for (int i = 0; i < kRows; ++i) {
        records[size_t(i)].DateTime = QStringLiteral("2024/06/01 %1:%2:00").arg(i / 3600 % 24, 2, 10, QLatin1Char('0')).arg(i / 60 % 60, 2, 10, QLatin1Char('0'));
        records[size_t(i)].EventText = QStringLiteral("Setting changed %1").arg(i % 50);
        records[size_t(i)].UserName = QStringLiteral("user%1").arg(i % 9);
        plain[size_t(i)] = {records[size_t(i)].DateTime, records[size_t(i)].EventText, records[size_t(i)].UserName, QString()};
    }
    {
        const double floor = floorOpen(plain);
        frmAuditTrail w;
        QElapsedTimer t;
        t.start();
        w.show();
        const double open = t.nsecsElapsed() / 1e6;
        const double filtered = refill<frmAuditTrail, frmAuditFilterDialog>(w, [](frmAuditFilterDialog& d) {
            d.chkFilterEnabled->setChecked(true);
            d.conditions.chkContentEnabled->setChecked(false);
            d.conditions.chkUserNameEnabled->setChecked(true);
            // Names repeat every nine rows, so 11,111 of the 100,000 records carry this one.
            d.conditions.txtUserNameFilter->setText(QStringLiteral("user3"));
            d.conditions.period.check->setChecked(false);
        });
        std::printf("audit trail %d rows: open %.1f ms (aim < 150), refill after a filter change %.1f ms (aim < 150), "
                    "%d rows kept; floor: a bare table view over the same texts %.1f ms\n",
                    kRows, open, filtered, w.Grid()->grid()->MaxRows(), floor);
    }
    return 0;
}
