// A new file loaded into a trend window whose data list, marker list and search window stand
// open, by each way a user loads one: a drop, the open command, the open command of a window
// holding a CSV file, a hand-off into the window a cancelled load left empty, and a view. Those
// windows were built for the file that went (the list's rows, row index and hidden columns, the
// marker list's statistics, the search's hits); the load closes them as it begins, as a view
// closes them once it goes in, and opened again they list the new file, row by row, on the
// screen and in the text export.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/datalist/listplan.h"
#include "tests/gen/csvgen.h"
#include "tests/support/fileselection.h"

#include "annotations/ui/frmMarkerView.h"
#include "common/ui/frmSplash.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmItiran.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "tools/ui/frmSearch.h"
#include "trend/window/loadturn.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kOldRecords = 400, kNewRecords = 200;

// The file the window holds first: channel 1 peaks at 58 every ninth record, up to record 396.
gen::ZtfPlan oldPlan()
{
    return listPlan(2, kOldRecords, [](int32_t r, int32_t c) { return gen::fixedSample(c == 0 ? 50 + r % 9 : 70); });
}

// What the new file holds, an hour later: record r (from 0) of channel c.
double newValue(int32_t r, int c) { return c == 0 ? (r + 1) / 10.0 : 30 + r % 5; }

gen::ZtfPlan newPlan()
{
    gen::ZtfPlan p = listPlan(2, kNewRecords, [](int32_t r, int32_t c) { return gen::fixedSample(newValue(r, c)); });
    p.setStart(2024, 1, 5, 9, 0, 0);
    return p;
}

gen::CsvPlan csvPlan(int32_t records, int hour, const std::function<double(int32_t, int)>& value)
{
    gen::CsvPlan p;
    p.setChannels(2).setStart(2024, 1, 5, hour, 0, 0);
    p.records = records;
    p.valueFn = [value](int32_t r, int32_t c) { return QString::number(value(r, c), 'f', 1); };
    return p;
}

// Record r (from 0) of the new file as the list writes it: date, time, the two values.
QStringList newRow(int32_t r)
{
    const int s = 9 * 3600 + r;
    return {QStringLiteral("01/05/2024"),
            QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QChar(u'0')).arg(s % 60, 2, 10, QChar(u'0')),
            QString::number(newValue(r, 0)), QString::number(newValue(r, 1))};
}

// The open command's File Selection as a user works it: with a file named, the files the window
// holds taken out of the selection (marked, Deselect), the folder of `path` shown, its row
// clicked and Select; then Register (without a file named, the window's own files again).
// Message boxes met meanwhile are answered with OK.
struct OpenCommandPicks {
    explicit OpenCommandPicks(const QString& file = {}) : path(file) {}
    QString path;
    bool registered = false;
    platform::ScopedModalHandler handler{[this](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            box->Button(0)->click();
            return 0;
        }
        auto* sel = dynamic_cast<dlgSelect*>(&d);
        if (!sel)
            return 0;
        if (!path.isEmpty()) {
            QTreeWidget* chosen = sel->ListView1[1];
            chosen->setFocus();
            sel->ListView1_GotFocus(1);
            chosen->selectAll();
            QTest::mouseClick(sel->Command1[1], Qt::LeftButton);
            if (!testsupport::selectInFileList(*sel, path)) {
                QTest::mouseClick(sel->Command1[3], Qt::LeftButton);
                return sel->result();
            }
        }
        QTest::mouseClick(sel->Command1[2], Qt::LeftButton);
        registered = sel->result() == QDialog::Accepted;
        return sel->result();
    }};
};

class ListReload : public MainRoadTest {
protected:
    QString fileAnswer;

