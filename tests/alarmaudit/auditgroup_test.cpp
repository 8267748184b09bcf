// The audit group window: opened by the main window's audit command through the program's own
// registration over generated audit files, its seven columns, the filter that hides rows, the
// detail with the window disabled, the CSV export read back byte for byte, and the release of
// the group when the window closes.
#include "tests/mainroad/mainroadfixture.h"

#include "alarmaudit/clsCsvWriter.h"
#include "alarmaudit/ui/detaildialogs.h"
#include "alarmaudit/ui/filterdialogs.h"
#include "alarmaudit/ui/frmAuditTrailGroup.h"
#include "alarmaudit/ui/searchdialogs.h"
#include "common/ui/frmSplash.h"
#include "common/ui/windows.h"
#include "common/printsettings.h"
#include "platform/printer/printer.h"
#include "platform/printer/printers.h"
#include "platform/ui/printer/systemprinters.h"
#include "tests/alarmaudit/chooseranswers.h"
#include "tests/support/waits.h"
#include "tests/support/fakeprinters.h"
#include "tests/support/fileanswers.h"
#include "tests/support/python.h"
#include "tests/support/testutil.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "printing/ui/SPRDprint.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolTip>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

gen::AuditPlan event(int32_t code, int32_t number, const QString& user)
{
    gen::AuditPlan a;
    a.time = gen::recorderSeconds(2024, 5, 1, 12, 0, 0) + number;
    a.code = code;
    a.group = 255;
    a.detail1 = 2;
    a.detail2 = 1;
    a.user = user;
    a.number = number;
    return a;
}

// The filter dialog's answer that keeps the records of users whose names hold "b".
void usersWithB(QDialog& d)
{
    auto& x = dynamic_cast<frmAuditFilterDialog&>(d);
    x.chkFilterEnabled->setChecked(true);
    x.conditions.chkContentEnabled->setChecked(false);
    x.conditions.chkUserNameEnabled->setChecked(true);
    x.conditions.txtUserNameFilter->setText(QStringLiteral("b"));
    x.conditions.period.check->setChecked(false);
    x.cmdOk->click();
}

class AuditGroup : public MainRoadTest, protected testsupport::FileAnswers {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        answerFileQuestions();
        G.AuditFileNames.clear();
        G.AuditFileCount = 0;
        for (int g = 1; g <= kWindowCount; ++g)
            G.AuditGroupRecords[g] = {};
    }
    void TearDown() override
    {
        for (auto& w : MainSUB::AuditWindows)
            if (w)
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        releaseFileQuestions();
        MainRoadTest::TearDown();
    }
    QString zta(const QString& name, const QStringList& users, int first)
    {
        gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V, 4);
        p.setStart(2024, 5, 1, 12, 0, 0);
        for (int i = 0; i < users.size(); ++i)
            p.audits.push_back(event(i % 2 ? 16 : 12, first + i, users[i]));
        const QString path = tmp.path(name);
        EXPECT_TRUE(gen::writeZtf(path, p));
        return path;
    }
    frmAuditTrailGroup* group(int g) { return dynamic_cast<frmAuditTrailGroup*>(MainSUB::AuditWindows[g].data()); }
    // A fresh program's session: no group, no hand-off left by the one before.
    void freshSession()
    {
        TearDown();
        SetUp();
        QFile::remove(auditHandOffFile());
    }
    QString auditHandOffFile() const { return G.AppFolders[4] + QStringLiteral("AuditDoubleClick.ini"); }
    // Group 1 over one file of 70 events (users u000 ...), printable: its PDF takes four
    // sheets, its CSV and workbook two blocks.
    frmAuditTrailGroup* workGroup()
    {
        QStringList users;
        for (int i = 0; i < 70; ++i)
            users << QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0'));
        return printableGroup({zta(QStringLiteral("work.ZTA"), users, 1)});
    }
    // Group 1 over `files`, opened by the main window's audit command, with one printer (a PDF
    // file) to print on.
    frmAuditTrailGroup* printableGroup(const QStringList& files)
    {
        testsupport::useOnePrinter(tmp.path(QStringLiteral("Laser.pdf")));
        etc::InitPrintSettings();
        frmMain* m = frmMain::ShowMain();
        settle();
        G.AuditFileNames = files;
        G.AuditFileCount = int32_t(files.size());
        m->OpenAuditGroup(0);
        settle();
        return group(1);
    }
    struct Answers {
        std::function<void(QDialog&)> fill;
        QStringList messages;
        platform::ScopedModalHandler handler{[this](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                messages << box->MessageLabel()->text();
                box->Button(0)->click();
                return 0;
            }
            if (fill)
                fill(d);
            return 0;
        }};
    };

};

} // namespace

