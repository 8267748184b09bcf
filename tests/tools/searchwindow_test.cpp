// The search window as the trend window's command 7 opens it through the program's own
// registration: one window per trend window, its inputs per kind, a run over a loaded file and
// the jump to a hit.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/support/calendaranswer.h"
#include "tests/support/timezonescope.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/windows.h"
#include "platform/chart/chart2d.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztfgen.h"
#include "tools/ui/frmSearch.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/trendbackup.h"
#include "platform/ui/grid/gridcalendar.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

class SearchWindowTest : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        G.MsgShow = -1; // the load's opt-out notice stays away
    }
    void TearDown() override
    {
        for (auto& s : MainSUB::SearchWindows)
            if (s)
                s->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScrollTM::ToolWindows() = {};
        MainRoadTest::TearDown();
    }
    frmScrollTime& loaded(int, int records)
    {
        // Channel 1 peaks at sample indexes 100, 20,000 and 39,900.
        const gen::ZtfPlan s = gen::plantPlan(2, records, [](int32_t r, int32_t c) {
            return c == 0 ? ((r == 100 || r == 20000 || r == 39900) ? 90.0 : 10.0 + (r % 7)) : 20.0;
        });
        const QString p = tmp.path(QStringLiteral("search.ztf"));
        EXPECT_TRUE(gen::writeZtf(p, s));
        openLikeAUser({p});
        frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(f->Data().RecordCount, records);
        return *f;
    }
    frmSearch* open(frmScrollTime& f)
    {
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(7);
        settle();
        return dynamic_cast<frmSearch*>(MainSUB::SearchWindows[size_t(f.WindowNo())].data());
    }
    static void pick(frmSearch* s, int col, int item)
    {
        const QStringList items = s->vaSpread2->grid()->ListItems(col, 1);
        ASSERT_LT(item, items.size());
        ASSERT_TRUE(s->vaSpread2->grid()->UserEdit(col, 1, items[item])) << "locked: " << s->vaSpread2->grid()->IsLocked(col, 1);
        ASSERT_EQ(s->vaSpread2->grid()->ListIndex(col, 1), item) << s->vaSpread2->grid()->text(col, 1).toStdString();
    }
    static QString T(int n) { return Common::GetLangText(n); }
    // A file of two channels whose first peaks (90) at every `every`th sample from 0 on.
    QString peaks(const QString& name, int records, int every)
    {
        const gen::ZtfPlan s = gen::plantPlan(2, records, [every](int32_t r, int32_t c) {
            return c == 0 ? (r % every == 0 ? 90.0 : 10.0 + (r % 7)) : 20.0;
        });
        const QString p = tmp.path(name);
        EXPECT_TRUE(gen::writeZtf(p, s));
        return p;
    }
    // The records the hit list lists, in one text.
    static std::string hitRecords(const frmSearch& s)
    {
        QStringList out;
        const auto* m = s.vaSpread1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString();
        return out.join(u' ').toStdString();
    }
    // Records 0, step, 2 step, ... (count of them) in the same form.
    static std::string every(int step, int count)
    {
        QStringList out;
        for (int k = 0; k < count; ++k)
            out << QString::number(k * step);
        return out.join(u' ').toStdString();
    }
    // Toolbar 1's button n of a trend window, as the pointer clicks it.
    static QToolButton* fileButton(frmScrollTime& f, int n)
    {
        return qobject_cast<QToolButton*>(f.Toolbar1->widgetForAction(f.Toolbar1Button(n)));
    }
};

} // namespace

TEST_F(SearchWindowTest, CommandSevenOpensOneWindowPerTrendWindow)
{
    frmScrollTime& f = loaded(1, 400);
    frmSearch* s = open(f);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->parentWidget(), nullptr) << "shown without owner";
    EXPECT_EQ(s->windowTitle(), T(68));
    EXPECT_EQ(s->GroupNo, 1);
    EXPECT_TRUE(s->gamen_1->isChecked()) << "starts in front";
    EXPECT_EQ(s->Kind(), 0);
    EXPECT_EQ(s->vaSpread2->grid()->ListItems(2, 1), (QStringList{QStringLiteral("CH1"), QStringLiteral("CH2"), T(91)}));
    // The date-time grids start at the chart's visible range.
    EXPECT_EQ(s->vaSpread3[0]->Date(), QDate(2024, 6, 1));
    EXPECT_EQ(s->vaSpread3[0]->Time(), QTime(8, 0, 0));

    pick(s, 1, 5);
    s->Text1->setText(QStringLiteral("12"));
    EXPECT_EQ(open(f), s) << "a second command brings the same window";
    EXPECT_EQ(s->Kind(), 5);
    EXPECT_EQ(s->Text1->text(), QStringLiteral("12"));
    s->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmSearch* again = open(f);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Kind(), 0) << "closed: the next one starts at kind 0";
}

