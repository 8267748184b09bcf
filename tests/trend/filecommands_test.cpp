// The trend window's file commands and drops, wired as the program wires them, with generated
// ZTF files and stand-in windows in the registry: close with Yes and No, open and Cancel, the pen
// dialog's answers, the data list, audit trail and alarm summary, the print capture, commands
// without a window, and drops of every kind.
#include "tests/support/trendwindowfixture.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/windows.h"
#include "platform/chart/chart2d.h"
#include "platform/twips.h"
#include "recorder/recorderenv.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"
#include "trend/window/ui/toolwindows.h"
#include "alarmaudit/ui/frmFilePropertyDialog.h"
#include "platform/ui/grid/gridview.h"

#include <QDialog>
#include <QLabel>
#include <cmath>

using ScrollTM::ToolWindows;
using ScrollTM::TrendWindows;

namespace {

// The interval is set after plantPlan has built the plan. Files that a test loads together into
// one window, or offers as one group, get different minute values, such as 0 and 30 or 10, 20 and
// 30.
gen::ZtfPlan plan(int channels, int records, uint32_t interval = 10, int minute = 0)
{
    gen::ZtfPlan s = gen::plantPlan(channels, records, {}, QStringLiteral("REC"), minute);
    s.interval = interval;
    return s;
}

// A stand-in for the windows of other parts: records what it was handed and shown.
class FakeTool : public QDialog, public FilePropertyReceiver {
public:
    explicit FakeTool(QString name, QWidget* parent = nullptr) : QDialog(parent)
    {
        setObjectName(std::move(name));
        // Closing a fake also destroys it, so a test must not use a raw pointer to one after it
        // has been closed.
        setAttribute(Qt::WA_DeleteOnClose);
    }
    // Counts the hand-overs, so a test can tell a window that was brought back (count still 1)
    // from one that was filled again.
    void SetFileProperty(std::shared_ptr<FilePropertyCollection> p) override
    {
        ++handed;
        properties = std::move(p);
    }
    int handed = 0;
    std::shared_ptr<FilePropertyCollection> properties;
};

struct FileCommandTest : TrendWindowTest {
    QStringList shown; // names of dialogs run modally
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        MainSUB::RegisterProgramHooks();
        G.MsgShow = -1; // no verification notice after loads
    }
    void TearDown() override
    {
        ToolWindows() = {};
        // topLevelWidgets() returns a copy of the list and close() defers the deletion, so closing
        // fakes inside the loop does not upset it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (dynamic_cast<FakeTool*>(top))
                top->close();
        TrendWindowTest::TearDown();
    }
    QString file(const QString& name, const gen::ZtfPlan& s) { return writeZtfFile(name, s); }
    frmScrollTime& loaded(int w, const QStringList& files) { return loadActivated(w, files); }
    // Every dialog of the registry as a FakeTool that records its modal run.
    void registerDialogs()
    {
        // Gives a factory that makes a new fake without a parent on each call. It keeps the bare
        // name pointer, so pass string literals.
        auto dialog = [](const char* name) {
            return [name](frmScrollTime&) -> QDialog* { return new FakeTool(QString::fromLatin1(name)); };
        };
        ToolWindows().frmMarkerGraph = dialog("frmMarkerGraph");
        ToolWindows().frmAlmPointSet = dialog("frmAlmPointSet");
        ToolWindows().frmFilePropertyDialog = dialog("frmFilePropertyDialog");
    }
    // Answers for the modal loop: the name is noted and Accepted returned, without showing or
    // finishing the dialog. Tests that need the dialog's signals or contents set a handler of
    // their own for the scope of the command.
    platform::ScopedModalHandler modal{[this](QDialog& d) {
        shown << d.objectName();
        return int(QDialog::Accepted);
    }};
};

} // namespace

