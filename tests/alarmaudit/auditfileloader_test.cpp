// The audit-file loader over generated ZTA files of both layouts: records and properties,
// the event-code rules through the whole loader, and damaged files.
#include "alarmaudit/auditfileloader.h"
#include "recorder/decoder/clsZTA.h"
#include "recorder/time/timebase.h"

#include <cmath>
#include "platform/files.h"
#include "tests/alarmaudit/eventfixture.h"
#include "tests/gen/ztfgen.h"

#include <QTemporaryDir>
#include <functional>

using gen::Layout;

// Test failures print a QString as quoted text through this overload. googletest finds it by
// argument-dependent lookup on QString, so it has to stay in the global namespace, outside the
// anonymous one below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Takes the place of the loader's user interface and only records what it is asked to do. The
// counters add up over successive loads, so a test that wants the numbers of one load assigns a
// fresh host first.
struct RecordingHost : auditfiles::AuditLoadHost {
    int waits = 0, defaults = 0, pumps = 0;
    int endAtPump = 0; // the program ends during this pump (0: never)
    QStringList messages; // "kind:text"
    void SetWaitPointer() override { ++waits; }
    void SetDefaultPointer() override { ++defaults; }
    void PumpEvents() override { ++pumps; }
    // Once reached, this stays true, because pumps only grows: with endAtPump 3 it turns true in
    // the third pump and holds for the rest of the load.
    bool Abandoned() const override { return endAtPump > 0 && pumps >= endAtPump; }
    void ShowMessage(int kind, const QString& text) override
    {
        // The kind goes in front of the text so that one string comparison checks both.
        messages << QString::number(kind) + u':' + text;
    }
};

// The number does double duty. It is the record number and also the seconds after 12:00:00, so
// events numbered in rising order are in time order too. Its parity picks user0 or user1, which
// gives tests repeated names.
gen::AuditPlan event(int32_t code, int32_t number, uint8_t b12 = 0, uint8_t b13 = 0, uint8_t b14 = 255)
{
    gen::AuditPlan a;
    a.time = gen::recorderSeconds(2024, 5, 1, 12, 0, 0) + number;
    a.code = code;
    a.detail1 = b12;
    a.detail2 = b13;
    a.group = b14;
    a.user = QStringLiteral("user%1").arg(number % 2);
    a.number = number;
    return a;
}

// Each test runs once per layout, on a fixture of its own. The usual path is plan, then events
// added to it, then write, then load, which fills table and returns the properties. Table and host
// carry over between the loads of one test.
struct AuditLoader : EventFixture, ::testing::WithParamInterface<Layout> {
    QTemporaryDir dir;
    RecordingHost host;
    std::vector<AuditRecord> table;

    // Gives a file without events; tests add their own to audits. The interval counts tenths of a
    // second, so 10 means one second.
    gen::ZtfPlan plan(int32_t dataRecords = 10, int32_t filler = 0)
    {
        gen::ZtfPlan p = gen::ztaPlan(GetParam(), dataRecords, filler);
        p.setStart(2024, 5, 1, 12, 0, 0);
        p.interval = 10;
        p.instrumentName = QStringLiteral("REC-7");
        p.serialNumber = QStringLiteral("SN123");
        p.cpuVersion = QStringLiteral("2.01");
        p.settingsFile = QStringLiteral("SET.ZTS");
        return p;
    }
    // Writing a name again replaces the file, which the looping tests rely on. The check is EXPECT
    // because googletest's ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(platform::writeFileAtomic(path, bytes));
        return path;
    }
    QString write(const QString& name, const gen::ZtfPlan& p) { return write(name, gen::buildZtf(p)); }
    FilePropertyCollection load(const QStringList& paths) { return auditfiles::LoadAuditFiles(paths, table, host); }
    // Builds the message expected for a file: kind, language text, then the bare file name on a
    // line of its own. Callers append the reason line where one is due.
    static QString msg(int kind, int text, const QString& name)
    {
        return QString::number(kind) + u':' + Common::GetLangText(text) + QStringLiteral("\r\n") + name;
    }
};

