// The parameter list window offscreen: the open command through the file-dialog seam, the
// language pairs, Preview and Print over test printers, the soft options, the debug mode with
// its section tree, and the messages of files that cannot be read or shown whole.
#include "common/globals.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "parameters/ui/frmParamList.h"
#include "platform/ui/dialogs.h"
#include "tests/gen/ztsgen.h"
#include "tests/parameters/vdsfixture.h"
#include "tests/support/testutil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

using namespace gen::zts;

namespace {

// A window whose fill can be made to fail on the way, as a getter refusing an index does.
class FailingList : public frmParamList {
public:
    // Set by a test just before it opens a file; the next fill uses it up.
    bool failNext = false;
    bool FillParamList() override
    {
        // Runs after the file was loaded and before the rows are written. The count of 50 promises
        // more channels than the tables hold, so the fill stops at channel 45 with part of the
        // list already in the grid.
        if (failNext)
            SettingsFile.InputCHCount = 50;
        // Cleared before the base call, so exactly one fill fails and the next file opened is
        // shown in full.
        failNext = false;
        return frmParamList::FillParamList();
    }
};

// A copy of what a message box showed, taken while it is open, since the box is gone by the time
// the test looks.
struct Seen {
    QString title, text;
    int icon = -1;
};

// Replaces the file dialog, the message boxes and the printing layer with recorders, so commands
// run to their end without a user. The tests set the answers beforehand and read the records
// afterwards.
struct ParamWindow : VdsTexts {
    testutil::TempDir tmp;
    std::unique_ptr<FailingList> w;
    // Empty stands for Cancel.
    QStringList chosen;                  // what the next file dialog answers
    QList<platform::FileDialogRequest> requests;
    QList<Seen> boxes;                   // every message box, in order
    int answer = Message::IdYes;         // the button a question box is answered with
    QStringList printers{QStringLiteral("Test A"), QStringLiteral("Test B")};
    // The index stays -1 until a preview has been shown.
    int previews = 0, prints = 0, chartIndexAtPreview = -1;
    std::unique_ptr<platform::ScopedModalHandler> modal;

    void SetUp() override
    {
        VdsTexts::SetUp();
        // Text N on row N, so the project's texts past row 700 can be read too.
        LangRowBase = 0;
        // Reads the answer when the dialog is asked for, not when the handler is installed, so a
        // test can change it between two commands.
        platform::setFileDialogHandler([this](const platform::FileDialogRequest& r) {
            requests << r;
            return chosen;
        });
        modal = std::make_unique<platform::ScopedModalHandler>([this](QDialog& d) {
            auto* box = dynamic_cast<frmMessageBox*>(&d);
            // Only message boxes are recorded and answered; for another dialog the handler just
            // returns 0.
            if (!box)
                return 0;
            boxes << Seen{box->windowTitle(), box->MessageLabel()->text(), box->VisibleIcon()};
            // Clicks the button whose result code is the wanted answer. A box with a single button
            // is closed by that one whatever the answer is, so a plain message needs no
            // preparation.
            for (int i = 0; i < box->ButtonCount(); ++i)
                if (box->ResultCode(i) == answer || box->ButtonCount() == 1) {
                    box->Button(i)->click();
                    break;
                }
            return 0;
        });
        installPrinting();
        // A global that outlives the window, so it is set back before each test.
        G.ChartIndex = 0;
        w = std::make_unique<FailingList>();
    }
    void TearDown() override
    {
        // The window goes first, while the handlers it may call still exist. The handlers and
        // hooks refer to this fixture and are program-wide, so they must be removed before it is
        // destroyed.
        w.reset();
        frmParamList::Printing() = {};
        platform::setFileDialogHandler({});
        modal.reset();
        VdsTexts::TearDown();
    }
    void installPrinting()
    {
        frmParamList::PrintHooks& h = frmParamList::Printing();
        // Returns the list as it is at the time of the call, so emptying it in a test acts at
        // once.
        h.PrinterNames = [this] { return printers; };
        h.ShowPreview = [this](QWidget*) {
            ++previews;
            // Noted during the call, because the preview depends on the value at that moment and
            // not on the one left afterwards.
            chartIndexAtPreview = G.ChartIndex;
        };
        h.PrintList = [this] { ++prints; };
    }
    QString file(const char* name, const ZtsPlan& p)
    {
        const QString path = tmp.path(QString::fromLatin1(name));
        EXPECT_TRUE(writeZts(path, p));
        return path;
    }
    // Takes the same command path as the toolbar button, including the dialog, the reading, the
    // fill and any message.
    void open(const QString& path)
    {
        chosen = QStringList{path};
        w->tlbMain_ButtonClick(QStringLiteral("open"));
    }
    bool previewOn() const { return w->btnPrev->isEnabled(); }
    bool printOn() const { return w->btnPrnt->isEnabled(); }
    // Sends only the release, with no press before it, straight to the toolbar. sendEvent returns
    // after the event has been handled, so the result can be checked at once.
    void release(Qt::MouseButton b)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), b, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->tlbMain, &e);
    }
    int key(const char* k) const { return w->SectionRows.value(QLatin1String(k), -1); }
};

} // namespace

