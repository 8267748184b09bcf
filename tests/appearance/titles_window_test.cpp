// The chart titles, legend and time-axis label dialogs on trend windows loaded offscreen from
// generated files, through the program's own registration (RunChartDialog on the registry's
// entries, and the chart commands 13, 14, 15 and 20): what they show, apply, and put back.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "dialogs/appearance/titles.h"
#include "dialogs/appearance/ui/frmLegendSet.h"
#include "dialogs/appearance/ui/frmTitleSet.h"
#include "dialogs/appearance/ui/frmXlblSet.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartstate.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/support/testutil.h"
#include "trend/interaction/timelabels.h"
#include "trend/window/ui/toolwindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>
#include <cmath>

namespace {

using ScrollTM::TrendWindows;
using chart::AxisId;
using namespace titles;

// The colour that marks a changed entry: the tests expect it on a grid cell or box after an edit
// and expect its absence while the value is still the one loaded.
const QColor kBlue(0, 0, 255);

// Fixture for the three dialogs. A test sets up a chart, then opens a dialog through titles,
// legend or xlabels, which go through run with the registered factory; the lambda it passes works
// the dialog while that is open. nextFont and nextColour hold the answer for the next font or
// colour dialog, and an empty one stands for a cancelled dialog; fontDialogs and colourDialogs
// count the openings. In the dialogs Command2[0] is OK, [1] is Cancel and [2] is the preview.
class TitlesTest : public RegisteredWindowTest {
protected:
    // A VD3 file of two channels and `records` records.
    QString plainFile(int records = 300)
    {
        // The record count is part of the name, so files of different lengths do not collide, and
        // a second call with the same count gets the same path. The reload test depends on that:
        // its second load(3) has to open the file the first one had open.
        const QString p = dir.path(QStringLiteral("plain%1.vd3").arg(records));
        return QFileInfo::exists(p) ? p : writeVd(testsupport::vdPlan(2, records), QFileInfo(p).fileName());
    }
    frmScrollTime& load(int w = 2, int records = 300)
    {
        // w is the number of the trend window that takes the file; the reload test looks window 3
        // up by this number after closing it.
        return loadFiles({plainFile(records)}, w);
    }
    // Runs the registered dialog `factory` on chart `chartIndex` of f; `act` works it while shown.
    template <class D>
    void run(const ScrollTM::ToolWindowFactories::Dialog& factory, frmScrollTime& f, int chartIndex,
             const std::function<void(D&)>& act)
    {
        // A failed ASSERT returns from this helper alone. The calling test goes on with its
        // checks, which then fail as well because no dialog has run.
        ASSERT_TRUE(factory);
        // The count must be exactly 1: with 0 the lambda `act` would not have run and its
        // expectations would be passed over silently. RunChartDialog returns after the dialog is
        // gone, so `act` has to end by closing it, with OK, Cancel or close().
        EXPECT_EQ(testsupport::answerDialog<D>(
                      [&] { EXPECT_TRUE(ScrollTM::RunChartDialog(factory, f, chartIndex)); }, act),
                  1);
    }
    void titles(frmScrollTime& f, int chartIndex, const std::function<void(frmTitleSet&)>& act)
    {
        run<frmTitleSet>(ScrollTM::ToolWindows().frmTitleSet, f, chartIndex, act);
    }
    void legend(frmScrollTime& f, const std::function<void(frmLegendSet&)>& act)
    {
        run<frmLegendSet>(ScrollTM::ToolWindows().frmLegendSet, f, 0, act);
    }
    void xlabels(frmScrollTime& f, const std::function<void(frmXlblSet&)>& act)
    {
        run<frmXlblSet>(ScrollTM::ToolWindows().frmXlblSet, f, 0, act);
    }
    static void shot(QWidget& w, const char* name) { testsupport::shot(w, QLatin1String(name)); }
    // The dialogs mark a typed entry through the palette's Text role, so the colour is read from
    // there.
    static QColor textColour(QLineEdit* e) { return e->palette().color(QPalette::Text); }
};

chart::ChartFont font(const char* name, double size, bool bold = false, bool italic = false)
{
    return chart::ChartFont{QString::fromLatin1(name), size, bold, italic};
}

} // namespace

// ---- titles ----------------------------------------------------------------------------------