TEST_F(FileCommandTest, CloseAsksAndOnYesEmptiesTheWindowButKeepsAlarmSummaryAndAuditGroup)
{
    frmScrollTime& f = loaded(2, {file("a.ztf", plan(3, 200))});
    ASSERT_EQ(f.Data().RecordCount, 200);
    using namespace MainSUB;
    // Plain widgets stand in for the tool windows of window 2. The tables go null when their
    // widget is destroyed, which is what the checks at the end look at.
    for (WindowTable* t : {&SearchWindows, &CommentWindows, &MarkerViews, &DataListWindows})
        (*t)[2] = new QWidget;
    AuditWindows[2] = new QWidget; // an audit group of the same number
    f.AlarmSummaryWindow = new QWidget;
    auto* audit = new QWidget;
    f.AuditTrailWindow = audit;
    // A tracking pointer: it turns null if the close command destroys the summary, so the later
    // check cannot read a dangling pointer.
    QPointer<QWidget> summary = f.AlarmSummaryWindow;
    {
        Boxes no;
        // The reply 1 refuses the question, so the 200 records and the search window must still be
        // there afterwards. The Boxes further down has no reply set and accepts.
        no.answer = [](int) { return 1; };
        f.ExecFileCommand(1);
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_EQ(no.texts[0], etc::GetMessageText(550));
    }
    EXPECT_EQ(f.Data().RecordCount, 200);
    EXPECT_TRUE(SearchWindows[2]);
    {
        Boxes yes;
        f.ExecFileCommand(1);
    }
    // Deferred deletions are carried out when their event is delivered, and no event loop is
    // running here. Without this line the tables could still hold windows that are already due to
    // go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.Data().RecordCount, 0);
    EXPECT_EQ(f.Data().FileListCount, 0);
    EXPECT_EQ(G.Windows[2].WindowFileName, QString());
    for (WindowTable* t : {&SearchWindows, &CommentWindows, &MarkerViews, &DataListWindows})
        EXPECT_FALSE((*t)[2]);
    EXPECT_TRUE(AuditWindows[2]);
    EXPECT_TRUE(summary);
    EXPECT_TRUE(f.isVisible());
    // The two survivors have no parent, so the test deletes them itself; otherwise they would
    // remain for the tests that follow.
    delete AuditWindows[2].data();
    delete summary.data();
}

TEST_F(FileCommandTest, OpenCancelledKeepsTheDataAndADialogThatLeavesTheListLoadsItAgain)
{
    const QString a = file("a.ztf", plan(3, 120));
    frmScrollTime& f = loaded(2, {a});
    int dialogs = 0;
    // The dialog talks to the command through G: it finds the offered files in OpenFileNames and
    // leaves its result in OpenFileCount as well as in the return value.
    ToolWindows().SelectFiles = [&](QWidget*, int w) {
        ++dialogs;
        EXPECT_EQ(w, 2);
        EXPECT_EQ(G.OpenFileNames, QStringList{a}); // the window's own files are offered
        EXPECT_FALSE(TrendWindows(2)->isEnabled());
        G.OpenFileCount = 0; // Cancel
        return 0;
    };
    f.ExecFileCommand(2);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(f.Data().RecordCount, 120);
    EXPECT_TRUE(f.isEnabled());

    const QString b = file("b.ztf", plan(2, 80));
    ToolWindows().SelectFiles = [&](QWidget*, int) {
        // A choice has to fill the whole set: the names, the count, and a start and a millisecond
        // entry for each file.
        G.OpenFileNames = QStringList{b};
        G.OpenFileCount = 1;
        G.OpenFileStarts.assign(1, 0);
        G.OpenFileStartMsecs.assign(1, 0);
        G.OpenFileType = 0;
        return 1;
    };
    f.ExecFileCommand(2);
    settle();
    // 80 records on 2 channels can only come from b.ztf, as a.ztf has 120 on 3.
    EXPECT_EQ(f.Data().RecordCount, 80);
    EXPECT_EQ(f.Data().ChannelCount, 2);
    EXPECT_TRUE(f.isEnabled());
    // A dialog that leaves the offered list as it is: the window's own files load again.
    ToolWindows().SelectFiles = [&](QWidget*, int) { return 1; };
    f.ExecFileCommand(2);
    settle();
    EXPECT_EQ(f.Data().RecordCount, 80);
}