TEST_P(AuditLoader, FilesAppendInListOrder)
{
    // The second file has no data records and the first has ten, so the audit sections are reached
    // in both situations.
    gen::ZtfPlan a = plan(), b = plan(0, 0);
    for (int i = 0; i < 3; ++i)
        a.audits.push_back(event(12, 100 + i));
    for (int i = 0; i < 5; ++i)
        b.audits.push_back(event(12, 200 + i));
    const auto props = load({write("a.zta", a), write("b.ZTA", b)});
    ASSERT_EQ(table.size(), 8u);
    // The two files use separate number ranges, so a swapped, missing or repeated file shows in
    // the sequence.
    const int expected[] = {100, 101, 102, 200, 201, 202, 203, 204};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(table[i].RecordNumber, expected[i]) << i;
    // Record 100 is even, hence user0, and lies 100 seconds after 12:00:00, hence 12:01:40 in the
    // next check.
    EXPECT_EQ(table[0].UserName, QStringLiteral("user0"));
    EXPECT_EQ(table[0].DateTime, QStringLiteral("2024/05/01 12:01:40"));
    EXPECT_EQ(table[0].EventText, QStringLiteral("Login"));
    ASSERT_EQ(props.size(), 2u);
    // The properties follow the list order as well, and the name keeps its case but loses its
    // directory.
    EXPECT_EQ(props[0]->DataFileName, QStringLiteral("a.zta"));
    EXPECT_EQ(props[1]->DataFileName, QStringLiteral("b.ZTA"));
    EXPECT_EQ(props[0]->DataCount, QStringLiteral("10"));
    EXPECT_EQ(props[0]->InstrumentName, QStringLiteral("REC-7"));
    EXPECT_EQ(props[0]->SerialNumber, QStringLiteral("SN123"));
    EXPECT_EQ(props[0]->MainCPUVersion, QStringLiteral("2.01"));
    EXPECT_EQ(props[0]->SettingFileName, QStringLiteral("SET.ZTS"));
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
    // Before and after each file's read and at the end; more where a pass took long enough.
    EXPECT_GE(host.pumps, 5);
    // The pointer changes once for the whole load, not once per file.
    EXPECT_EQ(host.waits, 1);
    EXPECT_EQ(host.defaults, 1);
}

TEST_P(AuditLoader, FillerAndEmptyDataRecordsBothLocateTheAuditSection)
{
    // The same event must be found with and without filler. Each load empties the table first, so
    // the size stays 1 on the second round.
    for (int32_t filler : {0, 12}) {
        gen::ZtfPlan p = plan(7, filler);
        p.audits.push_back(event(12, 9));
        load({write("f.zta", p)});
        ASSERT_EQ(table.size(), 1u) << filler;
        EXPECT_EQ(table[0].RecordNumber, 9) << filler;
    }
}

TEST_P(AuditLoader, EventCodeRulesThroughTheLoader)
{
    gen::ZtfPlan p = plan();
    // After code and number come detail1, detail2 and group. The two events of code 84 differ only
    // in group, to set the 255 case against an ordinary group.
    p.audits = {event(84, 1, 0, 1, 255), event(84, 2, 0, 1, 2), event(111, 3, 4), event(117, 4, 255, 4),
                event(120, 5, 0, 0, 255), event(121, 6), event(122, 7), event(123, 8, 0, 0, 0)};
    p.audits[2].value1 = 0x0905; // bytes 16 = 5, 17 = 9
    // The high byte is the hour and the low byte the minute: 0x17 is 23 and 0x0B is 11, which
    // gives 23:11.
    p.audits[2].value2 = 0x170B;
    p.audits[5].value1 = 0x0201A8C0;
    p.audits[6].value1 = 9600;
    p.audits[6].value2 = 19200;
    p.audits[3].text1 = QStringLiteral("G.zts");
    load({write("codes.zta", p)});
    ASSERT_EQ(table.size(), 8u);
    // For code 84 a group of 255 means no target, while 2 is shown counted from one, as GR3.
    EXPECT_EQ(table[0].EditTarget, QStringLiteral("---"));
    EXPECT_EQ(table[1].EditTarget, QStringLiteral("GR3"));
    EXPECT_EQ(table[2].BeforeValue, QStringLiteral("09:05"));
    EXPECT_EQ(table[2].AfterValue, QStringLiteral("23:11"));
    // The channel comes from detail1, stored from zero: 4 is shown as CH5.
    EXPECT_EQ(table[2].EditTarget, QStringLiteral("CH5"));
    EXPECT_EQ(table[3].BeforeValue, param(1716));
    // The 4 stored in detail2 is shown counted from one.
    EXPECT_EQ(table[3].AfterValue, QStringLiteral("5"));
    EXPECT_EQ(table[3].FileName, QStringLiteral("G.zts"));
    // Here 255 is an ordinary value, unlike under code 84: it is counted from one and gives
    // COM256, just as 0 gives COM1 for code 123 below.
    EXPECT_EQ(table[4].EditTarget, QStringLiteral("COM256"));
    EXPECT_EQ(table[5].BeforeValue, QStringLiteral("168.192.1.2"));
    EXPECT_EQ(table[6].BeforeValue, QStringLiteral("9600"));
    EXPECT_EQ(table[6].AfterValue, QStringLiteral("19200"));
    EXPECT_EQ(table[7].EditTarget, QStringLiteral("COM1"));
    // No file name stored: the generated settings name of the event time.
    EXPECT_EQ(table[7].FileName, QStringLiteral("20240501120008.zts"));
}

