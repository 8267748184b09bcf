// What the user set survives every rebuild of the trend chart: pens given other sources come back
// from a saved view after a restart as they were drawn, point by point, with their readout and
// alarm marks; the calculated lines chosen keep their looks and stand at their statistics through
// pen changes, scale types, displays and a view, and their dialog shows what is drawn. The program as a user meets it: generated files opened from the command line, the
// pen dialog by the window's command 4, views saved by the toolbar and opened after a fresh start.
#include "tests/mainroad/mainroadfixture.h"

#include "annotations/ui/frmMarkerView.h"
#include "common/language.h"
#include "dialogs/series/ui/frmCalcLineSet.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/time/valueformat.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "tests/support/modalanswer.h"
#include "tests/gen/qngen.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <cmath>
#include <functional>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kChannels = 8;
constexpr int32_t kRecords = 3600;

// Channel c (0-based) at record r (0-based): each channel in a range of its own, so a pen that
// draws another channel's values shows.
double sampleOf(int32_t r, int32_t c) { return 100.0 * (c + 1) + 30 * std::sin((r + 40 * c) / 90.0) + (r % 5) / 10.0; }

// What a user sees of pens 1..n: every point of every series, the readout's cursor cells and the
// alarm marks the pens carry.
struct PensDrawn {
    std::vector<std::vector<double>> series;
    QStringList readout;
    std::vector<std::vector<int32_t>> alarms; // records in alarm, pen by pen

    static PensDrawn of(frmScrollTime& f)
    {
        PensDrawn s;
        const TrendWindowData& d = f.Data();
        chart::Chart2D& t = f.TrendChart();
        for (int p = 1; p <= d.ChannelCount; ++p) {
            s.series.push_back(t.series(p).yValues());
            for (int col : {6, 7})
                s.readout << f.vaSpread2->grid()->text(col, p + 2);
            std::vector<int32_t> in;
            for (int32_t r = 1; r <= d.RecordCount; ++r)
                if (d.AlarmStates.Channels() >= p && d.AlarmStates.any(p, r, d.AlarmStates.Levels()))
                    in.push_back(r);
            s.alarms.push_back(in);
        }
        return s;
    }
};

class UserSettings : public UserRoadTest {
protected:
    // The program ended and started again on the same folders: nothing of the run stays in memory.
    void restart()
    {
        TearDown();
        SetUp();
    }
    // Eight channels, TEMP and PRESSURE first; TEMP in alarm at every 50th record.
    QString plantFile()
    {
        static const char* const tags[kChannels] = {"TEMP", "PRESSURE", "FLOW", "LEVEL", "SPEED", "VALVE", "HUMID", "POWER"};
        gen::ZtfPlan p = gen::plantPlan(kChannels, kRecords);
        for (size_t c = 0; c < kChannels; ++c) {
            p.channels[c].tag = QLatin1String(tags[c]);
            p.channels[c].scaleLow = 0;
            p.channels[c].scaleHigh = int16_t((c + 2) * 1000); // 0 .. 100 * (c + 2), one decimal
        }
        p.setRecords(kRecords, [](int32_t r, int32_t c) {
            gen::Sample x = gen::fixedSample(sampleOf(r, c));
            if (c == 0 && r % 50 == 7)
                x.alarm12 = gen::alarmByte(1, 0);
            return x;
        });
        return ztf(QStringLiteral("plant8.ztf"), p);
    }
    frmScrollTime* opened(const QStringList& files)
    {
        openLikeAUser(files);
        frmScrollTime* f = ExistingTrendWindow(1);
        EXPECT_NE(f, nullptr);
        return f;
    }
    // The pen dialog worked by `act`, then OK (a multi-scale table shown meanwhile is accepted).
    void pens(frmScrollTime& f, const std::function<void(frmRECSUB&)>& act)
    {
        dialogs = [&act](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                act(*pen);
                pen->Command1->click();
            } else if (auto* table = qobject_cast<frmMultiScaleSet*>(&d)) {
                table->Check1->setChecked(true);
                table->cmdOK->click();
            }
        };
        command(f, 4);
        dialogs = nullptr;
    }
    static platform::GridModel& grid(frmRECSUB& p) { return *p.vaSpread1->grid(); }
    static void pick(frmRECSUB& p, int col, int row, int index)
    {
        p.vaSpread1->SetActiveCell(col, row);
        ASSERT_TRUE(grid(p).UserEdit(col, row, grid(p).ListItems(col, row).value(index)));
    }
    static void type(frmRECSUB& p, int col, int row, const QString& text)
    {
        p.vaSpread1->SetActiveCell(col, row);
        ASSERT_TRUE(grid(p).UserEdit(col, row, text));
    }
    // Pen `pen` drawing channel `source`, switched on; in double or multi scale with its source's
    // scale typed into its cells.
    static void source(frmRECSUB& p, int pen, int source)
    {
        pick(p, pens::kColSourceA, pen, source);
        if (grid(p).text(pens::kColOn, pen) != QLatin1String("1"))
            grid(p).ClickCheck(pens::kColOn, pen);
        if (!grid(p).IsLocked(pens::kColLow, pen))
            for (int col : {pens::kColDecimals, pens::kColLow, pens::kColHigh})
                type(p, col, pen, grid(p).text(col, source));
    }
    // Cursor `ab` (1 A, 2 B) placed on record `record` by its button and a click on the chart (in
    // circular display a record of the revolution shown).
    static void placeCursor(frmScrollTime& f, int ab, int32_t record)
    {
        chart::Chart2D& t = f.TrendChart();
        QAction* mode = f.Toolbar2Button(ab == 1 ? 6 : 7);
        mode->trigger();
        t.layout();
        if (t.chartType() == chart::Polar)
            record -= (f.Data().CurrentTurn - 1) * 360;
        QPointF p;
        ASSERT_TRUE(t.dataToPixel(record - 1, t.y(1, record), p));
        t.mouseMove(0, 0, int(p.x()), int(p.y()));
        t.mousePress(1, 0, int(p.x()), int(p.y()));
        t.mouseRelease(1, 0, int(p.x()), int(p.y()));
        if (mode->isChecked())
            mode->trigger();
        settle();
    }
    // The marker list's calculated-line command on window f, the dialog worked by `act`.
    void calcLines(frmScrollTime& f, const std::function<void(frmCalcLineSet&)>& act)
    {
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(6);
        settle();
        frmMarkerView* list = frmMarkerView::Of(f.WindowNo());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(testsupport::answerDialog<frmCalcLineSet>([&] { list->Buttons[7]->trigger(); }, act), 1);
        list->close();
        settle();
    }
};

} // namespace