// The date-time boxes offer the recording's own times whatever zone the machine is set to: a
// summer recording of 10:00 to 11:00 under zones an hour or half an hour ahead in summer, and
// one that crosses a zone's spring change of clock (its 02:30 is a time that zone skips).
TEST_F(SearchWindowTest, TheDateTimeBoxesOfferTheFilesOwnTimesUnderAnyZone)
{
    const struct {
        int month, day, hour;
        QTime from, to;
    } recordings[] = {
        {7, 15, 10, QTime(10, 0), QTime(11, 0)},
        {3, 31, 2, QTime(2, 0), QTime(3, 0)}, // Berlin skips 02:00 to 03:00 that night
    };
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        testsupport::TimeZoneScope tz(zone);
        for (const auto& r : recordings) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(r.month));
            gen::ZtfPlan plan = gen::plantPlan(2, 3601);
            plan.setStart(2024, r.month, r.day, r.hour, 0, 0);
            const QString p = tmp.path(QStringLiteral("hour-%1.ztf").arg(r.month));
            ASSERT_TRUE(gen::writeZtf(p, plan));
            if (frmMain* m = frmMain::Instance()) { // a fresh start for each file
                m->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                startUp(QLocale(QLocale::English, QLocale::UnitedStates));
            }
            openLikeAUser({p});
            frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(f->Data().RecordCount, 3601);
            frmSearch* s = open(*f);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->vaSpread3[0]->Date(), QDate(2024, r.month, r.day));
            EXPECT_EQ(s->vaSpread3[0]->Time(), r.from);
            EXPECT_EQ(s->vaSpread3[1]->Date(), QDate(2024, r.month, r.day));
            EXPECT_EQ(s->vaSpread3[1]->Time(), r.to);
            s->close();
        }
    }
}

TEST_F(SearchWindowTest, InputsFollowTheKindAndOption)
{
    frmScrollTime& f = loaded(2, 100);
    frmSearch* s = open(f);
    ASSERT_NE(s, nullptr);
    struct Case {
        int kind;
        bool col2, text1, date, combo;
        int options;
    };
    const Case cases[] = {
        {0, true, false, false, false, 0}, {2, true, false, false, false, 3}, {3, true, false, false, false, 2},
        {5, true, true, false, false, 4},  {6, false, false, true, false, 4}, {7, true, false, false, false, 0},
        {8, false, true, false, false, 4}, {9, true, false, false, true, 0},
    };
    for (const Case& k : cases) {
        pick(s, 1, k.kind);
        EXPECT_EQ(!s->vaSpread2->ColHidden(2), k.col2) << k.kind;
        EXPECT_EQ(s->Text1->isVisibleTo(s), k.text1) << k.kind;
        EXPECT_EQ(s->vaSpread3[0]->isVisibleTo(s), k.date) << k.kind;
        EXPECT_EQ(s->Combo1->isVisibleTo(s), k.combo) << k.kind;
        int shown = 0;
        for (QRadioButton* o : s->Option1)
            shown += o->isVisibleTo(s) ? 1 : 0;
        EXPECT_EQ(shown, k.options) << k.kind;
    }
    // Kind 5, option 3 shows the second value; option 0 hides it again.
    pick(s, 1, 5);
    s->Option1[3]->click();
    EXPECT_TRUE(s->Text2->isVisibleTo(s));
    EXPECT_TRUE(s->Label2->isVisibleTo(s));
    EXPECT_EQ(s->Label1->text(), T(83));
    s->Option1[0]->click();
    EXPECT_FALSE(s->Text2->isVisibleTo(s));
    EXPECT_EQ(s->Label1->text(), T(80));
    // Kind 7, a statistic, then kind 9: the level list comes back.
    pick(s, 1, 7);
    EXPECT_EQ(s->vaSpread2->grid()->text(2, 0), T(231));
    pick(s, 2, 2);
    EXPECT_EQ(s->Combo1->count(), 3) << "the channel list";
    EXPECT_EQ(s->Label3->text(), T(70));
    pick(s, 1, 9);
    ASSERT_EQ(s->Combo1->count(), 5);
    EXPECT_EQ(s->Combo1->itemText(0), T(91));
    EXPECT_EQ(s->Combo1->itemText(4), T(229) + QStringLiteral("4"));
    EXPECT_EQ(s->Label3->text(), T(83));
    // A cleared list cell takes its first item back.
    s->vaSpread2->grid()->UserEdit(1, 1, QString());
    EXPECT_EQ(s->Kind(), 0);
    EXPECT_EQ(s->vaSpread2->grid()->ListIndex(1, 1), 0);
}

