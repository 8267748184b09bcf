// The filter dialogs, the find dialogs over a list grid, and the detail dialogs, offscreen.
#include "alarmaudit/ui/detaildialogs.h"
#include "alarmaudit/ui/filterdialogs.h"
#include "alarmaudit/ui/searchdialogs.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "tests/alarmaudit/eventfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// GoogleTest finds this printer through QString's own namespace, the global one, so it stands
// outside the unnamed namespace. Failed comparisons then show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct AuditDialogs : EventFixture {};

// Runs the modal dialog through the seam: `act` presses its buttons or closes it.
template <class D>
int showModal(D& dlg, const std::function<void(D&)>& act)
{
    // The handler takes the place of the modal loop while it is in scope: it shows the dialog,
    // runs `act` at once on the same object and hands back its result, so the test never waits for
    // a user.
    platform::ScopedModalHandler h([&](QDialog& d) {
        d.show();
        act(dlg);
        return d.result();
    });
    return platform::execModal(dlg);
}

TEST_F(AuditDialogs, FilterDialogCaptionsAndResults)
{
    frmAuditFilterDialog d;
    EXPECT_EQ(d.windowTitle(), Common::GetLangText(802));
    EXPECT_EQ(d.chkFilterEnabled->text(), Common::GetLangText(803));
    EXPECT_EQ(d.conditions.chkContentEnabled->text(), Common::GetLangText(700));
    EXPECT_EQ(d.conditions.chkUserNameEnabled->text(), Common::GetLangText(701));
    EXPECT_EQ(d.conditions.period.check->text(), Common::GetLangText(804));
    EXPECT_EQ(d.conditions.period.startLabel->text(), Common::GetLangText(820));
    EXPECT_EQ(d.conditions.period.endLabel->text(), Common::GetLangText(821));
    EXPECT_EQ(d.cmdOk->text(), Common::GetLangText(46));
    EXPECT_EQ(d.cmdCancel->text(), Common::GetLangText(47));
    // Looks the field up by its object name, which the shared period controls must therefore
    // carry.
    EXPECT_NE(d.findChild<QLineEdit*>(QStringLiteral("txtPeriodStartFilter")), nullptr);
    // Guards the comparisons above: with an empty language table both sides would be empty and
    // still agree.
    EXPECT_FALSE(Common::GetLangText(803).isEmpty());

    frmAlarmSummaryFilterDialog a;
    EXPECT_EQ(a.conditions.chkChanelEnabled->text(), Common::GetLangText(754));
    EXPECT_EQ(a.conditions.chkKindEnabled->text(), Common::GetLangText(755));
    EXPECT_EQ(a.conditions.occurrence.check->text(), Common::GetLangText(752));
    EXPECT_EQ(a.conditions.restoration.check->text(), Common::GetLangText(753));
    // No button has been pressed yet. 0 stays distinct from the 1 of OK and the 2 of Cancel or the
    // close box.
    EXPECT_EQ(a.DialogResult(), 0);
}

