// The file-selection dialog offscreen on folders of generated recorder files: the file list and
// its sorting, Select, Deselect, Register with its size question, Cancel, the joined-file list,
// the remembered folder and the hand-over of the open-file list to and from a window.
#include "tests/support/chooserfixture.h"
#include "tests/support/messageboxes.h"
#include "tests/support/splitterdrag.h"

#include "platform/oadate.h"
#include "platform/ui/dialogs.h"
#include "common/language.h"
#include "common/openfiles.h"
#include "common/settings.h"
#include "shell/ui/dlgSelect.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "shell/ui/selectfiles.h"

#include <QTest>
#include "common/ui/uikit.h"
#include "tests/gen/headergen.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cmath>

using uikit::tw;

namespace {

gen::ZtfPlan ztf(int channels, int records, int hour, uint8_t tenths)
{
    gen::ZtfPlan s;
    s.layout = gen::Layout::N3V;
    for (int c = 0; c < channels; ++c)
        s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("CH%1").arg(c + 1), QStringLiteral("V"), 1));
    s.setRecords(records, [](int32_t r, int32_t c) { return gen::Sample::raw(uint16_t(r + c)); });
    s.setStart(2024, 1, 2, hour, 4, 5, tenths);
    s.interval = 10;
    return s;
}

// Start value of a masked file as the open-file list holds it: the automation date in
// ten-thousandths of a day.
int64_t oaStart(int hour)
{
    double oa = 0;
    EXPECT_TRUE(platform::oaFromParts(2024, 1, 2, hour, 4, 5, oa));
    return int64_t(std::nearbyint(oa * 10000.0));
}

QByteArray qn(int32_t records)
{
    gen::QnPlan s;
    s.channelPairs = "01"; // one channel, two bytes a record
    s.recordCount = records;
    return gen::buildQn(s);
}

// Message boxes shown while a block runs: their texts, answered with one button.
using Boxes = testsupport::MessageBoxes;

class SelectDialogTest : public ChooserFixture {
protected:
    void SetUp() override
    {
        ChooserFixture::SetUp();
        G.CurrentGroupNo = 1;
        G.OpenFileType = -1;
        G.OpenFileInterval = 0;
    }
    static void selectOnly(QTreeWidget* t, const QString& name) { testutil::selectTreeRows(t, {name}); }
    // The window's files as the open command gives them to the dialog.
    static void give(const QStringList& names, int16_t type)
    {
        WindowFileList w;
        w.FileListNames = names;
        w.FileListCount = int32_t(names.size());
        w.FileListStarts.assign(size_t(names.size()), 0);
        w.FileListStartMsecs.assign(size_t(names.size()), 0);
        w.FileListType = type;
        OpenFiles::GiveOpenFileList(w);
    }
};

} // namespace

