// The chart background dialog on trend windows loaded offscreen from generated files, opened by
// the chart commands 16 and 21 through the program's own hook registration: the colour sheet,
// the background image, the two grid-line sheets and their apply, Preview, OK and Cancel.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "dialogs/appearance/backstyle.h"
#include "dialogs/appearance/ui/frmBackStyle.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartrender.h"
#include "platform/chart/chartstate.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/support/testutil.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/ui/toolwindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QRadioButton>
#include <cmath>
#include <sys/stat.h>

namespace {

using ScrollTM::TrendWindows;
using chart::AxisId;

// Shared steps of the window tests: load a trend window, open the dialog on it through the
// registered hook, and work it in a callback that ends with OK or Cancel. In Command2, index 0 is
// OK, 1 is Cancel and 2 is Preview.
class BackStyleTest : public RegisteredWindowTest {
protected:
    // A VD3 file of two channels and 300 records.
    QString plainFile()
    {
        return writeVd(testsupport::vdPlan(2, 300));
    }
    frmScrollTime& load(int w = 2)
    {
        return loadFiles({plainFile()}, w);
    }
    // Runs chart command `command` of window f; `act` works the dialog while it is shown.
    void open(frmScrollTime& f, int command, const std::function<void(frmBackStyle&)>& act)
    {
        // A failed ASSERT leaves open() but not the test that called it, so the checks after the
        // call still run.
        ASSERT_TRUE(frmScrollTime::Hooks().ExecChartCommand);
        EXPECT_EQ(testsupport::answerDialog<frmBackStyle>(
                      [&] { frmScrollTime::Hooks().ExecChartCommand(f, command); }, act),
                  1);
    }
    static void shot(QWidget& w, const char* name) { testsupport::shot(w, QLatin1String(name)); }
    // Sheet 0 holds the grid lines of the X axis (time), sheet 1 those of the Y axis (scale).
    static platform::GridModel& sheet(frmBackStyle& d, int i) { return *d.vaSpread1[size_t(i)]->grid(); }
};

} // namespace

