// Every date and time text the program shows reads back in the session it is shown in: a file
// of ten records a second opened in C, German and Japanese sessions, the data list's own time
// texts typed into each place that reads a time (the list's filter and find next, the sample
// index of the time-set and search dialogs, the alarm and audit lists' period reader).
#include "tests/mainroad/mainroadfixture.h"
#include "tests/datalist/listplan.h"
#include "tests/support/modalanswer.h"

#include "common/datetext.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmDataListFilterDialog.h"
#include "datalist/ui/frmDataListSearchDialog.h"
#include "datalist/ui/frmItiran.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <vector>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kRecords = 60; // six seconds from 2024-01-05 08:00:00.0

class TimeTextRoad : public MainRoadTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        datalist::ResetDataListSlots();
        startUp(QLocale(QString::fromLatin1(GetParam())));
        gen::ZtfPlan p = listPlan(2, kRecords, [](int32_t r, int32_t) {
            gen::Sample x;
            x.word[0] = uint16_t(gen::encodeFixed((r + 1) / 10.0, 1));
            return x;
        });
        p.interval = 1; // a tenth of a second
        {
            Boxes loadNotice;
            openLikeAUser({ztf(QStringLiteral("fast.ztf"), p)});
        }
        ASSERT_NE(ExistingTrendWindow(1), nullptr);
        ASSERT_EQ(ExistingTrendWindow(1)->Data().RecordCount, kRecords);
    }
    void TearDown() override
    {
        datalist::ResetDataListSlots();
        MainRoadTest::TearDown();
    }
    frmItiran* openList()
    {
        ExistingTrendWindow(1)->ExecFileCommand(5);
        settle();
        return qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data());
    }
    etc::SampleTimeBase timeBase() const
    {
        const TrendWindowData& d = ExistingTrendWindow(1)->Data();
        return {d.SampleInterval, d.StartTime, d.StartMsec};
    }
    // The date and time texts of record r (1-based), as the list and the trend window show them.
    void textsOf(int32_t r, QString& date, QString& time) const
    {
        QString label, plain, hour;
        etc::FormatSampleTime(r - 1, timeBase(), date, time, label, plain, hour);
    }
};

std::vector<int32_t> span(int32_t from, int32_t to)
{
    std::vector<int32_t> v;
    for (int32_t r = from; r <= to; ++r)
        v.push_back(r);
    return v;
}

} // namespace