TEST_F(FileCommandTest, PenAnswersChsetTagAndCancel)
{
    frmScrollTime& f = loaded(2, {file("a.ztf", plan(3, 200))});
    QString answer;
    int scaleApplied = 0;
    // The answer travels from the loop below through this fake: done() in the modal handler emits
    // finished, whose slot writes the answer into Label1, where the command reads it.
    ToolWindows().frmRECSUB = [&](frmScrollTime& w) -> QDialog* {
        EXPECT_EQ(w.Label1->text(), QString()); // cleared before the dialog
        auto* d = new FakeTool("frmRECSUB");
        QObject::connect(d, &QDialog::finished, [&w, &answer] { w.Label1->setText(answer); });
        return d;
    };
    ToolWindows().BuildReadoutGrid = [&](frmScrollTime&) { ++scaleApplied; };
    chart::ChartAxis& y = f.TrendChart().axis(chart::AxisId::Y);
    // CHSET copies the chart's Y minimum and maximum into entries 1 and 2 of level 0, TAG rebuilds
    // the readout grid once, and an empty answer does neither.
    const struct {
        QString answer;
        bool levelZero;
        int readout;
    } cases[] = {{"CHSET", true, 0}, {"TAG", false, 1}, {"", false, 0}};
    for (const auto& c : cases) {
        answer = c.answer;
        scaleApplied = 0;
        // 12.5 and 87.5 have exact binary forms, so the comparison with == below is sound.
        y.setMin(12.5);
        y.setMax(87.5);
        // Cleared for each case; otherwise the limits CHSET stored would still be there when TAG
        // and the empty answer are checked.
        f.Data().TimeAxis.Axis(0, 1) = f.Data().TimeAxis.Axis(0, 2) = 0;
        // The fixture's own handler just returns a result. This one calls done(), because the
        // answer is written when finished is emitted.
        platform::ScopedModalHandler run([](QDialog& d) {
            d.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        f.ExecFileCommand(4);
        EXPECT_EQ(f.Label1->text(), c.answer);
        EXPECT_EQ(f.Data().TimeAxis.Axis(0, 1) == 12.5 && f.Data().TimeAxis.Axis(0, 2) == 87.5, c.levelZero)
            << c.answer.toStdString();
        EXPECT_EQ(scaleApplied, c.readout) << c.answer.toStdString();
        EXPECT_EQ(f.Data().InUpdate, 0);
    }
}

TEST_F(FileCommandTest, DataListAuditTrailAndAlarmSummaryAreMadeOnceAndBroughtBack)
{
    frmScrollTime& f = loaded(2, {file("a.ztf", plan(3, 50))});
    int made = 0;
    FakeTool* list = nullptr;
    ToolWindows().DataListWindow = [&](int) -> QWidget* {
        ++made;
        list = new FakeTool("list");
        return list;
    };
    f.ExecFileCommand(5);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->handed, 1);
    EXPECT_TRUE(list->isVisible());
    // The fake does not touch DataListOpen, so the test sets it before asking for the list a
    // second time.
    f.Data().DataListOpen = -1;
    list->showMinimized();
    f.ExecFileCommand(5);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(list->handed, 1); // the properties are not handed over again
    EXPECT_FALSE(list->isMinimized());

    int trails = 0;
    ToolWindows().frmAuditTrail = [&](frmScrollTime&) -> QWidget* {
        ++trails;
        return new FakeTool("trail");
    };
    f.ExecFileCommand(14);
    f.ExecFileCommand(14);
    EXPECT_EQ(trails, 1);
    ASSERT_TRUE(f.AuditTrailWindow);
    // The cast holds because the factory above makes nothing but FakeTool objects.
    EXPECT_EQ(static_cast<FakeTool*>(f.AuditTrailWindow.data())->handed, 1);
    // The pointer must be null as soon as this returns; the next command 14 then makes a second
    // trail instead of bringing back the first.
    f.ReleaseAuditInstace();
    EXPECT_FALSE(f.AuditTrailWindow);
    f.ExecFileCommand(14);
    EXPECT_EQ(trails, 2);
    MainSUB::UnloadWindow(MainSUB::DataListWindows[2]);
}

TEST_F(FileCommandTest, CommandsWithoutTheirWindowSayNotAvailableAndZeroOr17DoNothing)
{
    frmScrollTime& f = loaded(2, {file("a.ztf", plan(2, 30))});
    // SetUp has registered the program's windows, so the entries are emptied one by one. A command
    // that finds its entry empty shows a notice instead.
    ToolWindows().frmPrintSet = {}; // built: the print window's own tests run command 13
    ToolWindows().frmAuditTrail = {}; // built: the list windows' own tests run 14 and 15
    ToolWindows().frmAlarmSummary = {};
    ToolWindows().DataListWindow = {}; // built: the data list's own tests run 5
    ToolWindows().frmMarkerGraph = {}; // built: the series dialogs' own tests run 8 and 11
    ToolWindows().frmAlmPointSet = {};
    ToolWindows().MarkerView = {}; // built: the marker list's own tests run command 6
    ToolWindows().SaveOrLoadView = {}; // built: the saved-view tests run 3
    ToolWindows().SearchWindow = {}; // built: the search window's tests run 7
    ToolWindows().frmRECSUB = {};    // built: the pen dialog's tests run 4
    ToolWindows().labelform = {};     // built: the text-label tool's tests run 9
    ToolWindows().CommentWindow = {}; // built: the comment list's tests run 10
    ToolWindows().ReplayWindow = {}; // built: the replay window's tests run 12
    // Closes what it counts, so each command starts from zero. The visibility test keeps a closed
    // notice that still exists from being counted again.
    auto notices = [] {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("TrendNotice") && top->isVisible()) {
                ++n;
                top->close();
            }
        return n;
    };
    // 1, 2 and 16 are left out because their entries were not emptied: 1 asks whether to close, 2
    // opens files and 16 still has its property sheet.
    for (int cmd : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
        f.ExecFileCommand(int16_t(cmd));
        QCoreApplication::processEvents();
        EXPECT_EQ(notices(), 1) << cmd;
    }
    for (int cmd : {0, 17}) {
        f.ExecFileCommand(int16_t(cmd));
        EXPECT_EQ(notices(), 0) << cmd;
    }
    EXPECT_EQ(f.Data().RecordCount, 30);
    registerDialogs();
    // The order matters: the expected list below pairs 8, 11 and 16 with the three names in turn.
    for (int cmd : {8, 11, 16})
        f.ExecFileCommand(int16_t(cmd));
    EXPECT_EQ(shown, (QStringList{"frmMarkerGraph", "frmAlmPointSet", "frmFilePropertyDialog"}));
}