TEST_P(AuditLoader, ValueFieldsWithoutACodeTableOrANumberKeepTheirText)
{
    gen::ZtfPlan p = plan();
    p.audits = {event(96, 1, 2, 0), event(98, 2), event(76, 3)};
    // The arguments are the digits and the number of decimals: 15 with one decimal reads 1.5, and
    // 7 with none reads 7.
    p.audits[0].value1 = gen::AuditPlan::valueField(15, 1);
    p.audits[0].value2 = gen::AuditPlan::valueField(7, 0);
    p.audits[1].value1 = gen::AuditPlan::valueField(3, 0);
    p.audits[1].value2 = gen::AuditPlan::valueField(4, 0);
    p.audits[2].value1 = gen::AuditPlan::valueField(1, 7); // 7 decimals: no number
    p.audits[2].value2 = gen::AuditPlan::valueField(5, 0);
    load({write("v.zta", p)});
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].BeforeValue, QStringLiteral("1.5"));
    EXPECT_EQ(table[0].AfterValue, QStringLiteral("7"));
    // Channel and alarm are stored from zero in detail1 and detail2, so 2 and 0 become 3 and 1.
    EXPECT_EQ(table[0].ChannelNo, 3);
    EXPECT_EQ(table[0].AlarmNo, 1);
    EXPECT_EQ(table[1].BeforeValue, QStringLiteral("3"));
    EXPECT_EQ(table[1].AfterValue, QStringLiteral("4"));
    // A decimals count that cannot be used gives asterisks in this one field. The record is kept
    // and no message is shown.
    EXPECT_EQ(table[2].BeforeValue, QStringLiteral("*****"));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_P(AuditLoader, PropertyDatesIntervalsAndSignatures)
{
    // The end date is the start plus one interval fewer than there are records, rounded to whole
    // seconds. Three records 600 tenths apart span two intervals, 120 seconds, so they end at
    // 12:02:00.
    const struct {
        uint32_t tenths;
        int32_t records;
        const char* interval;
        const char* end;
    } cases[] = {
        {5, 4, "0.5", "2024/05/01 12:00:02"},     // 1.5 s halves to the even 2
        {5, 6, "0.5", "2024/05/01 12:00:02"},     // 2.5 s halves to the even 2
        {599, 2, "59.9", "2024/05/01 12:01:00"},  // 59.9 s rounds to 60
        {600, 3, "1", "2024/05/01 12:02:00"},
        {10, 0, "1", "2024/05/01 12:00:00"},      // no records: ends where it starts
    };
    for (const auto& c : cases) {
        gen::ZtfPlan p = plan(c.records);
        p.interval = c.tenths;
        const auto props = load({write("p.zta", p)});
        ASSERT_EQ(props.size(), 1u);
        // The unit changes at 600 tenths: 599 is shown as 59.9 with text 195, 600 as 1 with text
        // 196.
        const QString unit = Common::GetLangText(c.tenths < 600 ? 195 : 196);
        EXPECT_EQ(props[0]->interval, QString::fromLatin1(c.interval) + unit) << c.tenths;
        EXPECT_EQ(props[0]->StartDate, QStringLiteral("2024/05/01 12:00:00"));
        EXPECT_EQ(props[0]->EndDate, QString::fromLatin1(c.end)) << c.tenths << " " << c.records;
    }

    gen::ZtfPlan p = plan();
    // The order is level text, signer, time in recorder seconds, then tenths of a second. The 3
    // comes back below as .300.
    p.signatures[0] = {QStringLiteral("Approved"), QStringLiteral("Ann"), gen::recorderSeconds(2024, 5, 2, 8, 30, 0), 3};
    p.signatures[1] = {QStringLiteral("Reviewed"), QStringLiteral("Bob"), 0, 0};
    p.signatures[2] = {QStringLiteral("Done"), QStringLiteral("Cy"), gen::recorderSeconds(2024, 5, 3, 0, 0, 0), 0};
    const auto props = load({write("s.zta", p)});
    ASSERT_EQ(props.size(), 1u);
    const auto sign = props[0]->SignData();
    EXPECT_EQ(sign->getSignName(0), QStringLiteral("Ann"));
    EXPECT_EQ(sign->getSignLv(0), QStringLiteral("Approved"));
    EXPECT_EQ(sign->getSignDate(0), QStringLiteral("2024/05/02 8:30:00.300"));
    EXPECT_EQ(sign->getSignName(1), QStringLiteral("Bob"));
    EXPECT_EQ(sign->getSignDate(1), QString()); // zero stamp: no date
    // A stamp at exactly midnight is shown as the date alone, without a time.
    EXPECT_EQ(sign->getSignDate(2), QStringLiteral("2024/05/03"));
}