TEST_F(AuditGroup, TheAuditCommandOpensTheGroupWindowOverTheLoadedFiles)
{
    Answers answers;
    frmMain* m = frmMain::ShowMain();
    settle();
    G.AuditFileNames = {zta(QStringLiteral("a.ZTA"), {"ann", "", "amy"}, 1), zta(QStringLiteral("b.ZTA"), {"bob"}, 10)};
    G.AuditFileCount = 2;
    m->OpenAuditGroup(0);
    settle();
    frmAuditTrailGroup* w = group(1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), nullptr) << "shown without owner";
    EXPECT_EQ(w->windowTitle(), Common::GetLangText(707) + QStringLiteral(" [Group1]"));
    const auto& records = G.AuditGroupRecords[1];
    ASSERT_EQ(records.size(), 4u);
    platform::GridModel* grid = w->sprAuditViewer()->grid();
    ASSERT_EQ(grid->MaxCols(), 7);
    ASSERT_EQ(grid->MaxRows(), 4);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(grid->text(c, 0), Common::GetLangText(std::array{77, 700, 701, 710, 713, 714, 715}[size_t(c - 1)]));
    // The window opens wide enough for its columns, within the screen: the fourth header ("File"),
    // centred in its column, is no longer beyond the window's edge.
    platform::GridView* view = w->sprAuditViewer();
    // The screen's width less the window's frame: the window opens wholly on the screen.
    const int screenWidth = w->screen()->availableGeometry().width() - (w->frameGeometry().width() - w->width());
    EXPECT_GE(w->width(), std::min(view->WidthForAllColumns(), screenWidth));
    if (view->WidthForAllColumns() <= screenWidth) {
        for (int c = 0; c < 7; ++c)
            EXPECT_LE(view->columnViewportPosition(c) + view->columnWidth(c), view->viewport()->width()) << c;
    }
    EXPECT_EQ(grid->text(3, 1), QStringLiteral("ann"));
    EXPECT_EQ(grid->text(3, 2), QStringLiteral("---")) << "an empty user";
    EXPECT_EQ(grid->text(5, 2), QStringLiteral("CH%1-AL%2").arg(records[1].ChannelNo).arg(records[1].AlarmNo));
    EXPECT_EQ(grid->text(5, 1), QStringLiteral("---")) << "a code outside the edit table";
    EXPECT_EQ(w->FileProperties().size(), 2u);
    EXPECT_FALSE(w->Printer.PutFileName);
    // Nine buttons with a separator before "Property"; every description is a text.
    for (const char* k : frmAuditTrailGroup::kKeys) {
        ASSERT_NE(w->Button(QString::fromLatin1(k)), nullptr) << k;
        EXPECT_FALSE(frmAuditTrailGroup::Description(QString::fromLatin1(k)).isEmpty()) << k;
    }
    EXPECT_TRUE(w->tlbMain->actions()[7]->isSeparator());

    // The filter hides the rows of rejected records and keeps every row in the grid.
    answers.fill = usersWithB;
    w->tlbMain_ButtonClick(QStringLiteral("filter"));
    EXPECT_EQ(grid->MaxRows(), 4);
    EXPECT_TRUE(w->sprAuditViewer()->RowHidden(1));
    EXPECT_TRUE(w->sprAuditViewer()->RowHidden(2)) << "an empty user is tested as empty";
    EXPECT_FALSE(w->sprAuditViewer()->RowHidden(4));
    EXPECT_TRUE(w->Button(QStringLiteral("print"))->isEnabled());

    // Enter on a hidden row's selection opens its record; the window waits for the detail.
    w->sprAuditViewer()->SelectBlock(1, 2, 7, 2);
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::sendEvent(w->sprAuditViewer(), &shifted);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->sprAuditViewer(), &enter);
    settle();
    frmDetailDialogGroup* detail = nullptr;
    int details = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<frmDetailDialogGroup*>(top); d && d->isVisible()) {
            detail = d;
            ++details;
        }
    ASSERT_EQ(details, 1);
    EXPECT_EQ(detail->windowTitle(), Common::GetLangText(716));
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(detail->isEnabled()) << "the detail takes input while the group window waits";
    EXPECT_TRUE(detail->sprDetailView->isEnabled());
    EXPECT_EQ(detail->parent(), nullptr) << "owned, not a child";
    EXPECT_EQ(detail->sprDetailView->grid()->text(1, 1), records[1].DateTime);
    detail->close();
    settle();
    EXPECT_TRUE(w->isEnabled());

    // A hand-off takes the next free group; closing a window empties its table and the list.
    G.AuditFileNames = {zta(QStringLiteral("c.ZTA"), {"cy"}, 20)};
    G.AuditFileCount = 1;
    m->OpenAuditGroup(1);
    settle();
    ASSERT_NE(group(2), nullptr);
    EXPECT_EQ(group(2)->windowTitle(), Common::GetLangText(707) + QStringLiteral(" [Group2]"));
    EXPECT_TRUE(group(2)->Printer.PutFileName);
    EXPECT_EQ(group(2)->Printer.HeaderFileName, QStringLiteral("c.ZTA"));
    G.AuditFileNames = {QStringLiteral("left.ZTA")};
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(MainSUB::AuditWindows[1].data(), nullptr);
    EXPECT_TRUE(G.AuditGroupRecords[1].empty());
    EXPECT_TRUE(G.AuditFileNames.isEmpty());
    EXPECT_EQ(G.AuditGroupRecords[2].size(), 1u);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
}

// The group's Find next walks on from the row it found last, down and up, wrapping at the ends.
TEST_F(AuditGroup, FindNextWalksOnFromTheRowFoundAndWraps)
{
    Answers answers;
    frmMain* m = frmMain::ShowMain();
    settle();
    G.AuditFileNames = {zta(QStringLiteral("a.ZTA"), {"ann", "bob", "ann"}, 1), zta(QStringLiteral("b.ZTA"), {"cy", "ann"}, 10)};
    G.AuditFileCount = 2;
    m->OpenAuditGroup(0);
    settle();
    frmAuditTrailGroup* w = group(1);
    ASSERT_NE(w, nullptr);
    platform::GridView* view = w->sprAuditViewer();
    QList<int> hits;
    for (int r = 1; r <= view->grid()->MaxRows(); ++r)
        if (view->grid()->text(3, r) == QLatin1String("ann"))
            hits << r;
    ASSERT_EQ(hits.size(), 3);
    ASSERT_EQ(hits[0], 1);
    w->tlbMain_ButtonClick(QStringLiteral("search"));
    auto* find = dynamic_cast<frmAuditSearchDialogGroup*>(w->FindDialog());
    ASSERT_NE(find, nullptr);
    find->conditions.chkUserNameEnabled->setChecked(true);
    find->conditions.txtUserNameFilter->setText(QStringLiteral("ann"));
    auto next = [&](int times) {
        QList<int> rows;
        for (int i = 0; i < times; ++i) {
            find->cmdNextSearch->click();
            rows << (view->SelBlockRow() == view->SelBlockRow2() ? view->SelBlockRow() : -1);
        }
        return rows;
    };
    EXPECT_EQ(next(4), (QList<int>{hits[1], hits[2], hits[0], hits[1]}));
    find->optUpwardSearch->setChecked(true);
    EXPECT_EQ(next(3), (QList<int>{hits[0], hits[2], hits[1]}));
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
}