TEST_F(SelectDialogTest, FileListRowsAndSortBySize)
{
    const struct { const char* name; int size; } files[] = {
        {"e.ztf", 10}, {"d.ztf", 9}, {"a.ZTF", 1023}, {"c.ztf", 1025}, {"b.ztf", 5000}};
    for (const auto& f : files)
        put(QString::fromLatin1(f.name), QByteArray(f.size, 'x'));
    put(QStringLiteral("note.txt"), "x");
    put(QStringLiteral(".hidden.ztf"), "x");
    QDir(data).mkdir(QStringLiteral("folder.ztf"));
    {
        QFile f(file(QStringLiteral("d.ztf")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8)), QFileDevice::FileModificationTime));
    }

    dlgSelect d;
    QTreeWidget* list = d.ListView1[0];
    EXPECT_EQ(d.Dir1Path(), QDir::cleanPath(data));
    EXPECT_EQ(G.SelectFolder, data + u'/');
    ASSERT_EQ(list->topLevelItemCount(), 5);
    EXPECT_EQ(list->headerItem()->text(0), Common::GetLangText(218));
    EXPECT_EQ(list->headerItem()->text(1), Common::GetLangText(219));
    EXPECT_TRUE(list->isColumnHidden(3) && list->isColumnHidden(4));
    for (int r = 0; r < 5; ++r) {
        const QTreeWidgetItem* it = list->topLevelItem(r);
        const QFileInfo fi(file(it->text(0)));
        EXPECT_EQ(it->text(1), QString::number(fi.size() / 1024) + QStringLiteral(" KB"));
        EXPECT_EQ(it->text(3), QString::number(fi.size()).rightJustified(13, u' '));
        EXPECT_EQ(it->text(2), it->text(4));
    }
    const auto row = [&](const char* name) {
        return list->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0);
    };
    EXPECT_EQ(row("a.ZTF")->text(1), QStringLiteral("0 KB"));
    EXPECT_EQ(row("c.ztf")->text(1), QStringLiteral("1 KB"));
    EXPECT_EQ(row("d.ztf")->text(2), QStringLiteral("04/05/2023 06:07:08")); // the user's long date order

    // The first click on a column sorts descending, the next ascending; sizes as numbers.
    d.ListView1_ColumnClick(0, 2);
    EXPECT_EQ(column(list, 0), QStringList({"b.ztf", "c.ztf", "a.ZTF", "e.ztf", "d.ztf"}));
    d.ListView1_ColumnClick(0, 2);
    EXPECT_EQ(column(list, 0), QStringList({"d.ztf", "e.ztf", "a.ZTF", "c.ztf", "b.ztf"}));
    d.ListView1_ColumnClick(0, 1);
    EXPECT_EQ(column(list, 0), QStringList({"e.ztf", "d.ztf", "c.ztf", "b.ztf", "a.ZTF"}));

    // Focus on the folder list disables both buttons; on the file list it enables Select only.
    d.Dir1_GotFocus();
    EXPECT_FALSE(d.Command1[0]->isEnabled());
    EXPECT_FALSE(d.Command1[1]->isEnabled());
    d.ListView1_GotFocus(0);
    EXPECT_TRUE(d.Command1[0]->isEnabled());
    EXPECT_FALSE(d.Command1[1]->isEnabled());

    // An empty folder: no rows, and sorting it raises nothing.
    QDir(data).mkdir(QStringLiteral("empty"));
    d.SetDir1Path(file(QStringLiteral("empty")));
    EXPECT_EQ(list->topLevelItemCount(), 0);
    d.ListView1_ColumnClick(0, 3);

    // A drive that cannot be read: text 576, and the drive list goes back.
    const QString good = d.Drive1->currentText();
    d.Drive1->addItem(tmp.path("no-such-drive"));
    d.Drive1->setCurrentIndex(d.Drive1->count() - 1);
    {
        Boxes boxes;
        d.Drive1_Change();
        EXPECT_EQ(boxes.texts, QStringList(Common::GetLangText(576)));
        EXPECT_EQ(boxes.titles, QStringList(Common::GetLangText(269)));
    }
    EXPECT_EQ(d.Drive1->currentText(), good);
    EXPECT_EQ(d.Dir1Path(), file(QStringLiteral("empty")));
    d.done(QDialog::Rejected);
    EXPECT_EQ(MainSUB::LoadLastDataFolder(), file(QStringLiteral("empty")));
}

TEST_F(SelectDialogTest, OpeningLayoutAndTypes)
{
    {
        // A remembered folder that is gone: the program folder.
        MainSUB::SaveLastDataFolder(tmp.path("gone"));
        dlgSelect d;
        EXPECT_EQ(d.Dir1Path(), QDir::cleanPath(G.AppFolders[0]));
        EXPECT_EQ(G.ModalDialogOpen, -1);
        EXPECT_EQ(d.windowTitle(), Common::GetLangText(217));
        EXPECT_TRUE(d.Option1[0]->isChecked());
        EXPECT_FALSE(d.Option1[0]->isHidden());
        for (int k = 1; k < 7; ++k)
            EXPECT_TRUE(d.Option1[size_t(k)]->isHidden());
        EXPECT_TRUE(d.Frame3->isHidden());
        EXPECT_EQ(d.ListView1[1]->height(), tw(2710));
        EXPECT_EQ(d.ListView1[1]->headerItem()->text(2), Common::GetLangText(220));
        EXPECT_FALSE(d.Command1[1]->isEnabled());
        EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
        d.Option1_Click(3);
        EXPECT_FALSE(d.Frame3->isHidden());
        EXPECT_EQ(d.ListView1[1]->height(), tw(1560));

        // The splitter keeps 795 twips from the left and 1500 from the type frame; the file list
        // ends 60 twips before that frame.
        testsupport::expectSplitterLimits(d, *d.Frame2);
        EXPECT_EQ(d.ListView1[0]->x() + d.ListView1[0]->width(), d.Frame2->x() - tw(60));
        d.close();
    }
    EXPECT_EQ(G.ModalDialogOpen, 0);
    EXPECT_EQ(MainSUB::LoadLastDataFolder(), QDir::cleanPath(G.AppFolders[0]));
}

