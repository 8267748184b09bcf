// The row filters' tests in their order, the find walk, and the detail list.
#include "alarmaudit/detailrecords.h"
#include "alarmaudit/rowfilters.h"

#include <gtest/gtest.h>

namespace {

// Only the channel and kind tests can decide here, so callers may pass empty times. A caller can
// switch a period back on afterwards, as the Periods test does. Channel and kind flags are texts,
// while the master and period flags are integers.
clsAlarmSummaryFilter alarmOnly(const QString& channel, bool channelOn, const QString& kind, bool kindOn)
{
    clsAlarmSummaryFilter f;
    f.SetFilterEnabled(1);
    f.SetChanelEnabled(channelOn ? QStringLiteral("True") : QStringLiteral("False"));
    f.SetChanelFilter(channel);
    f.SetKindEnabled(kindOn ? QStringLiteral("True") : QStringLiteral("False"));
    f.SetKindFilter(kind);
    f.SetOccurrencePeriodEnabled(0);
    f.SetRestorationPeriodEnabled(0);
    return f;
}

const QString kOn = QStringLiteral("2024/05/01 12:00:00"), kOff = QStringLiteral("2024/05/01 12:30:00");

TEST(RowFilters, DefaultsAndFlags)
{
    clsAlarmSummaryFilter a;
    EXPECT_EQ(a.FilterEnabled(), 0);
    EXPECT_EQ(a.ChanelEnabled(), QStringLiteral("True"));
    EXPECT_EQ(a.KindEnabled(), QStringLiteral("True"));
    EXPECT_EQ(a.OccurrencePeriodEnabled(), -1);
    EXPECT_EQ(a.RestorationPeriodEnabled(), -1);
    // Master off: every row, whatever the tests say.
    EXPECT_EQ(a.IsMatch({}, {}, QStringLiteral("CH 1"), {}), -1);
    // Integer flags read back as 0 or -1: both 5 here and -7 below become -1, so a caller should
    // compare with 0 and not with 1.
    a.SetFilterEnabled(5);
    EXPECT_EQ(a.FilterEnabled(), -1);
    a.SetChanelEnabled(QStringLiteral("False"));
    EXPECT_EQ(a.ChanelEnabled(), QStringLiteral("False"));
    // The text flag is recognised whatever its case and read back in one spelling. Another text,
    // such as "yes", counts as off.
    a.SetChanelEnabled(QStringLiteral("true"));
    EXPECT_EQ(a.ChanelEnabled(), QStringLiteral("True"));
    a.SetChanelEnabled(QStringLiteral("yes"));
    EXPECT_EQ(a.ChanelEnabled(), QStringLiteral("False"));
    clsAuditFilter u;
    EXPECT_EQ(u.FilterEnabled(), 0);
    EXPECT_EQ(u.ContentEnabled(), QStringLiteral("True"));
    EXPECT_EQ(u.UserNameEnabled(), QStringLiteral("True"));
    EXPECT_EQ(u.PeriodEnabled(), -1);
    EXPECT_EQ(u.IsMatch({}, {}, {}), -1);
    u.SetFilterEnabled(-7);
    EXPECT_EQ(u.FilterEnabled(), -1);
    // Master on with the default tests: the empty bounds fail every row.
    EXPECT_EQ(u.IsMatch(kOn, QStringLiteral("Login"), QStringLiteral("ann")), 0);
}

TEST(RowFilters, ChannelAndKind)
{
    // The filter has to equal the whole channel name, ignoring case, or the bare number after "CH
    // ". A shared beginning is not enough: "CH 1" must not find "CH 12". The number is compared as
    // text, so "012" and " 12" fail.
    const struct {
        const char* filter;
        const char* channel;
        bool match;
    } channels[] = {
        {"CH 12", "CH 12", true}, {"ch 12", "CH 12", true}, {"12", "CH 12", true},
        {"CH 1", "CH 12", false}, {"012", "CH 12", false},  {" 12", "CH 12", false},
        {"", "CH 12", false},     {"Ch 3", "CH 3", true},   {"3", "CH 30", false},
    };
    for (const auto& c : channels)
        EXPECT_EQ(alarmOnly(QString::fromLatin1(c.filter), true, {}, false)
                          .IsMatch({}, {}, QString::fromLatin1(c.channel), QStringLiteral("AL1")) != 0,
                  c.match)
            << c.filter << " / " << c.channel;
    // Unlike the channel, the kind is matched by its beginning and with case: "AL1" also finds
    // "AL10" and "AL16". An empty filter accepts "AL1", yet a row with an empty kind still fails.
    const struct {
        const char* filter;
        const char* kind;
        bool match;
    } kinds[] = {
        {"AL1", "AL1", true}, {"AL1", "AL10", true}, {"AL1", "AL16", true}, {"al1", "AL1", false},
        {"AL2", "AL1", false}, {"", "AL1", true},    {"", "", false},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(alarmOnly({}, false, QString::fromLatin1(k.filter), true)
                          .IsMatch({}, {}, QStringLiteral("CH 1"), QString::fromLatin1(k.kind)) != 0,
                  k.match)
            << k.filter << " / " << k.kind;
}

TEST(RowFilters, Periods)
{
    const QString t0 = QStringLiteral("2024/05/01 11:59:59"), t1 = QStringLiteral("2024/05/01 12:00:00"),
                  t2 = QStringLiteral("2024/05/01 12:00:01"), t3 = QStringLiteral("2024/05/01 12:00:02");
    // Both bounds belong to the period. When the start lies after the end, the gap between them is
    // excluded instead: with t3..t1, row t2 fails, while t1 and t3 themselves pass. A missing or
    // unreadable bound fails the row even if the other bound would admit it.
    const struct {
        QString from, to, row;
        bool match;
    } cases[] = {
        {t1, t3, t2, true},   {t1, t3, t1, true},   {t1, t3, t3, true}, {t1, t3, t0, false},
        {t1, t1, t1, true},   {t1, t1, t2, false},  // start equal to end: that second only
        {t3, t1, t2, false},  {t3, t1, t1, true},   {t3, t1, t3, true}, // start after end
        {{}, t3, t2, false},  {t1, {}, t2, false},  {t1, t3, {}, false},
        {QStringLiteral("no date"), t3, t2, false},
    };
    for (const auto& c : cases) {
        clsAuditFilter u;
        u.SetFilterEnabled(-1);
        u.SetContentEnabled(QStringLiteral("False"));
        u.SetUserNameEnabled(QStringLiteral("False"));
        u.SetStartTimeFilter(c.from);
        u.SetEndTimeFilter(c.to);
        EXPECT_EQ(u.IsMatch(c.row, QStringLiteral("x"), QStringLiteral("y")) != 0, c.match)
            << c.from.toStdString() << ".." << c.to.toStdString() << " " << c.row.toStdString();
        // The same cases run through the restoration period, so the row time is the second
        // argument. The first stays empty because the occurrence test is off.
        clsAlarmSummaryFilter a = alarmOnly({}, false, {}, false);
        a.SetRestorationPeriodEnabled(-1);
        a.SetRestorationStartTimeFilter(c.from);
        a.SetRestorationEndTimeFilter(c.to);
        EXPECT_EQ(a.IsMatch({}, c.row, QStringLiteral("CH 1"), QStringLiteral("AL1")) != 0, c.match);
    }
    // A bound changed on the same object is read again.
    clsAuditFilter u;
    u.SetFilterEnabled(-1);
    u.SetContentEnabled(QStringLiteral("False"));
    u.SetUserNameEnabled(QStringLiteral("False"));
    u.SetStartTimeFilter(t1);
    u.SetEndTimeFilter(t1);
    // This match has to come before the change: a filter that kept its parsed end of t1 from here
    // would still reject t2 below.
    EXPECT_EQ(u.IsMatch(t2, {}, {}), 0);
    u.SetEndTimeFilter(t3);
    EXPECT_EQ(u.IsMatch(t2, {}, {}), -1);
}

TEST(RowFilters, AuditTextsAndOrder)
{
    clsAuditFilter u;
    u.SetFilterEnabled(-1);
    u.SetPeriodEnabled(0);
    u.SetContentFilter(QStringLiteral("Log"));
    // An empty filter accepts "ann" but not an empty user name. Only switching the test off lets
    // such a row pass.
    u.SetUserNameFilter({});
    EXPECT_EQ(u.IsMatch({}, QStringLiteral("Login"), QStringLiteral("ann")), -1);
    EXPECT_EQ(u.IsMatch({}, QStringLiteral("Login"), {}), 0); // an empty user name fails
    EXPECT_EQ(u.IsMatch({}, QStringLiteral("login"), QStringLiteral("ann")), 0);
    u.SetUserNameEnabled(QStringLiteral("False"));
    EXPECT_EQ(u.IsMatch({}, QStringLiteral("Login"), {}), -1);
}

TEST(RowFilters, FindWalkWrapsAndVisitsTheStartLast)
{
    std::vector<int> seen;
    // Returning false keeps the walk going through all rows, so seen holds the complete order.
    auto record = [&](int r) {
        seen.push_back(r);
        return false;
    };
    // Rows count from 1, which leaves 0 free to mean that no row matched.
    EXPECT_EQ(rowfilters::FindMatchingRow(4, 1, 1, record), 0);
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1}));
    seen.clear();
    rowfilters::FindMatchingRow(4, 1, -1, record);
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 2, 1}));
    seen.clear();
    rowfilters::FindMatchingRow(1, 1, 1, record);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    // Going up from 3 visits 4 and 5, then wraps to 1, the first row that fits. Going down visits
    // 2 and 1, then wraps to 5, so 4 is not reached.
    EXPECT_EQ(rowfilters::FindMatchingRow(5, 3, 1, [](int r) { return r < 3; }), 1);
    EXPECT_EQ(rowfilters::FindMatchingRow(5, 3, -1, [](int r) { return r > 3; }), 5);
}

