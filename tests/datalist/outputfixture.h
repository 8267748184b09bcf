#pragma once
// The windows whose outputs let events run (an audit group over 70 events, a trend window over a
// loaded file with its data list) through the program's own start and hooks, each output run by
// its button with the file it writes read back; what the tip and the hint bar drew meanwhile.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/datalist/listplan.h"
#include "tests/datalist/workbookreader.h"
#include "tests/support/fakeprinters.h"
#include "tests/support/fileanswers.h"

#include "alarmaudit/ui/frmAuditTrailGroup.h"
#include "common/printsettings.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmItiran.h"
#include "platform/seams.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <cmath>

namespace outputtest {

// The outputs that let events run, each by the window's button, and the file it writes.
enum class Of { AuditGroup, DataList };
struct Output {
    const char* name;
    Of of;
    const char* button; // the group window's toolbar key, or the list's button number
    const char* file;
};
const Output kOutputs[] = {
    {"audit group PDF", Of::AuditGroup, "pdf", "group.pdf"},
    {"data list PDF", Of::DataList, "10", "list.pdf"},
    {"data list workbook", Of::DataList, "9", "list.xlsx"},
};

class OutputFixture : public MainRoadTest, protected testsupport::FileAnswers {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        datalist::ResetDataListSlots();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        answerFileQuestions();
        platform::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 30)); });
        G.AuditFileNames.clear();
        G.AuditFileCount = 0;
        for (int g = 1; g <= kWindowCount; ++g)
            G.AuditGroupRecords[g] = {};
    }
    void TearDown() override
    {
        platform::setEventPumpHook({});
        platform::setEventPumpPeriod(std::nullopt);
        platform::setClock({});
        for (auto& w : MainSUB::AuditWindows)
            if (w)
                w->close();
        releaseFileQuestions();
        platform::resetPrinters();
        G.PrintSettings = PrintSettingsRecord{};
        datalist::ResetDataListSlots();
        MainRoadTest::TearDown();
    }
    // Trend window 1 over a loaded file with its data list, and audit group 1 over 70 events:
    // the windows whose outputs run.
    void openTheWindows()
    {
        {
            Boxes loadNotice;
            openLikeAUser({ztf(QStringLiteral("plant.ztf"), listPlan(2, 400, [](int32_t r, int32_t c) {
                                   return gen::fixedSample(50 + 20 * std::sin((r + 30 * c) / 25.0));
                               }))});
        }
        ASSERT_NE(ScrollTM::ExistingTrendWindow(1), nullptr);
        ScrollTM::ExistingTrendWindow(1)->Toolbar1Button(5)->trigger();
        settle();
        ASSERT_NE(list(), nullptr);

        gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V, 4);
        p.setStart(2024, 5, 1, 12, 0, 0);
        for (int i = 0; i < 70; ++i) {
            gen::AuditPlan a;
            a.time = gen::recorderSeconds(2024, 5, 1, 12, 0, 0) + i;
            a.code = i % 2 ? 16 : 12;
            a.group = 255;
            a.detail1 = 2;
            a.detail2 = 1;
            a.user = QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0'));
            a.number = i + 1;
            p.audits.push_back(a);
        }
        const QString zta = tmp.path(QStringLiteral("work.ZTA"));
        ASSERT_TRUE(gen::writeZtf(zta, p));
        testsupport::useOnePrinter(tmp.path(QStringLiteral("Laser.pdf")));
        etc::InitPrintSettings();
        G.PrintSettings.PrinterIndex = 0;
        G.AuditFileNames = {zta};
        G.AuditFileCount = 1;
        frmMain::Instance()->OpenAuditGroup(0);
        settle();
        ASSERT_NE(group(), nullptr);
    }
    static frmItiran* list() { return qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data()); }
    static frmAuditTrailGroup* group() { return dynamic_cast<frmAuditTrailGroup*>(MainSUB::AuditWindows[1].data()); }
    // The same with nothing else going on, the output's own boxes (its "complete") answered.
    QString runAlone(const Output& o)
    {
        const Boxes notices;
        return run(o);
    }
    // Runs output `o` by its button; what a user reads of its file.
    QString run(const Output& o)
    {
        const QString out = tmp.path(QString::fromLatin1(o.file));
        QFile::remove(out);
        answer = out;
        if (o.of == Of::AuditGroup)
            group()->Button(QString::fromLatin1(o.button))->trigger();
        else
            list()->Buttons[size_t(QByteArray(o.button).toInt())]->trigger();
        if (!QFile::exists(out))
            return QStringLiteral("(nothing written)");
        if (out.endsWith(QLatin1String(".pdf")))
            return testutil::pdfText(out);
        const testwb::Book b = testwb::read(out, true);
        QStringList cells;
        for (const testwb::Sheet& s : b.sheets)
            for (const QStringList& row : s.rows)
                cells << row.join(u'|');
        return b.ok ? cells.join(u'\n') : b.error;
    }
};

struct Dialog {
    QString name;
    bool insideTheOutput;
};

// Which of the tip and the hint bar were drawn while it lived.
struct Drawn : QObject {
    Drawn(const QLabel* hint) : hint(hint) { qApp->installEventFilter(this); }
    ~Drawn() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            tip = tip || o->objectName() == QLatin1String("qtooltip_label");
            bar = bar || o == hint;
        }
        return false;
    }
    const QLabel* hint;
    bool tip = false, bar = false;
};


} // namespace outputtest
