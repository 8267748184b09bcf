// The alarm summary and audit trail windows of a trend window, opened by file commands 15 and
// 14 as the program wires them, on generated ZTF files with alarms and audit records: filling
// through the filter, the toolbar's states and descriptions, the find dialog kept, details by
// row under a filter, two trend windows, and the printouts read back from PDFs.
#include "tests/support/registeredwindows.h"
#include "tests/support/fakeprinters.h"

#include "alarmaudit/detailrecords.h"
#include "alarmaudit/ui/detaildialogs.h"
#include "alarmaudit/ui/filterdialogs.h"
#include "alarmaudit/ui/frmAlarmSummary.h"
#include "alarmaudit/ui/frmAuditTrail.h"
#include "alarmaudit/ui/searchdialogs.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/printsettings.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "platform/ui/printer/systemprinters.h"
#include "recorder/recorderenv.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztfgen.h"
#include "trend/window/ui/toolwindows.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QToolBar>
#include <algorithm>
#include <cmath>

using ScrollTM::TrendWindows;

namespace {

// The rows of both windows follow from the arguments. Alarms start ten seconds apart with channels
// alternating between 0 and 1, shown as CH 1 and CH 2, so six alarms put CH 1 on rows 1, 3 and 5.
// The audit records are one second apart, one per name in the order given.
gen::ZtfPlan plan(int minute, int alarms, const QStringList& users)
{
    gen::ZtfPlan s = gen::plantPlan(3, 60, {}, {}, minute);
    for (int i = 0; i < alarms; ++i) {
        gen::AlarmSummaryPlan a;
        a.on = s.start + 10 * (i + 1);
        a.off = i == 1 ? 0 : a.on + 5; // the second alarm was never restored
        a.channel = uint8_t(i % 2);
        // Levels run 1, 2, 3, 4 and start again, so the first alarm reads AL1.
        a.level = 1 + i % 4;
        a.type = 1;
        s.alarms.push_back(a);
    }
    for (int i = 0; i < users.size(); ++i) {
        gen::AuditPlan e;
        e.time = s.start + 3 + i;
        // Code 10 with detail1 255 decodes to the text for all channels, so no channel has to be
        // chosen for these records.
        e.code = 10;
        e.detail1 = 255;
        e.user = users[i];
        e.number = i;
        s.audits.push_back(e);
    }
    return s;
}

// Column first, then row, as the grid itself takes them; row 0 holds the headings.
QString cell(platform::GridView* g, int col, int row)
{
    QString t;
    g->grid()->GetText(col, row, t);
    return t;
}

} // namespace

class ListWindowTest : public RegisteredWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, because the paths below are taken from its temporary folder.
        RegisteredWindowTest::SetUp();
        G.MsgShow = -1;
        // The one printer writes into Laser.pdf, which is how a test reads back what the print
        // command produced. It is in place before the print settings are initialised.
        testsupport::useOnePrinter(tmp.path(QStringLiteral("Laser.pdf")));
        etc::InitPrintSettings();
        // The answer is read when the dialog is asked for, so pdf may be assigned on the next
        // line.
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) { return QStringList{pdf}; });
        pdf = tmp.path(QStringLiteral("list.pdf"));
    }
    void TearDown() override
    {
        platform::resetPrinters();
        // The placement test registers factories that refer to its own locals, which are gone by
        // now, so the registry is emptied before the base class cleans up.
        ScrollTM::ToolWindows() = {};
        // Detail dialogs are top-level windows that can stay open after a test. They are closed
        // here so that the next test does not count them.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (dynamic_cast<frmDetailDialog*>(top))
                top->close();
        RegisteredWindowTest::TearDown();
    }
    QString file(const QString& name, const gen::ZtfPlan& s) { return writeZtfFile(name, s); }
    frmScrollTime& loaded(int w, const QStringList& files) { return loadActivated(w, files); }
    frmAlarmSummary* summary(frmScrollTime& f)
    {
        // The window's number is made current before the command runs, as it would be for a user
        // working in that window. A second call with the list still open gives the same window
        // back, and null means that no window of this type came up.
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(15);
        settle();
        return qobject_cast<frmAlarmSummary*>(f.AlarmSummaryWindow.data());
    }
    frmAuditTrail* audit(frmScrollTime& f)
    {
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(14);
        settle();
        return qobject_cast<frmAuditTrail*>(f.AuditTrailWindow.data());
    }
    // Runs the window's filter command; `set` fills the dialog, which answers OK.
    template <class Window, class Dialog>
    void filter(Window* w, const std::function<void(Dialog&)>& set)
    {
        // The dialog runs inside trigger(), so the handler is needed only for the length of this
        // call and the new filter is in force when it returns. A dialog of another type is left as
        // it is and its current result handed back.
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* f = dynamic_cast<Dialog*>(&d)) {
                set(*f);
                f->cmdOk->click();
            }
            return d.result();
        });
        w->Button(QStringLiteral("filter"))->trigger();
    }
    static bool enabled(auditui::ListWindow* w, const char* key) { return w->Button(QLatin1String(key))->isEnabled(); }

    QString pdf;
};