TEST(DetailRecords, CollectionAndWidths)
{
    clsDetailCollection d;
    // Each character counts as one unit, so the expected widths follow from the text lengths.
    auto units = [](const QString& t) { return double(t.size()); };
    EXPECT_EQ(detailview::ColumnWidths(d, units), std::make_pair(15.0, 40.0));
    d.Clear();
    EXPECT_EQ(d.count(), 0);
    d.AddNewItem(QString(14, u'h'), QString(39, u'c'));
    EXPECT_EQ(detailview::ColumnWidths(d, units), std::make_pair(15.0, 40.0));
    // A column is one unit wider than its longest text, but at least 15 or 40: 14 and 39
    // characters still fit the minimum, while 15 and 40 give 16 and 41.
    d.AddNewItem(QString(15, u'h'), QString(40, u'c'));
    EXPECT_EQ(detailview::ColumnWidths(d, units), std::make_pair(16.0, 41.0));
    // A header longer than every content widens only the header column.
    d.AddNewItem(QString(60, u'h'), QStringLiteral("x"));
    EXPECT_EQ(detailview::ColumnWidths(d, units), std::make_pair(61.0, 41.0));
    auto shared = std::make_shared<clsDetailRecord>();
    // The collection keeps the pointer, so a property set after adding shows through Item.
    d.AddItem(shared);
    shared->SetProperty(QStringLiteral("H"), QStringLiteral("C"));
    EXPECT_EQ(d.Item(4)->content(), QStringLiteral("C")); // the same object
    // Later items move up by one. With three left, the valid positions are 1 to 3, so 0 and 4 are
    // the nearest ones that throw.
    d.RemoveAt(1);
    EXPECT_EQ(d.count(), 3);
    EXPECT_EQ(d.Item(1)->header(), QString(15, u'h'));
    EXPECT_THROW(d.Item(0), std::out_of_range);
    EXPECT_THROW(d.RemoveAt(4), std::out_of_range);
    d.Clear();
    EXPECT_EQ(d.count(), 0);
}

} // namespace
