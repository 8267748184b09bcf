// The display-range dialog as chart command 12 opens it through the program's own registration,
// on a trend window loaded offscreen from a generated file: 600 records a second apart from
// 2025-02-03 08:00:00.
#include "tests/series/seriesdialogfixture.h"
#include "tests/support/calendaranswer.h"
#include "tests/support/typedcells.h"

#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "dialogs/series/displayrange.h"
#include "dialogs/series/ui/dlgTimeSet.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/digitbox.h"
#include "platform/ui/grid/gridview.h"
#include "shell/MainSUB.h"
#include "trend/window/ui/toolwindows.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <string>
#include <vector>

namespace {

QString T(int n) { return Common::GetLangText(n); }

class RangeDialogTest : public SeriesDialogTest {
protected:
    QStringList warnings;
    int opened = 0;

    void SetUp() override
    {
        SeriesDialogTest::SetUp();
        ShortDateFormat = QStringLiteral("YY/MM/DD");
        LongDateFormat = QStringLiteral("YYYY/MM/DD");
        DateSeparator = QStringLiteral("/");
        MainSUB::ApplyRecorderEnvironment();
    }
    void TearDown() override
    {
        ShortDateFormat = QStringLiteral("YY/MM/DD");
        LongDateFormat = QStringLiteral("YYYY/MM/DD");
        DateSeparator = QStringLiteral("/");
        MainSUB::ApplyRecorderEnvironment();
        SeriesDialogTest::TearDown();
    }
    // Chart command 12 with `act` working the dialog while it is shown; the warnings it gives are
    // collected (and answered), a dialog left open is closed by its close box.
    void command12(frmScrollTime& f, const std::function<void(dlgTimeSet&)>& act)
    {
        opened += testsupport::answerDialog<dlgTimeSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 12); }, act,
                                                        &warnings);
    }
    static void set(platform::DateTimeGrid* g, const char* date, const char* time)
    {
        g->grid()->UserEdit(1, 1, QString::fromLatin1(date));
        g->grid()->UserEdit(1, 2, QString::fromLatin1(time));
    }
    // The records the trend chart shows (1-based).
    static std::pair<int, int> shown(frmScrollTime& f)
    {
        const chart::ChartAxis& x = f.TrendChart().axis(chart::AxisId::X);
        return {int(std::lround(x.min())) + 1, int(std::lround(x.max())) + 1};
    }
};

} // namespace