TEST_F(BackStyleTest, PreviewThenCancelPutsTheLoadStateBackIncludingTheBackgroundColours)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    ASSERT_EQ(d.RecordCount, 300);
    ASSERT_EQ(d.YAxisMode, 0);
    chart::Chart2D& c = f.TrendChart();
    // The set-up leaves both grids to the chart's default and the time grid following the labels.
    EXPECT_TRUE(c.axis(AxisId::X).gridDefault());
    EXPECT_TRUE(c.axis(AxisId::Y).gridDefault());
    EXPECT_EQ(d.XGridVisible, -1);
    // Copies taken before the dialog opens; the checks after Cancel compare the chart with these.
    const QColor plot = c.plotBackground(), area = c.chartAreaBackground(), back = c.controlBackground();
    const QColor y2 = c.axis(AxisId::Y2).lineColor();
    const int32_t yColour = d.YAxisColor;
    shot(f, "backstyle-before.png");

    open(f, 16, [&](frmBackStyle& dlg) {
        EXPECT_EQ(dlg.GroupNo, f.WindowNo());
        EXPECT_EQ(dlg.ChartIndex, 0);
        // Single scale: no second scale row; nothing marked at load.
        EXPECT_TRUE(dlg.sprColor->RowHidden(5));
        // Rows of the colour sheet: 1 plot, 2 chart area, 3 X axis line, 4 scale colour, 5 second
        // scale, 6 background of the control.
        EXPECT_EQ(dlg.GetColorCell(1), plot);
        EXPECT_EQ(dlg.GetColorCell(6), back);
        EXPECT_TRUE(dlg.Check1[0]->isChecked());
        EXPECT_TRUE(dlg.Check1[1]->isChecked());
        // Blue text marks a cell the user changed, so no cell may be blue right after loading.
        for (int i = 0; i < 2; ++i)
            for (int r = 1; r <= 5; ++r)
                EXPECT_NE(sheet(dlg, i).ForeColor(1, r), QColor(0, 0, 255)) << i << r;
        // Colours through the colour dialog: cancel changes nothing.
        nextColour.reset();
        dlg.sprColor_Click(1, 1);
        EXPECT_EQ(dlg.GetColorCell(1), plot);
        nextColour = QColor(200, 30, 30);
        dlg.sprColor_Click(1, 1);
        // The colour dialog starts from the cell's present colour, which is still the plot colour
        // because the first pick was cancelled.
        EXPECT_EQ(colourStart, plot);
        nextColour = QColor(20, 20, 90);
        dlg.sprColor_Click(1, 6);
        nextColour = QColor(0, 140, 0);
        dlg.sprColor_Click(1, 4);
        dlg.sprColor_Click(0, 2); // the label column opens nothing
        // One cancelled pick and three accepted ones, for rows 1, 6 and 4.
        EXPECT_EQ(colourDialogs, 4);
        shot(dlg, "backstyle-dialog.png");

        // The count is read before the preview, and image() is called after it so that a pending
        // redraw is included in the difference.
        const long long renders = c.renderCount();
        dlg.Command2[2]->click();
        c.image();
        EXPECT_EQ(c.renderCount(), renders + 1); // one redraw for the whole preview
        EXPECT_EQ(c.plotBackground(), QColor(200, 30, 30));
        EXPECT_EQ(c.controlBackground(), QColor(20, 20, 90));
        EXPECT_EQ(c.axis(AxisId::Y).lineColor(), QColor(0, 140, 0));
        // The scale colour is kept twice, in the chart as a QColor and in the window data as a
        // colour code. Apply and Cancel have to change both.
        EXPECT_EQ(d.YAxisColor, ColorCode(QColor(0, 140, 0)));
        // The hidden second-scale row writes back the colour it read.
        EXPECT_EQ(c.axis(AxisId::Y2).lineColor(), y2);
        // The flag records that the chart differs from its state at load, so the Cancel below has
        // something to put back.
        EXPECT_EQ(dlg.PreviewApplied, -1);
        shot(f, "backstyle-preview.png");
        dlg.Command2[1]->click();
    });
    EXPECT_EQ(c.plotBackground(), plot);
    EXPECT_EQ(c.chartAreaBackground(), area);
    EXPECT_EQ(c.controlBackground(), back);
    EXPECT_EQ(d.YAxisColor, yColour);
    EXPECT_TRUE(c.axis(AxisId::X).gridDefault());
    EXPECT_TRUE(c.axis(AxisId::Y).gridDefault());
    EXPECT_EQ(d.XGridVisible, -1);
}

TEST_F(BackStyleTest, OkKeepsWhatItAppliedWithOneRedraw)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    open(f, 16, [&](frmBackStyle& dlg) {
        nextColour = QColor(250, 250, 200);
        dlg.sprColor_Click(1, 2);
        dlg.Command2[2]->click();
        // The comma operator draws first and then reads the count, so the redraw of the preview is
        // not charged to OK.
        const long long renders = (c.image(), c.renderCount());
        nextColour = QColor(10, 10, 10);
        dlg.sprColor_Click(1, 3);
        dlg.Command2[0]->click();
        c.image();
        EXPECT_EQ(c.renderCount(), renders + 1);
        // OK unloads the dialog within the click itself, while the object still exists and can be
        // asked.
        EXPECT_TRUE(dlg.Unloaded());
    });
    // Row 2 was changed before the preview and row 3 after it. OK must keep both.
    EXPECT_EQ(c.chartAreaBackground(), QColor(250, 250, 200));
    EXPECT_EQ(c.axis(AxisId::X).lineColor(), QColor(10, 10, 10));
}