// The file list's headings are whole or out of view, never cut at the list's edge: the name and
// the size fill the visible width, and the date is reached by scrolling, with or without the
// vertical scroll bar that a long folder brings.
TEST_F(SelectDialogTest, FileListHeadingsAreWholeOrOutOfView)
{
    for (const int files : {0, 60}) {
        SCOPED_TRACE(files);
        const QString folder = tmp.path(QStringLiteral("files%1").arg(files));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < files; ++i)
            testutil::writeFile(folder + QStringLiteral("/f%1.ztf").arg(i), "x");
        dlgSelect d;
        d.SetDir1Path(folder);
        d.show();
        QApplication::processEvents();
        QTreeWidget* t = d.ListView1[0];
        EXPECT_EQ(t->verticalScrollBar()->isVisible(), files > 0);
        QHeaderView* h = t->header();
        const int visible = h->viewport()->width();
        const auto cut = [&](int c) {
            const int left = h->sectionViewportPosition(c), right = left + h->sectionSize(c);
            return left < visible && right > visible;
        };
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(cut(c)) << "column " << c << " cut at the edge";
        EXPECT_LE(h->sectionViewportPosition(1) + h->sectionSize(1), visible) << "the size in view";
        // Scrolled to its end, the date shows whole.
        t->horizontalScrollBar()->setValue(t->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        EXPECT_GE(h->sectionViewportPosition(2), 0);
        EXPECT_LE(h->sectionViewportPosition(2) + h->sectionSize(2), h->viewport()->width());
        d.close();
    }
}

// The folder list shows every folder name whole at the dialog's first size, a long one deep
// down too: the list scrolls sideways instead of cutting names short.
TEST_F(SelectDialogTest, FolderNamesShowWhole)
{
    const QString deep = tmp.path("Produktionslinie Nord/Messdaten Halle 7/Schreiber 12 Temperaturen");
    ASSERT_TRUE(QDir().mkpath(deep));
    dlgSelect d;
    d.SetDir1Path(deep);
    d.show();
    QApplication::processEvents();
    QTreeWidget* t = d.Dir1;
    int checked = 0;
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        QTreeWidgetItem* item = *it;
        const QRect r = t->visualItemRect(item);
        if (r.isEmpty())
            continue;
        const int need = t->fontMetrics().horizontalAdvance(item->text(0)) + t->iconSize().width();
        EXPECT_GE(t->columnWidth(0) - (r.left() + t->horizontalScrollBar()->value()), need)
            << item->text(0).toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 2);
    EXPECT_GT(t->horizontalScrollBar()->maximum(), 0) << "the long name is reached by scrolling";
    d.close();
}

TEST_F(SelectDialogTest, SelectThreeTimesThenRegister)
{
    // Written in another order than their names; registration follows the paths.
    put(QStringLiteral("c.ztf"), gen::buildZtf(ztf(2, 7, 5, 3)));
    put(QStringLiteral("a.ztf"), gen::buildZtf(ztf(2, 5, 3, 0)));
    put(QStringLiteral("b.ztf"), gen::buildZtf(ztf(3, 4, 4, 2)));
    G.Windows[1].WindowFileName = QStringLiteral("old");

    dlgSelect d;
    QTreeWidget* files = d.ListView1[0];
    QTreeWidget* selected = d.ListView1[1];
    ASSERT_EQ(files->topLevelItemCount(), 3);
    for (const char* name : {"c.ztf", "a.ztf", "b.ztf"}) {
        d.ListView1_GotFocus(0);
        selectOnly(files, QString::fromLatin1(name));
        Boxes none;
        d.Command1_Click(0);
        EXPECT_TRUE(none.texts.isEmpty()) << name;
    }
    EXPECT_EQ(column(selected, 0), QStringList({"c.ztf", "a.ztf", "b.ztf"}));
    EXPECT_EQ(column(selected, 3), QStringList({file("c.ztf"), file("a.ztf"), file("b.ztf")}));
    EXPECT_EQ(column(selected, 5), QStringList({"1000", "1000", "1000"}));

    // The same file again is refused with its message.
    {
        selectOnly(files, QStringLiteral("a.ztf"));
        Boxes boxes;
        d.Command1_Click(0);
        EXPECT_EQ(boxes.texts, QStringList(etc::GetMessageText(554)));
        EXPECT_EQ(selected->topLevelItemCount(), 3);
    }

    d.Command1_Click(2);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(G.OpenFileCount, 3);
    EXPECT_EQ(G.OpenFileNames, QStringList({file("a.ztf"), file("b.ztf"), file("c.ztf")}));
    EXPECT_EQ(G.OpenFileStarts, (std::vector<int64_t>{oaStart(3), oaStart(4), oaStart(5)}));
    EXPECT_EQ(G.OpenFileStartMsecs, (std::vector<int16_t>{0, 200, 300}));
    EXPECT_EQ(G.OpenFileInterval, 1000);
    EXPECT_EQ(G.OpenFileType, -1); // a window without files had no type
    EXPECT_EQ(G.Windows[1].WindowFileName, QStringLiteral("a.ztf"));
    EXPECT_EQ(column(selected, 0), QStringList({"a.ztf", "b.ztf", "c.ztf"}));
    EXPECT_EQ(MainSUB::LoadLastDataFolder(), QDir::cleanPath(data));
}