// On an eight-channel file, pen 2 draws TEMP instead of PRESSURE and pen 9, beyond the file's
// channels, draws TEMP too. Saved as a view in single and in double scale, the program started
// again and the view opened from the command line: every pen draws the very points it drew, reads
// the same at both cursors, carries its source's alarm marks, and the pen dialog names the sources.
TEST_F(UserSettings, PensWithOtherSourcesComeBackFromAViewAfterARestart)
{
    const QString file = plantFile();
    for (int scale : {0, 1}) {
        SCOPED_TRACE(scale == 0 ? "single" : "double");
        Boxes boxes;
        frmScrollTime* f = opened({file});
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Data().ChannelCount, kChannels);
        pens(*f, [&](frmRECSUB& p) {
            if (scale != 0)
                p.Command3[size_t(scale)]->click();
            source(p, 2, 1);
            source(p, 9, 1);
        });
        ASSERT_EQ(f->Data().ChannelCount, 9);
        ASSERT_EQ(f->Data().YAxisMode, scale == 0 ? 0 : -1);
        placeCursor(*f, 1, 120);
        placeCursor(*f, 2, 2400);
        const PensDrawn saved = PensDrawn::of(*f);
        // As drawn before the save: pens 2 and 9 show TEMP's values (in percent of their scales
        // in double scale), with TEMP's alarms.
        for (int p : {2, 9}) {
            ASSERT_EQ(saved.series[size_t(p - 1)].size(), size_t(kRecords));
            EXPECT_EQ(saved.alarms[size_t(p - 1)], saved.alarms[0]) << p;
            EXPECT_FALSE(saved.alarms[0].empty());
            EXPECT_NE(saved.readout[2 * (p - 1)], Common::GetLangText(179).trimmed()) << p;
        }
        if (scale == 0) {
            EXPECT_EQ(saved.series[1], saved.series[0]);
            EXPECT_EQ(saved.series[8], saved.series[0]);
        }
        const QString view = tmp.path(QStringLiteral("pens%1.vdb").arg(scale));
        saveByCommand(*f, view);
        ASSERT_TRUE(QFileInfo::exists(view));

        restart();
        Boxes after;
        frmScrollTime* g = opened({view});
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(after.texts.isEmpty()) << qPrintable(after.texts.join(u'|'));
        ASSERT_EQ(g->Data().RecordCount, kRecords);
        ASSERT_EQ(g->Data().ChannelCount, 9);
        const PensDrawn back = PensDrawn::of(*g);
        for (size_t p = 0; p < saved.series.size(); ++p) {
            SCOPED_TRACE(p + 1);
            ASSERT_EQ(back.series[p].size(), saved.series[p].size());
            int differ = 0;
            for (size_t i = 0; i < saved.series[p].size(); ++i)
                differ += back.series[p][i] == saved.series[p][i] ? 0 : 1;
            EXPECT_EQ(differ, 0) << "first " << back.series[p].front() << " / " << saved.series[p].front();
            EXPECT_EQ(back.alarms[p], saved.alarms[p]);
        }
        EXPECT_EQ(back.readout.join(u'|').toStdString(), saved.readout.join(u'|').toStdString());
        // The pen dialog says what the chart draws.
        dialogs = [](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                EXPECT_EQ(grid(*pen).ListIndex(pens::kColSourceA, 2), 1);
                EXPECT_EQ(grid(*pen).ListIndex(pens::kColSourceA, 9), 1);
                EXPECT_EQ(grid(*pen).text(pens::kColOn, 9), QStringLiteral("1"));
                pen->Command2->click();
            }
        };
        command(*g, 4);
        dialogs = nullptr;
        restart();
    }
}