TEST_F(AuditGroup, TheCsvHoldsEveryRecordAsStoredWhateverTheFilter)
{
    Answers answers;
    auto& table = G.AuditGroupRecords[3];
    AuditRecord a;
    a.DateTime = QStringLiteral("2024/05/01 12:00:01");
    a.EventText = QStringLiteral("Setting, changed");
    a.UserName = QStringLiteral("山田");
    a.FileName = QStringLiteral("A.ZTA");
    a.EditTarget = QStringLiteral("=1+1");
    a.BeforeValue = QStringLiteral("-5");
    a.AfterValue = QStringLiteral("say \"hi\"");
    a.EventCode = 999;
    AuditRecord b;
    b.DateTime = QStringLiteral("2024/05/01 12:00:02");
    b.EventText = QStringLiteral("Login");
    b.EditTarget = QStringLiteral("CH1");
    b.BeforeValue = QStringLiteral("@SUM(A1)");
    b.AfterValue = QStringLiteral("a\tb");
    b.EventCode = 10;
    table = {a, b};
    auto* w = new frmAuditTrailGroup;
    w->SetGroupNo(3);
    w->SetFileProperty(nullptr);
    w->show();
    settle();
    EXPECT_EQ(w->sprAuditViewer()->grid()->text(5, 2), QStringLiteral("CH1"));
    EXPECT_EQ(w->sprAuditViewer()->grid()->text(5, 1), QStringLiteral("---"));
    EXPECT_TRUE(w->FileProperties().empty());
    // Every row hidden: the CSV still holds both records.
    answers.fill = [](QDialog& d) {
        auto& x = dynamic_cast<frmAuditFilterDialog&>(d);
        x.chkFilterEnabled->setChecked(true);
        x.conditions.chkContentEnabled->setChecked(true);
        x.conditions.txtContentFilter->setText(QStringLiteral("nothing"));
        x.cmdOk->click();
    };
    w->EditFilter();
    EXPECT_TRUE(w->sprAuditViewer()->RowHidden(1) && w->sprAuditViewer()->RowHidden(2));

    answer = tmp.path(QStringLiteral("group"));
    w->tlbMain_ButtonClick(QStringLiteral("csv"));
    const QString path = answer + QStringLiteral(".csv");
    ASSERT_EQ(opened, QStringList{path});
    ASSERT_EQ(answers.messages, QStringList{Common::GetLangText(563)});
    EXPECT_TRUE(requests.value(0).contains(QStringLiteral("*.csv")));
    QString header;
    for (int n : {77, 700, 701, 710, 713, 714, 715})
        header += u',' + clsCsvWriter::Field(Common::GetLangText(n));
    const QByteArray expected = (header + QStringLiteral("\r\n"
                                                         "1,2024/05/01 12:00:01,\"Setting, changed\",山田,A.ZTA,'=1+1,-5,\"say \"\"hi\"\"\"\r\n"
                                                         "2,2024/05/01 12:00:02,Login,,,CH1,'@SUM(A1),'a\tb\r\n"))
                                    .toUtf8();
    EXPECT_EQ(testutil::readFile(path), expected);

    // An empty group gives the header line only.
    table.clear();
    opened.clear();
    answers.messages.clear();
    answer = tmp.path(QStringLiteral("empty.csv"));
    w->ExportCsv();
    EXPECT_EQ(testutil::readFile(answer), (header + QStringLiteral("\r\n")).toUtf8());
    // A cancelled dialog writes nothing and says nothing.
    answers.messages.clear();
    opened.clear();
    answer.clear();
    w->ExportCsv();
    EXPECT_TRUE(answers.messages.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    // A target that cannot be written: the warning names it, no success, nothing opened.
    answer = tmp.path(QStringLiteral("no/such/folder/x.csv"));
    w->ExportCsv();
    ASSERT_EQ(answers.messages.size(), 1);
    // The file, text 562 and the system's reason, one a line.
    const QStringList lines = answers.messages[0].split(u'\n');
    ASSERT_EQ(lines.size(), 3) << answers.messages[0].toStdString();
    EXPECT_EQ(lines[0], answer);
    EXPECT_EQ(lines[1], Common::GetLangText(562));
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    w->close();
}

TEST(CsvField, TheFieldRule)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},       {"", ""},
        {"-5", "-5"},             {"+1.5", "+1.5"},
        {"-1,5", "\"-1,5\""},     {"=1+1", "'=1+1"},
        {"-x", "'-x"},            {"@A1", "'@A1"},
        {"a\tb", "'a\tb"},        {"a\rb", "\"'a\rb\""},
        {"a\nb", "\"a\nb\""},     {"a,b", "\"a,b\""},
        {"q\"q", "\"q\"\"q\""},   {"=a,b", "\"'=a,b\""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(clsCsvWriter::Field(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(CsvWriter, AFailedTargetStaysAsItWas)
{
    testutil::TempDir tmp;
    const QString path = tmp.path(QStringLiteral("kept.csv"));
    testutil::writeFile(path, QByteArray("old\r\n"));
    {
        // An export that never completes leaves the old file.
        clsCsvWriter w;
        ASSERT_TRUE(w.OpenFile(path));
        w.AppendText(QStringLiteral("new"));
    }
    EXPECT_EQ(testutil::readFile(path), QByteArray("old\r\n"));
    clsCsvWriter w;
    ASSERT_TRUE(w.OpenFile(path));
    w.AppendText(QStringLiteral("new"));
    EXPECT_TRUE(w.CloseFile());
    EXPECT_EQ(testutil::readFile(path), QByteArray("new\r\n"));
    EXPECT_FALSE(w.IsOpen());

    // A full disk: the group file keeps its earlier contents and the reason comes back.
    {
        testutil::FullDisk noRoom(2);
        QString why;
        AuditRecord r;
        r.DateTime = QStringLiteral("2024/05/01 12:00:00");
        EXPECT_FALSE(auditexport::WriteAuditGroupCsv(path, {r}, {QStringLiteral("No.")}, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(testutil::readFile(path), QByteArray("new\r\n"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.csv")});
}

TEST_F(AuditGroup, TheWorkbookHoldsTheGridsTextsAsStrings)
{
    Answers answers;
    auto& table = G.AuditGroupRecords[4];
    for (int i = 0; i < 3; ++i) {
        AuditRecord r;
        r.DateTime = QStringLiteral("2024/05/01 12:00:0%1").arg(i);
        r.EventText = i == 1 ? QStringLiteral("=1+1") : QStringLiteral("Login");
        r.UserName = i == 2 ? QString() : QStringLiteral("ユーザー%1").arg(i);
        r.BeforeValue = QStringLiteral("12");
        r.EventCode = 16;
        r.ChannelNo = 3;
        r.AlarmNo = 2;
        table.push_back(r);
    }
    auto* w = new frmAuditTrailGroup;
    w->SetGroupNo(4);
    w->show();
    settle();
    w->sprAuditViewer()->SetRowHidden(2, true);
    answer = tmp.path(QStringLiteral("book"));
    w->tlbMain_ButtonClick(QStringLiteral("Excel"));
    const QString path = answer + QStringLiteral(".xlsx");
    EXPECT_TRUE(requests.value(0).contains(QStringLiteral("xlsx")));
    ASSERT_EQ(opened, QStringList{path});
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, openpyxl\n"
                             "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                             "for row in ws.iter_rows():\n"
                             "    print('|'.join('' if c.value is None else '%s:%s' % (c.data_type, c.value) for c in row))\n"),
              path});
    ASSERT_TRUE(py.waitForFinished(60000));
    const QStringList rows = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 4) << qPrintable(QString::fromUtf8(py.readAllStandardError()));
    QStringList head;
    for (int n : {77, 700, 701, 710, 713, 714, 715})
        head << QStringLiteral("s:") + Common::GetLangText(n);
    EXPECT_EQ(rows[0], head.join(u'|'));
    EXPECT_EQ(rows[2], QStringLiteral("s:2024/05/01 12:00:01|s:=1+1|s:ユーザー1||s:CH3-AL2|s:12|")) << "the hidden row, a formula kept as text";
    EXPECT_TRUE(rows[3].contains(QStringLiteral("s:---"))) << qPrintable(rows[3]);
    for (const QString& r : rows)
        EXPECT_EQ(r.split(u'|').size(), 7);

    // A target that cannot be written (no such folder, a full disk): the file, the failure text
    // and the system's reason, as every writer says it; nothing opened, the old file kept.
    testutil::SmallDisk disk(256);
    bool diskOk = disk.ok();
    if (diskOk) {
        testutil::writeFile(disk.path("full.xlsx"), "OLD");
        diskOk = disk.fill();
    }
    const struct {
        QString target, reason;
    } failures[] = {
        {tmp.path(QStringLiteral("no/folder/book.xlsx")), QString()},
        {diskOk ? disk.path(QStringLiteral("full.xlsx")) : QString(), QString::fromLocal8Bit(std::strerror(ENOSPC))},
    };
    for (const auto& f : failures) {
        if (f.target.isEmpty())
            continue; // no small disk can be mounted here
        opened.clear();
        answers.messages.clear();
        answer = f.target;
        w->ExportExcel();
        ASSERT_EQ(answers.messages.size(), 1);
        const QStringList lines = answers.messages[0].split(u'\n');
        ASSERT_EQ(lines.size(), 3) << "the box shows CR LF as one break: " << answers.messages[0].toStdString();
        EXPECT_EQ(lines[0], answer);
        EXPECT_EQ(lines[1], Common::GetLangText(562));
        if (f.reason.isEmpty())
            EXPECT_FALSE(lines[2].isEmpty());
        else
            EXPECT_EQ(lines[2], f.reason);
        EXPECT_TRUE(opened.isEmpty());
    }
    if (diskOk) {
        EXPECT_EQ(testutil::readFile(disk.path("full.xlsx")), QByteArray("OLD"));
    }

    // Written on a desktop that has no program for workbooks: the user is told where the file is.
    platform::setDesktopOpener([this](const QString& p) {
        opened << p;
        return false;
    });
    answers.messages.clear();
    answer = tmp.path(QStringLiteral("unopened.xlsx"));
    w->ExportExcel();
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages[0], Common::GetLangText(1969) + u'\n' + QDir::toNativeSeparators(answer));
    EXPECT_FALSE(Common::GetLangText(1969).isEmpty());
    EXPECT_EQ(opened, QStringList{answer});
    EXPECT_TRUE(QFile::exists(answer));
    w->close();
}

// The PDF of a filtered group over two files: the hidden rows keep their place without text,
// and the last page lists both files.
TEST_F(AuditGroup, ThePrintoutLeavesHiddenRowsBlankAndListsTheFiles)
{
    Answers answers;
    frmAuditTrailGroup* w =
        printableGroup({zta(QStringLiteral("a.ZTA"), {"ann", "", "amy"}, 1), zta(QStringLiteral("b.ZTA"), {"bob"}, 10)});
    ASSERT_NE(w, nullptr);

    // The y of a word on page 1 of the group's PDF.
    auto printed = [&](const QString& name) {
        answer = tmp.path(name);
        w->Button(QStringLiteral("pdf"))->trigger();
        return testutil::pdfWords(answer);
    };
    auto yOf = [](const std::vector<testutil::PdfWord>& words, const QString& text) {
        for (const auto& x : words)
            if (x.page == 1 && x.text == text)
                return x.yMin;
        return -1.0;
    };
    const auto all = printed(QStringLiteral("all.pdf"));
    ASSERT_GT(yOf(all, QStringLiteral("bob")), 0);
    ASSERT_GT(yOf(all, QStringLiteral("ann")), 0);

    answers.fill = usersWithB;
    w->tlbMain_ButtonClick(QStringLiteral("filter"));
    const auto some = printed(QStringLiteral("some.pdf"));
    EXPECT_EQ(yOf(some, QStringLiteral("ann")), -1.0);
    EXPECT_EQ(yOf(some, QStringLiteral("amy")), -1.0);
    EXPECT_NEAR(yOf(some, QStringLiteral("bob")), yOf(all, QStringLiteral("bob")), 0.5) << "the hidden rows keep their band";

    // The seven columns take two pages; the file list follows them.
    const int pages = testutil::pdfInfo(answer).pages;
    ASSERT_EQ(pages, 3) << testutil::pdfText(answer).toStdString();
    const QString list = testutil::pdfText(answer, pages, pages);
    EXPECT_TRUE(list.contains(Common::GetLangText(990))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("a.ZTA")));
    EXPECT_TRUE(list.contains(QStringLiteral("b.ZTA")));
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    w->close();
    platform::resetPrinters();
}

// Thirty records whose After values differ only in their last digit and whose Before texts are
// longer than their column: the PDF prints every After value whole, as the screen shows it,
// and the Before texts end in "…" where the paper cuts them, never cut without a mark.
TEST_F(AuditGroup, ThePrintoutKeepsEveryTextTheScreenShowsWholeAndMarksACut)
{
    Answers answers;
    gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V, 4);
    p.setStart(2024, 5, 1, 12, 0, 0);
    const QString before = QStringLiteral("Settings-file-with-a-long-name-") + QString(33, QLatin1Char('x'));
    ASSERT_EQ(before.size(), 64);
    QStringList afters;
    for (int i = 0; i < 30; ++i) {
        gen::AuditPlan a = event(63, i + 1, QStringLiteral("ann"));
        a.text1 = before;
        a.shortText = QStringLiteral("S%1").arg(i, 15, 10, QLatin1Char('0'));
        afters << a.shortText;
        p.audits.push_back(a);
    }
    const QString path = tmp.path(QStringLiteral("long.ZTA"));
    ASSERT_TRUE(gen::writeZtf(path, p));
    frmAuditTrailGroup* w = printableGroup({path});
    ASSERT_NE(w, nullptr);
    for (int r = 1; r <= 30; ++r)
        ASSERT_TRUE(w->findChild<platform::GridView*>()->TextShownWhole(7, r)) << "the screen shows " << r << " whole";

    answer = tmp.path(QStringLiteral("long.pdf"));
    w->Button(QStringLiteral("pdf"))->trigger();
    QSet<QString> printedAfters;
    int cutBefores = 0;
    for (const testutil::PdfWord& word : testutil::pdfWords(answer)) {
        if (word.text.startsWith(QStringLiteral("S0000")))
            printedAfters.insert(word.text);
        if (word.text.startsWith(QStringLiteral("Settings-file"))) {
            ++cutBefores;
            EXPECT_TRUE(word.text == before || (word.text.endsWith(QChar(0x2026)) && before.startsWith(word.text.chopped(1))))
                << "a cut without its mark: " << word.text.toStdString();
        }
    }
    EXPECT_EQ(printedAfters, QSet<QString>(afters.cbegin(), afters.cend()));
    EXPECT_EQ(cutBefores, 30);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    w->close();
    platform::resetPrinters();
}

namespace {

// The group window's works that let events run, by toolbar key, and the file each writes.
struct Output {
    const char* key;
    const char* name;
};
constexpr Output kOutputs[] = {{"pdf", "group.pdf"}, {"csv", "group.csv"}, {"Excel", "group.xlsx"}};

// What the event loop does next: the posted events, then the deletions they posted.
void likeTheLoop()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The progress window up in front of `w`, if any.
frmSplash* progressOf(QWidget* w)
{
    if (w)
        for (frmSplash* s : w->findChildren<frmSplash*>())
            if (s->isVisible())
                return s;
    return nullptr;
}

// What a user reads of an output: a PDF's text, a CSV's bytes, a workbook's cells.
QString readBack(const QString& path)
{
    if (path.endsWith(QLatin1String(".pdf")))
        return testutil::pdfText(path);
    if (path.endsWith(QLatin1String(".xlsx")))
        return testsupport::python(QStringLiteral("import sys, openpyxl\n"
                                                  "for row in openpyxl.load_workbook(sys.argv[1]).worksheets[0].iter_rows():\n"
                                                  "    print('|'.join('' if c.value is None else str(c.value) for c in row))\n"),
                                   {path});
    return QString::fromUtf8(testutil::readFile(path));
}

} // namespace

// The print (PDF), CSV and workbook of a group let events run while they work: the busy pointer
// and the progress window with its Cancel stand in front of the group window at every pump and
// the bar moves. The commands that change or read the group's table, fired from inside the
// work's pump, wait or are refused with the busy tip: the main window's audit command and a
// second start's audit file open their groups once the work has ended, the filter, the find and
// the output's own button are refused, and the window's close is carried out after the work.
// The file is the same as the one a run left alone wrote.
TEST_F(AuditGroup, OutputsShowTheirProgressAndKeepTheGroupsTableWhileEventsRun)
{
    const auto restore = qScopeGuard([] {
        platform::setEventPumpHook({});
        platform::setClock({});
    });
    // The printout's header shows the time of the print: both runs print at the same time.
    platform::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 30)); });
    QDir().mkpath(tmp.path(QStringLiteral("second")));
    QDir().mkpath(tmp.path(QStringLiteral("third")));
    const QString second = zta(QStringLiteral("second/second.ZTA"), {"bob1", "bob2"}, 1);
    const QString third = zta(QStringLiteral("third/third.ZTA"), {"cy1"}, 1);
    for (const Output& o : kOutputs) {
        SCOPED_TRACE(o.key);
        freshSession();
        ChooserAnswers user;
        user.pick = second;
        frmAuditTrailGroup* w = workGroup();
        ASSERT_NE(w, nullptr);
        frmMain* m = frmMain::Instance();
        const QString target = tmp.path(QString::fromLatin1(o.name));
        answer = target;

        struct Seen {
            bool busyPointer, progress, cancel, inFront;
            int bar;
        };
        std::vector<Seen> seen;
        platform::setEventPumpHook([&] {
            likeTheLoop();
            const frmSplash* s = progressOf(w);
            const QCursor* c = QApplication::overrideCursor();
            seen.push_back({c && c->shape() == Qt::WaitCursor, s != nullptr, s && s->Command1->isVisible(),
                            s && s->parentWidget() == w, s ? s->ProgressBar1->value() : -1});
        });
        w->Button(QString::fromLatin1(o.key))->trigger();
        platform::setEventPumpHook({});
        ASSERT_GE(seen.size(), 2u) << "events run while it works";
        for (const Seen& x : seen) {
            EXPECT_TRUE(x.busyPointer);
            EXPECT_TRUE(x.progress && x.cancel && x.inFront);
        }
        EXPECT_EQ(seen.front().bar, 0);
        EXPECT_GT(seen.back().bar, 0) << "the bar moves between the pumps";
        EXPECT_EQ(progressOf(w), nullptr) << "the progress window goes with the work";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        const QString alone = readBack(target);
        ASSERT_FALSE(alone.isEmpty());
        ASSERT_TRUE(QFile::remove(target));

        w->tlbMain_ButtonClick(QStringLiteral("search"));
        auto* find = dynamic_cast<frmAuditSearchDialogGroup*>(w->FindDialog());
        ASSERT_NE(find, nullptr);
        find->conditions.chkUserNameEnabled->setChecked(true);
        find->conditions.txtUserNameFilter->setText(QStringLiteral("u050"));
        const int selected = w->sprAuditViewer()->SelBlockRow();
        testutil::writeFile(auditHandOffFile(), "FileCount=1\r\nNAME=" + third.toUtf8() + "\r\n");
        const QPointer<frmAuditTrailGroup> held(w);
        QStringList tips;
        int pumps = 0;
        platform::setEventPumpHook([&] {
            likeTheLoop();
            if (++pumps != 2)
                return;
            const auto tip = [&] {
                tips << (QToolTip::isVisible() ? QToolTip::text() : QString());
                QToolTip::hideText();
            };
            m->Buttons[3].action->trigger();
            tip();
            m->timDoubleClick_Timer();
            w->Button(QStringLiteral("filter"))->trigger();
            tip();
            find->cmdNextSearch->click();
            tip();
            w->Button(QString::fromLatin1(o.key))->trigger();
            tip();
            w->close();
            likeTheLoop();
            EXPECT_TRUE(held) << "the window goes only after its work";
            EXPECT_TRUE(user.seen.isEmpty()) << "no audit open inside the work";
        });
        w->Button(QString::fromLatin1(o.key))->trigger();
        platform::setEventPumpHook({});
        ASSERT_GE(pumps, 2);
        // Nothing was loaded inside the work (a hand-off's load and its boxes would halt it).
        for (int g = 2; g <= kWindowCount; ++g)
            EXPECT_TRUE(G.AuditGroupRecords[g].empty() && !MainSUB::AuditWindows[g]) << "an open inside the work: " << g;
        EXPECT_EQ(tips, QStringList({Common::GetLangText(3331)}) + QStringList(3, Common::GetLangText(3330)));
        EXPECT_FALSE(Common::GetLangText(3330).isEmpty() || Common::GetLangText(3331).isEmpty());
        EXPECT_EQ(readBack(target), alone) << "the file differs from the run left alone";
        ASSERT_TRUE(held);
        EXPECT_EQ(w->sprAuditViewer()->SelBlockRow(), selected) << "the find waited";
        for (int r = 1; r <= w->sprAuditViewer()->grid()->MaxRows(); ++r)
            ASSERT_FALSE(w->sprAuditViewer()->RowHidden(r)) << "no filter applied: " << r;

        // Then the close, the command's choosers and both opens, each group its own file.
        QStringList shown;
        (void)testsupport::stepUntil(
            [&] {
                shown.clear();
                for (int g = 1; g <= kWindowCount; ++g)
                    if (frmAuditTrailGroup* x = group(g); x && x->FileProperties().size() == 1)
                        shown << x->FileProperties().front()->DataFileName;
                return shown.size() >= 2;
            },
            [m] { m->timDoubleClick_Timer(); });
        EXPECT_TRUE(held.isNull()) << "the close is carried out once the work has ended";
        shown.sort();
        EXPECT_EQ(shown, QStringList({"second.ZTA", "third.ZTA"}));
        EXPECT_EQ(user.seen, QStringList({"group", "files"}));
        const int done = QString::fromLatin1(o.key) == QLatin1String("csv") ? 2 : 0;
        EXPECT_EQ(user.messages, QStringList(done, Common::GetLangText(563)));
    }
}