TEST_F(ListWindowTest, AlarmSummaryFillsThroughItsFilterAndKeepsItsFindDialog)
{
    frmScrollTime& f = loaded(1, {file(QStringLiteral("a.ztf"), plan(0, 3, {}))});
    frmAlarmSummary* w = summary(f);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), Common::GetLangText(750));
    EXPECT_EQ(w->parentWidget(), &f);
    platform::GridView* g = w->sprSummaryViewer();
    // Columns 1 to 4 hold the occurrence time, the restoration time, the channel and the alarm
    // kind.
    ASSERT_EQ(g->grid()->MaxRows(), 3);
    EXPECT_EQ(g->grid()->MaxCols(), 4);
    EXPECT_EQ(cell(g, 1, 0), Common::GetLangText(752));
    EXPECT_EQ(cell(g, 4, 0), Common::GetLangText(755));
    EXPECT_EQ(cell(g, 3, 1), QStringLiteral("CH 1"));
    EXPECT_EQ(cell(g, 3, 2), QStringLiteral("CH 2"));
    EXPECT_FALSE(cell(g, 1, 2).isEmpty());
    EXPECT_TRUE(cell(g, 2, 2).isEmpty()); // never restored
    EXPECT_FALSE(cell(g, 2, 1).isEmpty());
    EXPECT_TRUE(cell(g, 4, 1).startsWith(QStringLiteral("AL1 ")));
    // The space above the grid belongs to the toolbar and the description line.
    EXPECT_GE(g->y(), platform::twipsToPixels(1080));
    for (const char* key : {"config", "print", "pdf", "filter", "search", "help"})
        EXPECT_TRUE(enabled(w, key)) << key;
    // The window opens wide enough for every column, so no header is cut ("Kind" showed as "K").
    for (int c = 0; c < 4; ++c)
        EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width()) << c;

    // The description of each button, and none over the free area.
    const int texts[] = {384, 386, 702, 801, 805, 390};
    // The texts stand in the order of ListWindow::kKeys, so the same index picks the button and
    // its expected text. The geometry is relative to the toolbar, as ShowButtonDescription
    // expects.
    for (int i = 0; i < 6; ++i) {
        const QRect r = w->tlbMain->widgetForAction(w->Button(QLatin1String(auditui::ListWindow::kKeys[size_t(i)])))->geometry();
        w->ShowButtonDescription(r.center().x(), r.center().y());
        EXPECT_EQ(w->lblDescription->text(), Common::GetLangText(texts[i])) << i;
    }
    // A move over a button reaches the button, then the toolbar and the window: the text stays.
    QWidget* pdfButton = w->tlbMain->widgetForAction(w->Button(QStringLiteral("pdf")));
    const QPointF inButton(pdfButton->width() / 2.0, pdfButton->height() / 2.0);
    QMouseEvent overButton(QEvent::MouseMove, inButton, pdfButton->mapToGlobal(inButton), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
    QApplication::sendEvent(pdfButton, &overButton);
    EXPECT_EQ(w->lblDescription->text(), Common::GetLangText(702));
    // Five pixels above the lower edge the pointer is away from the toolbar, and the move goes to
    // the window itself.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, w->height() - 5), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    EXPECT_TRUE(w->lblDescription->text().isEmpty());

    // A filter that rejects every row, then one that takes channel 2 only.
    filter<frmAlarmSummary, frmAlarmSummaryFilterDialog>(w, [](frmAlarmSummaryFilterDialog& d) {
        // The file has channels 1 and 2 only, so 9 leaves no rows.
        d.chkFilterEnabled->setChecked(true);
        d.conditions.chkChanelEnabled->setChecked(true);
        d.conditions.txtChanelFilter->setText(QStringLiteral("9"));
    });
    EXPECT_EQ(g->grid()->MaxRows(), 0);
    // These three work on rows and go grey when there are none. The filter command has to stay
    // enabled, or an over-strict filter could not be changed again.
    for (const char* key : {"config", "print", "pdf"})
        EXPECT_FALSE(enabled(w, key)) << key;
    for (const char* key : {"filter", "search", "help"})
        EXPECT_TRUE(enabled(w, key)) << key;
    // The two boxes ticked in the first call are not set again: the dialog comes up with the
    // conditions of the last OK. Kind and both times are switched off so that the channel alone
    // decides, and of CH 1, CH 2, CH 1 a single row remains.
    filter<frmAlarmSummary, frmAlarmSummaryFilterDialog>(w, [](frmAlarmSummaryFilterDialog& d) {
        d.conditions.txtChanelFilter->setText(QStringLiteral("2"));
        d.conditions.chkKindEnabled->setChecked(false);
        d.conditions.occurrence.check->setChecked(false);
        d.conditions.restoration.check->setChecked(false);
    });
    ASSERT_EQ(g->grid()->MaxRows(), 1);
    EXPECT_EQ(cell(g, 3, 1), QStringLiteral("CH 2"));
    EXPECT_TRUE(enabled(w, "print"));

    // The search command makes its dialog once; command 15 again keeps grid, filter and dialog.
    w->Button(QStringLiteral("search"))->trigger();
    QDialog* find = w->FindDialog();
    ASSERT_TRUE(find);
    EXPECT_EQ(summary(f), w);
    EXPECT_EQ(w->FindDialog(), find);
    EXPECT_EQ(g->grid()->MaxRows(), 1);
    EXPECT_TRUE(w->Filter().FilterEnabled());

    // Closed: the find dialog goes too and the trend window forgets the window.
    QPointer<QDialog> gone(find);
    w->close();
    // Deferred deletions wait for an event loop, which does not run here, so they are delivered by
    // hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(f.AlarmSummaryWindow);
}

