// What the user set in a trend window survives the window's rebuilds, through the program's own
// commands: the channel chosen in the channel combo stays the one drawn, fitted and listed in the
// legend after pen changes, a change of the scale type, display switches, zooms and their reset,
// a replay and a saved view opened (also after a restart), with the combo and the chart agreeing;
// the readout grid keeps the column widths the user dragged and the widths and font a view
// brought.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/support/picturetext.h"

#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "tools/ui/frmRenzokuForm.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kChannels = 8;
constexpr int kRecords = 3600;
constexpr int kFlow = 4; // FLOW-AVE: 50 to 450, inside the others' -200 to 1600

// Channel c (0-based) at record r: each on a span of its own.
double valueOf(int32_t r, int32_t c)
{
    static const double mid[kChannels] = {0, 800, 100, 250, 400, 600, 300, 500};
    static const double half[kChannels] = {200, 800, 50, 200, 100, 300, 150, 250};
    return mid[c] + half[c] * std::sin((r + 97 * c) / 173.0);
}

// What the user sees of the channel choice: the combo, the channel series drawn, the legend and
// the Y axis.
struct Choice {
    int combo = 0;
    QString comboText;
    std::vector<int> drawn;
    QStringList legend;
    double yMin = 0, yMax = 0;
    QString yTitle;

    static Choice of(frmScrollTime& f)
    {
        Choice c;
        c.combo = f.Combo1->currentIndex();
        c.comboText = f.Combo1->currentText().trimmed();
        chart::Chart2D& t = f.TrendChart();
        t.layout();
        for (int s = 1; s <= f.Data().ChannelCount; ++s)
            if (t.series(s).display() == chart::Show) {
                c.drawn.push_back(s);
                if (!t.series(s).legendText().trimmed().isEmpty())
                    c.legend << t.series(s).legendText().trimmed();
            }
        const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
        c.yMin = y.min();
        c.yMax = y.max();
        c.yTitle = y.title();
        return c;
    }
};

void expectChoice(const Choice& got, const Choice& want, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(got.combo, want.combo);
    EXPECT_EQ(got.comboText.toStdString(), want.comboText.toStdString());
    EXPECT_EQ(got.drawn, want.drawn);
    EXPECT_EQ(got.legend.join(u',').toStdString(), want.legend.join(u',').toStdString());
    EXPECT_DOUBLE_EQ(got.yMin, want.yMin);
    EXPECT_DOUBLE_EQ(got.yMax, want.yMax);
}

// The readout grid as it is drawn: every column's width and the cells' font.
struct Readout {
    std::vector<double> widths;
    QString font;
    static Readout of(frmScrollTime& f)
    {
        Readout r;
        const platform::GridView& g = *f.vaSpread2;
        for (int c = 0; c <= g.grid()->MaxCols(); ++c)
            r.widths.push_back(g.ColWidth(c));
        r.font = g.grid()->DefaultFont().resolve(g.font()).toString();
        return r;
    }
};