// A stop, by Cancel in the progress window or by the program's end (the main window closed),
// fired from inside the work's pump after its first sheet or block: the work ends there and
// leaves the file that stood at the target, no other file beside it, and no box. After Cancel
// the window stays; after the program's end every window goes.
TEST_F(AuditGroup, AStoppedOutputLeavesTheFileThatStoodThere)
{
    const auto restore = qScopeGuard([] { platform::setEventPumpHook({}); });
    enum class Stop { Cancel, ProgramEnd };
    for (const Output& o : kOutputs)
        for (const Stop stop : {Stop::Cancel, Stop::ProgramEnd}) {
            SCOPED_TRACE(std::string(o.key) + (stop == Stop::Cancel ? ", Cancel" : ", the program's end"));
            freshSession();
            Answers answers;
            const QPointer<frmAuditTrailGroup> w = workGroup();
            ASSERT_TRUE(w);
            const QPointer<frmMain> main = frmMain::Instance();
            const QString name = QString::fromLatin1(o.name);
            const QString folder = tmp.path(QStringLiteral("out"));
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            answer = folder + QLatin1Char('/') + name;
            testutil::writeFile(answer, "OLD");
            int pumps = 0;
            platform::setEventPumpHook([&] {
                likeTheLoop();
                if (++pumps != 2)
                    return;
                if (stop == Stop::Cancel) {
                    frmSplash* s = progressOf(w);
                    ASSERT_NE(s, nullptr);
                    s->Command1->click();
                } else {
                    main->close();
                }
            });
            w->Button(QString::fromLatin1(o.key))->trigger();
            platform::setEventPumpHook({});
            EXPECT_EQ(pumps, 2) << "the work stops at the step that saw the stop";
            if (stop == Stop::ProgramEnd)
                (void)QTest::qWaitFor([&] { return !(main || w); }, testsupport::kWaitMs);
            EXPECT_EQ(testutil::readFile(answer), QByteArray("OLD"));
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name}) << "a half file beside it";
            EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            if (stop == Stop::Cancel) {
                ASSERT_TRUE(w);
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(progressOf(w), nullptr);
                continue;
            }
            EXPECT_TRUE(main.isNull()) << "the program's end waits for no box";
            EXPECT_TRUE(w.isNull());
            for (int g = 1; g <= kWindowCount; ++g)
                EXPECT_TRUE(MainSUB::AuditWindows[g].isNull()) << g;
        }
}