namespace {

// The calculated lines a user chooses: over all data FLOW's maximum (solid) and mean (dashed,
// wider), between the cursors TEMP's minimum; the other statistics off.
constexpr int kFlow = 3, kTemp = 1;
const QColor kMaxColour(255, 0, 128), kMeanColour(0, 190, 190), kMinColour(130, 70, 0);

struct ChosenLine {
    int group;     // 0 over all data, 1 between the cursors
    int column;    // the dialog's column: 2 max, 3 min, 4 mean, 5 band, 6 median
    int kind;      // the statistic kind of its series
    QColor colour;
    int entry;     // line-style list entry
    int width;
};
const ChosenLine kChosen[] = {{0, 2, 3, kMaxColour, 0, 2}, {0, 4, 5, kMeanColour, 1, 4}, {1, 3, 4, kMinColour, 0, 3}};

const ChosenLine* chosen(int group, int kind)
{
    for (const ChosenLine& c : kChosen)
        if (c.group == group && c.kind == kind)
            return &c;
    return nullptr;
}

// The share of the points along a flat line at value v over records [from, to] whose pixel (or a
// neighbour) has the colour.
double flatLineCover(chart::Chart2D& t, double v, int32_t from, int32_t to, const QColor& colour)
{
    const QImage img = t.image().copy();
    constexpr int kSteps = 60;
    int hits = 0, inside = 0;
    for (int k = 1; k < kSteps; ++k) {
        QPointF p;
        if (!t.dataToPixel(from + (to - from) * double(k) / kSteps, v, p))
            continue;
        ++inside;
        const QPoint q = p.toPoint();
        bool hit = false;
        for (int dx = -1; dx <= 1 && !hit; ++dx)
            for (int dy = -1; dy <= 1 && !hit; ++dy)
                hit = img.rect().contains(q + QPoint(dx, dy)) && img.pixelColor(q + QPoint(dx, dy)) == colour;
        hits += hit ? 1 : 0;
    }
    return inside > 0 ? double(hits) / inside : 0;
}

} // namespace

// The lines chosen in the calculated-line dialog stay chosen through every rebuild of the chart: a
// pen added, re-sourced and taken away, double scale, the vertical, circular and horizontal
// displays, single scale again, and a view opened after a restart. After each, exactly the chosen
// lines are drawn, in their colours, patterns and widths, at their channels' statistics as the
// chart shows them now, and the dialog shows those lines and nothing else.
TEST_F(UserSettings, CalculatedLinesKeepWhatTheUserChoseThroughEveryRebuild)
{
    Boxes boxes;
    frmScrollTime* f = opened({plantFile()});
    ASSERT_NE(f, nullptr);
    placeCursor(*f, 1, 60);
    placeCursor(*f, 2, 300);
    // Both within the first revolution, which circular display shows first.
    ASSERT_NEAR(f->Data().MarkerPos[1], 60, 20);
    ASSERT_NEAR(f->Data().MarkerPos[2], 300, 20);
    calcLines(*f, [](frmCalcLineSet& dlg) {
        for (int g = 0; g < 2; ++g) {
            platform::GridModel& m = *dlg.vaSpread1[size_t(g)]->grid();
            ASSERT_TRUE(m.UserEdit(1, 1, m.ListItems(1, 1).value(g == 0 ? kFlow : kTemp)));
        }
        for (const ChosenLine& c : kChosen) {
            platform::GridModel& m = *dlg.vaSpread1[size_t(c.group)]->grid();
            m.ClickCheck(c.column, 1);
            m.SetBackColor(c.column, 2, c.colour);
            ASSERT_TRUE(m.UserEdit(c.column, 3, m.ListItems(c.column, 3).value(c.entry)));
            ASSERT_TRUE(m.UserEdit(c.column, 4, QString::number(c.width)));
        }
        dlg.Command2[0]->click();
    });

    auto check = [&](frmScrollTime& w, const std::string& what) {
        SCOPED_TRACE(what);
        TrendWindowData& d = w.Data();
        chart::Chart2D& t = w.TrendChart();
        const int n = d.ChannelCount;
        EXPECT_EQ(d.CalcLineSetting[1], kFlow);
        EXPECT_EQ(d.CalcLineSetting[2], kTemp);
        const bool circular = t.chartType() == chart::Polar;
        // The statistics as the chart shows the channels now (percent in double scale, the
        // revolution shown in circular display).
        auto pointsOf = [&](int ch, int first, int last) {
            std::vector<double> v;
            for (int p = first; p <= last; ++p)
                if (const double y = t.y(ch, p); !chart::isHole(y))
                    v.push_back(y);
            return v;
        };
        const std::vector<double> flow = pointsOf(kFlow, 1, t.series(kFlow).pointCount());
        ASSERT_FALSE(flow.empty());
        const double max = *std::max_element(flow.begin(), flow.end());
        double sum = 0;
        for (double v : flow)
            sum += v;
        const double mean = sum / double(flow.size());
        const std::vector<double> span = pointsOf(kTemp, d.CalcRange[1] + 1, d.CalcRange[2] + 1);
        ASSERT_FALSE(span.empty());
        const double min = *std::min_element(span.begin(), span.end());
        for (int group = 0; group < 2; ++group)
            for (int kind = 3; kind <= 8; ++kind) {
                const chart::ChartSeries& s = t.series(n + kind + 6 * group);
                const ChosenLine* c = chosen(group, kind);
                SCOPED_TRACE("group " + std::to_string(group) + " kind " + std::to_string(kind));
                if (!c) {
                    EXPECT_EQ(s.line().pattern, int(chart::LineNone)) << "a line never chosen is drawn";
                    continue;
                }
                EXPECT_EQ(s.line().color, c->colour);
                EXPECT_EQ(s.line().pattern, frmCalcLineSet::ListIndexToPattern(c->entry));
                EXPECT_EQ(s.line().width, c->width);
                const double v = kind == 3 ? max : kind == 5 ? mean : min;
                int values = 0;
                for (int p = 1; p <= s.pointCount(); ++p)
                    if (!chart::isHole(s.y(p))) {
                        ++values;
                        EXPECT_NEAR(s.y(p), v, 1e-9 * std::max(1.0, std::abs(v))) << "point " << p;
                    }
                EXPECT_GE(values, 2) << "the line has its points";
            }
        if (!circular) {
            // The maximum's solid line is on the picture, across the whole plot.
            EXPECT_GE(flatLineCover(t, max, 1, d.RecordCount, kMaxColour), 0.8);
        }
        // The dialog shows exactly what is drawn.
        calcLines(w, [&](frmCalcLineSet& dlg) {
            for (int g = 0; g < 2; ++g) {
                const platform::GridModel& m = *dlg.vaSpread1[size_t(g)]->grid();
                EXPECT_EQ(m.ListIndex(1, 1), g == 0 ? kFlow : kTemp) << g;
                for (int col = 2; col <= 6; ++col) {
                    const int kind = col == 2 ? 3 : col == 3 ? 4 : col == 4 ? 5 : col == 5 ? 6 : 8;
                    const ChosenLine* c = chosen(g, kind);
                    EXPECT_EQ(m.text(col, 1), c ? QStringLiteral("1") : QStringLiteral("0")) << g << " column " << col;
                    if (!c)
                        continue;
                    EXPECT_EQ(m.BackColor(col, 2), c->colour) << g << " column " << col;
                    EXPECT_EQ(m.ListIndex(col, 3), c->entry) << g << " column " << col;
                    double width = 0;
                    EXPECT_TRUE(m.Number(col, 4, width));
                    EXPECT_EQ(width, c->width) << g << " column " << col;
                }
            }
            dlg.Command2[1]->click();
        });
    };
    check(*f, "as chosen");

    const struct {
        const char* what;
        std::function<void(frmScrollTime&)> act;
    } steps[] = {
        {"a pen added", [this](frmScrollTime& w) { pens(w, [](frmRECSUB& p) { source(p, 9, 1); }); }},
        {"a pen re-sourced", [this](frmScrollTime& w) { pens(w, [](frmRECSUB& p) { source(p, 5, 2); }); }},
        {"a pen taken away", [this](frmScrollTime& w) { pens(w, [](frmRECSUB& p) { pick(p, pens::kColSourceA, 9, 0); }); }},
        {"double scale", [this](frmScrollTime& w) { pens(w, [](frmRECSUB& p) { p.Command3[1]->click(); }); }},
        {"vertical display", [](frmScrollTime& w) { w.formChange_Click(1); }},
        {"circular display", [](frmScrollTime& w) { w.formChange_Click(2); }},
        {"a pen added in circular display", [this](frmScrollTime& w) { pens(w, [](frmRECSUB& p) { source(p, 9, 1); }); }},
        {"horizontal display", [](frmScrollTime& w) { w.formChange_Click(0); }},
        {"single scale", [this](frmScrollTime& w) { pens(w, [](frmRECSUB& p) { p.Command3[0]->click(); }); }},
    };
    for (const auto& st : steps) {
        st.act(*f);
        settle();
        check(*f, st.what);
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));

    const QString view = tmp.path(QStringLiteral("lines.vdb"));
    saveByCommand(*f, view);
    restart();
    Boxes after;
    frmScrollTime* g = opened({view});
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(after.texts.isEmpty()) << qPrintable(after.texts.join(u'|'));
    check(*g, "a view opened after a restart");
}

