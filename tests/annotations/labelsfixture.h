#pragma once
// Trend windows with their program hooks registered as the program does it, loaded with a few
// channels, for the text-label tool and the comment list.
#include "tests/support/registeredwindows.h"

#include "annotations/ui/frmCommentMove.h"
#include "common/globals.h"
#include "platform/chart/chart2d.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/ztfload.h"

class LabelsTest : public CellsWindowTest {
protected:
    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("labelform"))
                top->close();
        CellsWindowTest::TearDown();
    }
    // Window w as the loaders leave it: `channels` channels of `records` records (one a second
    // from 2023-03-15 00:00:00), values rising from 0 to 100.
    frmScrollTime& loaded(int w, int channels = 3, int records = 100, int32_t interval = 1000)
    {
        frmScrollTime* f = &shownWindow(w, {1000, 700});
        TrendWindowData& d = f->Data();
        d.RecordCount = records;
        d.ChannelCount = int16_t(channels);
        d.SampleInterval = interval;
        d.StartTime = 45000;
        d.vaSpread1.GrowTo(records, 2 * channels);
        for (int ch = 1; ch <= channels; ++ch) {
            d.ChannelTable.SetTag(ch, QStringLiteral("CH%1").arg(ch));
            for (int r = 1; r <= records; ++r)
                d.vaSpread1.SetText(2 * ch, r, QString::number(100.0 * (r - 1) / std::max(1, records - 1)));
        }
        for (int ch = 1; ch <= channels; ++ch)
            d.PenSettings.Decimals[size_t(ch)] = 1;
        G.OpenFileCount = 1;
        G.Windows[w].WindowFileName = QStringLiteral("/data/a.ztf");
        EXPECT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(int16_t(w)), -1);
        d.AlarmStates.Reset(channels, records, 4);
        frmScrollTime::Hooks().MakerGraphSet(*f);
        etc::ShowTrendControls(*f);
        d.InUpdate = 0;
        f->TrendChart().axis(chart::AxisId::Y).setMin(0);
        f->TrendChart().axis(chart::AxisId::Y).setMax(100);
        f->TrendChart().layout();
        return *f;
    }
    // The comment list as the trend window's file command 10 opens it.
    static frmCommentMove& openCommentList(frmScrollTime& f)
    {
        f.ExecFileCommand(10);
        settle();
        frmCommentMove* list = frmCommentMove::Of(f.WindowNo());
        EXPECT_NE(list, nullptr);
        return *list;
    }
    static QPoint pixelOf(const chart::Chart2D& c, double x, double y)
    {
        QPointF p;
        EXPECT_TRUE(c.dataToPixel(x, y, p));
        return p.toPoint();
    }
};