TEST_F(TitlesTest, TitlesShowInTheirFontsAndOkWritesWholePointsBordersAndHidesAnEmptyHeader)
{
    // Values are chosen so that a plain pass-through shows: half-point font sizes, a border type
    // outside the list, and different rotations on Y and Y2. What OK writes back can then be told
    // apart from what was there before.
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    c.axis(AxisId::X).setTitle(QStringLiteral("Time"));
    // 10.5 together with 11.5 below tells rounding to the even number from rounding up: to even
    // gives 10 and 12, while rounding up would give 11 and 12.
    c.axis(AxisId::X).setTitleFont(font("Serif", 10.5));
    c.axis(AxisId::Y).setTitle(QStringLiteral("degC"));
    c.axis(AxisId::Y).setTitleFont(font("Serif", 11.5, true));
    c.axis(AxisId::Y).setTitleRotation(1);
    // Differs from Y's rotation, so the equal values checked after OK must come from the one list
    // that serves both axes.
    c.axis(AxisId::Y2).setTitleRotation(0);
    c.header().setText(QStringLiteral("Line 4"));
    c.header().setShown(true);
    c.header().setBorderType(2); // not in the list
    c.header().setBorderWidth(3);
    c.header().setBackground(QColor(255, 255, 0));
    c.footer().setText(QStringLiteral("foot"));
    c.footer().setShown(true);
    c.footer().setBorderType(4);
    c.footer().setFont(font("Serif", 9));
    shot(f, "titles-before.png");

    titles(f, 0, [&](frmTitleSet& dlg) {
        EXPECT_EQ(dlg.GroupNo, f.WindowNo());
        EXPECT_EQ(dlg.windowTitle(), Common::GetLangText(118));
        EXPECT_EQ(dlg.Text1[TitleX]->text(), QStringLiteral("Time"));
        EXPECT_EQ(dlg.Text1[TitleX]->font().pointSizeF(), 10); // 10.5 to the even 10
        EXPECT_EQ(dlg.Text1[TitleY]->font().pointSizeF(), 12); // 11.5 to 12
        EXPECT_TRUE(dlg.Text1[TitleY]->font().bold());
        EXPECT_EQ(dlg.Text1[TitleHeader]->text(), QStringLiteral("Line 4"));
        // Normal orientation: only the Y list; Y above, Y2 below named left and right.
        EXPECT_FALSE(dlg.Combo1[0]->isEnabled());
        // The rotation list has two items: item 0 stands for rotation 1 and item 1 for rotation 2.
        // Y was set to 1 above, hence index 0 below; choosing index 1 later writes 2.
        EXPECT_TRUE(dlg.Combo1[1]->isEnabled());
        EXPECT_EQ(dlg.Label2[1]->text(), Common::GetLangText(216));
        EXPECT_EQ(dlg.Label2[0]->text(), Common::GetLangText(215));
        EXPECT_EQ(dlg.Combo1[1]->currentIndex(), 0);
        // Grid calls take the column first, then the row. In column 1, row 1 is the border type,
        // row 2 the border width, row 3 the background and row 4 the text colour; vaSpread1[0]
        // belongs to the header and [1] to the footer.
        platform::GridModel& h = *dlg.vaSpread1[0]->grid();
        EXPECT_EQ(h.ListIndex(1, 1), 0); // border type 2 shows the first item
        EXPECT_EQ(h.BackColor(1, 3), QColor(255, 255, 0));
        EXPECT_EQ(dlg.vaSpread1[1]->grid()->ListIndex(1, 1), 1);
        EXPECT_NE(h.ForeColor(1, 1), kBlue);
        // One font for the three axis titles; the header alone.
        nextFont = QFont(QStringLiteral("Monospace"));
        nextFont->setPointSizeF(14);
        nextFont->setItalic(true);
        // One font dialog has to serve the X, Y and Y2 titles together, so the count stays at 1
        // while three boxes change. The footer's button further down changes the footer alone.
        dlg.Command1_Click(TitleY2);
        EXPECT_EQ(fontDialogs, 1);
        for (int i : {0, 1, 4}) {
            EXPECT_EQ(dlg.Text1[size_t(i)]->font().pointSizeF(), 14) << i;
            EXPECT_TRUE(dlg.Text1[size_t(i)]->font().italic()) << i;
        }
        EXPECT_NE(dlg.Text1[TitleHeader]->font().pointSizeF(), 14);
        nextFont->setPointSizeF(18);
        dlg.Command1_Click(TitleFooter);
        EXPECT_EQ(dlg.Text1[TitleFooter]->font().pointSizeF(), 18);
        EXPECT_EQ(dlg.Text1[TitleHeader]->font().pointSizeF(), 10);
        EXPECT_EQ(dlg.Text1[TitleX]->font().pointSizeF(), 14);
        // A cancelled font dialog changes nothing.
        nextFont.reset();
        dlg.Command1_Click(TitleHeader);
        EXPECT_EQ(dlg.Text1[TitleHeader]->font().pointSizeF(), 10);
        // Colours only from rows 3 and 4.
        nextColour = QColor(10, 20, 30);
        // The arguments are the grid (1 is the footer's), the column and the row. The first click
        // is on the border type, the second on a colour row but in column 0; neither may open the
        // colour dialog.
        dlg.vaSpread1_Click(1, 1, 1);
        dlg.vaSpread1_Click(1, 0, 3);
        EXPECT_EQ(colourDialogs, 0);
        dlg.vaSpread1_Click(1, 1, 4);
        EXPECT_EQ(colourDialogs, 1);
        // An emptied width is 20 and blue.
        h.UserEdit(1, 2, QString());
        // Starts at 0 so that the 20 expected below can come from the cell alone. Number reports
        // through its return value whether the cell holds a number, and an emptied cell must hold
        // one again.
        double width = 0;
        ASSERT_TRUE(h.Number(1, 2, width));
        EXPECT_EQ(width, 20);
        EXPECT_EQ(h.ForeColor(1, 2), kBlue);
        // Y rotation vertical: Y2 takes it too.
        dlg.Combo1[1]->setCurrentIndex(1);
        // With the text gone, OK has to hide the header, although it was shown when the dialog
        // opened.
        dlg.Text1[TitleHeader]->clear();
        shot(dlg, "titles-dialog.png");
        dlg.Command2[0]->click();
        EXPECT_TRUE(dlg.Unloaded());
    });
    f.Form_Resize();
    shot(f, "titles-after.png");
    EXPECT_FALSE(c.header().isShown());
    EXPECT_TRUE(c.header().text().isEmpty());
    // Type 2 is not in the list, so the dialog showed item 0 and OK writes that item's type, 0.
    // The footer's type 4 is item 1 and therefore comes through unchanged.
    EXPECT_EQ(c.header().borderType(), 0);
    EXPECT_EQ(c.header().borderWidth(), 20);
    EXPECT_EQ(c.header().font().size, 10); // written back whole although untouched
    EXPECT_EQ(c.footer().font().size, 18);
    EXPECT_EQ(c.footer().foreground(), QColor(10, 20, 30));
    EXPECT_EQ(c.footer().borderType(), 4);
    EXPECT_TRUE(c.footer().isShown());
    for (AxisId a : {AxisId::X, AxisId::Y, AxisId::Y2}) {
        EXPECT_EQ(c.axis(a).titleFont().size, 14);
        EXPECT_EQ(c.axis(a).titleFont().name, QStringLiteral("Monospace"));
    }
    EXPECT_EQ(c.axis(AxisId::Y).titleRotation(), 2);
    EXPECT_EQ(c.axis(AxisId::Y2).titleRotation(), 2);
    EXPECT_EQ(c.axis(AxisId::X).title(), QStringLiteral("Time"));

    // Titles and fonts survive the chart's state file.
    chart::Chart2D back;
    // `back` is a fresh chart, so the values checked below can have come from the saved state
    // alone.
    ASSERT_TRUE(chart::loadChartState(back, chart::saveChartState(c)));
    EXPECT_EQ(SaveTitleState(back)[TitleFooter].text, QStringLiteral("foot"));
    EXPECT_EQ(back.footer().font(), c.footer().font());
    EXPECT_EQ(back.axis(AxisId::Y2).titleFont(), c.axis(AxisId::Y2).titleFont());
    EXPECT_EQ(back.axis(AxisId::Y).titleRotation(), 2);
    EXPECT_EQ(back.footer().foreground(), QColor(10, 20, 30));
}