// Lines on a pen that the user then takes away have nothing left to stand at: they go, the dialog
// shows no channel for their group, and the other group's lines stay.
TEST_F(UserSettings, CalculatedLinesOfAPenTakenAwayGo)
{
    frmScrollTime* f = opened({plantFile()});
    ASSERT_NE(f, nullptr);
    pens(*f, [](frmRECSUB& p) { source(p, 9, 2); });
    ASSERT_EQ(f->Data().ChannelCount, 9);
    calcLines(*f, [](frmCalcLineSet& dlg) {
        for (int g = 0; g < 2; ++g) {
            platform::GridModel& m = *dlg.vaSpread1[size_t(g)]->grid();
            ASSERT_TRUE(m.UserEdit(1, 1, m.ListItems(1, 1).value(g == 0 ? 9 : kTemp)));
            m.ClickCheck(2, 1);
        }
        dlg.Command2[0]->click();
    });
    ASSERT_EQ(f->Data().CalcLineSetting[1], 9);
    pens(*f, [](frmRECSUB& p) { pick(p, pens::kColSourceA, 9, 0); });
    TrendWindowData& d = f->Data();
    ASSERT_EQ(d.ChannelCount, kChannels);
    EXPECT_EQ(d.CalcLineSetting[1], 0);
    for (int kind = 3; kind <= 8; ++kind)
        EXPECT_EQ(f->TrendChart().series(kChannels + kind).line().pattern, int(chart::LineNone)) << kind;
    calcLines(*f, [](frmCalcLineSet& dlg) {
        EXPECT_EQ(dlg.vaSpread1[0]->grid()->ListIndex(1, 1), 0);
        EXPECT_EQ(dlg.vaSpread1[0]->grid()->text(2, 1), QStringLiteral("0"));
        EXPECT_EQ(dlg.vaSpread1[1]->grid()->ListIndex(1, 1), kTemp);
        dlg.Command2[1]->click();
    });
}