namespace {

// Presses the find dialog's Find next `times` times; the row the grid's selection stands on after
// each press.
QList<int> findNext(platform::GridView* g, QPushButton* next, int times)
{
    QList<int> rows;
    for (int i = 0; i < times; ++i) {
        next->click();
        // A find selects one whole row; a selection over several rows is recorded as -1, which
        // matches no expected list.
        rows << (g->SelBlockRow() == g->SelBlockRow2() ? g->SelBlockRow() : -1);
    }
    return rows;
}

// The rows of column `col` whose text is `text`.
QList<int> rowsHolding(platform::GridView* g, int col, const QString& text)
{
    // The expected hits are read from the grid itself, independently of the search under test.
    QList<int> rows;
    for (int r = 1; r <= g->grid()->MaxRows(); ++r)
        if (cell(g, col, r) == text)
            rows << r;
    return rows;
}

} // namespace

// Find next walks on from the row it found last, down and up, wrapping at the ends; a row the
// user picks in between is where the next walk starts.
TEST_F(ListWindowTest, FindNextWalksOnFromTheRowFoundAndWraps)
{
    // Both lists are built to match on the same rows: six alarms put CH 1 on rows 1, 3 and 5, and
    // ann stands on the same three.
    frmScrollTime& f = loaded(1, {file(QStringLiteral("a.ztf"), plan(0, 6, {"ann", "bob", "ann", "cy", "ann"}))});
    frmAlarmSummary* s = summary(f);
    frmAuditTrail* a = audit(f);
    ASSERT_TRUE(s && a);

    // The find dialogs do not block their windows, so both are prepared here and stay open through
    // the loop below.
    s->Button(QStringLiteral("search"))->trigger();
    auto* alarms = dynamic_cast<frmAlarmSummarySearchDialog*>(s->FindDialog());
    ASSERT_TRUE(alarms);
    alarms->conditions.chkChanelEnabled->setChecked(true);
    alarms->conditions.txtChanelFilter->setText(QStringLiteral("1"));
    a->Button(QStringLiteral("search"))->trigger();
    auto* audits = dynamic_cast<frmAuditSearchDialog*>(a->FindDialog());
    ASSERT_TRUE(audits);
    audits->conditions.chkUserNameEnabled->setChecked(true);
    audits->conditions.txtUserNameFilter->setText(QStringLiteral("ann"));

    struct Case {
        const char* name;
        platform::GridView* grid;
        QPushButton* next;
        QRadioButton* up;
        QRadioButton* down;
        QList<int> hits;
    };
    const Case cases[] = {
        {"alarm summary", s->Grid(), alarms->cmdNextSearch, alarms->optUpwardSearch, alarms->optDownwardSearch,
         rowsHolding(s->Grid(), 3, QStringLiteral("CH 1"))},
        {"audit trail", a->Grid(), audits->cmdNextSearch, audits->optUpwardSearch, audits->optDownwardSearch,
         rowsHolding(a->Grid(), 3, QStringLiteral("ann"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.hits.size(), 3);
        // The expected order relies on the first hit being row 1: the first walk starts below that
        // row and reaches it only after wrapping.
        ASSERT_EQ(c.hits[0], 1);
        const int h1 = c.hits[0], h2 = c.hits[1], h3 = c.hits[2];
        // From the top (no row active): the hits below the first row, then round to the first.
        EXPECT_EQ(findNext(c.grid, c.next, 4), (QList<int>{h2, h3, h1, h2}));
        // The last press left the selection on row 3. Going up from there gives 1, wraps to 5 and
        // then reaches 3.
        c.up->setChecked(true);
        EXPECT_EQ(findNext(c.grid, c.next, 3), (QList<int>{h1, h3, h2}));
        // A row the user picks is where the walk goes on from.
        c.down->setChecked(true);
        // Row 4 is no hit itself. Going down from it finds row 5 and then wraps to row 1, whereas
        // a walk from the last hit, row 3, picked before that, would not tell the two starting
        // points apart.
        c.grid->SetActiveCell(1, h2 + 1);
        EXPECT_EQ(findNext(c.grid, c.next, 2), (QList<int>{h3, h1}));
    }
}

TEST_F(ListWindowTest, EmptyTablesGiveHeaderOnlyGridsWithoutPrintCommands)
{
    frmScrollTime& f = loaded(2, {file(QStringLiteral("quiet.ztf"), plan(0, 0, {}))});
    // The elements of a braced list are evaluated from left to right, so the summary is opened
    // before the audit trail.
    for (auditui::ListWindow* w : std::initializer_list<auditui::ListWindow*>{summary(f), audit(f)}) {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Grid()->grid()->MaxRows(), 0);
        EXPECT_FALSE(cell(w->Grid(), 1, 0).isEmpty());
        for (const char* key : {"config", "print", "pdf"})
            EXPECT_FALSE(enabled(w, key)) << key;
        for (const char* key : {"filter", "search", "help"})
            EXPECT_TRUE(enabled(w, key)) << key;
    }
    // Closing the trend window closes both.
    QPointer<QWidget> s = f.AlarmSummaryWindow, a = f.AuditTrailWindow;
    f.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s);
    EXPECT_FALSE(a);
}