TEST_F(SelectDialogTest, DeselectAndEmptyRegister)
{
    put(QStringLiteral("a.ztf"), gen::buildZtf(ztf(2, 5, 3, 0)));
    put(QStringLiteral("b.ztf"), gen::buildZtf(ztf(2, 5, 4, 0)));
    give({file("b.ztf"), file("a.ztf")}, 0);

    dlgSelect d;
    QTreeWidget* selected = d.ListView1[1];
    EXPECT_EQ(column(selected, 0), QStringList({"b.ztf", "a.ztf"}));
    EXPECT_EQ(selected->headerItem()->text(2), Common::GetLangText(186));
    EXPECT_EQ(d.SetType(), 0);

    d.ListView1_GotFocus(1);
    EXPECT_FALSE(d.Command1[0]->isEnabled());
    EXPECT_TRUE(d.Command1[1]->isEnabled());
    selected->clearSelection();
    d.Command1_Click(1); // nothing selected: nothing changes
    EXPECT_EQ(selected->topLevelItemCount(), 2);
    selectOnly(selected, QStringLiteral("b.ztf"));
    d.Command1_Click(1);
    EXPECT_EQ(column(selected, 0), QStringList({"a.ztf"}));
    selected->selectAll();
    d.Command1_Click(1);
    EXPECT_EQ(selected->topLevelItemCount(), 0);
    EXPECT_EQ(d.SetType(), -1);
    EXPECT_EQ(selected->headerItem()->text(2), Common::GetLangText(220));

    {
        Boxes boxes;
        d.Command1_Click(2);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0].trimmed(), Common::GetLangText(561));
        EXPECT_EQ(boxes.titles, QStringList(Message::DefaultTitle(Message::MsgWarning)));
    }
    EXPECT_TRUE(d.isVisible() || d.result() == 0);
    EXPECT_EQ(G.OpenFileCount, 2); // the window's own files stay until Cancel
    d.Command1_Click(3);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(G.OpenFileCount, 0);
}