TEST_F(TitlesTest, PreviewThenCancelPutsTheTitlesBackAndHeaderShowsByItsSavedText)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    c.header().setText(QStringLiteral("Head"));
    c.header().setShown(false); // shown again by its text at the restore
    c.footer().setText(QString());
    c.footer().setShown(true);
    // Y gets 2 and Y2 gets 1, although the dialog has a single list for both. A restore made from
    // the list would leave them equal; one made from the saved state gives each its own code back.
    c.axis(AxisId::Y2).setTitleRotation(1); // its own code, not shown, still restored
    c.axis(AxisId::Y).setTitleRotation(2);
    c.axis(AxisId::X).setTitle(QStringLiteral("t"));
    c.header().setFont(font("Serif", 10.5));
    // Taken after the font is set to 10.5. The snapshot holds whole points, so the restore gives
    // the header 10 and the 10.5 is not brought back.
    const TitleState before = SaveTitleState(c);
    titles(f, 0, [&](frmTitleSet& dlg) {
        dlg.Text1[TitleX]->setText(QStringLiteral("changed"));
        dlg.Text1[TitleFooter]->setText(QStringLiteral("a footer"));
        dlg.Text1[TitleHeader]->clear();
        dlg.Combo1[1]->setCurrentIndex(0);
        nextColour = QColor(1, 2, 3);
        dlg.vaSpread1_Click(0, 1, 3);
        // The comma operator draws first and reads the counter second. Without that first image()
        // the changes still waiting from the setup would be drawn after the preview and counted
        // with it.
        const long long renders = (c.image(), c.renderCount());
        dlg.Command2[2]->click();
        c.image();
        EXPECT_EQ(c.renderCount(), renders + 1); // one redraw for the whole preview
        EXPECT_EQ(c.axis(AxisId::X).title(), QStringLiteral("changed"));
        EXPECT_TRUE(c.footer().isShown());
        EXPECT_FALSE(c.header().isShown());
        EXPECT_EQ(c.axis(AxisId::Y2).titleRotation(), 1);
        // -1 means true here: a preview has been written to the chart, so leaving by Cancel has to
        // put the saved titles back.
        EXPECT_EQ(dlg.PreviewApplied, -1);
        shot(f, "titles-preview.png");
        dlg.Command2[1]->click();
    });
    const TitleState after = SaveTitleState(c);
    // The five entries are X, Y, Y2, header and footer, in the order of the Title constants that
    // also index Text1.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(after[size_t(i)].text, before[size_t(i)].text) << i;
        EXPECT_EQ(after[size_t(i)].fontSize, before[size_t(i)].fontSize) << i;
        EXPECT_EQ(after[size_t(i)].rotation, before[size_t(i)].rotation) << i;
        EXPECT_EQ(after[size_t(i)].background, before[size_t(i)].background) << i;
    }
    // Whether header and footer show follows from the saved text, not from the earlier shown
    // state: "Head" brings the hidden header into view, and the empty footer is hidden although it
    // was shown before the dialog opened.
    EXPECT_TRUE(c.header().isShown());
    EXPECT_FALSE(c.footer().isShown());
    EXPECT_EQ(c.axis(AxisId::Y2).titleRotation(), 1);
    EXPECT_EQ(c.header().font().size, 10);
}

TEST_F(TitlesTest, SwappedAxesOfferTheXListAndAPolarChartNoAxisTitles)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    // With swapped axes the two lists change roles: X's list is enabled and Y's is not, and the
    // two labels take other texts. X's rotation 2 shows as item 1, by the same item order as in
    // Y's list.
    c.setSwapped(true);
    c.axis(AxisId::X).setTitleRotation(2);
    titles(f, 0, [&](frmTitleSet& dlg) {
        EXPECT_TRUE(dlg.Combo1[0]->isEnabled());
        EXPECT_FALSE(dlg.Combo1[1]->isEnabled());
        EXPECT_FALSE(dlg.Label1[1]->isEnabled());
        EXPECT_EQ(dlg.Combo1[0]->currentIndex(), 1);
        EXPECT_EQ(dlg.Label2[1]->text(), Common::GetLangText(214));
        EXPECT_EQ(dlg.Label2[0]->text(), Common::GetLangText(213));
        dlg.Command2[1]->click();
    });
    c.setSwapped(false);
    // On a polar chart the axis boxes are disabled while the header can still be edited. OK must
    // then leave the axis titles and rotations exactly as they were.
    c.setChartType(chart::Polar);
    c.axis(AxisId::X).setTitle(QStringLiteral("kept"));
    // No item stands for 7, so the list has no selection (index -1) and OK has nothing to write in
    // its place.
    c.axis(AxisId::Y).setTitleRotation(7); // a code the list does not have
    titles(f, 0, [&](frmTitleSet& dlg) {
        for (int k = 0; k < 2; ++k) {
            EXPECT_FALSE(dlg.Frame3[size_t(k)]->isEnabled()) << k;
            EXPECT_FALSE(dlg.Combo1[size_t(k)]->isEnabled()) << k;
        }
        EXPECT_FALSE(dlg.Text1[TitleX]->isEnabled());
        EXPECT_TRUE(dlg.Text1[TitleHeader]->isEnabled());
        EXPECT_EQ(dlg.Combo1[1]->currentIndex(), -1);
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(c.axis(AxisId::X).title(), QStringLiteral("kept"));
    EXPECT_EQ(c.axis(AxisId::X).titleRotation(), 2);
    EXPECT_EQ(c.axis(AxisId::Y).titleRotation(), 7); // no item: the code stays
}

TEST_F(TitlesTest, TheBarChartCommandEditsTheBarChartOnly)
{
    frmScrollTime& f = load();
    // Without this check an unset hook would be called below, and calling an empty std::function
    // throws.
    ASSERT_TRUE(frmScrollTime::Hooks().ExecChartCommand);
    const int shown = testsupport::workDialog<frmTitleSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 20); },
                                                           [](frmTitleSet& dlg) {
                                                               // Chart 0 is the trend chart and 1 the bar chart.
                                                               // The text goes into the bar chart's header, and the
                                                               // trend chart's header is compared at the end to
                                                               // show that command 20 did not reach it.
                                                               EXPECT_EQ(dlg.ChartIndex, 1);
                                                               dlg.Text1[TitleHeader]->setText(QStringLiteral("Bars"));
                                                               dlg.Command2[0]->click();
                                                           });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.BarChart().header().text(), QStringLiteral("Bars"));
    EXPECT_TRUE(f.BarChart().header().isShown());
    EXPECT_NE(f.TrendChart().header().text(), QStringLiteral("Bars"));
}