namespace {

// Four channels, FLOW (channel 2) stored in exponent form (SampleWord values, 1.60E+3 and so on),
// the others in fixed point.
gen::ZtfPlan exponentPlan()
{
    gen::ZtfPlan p = gen::plantPlan(4, 600);
    gen::ChannelPlan& flow = p.channels[1];
    flow.tag = QStringLiteral("FLOW");
    flow.sampleWord = true;
    flow.decimals = 2;
    flow.scaleLow = 0;
    flow.scaleLowDp = 2;
    flow.scaleHigh = int16_t((500 << 5) | 2); // 5.00E+2
    flow.scaleHighDp = 2;
    const std::vector<gen::ChannelPlan> channels = p.channels;
    p.setRecords(600, [channels](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = channels[size_t(c)].encode((c + 1) * 100.0 + 26 + r % 50);
        return x;
    });
    return p;
}

bool exponentLabels(frmScrollTime& f)
{
    const chart::ChartAxis& y = f.TrendChart().axis(chart::AxisId::Y);
    return y.formatKind() == 9 && y.numberFormat().contains(u'E');
}

} // namespace

// The single axis shows exponent labels while any pen shown is in exponent form, as a load shows
// them: after the load, a pen added in single scale, back from double scale (where each axis
// speaks its own pen's form), and a change that leaves the exponent pen alone; once that pen is
// switched off, no pen shown is in exponent form.
TEST_F(UserSettings, ExponentLabelsFollowOneRuleAfterALoadAPenChangeAndAScaleChange)
{
    frmScrollTime* f = opened({ztf(QStringLiteral("flow.ztf"), exponentPlan())});
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().ChannelTable[1].FormatCode, 0);
    ASSERT_NE(f->Data().ChannelTable[2].FormatCode, 0);
    EXPECT_TRUE(exponentLabels(*f)) << "the load";
    const struct {
        const char* what;
        std::function<void(frmRECSUB&)> act;
        bool exponent;
    } steps[] = {
        {"a pen added in single scale", [](frmRECSUB& p) { source(p, 5, 1); }, true},
        {"double scale", [](frmRECSUB& p) { p.Command3[1]->click(); }, true},
        {"single scale again", [](frmRECSUB& p) { p.Command3[0]->click(); }, true},
        {"channel 1's pen switched off", [](frmRECSUB& p) { grid(p).ClickCheck(pens::kColOn, 1); }, true},
        {"the exponent pen switched off", [](frmRECSUB& p) { grid(p).ClickCheck(pens::kColOn, 2); }, false},
        {"the exponent pen on again", [](frmRECSUB& p) { grid(p).ClickCheck(pens::kColOn, 2); }, true},
    };
    for (const auto& st : steps) {
        pens(*f, st.act);
        ASSERT_EQ(f->Label1->text(), QStringLiteral("CHSET")) << st.what;
        if (f->Data().YAxisMode == 0) {
            EXPECT_EQ(exponentLabels(*f), st.exponent) << st.what;
            continue;
        }
        // In double scale each axis is labelled in its own pen's form: TEMP plain on Y, FLOW in
        // exponent form on Y2.
        auto labels = [&](chart::AxisId a) {
            QStringList l;
            for (const chart::ValueLabel& v : f->TrendChart().axis(a).valueLabels())
                if (!v.text.isEmpty())
                    l << v.text;
            return l.join(u'|');
        };
        const QString y = labels(chart::AxisId::Y), y2 = labels(chart::AxisId::Y2);
        EXPECT_FALSE(y.isEmpty() || y.contains(u'E')) << st.what << ": " << y.toStdString();
        EXPECT_TRUE(y2.contains(u'E')) << st.what << ": " << y2.toStdString();
    }
}

// The labels each value axis shows, as drawn.
QString shownLabels(frmScrollTime& f, chart::AxisId a)
{
    chart::Chart2D& t = f.TrendChart();
    t.layout();
    QStringList l;
    for (const auto& [v, text] : t.axis(a).annotations())
        if (!text.isEmpty())
            l << text;
    return l.join(u'|');
}