TEST_F(SelectDialogTest, LargeSetAsksAndNoKeepsTheDialog)
{
    // QN files of one channel: the total is the record count of both.
    put(QStringLiteral("q1.dat"), qn(1'800'000));
    put(QStringLiteral("q2.dat"), qn(1'800'000));
    put(QStringLiteral("q3.dat"), qn(1'800'001));
    G.Windows[1].WindowFileName = QStringLiteral("old");
    G.Windows[1].JoinedFiles = {1, {file("q1.dat")}};

    {
        give({file("q2.dat"), file("q1.dat")}, 3);
        dlgSelect d;
        Boxes none;
        d.Command1_Click(2);
        EXPECT_TRUE(none.texts.isEmpty());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(G.OpenFileType, 3);
        EXPECT_EQ(G.OpenFileCount, 2);
        EXPECT_EQ(G.OpenFileNames.first(), file("q1.dat"));
        EXPECT_EQ(G.Windows[1].WindowFileName, QStringLiteral("q1.dat"));
    }
    G.Windows[1].WindowFileName = QStringLiteral("old");
    give({file("q1.dat"), file("q3.dat")}, 3);
    dlgSelect d;
    {
        Boxes no(1);
        d.Command1_Click(2);
        const QString expected = Common::GetLangText(230) + QStringLiteral(" : 3600001\n") + Common::GetLangText(577);
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_EQ(no.texts[0].replace(QStringLiteral("\r\n"), QStringLiteral("\n")), expected);
        EXPECT_EQ(no.titles, QStringList(Message::DefaultTitle(Message::MsgConfirmYesNo)));
    }
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(G.ModalDialogOpen, -1); // still open
    EXPECT_EQ(G.OpenFileCount, 0);
    EXPECT_TRUE(G.OpenFileNames.isEmpty());
    EXPECT_EQ(G.Windows[1].WindowFileName, QStringLiteral("old"));
    EXPECT_EQ(d.ListView1[1]->topLevelItemCount(), 2);
    {
        Boxes yes(0);
        d.Command1_Click(2);
        EXPECT_EQ(yes.texts.size(), 1);
    }
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(G.OpenFileCount, 2);
    EXPECT_EQ(G.OpenFileInterval, 1000); // "00010" tenths of a second
    EXPECT_EQ(G.Windows[1].JoinedFiles.Names, QStringList({file("q1.dat")}));
}

TEST_F(SelectDialogTest, TotalIsSixtyFourBitAndAFailureKeepsTheList)
{
    // A sparse QN file of 60 channels and 40 million records: 2.4e9 values, beyond 32 bits.
    gen::QnPlan s;
    s.channelPairs = QByteArray("01").repeated(30);
    s.widthCode = '1';
    s.recordCount = 0;
    put(QStringLiteral("big.dat"), gen::buildQn(s));
    {
        QFile f(file(QStringLiteral("big.dat")));
        ASSERT_TRUE(f.resize(4000 + int64_t(120) * 40'000'000));
    }
    put(QStringLiteral("gone.dat"), qn(10));
    give({file("big.dat"), file("gone.dat")}, 3);
    dlgSelect d;
    ASSERT_EQ(d.ListView1[1]->topLevelItemCount(), 2);

    // A listed file that vanished: a message, the dialog stays, the window's list is kept.
    QFile::remove(file(QStringLiteral("gone.dat")));
    {
        Boxes boxes;
        d.Command1_Click(2);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(file("gone.dat")));
    }
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(G.OpenFileCount, 2);
    EXPECT_EQ(G.OpenFileNames, QStringList({file("big.dat"), file("gone.dat")}));

    selectOnly(d.ListView1[1], QStringLiteral("gone.dat"));
    d.ListView1_GotFocus(1);
    d.Command1_Click(1);
    Boxes no(1);
    d.Command1_Click(2);
    ASSERT_EQ(no.texts.size(), 1);
    EXPECT_TRUE(no.texts[0].contains(QStringLiteral(" : 2400000000")));
}

TEST_F(SelectDialogTest, AWindowFileThatIsGoneLeavesTheSetWithAMessage)
{
    put(QStringLiteral("a.ztf"), gen::buildZtf(ztf(2, 5, 3, 0)));
    give({file("a.ztf"), file("gone.ztf")}, 0);
    Boxes boxes;
    dlgSelect d;
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(file("gone.ztf")));
    EXPECT_EQ(column(d.ListView1[1], 0), QStringList({"a.ztf"}));
}