TEST_F(TitlesTest, HeaderAndLegendComeBackWhenTheFileIsLoadedAgain)
{
    // A pointer, because the window is destroyed in the middle of the test and f is then set to
    // the one made by the second load. Between the close and that load it must not be used.
    frmScrollTime* f = &load(3);
    titles(*f, 0, [&](frmTitleSet& dlg) {
        dlg.Text1[TitleHeader]->setText(QStringLiteral("Boiler 2"));
        platform::GridModel& h = *dlg.vaSpread1[0]->grid();
        // Item 2 of the header's border list stands for type 1, the value expected after the
        // reload.
        h.UserEdit(1, 1, h.ListItems(1, 1)[2]);
        h.UserEdit(1, 2, QStringLiteral("3"));
        nextColour = QColor(200, 220, 255);
        dlg.vaSpread1_Click(0, 1, 3);
        nextColour = QColor(120, 0, 0);
        dlg.vaSpread1_Click(0, 1, 4);
        dlg.Command2[0]->click();
    });
    legend(*f, [&](frmLegendSet& dlg) {
        platform::GridModel& m = *dlg.vaSpread1->grid();
        // Item 1 of the first list is the South anchor, and item 1 of the second is orientation 2.
        m.UserEdit(1, 1, m.ListItems(1, 1)[1]);
        m.UserEdit(1, 2, m.ListItems(1, 2)[1]);
        nextColour = QColor(250, 240, 200);
        dlg.vaSpread1_Click(1, 4);
        dlg.Command2[0]->click();
    });
    f->close();
    // Deletions put off with deleteLater are not carried out by just returning from close(); this
    // sends them now, so that the window is really gone before the file is loaded again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    // If the old window were still there, the values below could be left over in memory and would
    // prove nothing about loading them back.
    ASSERT_EQ(ScrollTM::ExistingTrendWindow(3), nullptr);

    f = &load(3);
    const chart::Chart2D& c = f->TrendChart();
    EXPECT_EQ(c.header().text(), QStringLiteral("Boiler 2"));
    EXPECT_TRUE(c.header().isShown());
    EXPECT_EQ(c.header().borderType(), 1);
    EXPECT_EQ(c.header().borderWidth(), 3);
    EXPECT_EQ(c.header().background(), QColor(200, 220, 255));
    EXPECT_EQ(c.header().foreground(), QColor(120, 0, 0));
    EXPECT_TRUE(c.legend().isShown());
    EXPECT_EQ(c.legend().anchor(), chart::LegendSouth);
    EXPECT_EQ(c.legend().orientation(), 2);
    EXPECT_EQ(c.legend().background(), QColor(250, 240, 200));
    shot(*f, "titles-reloaded.png");
}

// ---- legend ----------------------------------------------------------------------------------

TEST_F(TitlesTest, LegendOkUnchangedAltersOnlyBorderWidthAndSize)
{
    // The legend starts with an anchor and a border type that the lists do not have, and a font of
    // 10.5 points. OK without a real change then shows what the dialog turns into its own values
    // and what it passes through untouched.
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    chart::ChartLegend& lg = c.legend();
    lg.setShown(true);
    lg.setAnchor(8); // not one of the list's
    lg.setOrientation(2);
    lg.setBorderType(3);
    lg.setBorderWidth(1);
    lg.setBackground(QColor(1, 2, 3));
    lg.setForeground(QColor(4, 5, 6));
    lg.setText(QString());
    lg.setFont(font("Serif", 10.5, true));
    shot(f, "legend-before.png");
    legend(f, [&](frmLegendSet& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Common::GetLangText(211));
        EXPECT_TRUE(dlg.Check1->isChecked());
        EXPECT_EQ(dlg.Check1->text(), Common::GetLangText(127));
        EXPECT_TRUE(dlg.Frame1->isEnabled());
        // Column 1 of the legend's grid holds the anchor in row 1, the orientation in row 2, the
        // border type in row 3, the background in row 4 and the text colour in row 5.
        platform::GridModel& m = *dlg.vaSpread1->grid();
        EXPECT_EQ(m.ListIndex(1, 1), 0);
        EXPECT_EQ(m.ListIndex(1, 2), 1);
        EXPECT_EQ(m.ListIndex(1, 3), 0);
        // The legend text is empty, so the sample shows "No.1" instead. A text of blanks counts as
        // empty too, as the entry of two spaces further down shows.
        EXPECT_EQ(dlg.Label4->text(), QStringLiteral("No.1"));
        EXPECT_EQ(dlg.Label4->font().pointSizeF(), 10);
        EXPECT_EQ(dlg.SampleColor(), QColor(4, 5, 6));
        // Rows 1 to 3 open no colour dialog; row 5 recolours the sample too.
        nextColour = QColor(0, 128, 0);
        dlg.vaSpread1_Click(1, 2);
        dlg.vaSpread1_Click(0, 5);
        EXPECT_EQ(colourDialogs, 0);
        dlg.vaSpread1_Click(1, 5);
        // The colour dialog has to open on the present text colour and not on a fixed one. After
        // the reset of nextColour the next click counts as cancelled, and the sample keeps its
        // green.
        EXPECT_EQ(colourStart, QColor(4, 5, 6));
        EXPECT_EQ(dlg.SampleColor(), QColor(0, 128, 0));
        nextColour.reset();
        dlg.vaSpread1_Click(1, 5);
        EXPECT_EQ(dlg.SampleColor(), QColor(0, 128, 0));
        // Put the text colour back: OK then changes nothing but the three.
        nextColour = QColor(4, 5, 6);
        dlg.vaSpread1_Click(1, 5);
        dlg.Text1->setText(QStringLiteral("Pens"));
        EXPECT_EQ(dlg.Label4->text(), QStringLiteral("Pens"));
        dlg.Text1->setText(QStringLiteral("  "));
        EXPECT_EQ(dlg.Label4->text(), QStringLiteral("No.1"));
        // Leaves the box as it was at the start, so that OK writes an empty text. The sample's
        // "No.1" must not end up in the legend.
        dlg.Text1->clear();
        shot(dlg, "legend-dialog.png");
        dlg.Command2[0]->click();
    });
    f.Form_Resize();
    shot(f, "legend-after.png");
    EXPECT_TRUE(lg.isShown());
    EXPECT_EQ(lg.anchor(), chart::LegendNorth); // 8 -> item 0 -> 16
    EXPECT_EQ(lg.orientation(), 2);
    EXPECT_EQ(lg.borderType(), 0);
    // The width is not carried over from the chart but goes with the border type: 4 with type 0
    // here, and 2 with type 4 in the preview of the next test.
    EXPECT_EQ(lg.borderWidth(), 4);
    EXPECT_EQ(lg.background(), QColor(1, 2, 3));
    EXPECT_EQ(lg.foreground(), QColor(4, 5, 6));
    EXPECT_TRUE(lg.text().isEmpty());
    EXPECT_EQ(lg.font(), font("Serif", 10, true));
}