class UserChoiceTest : public UserRoadTest {
protected:
    using UserRoadTest::handOver;
    // The recorder file of eight channels, FLOW-AVE the fourth.
    QString planted()
    {
        const QString path = tmp.path(QStringLiteral("n3v_8ch_3600.ztf"));
        if (QFileInfo::exists(path))
            return path;
        gen::ZtfPlan p = gen::plantPlan(kChannels, kRecords, valueOf);
        static const char* const tags[kChannels] = {"TEMP-IN", "PRESS", "LEVEL", "FLOW-AVE", "TEMP-OUT", "SPEED", "PH", "LOAD"};
        for (size_t c = 0; c < kChannels; ++c) {
            p.channels[c].tag = QLatin1String(tags[c]);
            p.channels[c].scaleLow = -2000;
            p.channels[c].scaleHigh = 16000;
        }
        EXPECT_TRUE(gen::writeZtf(path, p));
        return path;
    }
    // The file in window 1 as a user opens it, at a size where the readout shows.
    frmScrollTime* opened()
    {
        frmScrollTime* f = nullptr;
        if (frmMain::Instance()) {
            f = handOver(planted(), 1);
        } else {
            openLikeAUser({planted()});
            f = ExistingTrendWindow(1);
        }
        EXPECT_NE(f, nullptr);
        if (f) {
            f->resize(1400, 900);
            settle();
        }
        return f;
    }
    // Every trend window closed and their data forgotten, as a new start of the program leaves them.
    static void restart()
    {
        for (int w = 1; w <= kWindowCount; ++w)
            if (frmScrollTime* f = ExistingTrendWindow(w))
                f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TrendDataTable() = PerWindow<TrendWindowData>{};
        settle();
    }
    // The combo's entry `index` chosen as a user chooses it.
    static void choose(frmScrollTime& f, int index)
    {
        f.Combo1->setCurrentIndex(index);
        emit f.Combo1->activated(index);
        settle();
    }
    // The pen dialog worked by `act` (which ends it with OK or Cancel); the multi-scale table,
    // when it comes up, confirmed.
    void pens(frmScrollTime& f, const std::function<void(frmRECSUB&)>& act)
    {
        dialogs = [&act](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d))
                act(*pen);
        };
        command(f, 4);
        dialogs = nullptr;
    }
    void penOk(frmScrollTime& f, int scaleButton = -1)
    {
        pens(f, [scaleButton](frmRECSUB& p) {
            if (scaleButton >= 0)
                p.Command3[size_t(scaleButton)]->click();
            p.Command1->click();
        });
    }
    // Pen 9 takes channel 4 as its source: a new pen.
    void newPen(frmScrollTime& f)
    {
        pens(f, [](frmRECSUB& p) {
            platform::GridModel& g = *p.vaSpread1->grid();
            const QStringList items = g.ListItems(pens::kColSourceA, 9);
            ASSERT_GT(items.size(), kFlow);
            p.vaSpread1->SetActiveCell(pens::kColSourceA, 9);
            ASSERT_TRUE(g.UserEdit(pens::kColSourceA, 9, items[kFlow]));
            p.Command1->click();
        });
    }
    static QPoint pixelOf(const chart::Chart2D& c, double x, double y)
    {
        QPointF p;
        EXPECT_TRUE(c.dataToPixel(x, y, p));
        return p.toPoint();
    }
    // A drag on the trend chart with `button` (1 a time band, 2 a value band).
    static void drag(frmScrollTime& f, int button, QPointF from, QPointF to)
    {
        chart::Chart2D& c = f.TrendChart();
        c.layout();
        const QPoint a = pixelOf(c, from.x(), from.y()), b = pixelOf(c, to.x(), to.y());
        c.mouseMove(0, 0, a.x(), a.y());
        c.mousePress(button, 0, a.x(), a.y());
        c.mouseMove(button, 0, (a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
        c.mouseMove(button, 0, b.x(), b.y());
        c.mouseRelease(button, 0, b.x(), b.y());
        settle();
    }
    static void zoomReset(frmScrollTime& f)
    {
        f.Toolbar2Button(2)->trigger();
        settle();
    }
    // Cursor `ab` (1 A, 2 B) placed on record `record` by its button and a click on the chart,
    // on the curve of channel `on`.
    static void placeCursor(frmScrollTime& f, int ab, int32_t record, int on = kFlow)
    {
        chart::Chart2D& t = f.TrendChart();
        f.Toolbar2Button(ab == 1 ? 6 : 7)->trigger();
        t.layout();
        const QPoint p = pixelOf(t, record - 1, t.y(on, record));
        t.mouseMove(0, 0, p.x(), p.y());
        t.mousePress(1, 0, p.x(), p.y());
        t.mouseRelease(1, 0, p.x(), p.y());
        settle();
    }
    // The replay started, run a few steps and its span handed back with OK.
    void replay(frmScrollTime& f)
    {
        dialogs = [](QDialog& d) {
            if (auto* r = dynamic_cast<frmRenzokuForm*>(&d)) {
                r->show();
                r->Start1->trigger();
                for (int i = 0; i < 3; ++i)
                    r->Engine().Timer1Tick();
                r->Command1_Click();
            }
        };
        command(f, 12);
        dialogs = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void saveView(frmScrollTime& f, const QString& path)
    {
        saveByCommand(f, path);
        ASSERT_TRUE(QFileInfo::exists(path));
    }
    // The view handed over to the running copy: it opens in the first free window.
    frmScrollTime* handOver(const QString& path, int window)
    {
        handOver(path);
        frmScrollTime* g = ExistingTrendWindow(window);
        if (g) {
            g->resize(1400, 900);
            settle();
        }
        return g;
    }
    // The edge of readout column `col` dragged `dx` pixels in the grid's header, as a user drags it.
    static void dragColumnEdge(frmScrollTime& f, int col, int dx)
    {
        QHeaderView* h = f.vaSpread2->horizontalHeader();
        f.vaSpread2->horizontalScrollBar()->setValue(0); // the user scrolls the column into view
        const int edge = h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) - 1;
        const QPoint from(edge, h->height() / 2), to(edge + dx, h->height() / 2);
        QWidget* port = h->viewport();
        auto send = [port](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent e(type, at, port->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(port, &e);
        };
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(edge + dx / 2, from.y()), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        settle();
    }
    // Three channels whose "All data Maximum" reads 160, 90 and 5.00E+02 (an exponent channel).
    QString maximaFile()
    {
        gen::ZtfPlan p = gen::plantPlan(3, 300, {});
        for (size_t c = 0; c < 2; ++c) {
            p.channels[c].decimals = 0;
            p.channels[c].scaleLowDp = p.channels[c].scaleHighDp = 0;
            p.channels[c].scaleHigh = 200;
        }
        gen::ChannelPlan& e = p.channels[2];
        e.sampleWord = true;
        e.decimals = 2;
        e.scaleLowDp = e.scaleHighDp = 2;
        e.scaleHigh = int16_t(1000 << 5 | 2); // 10.00E+2
        p.setRecords(300, [&p](int32_t r, int32_t c) {
            static const double top[] = {160, 90, 500};
            gen::Sample x;
            x.word[0] = p.channels[size_t(c)].encode(top[c] * (0.6 + 0.4 * std::sin(r / 20.0)));
            return x;
        });
        const QString path = tmp.path(QStringLiteral("maxima.ztf"));
        EXPECT_TRUE(gen::writeZtf(path, p));
        return path;
    }
    // The maxima file opened as a user opens it, in window 1 at a size where the readout shows.
    frmScrollTime* maximaWindow()
    {
        openLikeAUser({maximaFile()});
        frmScrollTime* f = ExistingTrendWindow(1);
        if (f) {
            f->resize(1400, 900);
            settle();
        }
        return f;
    }
    // The window at a width whose readout panel leaves room for about one column.
    static void narrowPanel(frmScrollTime& f)
    {
        f.resize(330, 600);
        settle();
        ASSERT_TRUE(f.vaSpread2->isVisible());
        ASSERT_LT(f.vaSpread2->viewport()->width(), 80);
    }
    // `text` as a readout cell `width` pixels wide draws it (0: wide enough for the whole text):
    // a grid of one cell in the readout's fonts and alignment, without lines, pictured.
    static QImage drawnByACell(const platform::GridView& readout, const QString& text, int width = 0)
    {
        platform::GridView one;
        one.setFont(readout.font());
        platform::GridModel& g = *one.grid();
        g.SetMaxCols(1);
        g.SetMaxRows(1);
        g.SetDefaultFont(readout.grid()->DefaultFont());
        g.SetText(1, 1, text);
        g.SetAlignment(1, 1, Qt::AlignRight | Qt::AlignVCenter);
        one.horizontalHeader()->hide();
        one.verticalHeader()->hide();
        one.setShowGrid(false);
        one.setFrameShape(QFrame::NoFrame);
        one.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        one.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const QFontMetrics fm(g.DefaultFont().resolve(one.font()));
        const int w = width > 0 ? width : fm.horizontalAdvance(text) + 20;
        one.setColumnWidth(0, w);
        one.setRowHeight(0, fm.height() + 8);
        one.resize(w, fm.height() + 8);
        return one.grab().toImage();
    }
    // The texts of readout column `col` (its left edge in view) as the readout draws them: each
    // whole, or drawn with its ellipsis in the part of the cell the panel shows and whole in the
    // cell's tip (the pointer resting on it), never a shorter text. `whole` must show whole.
    static void expectWholeOrMarked(frmScrollTime& f, int col, const QStringList& whole, const char* what)
    {
        SCOPED_TRACE(what);
        platform::GridView& v = *f.vaSpread2;
        const platform::GridModel& g = *v.grid();
        v.SetTextTips(true, 0);
        const QRect port = v.viewport()->rect();
        ASSERT_GE(v.columnViewportPosition(col - 1), 0) << "column " << col << " starts in view";
        const QImage shot = v.viewport()->grab().toImage();
        const QFontMetrics fm(g.DefaultFont().resolve(v.font()));
        QStringList seen;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            const QString text = g.text(col, r);
            if (text.isEmpty() || v.RowHidden(r))
                continue;
            const QRect cell = v.visualRect(g.index(r - 1, col - 1)) & port;
            ASSERT_FALSE(cell.isEmpty()) << "row " << r;
            if (testsupport::FindInk(shot, cell, drawnByACell(v, text)).found) {
                seen << text;
                continue;
            }
            // Too wide for the part of its cell shown, and drawn there as a cell of that width
            // draws it: with its ellipsis.
            EXPECT_GT(fm.horizontalAdvance(text), cell.width() - 6) << "\"" << qPrintable(text) << "\" would fit";
            EXPECT_TRUE(testsupport::FindInk(shot, cell, drawnByACell(v, text, cell.width())).found)
                << "\"" << qPrintable(text) << "\" is drawn cut without its ellipsis";
            QMouseEvent rest(QEvent::MouseMove, cell.center(), v.viewport()->mapToGlobal(cell.center()), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(v.viewport(), &rest);
            settle(); // the tip's delay is 0
            EXPECT_EQ(v.LastTipText().toStdString(), text.toStdString()) << "the tip of the cut text";
        }
        for (const QString& t : whole)
            EXPECT_TRUE(seen.contains(t)) << "\"" << qPrintable(t) << "\" whole, among " << qPrintable(seen.join(u' '));
    }
};

} // namespace

// Every rebuild of the chart a user can bring about, with FLOW-AVE chosen before it: the combo
// still names FLOW-AVE, only FLOW-AVE is drawn and in the legend, and the Y axis is fitted to it
// as the choice fitted it (in double scale the axis carries FLOW-AVE's scale).
TEST_F(UserChoiceTest, TheChosenChannelStaysDrawnFittedAndListedAfterEveryRebuild)
{
    Boxes boxes;
    struct Case {
        const char* name;
        std::function<frmScrollTime*(frmScrollTime&)> trigger; // the window to look at after it
        bool doubleScale;
    };
    const QString view = tmp.path(QStringLiteral("flow.vdb"));
    const Case cases[] = {
        {"pen OK with a new pen", [this](frmScrollTime& f) { newPen(f); return &f; }, false},
        {"pen OK with nothing changed", [this](frmScrollTime& f) { penOk(f); return &f; }, false},
        {"double scale", [this](frmScrollTime& f) { penOk(f, 1); return &f; }, true},
        {"double scale and back to single",
         [this](frmScrollTime& f) {
             penOk(f, 1);
             penOk(f, 0);
             return &f;
         },
         false},
        {"vertical display and back",
         [](frmScrollTime& f) {
             f.formChange_Click(1);
             f.formChange_Click(0);
             return &f;
         },
         false},
        {"circular display and back",
         [](frmScrollTime& f) {
             f.formChange_Click(2);
             f.formChange_Click(0);
             return &f;
         },
         false},
        {"zoom and zoom reset",
         [](frmScrollTime& f) {
             drag(f, 1, {500, 250}, {1500, 250});
             EXPECT_EQ(f.Data().TimeAxis.ZoomLevel, 1);
             zoomReset(f);
             return &f;
         },
         false},
        {"replay and zoom reset",
         [this](frmScrollTime& f) {
             replay(f);
             EXPECT_EQ(f.Data().TimeAxis.ZoomLevel, 1);
             zoomReset(f);
             return &f;
         },
         false},
        {"view opened in another window",
         [&, this](frmScrollTime& f) {
             saveView(f, view);
             return handOver(view, 2);
         },
         false},
        {"view opened after a restart",
         [&, this](frmScrollTime& f) {
             saveView(f, view);
             restart();
             return handOver(view, 1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        frmScrollTime* f = opened();
        ASSERT_NE(f, nullptr);
        choose(*f, kFlow);
        const Choice chosen = Choice::of(*f);
        ASSERT_EQ(chosen.comboText, QStringLiteral("FLOW-AVE"));
        ASSERT_EQ(chosen.drawn, std::vector<int>{kFlow});
        ASSERT_NEAR(chosen.yMin, 50, 0.5);
        ASSERT_NEAR(chosen.yMax, 450, 0.5);
        frmScrollTime* g = c.trigger(*f);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        Choice want = chosen;
        if (c.doubleScale) {
            // The percents of FLOW-AVE's scale, on an axis that carries that scale.
            want.yMin = 0;
            want.yMax = 100;
            EXPECT_EQ(Choice::of(*g).yTitle.toStdString(), "FLOW-AVE[degC]");
        }
        expectChoice(Choice::of(*g), want, c.name);
        if (HasFailure())
            return;
    }
}

// Zoom reset after a channel choice gives the axis the range the choice gave it, after a time
// band, a value band and a replay alike; with every channel chosen again the reset gives back
// the range of the whole file.
TEST_F(UserChoiceTest, ZoomResetFitsTheChosenChannelAsTheChoiceDoes)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    const Choice all = Choice::of(*f);
    ASSERT_LT(all.yMin, -100);
    ASSERT_GT(all.yMax, 1500);
    choose(*f, kFlow);
    const Choice chosen = Choice::of(*f);
    const chart::ChartAxis& y = f->TrendChart().axis(chart::AxisId::Y);

    drag(*f, 1, {500, 250}, {1500, 250});
    zoomReset(*f);
    expectChoice(Choice::of(*f), chosen, "time band");
    EXPECT_FALSE(y.minAutomatic() || y.maxAutomatic()) << "fixed, as the choice fixed it";

    drag(*f, 2, {1000, 300}, {1000, 200});
    ASSERT_EQ(f->Data().TimeAxis.ZoomLevel, 1);
    EXPECT_NEAR(y.min(), 200, 1);
    EXPECT_NEAR(y.max(), 300, 1);
    f->Toolbar2Button(1)->trigger(); // zoom back to level 0
    settle();
    ASSERT_EQ(f->Data().TimeAxis.ZoomLevel, 0);
    expectChoice(Choice::of(*f), chosen, "value band and zoom back");

    choose(*f, 0);
    zoomReset(*f);
    expectChoice(Choice::of(*f), all, "every channel again");
    EXPECT_TRUE(y.minAutomatic() && y.maxAutomatic());
}

// The readout grid keeps a width the user dragged through pen OK without a change, Cancel and a
// pen change, and a view brings back every width and the font it was saved with, also after a
// restart, and keeps them through pen OK.
TEST_F(UserChoiceTest, TheReadoutKeepsTheWidthsAndFontTheUserAndAViewGaveIt)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->vaSpread2->isVisible());
    placeCursor(*f, 1, 900);
    placeCursor(*f, 2, 2700);
    const Readout fitted = Readout::of(*f);
    dragColumnEdge(*f, 1, 70); // "All data Maximum"
    const Readout widened = Readout::of(*f);
    ASSERT_NEAR((widened.widths[1] - fitted.widths[1]) * f->vaSpread2->fontMetrics().averageCharWidth(), 70, 2);

    penOk(*f);
    ASSERT_EQ(f->Label1->text(), QStringLiteral("TAG"));
    EXPECT_EQ(Readout::of(*f).widths, widened.widths) << "pen OK without a change";
    pens(*f, [](frmRECSUB& p) { p.Command2->click(); });
    EXPECT_EQ(Readout::of(*f).widths, widened.widths) << "pen Cancel";
    newPen(*f);
    ASSERT_EQ(f->Label1->text(), QStringLiteral("CHSET"));
    EXPECT_EQ(Readout::of(*f).widths[1], widened.widths[1]) << "pen change";

    // The readout in another font, as a view saved where it was drawn in one carries it.
    platform::GridModel& g = *f->vaSpread2->grid();
    QFont serif(QStringLiteral("DejaVu Serif"), 10);
    g.SetDefaultFont(serif);
    const Readout saved = Readout::of(*f);
    const QString view = tmp.path(QStringLiteral("readout.vdb"));
    saveView(*f, view);
    for (bool afterRestart : {false, true}) {
        SCOPED_TRACE(afterRestart ? "after a restart" : "in another window");
        if (afterRestart)
            restart();
        frmScrollTime* o = handOver(view, afterRestart ? 1 : 2);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        Readout back = Readout::of(*o);
        EXPECT_EQ(back.widths, saved.widths);
        EXPECT_EQ(back.font.toStdString(), saved.font.toStdString());
        penOk(*o);
        back = Readout::of(*o);
        EXPECT_EQ(back.widths, saved.widths) << "pen OK without a change";
        EXPECT_EQ(back.font.toStdString(), saved.font.toStdString()) << "pen OK without a change";
    }
}

// With both cursors placed, the readout in a window 1600 pixels wide shows cursor A, cursor B and
// A-B whole, its first column shown starting at the grid's left edge (no column cut in part), in
// an English and a German session alike, and again after a cursor moves.
TEST_F(UserChoiceTest, TheReadoutShowsTheCursorColumnsWhole)
{
    Boxes boxes;
    for (const QLocale& session : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(session.name().toStdString());
        restart();
        startUp(session);
        frmScrollTime* f = opened();
        ASSERT_NE(f, nullptr);
        f->resize(1600, 960);
        settle();
        const platform::GridView& v = *f->vaSpread2;
        auto expectWhole = [&](const char* what) {
            SCOPED_TRACE(what);
            const int port = v.viewport()->width();
            int first = -1;
            for (int c = 1; c <= v.grid()->MaxCols(); ++c) {
                const int x = v.columnViewportPosition(c - 1), w = v.columnWidth(c - 1);
                if (v.isColumnHidden(c - 1) || x + w <= 0 || x >= port)
                    continue;
                if (first < 0) {
                    first = c;
                    EXPECT_EQ(x, 0) << "column " << c << " is the first shown";
                }
                if (c >= 6) {
                    EXPECT_LE(x + w, port) << "column " << c;
                }
            }
            EXPECT_GE(first, 1);
            EXPECT_LE(first, 6);
        };
        placeCursor(*f, 1, 900);
        placeCursor(*f, 2, 2700);
        expectWhole("both placed");
        placeCursor(*f, 2, 3300);
        expectWhole("B moved");
    }
}

// The crosshair follows the pointer over the chart: a view saved while it stood in the chart
// (the pointer left it by a way the chart does not see, a menu or a key) opens without it, in
// another window and after a restart alike; the pointer moving over the chart brings it back.
TEST_F(UserChoiceTest, AViewOpensWithoutTheCrosshairThePointerLeftStanding)
{
    Boxes boxes;
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    QWidget* chart = f->Chart2D1[0];
    const QRect plot = f->TrendChart().plotRect();
    const QPoint over = plot.center();
    QMouseEvent move(QEvent::MouseMove, over, chart->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    settle();
    ASSERT_TRUE(f->TrendChart().marker(QStringLiteral("X"))->isShown()) << "the pointer over the chart shows it";
    const QString view = tmp.path(QStringLiteral("crosshair.vdb"));
    saveView(*f, view);
    for (bool afterRestart : {false, true}) {
        SCOPED_TRACE(afterRestart ? "after a restart" : "in another window");
        if (afterRestart)
            restart();
        frmScrollTime* o = handOver(view, afterRestart ? 1 : 2);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        EXPECT_FALSE(o->TrendChart().marker(QStringLiteral("X"))->isShown());
        QWidget* c = o->Chart2D1[0];
        const QPoint at = o->TrendChart().plotRect().center();
        QMouseEvent again(QEvent::MouseMove, at, c->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c, &again);
        settle();
        EXPECT_TRUE(o->TrendChart().marker(QStringLiteral("X"))->isShown()) << "back with the pointer";
    }
}

// The crosshair marks the record under the pointer. A window the pointer has not been over shows
// none (no red line at the plot's left edge, beside the Y axis), after the load as in double
// scale; nor does one the pointer has left, also after a zoom reset or with a cursor mode on.
TEST_F(UserChoiceTest, NoCrosshairStandsWhereThePointerIsNot)
{
    frmScrollTime* f = opened();
    ASSERT_NE(f, nullptr);
    chart::Chart2D& t = f->TrendChart();
    // Columns of the plot down which colour c runs for most of its height.
    auto linesOf = [&](const QColor& c) {
        QImage img(t.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            t.render(p);
        }
        const QRect plot = t.plotRect();
        std::vector<int> columns;
        for (int x = plot.left() - 2; x <= plot.right() + 2; ++x) {
            int run = 0;
            for (int y = plot.top(); y <= plot.bottom(); ++y)
                run += img.pixelColor(x, y) == c ? 1 : 0;
            if (run > plot.height() * 3 / 4)
                columns.push_back(x);
        }
        return columns;
    };
    const QColor red(255, 0, 0);
    EXPECT_TRUE(linesOf(red).empty()) << "after the load";
    penOk(*f, 1);
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 1);
    EXPECT_TRUE(linesOf(red).empty()) << "in double scale";
    const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
    const QPoint over = pixelOf(t, 999, (y.min() + y.max()) / 2);
    t.mouseMove(0, 0, over.x(), over.y());
    const std::vector<int> crosshair = linesOf(red);
    ASSERT_EQ(crosshair.size(), 1u) << "the pointer over record 1000";
    EXPECT_LE(std::abs(crosshair.front() - over.x()), 1);
    auto leave = [](frmScrollTime& w) {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w.Chart2D1[0], &e);
    };
    leave(*f);
    EXPECT_TRUE(linesOf(red).empty()) << "the pointer gone";
    // A time band zooms in where the pointer goes on and leaves; the zoom reset shows all again.
    drag(*f, 1, QPointF(999, (y.min() + y.max()) / 2), QPointF(1999, (y.min() + y.max()) / 2));
    ASSERT_GT(f->Data().TimeAxis.ZoomLevel, 0);
    leave(*f);
    zoomReset(*f);
    ASSERT_EQ(f->Data().TimeAxis.ZoomLevel, 0);
    EXPECT_TRUE(linesOf(red).empty()) << "after a zoom reset";
    f->Toolbar2Button(6)->trigger();
    settle();
    const QColor lineA = t.series(f->Data().ChannelCount + 1).line().color;
    EXPECT_TRUE(linesOf(lineA).empty()) << "cursor mode A";
    EXPECT_TRUE(linesOf(red).empty()) << "cursor mode A";
    f->Toolbar2Button(6)->trigger();
    settle();

    // A view saved with the pointer over the chart opens without the line, also with a cursor
    // mode turned on there.
    t.mouseMove(0, 0, over.x(), over.y());
    ASSERT_EQ(linesOf(red).size(), 1u);
    const QString view = tmp.path(QStringLiteral("pointer.vdb"));
    saveView(*f, view);
    frmScrollTime* o = handOver(view, 2);
    ASSERT_NE(o, nullptr);
    chart::Chart2D& v = o->TrendChart();
    o->Toolbar2Button(6)->trigger();
    settle();
    for (const QColor& c : {red, v.series(o->Data().ChannelCount + 1).line().color}) {
        QImage img(v.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            v.render(p);
        }
        const QRect plot = v.plotRect();
        int longest = 0;
        for (int x = plot.left() - 2; x <= plot.right() + 2; ++x) {
            int run = 0;
            for (int yy = plot.top(); yy <= plot.bottom(); ++yy)
                run += img.pixelColor(x, yy) == c ? 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LE(longest, plot.height() * 3 / 4) << "the opened view, cursor mode A: a line in " << c.name().toStdString();
    }
}

// A view saved while its pens showed plain channels of short values, opened, and pen 1 given
// the file's exponent channel in the pen dialog: every readout text of the picked channel shows whole
// (4.56E-06, not "4.56E…" in the column the plain values kept), while a column the user widened
// by hand keeps the width the user gave it.
TEST_F(UserChoiceTest, AViewWidensTheReadoutForTheValuesOfAPickedChannel)
{
    Boxes boxes;
    const QString path = tmp.path(QStringLiteral("plain_and_exponent.ztf"));
    gen::ZtfPlan p = gen::plantPlan(3, 600);
    for (size_t c = 0; c < 2; ++c) {
        p.channels[c].scaleLow = 0;
        p.channels[c].scaleHigh = 500;
    }
    gen::ChannelPlan& e = p.channels[2];
    e.sampleWord = true;
    e.decimals = 2;
    e.scaleLow = 0;
    e.scaleLowDp = 1;
    e.scaleHigh = int16_t(1000 << 5 | 16 | 7); // 100.0E-7
    e.scaleHighDp = 1;
    p.setRecords(600, [&p](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = p.channels[size_t(c)].encode(c == 2 ? 4.56e-6 * (1 + 0.5 * std::sin(r / 40.0)) : 12.5 + 10 * std::cos((r + 50 * c) / 60.0));
        return x;
    });
    ASSERT_TRUE(gen::writeZtf(path, p));
    openLikeAUser({path});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    f->resize(1400, 900);
    settle();
    // No pen shows the exponent channel when the view is saved: pen 3 draws channel 2.
    pens(*f, [](frmRECSUB& pen) {
        platform::GridModel& g = *pen.vaSpread1->grid();
        pen.vaSpread1->SetActiveCell(pens::kColSourceA, 3);
        ASSERT_TRUE(g.UserEdit(pens::kColSourceA, 3, g.ListItems(pens::kColSourceA, 3).value(2)));
        pen.Command1->click();
    });
    placeCursor(*f, 1, 200, 1);
    placeCursor(*f, 2, 400, 1);
    dragColumnEdge(*f, 5, 60); // "All data Median", widened by hand
    const double median = f->vaSpread2->ColWidth(5);
    const QString view = tmp.path(QStringLiteral("plain_and_exponent.vdb"));
    saveView(*f, view);
    frmScrollTime* o = handOver(view, 2);
    ASSERT_NE(o, nullptr);
    pens(*o, [](frmRECSUB& pen) {
        platform::GridModel& g = *pen.vaSpread1->grid();
        pen.vaSpread1->SetActiveCell(pens::kColSourceA, 1);
        ASSERT_TRUE(g.UserEdit(pens::kColSourceA, 1, g.ListItems(pens::kColSourceA, 1).value(3)));
        pen.Command1->click();
    });
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    const platform::GridView& v = *o->vaSpread2;
    const platform::GridModel& g = *v.grid();
    ASSERT_TRUE(g.text(1, 3).contains(u'E')) << qPrintable(g.text(1, 3));
    if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty()) {
        o->grab().save(dir + u'/' + QLocale().name() + QStringLiteral("-readout-after-view.png"));
        o->vaSpread2->horizontalScrollBar()->setValue(0); // the statistics columns
        o->vaSpread2->grab().save(dir + u'/' + QLocale().name() + QStringLiteral("-readout-after-view-statistics.png"));
    }
    for (int c = 1; c <= g.MaxCols(); ++c)
        for (int r = 3; r <= g.MaxRows(); ++r) {
            if (!v.ColHidden(c) && !v.RowHidden(r)) {
                EXPECT_TRUE(v.TextShownWhole(c, r)) << "column " << c << ", row " << r << ": " << qPrintable(g.text(c, r));
            }
        }
    EXPECT_DOUBLE_EQ(v.ColWidth(5), median) << "the width the user gave, where the texts fit";
}