TEST_F(AuditDialogs, CancelAndTheCloseBoxGiveTwoOkGivesAnEqualNewFilter)
{
    // One filter serves the three dialogs below. It holds an unticked user test and a start time
    // that is no date, the values most easily lost on the way through the widgets.
    clsAuditFilter current;
    current.SetContentFilter(QStringLiteral("Log"));
    current.SetUserNameEnabled(QStringLiteral("False"));
    current.SetStartTimeFilter(QStringLiteral("not a date")); // kept as typed
    {
        frmAuditFilterDialog d;
        d.RestoreProperty(current);
        d.conditions.txtContentFilter->setText(QStringLiteral("changed"));
        showModal<frmAuditFilterDialog>(d, [](frmAuditFilterDialog& x) { x.cmdCancel->click(); });
        EXPECT_EQ(d.DialogResult(), 2);
    }
    {
        frmAuditFilterDialog d;
        d.RestoreProperty(current);
        showModal<frmAuditFilterDialog>(d, [](frmAuditFilterDialog& x) {
            // Sent straight to the dialog, the event is handled before sendEvent returns, so the
            // result can be read right after showModal.
            QCloseEvent e;
            QApplication::sendEvent(&x, &e);
        });
        EXPECT_EQ(d.DialogResult(), 2);
    }
    {
        frmAuditFilterDialog d;
        d.RestoreProperty(current);
        showModal<frmAuditFilterDialog>(d, [](frmAuditFilterDialog& x) { x.cmdOk->click(); });
        EXPECT_EQ(d.DialogResult(), 1);
        const auto f = d.CreateFilter();
        // Compared by value: the start text must come back unparsed and the user test still as
        // "False". The next check compares the pointers instead, so a second call may not build
        // another filter.
        EXPECT_EQ(*f, current);
        EXPECT_EQ(d.CreateFilter(), f); // the one built while closing
    }
    // Master off keeps the tests and texts for the next editing pass.
    clsAlarmSummaryFilter alarm;
    // The master switch is a number, -1 for on and 0 for off, while the single tests are kept as
    // the texts "True" and "False".
    alarm.SetFilterEnabled(-1);
    alarm.SetChanelFilter(QStringLiteral("CH 3"));
    alarm.SetKindEnabled(QStringLiteral("False"));
    alarm.SetOccurrenceStartTimeFilter(QStringLiteral("2024/01/01 00:00:00"));
    frmAlarmSummaryFilterDialog a;
    a.RestoreProperty(alarm);
    EXPECT_TRUE(a.chkFilterEnabled->isChecked());
    EXPECT_FALSE(a.conditions.chkKindEnabled->isChecked());
    a.chkFilterEnabled->setChecked(false);
    showModal<frmAlarmSummaryFilterDialog>(a, [](frmAlarmSummaryFilterDialog& x) { x.cmdOk->click(); });
    const auto f = a.CreateFilter();
    EXPECT_EQ(f->FilterEnabled(), 0);
    EXPECT_EQ(f->ChanelFilter(), QStringLiteral("CH 3"));
    EXPECT_EQ(f->KindEnabled(), QStringLiteral("False"));
    EXPECT_EQ(f->OccurrenceStartTimeFilter(), QStringLiteral("2024/01/01 00:00:00"));
    // Closes the circle: the filter made by the first dialog fills a second one, where the channel
    // text must reappear although the master switch is off.
    frmAlarmSummaryFilterDialog again;
    again.RestoreProperty(*f);
    EXPECT_EQ(again.conditions.txtChanelFilter->text(), QStringLiteral("CH 3"));
    EXPECT_FALSE(again.chkFilterEnabled->isChecked());
}

// A list window's grid: date, event text, user name.
struct AuditList : AuditViewer {
    // The grid belongs to the list and dialogs are merely pointed at it, so the tests declare each
    // list before its dialog and it is destroyed after it.
    platform::GridView view;
    AuditList(const QList<QStringList>& rows)
    {
        view.grid()->SetMaxCols(3);
        view.grid()->SetMaxRows(int(rows.size()));
        // Grid cells are addressed column first and counted from 1, so rows[0][1] goes to column
        // 2, row 1. The maxima are set before any text is written.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                view.grid()->SetText(c + 1, r + 1, rows[r][c]);
        // The tests read a hit from the selected block, see selected().
        view.SetBlockSelection(true);
    }
    // The accessor is const but callers need to move the selection, hence the cast; the lists in
    // these tests are not const objects, so changing the grid through it is well defined.
    platform::GridView* sprAuditViewer() const override { return const_cast<platform::GridView*>(&view); }
};

// Fixture for the find dialogs. It answers every modal dialog with OK and counts the message
// boxes, so a search without a hit neither blocks the test nor goes unnoticed.
struct Find : AuditDialogs {
    int notFound = 0;
    QString lastText;
    // A member rather than a local of SetUp, because the handler works just as long as it exists
    // and must last through the test body.
    std::unique_ptr<platform::ScopedModalHandler> boxes;
    void SetUp() override
    {
        AuditDialogs::SetUp();
        boxes = std::make_unique<platform::ScopedModalHandler>([this](QDialog& d) {
            if (auto* b = qobject_cast<QMessageBox*>(&d)) {
                ++notFound;
                lastText = b->text();
                EXPECT_EQ(b->windowTitle(), QApplication::applicationName());
            }
            return int(QMessageBox::Ok);
        });
    }
    // The selected row when the block covers exactly one: rows 2 to 2 give 2, while rows 2 to 3
    // give -1, so a hit that marks too much fails the comparison.
    static int selected(const AuditList& l) { return l.view.SelBlockRow() == l.view.SelBlockRow2() ? l.view.SelBlockRow() : -1; }
};