TEST_F(RangeDialogTest, OpensOnTheDataPeriodAndTheShownStretchInRangeMode)
{
    frmScrollTime& f = load(2, 600);
    const auto before = shown(f);
    command12(f, [&](dlgTimeSet& d) {
        EXPECT_EQ(d.windowTitle(), T(31));
        EXPECT_EQ(d.Cancel, -1);
        EXPECT_EQ(d.Frame2->title(), T(184));
        EXPECT_EQ(d.Label2[0]->text(), QStringLiteral("2025/02/03\r\n8:00:00"));
        EXPECT_EQ(d.Label2[1]->text(), QStringLiteral("2025/02/03\r\n8:09:59"));
        EXPECT_EQ(d.Label2[2]->text(), T(90));
        EXPECT_TRUE(d.Option1[1]->isChecked()) << "range mode";
        EXPECT_TRUE(d.Option2[0]->isChecked()) << "seconds";
        EXPECT_TRUE(d.vaSpread1[0]->isEnabled());
        EXPECT_FALSE(d.vaSpread1[2]->isEnabled());
        EXPECT_FALSE(d.Text1[0]->isEnabled());
        // The grids show the stretch the chart shows, the seconds always written out.
        EXPECT_EQ(d.vaSpread1[0]->DateText(), QStringLiteral("2025/02/03"));
        EXPECT_EQ(d.vaSpread1[0]->Time(), QTime(8, 0, 0).addSecs(before.first - 1));
        EXPECT_EQ(d.vaSpread1[1]->Time(), QTime(8, 0, 0).addSecs(before.second - 1));
        EXPECT_EQ(d.vaSpread1[2]->TimeText(), d.vaSpread1[0]->TimeText());
        EXPECT_EQ(d.vaSpread1[0]->TimeText().size(), 8);
        EXPECT_TRUE(d.Command2[0]->isEnabled());
        EXPECT_FALSE(d.Command2[2]->isVisible()) << "no Preview";
        EXPECT_EQ(d.HelpContext(), 2018);
        // Centred across, a third of the way down.
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(d.y(), a.top() + (a.height() - d.height()) / 3);
        EXPECT_EQ(d.x(), a.left() + (a.width() - d.width()) / 2);
        shot(d, "dlgTimeSet.png");
        d.Command2[1]->click();
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.Data().DisplayRange, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(shown(f), before) << "Cancel leaves the view";
}

TEST_F(RangeDialogTest, RangeAndSpanModeChecks)
{
    frmScrollTime& f = load(2, 600);
    struct Case {
        const char* what;
        bool span;
        const char *date1, *time1, *date2, *time2;
        const char* length;
        int unit;
        int message; // 0: stored
        int first, last;
    };
    const Case cases[] = {
        {"range inside", false, "2025/02/03", "08:00:10", "2025/02/03", "08:01:40", "", 0, 0, 11, 101},
        {"start equal to end", false, "2025/02/03", "08:01:00", "2025/02/03", "08:01:00", "", 0, 557, 0, 0},
        {"reversed", false, "2025/02/03", "08:02:00", "2025/02/03", "08:01:00", "", 0, 557, 0, 0},
        {"both after the end", false, "2025/02/03", "09:00:00", "2025/02/03", "10:00:00", "", 0, 557, 0, 0},
        {"start before the data", false, "2025/02/02", "23:00:00", "2025/02/03", "08:00:50", "", 0, 0, 1, 51},
        {"end after the data", false, "2025/02/03", "08:09:00", "2025/02/04", "08:00:00", "", 0, 0, 541, 600},
        {"empty time", false, "2025/02/03", "", "2025/02/03", "08:01:00", "", 0, 557, 0, 0},
        {"span of 30 s", true, "2025/02/03", "08:00:10", nullptr, nullptr, "30", 0, 0, 11, 41},
        {"span of 2 min", true, "2025/02/03", "08:05:00", nullptr, nullptr, "2", 1, 0, 301, 421},
        {"span longer than the data", true, "2025/02/03", "08:09:00", nullptr, nullptr, "5", 1, 0, 541, 600},
        {"span starting before the data", true, "2025/02/03", "07:59:50", nullptr, nullptr, "20", 0, 0, 1, 11},
        {"span before the data", true, "2025/02/02", "07:00:00", nullptr, nullptr, "1", 2, 559, 0, 0},
        {"span starting after the data", true, "2025/02/03", "09:00:00", nullptr, nullptr, "1", 2, 557, 0, 0},
        {"empty length", true, "2025/02/03", "08:00:10", nullptr, nullptr, "", 0, 557, 0, 0},
    };
    for (const Case& c : cases) {
        warnings.clear();
        command12(f, [&](dlgTimeSet& d) {
            if (c.span) {
                d.Option1[0]->click();
                d.Option2[size_t(c.unit)]->click();
                set(d.vaSpread1[2], c.date1, c.time1);
                d.Text1[size_t(c.unit)]->setText(QString::fromLatin1(c.length));
            } else {
                set(d.vaSpread1[0], c.date1, c.time1);
                set(d.vaSpread1[1], c.date2, c.time2);
                if (!*c.time1)
                    d.vaSpread1[0]->grid()->UserEdit(1, 2, QString());
            }
            d.Command2[0]->click();
            EXPECT_EQ(d.Unloaded(), c.message == 0) << c.what;
            EXPECT_EQ(d.Cancel, c.message == 0 ? 0 : -1) << c.what;
            if (c.message)
                d.Command2[1]->click(); // a failed OK, then Cancel
        });
        if (c.message) {
            EXPECT_EQ(warnings, QStringList{T(c.message)}) << c.what;
            EXPECT_EQ(f.Data().DisplayRange, (std::array<int32_t, 2>{0, 0})) << c.what;
        } else {
            EXPECT_TRUE(warnings.isEmpty()) << c.what;
            EXPECT_EQ(f.Data().DisplayRange, (std::array<int32_t, 2>{c.first, c.last})) << c.what;
            EXPECT_EQ(shown(f), std::make_pair(c.first, c.last)) << c.what;
        }
    }
    // A span shorter than one record: start and end on the same record.
    EXPECT_EQ(displayrange::CheckSpan({"2025/02/03", "08:00:10"}, "1", 0,
                                      {{10000, f.Data().StartTime, 0}, 600, 599}).message,
              558);
}

// The two modes and the four units are choices of their own: a mode picked and picked back
// leaves one mode and the unit selected, and OK checks the mode that shows selected.
TEST_F(RangeDialogTest, ModesSwitchedBackAndForthKeepOneModeAndTheUnit)
{
    frmScrollTime& f = load(2, 600);
    struct Case {
        const char* what;
        std::vector<int> modes; // Option1 clicked in this order
        int message;            // 0: the range is stored
    };
    const Case cases[] = {
        {"span, range: the range is checked", {0, 1}, 0},
        {"span, range, span: the empty length is refused", {0, 1, 0}, 557},
        {"range, span, range, span, range", {1, 0, 1, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        warnings.clear();
        command12(f, [&](dlgTimeSet& d) {
            set(d.vaSpread1[0], "2025/02/03", "08:00:10");
            set(d.vaSpread1[1], "2025/02/03", "08:01:40");
            bool unitPicked = false;
            for (int mode : c.modes) {
                d.Option1[size_t(mode)]->click();
                EXPECT_TRUE(d.Option1[size_t(mode)]->isChecked()) << c.what;
                EXPECT_FALSE(d.Option1[size_t(1 - mode)]->isChecked()) << c.what << ": one mode at a time";
                EXPECT_EQ(d.vaSpread1[0]->isEnabled(), mode == 1) << c.what;
                if (mode == 0 && !unitPicked) {
                    d.Option2[2]->click(); // hours
                    unitPicked = true;
                    EXPECT_TRUE(d.Option1[0]->isChecked()) << c.what << ": a unit leaves the mode";
                }
                EXPECT_EQ(d.Option2[unitPicked ? 2 : 0]->isChecked(), true) << c.what << ": the unit stays";
                int units = 0;
                for (QRadioButton* b : d.Option2)
                    units += b->isChecked() ? 1 : 0;
                EXPECT_EQ(units, 1) << c.what;
            }
            d.Command2[0]->click();
            EXPECT_EQ(d.Unloaded(), c.message == 0) << c.what;
            if (c.message)
                d.Command2[1]->click();
        });
        if (c.message) {
            EXPECT_EQ(warnings, QStringList{T(c.message)}) << c.what;
            EXPECT_EQ(f.Data().DisplayRange, (std::array<int32_t, 2>{0, 0})) << c.what;
        } else {
            EXPECT_TRUE(warnings.isEmpty()) << c.what << ": " << warnings.join('|').toStdString();
            EXPECT_EQ(f.Data().DisplayRange, (std::array<int32_t, 2>{11, 101})) << c.what;
            f.ExecChartCommand(2); // zoom reset for the next case
        }
    }
}

TEST_F(RangeDialogTest, ZoomBackReturnsFromAPushedRange)
{
    frmScrollTime& f = load(2, 600);
    const auto before = shown(f);
    command12(f, [&](dlgTimeSet& d) {
        set(d.vaSpread1[0], "2025/02/03", "08:01:00");
        set(d.vaSpread1[1], "2025/02/03", "08:02:00");
        d.Command2[0]->click();
    });
    EXPECT_EQ(shown(f), std::make_pair(61, 121));
    f.ExecChartCommand(1); // zoom back
    EXPECT_EQ(shown(f), before);
}

// The lengths are whole numbers: 0,5 minutes typed leaves the box empty (the 0 is below the
// unit's 1, and the 5 after the decimal sign never stands for the number typed), and a tip
// under the box says that it takes whole numbers only; digits go without one.
TEST_F(RangeDialogTest, ADecimalSignTypedIntoALengthSaysTheBoxTakesWholeNumbersOnly)
{
    frmScrollTime& f = load(2, 600);
    const QString wholeOnly = T(3177);
    ASSERT_FALSE(wholeOnly.isEmpty());
    command12(f, [&](dlgTimeSet& d) {
        d.Option1[0]->click();
        d.Option2[1]->click();
        platform::DigitBox* minutes = d.Text1[1];
        // The user deletes what the box holds, and once more after an entry it refused.
        auto deleteAll = [minutes] {
            QTest::keyClick(minutes, Qt::Key_End);
            do
                QTest::keyClick(minutes, Qt::Key_Backspace);
            while (!minutes->text().isEmpty());
        };
        for (const QString& sign : {QLocale().decimalPoint(), QStringLiteral("."), QStringLiteral(",")}) {
            deleteAll();
            QToolTip::showText(QPoint(0, 0), QStringLiteral("before"), minutes);
            QTest::keyClicks(minutes, QStringLiteral("1"));
            EXPECT_EQ(QToolTip::text(), QStringLiteral("before")) << "a digit is taken without a word";
            deleteAll();
            QTest::keyClicks(minutes, QStringLiteral("0") + sign + QStringLiteral("5"));
            EXPECT_EQ(minutes->text(), QString()) << sign.toStdString();
            EXPECT_EQ(QToolTip::text(), wholeOnly) << sign.toStdString();
        }
        QToolTip::hideText();
    });
}

// In every unit a decimal sign typed after digits ends the entry: "1.5" stands as 1 with the
// tip under the box, never as 15.
TEST_F(RangeDialogTest, ALengthKeepsNoDigitsFromBothSidesOfADecimalSign)
{
    frmScrollTime& f = load(2, 600);
    command12(f, [&](dlgTimeSet& d) {
        d.Option1[0]->click();
        struct Typing {
            int unit;
            const char* keys;
            const char* stands;
        };
        for (const Typing& t : {Typing{0, "5.5", "5"}, Typing{1, "1,5", "1"}, Typing{2, "2.5", "2"}, Typing{3, "1.5", "1"},
                                Typing{1, "15", "15"}}) {
            d.Option2[size_t(t.unit)]->click();
            platform::DigitBox* b = d.Text1[size_t(t.unit)];
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::keyClick(b, Qt::Key_End);
            while (!b->text().isEmpty())
                QTest::keyClick(b, Qt::Key_Backspace);
            QTest::keyClicks(b, QString::fromLatin1(t.keys));
            EXPECT_EQ(b->text(), QString::fromLatin1(t.stands)) << t.unit << ' ' << t.keys;
            if (QString::fromLatin1(t.keys) != QString::fromLatin1(t.stands)) {
                EXPECT_TRUE(QToolTip::isVisible()) << t.unit << ' ' << t.keys;
                EXPECT_EQ(QToolTip::text(), T(3177)) << t.unit << ' ' << t.keys;
            }
            QToolTip::hideText();
        }
    });
}

// A digit that takes a length past its unit's largest goes with a tip that names the whole
// numbers the box takes, and nothing typed after it joins the digits before it: "90" seconds
// stands as 9, "905" never as 95. Leading zeros are only zeros.
TEST_F(RangeDialogTest, ALengthPastItsUnitSaysSoAndKeepsNoDigitsAfterTheCut)
{
    frmScrollTime& f = load(2, 600);
    command12(f, [&](dlgTimeSet& d) {
        d.Option1[0]->click();
        struct Typing {
            int unit;
            const char* keys;
            const char* stands;
            int largest; // of the tip; 0: no tip
        };
        for (const Typing& t : {Typing{0, "90", "9", 59}, Typing{0, "905", "9", 59}, Typing{1, "605", "6", 59},
                                Typing{2, "245", "2", 23}, Typing{3, "329", "3", 31}, Typing{3, "0", "", 31},
                                Typing{1, "007", "7", 0}, Typing{0, "45", "45", 0}}) {
            d.Option2[size_t(t.unit)]->click();
            platform::DigitBox* b = d.Text1[size_t(t.unit)];
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::keyClick(b, Qt::Key_End);
            while (!b->text().isEmpty())
                QTest::keyClick(b, Qt::Key_Backspace);
            QTest::keyClicks(b, QString::fromLatin1(t.keys));
            EXPECT_EQ(b->text(), QString::fromLatin1(t.stands)) << t.unit << ' ' << t.keys;
            if (t.largest) {
                EXPECT_TRUE(QToolTip::isVisible()) << t.unit << ' ' << t.keys;
                EXPECT_EQ(QToolTip::text(), T(3175).arg(1).arg(t.largest)) << t.unit << ' ' << t.keys;
            }
            QToolTip::hideText();
        }
    });
}

// A length typed past its unit is told at OK before the length that stands is taken: "90"
// seconds hold 9, and OK says that 90 s is past 1 to 59 and that the box holds 9, the dialog
// staying open with the focus in the box; the next OK takes 9 s. A length typed again after
// the cut, or one cut by a decimal sign, is taken at the first OK.
TEST_F(RangeDialogTest, ALengthCutByItsUnitIsToldAtOK)
{
    frmScrollTime& f = load(2, 600);
    struct Typing {
        int unit;
        const char* keys; // '<' is Backspace
        const char* stands;
        const char* typed; // as the message quotes it; nullptr: no message
        int first, last;
    };
    const Typing typings[] = {
        {0, "90", "9", "90", 11, 20},      {0, "905", "9", "905", 11, 20},  {2, "245", "2", "245", 11, 600},
        {3, "32", "3", "32", 11, 600},     {0, "90<30", "30", nullptr, 11, 41}, {0, "2.5", "2", nullptr, 11, 13},
    };
    for (const Typing& t : typings) {
        SCOPED_TRACE(t.keys);
        warnings.clear();
        command12(f, [&](dlgTimeSet& d) {
            QTest::mouseClick(d.Option1[0], Qt::LeftButton);
            QTest::mouseClick(d.Option2[size_t(t.unit)], Qt::LeftButton);
            set(d.vaSpread1[2], "2025/02/03", "08:00:10");
            platform::DigitBox* b = d.Text1[size_t(t.unit)];
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::keyClick(b, Qt::Key_End);
            while (!b->text().isEmpty())
                QTest::keyClick(b, Qt::Key_Backspace);
            for (const char c : std::string(t.keys)) {
                if (c == '<')
                    QTest::keyClick(b, Qt::Key_Backspace);
                else
                    QTest::keyClicks(b, QString(QLatin1Char(c)));
            }
            ASSERT_EQ(b->text(), QLatin1String(t.stands));
            QTest::mouseClick(d.Command2[0], Qt::LeftButton);
            if (t.typed) {
                EXPECT_EQ(warnings, QStringList{T(3212).arg(QLatin1String(t.typed), T(180 + t.unit), QStringLiteral("1"),
                                                              QString::number(displayrange::MaxLength(t.unit)),
                                                              QLatin1String(t.stands))});
                EXPECT_FALSE(d.Unloaded());
                EXPECT_EQ(d.focusWidget(), b);
                EXPECT_EQ(b->text(), QLatin1String(t.stands));
                QTest::mouseClick(d.Command2[0], Qt::LeftButton);
                EXPECT_EQ(warnings.size(), 1) << "told once";
            } else {
                EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
            }
            EXPECT_TRUE(d.Unloaded());
        });
        EXPECT_EQ(f.Data().DisplayRange, (std::array<int32_t, 2>{t.first, t.last}));
        f.ExecChartCommand(2); // zoom reset for the next case
    }
}

TEST_F(RangeDialogTest, LengthBoxesShrinkToTheirUnitsAndTakeDigitsOnly)
{
    frmScrollTime& f = load(2, 600);
    command12(f, [&](dlgTimeSet& d) {
        d.Option1[0]->click();
        EXPECT_TRUE(d.vaSpread1[2]->isEnabled());
        EXPECT_FALSE(d.vaSpread1[0]->isEnabled());
        struct Typing {
            int unit;
            const char* keys;
            const char* stays;
        };
        for (const Typing& t : {Typing{0, "60", "6"}, Typing{2, "24", "2"}, Typing{1, "0", ""}, Typing{3, "31", "31"},
                                Typing{3, "32", "3"}, Typing{0, "59", "59"}, Typing{0, "a5-9x", "5"}, Typing{1, "007", "7"}}) {
            d.Option2[size_t(t.unit)]->click();
            platform::DigitBox* b = d.Text1[size_t(t.unit)];
            EXPECT_TRUE(b->isEnabled());
            for (int k = 0; k < 4; ++k)
                if (k != t.unit) {
                    EXPECT_FALSE(d.Text1[size_t(k)]->isEnabled());
                }
            b->clear();
            QTest::keyClicks(b, QString::fromLatin1(t.keys));
            EXPECT_EQ(b->text(), QString::fromLatin1(t.stays)) << t.unit << ' ' << t.keys;
        }
        // Days 12 with the caret at the start: a 9 typed there makes 912, which empties the box
        // only when the caret stands before everything.
        platform::DigitBox* days = d.Text1[3];
        d.Option2[3]->click();
        days->setText(QStringLiteral("12"));
        days->setCursorPosition(0);
        QTest::keyClick(days, Qt::Key_9);
        EXPECT_EQ(days->text(), QStringLiteral("12")) << "the 9 before the caret goes";
        // Enter and pasted non-digits change nothing.
        d.Option2[0]->click();
        platform::DigitBox* secs = d.Text1[0];
        secs->setText(QStringLiteral("5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("3.5"));
        QTest::keyClick(secs, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(secs, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(secs, Qt::Key_Return);
        EXPECT_EQ(secs->text(), QStringLiteral("5"));
        EXPECT_FALSE(d.Unloaded()) << "Enter does not press OK";
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        secs->paste();
        EXPECT_EQ(secs->text(), QStringLiteral("5"));
        EXPECT_EQ(secs->palette().color(QPalette::Text), QColor(0, 0, 255));
        // Focus rectangles: over the box, then over a range grid; an option hides both.
        auto focusIn = [](QWidget* w) {
            QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(w, &e);
        };
        focusIn(secs);
        EXPECT_TRUE(d.shpMark[0]->isVisibleTo(&d));
        EXPECT_EQ(d.shpMark[0]->geometry(), secs->geometry());
        focusIn(d.vaSpread1[2]);
        EXPECT_EQ(d.shpMark[0]->geometry(), d.vaSpread1[2]->geometry());
        d.Option1[1]->click();
        focusIn(d.vaSpread1[1]);
        EXPECT_FALSE(d.shpMark[0]->isVisibleTo(&d));
        EXPECT_TRUE(d.shpMark[1]->isVisibleTo(&d));
        EXPECT_EQ(d.shpMark[1]->geometry(), d.vaSpread1[1]->geometry());
        focusIn(d.Option2[0]);
        EXPECT_FALSE(d.shpMark[1]->isVisibleTo(&d));
        EXPECT_FALSE(d.shpMark[0]->isVisibleTo(&d));
        d.Command2[1]->click();
    });
    EXPECT_EQ(f.Data().DisplayRange, (std::array<int32_t, 2>{0, 0}));
}

TEST_F(RangeDialogTest, DateOrdersSeparatorsAndTheCalendar)
{
    struct Order {
        const char *shortFormat, *longFormat, *sep;
        const char* shows; // the first record's date in the cell
        const char* typed; // the end typed in that order
    };
    for (const Order& o : {Order{"YY/MM/DD", "YYYY/MM/DD", "/", "2025/02/03", "2025/02/03"},
                           Order{"MM/DD/YY", "MM/DD/YYYY", "-", "02-03-2025", "2-3-2025"},
                           Order{"DD/MM/YY", "DD/MM/YYYY", ".", "03.02.2025", "3.2.2025"},
                           // Korean and Hungarian dates as the program writes them elsewhere.
                           Order{"YY/MM/DD", "YYYY/MM/DD", ". ", "2025.02.03", "2025. 02. 03"}}) {
        ShortDateFormat = QString::fromLatin1(o.shortFormat);
        LongDateFormat = QString::fromLatin1(o.longFormat);
        DateSeparator = QString::fromLatin1(o.sep);
        MainSUB::ApplyRecorderEnvironment();
        frmScrollTime& f = load(2, 600);
        command12(f, [&](dlgTimeSet& d) {
            EXPECT_EQ(d.vaSpread1[0]->DateText(), QString::fromLatin1(o.shows)) << o.shortFormat;
            ASSERT_TRUE(d.vaSpread1[1]->grid()->UserEdit(1, 1, QString::fromLatin1(o.typed))) << o.shortFormat;
            EXPECT_EQ(d.vaSpread1[1]->DateText(), QString::fromLatin1(o.shows)) << "written out whole";
            EXPECT_FALSE(d.vaSpread1[1]->grid()->UserEdit(1, 1, QStringLiteral("31/31/2025"))) << "no date";
            EXPECT_FALSE(d.vaSpread1[1]->grid()->UserEdit(1, 2, QStringLiteral("25:00:00"))) << "no time";
            EXPECT_TRUE(d.vaSpread1[1]->grid()->UserEdit(1, 2, QStringLiteral("8:2")));
            EXPECT_EQ(d.vaSpread1[1]->TimeText(), QStringLiteral("08:02:00"));
            EXPECT_EQ(d.vaSpread1[1]->grid()->ForeColor(1, 2), QColor(0, 0, 255)) << "a changed cell turns blue";
            set(d.vaSpread1[0], o.typed, "08:01:00");
            d.Command2[0]->click();
        });
        EXPECT_EQ(f.Data().DisplayRange, (std::array<int32_t, 2>{61, 121})) << o.shortFormat;
    }
    // The calendar of a date cell: the language table's names, OK and Cancel in one call.
    frmScrollTime& f = load(2, 600);
    command12(f, [&](dlgTimeSet& d) {
        const testsupport::CalendarAnswer seen(QDate(2025, 2, 4),
                                               [](platform::GridCalendar& cal) { shot(cal, "calendar.png"); });
        EXPECT_TRUE(d.vaSpread1[1]->PopupCalendar(1, 1));
        EXPECT_EQ(d.vaSpread1[1]->Date(), QDate(2025, 2, 4));
        seen.expectTableTexts();
        EXPECT_EQ(seen.month, T(527) + QStringLiteral(" 2025"));
        d.Command2[1]->click();
    });
}

TEST_F(RangeDialogTest, WithoutRecordsOkStaysDisabled)
{
    frmScrollTime* f = ScrollTM::TrendWindows(3);
    f->show();
    settle();
    ASSERT_EQ(f->Data().RecordCount, 0);
    command12(*f, [&](dlgTimeSet& d) {
        EXPECT_FALSE(d.Command2[0]->isEnabled());
        EXPECT_EQ(d.CheckRange(), 0);
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f->Data().DisplayRange, (std::array<int32_t, 2>{0, 0}));
}

TEST_F(RangeDialogTest, NotInCircularDisplay)
{
    frmScrollTime& f = load(2, 600);
    // The circular display's series hold one revolution, not the records.
    f.TrendChart().setChartType(chart::Polar);
    command12(f, [&](dlgTimeSet& d) {
        EXPECT_FALSE(d.Command2[0]->isEnabled());
        set(d.vaSpread1[0], "2025/02/03", "08:01:00");
        set(d.vaSpread1[1], "2025/02/03", "08:02:00");
        EXPECT_EQ(d.CheckRange(), 0);
    });
    EXPECT_EQ(f.Data().DisplayRange, (std::array<int32_t, 2>{0, 0}));
    f.TrendChart().setChartType(chart::Plot);
}

// What the user types into the date and time cells, into the editor opened by a click, a key, F2
// or a double-click and ended with Return: a date or time is taken in the cell's form, a time
// with a fraction of a second (as the data list writes it, after a comma or a point) to its
// whole second; anything else is refused with a message saying what the cell takes, the cell
// keeping its text.
TEST_F(RangeDialogTest, DateAndTimeCellsTakeWhatTheUserTypesInTheirEditors)
{
    frmScrollTime& f = load(2, 600);
    command12(f, [&](dlgTimeSet& d) {
        d.show();
        platform::DateTimeGrid* g = d.vaSpread1[1];
        struct Typing {
            int row;
            const char* keys;
            const char* cell; // nullptr: refused, the cell keeps its text
        };
        int turn = 0;
        for (const Typing& t : {Typing{1, "2025/2/4", "2025/02/04"}, Typing{1, "2025/13/01", nullptr},
                                Typing{1, "x2025/02/0y5", "2025/02/05"}, Typing{2, "8:1", "08:01:00"},
                                Typing{2, "24:00:00", nullptr}, Typing{2, "9:05:07", "09:05:07"},
                                Typing{2, "10:00:01,3", "10:00:01"}, Typing{2, "10:00:01.75", "10:00:01"},
                                Typing{2, "10:00:01,3,4", nullptr}, Typing{2, "10:00:01.", nullptr}}) {
            const testsupport::OpenBy how = testsupport::kOpenWays[turn++ % 4];
            const std::string what = std::string(t.keys) + ", opened by " + testsupport::openName(how);
            const QString before = g->grid()->text(1, t.row);
            QString keys = QString::fromLatin1(t.keys);
            QWidget* editor = testsupport::openCell(*g, 1, t.row, how, keys);
            ASSERT_NE(editor, nullptr) << what;
            warnings.clear();
            QTest::keyClicks(editor, keys);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(g->grid()->text(1, t.row), t.cell ? QString::fromLatin1(t.cell) : before) << what;
            if (t.cell) {
                EXPECT_TRUE(warnings.isEmpty()) << what << ": " << qPrintable(warnings.join(u'|'));
            } else {
                // Told, with what the cell takes; the editor stays open with the text for mending.
                const QString said = t.row == 1 ? T(3183).arg(QString::fromLatin1(t.keys)) + QStringLiteral("\n")
                                                      + T(3184).arg(QStringLiteral("YYYY/MM/DD"))
                                                : T(3181).arg(QString::fromLatin1(t.keys)) + QStringLiteral("\n")
                                                      + T(3182).arg(QStringLiteral("hh:mm:ss"));
                EXPECT_EQ(warnings.join(u'|'), said) << what;
                QWidget* still = g->indexWidget(g->model()->index(t.row - 1, 0));
                ASSERT_NE(still, nullptr) << what;
                QTest::keyClick(still, Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
        }
        d.Command2[1]->click();
    });
}