TEST_P(AuditLoader, ADamagedFileIsReportedAndSkipped)
{
    gen::ZtfPlan good = plan();
    good.audits = {event(12, 1), event(12, 2)};
    gen::ZtfPlan second = plan(5, 8);
    second.audits = {event(12, 3)};
    // These two files stay sound through all cases; only bad.zta is written anew for each kind of
    // damage.
    const QString a = write("a.zta", good), b = write("b.zta", second);
    // An unreadable file gets a reason line, as the data loaders give it.
    const struct {
        gen::ZtaDamage damage;
        // A reason of 0 means the message ends after the file name.
        int kind, text, reason;
    } cases[] = {
        {gen::ZtaDamage::AuditByte, auditfiles::MsgError, 705, 0},
        {gen::ZtaDamage::OtherMagic, auditfiles::MsgWarning, 553, 0},
        {gen::ZtaDamage::Truncated, auditfiles::MsgError, 560, 1986},
        {gen::ZtaDamage::CountPastEnd, auditfiles::MsgError, 560, 1986},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        // The bad file is built from the same plan as a.zta, so if any of its events were kept,
        // the table would grow past the three rows expected below.
        const QString bad = write("bad.zta", gen::buildDamagedZta(good, c.damage));
        const auto props = load({a, b, bad});
        ASSERT_EQ(props.size(), 2u) << int(c.damage);
        EXPECT_EQ(props[0]->DataFileName, QStringLiteral("a.zta"));
        EXPECT_EQ(props[1]->DataFileName, QStringLiteral("b.zta"));
        ASSERT_EQ(table.size(), 3u) << int(c.damage);
        // The rows are 1 and 2 from a.zta and then 3 from b.zta.
        EXPECT_EQ(table[2].RecordNumber, 3);
        QString expected = msg(c.kind, c.text, QStringLiteral("bad.zta"));
        if (c.reason)
            expected += QStringLiteral("\r\n") + Common::GetLangText(c.reason);
        EXPECT_EQ(host.messages, QStringList{expected}) << int(c.damage);
        // A bad first file: the later files load, nothing of the bad one is kept.
        host.messages.clear();
        const auto first = load({bad, b});
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0]->DataFileName, QStringLiteral("b.zta"));
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(host.messages.size(), 1);
    }
    // Each load that set the wait pointer also gave the default one back, including the loads that
    // met a bad file.
    EXPECT_EQ(host.waits, host.defaults);
}