TEST_F(ParamWindow, OpenEnablesPreviewAndPrintAndASecondFileReplacesTheList)
{
    EXPECT_FALSE(previewOn());
    EXPECT_FALSE(printOn());
    EXPECT_TRUE(w->txtSoftOption->toPlainText().isEmpty());

    // Cancel in the dialog: nothing changes, no message.
    chosen.clear();
    // Cancel still counts as one request, which is recorded here to check the kind of dialog and
    // its filter.
    w->tlbMain_ButtonClick(QStringLiteral("open"));
    EXPECT_FALSE(previewOn());
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, platform::FileDialogRequest::Kind::Open);
    EXPECT_TRUE(requests[0].filter.contains(QStringLiteral("*.zts")));

    ZtsPlan n3v;
    n3v.line = Line::N3V;
    open(file("a.zts", {}));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(previewOn());
    EXPECT_TRUE(printOn());
    EXPECT_EQ(w->GetModelKind(), 2);
    // Kept to show that the rows really belong to the second file: the N3V line has longer
    // sections, so the last one starts elsewhere.
    const int otherA = key("Other");
    // Qt stacks override cursors, and one left behind would stay over the whole program. The
    // command must take back what it sets on every way out.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    open(file("b.zts", n3v));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(w->GetModelKind(), 3);
    EXPECT_NE(key("Other"), otherA);
    // The last row of the new list is also the last row of the grid, so nothing of the first list
    // is left below it.
    EXPECT_EQ(w->vaSpread1->grid()->MaxRows(), key("Other") + 7);
    EXPECT_TRUE(w->txtSoftOption->toPlainText().startsWith(QStringLiteral("SoftOption (00) : ") + w->SettingsFile.getOption(0, 0)));
    EXPECT_EQ(w->SectionRows.size(), 20);
}

TEST_F(ParamWindow, SoftOptionsAreSixteenNumberedLines)
{
    open(file("a.zts", {}));
    const QString text = w->txtSoftOption->toPlainText();
    QStringList lines = text.split(QStringLiteral("\n"));
    // Sixteen lines that each end with a line break give seventeen pieces, the last one empty.
    ASSERT_EQ(lines.size(), 17);
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 16; ++i) {
        const QString expected = QStringLiteral("SoftOption (%1) : %2")
                                     .arg(i, 2, 10, QLatin1Char('0'))
                                     .arg(w->SettingsFile.getOption(0, i));
        EXPECT_EQ(lines[i].remove(QLatin1Char('\r')), expected);
    }
}

TEST_F(ParamWindow, LiteralPairsByLanguage)
{
    // Language 0 has the Japanese texts. Languages 1 and 7 expect the same English ones, so the
    // choice is zero or not zero, with no upper limit.
    struct Case { int16_t lang; const char* caption; const char* open; const char* prev; const char* filter; const char* question; };
    const Case cases[] = {
        {0, "設定パラメータ一覧", "開く", "ﾌﾟﾚﾋﾞｭｰ", "VD設定ファイル(*.zts)", "印刷します。よろしいですか？"},
        {1, "SettingParameterList", "Open", "Preview", "VD setting file(*.zts)", "Print. OK？"},
        {7, "SettingParameterList", "Open", "Preview", "VD setting file(*.zts)", "Print. OK？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Set before the window is built, since its caption and tool tips are read right after
        // construction. The window of the fixture already has its texts, so each case needs one of
        // its own.
        LangIndex = c.lang;
        FailingList win;
        EXPECT_EQ(win.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(win.btnOpen->toolTip(), QString::fromUtf8(c.open));
        EXPECT_EQ(win.btnPrev->toolTip(), QString::fromUtf8(c.prev));
        EXPECT_EQ(win.btnPrnt->toolTip(), QString::fromUtf8(c.lang == 0 ? "印刷" : "Print"));
        requests.clear();
        chosen.clear();
        win.tlbMain_ButtonClick(QStringLiteral("open"));
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests[0].filter.startsWith(QString::fromUtf8(c.filter)));
        boxes.clear();
        // Answering No ends the print command after the question, whose text and title are all
        // that matters here.
        answer = Message::IdNo;
        win.tlbMain_ButtonClick(QStringLiteral("prnt"));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.lang == 0 ? "確認" : "Confirmation"));
        EXPECT_EQ(boxes[0].icon, 2);
    }
}