TEST_F(FileCommandTest, PrintCapturesTheWindowInPlaceOrMaximisedForMultiScale)
{
    frmScrollTime& f = loaded(2, {file("a.ztf", plan(2, 60))});
    f.resize(900, 600);
    settle();
    QSize picture;
    QRect during;
    // The picture has been taken by the time the factory is called, so its size can be read here.
    ToolWindows().frmPrintSet = [&](frmScrollTime& w) -> QDialog* {
        picture = w.picClipBoard.size();
        during = w.geometry();
        return new FakeTool("frmPrintSet");
    };
    // The picture leaves out a strip 300 twips high. At 96 pixels per inch that is 20 pixels, so a
    // 900 by 600 window gives a picture of 900 by 580.
    const int cut = platform::twipsToPixels(300);
    f.ExecFileCommand(13);
    EXPECT_EQ(picture, QSize(f.width(), f.height() - cut));
    EXPECT_FLOAT_EQ(G.PrintWindowWidth, float(platform::pixelsToTwips(f.width())));
    // In place, the comment position gets 150 twips added; the multi-scale capture further down
    // stores it without them.
    EXPECT_FLOAT_EQ(G.PrintCommentTop, float(platform::pixelsToTwips(f.Commentset->y()) + 150));
    EXPECT_EQ(shown, QStringList{"frmPrintSet"});

    const QRect before = f.geometry();
    // Scale type 2 selects the maximised capture. The window must return to exactly the geometry
    // saved above.
    f.Data().MultiScaleTable.ScaleType = 2;
    MainSUB::SearchWindows[2] = new QWidget;
    f.ExecFileCommand(13);
    EXPECT_FALSE(MainSUB::SearchWindows[2]); // tool windows closed for the full-screen picture
    EXPECT_EQ(f.geometry(), before);
    EXPECT_FLOAT_EQ(G.PrintCommentTop, float(platform::pixelsToTwips(f.Commentset->y())));
    // isVisibleTo asks about Commentset relative to the window, so the result does not depend on
    // the window itself being on screen.
    EXPECT_TRUE(f.Commentset->isVisibleTo(&f));
}