TEST_P(AuditLoader, ADamagedDataRecordDoesNotFailTheFile)
{
    gen::ZtfPlan p = plan(4, 10);
    p.audits = {event(12, 1)};
    // The damage sits in the data records, which the audit list does not show. The file still
    // counts as loaded and its event is kept.
    const auto props = load({write("d.zta", gen::buildDamagedZta(p, gen::ZtaDamage::DataByte))});
    EXPECT_EQ(props.size(), 1u);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_P(AuditLoader, UnreadableShortAndHostileFilesGiveOneMessage)
{
    gen::ZtfPlan p = plan(10, 8);
    p.audits = {event(12, 1)};
    // The clear image is needed because header fields can only be patched before masking.
    const QByteArray sound = gen::buildClear(p);
    // Header fields that would reserve or reach far past the file, sealed so that only the
    // structure check can refuse them.
    const auto& L = recorder::ztf::offsetsOf(GetParam());
    // Works on a copy, so each file carries a single patched field. The value goes in with the low
    // byte first: 100 is stored as 64 00 00 00 in hex.
    auto patched = [&](int32_t at, uint32_t v) {
        QByteArray img = sound;
        for (int i = 0; i < 4; ++i)
            img[at + i] = char(v >> (8 * i));
        // Sealing must follow the patch and come before the masking. An unsealed patch would be
        // refused by its sums, and the structure check would go untested.
        gen::sealAll(img);
        gen::maskImage(img, p.key);
        return img;
    };
    const QByteArray files[] = {
        QByteArray("N3V"),                               // short
        gen::buildZtf(p).left(L.minHeaderLength() - 10), // header cut
        patched(L.auditCount, 0x7FFFFFFF),               // count near 2^31
        patched(L.auditSize, 0x7FFFFFF0),
        patched(recorder::ztf::Hdr::DataCount, 0x7FFFFFFF),
        patched(recorder::ztf::Hdr::DataSize, 0x40000000),
        patched(recorder::ztf::Hdr::HeaderLength, 0x7FFFFFFE),
        patched(L.auditSize, 100), // audit records shorter than their fields
    };
    int i = 0;
    for (const QByteArray& f : files) {
        host.messages.clear();
        // The counter moves on here, so the index printed by a failing check below is one higher
        // than the number in the file's name.
        const QString name = QStringLiteral("h%1.zta").arg(i++);
        const auto props = load({write(name, f)});
        EXPECT_TRUE(props.empty()) << i;
        EXPECT_TRUE(table.empty()) << i;
        ASSERT_EQ(host.messages.size(), 1) << i;
        EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("3:"))) << i;
        // The file's name and a reason line after it.
        const QStringList lines = host.messages[0].split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3) << host.messages[0].toStdString();
        EXPECT_EQ(lines[1], name);
        // Any of the three reasons will do, since the files break in different ways; the test does
        // not tie a reason to a case.
        EXPECT_TRUE(lines[2] == Common::GetLangText(1962) || lines[2] == Common::GetLangText(1963) ||
                    lines[2] == Common::GetLangText(1986))
            << lines[2].toStdString();
    }
    host.messages.clear();
    EXPECT_TRUE(load({dir.filePath("missing.zta")}).empty());
    // A file that does not exist has the same main text as an unreadable one but a reason of its
    // own, 1961.
    EXPECT_EQ(host.messages, QStringList{msg(auditfiles::MsgError, 560, QStringLiteral("missing.zta")) +
                                         QStringLiteral("\r\n") + Common::GetLangText(1961)});
}

TEST_P(AuditLoader, EveryLoadStartsFromAnEmptyTable)
{
    gen::ZtfPlan p = plan();
    p.audits = {event(12, 1), event(12, 2)};
    load({write("x.zta", p)});
    ASSERT_EQ(table.size(), 2u);
    // A file without events, and an empty list, leave nothing of the earlier load.
    const auto props = load({write("none.zta", plan())});
    EXPECT_EQ(props.size(), 1u);
    EXPECT_TRUE(table.empty());
    // Fills the table again, so that the empty list after it has something to clear.
    load({write("x.zta", p)});
    EXPECT_TRUE(load({}).empty());
    EXPECT_TRUE(table.empty());
}