TEST_F(ParamWindow, PreviewAndPrintOverThePrinterList)
{
    open(file("a.zts", {}));
    w->tlbMain_ButtonClick(QStringLiteral("prev"));
    EXPECT_EQ(previews, 1);
    // The chart index must already be 2 when the preview begins.
    EXPECT_EQ(chartIndexAtPreview, 2);
    EXPECT_EQ(w->PrinterMissing, 0);
    EXPECT_TRUE(boxes.isEmpty());

    answer = Message::IdYes;
    w->tlbMain_ButtonClick(QStringLiteral("prnt"));
    EXPECT_EQ(prints, 1);
    ASSERT_EQ(boxes.size(), 1); // the question only

    // No printer: row 416 under row 388, nothing previewed or printed, ChartIndex left at 2.
    printers.clear();
    // Put back to 0, so the 2 found below was set by this command even though no preview followed.
    G.ChartIndex = 0;
    boxes.clear();
    w->tlbMain_ButtonClick(QStringLiteral("prev"));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(G.ChartIndex, 2);
    EXPECT_EQ(w->PrinterMissing, 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, L(416));
    EXPECT_EQ(boxes[0].title, L(388));
    EXPECT_EQ(boxes[0].icon, 2);

    boxes.clear();
    w->tlbMain_ButtonClick(QStringLiteral("prnt"));
    EXPECT_EQ(prints, 1);
    // The question comes first and the missing printer is reported only after Yes, so two boxes
    // are expected.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].text, L(416));

    // A printer list whose last name is empty counts as none.
    printers = {QStringLiteral("Test A"), QString()};
    boxes.clear();
    w->tlbMain_ButtonClick(QStringLiteral("prev"));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(w->PrinterMissing, 1);

    // Print answered No asks no printer at all.
    int asked = 0;
    // This hook refers to a local of the test and must not be called once the test body has ended;
    // TearDown removes it.
    frmParamList::Printing().PrinterNames = [&] { ++asked; return QStringList(); };
    answer = Message::IdNo;
    boxes.clear();
    w->tlbMain_ButtonClick(QStringLiteral("prnt"));
    // The printers are looked up after the question has been answered Yes, never before.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(prints, 1);
}

TEST_F(ParamWindow, WithoutThePrintingLayerPreviewAndPrintAreNotAvailableYet)
{
    frmParamList::Printing() = {};
    open(file("a.zts", {}));
    // 1 is neither the start value of the fixture nor the 2 that a preview sets, so an unchanged 1
    // proves that the command stopped before touching it.
    G.ChartIndex = 1;
    for (const char* k : {"prev", "prnt"}) {
        boxes.clear();
        w->tlbMain_ButtonClick(QString::fromLatin1(k));
        // One box for Print as well: the message takes the place of the question and does not
        // follow it.
        ASSERT_EQ(boxes.size(), 1) << k;
        EXPECT_EQ(boxes[0].text, L(1991));
        EXPECT_EQ(G.ChartIndex, 1);
        EXPECT_EQ(w->PrinterMissing, 0);
    }
}

TEST_F(ParamWindow, UnreadableFileKeepsTheListAndSaysSo)
{
    // Before any list: the buttons stay off.
    const QString missing = tmp.path(QStringLiteral("missing.zts"));
    open(missing);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(L(1961)));
    EXPECT_TRUE(boxes[0].text.contains(missing));
    EXPECT_FALSE(previewOn());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A good list has to be there first, so that the next failure has something to keep.
    open(file("a.zts", {}));
    const int rows = w->vaSpread1->grid()->MaxRows();
    const QString cell = w->vaSpread1->grid()->text(2, key("Other") + 1);
    boxes.clear();
    // Too short to hold the model text.
    const QString stub = tmp.path(QStringLiteral("stub.zts"));
    testutil::writeFile(stub, QByteArray("VD", 2));
    open(stub);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(stub));
    EXPECT_EQ(w->vaSpread1->grid()->MaxRows(), rows);
    // The row is looked up again through the section key, so this also shows that the section rows
    // survived the failed file.
    EXPECT_EQ(w->vaSpread1->grid()->text(2, key("Other") + 1), cell);
    // The buttons stay on because the list still shown is complete.
    EXPECT_TRUE(previewOn());
    EXPECT_TRUE(printOn());
}

