/*
 * Switches a trend window between its empty and its loaded look, hands pen rows to the pen store,
 * and shows messages that must not hold up a closing window. The functions taking a window number
 * look the window up and pass it to the overload that does the work. When there is no window, the
 * reset still clears the per-window data, while showing controls and stretching cursor lines do
 * nothing. ShowTrendControls gives back much of what the reset disables or hides, so the two have
 * to be changed together.
 */
#include "trend/window/ui/trendcontrols.h"

#include "platform/ui/grid/gridview.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "common/ui/writefailures.h"
#include "trend/window/penstore.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>

namespace etc {

void ResetTrendWindow(int16_t w)
{
    // The form's overload resets the data as well, so the lines after this block run only without
    // a window.
    if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(w)) {
        ResetTrendWindow(*f);
        return;
    }
    // No window: only its data return to the empty state.
    TrendWindowData& d = TrendData(w);
    // These are the same data fields that the form's overload clears; a field added to only one of
    // them would make the empty state depend on whether the window exists.
    d.BarPanelPosition = kBarPanelNone;
    d.ShowAlarmPoints = 0;
    d.MarkerPos[1] = d.MarkerPos[2] = 0;
    d.MultiScaleTable.ScaleType = 0;
    d.PolarData.Free();
}

void ResetTrendWindow(frmScrollTime& f)
{
    TrendWindowData& d = f.Data();
    for (chart::ChartWidget* cw : f.Chart2D1) {
        chart::Chart2D& c = cw->chart();
        // Lives until the end of the loop pass, so it spans all the changes to one chart.
        chart::ChartBatch batch(c);
        cw->hide();
        c.setVisible(false);
        c.setSeriesCount(0);
        c.removeAllLabels();
        // Works on a copy and replaces only the font name, so size and style stay as each chart
        // element had them.
        auto withFont = [](chart::ChartFont font) {
            font.name = UIFontName;
            return font;
        };
        c.axis(chart::AxisId::X).setFont(withFont(c.axis(chart::AxisId::X).font()));
        c.axis(chart::AxisId::X).setTitleFont(withFont(c.axis(chart::AxisId::X).titleFont()));
        c.axis(chart::AxisId::Y).setTitleFont(withFont(c.axis(chart::AxisId::Y).titleFont()));
        c.header().setFont(withFont(c.header().font()));
        c.footer().setFont(withFont(c.footer().font()));
        // Returns both ends of the Y range to automatic, so limits fixed for the previous data do
        // not carry over to the next.
        c.axis(chart::AxisId::Y).setMaxAutomatic(true);
        c.axis(chart::AxisId::Y).setMinAutomatic(true);
    }
    f.BarGrpHscroll->setMinimum(0);
    f.BarGrpHscroll->setMaximum(32767);
    chart::Chart2D& t = f.TrendChart();
    {
        chart::ChartBatch batch(t);
        t.axis(chart::AxisId::X).setLabelRotation(45);
        chart::ChartFont lf = t.legend().font();
        lf.name = UIFontName;
        t.legend().setFont(lf);
        t.axis(chart::AxisId::X).setReversed(false);
    }
    f.Commentset->hide();
    f.Toolbar2->hide();
    // Starts at 3: buttons 1 and 2 keep the state they had, even in an empty window.
    for (int n = 3; n <= frmScrollTime::kToolbar1Buttons; ++n)
        f.Toolbar1Button(n)->setEnabled(false);
    f.Toolbar1Button(7)->setVisible(G.ShowHiddenTools);
    f.Toolbar1Button(9)->setVisible(G.ShowHiddenTools);
    // Has to follow the loop, which has just disabled this button too; it ends up enabled but
    // hidden.
    QAction* last = f.Toolbar1Button(frmScrollTime::kToolbar1Buttons);
    last->setEnabled(true);
    last->setVisible(false);
    // The casts give the braced list one element type; with different widget classes it could not
    // be deduced.
    for (QWidget* wdg : {static_cast<QWidget*>(f.BarGrpVscroll), static_cast<QWidget*>(f.BarGrpHscroll),
                         static_cast<QWidget*>(f.Combo1), static_cast<QWidget*>(f.vaSpread2),
                         static_cast<QWidget*>(f.VScroll1), static_cast<QWidget*>(f.scrGraph)})
        wdg->hide();
    // ShowTrendControls enables these two menus again; the other two stay usable without data.
    f.mnuFile->setEnabled(false);
    f.menuzoom->setEnabled(false);
    f.Form1->setEnabled(true);
    f.Help1->setEnabled(true);
    d.BarPanelPosition = kBarPanelNone;
    f.lblDateTemp->clear();
    d.ShowAlarmPoints = 0;
    {
        chart::ChartBatch batch(t);
        for (int s = 1; s <= t.seriesCount(); ++s)
            t.series(s).removeAllPointStyles();
        if (chart::ChartMarker* m = t.marker(QStringLiteral("X"))) {
            m->setAttachMethod(0);
            m->setShown(true);
            m->setLine(chart::LineStyle{chart::LineSolid, QColor(255, 0, 0), 1});
            // The crosshair marks the record under the pointer: until the pointer (or a jump
            // to a record) places it, it stands nowhere, not at the first record.
            m->setValue(chart::Hole);
        }
    }
    if (platform::GridModel* g = f.vaSpread2->grid())
        g->ClearTexts();
    for (chart::ChartWidget* cw : f.Chart2D1)
        cw->chart().setPlotInsetsAutomatic();
    d.MarkerPos[1] = 0;
    d.MarkerPos[2] = 0;
    for (QWidget* p : f.Picture1) {
        p->update();
        p->hide();
    }
    d.MultiScaleTable.ScaleType = 0;
    d.PolarData.Free(); // the folded values belong to the data now gone
    // The reset does not change YAxisColor, so the axis line takes the colour the window's data
    // already holds.
    t.axis(chart::AxisId::Y).setLineColor(ColorOfCode(d.YAxisColor));
}