TEST_F(ListWindowTest, AuditTrailDetailsFollowTheFilterAndItsOwnTrendWindow)
{
    // Each trend window gets its own file with a different number of records, so a list filled
    // from the wrong window shows at once in its row count.
    frmScrollTime& one = loaded(1, {file(QStringLiteral("one.ztf"), plan(0, 0, {"ann", "bob", "ann", "bob"}))});
    frmScrollTime& two = loaded(2, {file(QStringLiteral("two.ztf"), plan(10, 0, {"zed"}))});
    frmAuditTrail* a1 = audit(one);
    frmAuditTrail* a2 = audit(two);
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(a1->windowTitle(), Common::GetLangText(707));
    EXPECT_EQ(a1->Grid()->grid()->MaxRows(), 4);
    EXPECT_EQ(a2->Grid()->grid()->MaxRows(), 1);
    EXPECT_EQ(cell(a1->Grid(), 3, 0), Common::GetLangText(701));

    // Window 2 is current; window 1's trail filters its own records: bob's two.
    G.CurrentGroupNo = 2;
    // The current group number is 2 while window 1's filter runs, so a filter that went by the
    // current group would find no bob at all.
    filter<frmAuditTrail, frmAuditFilterDialog>(a1, [](frmAuditFilterDialog& d) {
        d.chkFilterEnabled->setChecked(true);
        d.conditions.chkContentEnabled->setChecked(false);
        d.conditions.chkUserNameEnabled->setChecked(true);
        d.conditions.txtUserNameFilter->setText(QStringLiteral("bob"));
        d.conditions.period.check->setChecked(false);
    });
    // Of ann, bob, ann, bob the second and fourth record pass, and they become grid rows 1 and 2.
    // The detail checks below depend on this shift between row and record.
    ASSERT_EQ(a1->Grid()->grid()->MaxRows(), 2);
    EXPECT_EQ(cell(a1->Grid(), 3, 2), QStringLiteral("bob"));

    // Collected afresh at each call, and by visibility, because a closed dialog may still exist
    // until its deletion is delivered.
    auto details = [] {
        std::vector<frmDetailDialog*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<frmDetailDialog*>(top); d && d->isVisible())
                out.push_back(d);
        return out;
    };
    // Header row: nothing. Row 2: the second accepted record, the fourth of the table.
    emit a1->Grid()->DblClick(1, 0);
    EXPECT_TRUE(details().empty());
    emit a1->Grid()->DblClick(1, 2);
    auto shown = details();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->windowTitle(), Common::GetLangText(716));
    EXPECT_EQ(shown[0]->parentWidget(), a1);
    // Windows is indexed by the window number, but the records count from 0, so index 3 is the
    // fourth record.
    const QString fourth = G.Windows[1].AuditRecords[3].DateTime;
    EXPECT_EQ(cell(shown[0]->sprDetailView, 1, 1), fourth);
    // Closed so that the next dialog is again the only one counted.
    shown[0]->close();

    // Enter with Shift opens nothing; plain Enter opens the selected row's record.
    a1->Grid()->SelectBlock(1, 1, 3, 1);
    QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QCoreApplication::sendEvent(a1->Grid(), &shiftEnter);
    EXPECT_TRUE(details().empty());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(a1->Grid(), &enter);
    shown = details();
    ASSERT_EQ(shown.size(), 1u);
    // Row 1 under the filter is the second record of the table, index 1.
    EXPECT_EQ(cell(shown[0]->sprDetailView, 1, 1), G.Windows[1].AuditRecords[1].DateTime);
}