TEST_F(TitlesTest, LegendClearedBoxOnlyHidesAndTheCloseBoxAfterPreviewRestores)
{
    frmScrollTime& f = load();
    chart::ChartLegend& lg = f.TrendChart().legend();
    lg.setShown(true);
    lg.setAnchor(chart::LegendWest);
    lg.setBorderType(1);
    lg.setBorderWidth(4);
    lg.setText(QStringLiteral("Pens"));
    // Read while the legend is shown and before either dialog, so it serves for the comparison
    // after the second one.
    const SavedLegend before = ReadChartLegend(f.TrendChart());
    legend(f, [&](frmLegendSet& dlg) {
        EXPECT_EQ(dlg.vaSpread1->grid()->ListIndex(1, 1), 3);
        EXPECT_EQ(dlg.vaSpread1->grid()->ListIndex(1, 3), 2);
        // An edit that OK must ignore: the box is cleared next, and a cleared box makes OK hide
        // the legend and write nothing else. The anchor is therefore still West afterwards and not
        // North.
        dlg.vaSpread1->grid()->UserEdit(1, 1, dlg.vaSpread1->grid()->ListItems(1, 1)[0]);
        EXPECT_EQ(dlg.vaSpread1->grid()->ForeColor(1, 1), kBlue);
        dlg.Check1->setChecked(false);
        EXPECT_FALSE(dlg.Frame1->isEnabled());
        EXPECT_FALSE(dlg.Frame2->isEnabled());
        dlg.Command2[0]->click();
    });
    EXPECT_FALSE(lg.isShown());
    EXPECT_EQ(lg.anchor(), chart::LegendWest);
    EXPECT_EQ(lg.text(), QStringLiteral("Pens"));
    // Shows the legend again, because the first part has just hidden it and the second is to
    // restore a legend that was visible.
    lg.setShown(true);

    legend(f, [&](frmLegendSet& dlg) {
        platform::GridModel& m = *dlg.vaSpread1->grid();
        m.UserEdit(1, 1, m.ListItems(1, 1)[1]);
        m.UserEdit(1, 3, m.ListItems(1, 3)[1]);
        dlg.Text1->setText(QStringLiteral("other"));
        dlg.Command2[2]->click();
        EXPECT_EQ(lg.anchor(), chart::LegendSouth);
        EXPECT_EQ(lg.borderType(), 4);
        EXPECT_EQ(lg.borderWidth(), 2);
        EXPECT_EQ(lg.text(), QStringLiteral("other"));
        // Closing the window this way must count as Cancel: the preview has already changed the
        // chart, so anchor, border and text have to go back to the saved values.
        dlg.close(); // the window's close box
    });
    const SavedLegend after = ReadChartLegend(f.TrendChart());
    EXPECT_EQ(after.Anchor, before.Anchor);
    EXPECT_EQ(after.BorderType, before.BorderType);
    EXPECT_EQ(after.BorderWidth, before.BorderWidth);
    EXPECT_EQ(after.Text, before.Text);
    EXPECT_EQ(after.IsShowing, -1);
}

TEST_F(TitlesTest, LegendCheckBoxSaysAriInJapaneseAndOpensFromChartCommand15)
{
    frmScrollTime& f = load();
    // LangIndex is a global that also selects the texts other tests compare, so it is kept here
    // and put back once the dialog is gone.
    const int16_t lang = LangIndex;
    LangIndex = 0;
    const int shown = testsupport::workDialog<frmLegendSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 15); },
                                                            [](frmLegendSet& dlg) {
                                                                EXPECT_TRUE(dlg.Check1->text().endsWith(QStringLiteral("あり")));
                                                                // Turns the box over from whichever state it opened
                                                                // in; the Japanese text must end the same way ticked
                                                                // and unticked.
                                                                dlg.Check1->setChecked(!dlg.Check1->isChecked());
                                                                EXPECT_TRUE(dlg.Check1->text().endsWith(QStringLiteral("あり")));
                                                                dlg.Command2[1]->click();
                                                            });
    LangIndex = lang;
    EXPECT_EQ(shown, 1);
}

// ---- time-axis labels ------------------------------------------------------------------------

TEST_F(TitlesTest, TimeLabelsAutomaticAtLoadAndFiveWithTicksEveryOne)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    TrendWindowData& d = f.Data();
    chart::ChartAxis& x = c.axis(AxisId::X);
    ASSERT_TRUE(x.labelSpacingAutomatic());
    // 0 in XLabelSpacing stands for automatic spacing, and so does 0 in XTickSpacing.
    ASSERT_EQ(d.XLabelSpacing, 0);
    // The interval the chart worked out by itself, rounded to a whole number. Both boxes must show
    // it although they are disabled while the spacing is automatic.
    const long interval = std::lrint(x.labelSpacing());
    shot(f, "xlabels-before.png");
    xlabels(f, [&](frmXlblSet& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Common::GetLangText(189));
        // Option2[0] and [1] choose automatic labels or one every so many records, with the number
        // in Text1[1]. Option2[5] and [6] do the same for the ticks, with Text1[6].
        EXPECT_TRUE(dlg.Option2[0]->isChecked());
        EXPECT_TRUE(dlg.Option2[5]->isChecked());
        EXPECT_FALSE(dlg.Text1[1]->isEnabled());
        EXPECT_FALSE(dlg.Text1[6]->isEnabled());
        EXPECT_FALSE(dlg.Option2[6]->isEnabled());
        EXPECT_EQ(dlg.Text1[1]->text(), QString::number(interval));
        EXPECT_EQ(dlg.Text1[6]->text(), QString::number(interval));
        EXPECT_NE(textColour(dlg.Text1[1]), kBlue); // loaded, not typed
        EXPECT_FALSE(dlg.Combo1->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.Text1[10]->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.Label1[1]->text(), Common::GetLangText(200));
        // The sample is the time of the first record: 08:00 on the 10 s file.
        EXPECT_TRUE(dlg.Label4->text().startsWith(QStringLiteral("8:00")) ||
                    dlg.Label4->text().startsWith(QStringLiteral("08:00")))
            << dlg.Label4->text().toStdString();
        // The order matters: choosing labels at an interval is what enables the choice for the
        // ticks, and choosing that in turn enables the ticks' box.
        dlg.Option2[1]->setChecked(true);
        EXPECT_TRUE(dlg.Text1[1]->isEnabled());
        EXPECT_TRUE(dlg.Option2[6]->isEnabled());
        EXPECT_FALSE(dlg.Text1[6]->isEnabled());
        dlg.Option2[6]->setChecked(true);
        EXPECT_TRUE(dlg.Text1[6]->isEnabled());
        dlg.Text1[1]->setText(QStringLiteral("5"));
        EXPECT_EQ(textColour(dlg.Text1[1]), kBlue);
        dlg.Text1[6]->setText(QStringLiteral("1"));
        nextColour = QColor(200, 0, 0);
        dlg.ColorButton_Click();
        EXPECT_EQ(colourStart, QColor(0, 0, 0));
        shot(dlg, "xlabels-dialog.png");
        dlg.Command2[0]->click();
    });
    shot(f, "xlabels-after.png");
    EXPECT_EQ(d.XLabelSpacing, 5);
    EXPECT_EQ(d.XTickSpacing, 1);
    EXPECT_FALSE(x.labelSpacingAutomatic());
    // The axis itself gets the finer of the two intervals, the 1 of the ticks, while XLabelSpacing
    // keeps the 5. The labels in between are value labels with an empty text.
    EXPECT_EQ(x.storedLabelSpacing().value, 1);
    ASSERT_GT(x.valueLabelCount(), 0);
    int texts = 0, ticks = 0;
    // Tells labels from ticks by their text. Position 10 may carry a time, since 10 % 5 is 0, but
    // a time at 12 would fail; an empty text counts as a tick wherever it stands.
    for (const chart::ValueLabel& l : x.valueLabels()) {
        EXPECT_EQ(l.color, QColor(200, 0, 0));
        const long pos = std::lrint(l.value);
        if (l.text.isEmpty())
            ++ticks;
        else {
            ++texts;
            EXPECT_EQ(pos % 5, 0) << pos;
        }
    }
    EXPECT_GT(texts, 0);
    EXPECT_GT(ticks, 0);
    EXPECT_LE(x.valueLabelCount(), trend::kMaxTimeLabels);

    // Opened again: every 5 with ticks every 1 shows as such.
    xlabels(f, [&](frmXlblSet& dlg) {
        EXPECT_TRUE(dlg.Option2[1]->isChecked());
        EXPECT_TRUE(dlg.Option2[6]->isChecked());
        EXPECT_EQ(dlg.Text1[1]->text(), QStringLiteral("5"));
        EXPECT_EQ(dlg.Text1[6]->text(), QStringLiteral("1"));
        EXPECT_EQ(dlg.SampleColor(), QColor(200, 0, 0));
        dlg.Command2[1]->click();
    });
}