TEST_F(SelectDialogTest, JoinedFileList)
{
    put(QStringLiteral("q1.dat"), qn(5));
    put(QStringLiteral("e1.qnm"), QByteArray(1024, 'x'));
    put(QStringLiteral("e2.qnm"), QByteArray(1025, 'x'));
    put(QStringLiteral("e3.qnm"), QByteArray(10, 'x'));
    G.Windows[1].JoinedFiles = {3, {file("e1.qnm"), file("e2.qnm"), file("e3.qnm")}};
    give({file("q1.dat")}, 3);
    dlgSelect d;
    QTreeWidget* joined = d.ListView1[2];
    EXPECT_FALSE(d.Frame3->isHidden());
    EXPECT_EQ(column(joined, 0), QStringList({"e1.qnm", "e2.qnm", "e3.qnm"}));
    EXPECT_EQ(column(joined, 1), QStringList({"1024 B", "1 KB", "10 B"}));
    d.ListView1_ColumnClick(2, 2); // by size, descending
    EXPECT_EQ(column(joined, 0), QStringList({"e2.qnm", "e1.qnm", "e3.qnm"}));

    d.ListView1_GotFocus(2);
    EXPECT_EQ(d.FocusedList(), 2);
    selectOnly(joined, QStringLiteral("e1.qnm"));
    d.Command1_Click(1);
    EXPECT_EQ(d.JoinedCount(), 2);
    EXPECT_EQ(d.ListView1[1]->topLevelItemCount(), 1); // the selected list is untouched
    d.Command1_Click(2);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(G.Windows[1].JoinedFiles.Count, 2);
    EXPECT_EQ(G.Windows[1].JoinedFiles.Names, QStringList({file("e2.qnm"), file("e3.qnm")}));
}

TEST_F(SelectDialogTest, SummariesByFamily)
{
    gen::WjfPlan w;
    w.unitWords = {0x0003, 0, 0, 0, 0};
    w.intervalMs = 500;
    w.recordCount = 4;
    put(QStringLiteral("w.wjf"), gen::buildWjf(w));
    gen::DndPlan dnd;
    dnd.channelField = 3.0f;
    dnd.times = {{24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 10}};
    dnd.recordCount = 5;
    put(QStringLiteral("d.dnd"), gen::buildDnd(dnd));
    put(QStringLiteral("x.csv"), "a,b\n");
    put(QStringLiteral("bad.wjf"), "WJ");

    const auto wjf = SelectFiles::GetFileSummary(file("w.wjf"));
    ASSERT_TRUE(wjf);
    EXPECT_EQ(wjf->Channels, 2);
    EXPECT_EQ(wjf->RecordCount, 4);
    EXPECT_EQ(wjf->Interval, 500);
    const auto d = SelectFiles::GetFileSummary(file("d.dnd"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Channels, 3);
    EXPECT_EQ(d->Interval, 10'000);
    EXPECT_EQ(d->RecordCount, 5);
    const auto csv = SelectFiles::GetFileSummary(file("x.csv"));
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->Channels, 0);
    EXPECT_FALSE(SelectFiles::GetFileSummary(file("bad.wjf")));
    EXPECT_FALSE(SelectFiles::GetFileSummary(file("missing.ztf")));

    const auto reg = SelectFiles::PrepareRegistration({file("w.wjf"), file("d.dnd")});
    EXPECT_TRUE(reg.FailedFile.isEmpty());
    EXPECT_EQ(reg.Names, QStringList({file("d.dnd"), file("w.wjf")}));
    EXPECT_EQ(reg.Total, 3 * 5 + 2 * 4);
    EXPECT_EQ(reg.Interval, 500);
    EXPECT_EQ(reg.WindowFileName, QStringLiteral("d.dnd"));
    // A file of another folder than the one shown names the window by its name alone.
    EXPECT_EQ(SelectFiles::PrepareRegistration({file("w.wjf")}).WindowFileName, QStringLiteral("w.wjf"));
}

TEST_F(SelectDialogTest, ShownModallyForAWindow)
{
    put(QStringLiteral("a.ztf"), gen::buildZtf(ztf(2, 5, 3, 0)));
    G.OpenFileCount = 0;
    int seen = 0;
    platform::ScopedModalHandler h([&](QDialog& dlg) {
        auto& d = dynamic_cast<dlgSelect&>(dlg);
        ++seen;
        EXPECT_EQ(G.ModalDialogOpen, -1);
        selectOnly(d.ListView1[0], QStringLiteral("a.ztf"));
        d.Command1_Click(0);
        d.Command1_Click(2);
        return d.result();
    });
    EXPECT_EQ(dlgSelect::ShowModal(nullptr, 4), QDialog::Accepted);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(G.ModalDialogOpen, 0);
    EXPECT_EQ(G.OpenFileCount, 1);
    EXPECT_EQ(G.Windows[4].WindowFileName, QStringLiteral("a.ztf"));
}

// The close box and Escape cancel like the Cancel button: the window's files are not handed on.
TEST_F(SelectDialogTest, TheCloseBoxAndEscapeCancel)
{
    put(QStringLiteral("a.ztf"), gen::buildZtf(ztf(2, 5, 3, 0)));
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        give({file("a.ztf")}, 0);
        ASSERT_EQ(G.OpenFileCount, 1);
        platform::ScopedModalHandler h([&](QDialog& dlg) {
            if (escape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                dlg.close();
            return dlg.result();
        });
        EXPECT_EQ(dlgSelect::ShowModal(nullptr, 4), QDialog::Rejected);
        EXPECT_EQ(G.OpenFileCount, 0);
        EXPECT_EQ(G.ModalDialogOpen, 0);
    }
}

// Return registers the window's files wherever the focus stands as the dialog opens; Return on
// Cancel, reached by Tab, cancels.
TEST_F(SelectDialogTest, ReturnRegistersAndReturnOnCancelCancels)
{
    put(QStringLiteral("a.ztf"), gen::buildZtf(ztf(2, 5, 3, 0)));
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "as opened");
        give({file("a.ztf")}, 0);
        ASSERT_EQ(G.OpenFileCount, 1);
        platform::ScopedModalHandler h([&](QDialog& dlg) {
            auto& d = static_cast<dlgSelect&>(dlg);
            dlg.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
            for (int i = 0; cancel && i < 80 && dlg.focusWidget() != d.Command1[3]; ++i)
                QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : &dlg, Qt::Key_Tab);
            QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : &dlg, Qt::Key_Return);
            return dlg.result();
        });
        EXPECT_EQ(dlgSelect::ShowModal(nullptr, 4), cancel ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(G.OpenFileCount, cancel ? 0 : 1);
        EXPECT_EQ(G.ModalDialogOpen, 0);
    }
}