TEST_F(BackStyleTest, GridSheetsLockRefillShareTheSwitchAndMarkUserChanges)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    // Read before the dialog opens, as the value an emptied spacing cell is expected to fall back
    // to.
    const double xMax = c.axis(AxisId::X).max();
    open(f, 16, [&](frmBackStyle& dlg) {
        // Rows of a grid sheet: 1 pattern, 2 colour, 3 width, 4 spacing, 5 the switch that shows
        // the grid.
        platform::GridModel& x = sheet(dlg, 0);
        platform::GridModel& y = sheet(dlg, 1);
        // The default grid line is dotted: item 2, rows open.
        EXPECT_EQ(x.ListIndex(1, 1), 2);
        EXPECT_FALSE(x.IsLocked(1, 3));
        EXPECT_EQ(x.ListIndex(1, 5), 0); // a default grid shows
        // Pattern item 0 locks rows 2 to 5; a click on the colour opens nothing then.
        x.UserEdit(1, 1, x.ListItems(1, 1)[0]);
        for (int r = 2; r <= 5; ++r)
            EXPECT_TRUE(x.IsLocked(1, r)) << r;
        nextColour = QColor(Qt::red);
        dlg.vaSpread1_Click(0, 1, 2);
        EXPECT_EQ(colourDialogs, 0);
        x.UserEdit(1, 1, x.ListItems(1, 1)[1]);
        EXPECT_FALSE(x.IsLocked(1, 3));
        EXPECT_TRUE(x.IsLocked(1, 2)); // the colour cell stays a colour cell
        dlg.vaSpread1_Click(0, 1, 2);
        EXPECT_EQ(colourDialogs, 1);
        // The chosen colour is shown as the cell's background, unlike row 1, where the blue text
        // marks the change.
        EXPECT_EQ(x.BackColor(1, 2), QColor(Qt::red));
        EXPECT_EQ(x.ForeColor(1, 1), QColor(0, 0, 255));
        // Emptied cells refill: the width with 10, the spacing with the axis maximum.
        x.UserEdit(1, 3, QString());
        EXPECT_EQ(dlg.GetGridLineValue(0, 3), 10);
        x.UserEdit(1, 4, QString());
        // The sheet holds whole spacings, so the axis maximum arrives rounded.
        EXPECT_EQ(dlg.GetGridLineValue(0, 4), std::lround(xMax));
        // Row 5 is one setting shown twice.
        x.UserEdit(1, 5, x.ListItems(1, 5)[1]);
        // The edit was made on sheet 0 but is read here from sheet 1. Item 1 stands for off, which
        // is why both axes end with their grid hidden.
        EXPECT_EQ(y.ListIndex(1, 5), 1);
        EXPECT_EQ(dlg.GetGridLineSwitch(1, 5), 0);
        // The scale grid leaves the default: its own line, width 3, spacing 20.
        dlg.Check1[1]->setChecked(false);
        // Item 3 is written as pattern code 7, which the chart reports as LineDashDotDot below.
        y.UserEdit(1, 1, y.ListItems(1, 1)[3]);
        y.UserEdit(1, 3, QStringLiteral("3"));
        y.UserEdit(1, 4, QStringLiteral("20"));
        // The time grid keeps following the labels: its spacing is the label spacing, not row 4.
        x.UserEdit(1, 4, QStringLiteral("7"));
        dlg.Command2[0]->click();
    });
    const chart::ChartAxis& ax = c.axis(AxisId::X);
    const chart::ChartAxis& ay = c.axis(AxisId::Y);
    // Check1[0] stayed checked, yet the X axis has left its default grid. That box drives
    // XGridVisible, where the spacing comes from, and not the default flag.
    EXPECT_FALSE(ax.gridDefault());
    EXPECT_EQ(ax.gridLine().pattern, chart::LineSolid);
    EXPECT_EQ(ax.gridLine().color, QColor(Qt::red));
    // The width that the emptied cell was refilled with.
    EXPECT_EQ(ax.gridLine().width, 10);
    EXPECT_EQ(ax.storedGridSpacing().value, ax.labelSpacing());
    EXPECT_FALSE(ax.gridShown());
    EXPECT_EQ(f.Data().XGridVisible, -1);
    EXPECT_FALSE(ay.gridDefault());
    EXPECT_EQ(ay.gridLine().pattern, chart::LineDashDotDot);
    EXPECT_EQ(ay.gridLine().width, 3);
    EXPECT_EQ(ay.storedGridSpacing().value, 20);
    EXPECT_FALSE(ay.gridShown());
}