TEST(AuditTrailDetail, LinesByEventCode)
{
    // All fields are filled, so the number of lines below depends on the event code alone.
    // BuildDetail needs no window, which is why this test does without the fixture.
    AuditRecord r;
    r.DateTime = QStringLiteral("2024/06/01 08:00:00");
    r.EventText = QStringLiteral("event");
    r.UserName = QStringLiteral("ann");
    r.FileName = QStringLiteral("set.zts");
    r.ChannelNo = 3;
    r.AlarmNo = 2;
    r.BeforeValue = QStringLiteral("1.0");
    r.AfterValue = QStringLiteral("2.0");
    r.EventCode = 999;
    // A code without a rule of its own gets just the three common lines.
    EXPECT_EQ(frmAuditTrail::BuildDetail(r)->count(), 3);
    r.EventCode = 16;
    auto d = frmAuditTrail::BuildDetail(r);
    ASSERT_EQ(d->count(), 7);
    EXPECT_EQ(d->Item(5)->content(), QStringLiteral("CH3-AL2"));
    EXPECT_EQ(d->Item(7)->content(), QStringLiteral("2.0"));
    const std::pair<int, int> counts[] = {{14, 4}, {62, 4}, {17, 6}, {84, 6}, {40, 4}, {46, 5}, {63, 7}, {137, 7}, {44, 3}};
    for (const auto& [code, n] : counts) {
        r.EventCode = code;
        EXPECT_EQ(frmAuditTrail::BuildDetail(r)->count(), n) << code;
    }
    // An input setting names the channel only, even though the record also holds alarm number 2.
    r.EventCode = 70;
    EXPECT_EQ(frmAuditTrail::BuildDetail(r)->Item(5)->content(), QStringLiteral("CH3"));
}

