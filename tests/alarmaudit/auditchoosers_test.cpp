// The audit group chooser and the audit-file chooser offscreen, on folders of generated audit
// files: grey groups, the folder list and its sort keys, Select (with its checks), Unselect,
// Read in start order, Cancel, the remembered folder and the splitter.
#include "alarmaudit/ui/dlgAuditFileSelect.h"
#include "alarmaudit/ui/dlgAuditGroup.h"
#include "alarmaudit/ui/auditloadhost.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/uikit.h"
#include "common/ui/windows.h"
#include "platform/files.h"
#include "platform/ui/dialogs.h"
#include "recorder/recorderenv.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/chooserfixture.h"
#include "tests/support/messageboxes.h"
#include "tests/support/splitterdrag.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <unistd.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using uikit::tw;

using Boxes = testsupport::MessageBoxes;

class Choosers : public ChooserFixture {
protected:
    void TearDown() override
    {
        for (auto& w : MainSUB::AuditWindows)
            delete w.data();
        ChooserFixture::TearDown();
    }
    // An audit file started on 2024-01-<day>.
    void audit(const QString& name, int day)
    {
        gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V, 3);
        p.setStart(2024, 1, day, 8, 0, 0);
        p.audits.push_back({});
        put(name, gen::buildZtf(p));
    }
    static void select(QTreeWidget* t, const QStringList& names) { testutil::selectTreeRows(t, names); }
};