TEST_F(SearchWindowTest, ARunListsHitsAndAHitMovesTheTrend)
{
    frmScrollTime& f = loaded(3, 40000);
    frmSearch* s = open(f);
    ASSERT_NE(s, nullptr);
    std::vector<QString> messages;
    platform::ScopedModalHandler answers([&](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            messages.push_back(box->MessageLabel()->text());
            box->Button(0)->click();
        }
        return 0;
    });
    const int idle = s->height();
    s->Command2[0]->click();
    settle();
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_GT(s->height(), idle) << "the list comes into view";
    const auto* m = s->vaSpread1->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), T(77));
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), T(200));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("100"));
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("20000"));
    EXPECT_TRUE(s->vaSpread1->isColumnHidden(1));
    EXPECT_TRUE(m->index(0, 3).data().toString().startsWith(QStringLiteral("90")));

    chart::Chart2D& c = f.TrendChart();
    QScrollBar* bar = f.scrGraph;
    f.Data().DisplayRange = {1001, 2000}; // a thousand records a view
    f.ZoomToDisplayRange();
    settle();
    ASSERT_NE(bar->maximum(), bar->minimum()) << "40,000 records do not fit one view";
    s->ShowHit(1);
    EXPECT_EQ(c.marker(QStringLiteral("X"))->value(), 100);
    EXPECT_TRUE(c.marker(QStringLiteral("X"))->isShown());
    EXPECT_FALSE(f.lblDateTemp->text().isEmpty());
    EXPECT_EQ(bar->value(), bar->minimum()) << "near the start: the scroll bar's minimum";
    s->ShowHit(2);
    EXPECT_EQ(c.marker(QStringLiteral("X"))->value(), 20000);
    EXPECT_NEAR(bar->value(), (bar->maximum() + bar->minimum()) / 2.0, (bar->maximum() - bar->minimum()) * 0.05) << "the middle";
    const double start = c.axis(chart::AxisId::X).min();
    EXPECT_NEAR(start, 20000 - 500, 60) << "the hit in the middle of the view";
    s->ShowHit(3);
    EXPECT_EQ(bar->value(), bar->maximum()) << "near the end: the scroll bar's maximum";

    // The date cells read back as the sample they show: the chart's first record at load.
    pick(s, 1, 6);
    s->Option1[0]->click();
    s->Command2[0]->click();
    settle();
    ASSERT_EQ(s->vaSpread1->model()->rowCount(), 1) << s->DateText(0).toStdString() << ' ' << s->TimeText(0).toStdString();
    EXPECT_EQ(s->vaSpread1->model()->index(0, 1).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(s->vaSpread1->model()->columnCount(), 3) << "record and time only";
    s->vaSpread3[0]->SetTime(QTime(8, 0, 30)); // 30 s at one record a second
    s->Command2[0]->click();
    settle();
    ASSERT_EQ(s->vaSpread1->model()->rowCount(), 1);
    EXPECT_EQ(s->vaSpread1->model()->index(0, 1).data().toString(), QStringLiteral("30"));

    // A search without hits says so and keeps the window small.
    pick(s, 1, 5);
    s->Text1->setText(QStringLiteral("12345"));
    s->Command2[0]->click();
    settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], T(101));
    EXPECT_EQ(s->height(), idle);
    s->Text1->setText(QStringLiteral("abc"));
    s->Command2[0]->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], T(102));
}

TEST_F(SearchWindowTest, TheCalendarSpeaksTheLanguageTable)
{
    frmScrollTime& f = loaded(1, 100);
    frmSearch* s = open(f);
    ASSERT_NE(s, nullptr);
    testsupport::CalendarAnswer answer(QDate(2024, 6, 3), [](platform::GridCalendar& cal) { cal.OkButton()->click(); });
    // The date cell's button opens it.
    platform::DateTimeGrid* g = s->vaSpread3[0];
    const QRect button = g->CalendarButtonRect(1, 1);
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(answer.month, T(531) + QStringLiteral(" 2024")) << "June, from the table";
    answer.expectTableTexts();
    EXPECT_EQ(s->vaSpread3[0]->Date(), QDate(2024, 6, 3));
}