TEST_F(Find, WalksFromTheActiveRowAndWraps)
{
    AuditList list({{"2024/01/01 00:00:00", "Login", "ann"},
                    {"2024/01/01 00:00:01", "Logout", "bob"},
                    {"2024/01/01 00:00:02", "Login", "cy"},
                    {"2024/01/01 00:00:03", "Change", "ann"}});
    frmAuditSearchDialog d;
    d.RefAuditViewer(&list);
    EXPECT_EQ(d.windowTitle(), Common::GetLangText(806));
    EXPECT_TRUE(d.optDownwardSearch->isChecked());
    // No condition ticked: the next row down from row 1 (active row 0 counts as 1).
    d.SearchNext();
    EXPECT_EQ(selected(list), 2);
    // Column first, then row: this puts the active cell on row 4, the last one.
    list.view.SetActiveCell(1, 4);
    d.SearchNext();
    EXPECT_EQ(selected(list), 1); // wraps from the last row
    // Upward from row 1: the last row first; the direction acts at once.
    list.view.SetActiveCell(1, 1);
    d.optUpwardSearch->setChecked(true);
    d.SearchNext();
    EXPECT_EQ(selected(list), 4);
    // A condition takes effect once the focus has left the search button.
    d.optDownwardSearch->setChecked(true);
    d.conditions.chkUserNameEnabled->setChecked(true);
    d.conditions.txtUserNameFilter->setText(QStringLiteral("cy"));
    d.SearchNext();
    EXPECT_EQ(selected(list), 1); // the conditions held from the first search, on from row 4
    // The dialog is never shown here, so no real focus can move; the event is sent to the button
    // by hand. It drops the stored filter, and the next search reads the conditions again.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(d.cmdNextSearch, &out);
    EXPECT_EQ(d.SearchFilter(), nullptr);
    d.SearchNext();
    // Down from row 1, row 2 belongs to bob and row 3 is the first that contains "cy".
    EXPECT_EQ(selected(list), 3);
    EXPECT_EQ(notFound, 0);
    // The start row is examined last.
    list.view.SetActiveCell(1, 3);
    // The walk goes through rows 4, 1 and 2 without a match and comes back to row 3, so the row it
    // started from counts as a hit and no box appears.
    d.SearchNext();
    EXPECT_EQ(selected(list), 3);
}

TEST_F(Find, HiddenRowsOneRowAndNoHit)
{
    AuditList list({{"2024/01/01 00:00:00", "Login", "ann"}, {"2024/01/01 00:00:01", "Logout", "bob"}});
    list.view.SetRowHidden(2, true);
    frmAuditSearchDialogGroup d;
    d.RefAuditViewer(&list);
    d.conditions.chkContentEnabled->setChecked(true);
    d.conditions.txtContentFilter->setText(QStringLiteral("Logout"));
    d.SearchNext();
    EXPECT_EQ(selected(list), 2); // hidden rows are searched
    // Calls the focus handler directly. Without it the search would go on with the stored "Logout"
    // and find row 2 again instead of reporting nothing.
    d.cmdNextSearch_LostFocus();
    d.conditions.txtContentFilter->setText(QStringLiteral("Nothing"));
    d.SearchNext();
    // The counter runs on through the whole test and over its three dialogs, so each later miss is
    // expected to be one higher.
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(lastText, Common::GetLangText(812));
    // An empty time bound matches no row.
    d.cmdNextSearch_LostFocus();
    d.conditions.chkContentEnabled->setChecked(false);
    d.conditions.period.check->setChecked(true);
    // Just the start is filled in. Both rows lie at or after it, so it is the empty end that keeps
    // them from matching.
    d.conditions.period.start->setText(QStringLiteral("2024/01/01 00:00:00"));
    d.SearchNext();
    EXPECT_EQ(notFound, 2);

    // One row: searched (it matches, or text 812 is shown).
    AuditList one({{"2024/01/01 00:00:00", "Login", "ann"}});
    frmAuditSearchDialog s;
    s.RefAuditViewer(&one);
    // With a single row the starting row is also the last one examined, so the walk must reach it
    // rather than stop before it.
    s.SearchNext();
    EXPECT_EQ(selected(one), 1);
    s.cmdNextSearch_LostFocus();
    s.conditions.chkUserNameEnabled->setChecked(true);
    s.conditions.txtUserNameFilter->setText(QStringLiteral("zed"));
    s.SearchNext();
    EXPECT_EQ(notFound, 3);
    // An empty grid: text 812.
    AuditList none({});
    frmAuditSearchDialog e;
    e.RefAuditViewer(&none);
    // No row exists to start from; the search must still end, and with the same message as any
    // miss.
    e.SearchNext();
    EXPECT_EQ(notFound, 4);
}