// A view opened in a window whose readout panel leaves room for about one column: "All data
// Maximum" shows 160 and 90 whole and 5.00E+02 whole or with its ellipsis and whole in its tip,
// never "16", "9" or "5.00E+0" cut at the panel's edge. The view kept the column as the window
// showed it, narrower than its values (as an earlier build's view of such a panel keeps it: the
// values widen it, at most to the panel), or wider than the panel.
TEST_F(UserChoiceTest, AViewInANarrowPanelShowsEachReadoutValueWholeOrMarkedCut)
{
    Boxes boxes;
    frmScrollTime* f = maximaWindow();
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* name;
        int drag; // pixels column 1's edge is dragged before the save
        QString view;
    };
    Case cases[] = {{"as the window showed it", 0, tmp.path(QStringLiteral("shown.vdb"))},
                    {"kept narrower than its values", -30, tmp.path(QStringLiteral("narrow.vdb"))},
                    {"kept wider than the panel", 180, tmp.path(QStringLiteral("wide.vdb"))}};
    for (const Case& c : cases) {
        if (c.drag != 0)
            dragColumnEdge(*f, 1, c.drag);
        saveView(*f, c.view);
    }
    frmScrollTime* o = handOver(cases[0].view, 2);
    ASSERT_NE(o, nullptr);
    narrowPanel(*o);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(o->SaveOrLoadView(1, c.view), -1);
        settle();
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        const platform::GridView& v = *o->vaSpread2;
        ASSERT_EQ(v.grid()->text(1, 5), QStringLiteral("5.00E+02"));
        if (c.drag < 0) {
            EXPECT_LE(v.columnWidth(0), v.viewport()->width()) << "widened at most to the panel";
        }
        expectWholeOrMarked(*o, 1, {QStringLiteral("160"), QStringLiteral("90")}, "All data Maximum");
    }
}