    void SetUp() override
    {
        MainRoadTest::SetUp();
        datalist::ResetDataListSlots();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        G.MsgShow = 1; // no notice about the files' check after each load
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) {
            return fileAnswer.isEmpty() ? QStringList{} : QStringList{fileAnswer};
        });
        platform::setDesktopOpener([](const QString&) { return true; });
        openLikeAUser({ztf(QStringLiteral("plant.ztf"), oldPlan())});
        ASSERT_NE(ExistingTrendWindow(1), nullptr);
        ASSERT_EQ(TrendData(1).RecordCount, kOldRecords);
    }
    void TearDown() override
    {
        platform::setEventPumpHook({});
        platform::setFileDialogHandler({});
        platform::setDesktopOpener({});
        datalist::ResetDataListSlots();
        MainRoadTest::TearDown();
    }
    // The file handed over to the running copy as a second start hands it (`type` 5: CSV).
    void handOver(const QString& path, int type)
    {
        testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                            QStringLiteral("FILECOUNT=1\r\nFILETYPE=%1\r\nINTVAL=1000\r\nNAME=%2\r\nSTART=0\r\nSTARTMSEC=0\r\n")
                                .arg(type)
                                .arg(path)
                                .toUtf8());
        frmMain::Instance()->timDoubleClick_Timer();
        for (int i = 0; i < 6; ++i)
            settle();
    }
    static frmItiran* list(int w) { return qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(w)].data()); }
    static frmSearch* search(int w) { return dynamic_cast<frmSearch*>(MainSUB::SearchWindows[size_t(w)].data()); }
    // The tool windows of window w standing on the screen, whichever table holds them.
    template <class Tool>
    static QList<Tool*> onScreen(int w)
    {
        QList<Tool*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<Tool*>(top); t && t->isVisible() && windowOf(t) == w)
                out << t;
        return out;
    }
    static int windowOf(const frmItiran* l) { return l->ListWindowNo; }
    static int windowOf(const frmMarkerView* m) { return m->WindowNo; }
    static int windowOf(const frmSearch* s) { return s->GroupNo; }
    // The data list, the marker list and a search for channel 1's largest value, opened by the
    // window's file commands.
    void openTools(frmScrollTime& f)
    {
        f.Toolbar1Button(5)->trigger();
        settle();
        ASSERT_NE(list(f.WindowNo()), nullptr);
        f.ExecFileCommand(6);
        settle();
        ASSERT_NE(frmMarkerView::Of(f.WindowNo()), nullptr);
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(7);
        settle();
        frmSearch* s = search(f.WindowNo());
        ASSERT_NE(s, nullptr);
        {
            Boxes none;
            s->Command2[0]->click();
            settle();
            ASSERT_TRUE(none.texts.isEmpty()) << none.texts.join(u'|').toStdString();
        }
        ASSERT_GT(s->vaSpread1->model()->rowCount(), 0);
    }
    // The list's rows as its grid shows them: date and time, then the values.
    static QList<QStringList> gridRows(frmItiran& l)
    {
        platform::GridModel& g = *l.vaSpread1->grid();
        g.RefreshVirtualBuffer();
        l.FillRows({1, g.MaxRows(), platform::VirtualRequest::Top});
        QList<QStringList> out;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            const QString when = g.text(1, r);
            out << QStringList{when.section(u' ', 0, 0), when.section(u' ', 1), g.text(2, r), g.text(3, r)};
        }
        return out;
    }
    // The list's rows as its text export writes them: the lines between the header and the
    // comment block, split at the commas.
    QList<QStringList> exportedRows(frmItiran& l)
    {
        fileAnswer = tmp.path(QStringLiteral("rows.csv"));
        QFile::remove(fileAnswer);
        {
            Boxes done;
            l.ExecToolbarCommand(8);
        }
        QList<QStringList> out;
        QFile f(fileAnswer);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString line = QString::fromUtf8(lines[i]).trimmed();
            if (line.isEmpty())
                break; // the comment block follows
            out << line.split(u',');
        }
        return out;
    }
    // What a list, marker list or search window of window w shows after the new file came: each
    // figure the new file's, or none standing. The list's rows are compared with the file's on
    // the screen and in the export, row by row.
    void expectNothingOfTheFileThatWent(int w)
    {
        QList<QStringList> want;
        for (int32_t r = 0; r < kNewRecords; ++r)
            want << newRow(r);
        for (frmItiran* l : onScreen<frmItiran>(w)) {
            const QList<QStringList> shown = gridRows(*l), written = exportedRows(*l);
            EXPECT_EQ(shown.size(), kNewRecords) << "rows listed";
            EXPECT_EQ(written.size(), kNewRecords) << "rows exported";
            for (int32_t r = 0; r < kNewRecords; ++r) {
                EXPECT_EQ(shown.value(r).join(u','), want[r].join(u',')) << "shown row " << r + 1;
                EXPECT_EQ(written.value(r).join(u','), want[r].join(u',')) << "exported row " << r + 1;
                if (shown.value(r) != want[r] || written.value(r) != want[r])
                    break;
            }
            for (qsizetype r = kNewRecords; r < std::max(shown.size(), written.size()); ++r) {
                ADD_FAILURE() << "row " << r + 1 << " of a file no longer in the window: shown '"
                              << shown.value(r).join(u',').toStdString() << "', exported '"
                              << written.value(r).join(u',').toStdString() << "'";
                break;
            }
        }
        for (frmMarkerView* m : onScreen<frmMarkerView>(w))
            EXPECT_EQ(m->vaSpread1->grid()->text(4, 2), QStringLiteral("20")) << "channel 1's largest value";
        for (frmSearch* s : onScreen<frmSearch>(w)) {
            const QAbstractItemModel& hits = *s->vaSpread1->model();
            for (int r = 0; r < hits.rowCount(); ++r)
                if (hits.index(r, 1).data().toInt() >= kNewRecords) {
                    ADD_FAILURE() << "hit " << r + 1 << " at record " << hits.index(r, 1).data().toInt()
                                  << " of the file that went";
                    break;
                }
        }
    }
};