TEST_F(Find, ExitAndTheCloseBoxHideAndKeepTheConditions)
{
    AuditList list({{"2024/01/01 00:00:00", "Login", "ann"}});
    frmAuditSearchDialog d;
    d.RefAuditViewer(&list);
    d.show();
    // Typed once and never again: the text has to outlast both the exit button and the close
    // event, as the same dialog object is shown each time.
    d.conditions.txtContentFilter->setText(QStringLiteral("kept"));
    d.cmdExit->click();
    EXPECT_FALSE(d.isVisible());
    d.show();
    QCloseEvent e;
    // A user's close arrives spontaneous; the dialog hides instead of closing.
    e.setAccepted(true);
    QApplication::sendEvent(&d, &e);
    d.show();
    EXPECT_EQ(d.conditions.txtContentFilter->text(), QStringLiteral("kept"));
}

struct AlarmList : SummaryViewer {
    platform::GridView view;
    AlarmList()
    {
        // Columns are occurrence, restoration, channel and kind. Rows 1 and 3 have no restoration
        // time; "CH 1" against "CH 12" and "AL1" against "AL10" tell a part of a text from the
        // whole.
        const char* rows[][4] = {{"2024/01/01 00:00:00", "", "CH 1", "AL1"},
                                 {"2024/01/01 00:01:00", "2024/01/01 00:02:00", "CH 12", "AL10"},
                                 {"2024/01/01 00:03:00", "", "CH 12", "AL2"}};
        view.grid()->SetMaxCols(4);
        view.grid()->SetMaxRows(3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                view.grid()->SetText(c + 1, r + 1, QString::fromLatin1(rows[r][c]));
        view.SetBlockSelection(true);
    }
    platform::GridView* sprSummaryViewer() const override { return const_cast<platform::GridView*>(&view); }
};

TEST_F(Find, AlarmSummaryConditions)
{
    AlarmList list;
    frmAlarmSummarySearchDialog d;
    d.RefSummaryViewer(&list);
    // Both conditions must hold, each as a part of the cell. Row 1 lacks "12" and row 3 has "AL2";
    // row 2 has "CH 12" and "AL10", which contains "AL1".
    d.conditions.chkChanelEnabled->setChecked(true);
    d.conditions.txtChanelFilter->setText(QStringLiteral("12"));
    d.conditions.chkKindEnabled->setChecked(true);
    d.conditions.txtKindFilter->setText(QStringLiteral("AL1"));
    d.SearchNext();
    EXPECT_EQ(list.view.SelBlockRow(), 2);
    // Restoration period: rows without a restoration time never match.
    d.cmdNextSearch_LostFocus();
    // The old channel and kind conditions would find row 2 by themselves, so they have to go
    // before the period is tested alone.
    d.conditions.Clear();
    d.conditions.restoration.check->setChecked(true);
    d.conditions.restoration.start->setText(QStringLiteral("2024/01/01 00:00:00"));
    d.conditions.restoration.end->setText(QStringLiteral("2024/01/02 00:00:00"));
    // From row 2 the walk passes rows 3 and 1, neither restored, and returns to row 2, whose
    // 00:02:00 on the first of January lies within the period.
    list.view.SetActiveCell(1, 2);
    d.SearchNext();
    EXPECT_EQ(list.view.SelBlockRow(), 2);
    EXPECT_EQ(notFound, 0);
}

// Builds a detail collection from header and content pairs, in the order given. It is returned
// shared, so a dialog can hold it after the test's temporary is gone.
std::shared_ptr<clsDetailCollection> details(std::initializer_list<std::pair<const char*, const char*>> lines)
{
    auto d = std::make_shared<clsDetailCollection>();
    for (const auto& [h, c] : lines)
        d->AddNewItem(QString::fromUtf8(h), QString::fromUtf8(c));
    return d;
}

TEST_F(AuditDialogs, DetailGridWidthsAndFormSize)
{
    frmDetailDialog empty;
    empty.SetDetailData(std::make_shared<clsDetailCollection>());
    // This dialog is never shown, so its load step is called by hand. With no lines the columns
    // keep their least widths, 15 and 40 characters.
    empty.Form_Load();
    EXPECT_NEAR(empty.sprDetailView->ColWidth(0), 15, 0.1);
    EXPECT_NEAR(empty.sprDetailView->ColWidth(1), 40, 0.1);
    EXPECT_EQ(empty.size(), empty.sprDetailView->size());

    frmDetailDialog d;
    d.SetDetailData(details({{"Date and time", "2024/01/01 00:00:00"},
                             {"A header much longer than any of the contents below it", "x"}}));
    d.setWindowTitle(Common::GetLangText(716));
    d.show();
    platform::GridView* g = d.sprDetailView;
    EXPECT_TRUE(g->horizontalHeader()->isHidden());
    EXPECT_EQ(g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(g->grid()->MaxRows(), 2);
    EXPECT_EQ(g->grid()->text(0, 2), QStringLiteral("A header much longer than any of the contents below it"));
    EXPECT_EQ(g->grid()->text(1, 1), QStringLiteral("2024/01/01 00:00:00"));
    const QFontMetrics fm(g->font());
    // Column widths are counted in average characters of the grid's font, so the pixel width of
    // the header is converted before it is compared.
    const double longHeader = fm.horizontalAdvance(g->grid()->text(0, 2)) / double(fm.averageCharWidth());
    // Makes sure the header really exceeds the least width; otherwise the next check could not
    // show any widening.
    ASSERT_GT(longHeader + 1, 15.0);
    EXPECT_NEAR(g->ColWidth(0), longHeader + 1, 0.1); // widened to the long header
    EXPECT_NEAR(g->ColWidth(1), 40, 0.1);    // contents only
    EXPECT_EQ(g->pos(), QPoint(0, 0));
    EXPECT_EQ(d.size(), g->size());          // the form's inner area is the grid
    // Two rows plus the frame above and below, with no room for a header or scroll bar: rows of 20
    // pixels and a frame of 1 would give 42.
    EXPECT_EQ(g->size().height(), 2 * g->RowHeightPixels() + 2 * g->frameWidth());
}

TEST_F(AuditDialogs, GroupDetailKeepsItsOwnerDisabledUntilItCloses)
{
    QWidget owner;
    owner.show();
    // As the group window opens it: the detail stays usable while its owner is disabled.
    frmDetailDialogGroup* d = frmDetailDialogGroup::ShowFor(&owner, details({{"User", "ann"}}), QStringLiteral("Detail"));
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_TRUE(d->isEnabled());
    EXPECT_TRUE(d->sprDetailView->isEnabled()) << "its grid takes input";
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->parent(), nullptr) << "owned, not a child";
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Detail"));
    // Turns null by itself once the dialog is deleted, which makes the deletion testable without
    // touching a dead object.
    QPointer<frmDetailDialogGroup> alive(d);
    d->close();
    EXPECT_TRUE(owner.isEnabled());
    // A deferred deletion normally waits for the event loop, which does not run here, so the
    // pending ones are carried out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());

    // A detail still open when its owner goes is closed with it.
    {
        // Held by pointer so that the owner can be destroyed in mid-test while its detail is still
        // open.
        auto gone = std::make_unique<QWidget>();
        gone->show();
        QPointer<frmDetailDialogGroup> left = frmDetailDialogGroup::ShowFor(gone.get(), details({}), QString());
        gone.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(left.isNull());
    }

    auto* free = new frmDetailDialogGroup;
    free->SetDetailData(details({}));
    // Shown with 0, the dialog leaves its owner enabled, unlike ShowFor above.
    free->showModeless(0, &owner);
    EXPECT_TRUE(owner.isEnabled());
    free->close();
}

} // namespace