TEST_F(BackStyleTest, CancelAfterPreviewPutsBackEveryGridValueAndBothModes)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    chart::ChartAxis& ay = c.axis(AxisId::Y);
    // A fractional spacing and a pattern the list does not know.
    ay.setGridDefault(false);
    ay.setGridSpacing(12.5);
    ay.setGridLine(chart::LineStyle{chart::LineLongDash, QColor(1, 2, 3), 2});
    ay.setGridShown(true);
    // XGridVisible and YAxisColor live in the window data, not in the chart, so they are handed to
    // the snapshot separately.
    const auto before = backstyle::SaveBackStyle(c, f.Data().XGridVisible, f.Data().YAxisColor);
    open(f, 16, [&](frmBackStyle& dlg) {
        platform::GridModel& y = sheet(dlg, 1);
        EXPECT_FALSE(dlg.Check1[1]->isChecked());
        // An unknown pattern reads as item 0 (rows locked) and writes code 1.
        EXPECT_EQ(y.ListIndex(1, 1), 0);
        EXPECT_TRUE(y.IsLocked(1, 3));
        EXPECT_EQ(dlg.GetGridLineValue(1, 1), 1);
        // With the box cleared, XGridVisible becomes 0 and the spacing typed in row 4 is used,
        // here 5. While it is checked, row 4 is ignored.
        dlg.Check1[0]->setChecked(false);
        sheet(dlg, 0).UserEdit(1, 4, QStringLiteral("5"));
        dlg.Command2[2]->click();
        EXPECT_EQ(f.Data().XGridVisible, 0);
        EXPECT_EQ(c.axis(AxisId::X).storedGridSpacing().value, 5);
        // The preview really replaced the long dashes with no line, so the Cancel has a loss to
        // repair.
        EXPECT_EQ(ay.gridLine().pattern, chart::LineNone);
        dlg.Command2[1]->click();
    });
    const auto after = backstyle::SaveBackStyle(c, f.Data().XGridVisible, f.Data().YAxisColor);
    // Compared field by field, so a failure names the value and the sheet that was not put back.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(after.grid[size_t(i)].pattern, before.grid[size_t(i)].pattern) << i;
        EXPECT_EQ(after.grid[size_t(i)].color, before.grid[size_t(i)].color) << i;
        EXPECT_EQ(after.grid[size_t(i)].width, before.grid[size_t(i)].width) << i;
        EXPECT_EQ(after.grid[size_t(i)].spacing, before.grid[size_t(i)].spacing) << i;
        EXPECT_EQ(after.grid[size_t(i)].onOff, before.grid[size_t(i)].onOff) << i;
        EXPECT_EQ(after.grid[size_t(i)].mode, before.grid[size_t(i)].mode) << i;
    }
    // The sheet shows 12.5 as 13, so a restore taken from the cells would fail here.
    EXPECT_EQ(ay.storedGridSpacing().value, 12.5); // kept whole, not rounded
    EXPECT_EQ(f.Data().XGridVisible, -1);
    EXPECT_TRUE(c.axis(AxisId::X).gridDefault());
}