TEST_F(SearchWindowTest, TheConditionGridShowsItsHeadingsAndItsLongestKindWhole)
{
    frmScrollTime& f = loaded(1, 400);
    frmSearch* s = open(f);
    ASSERT_NE(s, nullptr);
    platform::GridView& g = *s->vaSpread2;
    const QFontMetrics fm(g.font());
    int longest = fm.horizontalAdvance(T(69));
    for (const QString& k : g.grid()->ListItems(1, 1))
        longest = std::max(longest, fm.horizontalAdvance(k));
    // The kind's column holds the longest kind beside the list's button; the channel column
    // its heading; both lie inside the grid.
    EXPECT_GE(g.columnWidth(0), longest + fm.height());
    EXPECT_GE(g.columnWidth(1), fm.horizontalAdvance(T(70)));
    EXPECT_LE(g.columnWidth(0) + g.columnWidth(1), g.viewport()->width());
}

TEST_F(SearchWindowTest, AKindPickedInTheOpenListChangesTheInputsAtOnce)
{
    frmScrollTime& f = loaded(2, 100);
    frmSearch* s = open(f);
    ASSERT_NE(s, nullptr);
    s->show();
    settle();
    platform::GridView* grid = s->vaSpread2;
    const QModelIndex kindCell = grid->model()->index(0, 0);
    grid->setCurrentIndex(kindCell);
    grid->edit(kindCell);
    settle();
    auto* box = grid->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr) << "the kind cell edits with its list";
    ASSERT_EQ(box->currentIndex(), 0);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), 5);
    ASSERT_EQ(grid->findChild<QComboBox*>(), box) << "the list is still open";
    EXPECT_EQ(s->Kind(), 5) << "the pick counts before the editor closes";
    EXPECT_TRUE(s->Text1->isVisibleTo(s)) << "the value box comes with the kind";
    int shown = 0;
    for (QRadioButton* o : s->Option1)
        shown += o->isVisibleTo(s) ? 1 : 0;
    EXPECT_EQ(shown, 4);
}

// In a Japanese session the condition grid grows to its font; whatever kind and statistic are
// picked, no shown caption or input lies under the grid or under another one.
TEST_F(SearchWindowTest, NoConditionInputLiesUnderAnotherInJapanese)
{
    startUp(QLocale(QLocale::Japanese, QLocale::Japan));
    frmScrollTime& f = loaded(2, 400);
    frmSearch* s = open(f);
    ASSERT_NE(s, nullptr);
    auto check = [&](const char* what) {
        QList<QWidget*> shown;
        for (QWidget* w : std::initializer_list<QWidget*>{s->vaSpread2, s->Label1, s->Text1, s->Label2, s->Text2,
                                                         s->vaSpread3[0], s->vaSpread3[1], s->Label3, s->Combo1,
                                                         s->Option1[0], s->Option1[1], s->Option1[2], s->Option1[3],
                                                         s->Command2[0], s->Command1})
            if (w->isVisibleTo(s))
                shown << w;
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << what << ": " << shown[i]->metaObject()->className() << " " << shown[i]->objectName().toStdString()
                    << qPrintable(QStringLiteral(" %1,%2 %3x%4").arg(shown[i]->x()).arg(shown[i]->y()).arg(shown[i]->width()).arg(shown[i]->height()))
                    << " / " << shown[j]->metaObject()->className()
                    << qPrintable(QStringLiteral(" %1,%2 %3x%4").arg(shown[j]->x()).arg(shown[j]->y()).arg(shown[j]->width()).arg(shown[j]->height()));
    };
    const int kinds = int(s->vaSpread2->grid()->ListItems(1, 1).size());
    for (int k = 0; k < kinds; ++k) {
        pick(s, 1, k);
        check("kind");
        if (k == 7)
            for (int item = 0; item < int(s->vaSpread2->grid()->ListItems(2, 1).size()); ++item) {
                pick(s, 2, item);
                check("statistic");
            }
    }
}