// The program ending during any pump of a load (before or after a file's read, at its end, or
// while a large file's events are decoded): the load stops there, leaves the table empty and
// counts no file as loaded, says nothing, and gives the pointer back.
TEST_P(AuditLoader, ALoadTheProgramEndsDuringStopsAtThatPumpAndKeepsNothing)
{
    gen::ZtfPlan small = plan();
    small.audits = {event(12, 1), event(12, 2)};
    gen::ZtfPlan large = plan(0, 0);
    // The many events make the decoding long enough for pumps to fall inside it.
    for (int i = 0; i < 20000; ++i)
        large.audits.push_back(event(12, i));
    const QStringList files{write("small.zta", small), write("large.zta", large)};
    load(files);
    ASSERT_EQ(table.size(), 20002u);
    // This uninterrupted load proves that pumps 1 to 5 really occur. Without it, an end set for
    // pump 5 might never be reached and the loop would check nothing.
    ASSERT_GE(host.pumps, 5);
    // Whichever these pumps are (before or after a file's read, between the passes over a
    // file's bytes, while the large file's events are decoded, or the load's last).
    for (int at = 1; at <= 5; ++at) {
        SCOPED_TRACE(at);
        host = RecordingHost{};
        host.endAtPump = at;
        // The table starts with rows, so finding it empty afterwards shows that the stopped load
        // cleared it.
        table.assign(3, AuditRecord{}); // an earlier load's table
        EXPECT_TRUE(load(files).empty());
        EXPECT_TRUE(table.empty());
        // Exactly this many pumps means the load asked the host right after the pump and let no
        // further events run.
        EXPECT_EQ(host.pumps, at);
        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
        EXPECT_EQ(host.waits, 1);
        EXPECT_EQ(host.defaults, 1);
    }
}

// The names given to a load are its own: the program's list they came from, given a hand-off's
// names or emptied by a group window's close while the load lets events run, changes nothing
// of what the load reads.
TEST_P(AuditLoader, TheLoadReadsItsOwnCopyOfTheNamesItWasGiven)
{
    // Runs a callback inside every pump, which is where other program code could touch shared
    // state. The callback must be set before the load, as calling an empty std::function throws.
    struct ChangingHost : RecordingHost {
        std::function<void()> meanwhile;
        void PumpEvents() override
        {
            RecordingHost::PumpEvents();
            meanwhile();
        }
    };
    gen::ZtfPlan a = plan(), b = plan(0, 0), other = plan(0, 0);
    a.audits = {event(12, 1), event(12, 2)};
    b.audits = {event(12, 3)};
    // Number 9 would turn up in the group's table if the load ever read the replaced list.
    other.audits = {event(12, 9)};
    const QString otherFile = write("other.zta", other);
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "the list emptied" : "the list given other names");
        ChangingHost h;
        h.meanwhile = [&] {
            if (emptied)
                G.AuditFileNames.clear();
            else
                G.AuditFileNames = QStringList{otherFile};
        };
        // One list of the names, held by nobody else, as the file chooser leaves it.
        G.AuditFileNames = QStringList{write("a.zta", a), write("b.zta", b)};
        // The shared list itself is passed, not a copy made by the test. A loader that kept only a
        // reference to it would see the changes made during the pumps.
        const auto props = auditfiles::LoadFileZTA(2, G.AuditFileNames, h);
        ASSERT_EQ(props.size(), 2u);
        EXPECT_EQ(props[0]->DataFileName, QStringLiteral("a.zta"));
        EXPECT_EQ(props[1]->DataFileName, QStringLiteral("b.zta"));
        ASSERT_EQ(G.AuditGroupRecords[2].size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(G.AuditGroupRecords[2][i].RecordNumber, int(i + 1)) << i;
        EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(u'|').toStdString();
    }
    // G outlives the test, so the names and the group's records are cleared for the tests that run
    // later.
    G.AuditFileNames.clear();
    G.AuditGroupRecords[2].clear();
}