// The group's workbook goes on moving its bar while it is packed after its rows (while its
// archive stands beside the target), on the one scale that never goes back (a test's pump period
// of 0 makes every step of the packing a pump); Cancel clicked during the packing stops it at that
// pump and leaves the file that stood at the target.
TEST_F(AuditGroup, TheWorkbooksBarMovesWhileItIsPacked)
{
    const auto restore = qScopeGuard([] {
        platform::setEventPumpHook({});
        platform::setEventPumpPeriod(std::nullopt);
    });
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    Answers answers;
    QStringList users;
    for (int i = 0; i < 2100; ++i)
        users << QStringLiteral("u%1").arg(i, 4, 10, QLatin1Char('0'));
    frmAuditTrailGroup* w = printableGroup({zta(QStringLiteral("long.ZTA"), users, 1)});
    ASSERT_NE(w, nullptr);
    const QString folder = tmp.path(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QString target = folder + QStringLiteral("/group.xlsx");
    answer = target;
    const auto packing = [&folder] {
        return !QDir(folder).entryList({QStringLiteral(".workbook-*")}, QDir::Files | QDir::Hidden).isEmpty();
    };
    std::vector<int> bars; // the bar at every pump
    std::set<int> packed;  // and those while the workbook was packed
    platform::setEventPumpHook([&] {
        likeTheLoop();
        if (const frmSplash* s = progressOf(w)) {
            bars.push_back(s->ProgressBar1->value());
            if (packing())
                packed.insert(bars.back());
        }
    });
    w->Button(QStringLiteral("Excel"))->trigger();
    platform::setEventPumpHook({});
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end())) << "the bar went back";
    EXPECT_GE(packed.size(), 3u) << "the bar stood still while the workbook was packed";
    EXPECT_EQ(bars.back(), 100);
    EXPECT_TRUE(readBack(target).contains(QStringLiteral("u2099"))) << "the last row is in the workbook";

    testutil::writeFile(target, "OLD");
    int at = 0, after = -1; // the pumps of the packing, and those after Cancel
    platform::setEventPumpHook([&] {
        likeTheLoop();
        if (after >= 0) {
            ++after;
            return;
        }
        frmSplash* s = progressOf(w);
        if (s && packing() && ++at == 2) {
            s->Command1->click();
            after = 0;
        }
    });
    w->Button(QStringLiteral("Excel"))->trigger();
    platform::setEventPumpHook({});
    EXPECT_EQ(at, 2);
    EXPECT_GE(after, 0);
    EXPECT_LE(after, 1) << "the packing went on after Cancel";
    EXPECT_EQ(testutil::readFile(target), QByteArray("OLD"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"group.xlsx"});
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    EXPECT_EQ(progressOf(w), nullptr);
    EXPECT_TRUE(w->isVisible());
}

