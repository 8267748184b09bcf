// The alarm summary and audit trail windows on 100,000 rows: the first fill as the window
// opens, and the refill after a filter change (aim under 300 ms each).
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
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

namespace {

constexpr int kRows = 100'000;

template <class Window, class Dialog>
double refill(Window& w, const std::function<void(Dialog&)>& set)
{
    platform::ScopedModalHandler h([&](QDialog& d) {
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    {
        // The program's first window pays for fonts, styles and pictures once: not measured.
        frmAlarmSummary warm;
        warm.show();
        QApplication::processEvents();
    }
    clsAlmSmry table;
    for (int i = 0; i < kRows; ++i) {
        table.setValue(i, 0, QStringLiteral("2024/06/01 %1:%2:00").arg(i / 3600 % 24, 2, 10, QLatin1Char('0')).arg(i / 60 % 60, 2, 10, QLatin1Char('0')));
        table.setValue(i, 1, i % 7 ? QStringLiteral("2024/06/02 00:00:00") : QString());
        table.setValue(i, 2, QString::number(i % 48 + 1));
        table.setValue(i, 3, QString::number(i % 64));
    }
    {
        frmAlarmSummary w;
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
        std::printf("alarm summary %d rows: open %.1f ms (aim < 300), refill after a filter change %.1f ms (aim < 300), "
                    "%d rows kept\n",
                    kRows, open, filtered, w.Grid()->grid()->MaxRows());
    }

    G.CurrentGroupNo = 1;
    auto& records = G.Windows[1].AuditRecords;
    records.resize(kRows);
    for (int i = 0; i < kRows; ++i) {
        records[size_t(i)].DateTime = QStringLiteral("2024/06/01 %1:%2:00").arg(i / 3600 % 24, 2, 10, QLatin1Char('0')).arg(i / 60 % 60, 2, 10, QLatin1Char('0'));
        records[size_t(i)].EventText = QStringLiteral("Setting changed %1").arg(i % 50);
        records[size_t(i)].UserName = QStringLiteral("user%1").arg(i % 9);
    }
    {
        frmAuditTrail w;
        QElapsedTimer t;
        t.start();
        w.show();
        const double open = t.nsecsElapsed() / 1e6;
        const double filtered = refill<frmAuditTrail, frmAuditFilterDialog>(w, [](frmAuditFilterDialog& d) {
            d.chkFilterEnabled->setChecked(true);
            d.conditions.chkContentEnabled->setChecked(false);
            d.conditions.chkUserNameEnabled->setChecked(true);
            d.conditions.txtUserNameFilter->setText(QStringLiteral("user3"));
            d.conditions.period.check->setChecked(false);
        });
        std::printf("audit trail %d rows: open %.1f ms (aim < 300), refill after a filter change %.1f ms (aim < 300), "
                    "%d rows kept\n",
                    kRows, open, filtered, w.Grid()->grid()->MaxRows());
    }
    return 0;
}