TEST_P(AuditLoader, GroupTablesOfTheSharedState)
{
    gen::ZtfPlan p = plan();
    p.audits = {event(12, 1)};
    const QString f = write("g.zta", p);
    // A row left from before: the load has to replace it, since appending would give two rows.
    G.AuditGroupRecords[3] = {AuditRecord{}};
    const auto props = auditfiles::LoadFileZTA(3, {f}, host);
    EXPECT_EQ(props.size(), 1u);
    ASSERT_EQ(G.AuditGroupRecords[3].size(), 1u);
    EXPECT_EQ(G.AuditGroupRecords[3][0].RecordNumber, 1);
    // Loading group 3 must not touch group 2. This also depends on earlier tests having left that
    // group empty.
    EXPECT_TRUE(G.AuditGroupRecords[2].empty());
    // Group numbers outside the range are refused before any file is named: the message holds the
    // main text alone, with no file name and no reason line.
    for (int16_t bad : {0, 11}) {
        host.messages.clear();
        EXPECT_TRUE(auditfiles::LoadFileZTA(bad, {f}, host).empty());
        EXPECT_EQ(host.messages, QStringList{QStringLiteral("3:") + Common::GetLangText(560)});
    }
    G.AuditGroupRecords[3].clear();
}

TEST_P(AuditLoader, RepeatedTextsShareStorage)
{
    gen::ZtfPlan p = plan();
    for (int i = 0; i < 4; ++i)
        p.audits.push_back(event(12, i));
    load({write("share.zta", p), write("share2.zta", p)});
    ASSERT_EQ(table.size(), 8u);
    // isSharedWith asks whether two strings use the same buffer, so equal characters alone would
    // not pass. Rows 0 and 2 both belong to user0.
    EXPECT_TRUE(table[0].UserName.isSharedWith(table[2].UserName));
    // Row 6 is the third event of the second file, so sharing reaches across the files of one
    // load.
    EXPECT_TRUE(table[0].UserName.isSharedWith(table[6].UserName));
    EXPECT_TRUE(table[1].EventText.isSharedWith(table[5].EventText));
}

// The pool gives every text back with its own characters, shared with the first equal text it
// met: fresh copies, literals, copies of pooled texts and more texts than it keeps in mind.
TEST(TextPool, SharesEqualTextsAndKeepsEveryText)
{
    auditfiles::TextPool pool;
    std::vector<QString> first, again;
    for (int i = 0; i < 600; ++i) {
        // There are 300 different names, each met twice. The pool replaces the argument in place,
        // so the second half of first already shares with its first half.
        first.push_back(QStringLiteral("USER%1").arg(i % 300));
        pool.share(first.back());
    }
    for (int i = 0; i < 600; ++i) {
        // Built afresh each time with a buffer of its own, so any sharing seen below was brought
        // about by the pool.
        QString t = QStringLiteral("USER%1").arg(i % 300);
        pool.share(t);
        again.push_back(t);
        EXPECT_EQ(t, QStringLiteral("USER%1").arg(i % 300));
        EXPECT_TRUE(t.isSharedWith(first[size_t(i % 300)])) << i;
    }
    QString copy = again[7], literal = QStringLiteral("---"), literal2 = QStringLiteral("---"), empty;
    pool.share(copy);
    pool.share(literal);
    pool.share(literal2);
    pool.share(empty);
    EXPECT_TRUE(copy.isSharedWith(first[7]));
    // For literals and the empty string only the characters are checked, not the storage.
    EXPECT_EQ(literal2, QStringLiteral("---"));
    EXPECT_TRUE(empty.isEmpty());
    // A pooled text cut short is a text of its own.
    QString cut = first[10];
    // QString copies on write, so the chop gives cut its own buffer and leaves first[10] as
    // USER10. The result, USER1, equals first[1], and the pool must match it to that text.
    cut.chop(1);
    pool.share(cut);
    EXPECT_EQ(cut, QStringLiteral("USER1"));
    EXPECT_TRUE(cut.isSharedWith(first[1]));
}

// Parameterized tests run only through this instantiation. The lambda names each run after its
// layout, so one layout can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Layouts, AuditLoader, ::testing::Values(Layout::N2V, Layout::N3V),
                         [](const auto& info) { return info.param == Layout::N2V ? "N2V" : "N3V"; });

} // namespace