void ShowTrendControls(int16_t w)
{
    if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(w))
        ShowTrendControls(*f);
}

void ShowTrendControls(frmScrollTime& f)
{
    f.Chart2D1[0]->show();
    f.TrendChart().setVisible(true);
    // The bar chart draws again too; whether the panel shows it is the layout's business.
    f.BarChart().setVisible(true);
    f.Toolbar2->show();
    // Also enables button 10, so LockCommentButton must run after this loop or the lock would be
    // lost.
    for (int n = 3; n <= frmScrollTime::kToolbar1Buttons; ++n)
        f.Toolbar1Button(n)->setEnabled(true);
    // The comment list stays locked while the text-label tool is open.
    f.LockCommentButton();
    // Visibility depends on the setting alone, not on the enabling above; reading it again here
    // picks up a change made since the reset.
    f.Toolbar1Button(7)->setVisible(G.ShowHiddenTools);
    f.Toolbar1Button(9)->setVisible(G.ShowHiddenTools);
    f.Commentset->show();
    f.Combo1->show();
    f.mnuFile->setEnabled(true);
    f.menuzoom->setEnabled(true);
}

void StorePenSettings(int16_t w, int16_t fromGrid)
{
    // Any other value, negative ones included, takes the grid path, which stores the rows as they
    // stand at the time of the call.
    if (fromGrid == 0) {
        StoreDefaultPens(TrendData(w));
        return;
    }
    // Without a pen dialog in the program there is no grid, and the pens stay as they are.
    if (const auto& rows = ScrollTM::ToolWindows().PenGridRows)
        ScrollTM::StorePenRows(TrendData(w), rows());
}

void StretchMarkerLines(int16_t w)
{
    if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(w))
        StretchMarkerLines(f->TrendChart(), TrendData(w).ChannelCount);
}

} // namespace etc

namespace ScrollTM {

void ShowNotice(const QString& text, const QString& title)
{
    // Created on the heap without a parent because show() returns at once and the box must outlive
    // this function; WA_DeleteOnClose then frees it.
    auto* box = new frmMessageBox;
    box->setObjectName(QStringLiteral("TrendNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Icon and button set are added into one style code; an empty title falls back to the default
    // warning title.
    box->Layout(text, frmMessageBox::IconExclamation + frmMessageBox::SetOk,
                title.isEmpty() ? Message::DefaultTitle(Message::MsgWarning) : title);
    box->setModal(false);
    box->show();
    box->raise();
}

int WorkMessage(const frmScrollTime* f, int kind, const QString& text, const QString& title)
{
    // The null test comes first, so Going() is asked only of an existing window; the answer given
    // without a box still depends on the kind of message.
    if (!f || f->Going())
        return Message::ClosedAnswer(kind);
    return Message::ShowMessage(kind, text, title);
}

void ReportBackupWriteFailures(const QStringList& files)
{
    // Part of one message when the program closes with this window.
    etc::ReportWriteFailures(files, kBackupWriteText);
}

} // namespace ScrollTM