TEST_F(ListWindowTest, PrintoutsOfBothWindowsReadBack)
{
    frmScrollTime& f = loaded(1, {file(QStringLiteral("alpha.ztf"), plan(0, 3, {"ann", "bob"}))});
    frmAlarmSummary* s = summary(f);
    ASSERT_TRUE(s);
    // The file dialog handler from SetUp answers with the path in pdf, so the printout is complete
    // when trigger() returns.
    s->Button(QStringLiteral("pdf"))->trigger();
    QString text = testutil::pdfText(pdf);
    EXPECT_TRUE(text.contains(Common::GetLangText(750))) << text.toStdString();
    EXPECT_TRUE(text.contains(Common::GetLangText(752)));
    EXPECT_TRUE(text.contains(QStringLiteral("CH 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("alpha.ztf"))); // one file: named in the header line
    EXPECT_TRUE(text.contains(QStringLiteral("1/1")));
    EXPECT_EQ(testutil::pdfInfo(pdf).pages, 1);
    // Removed so that the last check of this test can prove that the print command went to the
    // printer and wrote no PDF of its own.
    QFile::remove(pdf);

    frmAuditTrail* a = audit(f);
    ASSERT_TRUE(a);
    a->Button(QStringLiteral("print"))->trigger();
    // The fake printer's output file takes the place of paper here.
    text = testutil::pdfText(tmp.path(QStringLiteral("Laser.pdf")));
    EXPECT_TRUE(text.contains(Common::GetLangText(707)));
    EXPECT_TRUE(text.contains(QStringLiteral("bob")));
    EXPECT_TRUE(text.contains(QStringLiteral("1/1")));
    EXPECT_FALSE(QFile::exists(pdf));
}

// 105 alarms: the printed rows are numbered 1 to 105 as the screen numbers them, every number
// whole (the row-number column is sized on the screen for the numbers it shows).
TEST_F(ListWindowTest, AHundredAndFiveAlarmsPrintTheirWholeRowNumbers)
{
    frmScrollTime& f = loaded(1, {file(QStringLiteral("many.ztf"), plan(0, 105, {}))});
    frmAlarmSummary* s = summary(f);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->Grid()->grid()->MaxRows(), 105);
    s->show();
    settle();
    // The picture is saved only when the environment variable names a folder; no check depends on
    // it.
    if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
        s->grab().save(dir + QStringLiteral("/alarm-summary-105.png"));
    s->Button(QStringLiteral("pdf"))->trigger();
    const int pages = testutil::pdfInfo(pdf).pages;
    // Several pages are needed, since the numbers must also continue correctly across page breaks.
    ASSERT_GE(pages, 3);
    const auto words = testutil::pdfWords(pdf);
    // The row numbers: the whole numbers left of the first column's title.
    const QString firstTitle = cell(s->Grid(), 1, 0).split(QRegularExpression(QStringLiteral("\\s+"))).first();
    QStringList numbers;
    for (int page = 1; page <= pages; ++page) {
        // Each page repeats the headings, so the left edge of the first title is looked up page by
        // page. If it is not found the value stays 0 and the assertion below stops the test.
        double column1 = 0;
        for (const auto& w : words)
            if (w.page == page && w.text == firstTitle)
                column1 = w.xMin;
        ASSERT_GT(column1, 0) << page;
        // Only words made of digits that end left of the first column count, which leaves out a
        // page mark such as 1/3. They are kept with their height on the page, since the order in
        // which words come out of a PDF need not be the reading order.
        std::vector<std::pair<double, QString>> found;
        for (const auto& w : words)
            if (w.page == page && w.xMax < column1 && QRegularExpression(QStringLiteral("^[0-9]+$")).match(w.text).hasMatch())
                found.emplace_back(w.yMin, w.text);
        // Sorting by the upper edge puts the numbers in row order from top to bottom.
        std::sort(found.begin(), found.end());
        for (const auto& [y, t] : found)
            numbers << t;
    }
    // Comparing the complete list catches a missing, repeated or cut number alike: 105 printed as
    // 10 would differ in the last place.
    QStringList expected;
    for (int r = 1; r <= 105; ++r)
        expected << QString::number(r);
    EXPECT_EQ(numbers, expected) << numbers.join(u' ').toStdString();
    if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so the one from an earlier run has to
        // go first.
        QFile::remove(dir + QStringLiteral("/alarm-summary-105.pdf"));
        QFile::copy(pdf, dir + QStringLiteral("/alarm-summary-105.pdf"));
    }
}

TEST_F(ListWindowTest, TwoFilesAddTheFileListSheet)
{
    frmScrollTime& f = loaded(3, {file(QStringLiteral("first.ztf"), plan(0, 2, {})),
                                  file(QStringLiteral("second.ztf"), plan(10, 2, {}))});
    frmAlarmSummary* s = summary(f);
    ASSERT_TRUE(s);
    // The rows of both files are in one grid, two from each.
    EXPECT_EQ(s->Grid()->grid()->MaxRows(), 4);
    // With more than one file the header line has no single name to show, so the names go to an
    // extra sheet.
    EXPECT_FALSE(s->Printer.PutFileName);
    s->Button(QStringLiteral("pdf"))->trigger();
    // One page for the four rows and one for the file list; the text below is taken from page 2
    // alone, so a name on page 1 would not count.
    EXPECT_EQ(testutil::pdfInfo(pdf).pages, 2);
    const QString list = testutil::pdfText(pdf, 2, 2);
    EXPECT_TRUE(list.contains(Common::GetLangText(990))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("first.ztf")));
    EXPECT_TRUE(list.contains(QStringLiteral("second.ztf")));
}