TEST_F(Choosers, GroupChooserGreysOpenGroups)
{
    MainSUB::AuditWindows[1] = new QWidget;
    MainSUB::AuditWindows[3] = new QWidget;
    G.AuditGroupNo = 9;
    {
        dlgAuditGroup d;
        EXPECT_EQ(G.ModalDialogOpen, -1);
        EXPECT_EQ(d.windowTitle(), Common::GetLangText(202));
        EXPECT_EQ(d.SpreadAuditList->horizontalHeaderItem(0)->text(), Common::GetLangText(203));
        EXPECT_EQ(d.SpreadAuditList->item(4, 0)->text(), Common::GetLangText(204) + QStringLiteral("5"));
        EXPECT_EQ(d.cmdOK->text(), Common::GetLangText(46));
        EXPECT_EQ(d.cmdCancel->text(), Common::GetLangText(47));
        for (int r = 1; r <= 10; ++r) {
            EXPECT_EQ(d.IsGreyRow(r), r == 1 || r == 3) << r;
            EXPECT_EQ(d.SpreadAuditList->item(r - 1, 0)->background().color() == uikit::bgr(uikit::kGrey),
                      r == 1 || r == 3);
        }
        // The active row starts at 1, grey here: OK does nothing.
        EXPECT_EQ(d.SpreadAuditList->currentRow(), 0);
        d.cmdOK_Click();
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(G.AuditGroupNo, 9);
        d.SpreadAuditList->setCurrentCell(2, 0);
        d.cmdOK_Click();
        EXPECT_EQ(G.AuditGroupNo, 9);
        d.SpreadAuditList->setCurrentCell(1, 0);
        d.cmdOK_Click();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
        EXPECT_EQ(G.AuditGroupNo, 2);
    }
    EXPECT_EQ(G.ModalDialogOpen, 0);
    {
        dlgAuditGroup d;
        d.SpreadAuditList_DblClick(5);
        EXPECT_EQ(G.AuditGroupNo, 5);
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    {
        // Cancel stores 0, also with a free row selected.
        dlgAuditGroup d;
        d.SpreadAuditList->setCurrentCell(6, 0);
        d.cmdCancel_Click();
        EXPECT_EQ(G.AuditGroupNo, 0);
    }
    for (int g = 1; g <= 10; ++g)
        if (!MainSUB::AuditWindows[g])
            MainSUB::AuditWindows[g] = new QWidget;
    {
        // All ten open: only Cancel closes.
        dlgAuditGroup d;
        for (int r = 1; r <= 10; ++r) {
            d.SpreadAuditList_DblClick(r);
            EXPECT_EQ(d.result(), 0);
        }
        G.AuditGroupNo = 4;
        d.cmdCancel_Click();
        EXPECT_EQ(G.AuditGroupNo, 0);
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
    }
}

TEST_F(Choosers, FolderListSizesAndSortKeys)
{
    put(QStringLiteral("big.zta"), QByteArray(1500, 'x'));
    put(QStringLiteral("small.ZTA"), QByteArray(500, 'x'));
    put(QStringLiteral("data.ztf"), QByteArray(10, 'x'));
    dlgAuditFileSelect d;
    EXPECT_EQ(G.ModalDialogOpen, -1);
    EXPECT_EQ(d.Dir1Path(), QDir::cleanPath(data));
    EXPECT_EQ(d.windowTitle(), Common::GetLangText(217));
    EXPECT_EQ(d.optFileExtension[0]->text(), QStringLiteral("*.zta"));
    EXPECT_TRUE(d.optFileExtension[0]->isChecked());
    EXPECT_EQ(d.fraSelectedFile->title(), Common::GetLangText(222));
    EXPECT_EQ(d.ListView1[1]->headerItem()->text(3), Common::GetLangText(221));
    EXPECT_FALSE(d.cmdUnselect->isEnabled());
    QTreeWidget* list = d.ListView1[0];
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Size column: descending first, then ascending, by the byte count.
    d.ListView1_ColumnClick(0, 2);
    EXPECT_EQ(column(list, 0), QStringList({"big.zta", "small.ZTA"}));
    EXPECT_EQ(column(list, 1), QStringList({"1 KB", "0 KB"}));
    EXPECT_EQ(column(list, 3), QStringList({QString(9, u' ') + "1500", QString(10, u' ') + "500"}));
    d.ListView1_ColumnClick(0, 2);
    EXPECT_EQ(column(list, 0), QStringList({"small.ZTA", "big.zta"}));
    // Another column continues from the order the last click left.
    d.ListView1_ColumnClick(0, 1);
    EXPECT_EQ(column(list, 0), QStringList({"small.ZTA", "big.zta"}));

    // Selecting a file that is no audit file: warning 553 titled 217, no row.
    {
        Boxes boxes;
        select(list, {"big.zta"});
        d.cmdSelect_Click();
        EXPECT_EQ(boxes.texts, QStringList{etc::GetMessageText(553)});
        EXPECT_EQ(boxes.titles, QStringList{Common::GetLangText(217)});
    }
    EXPECT_EQ(d.ListView1[1]->topLevelItemCount(), 0);
    // Read with nothing selected: the warning, the dialog stays.
    {
        Boxes boxes;
        d.cmdRead_Click();
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
        EXPECT_EQ(boxes.texts[0].trimmed(), Common::GetLangText(561));
        EXPECT_EQ(d.result(), 0);
    }
}

TEST_F(Choosers, SelectOnceReadInStartOrderInEveryLocale)
{
    audit(QStringLiteral("c.zta"), 3);
    audit(QStringLiteral("a.zta"), 1);
    audit(QStringLiteral("b.zta"), 2);
    // The user's dates written day first: text order would not be start order.
    recorder::RecorderLocale loc;
    loc.longDateFormat = QStringLiteral("DD/MM/YYYY");
    loc.decimalSep = u',';
    recorder::setLocale(loc);
    dlgAuditFileSelect d;
    QTreeWidget* sel = d.ListView1[1];
    select(d.ListView1[0], {"c.zta", "a.zta", "b.zta"});
    d.cmdSelect_Click();
    ASSERT_EQ(sel->topLevelItemCount(), 3);
    // Selecting one of them again adds nothing.
    select(d.ListView1[0], {"b.zta"});
    d.cmdSelect_Click();
    EXPECT_EQ(sel->topLevelItemCount(), 3);
    QStringList paths = column(sel, 3);
    paths.sort();
    EXPECT_EQ(paths, QStringList({file("a.zta"), file("b.zta"), file("c.zta")}));
    EXPECT_EQ(column(sel, 1), QStringList({"2 KB", "2 KB", "2 KB"}));
    // Unselect takes the marked rows out; the focus rules of the buttons.
    d.ListView1_GotFocus(1);
    EXPECT_FALSE(d.cmdSelect->isEnabled());
    EXPECT_TRUE(d.cmdUnselect->isEnabled());
    d.ListView1_GotFocus(0);
    EXPECT_TRUE(d.cmdSelect->isEnabled());
    EXPECT_FALSE(d.cmdUnselect->isEnabled());
    d.Dir1_GotFocus();
    EXPECT_FALSE(d.cmdSelect->isEnabled());
    select(sel, {"b.zta"});
    d.cmdUnselect_Click();
    EXPECT_EQ(sel->topLevelItemCount(), 2);
    select(d.ListView1[0], {"b.zta"});
    d.cmdSelect_Click();
    ASSERT_EQ(sel->topLevelItemCount(), 3);
    // Sort the selected list by name descending first: Read still goes by start time.
    d.ListView1_ColumnClick(1, 1);
    d.cmdRead_Click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(G.AuditFileNames, QStringList({file("a.zta"), file("b.zta"), file("c.zta")}));
    EXPECT_EQ(G.AuditFileCount, 3);
}

TEST_F(Choosers, CancelRememberedFolderAndSplitter)
{
    audit(QStringLiteral("a.zta"), 1);
    G.AuditFileNames = {QStringLiteral("/old.zta")};
    G.AuditFileCount = 1;
    const QString other = tmp.path("other");
    QDir().mkpath(other);
    {
        dlgAuditFileSelect d;
        select(d.ListView1[0], {"a.zta"});
        d.cmdSelect_Click();
        d.SetDir1Path(other);
        EXPECT_EQ(d.ListView1[0]->topLevelItemCount(), 0);
        // The splitter stops at its limits.
        testsupport::expectSplitterLimits(d, *d.fraFileType);
        // Cancel: no files, even with a selected row.
        EXPECT_EQ(d.ListView1[1]->topLevelItemCount(), 1);
        d.cmdCancel_Click();
        EXPECT_TRUE(G.AuditFileNames.isEmpty());
        EXPECT_EQ(G.AuditFileCount, 0);
    }
    // DPASS.ini holds the folder shown at unload.
    EXPECT_EQ(QDir::cleanPath(MainSUB::LoadLastDataFolder()), QDir::cleanPath(other));
    EXPECT_EQ(G.ModalDialogOpen, 0);
    // A stored folder that is gone: the program folder.
    QDir(other).removeRecursively();
    dlgAuditFileSelect d;
    EXPECT_EQ(d.Dir1Path(), QDir::cleanPath(G.AppFolders[0]));
}

// Return reads the set wherever the focus stands as the dialog shows; Return on Cancel, reached
// by Tab, cancels.
TEST_F(Choosers, ReturnReadsAndReturnOnCancelCancels)
{
    audit(QStringLiteral("a.zta"), 1);
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "as shown");
        G.AuditFileCount = 0;
        dlgAuditFileSelect d;
        select(d.ListView1[0], {"a.zta"});
        d.cmdSelect_Click();
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        for (int i = 0; cancel && i < 80 && d.focusWidget() != d.cmdCancel; ++i)
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Tab);
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
        EXPECT_EQ(d.result(), cancel ? int(QDialog::Rejected) : int(QDialog::Accepted));
        EXPECT_EQ(G.AuditFileCount, cancel ? 0 : 1);
        EXPECT_FALSE(d.isVisible());
    }
}