namespace {

// Not parameterized: each test names the layout it builds.
struct ZtaFileSet : EventFixture {
    QTemporaryDir dir;
};

TEST_F(ZtaFileSet, HeaderOnlySummaryForAuditNames)
{
    gen::ZtfPlan p = gen::ztaPlan(Layout::N2V, 4);
    // The last argument is tenths of a second; 3 is read back as 300 milliseconds below.
    p.setStart(2024, 3, 4, 5, 6, 7, 3);
    p.interval = 25;
    p.audits.push_back(event(12, 1));
    const QString zta = dir.filePath("x.ZTA"), ztf = dir.filePath("x.ztf");
    ASSERT_TRUE(gen::writeZtf(zta, p));
    // The same content under two extensions, so that any difference in treatment comes from the
    // name alone.
    ASSERT_TRUE(gen::writeZtf(ztf, p));
    clsZTA z;
    recorder::FileListTable selected;
    EXPECT_TRUE(z.CheckSelectedFile(zta, selected).accepted);
    EXPECT_EQ(z.size(), size_t(clsZTA::kSummaryHeaderBytes)); // only the header prefix
    // The values of -1 are marks that no valid summary gives here, so an output left unwritten can
    // be told from one that was set.
    int64_t start = -1;
    int16_t ms = -1;
    int32_t interval = -1, count = -1;
    z.SelectFileSetGet(zta, start, ms, interval, count);
    // 25 tenths of a second come out as 2500 milliseconds.
    EXPECT_EQ(interval, 2500);
    EXPECT_EQ(ms, 300);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(start, int64_t(std::nearbyint(etc::SecondsToDate(p.start) * 10000.0)));
    int64_t s2 = -1;
    int16_t m2 = -1;
    int32_t i2 = -1, c2 = -1;
    z.SelectFileSetGet(ztf, s2, m2, i2, c2); // another extension: nothing written
    EXPECT_EQ(s2, -1);
    EXPECT_EQ(i2, -1);
    // The same file once only; another interval is no reason to refuse.
    recorder::FileListTable files;
    files.rows.push_back({"x.ZTA", {}, true});
    // The result is the number of files added: 1 the first time, 0 when the path is already in the
    // selection. The earlier check on the same file added no row.
    EXPECT_EQ(z.Select_FileSet(files, dir.path(), selected), 1);
    EXPECT_EQ(z.Select_FileSet(files, dir.path(), selected), 0);
    ASSERT_EQ(selected.rows.size(), 1u);
    EXPECT_EQ(selected.rows[0].subItem(recorder::ColPath), zta);
    EXPECT_EQ(selected.rows[0].subItem(recorder::ColInterval), QStringLiteral("2500"));
    // Not an audit file: 553.
    const QString junk = dir.filePath("junk.zta");
    ASSERT_TRUE(platform::writeFileAtomic(junk, QByteArray(3000, 'x')));
    EXPECT_EQ(z.CheckSelectedFile(junk, selected).message, 553);
    EXPECT_FALSE(z.CheckSelectedFile(dir.filePath("missing.zta"), selected).accepted);
}

TEST_F(ZtaFileSet, ChecksSkipTheDataRecordsAndValueFieldsNeverThrow)
{
    gen::ZtfPlan p = gen::ztaPlan(Layout::N3V, 3, 10);
    p.audits.push_back(event(12, 1));
    p.markers.push_back({p.start, 0, QStringLiteral("M"), {}, 1});
    clsZTA z;
    // The order matters: the image is taken in, then unmasked, and only then can its sums be
    // checked.
    z.iniByteArry(gen::buildDamagedZta(p, gen::ZtaDamage::DataByte));
    z.MaskCancel();
    EXPECT_EQ(z.SumCheck(), 0);
    QByteArray img = gen::buildClear(p);
    // One flipped bit in the marker section, with no new seal after it, must make the sum check
    // answer 3. The damaged data record above still gave 0.
    img[int(gen::sectionOffsets(p).markers) + 9] ^= 1;
    gen::maskImage(img, p.key);
    z.iniByteArry(img);
    z.MaskCancel();
    EXPECT_EQ(z.SumCheck(), 3);
    QByteArray field(8, '\0');
    field[2] = 7; // seven decimals
    z.iniByteArry(field);
    EXPECT_EQ(z.getDec2(0, 4), QStringLiteral("*****"));
    // Offset 6 leaves two bytes of the eight-byte image, too few for the field, and the answer is
    // the same asterisks instead of an exception.
    EXPECT_EQ(z.getDec2(6, 4), QStringLiteral("*****")); // past the image
}

} // namespace