// Once the one pen in exponent form draws a plain channel, no axis reads in exponent form, in
// single scale, in double scale and back; a file of plain values loaded into the window after an
// exponent file is labelled in plain numbers.
TEST_F(UserSettings, NoExponentLabelsOnceNoPenShownIsInExponentForm)
{
    frmScrollTime* f = opened({ztf(QStringLiteral("flow.ztf"), exponentPlan())});
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(exponentLabels(*f));
    const struct {
        const char* what;
        std::function<void(frmRECSUB&)> act;
    } steps[] = {
        {"the exponent pen drawing channel 1", [](frmRECSUB& p) { pick(p, pens::kColSourceA, 2, 1); }},
        {"double scale", [](frmRECSUB& p) { p.Command3[1]->click(); }},
        {"single scale again", [](frmRECSUB& p) { p.Command3[0]->click(); }},
    };
    for (const auto& st : steps) {
        pens(*f, st.act);
        ASSERT_EQ(f->Label1->text(), QStringLiteral("CHSET")) << st.what;
        EXPECT_FALSE(exponentLabels(*f)) << st.what;
        for (chart::AxisId a : {chart::AxisId::Y, chart::AxisId::Y2}) {
            const QString shown = shownLabels(*f, a);
            EXPECT_FALSE(shown.contains(u'E')) << st.what << ": " << shown.toStdString();
        }
        EXPECT_FALSE(shownLabels(*f, chart::AxisId::Y).isEmpty()) << st.what;
    }

    restart();
    f = opened({ztf(QStringLiteral("flow.ztf"), exponentPlan())});
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(exponentLabels(*f));
    {
        Boxes yes; // "Close the files shown in this window?" answered Yes
        G.CurrentGroupNo = f->WindowNo();
        f->ExecFileCommand(1);
        settle();
    }
    ASSERT_EQ(f->Data().RecordCount, 0);
    gen::T5wFilePlan plan;
    for (int c = 1; c <= 3; ++c) {
        gen::T5wChannelPlan ch;
        ch.number = c;
        ch.tag = "LINE" + QByteArray::number(c);
        plan.channels.push_back(ch);
    }
    plan.recordCount = 50;
    plan.valueFn = [](int32_t r, int32_t q) { return int16_t(10 * r + q); };
    const QString t5w = tmp.path(QStringLiteral("line.t5w"));
    testutil::writeFile(t5w, gen::buildT5wFile(plan));
    handOver(t5w);
    frmScrollTime* g = nullptr;
    for (int w = 1; w <= 2 && !g; ++w)
        if (frmScrollTime* x = ExistingTrendWindow(w); x && x->Data().RecordCount == 50)
            g = x;
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(exponentLabels(*g)) << "the load";
    pens(*g, [](frmRECSUB& p) { p.Command3[1]->click(); });
    ASSERT_NE(g->Data().YAxisMode, 0);
    for (chart::AxisId a : {chart::AxisId::Y, chart::AxisId::Y2}) {
        const QString shown = shownLabels(*g, a);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_FALSE(shown.contains(u'E')) << "double scale: " << shown.toStdString();
    }
}

// A pen given a source in exponent form reads as its source reads, in the readout's cursor and
// statistics columns, whether it had a channel of its own (pen 3) or none (pen 6); the pen dialog
// shows the format it takes.
TEST_F(UserSettings, APenReadsInItsSourcesForm)
{
    frmScrollTime* f = opened({ztf(QStringLiteral("flow.ztf"), exponentPlan())});
    ASSERT_NE(f, nullptr);
    pens(*f, [](frmRECSUB& p) {
        source(p, 3, 2);
        source(p, 6, 2);
        EXPECT_EQ(grid(p).ListIndex(pens::kColFormat, 3), grid(p).ListIndex(pens::kColFormat, 2));
        EXPECT_EQ(grid(p).ListIndex(pens::kColFormat, 6), grid(p).ListIndex(pens::kColFormat, 2));
    });
    ASSERT_EQ(f->Data().ChannelCount, 6);
    placeCursor(*f, 1, 200);
    const platform::GridModel& g = *f->vaSpread2->grid();
    const QString flow = g.text(6, 2 + 2);
    ASSERT_TRUE(flow.contains(u'E')) << flow.toStdString();
    for (int pen : {3, 6}) {
        EXPECT_EQ(g.text(6, pen + 2).toStdString(), flow.toStdString()) << pen;
        for (int statistic = 1; statistic <= 2; ++statistic)
            EXPECT_EQ(g.text(statistic, pen + 2).toStdString(), g.text(statistic, 2 + 2).toStdString())
                << pen << " statistic " << statistic;
        EXPECT_EQ(f->Data().ChannelTable[pen].FormatCode, f->Data().ChannelTable[2].FormatCode) << pen;
    }
}