TEST_F(FileCommandTest, DropsTakeMaskedZtfFilesOnlyOneAtOnceSeveralThroughTheOpenCommand)
{
    frmScrollTime* f = TrendWindows(3);
    f->show();
    settle();
    Boxes boxes;
    int16_t accepted = 0;
    // Only files of another kind: 553, nothing changes.
    const QString csv = tmp.path("x.csv");
    testutil::writeFile(csv, "a,b\r\n");
    const QString unmasked = tmp.path("old.ztf");
    // The name ends in .ztf and the file is still refused, so the ending alone does not get a file
    // accepted. Two refused files give one message, not two.
    testutil::writeFile(unmasked, "VD2 " + QByteArray(400, '\0'));
    EXPECT_FALSE(f->FileDragDropVDP({csv, unmasked}, accepted));
    EXPECT_EQ(accepted, 0);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], etc::GetMessageText(553));

    // One file: taken, the caller loads it.
    boxes.texts.clear();
    const QString a = file("a.ztf", plan(2, 40));
    f->DropFiles({a});
    settle();
    EXPECT_EQ(f->Data().RecordCount, 40);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();

    // Two intervals: the first file alone, the other named in a warning.
    const QString fast = file("fast.ztf", plan(2, 50, 5));
    f->DropFiles({fast, a});
    settle();
    // 50 is the count of fast.ztf alone; with the 40 records of a.ztf it would be 90.
    EXPECT_EQ(f->Data().RecordCount, 50);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("a.ztf"));

    // Three of one interval: the open command with the three; an empty return brings the
    // previous list back and says 561.
    boxes.texts.clear();
    QStringList offered;
    ToolWindows().SelectFiles = [&](QWidget*, int) {
        offered = G.OpenFileNames;
        G.OpenFileCount = 0;
        return 0;
    };
    const QStringList three = {file("b.ztf", plan(2, 20, 10, 10)), file("c.ztf", plan(2, 20, 10, 20)),
                               file("d.ztf", plan(2, 20, 10, 30))};
    // Called directly rather than through DropFiles, so that the return value can be checked:
    // false tells the caller that there is nothing left for it to load.
    EXPECT_FALSE(f->FileDragDropVDP(three, accepted));
    EXPECT_EQ(offered, three);
    // The drop put its three names forward, yet the window still lists the file from the step
    // before.
    EXPECT_EQ(f->Data().FileListNames, QStringList{fast});
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], etc::GetMessageText(561));
}