TEST_F(BackStyleTest, TheBarChartHasNoSecondScaleRow)
{
    frmScrollTime& f = load();
    chart::Chart2D& bar = f.BarChart();
    chart::Chart2D& trend = f.TrendChart();
    const QColor y2 = bar.axis(AxisId::Y2).lineColor();
    const QColor trendPlot = trend.plotBackground();
    // Set to 0, unlike the -1 found after loading, so that the unchecked box proves the value was
    // read from the window.
    f.Data().XGridVisible = 0;
    open(f, 21, [&](frmBackStyle& dlg) {
        EXPECT_EQ(dlg.ChartIndex, 1);
        EXPECT_TRUE(dlg.sprColor->RowHidden(5));
        // Check1(0) still reads the window's setting.
        EXPECT_FALSE(dlg.Check1[0]->isChecked());
        nextColour = QColor(9, 99, 199);
        dlg.sprColor_Click(1, 1);
        // The colour is still set, so a click on the hidden row offers a change. The second scale
        // of the bar chart must nevertheless keep its old colour.
        dlg.sprColor_Click(1, 5);
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(bar.plotBackground(), QColor(9, 99, 199));
    EXPECT_EQ(bar.axis(AxisId::Y2).lineColor(), y2);
    // Both charts belong to one window, so this checks that command 21 leaves the trend chart
    // alone.
    EXPECT_EQ(trend.plotBackground(), trendPlot);
    EXPECT_EQ(f.Data().XGridVisible, 0);
}

TEST_F(BackStyleTest, MultiScaleTakesTheScaleColourIntoThePanel)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    // Both values are set before the display is rebuilt and the dialog opened. With YAxisMode at 0
    // the second scale row was hidden, here it is shown.
    d.MultiScaleTable.ScaleType = 2;
    d.YAxisMode = -1;
    ScrollTM::MultiScaleDisp(f, 0);
    chart::Chart2D& c = f.TrendChart();
    open(f, 16, [&](frmBackStyle& dlg) {
        EXPECT_FALSE(dlg.sprColor->RowHidden(5));
        // Row 4 is compared with the scale colour in the window data, not with the line colour of
        // the chart's Y axis, which takes another colour in this mode.
        EXPECT_EQ(dlg.GetColorCell(4), ColorOfCode(d.YAxisColor));
        nextColour = QColor(180, 0, 180);
        dlg.sprColor_Click(1, 4);
        nextColour = QColor(230, 230, 230);
        dlg.sprColor_Click(1, 2);
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(d.YAxisColor, ColorCode(QColor(180, 0, 180)));
    EXPECT_EQ(c.axis(AxisId::Y).lineColor(), QColor(230, 230, 230)); // the scale axis takes the area colour
    const ScrollTM::ScaleDrawing* panel = ScrollTM::ScaleDrawingOf(f.Picture1[0]);
    // Stops the test before the pointer is used if the panel has no scale drawing.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->color, QColor(180, 0, 180));
}

TEST_F(BackStyleTest, TheImageOptionAsksForAFileAndFallsBackWithout)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(Qt::green);
    const QString bmp = dir.path(QStringLiteral("back.bmp"));
    ASSERT_TRUE(pic.save(bmp));
    // Empty means that no file was chosen. The handler reads this variable by reference, so
    // assigning it later changes the next answer.
    QStringList answer;
    int asked = 0;
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) {
        ++asked;
        return answer;
    });
    open(f, 16, [&](frmBackStyle& dlg) {
        EXPECT_TRUE(dlg.Option1[0]->isChecked());
        EXPECT_FALSE(dlg.Combo1->isEnabled());
        // No file chosen: back to no image, controls off.
        dlg.Option1[1]->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand, and the count of 1
        // shows that the file dialog was asked for once.
        dlg.Option1_Click(1);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(dlg.Option1[0]->isChecked());
        EXPECT_FALSE(dlg.Command1->isEnabled());
        answer = QStringList{bmp};
        dlg.Option1[1]->setChecked(true);
        dlg.Option1_Click(1);
        EXPECT_TRUE(dlg.Combo1->isEnabled());
        // Item 1 of the layout list is written as code 4, the layout expected after OK.
        dlg.Combo1->setCurrentIndex(1);
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(c.backgroundImage(), (chart::BackgroundImage{bmp, 4, true}));
    shot(f, "backstyle-image.png");

    // Opened again: the image's layout; an unknown layout code shows item 0.
    chart::BackgroundImage odd = c.backgroundImage();
    // Code 3 has no item in the list: LayoutItem gives -1 for it, and the dialog must still select
    // an item.
    odd.layout = 3;
    c.setBackgroundImage(odd);
    open(f, 16, [&](frmBackStyle& dlg) {
        EXPECT_TRUE(dlg.Option1[1]->isChecked());
        EXPECT_EQ(dlg.BackImageFile, bmp);
        EXPECT_EQ(dlg.Combo1->currentIndex(), 0);
        dlg.Option1[0]->setChecked(true);
        dlg.Option1_Click(0);
        // The preview removes the image from the chart, so only the Cancel could bring it back.
        dlg.Command2[2]->click();
        EXPECT_TRUE(c.backgroundImage().path.isEmpty());
        // The file goes away before the Cancel: the chart keeps no image.
        QFile::remove(bmp);
        dlg.Command2[1]->click();
    });
    EXPECT_TRUE(c.backgroundImage().path.isEmpty());
}

TEST(BackStyleCodes, ListCodesAndSpacings)
{
    // Pairs of pattern code and list item. Codes 3 and 0 have no item of their own and fall back
    // to item 0.
    const int patterns[][2] = {{1, 0}, {2, 1}, {4, 2}, {7, 3}, {3, 0}, {0, 0}};
    for (const auto& p : patterns)
        EXPECT_EQ(backstyle::PatternItem(p[0]), p[1]) << p[0];
    // Items outside 1 to 3 give code 1, so an unknown code does not survive the round trip: 3
    // becomes item 0, which writes 1.
    for (int item : {-1, 0, 1, 2, 3})
        EXPECT_EQ(backstyle::PatternCode(item), item == 1 ? 2 : item == 2 ? 4 : item == 3 ? 7 : 1);
    EXPECT_EQ(backstyle::LayoutItem(4), 1);
    // An unknown layout is reported as -1, unlike an unknown pattern, which becomes item 0. The
    // caller has to handle the -1.
    EXPECT_EQ(backstyle::LayoutItem(3), -1);
    EXPECT_EQ(backstyle::LayoutCode(0), 1);
    EXPECT_EQ(backstyle::LayoutCode(1), 4);
    EXPECT_EQ(backstyle::LayoutCode(2), 2);
    // An unset spacing shows the axis maximum, never an overflowed 32-bit value.
    EXPECT_EQ(backstyle::SheetSpacing(1e308, 299), 299);
    // Halves round up, a negative spacing becomes 0, and the second argument is ignored when the
    // spacing itself is usable, even if that argument is huge.
    EXPECT_EQ(backstyle::SheetSpacing(12.5, 299), 13);
    EXPECT_EQ(backstyle::SheetSpacing(-4, 299), 0);
    EXPECT_EQ(backstyle::SheetSpacing(5, 1e308), 5);
}

TEST(BackStyleChart, TheGridDefaultFlagIsKeptInTheStateFile)
{
    chart::Chart2D c;
    // Each flag is set on a different axis, so a loader that mixed up the flags or the axes would
    // fail.
    c.axis(AxisId::Y).setGridDefault(true);
    c.axis(AxisId::X).setGridShown(true);
    const QByteArray bytes = chart::saveChartState(c);
    // A fresh chart, so the flags it shows after loading must come from the saved bytes.
    chart::Chart2D back;
    ASSERT_TRUE(chart::loadChartState(back, bytes));
    EXPECT_TRUE(back.axis(AxisId::Y).gridDefault());
    EXPECT_FALSE(back.axis(AxisId::X).gridDefault());
    EXPECT_TRUE(back.axis(AxisId::X).gridShown());
}

TEST(BackStyleChart, OnlyARegularPictureFileIsRead)
{
    testutil::TempDir dir;
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    const QString png = dir.path(QStringLiteral("p.png"));
    ASSERT_TRUE(pic.save(png));
    // The control case: an ordinary picture can be read, so the empty results below come from the
    // kind of file.
    EXPECT_FALSE(chart::readBackgroundImage(png).isNull());
    const QString fifo = dir.path(QStringLiteral("fifo.bmp"));
    // The pipe must exist, because a missing file could give an empty image too and the check
    // would prove nothing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(chart::readBackgroundImage(fifo).isNull()); // would block on open
    // This device delivers bytes without end, so reading until the end of the file would never
    // finish.
    EXPECT_TRUE(chart::readBackgroundImage(QStringLiteral("/dev/zero")).isNull());
    EXPECT_TRUE(chart::readBackgroundImage(dir.path()).isNull());
    const QString wmf = dir.path(QStringLiteral("x.wmf"));
    QFile f(wmf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the data holds zero bytes, where a plain C string would stop.
    f.write(QByteArray("\xD7\xCD\xC6\x9A\0\0\0\0", 8));
    // Closed before the read so that the buffered bytes are in the file.
    f.close();
    EXPECT_TRUE(chart::readBackgroundImage(wmf).isNull());
}