// Return in the file list: on a highlighted file it takes the file into Selected files as
// Select does and the dialog stays open; with no file highlighted it presses Register, which
// says "No file is selected." while Selected files is empty and registers what it holds once
// it holds a file.
TEST_F(SelectDialogTest, ReturnOnAHighlightedFileSelectsIt)
{
    put(QStringLiteral("a.ztf"), gen::buildZtf(ztf(2, 5, 3, 0)));
    give({}, 0);
    QStringList told;
    platform::ScopedModalHandler h([&](QDialog& dlg) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&dlg)) {
            told << box->MessageLabel()->text();
            box->Button(0)->click();
            return 0;
        }
        auto& d = static_cast<dlgSelect&>(dlg);
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QTreeWidget* files = d.ListView1[0];
        for (int i = 0; i < 80 && dlg.focusWidget() != files; ++i)
            QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : &dlg, Qt::Key_Tab);
        EXPECT_EQ(dlg.focusWidget(), files);
        EXPECT_TRUE(files->selectedItems().isEmpty());
        QTest::keyClick(files, Qt::Key_Return);
        EXPECT_EQ(told.value(0).trimmed(), Common::GetLangText(561)) << "nothing to register";
        EXPECT_TRUE(dlg.isVisible());
        QTest::keyClick(files, Qt::Key_Space); // highlights a.ztf, the row the focus stands on
        EXPECT_EQ(files->selectedItems().size(), 1);
        QTest::keyClick(files, Qt::Key_Return);
        EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(d.ListView1[1]->topLevelItemCount(), 1);
        EXPECT_EQ(dlg.focusWidget(), files);
        QTest::keyClick(files, Qt::Key_Space, Qt::ControlModifier); // the highlight off
        EXPECT_TRUE(files->selectedItems().isEmpty());
        QTest::keyClick(files, Qt::Key_Return);
        return dlg.result();
    });
    EXPECT_EQ(dlgSelect::ShowModal(nullptr, 4), QDialog::Accepted);
    EXPECT_EQ(G.OpenFileCount, 1);
    EXPECT_EQ(G.Windows[4].WindowFileName, QStringLiteral("a.ztf"));
}

