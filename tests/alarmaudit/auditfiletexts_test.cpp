// What an audit file shows through the program's own language table: the event texts at their
// absolute rows, the start date of a file whose start is 0, and the message of a file whose
// marker records fail their check words.
#include "alarmaudit/auditfileloader.h"
#include "alarmaudit/auditrules.h"
#include "parameters/clsVDS.h"
#include "platform/files.h"
#include "recorder/decoder/clsZTA.h"
#include "tests/alarmaudit/eventfixture.h"
#include "tests/gen/ztfgen.h"

#include <QTemporaryDir>

namespace {

struct Host : auditfiles::AuditLoadHost {
    QStringList messages;
    void SetWaitPointer() override {}
    void SetDefaultPointer() override {}
    void PumpEvents() override {}
    void ShowMessage(int kind, const QString& text) override { messages << QString::number(kind) + u':' + text; }
};

struct AuditFileTexts : EventFixture {
    QTemporaryDir dir;
    Host host;
    std::vector<AuditRecord> table;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(platform::writeFileAtomic(path, bytes));
        return path;
    }
    static gen::AuditPlan event(int32_t code)
    {
        gen::AuditPlan a;
        a.time = gen::recorderSeconds(2024, 5, 1, 12, 0, 0);
        a.code = code;
        a.group = 255;
        a.user = QStringLiteral("amy");
        return a;
    }
};

} // namespace

// The event text of code c is the cell at absolute row 2000 + c of the program's own table, the
// marker row counted; the texts sit where the loader's per-code rules expect them (code 10
// names a channel, 16 a channel and alarm, 39 a data file, 72 a tag).
TEST_F(AuditFileTexts, EventTextsComeFromTheirAbsoluteRows)
{
    const struct {
        int32_t code;
        const char* english;
        const char* japanese;
    } cases[] = {
        {0, "", ""},
        {8, "Settings file saved", "設定ファイル保存"},
        {10, "Channel calibrated", "チャンネル校正"},
        {16, "Alarm value changed", "警報値変更"},
        {39, "Data file saved", "データファイル保存"},
        {72, "Tag changed", "タグ変更"},
        {140, "", ""},
        {200, "", ""},
        {1000, "", ""},
    };
    clsVDS texts;
    for (int lang : {1, 0}) {
        LangIndex = lang;
        recorder::setLangIndex(lang);
        clsZTA image;
        for (const auto& c : cases) {
            const QString want = QString::fromUtf8(lang == 1 ? c.english : c.japanese);
            EXPECT_EQ(image.getAuditString(c.code), want) << c.code << " lang " << lang;
            EXPECT_EQ(TrMdiForm::lngset().Text(lang + 2, 2000 + c.code), want) << c.code;
        }
    }
    // Through the whole loader: a file's event shows its code's text, and code 0 shows no
    // text of another kind.
    LangIndex = 1;
    recorder::setLangIndex(1);
    gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V, 2);
    p.setStart(2024, 5, 1, 12, 0, 0);
    p.audits = {event(0), event(8), event(72)};
    auditfiles::LoadAuditFiles({write(QStringLiteral("e.zta"), gen::buildZtf(p))}, table, host);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].EventText, QString());
    EXPECT_EQ(table[1].EventText, QStringLiteral("Settings file saved"));
    EXPECT_EQ(table[2].EventText, QStringLiteral("Tag changed"));
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
}

// A start of 0 is the recorder's first second (2000/01/01), not the platform's zero date; the
// end date follows it.
TEST_F(AuditFileTexts, AStartOfZeroIsTheRecordersFirstDay)
{
    for (const char* format : {"YYYY/MM/DD", "DD.MM.YYYY"}) {
        recorder::RecorderLocale loc;
        loc.longDateFormat = QString::fromLatin1(format);
        recorder::setLocale(loc);
        for (auto layout : {gen::Layout::N2V, gen::Layout::N3V}) {
            gen::ZtfPlan p = gen::ztaPlan(layout, 3);
            p.start = 0;
            p.interval = 10;
            p.audits = {event(12)};
            table.clear();
            const auto props = auditfiles::LoadAuditFiles({write(QStringLiteral("zero.zta"), gen::buildZtf(p))}, table, host);
            ASSERT_EQ(props.size(), 1u);
            const bool ymd = QString::fromLatin1(format).startsWith(u'Y');
            EXPECT_EQ(props[0]->StartDate, ymd ? QStringLiteral("2000/01/01 00:00:00") : QStringLiteral("01.01.2000 00:00:00"));
            EXPECT_EQ(props[0]->EndDate, ymd ? QStringLiteral("2000/01/01 00:00:02") : QStringLiteral("01.01.2000 00:00:02"));
        }
    }
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
}

// Every check word the loader tests gives the checksum text, whichever section it is in;
// the file adds nothing.
TEST_F(AuditFileTexts, ABrokenMarkerCheckWordIsAChecksumFailure)
{
    for (auto layout : {gen::Layout::N2V, gen::Layout::N3V}) {
        gen::ZtfPlan p = gen::ztaPlan(layout, 2);
        p.setStart(2024, 5, 1, 12, 0, 0);
        gen::MarkerPlan m;
        m.time = gen::recorderSeconds(2024, 5, 1, 12, 0, 1);
        m.text = QStringLiteral("note");
        p.markers = {m, m};
        p.audits = {event(12), event(13)};
        for (auto damage : {gen::ZtaDamage::MarkerByte, gen::ZtaDamage::AuditByte}) {
            host.messages.clear();
            table.clear();
            const auto props = auditfiles::LoadAuditFiles(
                {write(QStringLiteral("bad.zta"), gen::buildDamagedZta(p, damage))}, table, host);
            EXPECT_TRUE(props.empty());
            EXPECT_TRUE(table.empty());
            EXPECT_EQ(host.messages, QStringList{QString::number(auditfiles::MsgError) + u':' + Common::GetLangText(705) +
                                                 QStringLiteral("\r\nbad.zta")})
                << int(damage);
        }
    }
}