// Wherever the desktop puts a list window when it opens (here partly below and right of the
// screen), it comes up wholly on the screen; the trend window's other list windows alike.
TEST_F(ListWindowTest, ListWindowsOpenWhollyOnTheScreen)
{
    frmScrollTime& f = loaded(1, {file(QStringLiteral("place.ztf"), plan(0, 3, {"ann"}))});
    // The available geometry leaves out areas the desktop reserves, such as a task bar, so a
    // window hidden behind one would fail as well.
    const QRect screen = f.screen()->availableGeometry();
    ScrollTM::ToolWindowFactories& T = ScrollTM::ToolWindows();
    // Each window the registry makes is first put where it would hang over the screen's corner.
    auto offCorner = [screen](QWidget* w) {
        // A factory that made no window passes its null through, and the check for an opened
        // window reports it. For a real window only about 100 by 80 pixels are left on the screen.
        if (w)
            w->move(screen.right() - 100, screen.bottom() - 80);
        return w;
    };
    // These are copies of the registered factories. The wrappers below must call the copies,
    // because a call through T would reach the wrapper itself and recurse without end.
    const auto summaryOf = T.frmAlarmSummary, auditOf = T.frmAuditTrail;
    const auto dataListOf = T.DataListWindow, markersOf = T.MarkerView, commentsOf = T.CommentWindow;
    ASSERT_TRUE(summaryOf && auditOf && dataListOf && markersOf && commentsOf);
    T.frmAlarmSummary = [&](frmScrollTime& t) { return offCorner(summaryOf(t)); };
    T.frmAuditTrail = [&](frmScrollTime& t) { return offCorner(auditOf(t)); };
    // The first two factories take the trend window itself, while the remaining three take its
    // number.
    T.DataListWindow = [&](int w) { return offCorner(dataListOf(w)); };
    T.MarkerView = [&](int w) { return offCorner(markersOf(w)); };
    T.CommentWindow = [&](int w) { return offCorner(commentsOf(w)); };
    const std::pair<int, const char*> commands[] = {
        {15, "alarm summary"}, {14, "audit trail"}, {5, "data list"}, {6, "marker list"}, {10, "comment list"}};
    for (const auto& [command, what] : commands) {
        // The commands have no common way to hand back their window, so the new one is found by
        // comparing the visible top-level windows before and after. Windows from earlier rounds
        // stay open and are therefore in the set.
        QSet<QWidget*> before;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                before.insert(top);
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(int16_t(command));
        settle();
        QWidget* opened = nullptr;
        // Dialogs are left out, so a message box that came up could not be taken for the list
        // window.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before.contains(top) && top->isWindow() && !qobject_cast<QDialog*>(top))
                opened = top;
        ASSERT_NE(opened, nullptr) << what;
        // The frame geometry includes the title bar and borders, so these have to be on the screen
        // too and not just the client area.
        EXPECT_TRUE(screen.contains(opened->frameGeometry())) << what << " at " << opened->frameGeometry().x() << ','
                                                              << opened->frameGeometry().y() << ' '
                                                              << opened->width() << 'x' << opened->height();
    }
}