TEST_F(SelectDialogTest, HandOverBothWays)
{
    WindowFileList w;
    int32_t interval = 250;
    // A window without files gives an empty list of type -1.
    G.OpenFileType = 0;
    OpenFiles::GiveOpenFileList(w);
    EXPECT_EQ(G.OpenFileCount, 0);
    EXPECT_EQ(G.OpenFileType, -1);

    w.FileListNames = {"/d/a.ztf", "/d/b.ztf"};
    w.FileListStarts = {11, 22};
    w.FileListStartMsecs = {100, 200};
    w.FileListCount = 2;
    w.FileListType = 0;
    G.OpenFileInterval = 1000;
    OpenFiles::GiveOpenFileList(w);
    EXPECT_EQ(G.OpenFileCount, 2);
    EXPECT_EQ(G.OpenFileNames, w.FileListNames);
    EXPECT_EQ(G.OpenFileStarts, w.FileListStarts);
    EXPECT_EQ(G.OpenFileType, 0);
    EXPECT_EQ(G.OpenFileInterval, 1000);

    const WindowFileList before = w;
    OpenFiles::TakeOpenFileList(w, interval);
    EXPECT_EQ(w.FileListNames, before.FileListNames);
    EXPECT_EQ(w.FileListStartMsecs, before.FileListStartMsecs);
    EXPECT_EQ(interval, 1000);

    // Taking an empty list empties the window's list but keeps its type and interval.
    G.OpenFileCount = 0;
    G.OpenFileType = 5;
    G.OpenFileInterval = 9;
    OpenFiles::TakeOpenFileList(w, interval);
    EXPECT_EQ(w.FileListCount, 0);
    EXPECT_TRUE(w.FileListNames.isEmpty() && w.FileListStarts.empty());
    EXPECT_EQ(w.FileListType, 0);
    EXPECT_EQ(interval, 1000);

    // A list shorter than its count reads as empty entries.
    G.OpenFileCount = 2;
    G.OpenFileNames = {"/x"};
    G.OpenFileStarts = {5};
    G.OpenFileStartMsecs.clear();
    OpenFiles::TakeOpenFileList(w, interval);
    EXPECT_EQ(w.FileListNames, QStringList({"/x", ""}));
    EXPECT_EQ(w.FileListStarts, (std::vector<int64_t>{5, 0}));
    EXPECT_EQ(w.FileListStartMsecs, (std::vector<int16_t>{0, 0}));
}

// Pictures of the dialog in English and Japanese, with files selected and, for the QN family, the
// joined-file list. With TERVO_SHOT_DIR set (run under a real X server) they are kept there.
TEST_F(SelectDialogTest, DialogPictures)
{
    const QString keep = qEnvironmentVariable("TERVO_SHOT_DIR");
    put(QStringLiteral("Furnace_20260101.ztf"), gen::buildZtf(ztf(4, 400, 3, 0)));
    put(QStringLiteral("Furnace_20260102.ztf"), gen::buildZtf(ztf(4, 900, 4, 0)));
    put(QStringLiteral("Furnace_20260103.ztf"), gen::buildZtf(ztf(4, 2000, 5, 0)));
    put(QStringLiteral("Line3_20260105.ztf"), gen::buildZtf(ztf(8, 300, 6, 0)));
    put(QStringLiteral("Oven.dat"), qn(500));
    put(QStringLiteral("Oven.qnm"), QByteArray(2000, 'x'));
    for (const char* sub : {"Archive", "Line3", "Reports"})
        QDir(data).mkdir(QLatin1String(sub));
    auto save = [&](QWidget& w, const QString& name) {
        w.show();
        QCoreApplication::processEvents();
        const QImage img = w.grab().toImage();
        ASSERT_FALSE(img.isNull());
        EXPECT_GT(testutil::distinctColours(img), 8) << name.toStdString();
        if (!keep.isEmpty()) {
            EXPECT_TRUE(img.save(QDir(keep).filePath(name)));
        }
    };
    for (const auto& [locale, suffix] : {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "en"},
                                         std::pair{QLocale(QLocale::Japanese, QLocale::Japan), "ja"}}) {
        TrMdiForm::Load(testutil::binDir(), locale);
        const QString sfx = QLatin1String(suffix);
        {
            give({file("Furnace_20260102.ztf"), file("Furnace_20260101.ztf")}, 0);
            dlgSelect d;
            selectOnly(d.ListView1[0], QStringLiteral("Furnace_20260103.ztf"));
            d.ListView1[0]->setFocus();
            save(d, "select-" + sfx + ".png");
            d.Command1_Click(3);
        }
        {
            G.Windows[1].JoinedFiles = {1, {file("Oven.qnm")}};
            give({file("Oven.dat")}, 3);
            dlgSelect d;
            save(d, "select-qn-" + sfx + ".png");
            d.Command1_Click(3);
        }
    }
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
}