// The group's print on the printer lets events run: another window's print settings confirmed
// meanwhile (which puts a new current printer in place of the one the print started on) leave
// the print to end on its own printer, its printout the one a run left alone prints.
TEST_F(AuditGroup, AnotherWindowsPrintSettingsDuringThePrintLeaveItWhole)
{
    const auto restore = qScopeGuard([] {
        platform::setEventPumpHook({});
        platform::setEventPumpPeriod(std::nullopt);
        platform::setClock({});
    });
    platform::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 30)); });
    // Every sheet lets events run, however fast the machine prints it.
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    Answers answers;
    answers.fill = [](QDialog& d) {
        if (auto* s = dynamic_cast<SPRDprint*>(&d))
            s->Command1->click();
    };
    frmAuditTrailGroup* w = workGroup();
    ASSERT_NE(w, nullptr);
    const QString printed = tmp.path(QStringLiteral("Laser.pdf"));
    w->Button(QStringLiteral("print"))->trigger();
    const QString alone = readBack(printed);
    ASSERT_FALSE(alone.isEmpty());
    ASSERT_TRUE(QFile::remove(printed));

    int pumps = 0;
    platform::setEventPumpHook([&] {
        likeTheLoop();
        if (++pumps == 2) {
            clsPrinter other; // another list window's print settings, OK'd
            other.ShowPrintSettingDialog(nullptr);
        }
    });
    w->Button(QStringLiteral("print"))->trigger();
    platform::setEventPumpHook({});
    EXPECT_GE(pumps, 3) << "the print went on after the settings";
    EXPECT_EQ(readBack(printed), alone);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
}