TEST_P(TimeTextRoad, EveryReaderFindsTheRecordsOfTheTimesTheListShows)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    platform::GridModel& g = *list->vaSpread1->grid();
    g.RefreshVirtualBuffer();
    list->FillRows({1, kRecords, platform::VirtualRequest::Top});
    const QString from = g.text(1, 12), to = g.text(1, 19);
    QString date12, time12, date19, time19;
    textsOf(12, date12, time12);
    textsOf(19, date19, time19);
    ASSERT_EQ(from, date12 + u' ' + time12) << "the list shows the window's own texts";
    ASSERT_EQ(to, date19 + u' ' + time19);
    // The session's decimal sign before the tenths (08:00:01,1 in German).
    ASSERT_TRUE(time12.endsWith(QString(recorder::locale().decimalSep) + u'1')) << qPrintable(time12);
    // The same moments typed with "." before the tenths, as every session also reads them.
    QString dotted12 = from, dotted19 = to;
    dotted12[dotted12.size() - 2] = u'.';
    dotted19[dotted19.size() - 2] = u'.';

    const struct Period {
        const char* what;
        QString from, to;
    } periods[] = {{"as shown", from, to}, {"with a point", dotted12, dotted19}};

    struct Reader {
        const char* name;
        std::function<void(const Period&)> check;
    } readers[] = {
        {"the list's filter",
         [&](const Period& p) {
             platform::ScopedModalHandler h([&](QDialog& d) {
                 if (auto* f = dynamic_cast<frmDataListFilterDialog*>(&d)) {
                     f->chkFilterEnabled->setChecked(true);
                     f->chkDataEnabled->setChecked(false);
                     f->chkAlarmEnabled->setChecked(false);
                     f->chkPeriodEnabled->setChecked(true);
                     f->txtPeriodStartFilter->setText(p.from);
                     f->txtPeriodEndFilter->setText(p.to);
                     f->cmdOK->click();
                 }
                 return 0;
             });
             list->ExecToolbarCommand(13);
             EXPECT_EQ(list->RowIndex()->Items(), span(12, 19));
             // The filter off again for the next reader.
             platform::ScopedModalHandler off([&](QDialog& d) {
                 if (auto* f = dynamic_cast<frmDataListFilterDialog*>(&d)) {
                     f->chkFilterEnabled->setChecked(false);
                     f->cmdOK->click();
                 }
                 return 0;
             });
             list->ExecToolbarCommand(13);
             ASSERT_EQ(list->RowIndex()->count(), kRecords);
         }},
        {"the list's find next",
         [&](const Period& p) {
             list->ExecToolbarCommand(14);
             frmDataListSearchDialog* s = list->SearchDialog;
             ASSERT_NE(s, nullptr);
             QFocusEvent out(QEvent::FocusOut);
             QCoreApplication::sendEvent(s->cmdNextSearch, &out); // the criteria are read again
             s->chkDataEnabled->setChecked(false);
             s->chkAlarmEnabled->setChecked(false);
             s->chkPeriodEnabled->setChecked(true);
             s->txtPeriodStartFilter->setText(p.from);
             s->txtPeriodEndFilter->setText(p.to);
             s->optDownwardSearch->setChecked(true);
             list->vaSpread1->SetActiveCell(1, 1);
             Boxes notFound;
             s->FindNext();
             EXPECT_TRUE(notFound.texts.isEmpty()) << qPrintable(notFound.texts.join(u'|'));
             EXPECT_EQ(list->vaSpread1->ActiveRow(), 12);
             list->vaSpread1->SetActiveCell(1, 19);
             s->FindNext(); // from the period's last row it wraps round to its first
             EXPECT_EQ(list->vaSpread1->ActiveRow(), 12);
             s->close();
         }},
        {"the sample index of the time-set and search dialogs",
         [&](const Period& p) {
             for (const auto& [text, record] : {std::pair{p.from, 12}, std::pair{p.to, 19}}) {
                 const qsizetype blank = text.lastIndexOf(u' ');
                 EXPECT_EQ(etc::GetSampleIndex(text.left(blank), text.mid(blank + 1), 0, timeBase()), record - 1)
                     << qPrintable(text);
             }
         }},
        {"the period reader of the lists",
         [&](const Period& p) {
             const Common::TimeInstant a = Common::ReadTimeInstant(p.from), b = Common::ReadTimeInstant(p.to);
             ASSERT_TRUE(a.valid && b.valid) << qPrintable(p.from + u'|' + p.to);
             // Both ends belong to the period, the records beside them do not.
             EXPECT_EQ(Common::IsTimeInRange(g.text(1, 12), p.from, p.to), -1);
             EXPECT_EQ(Common::IsTimeInRange(g.text(1, 19), p.from, p.to), -1);
             EXPECT_EQ(Common::IsTimeInRange(g.text(1, 15), p.from, p.to), -1);
             EXPECT_EQ(Common::IsTimeInRange(g.text(1, 11), p.from, p.to), 0);
             EXPECT_EQ(Common::IsTimeInRange(g.text(1, 20), p.from, p.to), 0);
         }},
    };
    for (const Reader& reader : readers)
        for (const Period& p : periods) {
            SCOPED_TRACE(std::string(reader.name) + ", " + p.what + ": " + qPrintable(p.from + QStringLiteral(" - ") + p.to));
            reader.check(p);
        }
}

INSTANTIATE_TEST_SUITE_P(Sessions, TimeTextRoad, ::testing::Values("C", "de_DE", "ja_JP", "en_US", "ko_KR", "hu_HU"));