// The ways a new file comes into a window whose tools stand open.
struct Route {
    const char* name;
    int window;
    std::function<void()> before; // what the window holds first (window 1: plant.ztf)
    std::function<void(frmScrollTime&)> load;
};

} // namespace

TEST_F(ListReload, ANewFileClosesTheToolsOfTheFileThatWentAndTheListOpenedAgainListsItRowByRow)
{
    const QString smaller = ztf(QStringLiteral("smaller.ztf"), newPlan());
    const QString csv = tmp.path(QStringLiteral("plant.csv"));
    const QString view = tmp.path(QStringLiteral("smaller.vdb"));
    std::function<void()> inPump; // what a route does at the load's pumps
    const std::vector<Route> routes = {
        {"a drop", 1, {}, [&](frmScrollTime& f) {
             f.DropFiles({smaller});
             runUntil([] { return TrendData(1).RecordCount == kNewRecords && TrendData(1).LoadIdle == -1; });
         }},
        {"the open command", 1, {}, [&](frmScrollTime& f) {
             OpenCommandPicks user{smaller};
             f.Toolbar1Button(2)->trigger();
             settle();
             EXPECT_TRUE(user.registered);
         }},
        {"the open command of a window holding a CSV file the recorder wrote again", 2,
         [&] {
             ASSERT_TRUE(gen::writeCsv(csv, csvPlan(kOldRecords, 8, [](int32_t r, int c) { return c == 0 ? 50 + r % 9 : 70; })));
             handOver(csv, 5);
         },
         [&](frmScrollTime& f) {
             ASSERT_TRUE(gen::writeCsv(csv, csvPlan(kNewRecords, 9, newValue)));
             OpenCommandPicks user;
             f.Toolbar1Button(2)->trigger();
             settle();
             EXPECT_TRUE(user.registered);
         }},
        {"a hand-off into the window a cancelled load left empty", 1, {}, [&](frmScrollTime& f) {
             bool cancelled = false;
             inPump = [&] {
                 if (!cancelled && TrendData(1).LoadIdle == 0) {
                     cancelled = true;
                     G.Windows[1].LoadCancel = -1; // the progress window's Cancel
                 }
             };
             {
                 Boxes sure; // "Cancel the load?" OK
                 f.DropFiles({smaller});
                 runUntil([] { return TrendData(1).LoadIdle == -1 && TrendData(1).RecordCount == 0; });
             }
             inPump = {};
             ASSERT_TRUE(cancelled);
             ASSERT_EQ(TrendData(1).RecordCount, 0) << "the load was cancelled";
             EXPECT_FALSE(f.mnuFile->isEnabled()) << "an empty window's file menu stays off";
             handOver(smaller, 1);
         }},
        {"a view dropped", 1,
         [&] {
             // The smaller file, which the window holds after the hand-off, saved as a view.
             ASSERT_EQ(TrendData(1).RecordCount, kNewRecords);
             fileAnswer = view;
             ExistingTrendWindow(1)->Toolbar1Button(3)->trigger();
             settle();
             ASSERT_TRUE(QFile::exists(view));
             ExistingTrendWindow(1)->DropFiles({tmp.path(QStringLiteral("plant.ztf"))});
             runUntil([] { return TrendData(1).RecordCount == kOldRecords && TrendData(1).LoadIdle == -1; });
         },
         [&](frmScrollTime& f) {
             f.DropFiles({view});
             runUntil([] { return G.Windows[1].WindowFileName == u"smaller.vdb" && TrendData(1).LoadIdle == -1; });
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        if (route.before) {
            route.before();
        } else if (TrendData(1).RecordCount != kOldRecords) {
            ExistingTrendWindow(1)->DropFiles({tmp.path(QStringLiteral("plant.ztf"))});
            runUntil([] { return TrendData(1).RecordCount == kOldRecords && TrendData(1).LoadIdle == -1; });
        }
        const int w = route.window;
        QPointer<frmScrollTime> f = ExistingTrendWindow(w);
        ASSERT_TRUE(f);
        ASSERT_EQ(TrendData(w).RecordCount, kOldRecords);
        openTools(*f);
        ASSERT_EQ(list(w)->vaSpread1->grid()->MaxRows(), kOldRecords);
        // While the window takes the new file (its load runs, or its chart is put away until it
        // is filled), no tool of the file that went stands beside it, and the tools' buttons
        // clicked at the load's first pump open none over the records about to go.
        int standing = 0;
        bool knocked = false;
        platform::setEventPumpHook([&] {
            if (f && (TrendData(w).LoadIdle == 0 || !f->Chart2D1[0]->isVisible()))
                standing = std::max<int>({standing, int(onScreen<frmItiran>(w).size()),
                                          int(onScreen<frmMarkerView>(w).size()), int(onScreen<frmSearch>(w).size())});
            if (f && !knocked && ScrollTM::LoadRunning()) {
                knocked = true;
                for (int button : {5, 6, 7})
                    QTest::mouseClick(f->Toolbar1->widgetForAction(f->Toolbar1Button(button)), Qt::LeftButton);
            }
            if (inPump)
                inPump();
            pumpLikeTheLoop();
        });
        route.load(*f);
        settle();
        platform::setEventPumpHook({});
        ASSERT_TRUE(f);
        ASSERT_EQ(TrendData(w).RecordCount, kNewRecords);
        ASSERT_EQ(ExistingTrendWindow(w), f.data()) << "the same window took the file";
        EXPECT_TRUE(knocked);
        EXPECT_EQ(standing, 0) << "a tool of the file that went stood while the new one came in";
        expectNothingOfTheFileThatWent(w);
        // The tools of the file that went are gone, as after a view open.
        EXPECT_TRUE(onScreen<frmItiran>(w).isEmpty());
        EXPECT_TRUE(onScreen<frmMarkerView>(w).isEmpty());
        EXPECT_TRUE(onScreen<frmSearch>(w).isEmpty());
        EXPECT_EQ(TrendData(w).DataListOpen, 0);
        EXPECT_EQ(TrendData(w).MarkerViewOpen, 0);
        // Opened again, they are the new file's.
        openTools(*f);
        ASSERT_EQ(onScreen<frmItiran>(w).size(), 1);
        expectNothingOfTheFileThatWent(w);
        EXPECT_EQ(list(w)->ListFileProperties, TrendData(w).Ztf.FileProperties) << "the page headers name the new file";
        etc::UnloadGroupForms(int16_t(w), 0);
        settle();
    }
}
