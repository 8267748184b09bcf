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
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztfgen.h"
#include "tools/ui/frmSearch.h"
#include "platform/ui/grid/gridcalendar.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <initializer_list>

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