namespace {

// The dialogs as drawn: each paints something on its pale background; saved to
// $TERVO_SHOT_DIR when it is set.
TEST_F(AuditDialogs, DialogsDraw)
{
    // Empty when the variable is not set; the dialogs are then drawn and checked but no file is
    // written.
    const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR");
    frmAuditFilterDialog filter;
    clsAuditFilter f;
    f.SetFilterEnabled(-1);
    f.SetContentFilter(QStringLiteral("Login"));
    f.SetStartTimeFilter(QStringLiteral("2024/01/01 00:00:00"));
    filter.RestoreProperty(f);
    frmAlarmSummarySearchDialog find;
    frmDetailDialog detail;
    detail.SetDetailData(details({{"Date and time", "2024/01/01 12:00:00"}, {"Event", "Login"}, {"User", "ann"}}));
    detail.setWindowTitle(Common::GetLangText(716));
    const std::pair<QWidget*, const char*> shots[] = {{&filter, "audit_filter"}, {&find, "alarm_find"}, {&detail, "detail"}};
    for (const auto& [w, name] : shots) {
        w->show();
        // Renders the widget into a picture of its own, so nothing has to be read back from a
        // screen.
        const QImage img = w->grab().toImage();
        // Asks for at least three colours, so a window showing a bare background, or that and one
        // more colour, fails.
        EXPECT_GT(testutil::distinctColours(img), 2) << name;
        if (!dir.isEmpty())
            img.save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png"));
        w->hide();
    }
}

} // namespace