// Return in the folder's list: on a highlighted file it takes the file into the selected
// files as Select does and the chooser stays open; with no file highlighted it presses Register,
// which says "No file is selected." while none is selected and reads the selected files once
// one is.
TEST_F(Choosers, ReturnOnAHighlightedFileSelectsIt)
{
    audit(QStringLiteral("a.zta"), 1);
    G.AuditFileCount = 0;
    Boxes boxes;
    dlgAuditFileSelect d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTreeWidget* files = d.ListView1[0];
    for (int i = 0; i < 80 && d.focusWidget() != files; ++i)
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Tab);
    ASSERT_EQ(d.focusWidget(), files);
    EXPECT_TRUE(files->selectedItems().isEmpty());
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_EQ(boxes.texts.value(0).trimmed(), Common::GetLangText(561)) << "nothing to read";
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(files, Qt::Key_Space); // highlights a.zta, the row the focus stands on
    EXPECT_EQ(files->selectedItems().size(), 1);
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.ListView1[1]->topLevelItemCount(), 1);
    QTest::keyClick(files, Qt::Key_Space, Qt::ControlModifier); // the highlight off
    EXPECT_TRUE(files->selectedItems().isEmpty());
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(G.AuditFileCount, 1);
}

TEST_F(Choosers, AFolderThatCannotBeReadReturnsToTheLastGoodOne)
{
    dlgAuditFileSelect d;
    {
        Boxes boxes;
        d.SetDir1Path(tmp.path("vanished"));
        EXPECT_EQ(boxes.texts, QStringList{Common::GetLangText(576)});
    }
    EXPECT_EQ(d.Dir1Path(), QDir::cleanPath(data));
    if (::geteuid() == 0)
        return; // root reads every folder
    const QString locked = tmp.path("locked");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::Permissions());
    {
        Boxes boxes;
        d.SetDir1Path(locked);
        EXPECT_EQ(boxes.texts, QStringList{Common::GetLangText(576)});
    }
    EXPECT_EQ(d.Dir1Path(), QDir::cleanPath(data));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Both choosers as drawn; saved to $TERVO_SHOT_DIR when it is set.
TEST_F(Choosers, ChoosersDraw)
{
    audit(QStringLiteral("a.zta"), 1);
    audit(QStringLiteral("b.zta"), 2);
    MainSUB::AuditWindows[2] = new QWidget;
    const QString shots = qEnvironmentVariable("TERVO_SHOT_DIR");
    dlgAuditGroup g;
    dlgAuditFileSelect f;
    select(f.ListView1[0], {"a.zta", "b.zta"});
    f.cmdSelect_Click();
    const std::pair<QWidget*, const char*> all[] = {{&g, "audit_group"}, {&f, "audit_files"}};
    for (const auto& [w, name] : all) {
        w->show();
        const QImage img = w->grab().toImage();
        EXPECT_GT(testutil::distinctColours(img), 2) << name;
        if (!shots.isEmpty())
            img.save(shots + u'/' + QLatin1String(name) + QStringLiteral(".png"));
        w->hide();
    }
}

// The loader's screen in the program: a bad file's message through the program's message box,
// the pointer back to the default afterwards.
TEST_F(Choosers, LoaderMessagesReachTheMessageBox)
{
    put(QStringLiteral("bad.zta"), QByteArray(100, 'x'));
    // The language table as start-up hands it to the recorder layers.
    recorder::setLangCellReader([](int column, int row) { return TrMdiForm::lngset().Text(column, row); });
    ScreenAuditLoadHost host;
    Boxes boxes;
    const auto props = auditfiles::LoadFileZTA(4, {file("bad.zta")}, host);
    EXPECT_TRUE(props.empty());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(Common::GetLangText(553)));
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("bad.zta")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