// Live: the user drags "All data Maximum" wide and then narrows the window until the readout
// panel leaves room for about one column; then places cursor A, whose column widens for its
// date at most to the panel. Every value shows whole or with its ellipsis and its tip.
TEST_F(UserChoiceTest, ANarrowedPanelShowsEachReadoutValueWholeOrMarkedCut)
{
    Boxes boxes;
    frmScrollTime* f = maximaWindow();
    ASSERT_NE(f, nullptr);
    dragColumnEdge(*f, 1, 150);
    narrowPanel(*f);
    expectWholeOrMarked(*f, 1, {QStringLiteral("160"), QStringLiteral("90")}, "All data Maximum dragged wide");
    placeCursor(*f, 1, 100, 1);
    const platform::GridView& v = *f->vaSpread2;
    ASSERT_FALSE(v.grid()->text(6, 3).isEmpty());
    EXPECT_LE(v.columnWidth(5), v.viewport()->width()) << "cursor A widened at most to the panel";
    expectWholeOrMarked(*f, 6, {v.grid()->text(6, 3), v.grid()->text(6, 4)}, "cursor A");
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}

// "All data Maximum" dragged wider than the readout panel, the window then narrowed: its title
// is drawn in the part of its column the panel shows, over its values, never centred on the whole
// column beyond the panel's edge.
TEST_F(UserChoiceTest, AReadoutColumnWiderThanItsPanelKeepsItsTitleInView)
{
    Boxes boxes;
    frmScrollTime* f = maximaWindow();
    ASSERT_NE(f, nullptr);
    dragColumnEdge(*f, 1, 250);
    narrowPanel(*f);
    platform::GridView& v = *f->vaSpread2;
    platform::GridModel& g = *v.grid();
    QHeaderView* h = v.horizontalHeader();
    ASSERT_GT(v.columnWidth(0), 2 * v.viewport()->width()) << "the column is wider than the panel";
    const QString title = g.text(1, 0);
    ASSERT_FALSE(title.trimmed().isEmpty());
    // The pixels of the column's part shown in the header that its title changes.
    const int left = std::max(0, h->sectionViewportPosition(0));
    const int right = std::min(h->viewport()->width(), h->sectionViewportPosition(0) + h->sectionSize(0));
    ASSERT_GT(right - left, 20);
    const QRect part(left, 0, right - left, h->height());
    const QImage with = h->viewport()->grab(part).toImage();
    g.SetText(1, 0, QString());
    settle();
    const QImage without = h->viewport()->grab(part).toImage();
    g.SetText(1, 0, title);
    int differ = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            differ += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(differ, 20) << "the title in the part of its column shown";
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}