// A long group's print and PDF lay out their pages before the first sheet, reading every row
// for each column they measure: that counts as work, so the bar moves, on one scale, from the
// layout's first block of rows to the last sheet and never goes back; Cancel during the layout
// stops the run there and leaves the file that stood at the target.
TEST_F(AuditGroup, TheBarMovesWhileThePagesAreLaidOut)
{
    const auto restore = qScopeGuard([] {
        platform::setEventPumpHook({});
        platform::setEventPumpPeriod(std::nullopt);
    });
    // Every step lets events run, however fast the machine works: the pumps count the steps.
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    Answers answers;
    QStringList users;
    for (int i = 0; i < 2100; ++i)
        users << QStringLiteral("u%1").arg(i, 4, 10, QLatin1Char('0'));
    frmAuditTrailGroup* w = printableGroup({zta(QStringLiteral("long.ZTA"), users, 1)});
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* key;
        const char* file; // the printer's file, or the PDF asked for
    };
    for (const Case& o : {Case{"print", "Laser.pdf"}, Case{"pdf", "group.pdf"}}) {
        SCOPED_TRACE(o.key);
        const QString target = tmp.path(QString::fromLatin1(o.file));
        answer = target;
        std::vector<int> bars; // the bar at every pump
        platform::setEventPumpHook([&] {
            likeTheLoop();
            const frmSplash* s = progressOf(w);
            bars.push_back(s ? s->ProgressBar1->value() : -1);
        });
        w->Button(QString::fromLatin1(o.key))->trigger();
        platform::setEventPumpHook({});
        EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
        const int sheets = testutil::pdfInfo(target).pages;
        ASSERT_GT(sheets, 1);
        // The first pump shows the progress; the last `sheets` follow the sheets; those between
        // them the layout's steps.
        ASSERT_GE(bars.size(), size_t(sheets) + 4) << "the layout lets events run";
        const std::vector<int> layout(bars.begin() + 1, bars.end() - sheets);
        EXPECT_EQ(bars.front(), 0);
        EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end())) << "the bar went back";
        EXPECT_GE(std::set<int>(layout.begin(), layout.end()).size(), 3u) << "the bar stood still while the pages were laid out";
        EXPECT_GT(layout.back(), 0);
        EXPECT_EQ(bars.back(), 100);

        // Cancel at the layout's second step: nothing is printed, the older file stays.
        testutil::writeFile(target, "OLD");
        int pumps = 0;
        platform::setEventPumpHook([&] {
            likeTheLoop();
            if (++pumps != 3)
                return;
            frmSplash* s = progressOf(w);
            ASSERT_NE(s, nullptr);
            s->Command1->click();
        });
        w->Button(QString::fromLatin1(o.key))->trigger();
        platform::setEventPumpHook({});
        EXPECT_EQ(pumps, 3) << "the layout stops at the step that saw Cancel";
        EXPECT_EQ(testutil::readFile(target), QByteArray("OLD"));
        EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
        EXPECT_EQ(progressOf(w), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(w->isVisible());
    }
}