// Every search kind and option over a file whose channels hold rows without a value (status
// words), over all data and between the cursors, driven through the window: the hits are the
// records whose value meets the test, worked out here from the values written into the file;
// a row without a value is never a hit, nor a value of the band's or the typed test's (a band's
// "outside" and a typed 1E+308 took them before).
TEST_F(SearchWindowTest, NoKindOrOptionTakesARowWithoutAValue)
{
    constexpr double H = std::numeric_limits<double>::quiet_NaN(); // a row without a value
    const std::vector<double> plain = {12.0, 15.5, 9.5, H, 30.0, 12.0, 11.0, 8.5, H, 12.0,
                                       2.0,  14.0, 13.5, 10.0, H, 30.0, 11.5, 9.0, 12.5, 10.5};
    const std::vector<double> vacuum = {1.23e-3, 2.5e-3, 1.23e-3, 4.5e-3, H,      3.0e-3, 2.0e-3, 1.1e-3, H,      9.9e-3,
                                        2.2e-3,  3.3e-3, 1.5e-3,  2.7e-3, 3.8e-3, 2.0e-3, H,      6.0e-3, 1.9e-3, 2.4e-3};
    const std::vector<double>* values[] = {&plain, &vacuum};
    const int32_t records = int32_t(plain.size());
    gen::ZtfPlan s;
    s.setStart(2024, 6, 1, 8, 0, 0);
    s.channels = {gen::ChannelPlan::fixed(QStringLiteral("PLAIN"), QStringLiteral("degC"), 1),
                  gen::ChannelPlan::word(QStringLiteral("VAC"), QStringLiteral("Pa"), 2)};
    s.channels[1].scaleLow = int16_t(100 << 5 | 16 | 4); // 1.00E-04 to 5.00E-01
    s.channels[1].scaleHigh = int16_t(500 << 5 | 16 | 1);
    s.channels[1].scaleLowDp = s.channels[1].scaleHighDp = 2;
    const gen::SampleStatus words[] = {gen::SampleStatus::Over, gen::SampleStatus::NData, gen::SampleStatus::Burn};
    s.setRecords(records, [&](int32_t r, int32_t c) {
        const double v = (*values[c])[size_t(r)];
        return gen::Sample::raw(std::isnan(v) ? s.channels[size_t(c)].encode(words[r % 3]) : s.channels[size_t(c)].encode(v));
    });
    const QString path = tmp.path(QStringLiteral("holes.ztf"));
    ASSERT_TRUE(gen::writeZtf(path, s));
    openLikeAUser({path});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().RecordCount, records);
    // The cursors on records 3 and 16, as a placement sets them.
    constexpr int32_t kA = 3, kB = 16;
    for (const auto& [ab, pos] : {std::pair{1, kA}, std::pair{2, kB}}) {
        f->Data().MarkerPos[size_t(ab)] = pos;
        ScrollTM::PlaceMarkerLines(*f);
        ScrollTM::MarkABset(*f, int16_t(ab), pos);
    }
    frmSearch* w = open(*f);
    ASSERT_NE(w, nullptr);
    QStringList messages;
    platform::ScopedModalHandler answers([&](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            messages << box->MessageLabel()->text();
            box->Button(0)->click();
        }
        return 0;
    });

    // What the file says: channel c's values of records from..to, each rounded as the channel
    // shows its values (one decimal; two mantissa decimals), the rows without a value left out.
    auto shown = [](int c, double v) {
        return c == 0 ? std::round(v * 10) / 10 : QString::asprintf("%.2E", v).toDouble();
    };
    struct Stats {
        double max = -1e300, min = 1e300, mean = 0, dev = 0, median = 0;
    };
    auto statsOf = [&](int c, int32_t from, int32_t to) {
        std::vector<double> x;
        for (int32_t r = from; r <= to; ++r)
            if (const double v = (*values[c])[size_t(r - 1)]; !std::isnan(v))
                x.push_back(v);
        Stats t;
        for (double v : x) {
            t.max = std::max(t.max, v);
            t.min = std::min(t.min, v);
            t.mean += v / double(x.size());
        }
        for (double v : x)
            t.dev += (v - t.mean) * (v - t.mean) / double(x.size());
        t.dev = std::sqrt(t.dev);
        std::sort(x.begin(), x.end());
        t.median = x.size() % 2 ? x[x.size() / 2] : (x[x.size() / 2 - 1] + x[x.size() / 2]) / 2;
        return t;
    };
    // The records of channels `chans` from..to whose value passes `meets`, channel by channel.
    auto expected = [&](std::vector<int> chans, int32_t from, int32_t to,
                        const std::function<bool(int c, double v, const Stats& t)>& meets) {
        std::vector<int32_t> out;
        for (int c : chans) {
            const Stats t = statsOf(c, from, to);
            for (int32_t r = from; r <= to; ++r)
                if (const double v = (*values[c])[size_t(r - 1)]; !std::isnan(v) && meets(c, v, t))
                    out.push_back(r);
        }
        return out;
    };
    auto hits = [&] {
        std::vector<int32_t> out;
        const QAbstractItemModel* m = w->vaSpread1->model();
        for (int row = 0; row < m->rowCount(); ++row)
            out.push_back(m->index(row, 1).data().toString().toInt() + 1);
        return out;
    };
    auto typeInto = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };

    enum Span { All, Cursors };
    struct Case {
        const char* what;
        int kind;      // 0..5, or the statistic 0..4 between the cursors
        Span span;
        int option;    // -1: the kind has none
        int channel;   // 0, 1, or 2 for every channel
        QString text1, text2;
        std::function<bool(int c, double v, const Stats& t)> meets;
    };
    auto near = [&](int c, double v, double to) { return shown(c, v) == shown(c, to); };
    const std::vector<Case> cases = {
        {"largest", 0, All, -1, 2, {}, {}, [&](int c, double v, const Stats& t) { return near(c, v, t.max); }},
        {"smallest", 1, All, -1, 2, {}, {}, [&](int c, double v, const Stats& t) { return near(c, v, t.min); }},
        {"at the mean", 2, All, 0, 2, {}, {}, [&](int c, double v, const Stats& t) { return v == shown(c, t.mean); }},
        {"at least the mean", 2, All, 1, 2, {}, {}, [&](int c, double v, const Stats& t) { return v >= shown(c, t.mean); }},
        {"at most the mean", 2, All, 2, 2, {}, {}, [&](int c, double v, const Stats& t) { return v <= shown(c, t.mean); }},
        {"inside the band", 3, All, 0, 2, {}, {},
         [&](int c, double v, const Stats& t) { return std::fabs(v - shown(c, t.mean)) <= t.dev; }},
        {"outside the band", 3, All, 1, 2, {}, {},
         [&](int c, double v, const Stats& t) { return std::fabs(v - shown(c, t.mean)) > t.dev; }},
        {"at the median", 4, All, 0, 2, {}, {}, [&](int c, double v, const Stats& t) { return v == shown(c, t.median); }},
        {"at least the median", 4, All, 1, 0, {}, {}, [&](int c, double v, const Stats& t) { return v >= shown(c, t.median); }},
        {"at most the median", 4, All, 2, 1, {}, {}, [&](int c, double v, const Stats& t) { return v <= shown(c, t.median); }},
        {"the value 12", 5, All, 0, 0, QStringLiteral("12"), {}, [](int, double v, const Stats&) { return v == 12; }},
        {"the value 1E+308", 5, All, 0, 2, QStringLiteral("1E+308"), {}, [](int, double, const Stats&) { return false; }},
        {"at least -1E+308", 5, All, 1, 2, QStringLiteral("-1E+308"), {}, [](int, double, const Stats&) { return true; }},
        {"at most 1E+308", 5, All, 2, 2, QStringLiteral("1E+308"), {}, [](int, double, const Stats&) { return true; }},
        {"between 0 and 1E+308", 5, All, 3, 2, QStringLiteral("0"), QStringLiteral("1E+308"),
         [](int, double, const Stats&) { return true; }},
        {"between 10 and 13", 5, All, 3, 0, QStringLiteral("10"), QStringLiteral("13"),
         [](int, double v, const Stats&) { return v >= 10 && v <= 13; }},
        {"largest between the cursors", 0, Cursors, -1, 0, {}, {},
         [&](int c, double v, const Stats& t) { return near(c, v, t.max); }},
        {"smallest between the cursors", 1, Cursors, -1, 1, {}, {},
         [&](int c, double v, const Stats& t) { return near(c, v, t.min); }},
        {"at least the mean between the cursors", 2, Cursors, 1, 2, {}, {},
         [&](int c, double v, const Stats& t) { return v >= shown(c, t.mean); }},
        {"at most the mean between the cursors", 2, Cursors, 2, 1, {}, {},
         [&](int c, double v, const Stats& t) { return v <= shown(c, t.mean); }},
        {"inside the band between the cursors", 3, Cursors, 0, 2, {}, {},
         [&](int c, double v, const Stats& t) { return std::fabs(v - shown(c, t.mean)) <= t.dev; }},
        {"outside the band between the cursors", 3, Cursors, 1, 2, {}, {},
         [&](int c, double v, const Stats& t) { return std::fabs(v - shown(c, t.mean)) > t.dev; }},
        {"at the median between the cursors", 4, Cursors, 0, 0, {}, {},
         [&](int c, double v, const Stats& t) { return v == shown(c, t.median); }},
        {"at most the median between the cursors", 4, Cursors, 2, 2, {}, {},
         [&](int c, double v, const Stats& t) { return v <= shown(c, t.median); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.span == All) {
            pick(w, 1, k.kind);
            pick(w, 2, k.channel);
        } else {
            pick(w, 1, search::Cursors);
            pick(w, 2, 2 + k.kind);
            w->Combo1->setCurrentIndex(k.channel);
        }
        if (k.option >= 0)
            w->Option1[size_t(k.option)]->click();
        if (!k.text1.isEmpty())
            typeInto(w->Text1, k.text1);
        if (!k.text2.isEmpty())
            typeInto(w->Text2, k.text2);
        messages.clear();
        w->Command2[0]->click();
        settle();
        const std::vector<int> chans = k.channel == 2 ? std::vector<int>{0, 1} : std::vector<int>{k.channel};
        const std::vector<int32_t> want =
            k.span == All ? expected(chans, 1, records, k.meets) : expected(chans, kA, kB, k.meets);
        if (want.empty()) {
            EXPECT_EQ(messages, QStringList{T(101)}) << "no hit";
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            EXPECT_EQ(hits(), want);
        }
    }
}