// In circular display a pen added in the pen dialog reads at cursor A as its source does, also
// when the cursor stands in another revolution than the one shown (placed before the display
// turned circular, or before a step to the next revolution), and still does back in the
// horizontal display; the readout of the other pens stays that of the cursor's record.
TEST_F(UserSettings, APenAddedInCircularDisplayHasItsCursorValue)
{
    const QString file = plantFile();
    const struct {
        const char* what;
        std::function<void(frmScrollTime&)> place;
    } cases[] = {
        {"cursors placed in the horizontal display",
         [](frmScrollTime& f) {
             placeCursor(f, 1, 490);
             placeCursor(f, 2, 700);
             f.formChange_Click(2);
         }},
        {"a step to the next revolution",
         [](frmScrollTime& f) {
             f.formChange_Click(2);
             placeCursor(f, 1, 100);
             f.ExecChartCommand(4);
         }},
        {"the cursor in the revolution shown",
         [](frmScrollTime& f) {
             f.formChange_Click(2);
             placeCursor(f, 1, 100);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmScrollTime* f = opened({file});
        ASSERT_NE(f, nullptr);
        c.place(*f);
        settle();
        ASSERT_EQ(f->DisplayMode(), 2);
        ASSERT_GT(f->Data().MarkerPos[1], 0);
        const platform::GridModel& g = *f->vaSpread2->grid();
        const QString temp = g.text(6, 1 + 2);
        ASSERT_FALSE(temp.isEmpty());
        pens(*f, [](frmRECSUB& p) { source(p, 9, 1); });
        ASSERT_EQ(f->Data().ChannelCount, 9);
        ASSERT_EQ(f->DisplayMode(), 2);
        auto same = [&](const char* what) {
            EXPECT_EQ(g.text(6, 1 + 2).toStdString(), temp.toStdString()) << what << ": TEMP at the cursor's record";
            EXPECT_EQ(g.text(6, 9 + 2).toStdString(), temp.toStdString()) << what;
            EXPECT_EQ(g.text(1, 9 + 2).toStdString(), g.text(1, 1 + 2).toStdString()) << what << ": its maximum";
        };
        same("circular");
        f->formChange_Click(0);
        settle();
        same("horizontal");
        restart();
    }
}

// In circular display the bars at cursor A read what the readout reads, the values at the
// cursor's own record, also when the cursor stands in another revolution than the one shown:
// after the pen dialog's OK and after a step of the cursor with the marker list's arrow.
TEST_F(UserSettings, TheBarsAtACursorReadItsOwnRecordInCircularDisplay)
{
    const QString file = plantFile();
    const struct {
        const char* what;
        std::function<void(frmScrollTime&)> place;
    } cases[] = {
        {"cursor placed in the horizontal display",
         [](frmScrollTime& f) {
             placeCursor(f, 1, 490);
             f.formChange_Click(2);
         }},
        {"a step to the next revolution",
         [](frmScrollTime& f) {
             f.formChange_Click(2);
             placeCursor(f, 1, 100);
             f.ExecChartCommand(4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmScrollTime* f = opened({file});
        ASSERT_NE(f, nullptr);
        c.place(*f);
        settle();
        const TrendWindowData& d = f->Data();
        ASSERT_EQ(f->DisplayMode(), 2);
        ASSERT_NE((d.MarkerPos[1] - 1) / 360 + 1, d.CurrentTurn) << "the cursor stands in another revolution";
        const chart::Chart2D& bars = f->BarChart();
        const platform::GridModel& g = *f->vaSpread2->grid();
        auto agree = [&](const char* what) {
            for (int ch = 1; ch <= d.ChannelCount; ++ch) {
                // The file holds each value with one decimal.
                const double stored = std::nearbyint(sampleOf(d.MarkerPos[1] - 1, ch - 1) * 10) / 10;
                EXPECT_EQ(g.text(6, ch + 2).toStdString(), etc::FormatValueText(stored, 0).toStdString())
                    << what << ", channel " << ch << ": the readout at the cursor's record";
                EXPECT_NEAR(bars.y(1, ch), stored, 1e-9) << what << ", channel " << ch << ": its bar";
            }
        };
        pens(*f, [](frmRECSUB&) {});
        agree("after the pen dialog");
        G.CurrentGroupNo = f->WindowNo();
        f->ExecFileCommand(6);
        settle();
        frmMarkerView* list = frmMarkerView::Of(f->WindowNo());
        ASSERT_NE(list, nullptr);
        const int32_t before = d.MarkerPos[1];
        list->Buttons[2]->trigger(); // cursor A one record on
        settle();
        ASSERT_EQ(d.MarkerPos[1], before + 1) << "the arrow steps the cursor in its own revolution";
        agree("after the marker list's arrow");
        list->close();
        restart();
    }
}

// With automatic recalculation on, the calculated lines between the cursors stand at the
// statistics of TEMP's values from cursor to cursor as the cursors stand after every move: the
// marker list's arrows, a click with the list open or closed, a view opened after a restart and
// the list opened on it; in circular display the arcs do so while both cursors stand in the
// revolution shown, and are gone while either stands in another one (after a step to the next
// revolution, an arrow or a click there), as no arc of the revolution shown lies between them.
TEST_F(UserSettings, LinesBetweenTheCursorsStandAtTheSpanAsTheCursorsStandNow)
{
    Boxes boxes;
    frmScrollTime* f = opened({plantFile()});
    ASSERT_NE(f, nullptr);
    placeCursor(*f, 1, 60);
    placeCursor(*f, 2, 300);
    // Maximum, minimum and mean between the cursors of TEMP.
    calcLines(*f, [](frmCalcLineSet& dlg) {
        platform::GridModel& m = *dlg.vaSpread1[1]->grid();
        ASSERT_TRUE(m.UserEdit(1, 1, m.ListItems(1, 1).value(kTemp)));
        for (int column : {2, 3, 4})
            m.ClickCheck(column, 1);
        dlg.Command2[0]->click();
    });
    auto markerList = [](frmScrollTime& w) {
        G.CurrentGroupNo = w.WindowNo();
        w.ExecFileCommand(6);
        settle();
        return frmMarkerView::Of(w.WindowNo());
    };
    frmMarkerView* list = markerList(*f);
    ASSERT_NE(list, nullptr);
    list->CAl_1->trigger();
    // An arrow of the marker list, opened again where a display change has closed it.
    auto arrow = [&](frmScrollTime& w, int button) {
        frmMarkerView* l = frmMarkerView::Of(w.WindowNo());
        if (!l)
            l = markerList(w);
        ASSERT_NE(l, nullptr);
        l->Buttons[size_t(button)]->trigger();
    };
    ASSERT_EQ(f->Data().MarkerAutoCalc, -1);

    // The lines as they must stand: over the records from cursor to cursor at their statistics,
    // or none at all when a cursor stands outside the revolution shown.
    auto check = [](frmScrollTime& w, const std::string& what) {
        SCOPED_TRACE(what);
        const TrendWindowData& d = w.Data();
        chart::Chart2D& t = w.TrendChart();
        const int n = d.ChannelCount;
        const bool circular = t.chartType() == chart::Polar;
        const int32_t base = circular ? (d.CurrentTurn - 1) * 360 : 0;
        const int32_t first = std::min(d.MarkerPos[1], d.MarkerPos[2]), last = std::max(d.MarkerPos[1], d.MarkerPos[2]);
        ASSERT_GT(first, 0);
        const bool inView = !circular || (first > base && last <= base + 360);
        double max = -1e300, min = 1e300, sum = 0;
        for (int32_t r = first; inView && r <= last; ++r) {
            const double y = t.y(kTemp, r - base);
            max = std::max(max, y);
            min = std::min(min, y);
            sum += y;
        }
        const double want[] = {max, min, sum / (last - first + 1)};
        for (int kind = 3; kind <= 5; ++kind) {
            const chart::ChartSeries& s = t.series(n + kind + 6);
            std::vector<double> x;
            for (int p = 1; p <= s.pointCount(); ++p)
                if (!chart::isHole(s.y(p))) {
                    x.push_back(s.x(p));
                    if (inView) {
                        EXPECT_NEAR(s.y(p), want[kind - 3], 1e-9) << "kind " << kind << ", point " << p;
                    }
                }
            if (!inView) {
                EXPECT_TRUE(x.empty()) << "kind " << kind << ": a line between cursors in different revolutions";
                continue;
            }
            ASSERT_GE(x.size(), 2u) << "kind " << kind;
            EXPECT_EQ(*std::min_element(x.begin(), x.end()), first - base - 1) << "kind " << kind;
            EXPECT_EQ(*std::max_element(x.begin(), x.end()), last - base - 1) << "kind " << kind;
        }
    };
    check(*f, "chosen");
    const struct {
        const char* what;
        std::function<void(frmScrollTime&)> act;
    } steps[] = {
        {"B two records on", [&](frmScrollTime& w) { arrow(w, 5); arrow(w, 5); }},
        {"A one record back", [&](frmScrollTime& w) { arrow(w, 1); }},
        {"B clicked with the list open", [](frmScrollTime& w) { placeCursor(w, 2, 500); }},
        {"A clicked with the list closed",
         [](frmScrollTime& w) {
             frmMarkerView::Of(w.WindowNo())->close();
             settle();
             placeCursor(w, 1, 150);
         }},
    };
    for (const auto& st : steps) {
        st.act(*f);
        settle();
        check(*f, st.what);
    }
    const QString view = tmp.path(QStringLiteral("span.vdb"));
    saveByCommand(*f, view);
    restart();
    frmScrollTime* g = opened({view});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Data().MarkerAutoCalc, -1);
    check(*g, "a view opened after a restart");
    ASSERT_NE(markerList(*g), nullptr);
    check(*g, "the marker list opened on the view");
    const struct {
        const char* what;
        std::function<void(frmScrollTime&)> act;
    } more[] = {
        {"B one record on in the view", [&](frmScrollTime& w) { arrow(w, 5); }},
        {"B clicked in the view", [](frmScrollTime& w) { placeCursor(w, 2, 320); }},
        {"circular display", [](frmScrollTime& w) { w.formChange_Click(2); }},
        {"B one record back in circular display", [&](frmScrollTime& w) { arrow(w, 4); }},
        {"the next revolution", [](frmScrollTime& w) { w.ExecChartCommand(4); }},
        {"A one record on in another revolution", [&](frmScrollTime& w) { arrow(w, 2); }},
        {"B clicked in the revolution shown", [](frmScrollTime& w) { placeCursor(w, 2, 600); }},
        {"A clicked there too", [](frmScrollTime& w) { placeCursor(w, 1, 420); }},
        {"B one record back there", [&](frmScrollTime& w) { arrow(w, 4); }},
    };
    for (const auto& st : more) {
        st.act(*g);
        settle();
        check(*g, st.what);
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}

// A view opened in a window that has closed before (its look kept in the window's backup) shows
// its time labels spaced for the chart as laid out, one on each line of the time grid, as a load
// of the file shows them and as the view was saved, not at the step the chart had before the
// window took its size.
TEST_F(UserSettings, AViewOpensWithItsTimeLabelsOnTheTimeGrid)
{
    // The labelled records of the time axis and the grid's step.
    struct TimeLabels {
        std::vector<double> at;
        double grid = 0;
        static TimeLabels of(frmScrollTime& w)
        {
            chart::Chart2D& t = w.TrendChart();
            t.layout();
            TimeLabels l;
            const chart::ChartAxis& x = t.axis(chart::AxisId::X);
            for (const chart::ValueLabel& v : x.valueLabels())
                if (!v.text.isEmpty())
                    l.at.push_back(v.value);
            l.grid = x.gridSpacing();
            return l;
        }
        void onTheGrid(const char* what) const
        {
            SCOPED_TRACE(what);
            ASSERT_GE(at.size(), 2u);
            ASSERT_GT(grid, 0);
            for (double v : at)
                EXPECT_EQ(std::fmod(v, grid), 0) << "a label at record " << v << " between the grid's lines every " << grid;
        }
    };
    const QString file = plantFile();
    Boxes boxes;
    frmScrollTime* f = opened({file});
    ASSERT_NE(f, nullptr);
    const TimeLabels loaded = TimeLabels::of(*f);
    loaded.onTheGrid("the file loaded");
    const QString view = tmp.path(QStringLiteral("labels.vdb"));
    saveByCommand(*f, view);
    // The window closed once more with the file, so that its backup holds its look.
    restart();
    ASSERT_NE(opened({file}), nullptr);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "after the file" : "after the view");
        restart();
        frmScrollTime* g = opened({view});
        ASSERT_NE(g, nullptr);
        const TimeLabels shown = TimeLabels::of(*g);
        shown.onTheGrid("the view opened");
        EXPECT_EQ(shown.at, loaded.at);
        EXPECT_EQ(shown.grid, loaded.grid);
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}