TEST_F(FileCommandTest, ADropExaminesOnlyTheFirstThousandPaths)
{
    frmScrollTime* f = TrendWindows(3);
    Boxes boxes;
    QStringList paths;
    // Indices 0 to 999 fill the whole allowance with paths that do not exist. The valid file after
    // them would be accepted if it were looked at, so a refusal proves the limit.
    for (int i = 0; i < 1000; ++i)
        paths << tmp.path(QStringLiteral("missing%1.ztf").arg(i));
    paths << file("late.ztf", plan(2, 10)); // the 1,001st: never examined
    int16_t accepted = 0;
    EXPECT_FALSE(f->FileDragDropVDP(paths, accepted));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], etc::GetMessageText(553));
}

TEST_F(FileCommandTest, PropertyCommandShowsTheSheetOverTheWindowsFilesOwnedByTheWindow)
{
    frmScrollTime& f = loaded(2, {file("a.ztf", plan(2, 30)), file("b.ztf", plan(2, 40, 10, 30))});
    QStringList names, counts;
    QWidget* owner = nullptr; // shown through the modal seam, owned by the trend window
    {
        // The grid is read while the sheet is open inside the handler, as the dialog may be gone
        // once the command returns. Rows run from 1 to MaxRows(); column 1 holds the file name and
        // column 4 the record count.
        platform::ScopedModalHandler h([&](QDialog& d) {
            auto* sheet = dynamic_cast<frmFilePropertyDialog*>(&d);
            if (!sheet)
                return 0;
            d.show();
            owner = d.parentWidget();
            const platform::GridModel* m = sheet->sprFileProperty->grid();
            for (int r = 1; r <= m->MaxRows(); ++r) {
                names << m->text(1, r);
                counts << m->text(4, r);
            }
            return 0;
        });
        f.ExecFileCommand(16);
    }
    EXPECT_EQ(owner, &f);
    EXPECT_EQ(names, (QStringList{"a.ztf", "b.ztf"}));
    EXPECT_EQ(counts, (QStringList{"30", "40"}));
}

TEST_F(FileCommandTest, PropertySheetPdfHoldsTheFilesTheirPeriodsCountsAndSigners)
{
    // With no PDF printer registered there is nothing to test, so the test is skipped and not
    // failed.
    if (!frmFilePropertyDialog::Printing().PrintPdf)
        GTEST_SKIP() << "no file-property printout in this build";
    gen::ZtfPlan a = plan(2, 30), b = plan(2, 40, 10, 30);
    // One file is signed in slot 0 and the other in slot 1, so the printout has to cover both
    // files and more than the first slot. The signatures must be in the plans before file() writes
    // them.
    a.signatures[0] = {QStringLiteral("Approved"), QStringLiteral("Suzuki"), a.start, 0};
    b.signatures[1] = {QStringLiteral("Reviewed"), QStringLiteral("Tanaka"), b.start, 5};
    frmScrollTime& f = loaded(2, {file("a.ztf", a), file("b.ztf", b)});
    // The expected texts come from the window's own properties, so the test does not repeat how
    // dates and counts are formatted.
    const auto props = f.Data().Ztf.FileProperties;
    ASSERT_TRUE(props && props->size() == 2);
    const QString pdf = tmp.path("properties.pdf");
    // Answers the file dialog with a fixed path. The handler stays set until it is cleared below
    // and refers to a local, so keep assertions that return early out of the lines between.
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{pdf}; });
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* sheet = dynamic_cast<frmFilePropertyDialog*>(&d)) {
                d.show();
                // The button is pressed while the sheet is still open, which writes the PDF before
                // the command returns.
                sheet->btnPdf->trigger();
            }
            return 0;
        });
        f.ExecFileCommand(16);
    }
    platform::setFileDialogHandler({});
    const QString text = testutil::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    for (const auto& p : *props)
        for (const QString& s : {p->DataFileName, p->StartDate, p->EndDate, p->DataCount})
            EXPECT_TRUE(text.contains(s)) << s.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Suzuki")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tanaka")));
}