TEST_F(ParamWindow, FileDecodedOnlyInPartShowsItsListAndAWarning)
{
    ZtsPlan p;
    // The file ends before all fields are read. That is not a read failure: the fields reached are
    // shown, with a warning.
    p.length = 60000;
    const QString path = file("cut.zts", p);
    open(path);
    EXPECT_TRUE(w->SettingsFile.DecodeStoppedEarly());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(path));
    EXPECT_TRUE(boxes[0].text.startsWith(L(1980)));
    EXPECT_EQ(boxes[0].icon, 2);
    EXPECT_TRUE(previewOn());
    // All sections are there although the decoding stopped. Values that were not read give empty
    // cells and do not stop the fill.
    EXPECT_EQ(w->SectionRows.size(), 20);
    EXPECT_EQ(w->txtSoftOption->toPlainText().count(QStringLiteral("SoftOption (")), 16);

    // With the program's own texts the warning names the offset where reading stopped.
    TrMdiForm::lngset().LoadTabFile(testutil::sourceDir() + QStringLiteral("/lang/langVD.txt"));
    LangRowBase = 1;
    boxes.clear();
    open(path);
    ASSERT_EQ(boxes.size(), 1);
    // The offset must be above zero for the next check to mean anything: a lone "0" could turn up
    // in the message by chance.
    EXPECT_GT(w->SettingsFile.DecodeStopOffset(), 0);
    EXPECT_TRUE(boxes[0].text.contains(QString::number(w->SettingsFile.DecodeStopOffset()))) << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("%1")));
    EXPECT_TRUE(boxes[0].text.contains(path));
}

TEST_F(ParamWindow, AFillThatFailsSaysSoAndDisablesPreviewAndPrint)
{
    // Turns both buttons on first, so that finding them off later is the work of the failed fill.
    open(file("a.zts", {}));
    ASSERT_TRUE(previewOn());
    w->failNext = true;
    open(file("b.zts", {}));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(L(560)));
    EXPECT_FALSE(previewOn());
    EXPECT_FALSE(printOn());
    // Drawing is held during a fill. If a stopped fill left it held, the grid would no longer be
    // painted.
    EXPECT_TRUE(w->vaSpread1->ReDraw());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The next good file turns them on again.
    boxes.clear();
    open(file("c.zts", {}));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(previewOn());
}

TEST_F(ParamWindow, DebugModeTogglesOnMiddleReleaseOnly)
{
    w->resize(1000, 700);
    // A child widget counts as visible only when its window is shown, so the isVisible checks need
    // this.
    w->show();
    QApplication::processEvents();
    open(file("a.zts", {}));
    const QString caption = w->windowTitle();
    // The geometry before the debug mode. Left and right releases must leave it exactly as it is.
    const QRect grid = w->vaSpread1->geometry();

    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        release(b);
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_FALSE(w->TreeView1->isVisible());
        EXPECT_FALSE(w->txtSoftOption->isVisible());
        EXPECT_EQ(w->vaSpread1->geometry(), grid);
    }

    release(Qt::MiddleButton);
    EXPECT_EQ(w->windowTitle(), caption + QStringLiteral(" - デバッグモード"));
    EXPECT_TRUE(w->TreeView1->isVisible());
    EXPECT_TRUE(w->txtSoftOption->isVisible());
    ASSERT_EQ(w->TreeView1->topLevelItemCount(), 20);
    // The node is written "E-Mail" while the section key is "E-mail", so the text of a node cannot
    // serve as the key as it stands.
    EXPECT_EQ(w->TreeView1->topLevelItem(11)->text(0), QStringLiteral("E-Mail"));
    EXPECT_EQ(w->vaSpread1->x(), w->TreeView1->width());
    // The grid gives up the width of the tree and still reaches the right edge of the window.
    EXPECT_EQ(w->vaSpread1->x() + w->vaSpread1->width(), w->width());
    EXPECT_EQ(w->TreeView1->y(), w->tlbMain->height());
    EXPECT_GT(w->txtSoftOption->y(), w->TreeView1->y() + w->TreeView1->height());
    // A resize keeps the grid beside the tree.
    w->resize(1100, 700);
    QApplication::processEvents();
    EXPECT_EQ(w->vaSpread1->x(), w->TreeView1->width());
    EXPECT_EQ(w->vaSpread1->width(), 1100 - w->TreeView1->width());

    // The E-Mail node jumps to the e-mail section.
    w->TreeView1_NodeClick(w->TreeView1->topLevelItem(11));
    // A section key holds the row of the section's first title, and the jump makes the first cell
    // of that row active.
    EXPECT_EQ(w->vaSpread1->ActiveRow(), key("E-mail"));
    EXPECT_EQ(w->vaSpread1->ActiveCol(), 1);
    w->TreeView1_NodeClick(w->TreeView1->topLevelItem(19));
    EXPECT_EQ(w->vaSpread1->ActiveRow(), key("Other"));

    // The second middle release takes everything back: caption, tree, option text and the full
    // grid width, here that of the resized window.
    release(Qt::MiddleButton);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_FALSE(w->TreeView1->isVisible());
    EXPECT_FALSE(w->txtSoftOption->isVisible());
    EXPECT_EQ(w->vaSpread1->x(), 0);
    EXPECT_EQ(w->vaSpread1->width(), 1100);
}