TEST_F(TitlesTest, TimeLabelsEveryNWithAutomaticTicksAndNonNumbersAtApply)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    chart::ChartAxis& x = f.TrendChart().axis(AxisId::X);
    // Sets the state by hand that labels every 10 leave behind, with XTickSpacing still 0.
    // X_AxisSet then builds the labels from it, and the dialog must read this as labels at an
    // interval with automatic ticks.
    d.XLabelSpacing = 10;
    x.setLabelSpacing(10);
    f.X_AxisSet(1);
    xlabels(f, [&](frmXlblSet& dlg) {
        EXPECT_TRUE(dlg.Option2[1]->isChecked());
        EXPECT_TRUE(dlg.Option2[5]->isChecked());
        EXPECT_EQ(dlg.Text1[6]->text(), QStringLiteral("10"));
        EXPECT_FALSE(dlg.Text1[6]->isEnabled());
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(d.XLabelSpacing, 10);
    EXPECT_EQ(d.XTickSpacing, 0);
    EXPECT_EQ(x.storedLabelSpacing().value, 10);
    EXPECT_FALSE(x.labelSpacingAutomatic());

    // "12ab" passes the entry check but is no number at apply; an empty box neither.
    for (const char* text : {"12ab", ""}) {
        xlabels(f, [&](frmXlblSet& dlg) {
            dlg.Option2[6]->setChecked(true);
            // The tick entry is no whole number either, so both spacings must come out as 0 and
            // the axis goes back to automatic.
            dlg.Text1[6]->setText(QStringLiteral("3x"));
            dlg.Text1[1]->setText(QString::fromLatin1(text));
            EXPECT_EQ(dlg.Text1[1]->text(), QString::fromLatin1(text));
            dlg.Command2[0]->click();
        });
        EXPECT_EQ(d.XLabelSpacing, 0) << text;
        EXPECT_EQ(d.XTickSpacing, 0) << text;
        EXPECT_TRUE(x.labelSpacingAutomatic()) << text;
        // The apply has just made the axis automatic; this returns both places to 10 so that the
        // second text starts from the same spacing as the first.
        d.XLabelSpacing = 10;
        x.setLabelSpacing(10);
    }
}

TEST_F(TitlesTest, TimeLabelEntriesAreTrimmedFromTheCaretUntilTheyFit)
{
    frmScrollTime& f = load();
    // The record count is the upper limit of the spacing boxes, so the numbers below depend on it
    // being 300.
    ASSERT_EQ(f.Data().RecordCount, 300);
    // An entry that does not fit loses the character before the caret until it does. When the text
    // is set with the caret at the start, there is nothing before it to remove, and the box is
    // emptied.
    f.Data().XLabelSpacing = 500; // more than the file has
    f.TrendChart().axis(AxisId::X).setLabelSpacing(500);
    xlabels(f, [&](frmXlblSet& dlg) {
        EXPECT_TRUE(dlg.Option2[1]->isChecked());
        EXPECT_TRUE(dlg.Text1[1]->text().isEmpty()); // set with the caret at the start: emptied
        EXPECT_NE(textColour(dlg.Text1[1]), kBlue);
        QLineEdit* n = dlg.Text1[1];
        // Put in one at a time, as if typed: 5 and 50 fit, 500 is above 300 and loses its last 0,
        // which leaves the caret behind 50.
        for (const char* ch : {"5", "0", "0"})
            n->insert(QString::fromLatin1(ch));
        EXPECT_EQ(n->text(), QStringLiteral("50"));
        EXPECT_EQ(n->cursorPosition(), 2);
        EXPECT_EQ(textColour(n), kBlue);
        // 9999 and then 999 are above 300, so two characters go and 99 stays.
        n->setText(QStringLiteral("9999")); // pasted, caret at the end
        EXPECT_EQ(n->text(), QStringLiteral("99"));
        n->setText(QStringLiteral("x")); // 0 is below 1, caret after it: removed
        EXPECT_TRUE(n->text().isEmpty());
        // The range check looks at the number the text begins with, here 12, so the letters after
        // it stay in the box.
        n->setText(QStringLiteral("12ab"));
        EXPECT_EQ(n->text(), QStringLiteral("12ab"));
        // The angle takes 0 to 359 by its whole value.
        QLineEdit* a = dlg.Text1[10];
        a->setText(QStringLiteral("359.4"));
        EXPECT_EQ(a->text(), QStringLiteral("359.4"));
        // 359.5 rounds to 360, one past the limit, so the 5 is taken off; the "359." that is left
        // counts as 359.
        a->setText(QStringLiteral("359.5"));
        EXPECT_EQ(a->text(), QStringLiteral("359."));
        a->setText(QStringLiteral("359.4"));
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(f.TrendChart().axis(AxisId::X).labelRotation(), 359);
    xlabels(f, [&](frmXlblSet& dlg) {
        EXPECT_EQ(dlg.Text1[10]->text(), QStringLiteral("359"));
        dlg.Text1[10]->clear(); // no number: angle 0
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(f.TrendChart().axis(AxisId::X).labelRotation(), 0);
}

// Keys typed into the spacing and angle boxes the user clicks: a decimal sign, or a digit that
// takes the number past the box's range, goes as it is typed with a tip under the box that says
// why, and nothing typed after it joins the digits before it ("0.500" never becomes 50 or 500,
// "3000" in a file of 300 records stands as 300). OK takes what stands.
TEST_F(TitlesTest, TimeLabelBoxesKeepNoDigitsFromBothSidesOfADroppedKey)
{
    frmScrollTime& f = load();
    ASSERT_EQ(f.Data().RecordCount, 300);
    const QString wholeOnly = Common::GetLangText(3177);
    const QString records = Common::GetLangText(3175).arg(1).arg(300);
    const QString degrees = Common::GetLangText(3175).arg(0).arg(359);
    // One entry: the box (1 for labels, 6 for ticks, 10 for the angle), the keys sent, the text
    // that must stand afterwards and the tip expected. An empty tip means the tip is not checked.
    struct Typing {
        int box;
        const char* keys;
        const char* stands;
        QString tip;
    };
    // The rows run in order on the same dialog, and the last row for a box decides what OK
    // applies: 30 in box 1, 12 in box 6 and 5 in box 10. In "2.5" the 5 after the dropped point is
    // refused, but in "-5" no digit comes before the dropped sign, so the 5 stands.
    const std::vector<Typing> typings = {{1, "0.500", "", wholeOnly}, {1, "0,500", "", wholeOnly},
                                         {1, "2.5", "2", wholeOnly},  {1, "3000", "300", records},
                                         {1, "305", "30", records},   {6, "1,5", "1", wholeOnly},
                                         {10, "45.5", "45", wholeOnly}, {10, "400", "40", degrees},
                                         {10, "-5", "5", wholeOnly},  {6, "12", "12", QString()}};
    xlabels(f, [&](frmXlblSet& dlg) {
        // The boxes start disabled, and a disabled widget takes no clicks or keys, so the options
        // have to be chosen first.
        QTest::mouseClick(dlg.Option2[1], Qt::LeftButton);
        QTest::mouseClick(dlg.Option2[6], Qt::LeftButton);
        ASSERT_TRUE(dlg.Text1[6]->isEnabled());
        for (const Typing& t : typings) {
            QLineEdit* box = dlg.Text1[size_t(t.box)];
            // Each row starts as a user would, with a click into the box and Backspace until it is
            // empty, so nothing of the previous row is joined to the new keys.
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_End);
            while (!box->text().isEmpty())
                QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, QString::fromLatin1(t.keys));
            EXPECT_EQ(box->text(), QString::fromLatin1(t.stands)) << t.box << ' ' << t.keys;
            if (!t.tip.isEmpty()) {
                EXPECT_TRUE(QToolTip::isVisible()) << t.box << ' ' << t.keys;
                EXPECT_EQ(QToolTip::text(), t.tip) << t.box << ' ' << t.keys;
            }
            // Takes the tip away, so that the next row cannot pass on one left over from this row.
            QToolTip::hideText();
        }
        QTest::mouseClick(dlg.Text1[1], Qt::LeftButton);
        QTest::keyClick(dlg.Text1[1], Qt::Key_End);
        // Leaves 3 of the 30. The 5 refused in "305" must be accepted now, which shows that a
        // Backspace ends the refusal of further digits.
        QTest::keyClick(dlg.Text1[1], Qt::Key_Backspace);
        QTest::keyClicks(dlg.Text1[1], QStringLiteral("5")); // 30 becomes 35
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(f.Data().XLabelSpacing, 35);
    EXPECT_EQ(f.Data().XTickSpacing, 12);
    EXPECT_EQ(f.TrendChart().axis(AxisId::X).labelRotation(), 5);
}

TEST_F(TitlesTest, TimeLabelsPreviewThenCancelPutsBackIntervalDirectionFontAndColour)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    TrendWindowData& d = f.Data();
    chart::ChartAxis& x = c.axis(AxisId::X);
    // Circular display, with a start angle the list does not have.
    f.formChange_Click(2);
    ASSERT_EQ(c.chartType(), chart::Polar);
    x.setPolarStart(45);
    x.setFont(font("Serif", 9.75));
    f.X_AxisSet(1);
    ASSERT_GT(x.valueLabelCount(), 0);
    // The labels are changed in a copy and set again as a whole. The blue gives the dialog a
    // colour to find and to put back that differs from black.
    x.setValueLabels([&] {
        auto v = x.valueLabels();
        for (auto& l : v)
            l.color = QColor(0, 0, 160);
        return v;
    }());
    // Kept before the preview, which sets ticks at every 1 and thereby changes the stored
    // interval; Cancel must bring back this very value.
    const double storedInterval = x.storedLabelSpacing().value;
    const bool automatic = x.labelSpacingAutomatic();
    xlabels(f, [&](frmXlblSet& dlg) {
        EXPECT_FALSE(dlg.Text1[10]->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.Combo1->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.Combo2->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.Label5->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.Label1[1]->text(), Common::GetLangText(198));
        EXPECT_EQ(dlg.Combo1->currentIndex(), 0); // 45 degrees: item 0
        EXPECT_EQ(dlg.Combo2->currentIndex(), 0);
        EXPECT_EQ(dlg.Label4->font().pointSizeF(), 10); // 9.75 pt
        EXPECT_EQ(dlg.SampleColor(), QColor(0, 0, 160));
        // Every box takes 1 to 360 in circular display.
        dlg.Option2[1]->setChecked(true);
        dlg.Option2[6]->setChecked(true);
        dlg.Text1[1]->setText(QStringLiteral("360"));
        EXPECT_EQ(dlg.Text1[1]->text(), QStringLiteral("360"));
        // In circular display the limit is 360 and not the 300 records of the file: 361 loses its
        // last digit and becomes 36, which the preview then writes to XLabelSpacing.
        dlg.Text1[1]->setText(QStringLiteral("361"));
        EXPECT_EQ(dlg.Text1[1]->text(), QStringLiteral("36"));
        dlg.Text1[6]->setText(QStringLiteral("1"));
        // Item 2 is a start angle of 180 degrees, and item 1 of Combo2 is the direction that is
        // not reversed. Both differ from what the chart has, so the preview and the restore can
        // each be seen.
        dlg.Combo1->setCurrentIndex(2);
        dlg.Combo2->setCurrentIndex(1);
        nextFont = QFont(QStringLiteral("Monospace"));
        nextFont->setPointSizeF(15);
        dlg.FontButton_Click();
        nextColour = QColor(0, 150, 0);
        dlg.ColorButton_Click();
        dlg.Command2[2]->click();
        EXPECT_EQ(x.polarStart(), 180);
        EXPECT_FALSE(x.isReversed());
        EXPECT_EQ(x.storedLabelSpacing().value, 1);
        EXPECT_EQ(d.XLabelSpacing, 36);
        EXPECT_EQ(x.font().size, 15);
        EXPECT_EQ(x.valueLabels().front().color, QColor(0, 150, 0));
        shot(f, "xlabels-preview.png");
        dlg.Command2[1]->click();
    });
    EXPECT_EQ(d.XLabelSpacing, 0);
    EXPECT_EQ(d.XTickSpacing, 0);
    EXPECT_EQ(x.labelSpacingAutomatic(), automatic);
    EXPECT_EQ(x.storedLabelSpacing().value, storedInterval); // not left at 1
    EXPECT_TRUE(x.isReversed());
    EXPECT_TRUE(x.polarClockwise());
    // The list could show 45 as item 0 at best, which stands for 0 degrees. Getting 45 back means
    // that Cancel uses the saved angle and not the list.
    EXPECT_EQ(x.polarStart(), 45);
    // The font was 9.75 points; it is kept in whole points and therefore comes back as 10.
    EXPECT_EQ(x.font().size, 10);
    ASSERT_GT(x.valueLabelCount(), 0);
    for (const chart::ValueLabel& l : x.valueLabels())
        EXPECT_EQ(l.color, QColor(0, 0, 160));

    // OK writes the item's angle: 45 becomes 0.
    xlabels(f, [&](frmXlblSet& dlg) { dlg.Command2[0]->click(); });
    EXPECT_EQ(x.polarStart(), 0);
}

TEST_F(TitlesTest, TimeLabelsWithoutValueLabelsOrPointsShowBlackAndNoSample)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    // The dialog takes its colour from the value labels, so without them it falls back to black.
    // The sample text comes from the first record and is still there.
    c.axis(AxisId::X).removeAllValueLabels();
    xlabels(f, [&](frmXlblSet& dlg) {
        EXPECT_EQ(dlg.SampleColor(), QColor(0, 0, 0));
        EXPECT_FALSE(dlg.Label4->text().isEmpty());
        dlg.Command2[1]->click();
    });
    // A window without data: no point, no sample, and no entry fits 1 to 0 records.
    frmScrollTime* empty = TrendWindows(4);
    empty->show();
    settle();
    ASSERT_EQ(empty->Data().RecordCount, 0);
    xlabels(*empty, [&](frmXlblSet& dlg) {
        EXPECT_TRUE(dlg.Label4->text().isEmpty());
        dlg.Option2[1]->setChecked(true);
        dlg.Text1[1]->setText(QStringLiteral("1"));
        EXPECT_TRUE(dlg.Text1[1]->text().isEmpty());
        dlg.Command2[1]->click();
    });
}

TEST_F(TitlesTest, TimeLabelsOpenFromChartCommand13)
{
    frmScrollTime& f = load();
    const int shown = testsupport::workDialog<frmXlblSet>(
        [&] {
            frmScrollTime::Hooks().ExecChartCommand(f, 13);
            // Command 14 must not open this dialog: the count of 1 below belongs to command 13
            // alone.
            frmScrollTime::Hooks().ExecChartCommand(f, 14);
        },
        [&](frmXlblSet& dlg) {
            EXPECT_EQ(dlg.GroupNo, f.WindowNo());
            dlg.Command2[1]->click();
        });
    EXPECT_EQ(shown, 1);
}

// Checks the conversions behind the dialogs directly, without a window.
TEST(TitleCodes, ListsSizesAndNumbers)
{
    EXPECT_EQ(WholePoints(10.5), 10);
    EXPECT_EQ(WholePoints(11.5), 12);
    EXPECT_EQ(WholePoints(9.75), 10);
    for (int item : {-1, 0, 1, 2, 3})
        EXPECT_EQ(BorderTypeOfItem(item), item == 1 ? 4 : item == 2 ? 1 : 0) << item;
    // Pairs of border type and list item. Types 2 and 3 have no item of their own and fall to item
    // 0, which is why OK on such a border writes type 0.
    const int borders[][2] = {{0, 0}, {1, 2}, {4, 1}, {2, 0}, {3, 0}};
    for (const auto& b : borders)
        EXPECT_EQ(BorderTypeToIndex(b[0]), b[1]) << b[0];
    // Pairs of list item and anchor. No selection (-1) gives anchor 1, not the anchor of item 0,
    // and since anchor 1 reads back as item 2, the way back is not checked for -1.
    const int anchors[][2] = {{0, 16}, {1, 32}, {2, 1}, {3, 2}, {-1, 1}};
    for (const auto& a : anchors) {
        EXPECT_EQ(AnchorOfItem(a[0]), a[1]) << a[0];
        if (a[0] >= 0) {
            EXPECT_EQ(ItemOfAnchor(a[1]), a[0]) << a[1];
        }
    }
    EXPECT_EQ(ItemOfAnchor(8), 0);
    // Pairs of angle and list item. The angle is rounded before it is compared, so 89.6 counts as
    // 90 and gives item 1; angles without an item, such as 45 and 360, give item 0.
    const double angles[][2] = {{0, 0}, {89.6, 1}, {180, 2}, {270, 3}, {45, 0}, {360, 0}};
    for (const auto& a : angles)
        EXPECT_EQ(StartAngleToIndex(a[0]), a[1]) << a[0];
    EXPECT_EQ(StartAngleToIndex(std::nan("")), 0);
    EXPECT_EQ(IndexToStartAngle(2), 180);
    EXPECT_EQ(IndexToStartAngle(7), 0);
    // Two ways to read an entry: LeadingNumber takes the number at the start, 12 from "12ab",
    // while WholeNumber below refuses the same text. That is why such a text may stand in a box
    // and still count as no number at apply.
    EXPECT_EQ(LeadingNumber(QStringLiteral("12ab")), 12);
    EXPECT_EQ(LeadingNumber(QStringLiteral("ab12")), 0);
    EXPECT_EQ(LeadingNumber(QStringLiteral(" 359.5")), 359.5);
    EXPECT_FALSE(WholeNumber(QStringLiteral("12ab")));
    EXPECT_FALSE(WholeNumber(QString()));
    EXPECT_EQ(WholeNumber(QStringLiteral(" 7 ")), 7);
    // A double outside the int32 range, or NaN, gives no value, because converting one directly is
    // undefined in C++. The lowest int32 itself is still accepted, as the last line checks.
    EXPECT_FALSE(WholeInt32(1e308));
    EXPECT_FALSE(WholeInt32(std::nan("")));
    EXPECT_EQ(WholeInt32(2.5), 2);
    EXPECT_EQ(WholeInt32(-2147483648.0), std::numeric_limits<int32_t>::min());
}