// A search asked while a view dropped on its window is read (the window's tool windows stand
// until the view has gone in) is turned away with the busy tip, whether the view is read or the
// chart is set up for it: nothing is read from the records being replaced. Once the view has
// gone in, the search window has gone with the files it searched, and opened again it lists the
// view's hits. Data files dropped on the window close it as their load begins.
TEST_F(SearchWindowTest, ASearchAskedWhileItsWindowLoadsIsTurnedAway)
{
    const QString a = peaks(QStringLiteral("a.ztf"), 400, 100);
    const QString view = tmp.path(QStringLiteral("b.vdb"));
    openLikeAUser({peaks(QStringLiteral("b.ztf"), 6000, 1000)});
    QPointer<frmScrollTime> f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_TRUE(f);
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{view}; });
    f->Toolbar1Button(3)->trigger(); // the window saved as a view
    settle();
    platform::setFileDialogHandler({});
    ASSERT_TRUE(QFile::exists(view));
    struct Case {
        const char* name;
        int32_t records; // the window holds as the search is asked
    };
    const Case cases[] = {{"while the view is read", 400}, {"while the chart is set up for it", 6000}};
    QPointer<frmSearch> s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->DropFiles({a});
        ASSERT_TRUE(runUntil([&] { return f->Data().RecordCount == 400 && f->Data().LoadIdle == -1; }));
        s = open(*f);
        ASSERT_TRUE(s);
        s->Command2[0]->click();
        ASSERT_EQ(hitRecords(*s), every(100, 4)) << "the search before the view";
        int asked = 0;
        QString tip;
        std::string hits;
        platform::setEventPumpHook([&] {
            if (f && s && asked == 0 && f->ChartHeld(false) && f->Data().RecordCount == c.records) {
                ++asked;
                s->Command2[0]->click();
                tip = QToolTip::isVisible() ? QToolTip::text() : QString();
                hits = s ? hitRecords(*s) : "(closed)";
            }
            pumpLikeTheLoop();
        });
        f->DropFiles({view});
        ASSERT_TRUE(runUntil([&] { return G.Windows[1].WindowFileName == u"b.vdb" && !f->ChartHeld(false); }));
        platform::setEventPumpHook({});
        settle();
        ASSERT_EQ(asked, 1);
        ASSERT_EQ(f->Data().RecordCount, 6000);
        EXPECT_EQ(tip, T(3310));
        EXPECT_EQ(hits, every(100, 4)) << "nothing read from the records while they were replaced";
        EXPECT_FALSE(s) << "the search window went with the files it searched";
        s = open(*f);
        ASSERT_TRUE(s);
        s->Command2[0]->click();
        EXPECT_EQ(hitRecords(*s), every(1000, 6));
    }
    // Data files dropped on the window: the search window is closed at the load's first pump.
    int pumps = 0;
    bool standing = false;
    platform::setEventPumpHook([&] {
        pumpLikeTheLoop();
        if (pumps++ == 0)
            standing = bool(s);
    });
    f->DropFiles({a});
    ASSERT_TRUE(runUntil([&] { return f->Data().RecordCount == 400 && f->Data().LoadIdle == -1; }));
    platform::setEventPumpHook({});
    EXPECT_GT(pumps, 0);
    EXPECT_FALSE(standing) << "the search window stood as the data load began";
}