// The tree has its nodes before a file is opened, but no section has a row yet. A click must then
// leave the active cell alone and not jump to the -1 or 0 of a missing key.
TEST_F(ParamWindow, ANodeBeforeAnyFileDoesNothing)
{
    release(Qt::MiddleButton);
    ASSERT_EQ(w->TreeView1->topLevelItemCount(), 20);
    const int row = w->vaSpread1->ActiveRow();
    for (int i = 0; i < 20; ++i)
        w->TreeView1_NodeClick(w->TreeView1->topLevelItem(i));
    EXPECT_EQ(w->vaSpread1->ActiveRow(), row);
    EXPECT_TRUE(boxes.isEmpty());
}

// There is one program-wide window: a second call returns the one already open, and closing it
// must clear the pointer that Instance() gives out.
TEST_F(ParamWindow, ProgramWideWindowIsOwnedAndShownModeless)
{
    QWidget owner;
    owner.show();
    frmParamList* a = frmParamList::ShowProgramWide(&owner);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(frmParamList::Instance(), a);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(a->isModal());
    EXPECT_EQ(a->parentWidget(), &owner);
    // It has a parent, which owns it, and is still a window of its own, not a widget inside the
    // parent.
    EXPECT_TRUE(a->isWindow());
    EXPECT_EQ(frmParamList::ShowProgramWide(&owner), a);
    a->close();
    // Closing only posts the deletion. No event loop runs in the test, so the posted deletion has
    // to be delivered by hand before Instance() can be checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmParamList::Instance(), nullptr);
}

TEST_F(ParamWindow, DebugModeScreenshot)
{
    // The real texts, so the picture reads as a user sees it.
    TrMdiForm::lngPas().LoadTabFile(testutil::sourceDir() + QStringLiteral("/lang/lang.txt"));
    LangIndex = 0;
    // A window of its own, built after the texts and the language were set; the release is
    // therefore sent to its toolbar directly and not through release().
    FailingList win;
    win.resize(1200, 800);
    win.show();
    chosen = QStringList{file("shot.zts", {})};
    win.tlbMain_ButtonClick(QStringLiteral("open"));
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(win.tlbMain, &e);
    win.TreeView1_NodeClick(win.TreeView1->topLevelItem(15));
    QApplication::processEvents();
    const QImage shot = win.grab().toImage();
    // A blank picture would have only a few colours. This check runs every time, while the picture
    // is saved only if the environment variable names a folder.
    EXPECT_GT(testutil::distinctColours(shot), 4);
    const QString out = qEnvironmentVariable("TERVO_SHOT_DIR");
    if (!out.isEmpty())
        shot.save(QDir(out).filePath(QStringLiteral("paramlist-debug.png")));
}

TEST_F(ParamWindow, BeforeAnyFileTheEmptyGridDraws)
{
    // A grid whose drawing stayed held from the reset shows no picture at all (a black area).
    EXPECT_TRUE(w->vaSpread1->ReDraw());
    // Checks the widget's own switch as well as the grid's flag, since Qt paints nothing while
    // updates are disabled.
    EXPECT_TRUE(w->vaSpread1->updatesEnabled());
}
