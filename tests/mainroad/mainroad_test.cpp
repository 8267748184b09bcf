// A generated file opened as a user opens it (the command line, the main window's first
// activation, the loader the program registers) under several locales: row 1 holds the file's
// first record, the values read in the user's decimal format and the markers become labels.
#include "tests/mainroad/mainroadfixture.h"

#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"

#include <cmath>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kRecords = 120;

double valueOf(int32_t r, int32_t c) { return 50.0 + 10.0 * c + 0.5 * (r % 20); }

gen::ZtfPlan ztfPlan()
{
    gen::ZtfPlan s = gen::plantPlan(2, kRecords, valueOf, QStringLiteral("REC"));
    // Two markers inside the file; the second one's sub-second field has its top bit set, which
    // reads as 0 (the readers' rule), not as its low byte.
    s.markers = {{gen::recorderSeconds(2024, 6, 1, 8, 0, 30), 5, QStringLiteral("Batch start"), {}, 50},
                 {gen::recorderSeconds(2024, 6, 1, 8, 1, 10), 0x80000005u, QStringLiteral("Batch end"), {}, 50}};
    return s;
}

gen::VdPlan vdPlan()
{
    gen::VdPlan s;
    s.magic = "VD3 ";
    s.setStart(2024, 6, 1, 8, 0, 0);
    s.interval = 10;
    s.instrumentName = QStringLiteral("OLD");
    gen::addFixedChannels(s, 2);
    gen::setFixedRecords(s, kRecords, valueOf);
    s.markers = {{gen::recorderSeconds(2024, 6, 1, 8, 0, 30), 0, QStringLiteral("Batch start"), {}, 50}};
    return s;
}

int labelsNamed(chart::Chart2D& c, const QString& name)
{
    int n = 0;
    for (int i = 1; i <= c.labelCount(); ++i)
        n += c.label(i).name() == name;
    return n;
}

// The locales a user may run under: C (blank date separator), Japanese, German (day first,
// ',' decimals), Korean and Hungarian (". " between the date's fields).
const char* const kLocales[] = {"C", "ja_JP", "de_DE", "ko_KR", "hu_HU", "en_US"};

class LocaleRoad : public MainRoadTest, public ::testing::WithParamInterface<const char*> {};

// What the window shows after the load, checked the same way for every file kind.
void expectLoaded(frmScrollTime* f, int markers)
{
    ASSERT_NE(f, nullptr);
    const TrendWindowData& d = f->Data();
    ASSERT_EQ(d.RecordCount, kRecords);
    const QChar sep = recorder::locale().decimalSep;
    // Row 1 is the file's first record, in the user's decimal format.
    EXPECT_EQ(d.vaSpread1.text(2, 1), QStringLiteral("50") + sep + QStringLiteral("0"));
    EXPECT_EQ(d.vaSpread1.text(4, 1), QStringLiteral("60") + sep + QStringLiteral("0"));
    EXPECT_EQ(d.vaSpread1.text(2, kRecords), QStringLiteral("59") + sep + QStringLiteral("5"));
    // The window's own start reads back from its date and time texts.
    QString date, time, label, plain, hour;
    const etc::SampleTimeBase tb{d.SampleInterval, d.StartTime, d.StartMsec};
    etc::FormatSampleTime(0, tb, date, time, label, plain, hour);
    EXPECT_EQ(etc::GetSampleIndex(date, time, 0, tb), 0) << qPrintable(date + u'|' + time);
    EXPECT_EQ(labelsNamed(f->TrendChart(), QStringLiteral("Message")), markers);
}

} // namespace

TEST_P(LocaleRoad, AZtfFileOpensAtItsStartWithItsMarkers)
{
    startUp(QLocale(QString::fromLatin1(GetParam())));
    Boxes boxes;
    const QString path = ztf(QStringLiteral("plant.ztf"), ztfPlan());
    openLikeAUser({path});
    frmScrollTime* f = ExistingTrendWindow(1);
    expectLoaded(f, 2);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("plant.ztf"));
    // The marker grid: the first marker's 5 tenths, the second's 2^31-or-more field as 0.
    TextTable& marks = TrMdiForm::MessageSet();
    ASSERT_EQ(marks.DataRowCount(), 2);
    EXPECT_EQ(marks.Text(2, 1), QStringLiteral("500"));
    EXPECT_EQ(marks.Text(2, 2), QStringLiteral("0"));
}

TEST_P(LocaleRoad, AVd3FileOpensAtItsStartWithItsMarkers)
{
    startUp(QLocale(QString::fromLatin1(GetParam())));
    Boxes boxes;
    const QString path = tmp.path(QStringLiteral("old.ztf"));
    ASSERT_TRUE(gen::writeVd(path, vdPlan()));
    openLikeAUser({path});
    expectLoaded(ExistingTrendWindow(1), 1);
    // No trend style is stored for the window: the legend is shown.
    EXPECT_TRUE(ExistingTrendWindow(1)->TrendChart().legend().isShown());
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleRoad, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// The locale the tests run under (the test command runs them under C, Japanese and German).
TEST_F(MainRoadTest, AZtfFileOpensUnderTheSystemLocale)
{
    startUp(QLocale::system());
    Boxes boxes;
    openLikeAUser({ztf(QStringLiteral("plant.ztf"), ztfPlan())});
    expectLoaded(ExistingTrendWindow(1), 2);
}