// The search's progress lets events run before it reads the records (a timer's work, a queued
// command): what arrives then and would take the records from under it waits for the search or
// is turned away: the window's "close the files shown" (greyed) and close box, the search asked
// again, a drop of another file (taken once the search is over). The program's end then ends the
// program once the search is over.
TEST_F(SearchWindowTest, TheWindowWaitsForTheSearchThatReadsIt)
{
    const QString other = peaks(QStringLiteral("other.ztf"), 300, 10);
    for (const bool programEnds : {false, true}) {
        SCOPED_TRACE(programEnds ? "the program's end" : "the window's commands");
        openLikeAUser({peaks(QStringLiteral("plant.ztf"), 4000, 1000)});
        QPointer<frmScrollTime> f = ScrollTM::ExistingTrendWindow(1);
        ASSERT_TRUE(f);
        QPointer<frmSearch> s = open(*f);
        ASSERT_TRUE(s);
        Boxes boxes; // "close the files shown" asks first: Yes
        int fired = 0;
        bool closed = true;
        QTimer::singleShot(0, [&] {
            ++fired;
            ASSERT_TRUE(s && s->Frame6->isVisible()) << "inside the search";
            if (programEnds) {
                frmMain::Instance()->close();
                return;
            }
            fileButton(*f, 1)->click();
            closed = f->close();
            f->DropFiles({other});
            s->Command2[0]->click();
            EXPECT_EQ(f->Data().RecordCount, 4000) << "the records stay while the search reads them";
            EXPECT_EQ(G.Windows[1].WindowFileName, QStringLiteral("plant.ztf"));
        });
        s->Command2[0]->click();
        ASSERT_EQ(fired, 1);
        if (programEnds) {
            EXPECT_TRUE(runUntil([&] { return f.isNull() && s.isNull(); })) << "the program ends after the search";
            continue;
        }
        EXPECT_FALSE(closed) << "the window's close waits for the search";
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
        EXPECT_EQ(hitRecords(*s), every(1000, 4));
        EXPECT_TRUE(f->Toolbar1->isEnabled() && f->mnuFile->isEnabled()) << "the window's commands are back";
        // The drop was taken once the search was over.
        EXPECT_TRUE(runUntil([&] { return G.Windows[1].WindowFileName == QStringLiteral("other.ztf") && f->Data().LoadIdle == -1; }));
        EXPECT_EQ(f->Data().RecordCount, 300);
        frmMain::Instance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        runUntil([&] { return f.isNull(); });
    }
}