// Cursors A and B placed, then the window narrowed until the readout panel shows cursor A's
// column whole and only the left part of cursor B's: B's values, right-aligned, are drawn in the
// part shown, whole or with their ellipsis and whole in their tips, never cut at the panel's
// edge into a shorter number (12.3 read as 12.). The statistics columns scrolled back into view
// likewise: the one the panel shows in part.
TEST_F(UserChoiceTest, AColumnThePanelShowsInPartShowsEachValueWholeOrMarkedCut)
{
    Boxes boxes;
    openLikeAUser({maximaFile()});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    f->resize(1400, 900);
    settle();
    placeCursor(*f, 1, 100, 1);
    placeCursor(*f, 2, 200, 1);
    platform::GridView& v = *f->vaSpread2;
    // The part of column `col` (1-based) the panel shows, in pixels; 0 when it shows it whole.
    auto partShown = [&v](int col) {
        const int left = v.columnViewportPosition(col - 1), right = left + v.columnWidth(col - 1);
        return left >= 0 && right > v.viewport()->width() ? v.viewport()->width() - left : 0;
    };
    // The window narrowed until the panel's edge stands near the middle of the column: the panel
    // takes a share of what the window loses, measured as it goes.
    auto narrowUntilPartShown = [&](int col) {
        double share = 1.0 / 3;
        for (int tries = 0; tries < 6; ++tries) {
            if (partShown(col) >= 20 && partShown(col) <= v.columnWidth(col - 1) - 20)
                return true;
            const int middle = v.columnViewportPosition(col - 1) + v.columnWidth(col - 1) / 2;
            const int port = v.viewport()->width(), width = f->width();
            f->resize(std::max(250, width - int((port - middle) / share)), 600);
            settle();
            if (f->width() != width && v.viewport()->width() != port)
                share = std::clamp(double(port - v.viewport()->width()) / double(width - f->width()), 0.1, 1.0);
        }
        return false;
    };
    ASSERT_TRUE(narrowUntilPartShown(7)) << "cursor B's column shown in part";
    ASSERT_FALSE(v.grid()->text(7, 3).isEmpty());
    expectWholeOrMarked(*f, 7, {}, "cursor B");
    v.horizontalScrollBar()->setValue(0);
    settle();
    ASSERT_TRUE(narrowUntilPartShown(2)) << "All data Minimum shown in part";
    expectWholeOrMarked(*f, 2, {}, "All data Minimum");
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}