// A channel whose file scale falls (180.0 down to -20.0) drawn on that range by a stored
// multi-scale table the load fills from the file's scale: the curve upside down. The largest
// value is still the greatest (110.0) and the smallest the least (-10.0), and the band of the
// mean and the deviation holds the values within a deviation of the mean.
TEST_F(SearchWindowTest, TheStatisticsOfAFallingScaleAreTheValuesOwn)
{
    MultiScaleBackupRecord table;
    etc::SetMultiScaleDefaults(table);
    table.ScaleType = 2;
    table.SelectShown = -1;
    // Never filled: the load takes the files' scales.
    table.Entries[1] = {0.0f, 0.0f, 1, 4, 5, -1};
    table.Entries[2] = {0.0f, 0.0f, 1, 4, 5, -1};
    MultiScaleBackupRecord first = table;
    ASSERT_TRUE(etc::WriteMultiScale(1, first)); // a new file starts from the defaults
    ASSERT_TRUE(etc::WriteMultiScale(1, table));
    gen::ZtfPlan plan = gen::plantPlan(2, 200, [](int32_t r, int32_t) { return 50 + 60 * std::sin(r / 25.0); });
    plan.channels[0].scaleLow = 1800;
    plan.channels[0].scaleHigh = -200;
    plan.channels[1].scaleLow = -200;
    plan.channels[1].scaleHigh = 1800;
    const QString path = tmp.path(QStringLiteral("falling.ztf"));
    ASSERT_TRUE(gen::writeZtf(path, plan));
    QStringList messages;
    {
        platform::ScopedModalHandler boxes([&](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d))
                messages << box->MessageLabel()->text();
            return int(QDialog::Accepted);
        });
        openLikeAUser({path});
    }
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().YAxisMode, -1);
    ASSERT_EQ(f->Data().PenSettings.ScaleLow[1].toDouble(), 180.0);
    ASSERT_EQ(f->Data().PenSettings.ScaleHigh[1].toDouble(), -20.0);
    frmSearch* s = open(*f);
    ASSERT_NE(s, nullptr);
    platform::ScopedModalHandler answers([&](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            messages << box->MessageLabel()->text();
            box->Button(0)->click();
        }
        return 0;
    });
    auto values = [&s] {
        std::vector<double> out;
        const auto* m = s->vaSpread1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out.push_back(m->index(r, 3).data().toString().toDouble());
        return out;
    };
    struct Case {
        int kind;
        double value;
    };
    for (const Case c : {Case{0, 110.0}, Case{1, -10.0}}) {
        SCOPED_TRACE(c.kind);
        pick(s, 1, c.kind);
        s->Command2[0]->click();
        settle();
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        messages.clear();
        const std::vector<double> hits = values();
        ASSERT_FALSE(hits.empty());
        for (double v : hits)
            EXPECT_EQ(v, c.value);
    }
    // The band: its ends in order, and every hit between them.
    pick(s, 1, 3);
    s->Option1[0]->click();
    s->Command2[0]->click();
    settle();
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const double lo = s->Text1->text().toDouble(), hi = s->Text2->text().toDouble();
    EXPECT_LT(lo, 50.0);
    EXPECT_GT(hi, 50.0);
    const std::vector<double> hits = values();
    EXPECT_GT(hits.size(), 50u);
    for (double v : hits) {
        EXPECT_GE(v, lo);
        EXPECT_LE(v, hi);
    }
}
