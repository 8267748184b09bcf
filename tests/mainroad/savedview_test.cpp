// Saved views through the program's own registration: a zoomed window saved by file command 3
// and opened again by a hand-off, a circular view of more than 32,767 records, a save over an
// older bundle, cancel and an unwritable folder, and damaged or hostile bundles that say text
// 106 with the bundle's name and the reason and leave the window as it was.
#include "tests/mainroad/mainroadfixture.h"

#include "annotations/ui/frmMarkerView.h"
#include "common/language.h"
#include "platform/chart/chartstate.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "platform/zip/ziparchive.h"
#include "shell/ui/dlgSelect.h"
#include "shell/ui/selectfiles.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/circular.h"
#include "trend/window/commentlabels.h"
#include "trend/window/savedview.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/trendcommandbars.h"
#include "trend/window/ui/savedviews.h"
#include "trend/window/ui/toolwindows.h"
#include "tests/support/chartseries.h"
#include "tests/support/fileselection.h"
#include "tests/support/python.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QTreeWidget>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

using ScrollTM::ExistingTrendWindow;
using ScrollTM::TrendWindows;

namespace {

using testsupport::python;

// The members as Python's zipfile lists them, sorted.
QStringList members(const QString& path)
{
    QStringList names = python(QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\n"
                                              "assert z.testzip() is None\nprint('\\n'.join(z.namelist()))"),
                               {path})
                            .split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

const QStringList kEight = sorted({"chart2d1_0.oc2", "chart2d1_1.oc2", "TrndParaSet.sys", "SaveParaData.sys",
                                   "FileHeader.sys", "AlmStyle.sys", "sprd1.ss2", "sprd2.ss2"});
// The eight the Parts name and the window's multi-scale table.
const QStringList kNine = sorted(kEight + QStringList{QStringLiteral("MultiScale.sys")});

gen::ZtfPlan plan(int channels, int records)
{
    return gen::plantPlan(channels, records, [](int32_t r, int32_t c) { return 50 + 40 * std::sin((r + 20 * c) / 37.0); });
}

// What a user sees of a window, compared between the saved and the opened one.
struct Snapshot {
    int32_t records = 0;
    int16_t channels = 0;
    double start = 0;
    int32_t interval = 0;
    QString tags;
    QString cells;
    std::vector<double> series1;
    int series = 0;
    double xMin = 0, xMax = 0;
    double xGrid = 0, xTick = 0, xLabel = 0;
    int16_t mode = 0;
    trend::TimeAxisState axis;
    int scrValue = 0, scrMax = 0;
    int combo = -1;
    bool zoomBack = false, zoomReset = false;
    QString yFormat; // the Y axis's value labels
    int yKind = 0;

    static Snapshot of(frmScrollTime& f)
    {
        TrendWindowData& d = f.Data();
        Snapshot s;
        s.records = d.RecordCount;
        s.channels = d.ChannelCount;
        s.start = d.StartTime;
        s.interval = d.SampleInterval;
        for (int c = 1; c <= d.ChannelCount; ++c)
            s.tags += d.ChannelTable[c].Tag + u'|';
        s.cells = d.vaSpread1.GetClip(1, 1, 2 * d.ChannelCount + 2, std::min(d.RecordCount, 400));
        s.series1 = f.TrendChart().series(1).yValues();
        s.series = f.TrendChart().seriesCount();
        s.xMin = f.TrendChart().axis(chart::AxisId::X).min();
        s.xMax = f.TrendChart().axis(chart::AxisId::X).max();
        s.xGrid = f.TrendChart().axis(chart::AxisId::X).gridSpacing();
        s.xTick = f.TrendChart().axis(chart::AxisId::X).tickSpacing();
        s.xLabel = f.TrendChart().axis(chart::AxisId::X).labelSpacing();
        s.mode = f.DisplayMode();
        s.axis = d.TimeAxis;
        s.scrValue = f.scrGraph->value();
        s.scrMax = f.scrGraph->maximum();
        s.combo = f.Combo1->currentIndex();
        s.zoomBack = f.Toolbar2Button(1)->isEnabled();
        s.zoomReset = f.Toolbar2Button(2)->isEnabled();
        s.yFormat = f.TrendChart().axis(chart::AxisId::Y).numberFormat();
        s.yKind = f.TrendChart().axis(chart::AxisId::Y).formatKind();
        return s;
    }
};

void expectSame(const Snapshot& a, const Snapshot& b)
{
    EXPECT_EQ(a.records, b.records);
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.interval, b.interval);
    EXPECT_EQ(a.tags, b.tags);
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.series, b.series);
    EXPECT_EQ(a.series1, b.series1);
    EXPECT_EQ(a.xMin, b.xMin);
    EXPECT_EQ(a.xMax, b.xMax);
    EXPECT_EQ(a.xGrid, b.xGrid);
    EXPECT_EQ(a.xTick, b.xTick);
    EXPECT_EQ(a.xLabel, b.xLabel);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.yFormat, b.yFormat);
    EXPECT_EQ(a.yKind, b.yKind);
    EXPECT_EQ(a.axis.ZoomLevel, b.axis.ZoomLevel);
    EXPECT_EQ(a.axis.ZoomRangeStack, b.axis.ZoomRangeStack);
    EXPECT_EQ(a.axis.ZoomAxisStack, b.axis.ZoomAxisStack);
    EXPECT_EQ(a.axis.ShownFirst, b.axis.ShownFirst);
    EXPECT_EQ(a.axis.ShownLast, b.axis.ShownLast);
    EXPECT_EQ(a.scrValue, b.scrValue);
    EXPECT_EQ(a.scrMax, b.scrMax);
    EXPECT_EQ(a.combo, b.combo);
    EXPECT_EQ(a.zoomBack, b.zoomBack);
    EXPECT_EQ(a.zoomReset, b.zoomReset);
}

// A bundle made from the good one `src` by Python's zipfile: damaged or hostile as `kind` says.
// The count kinds set a count of the per-window record one beyond or short of what its members
// hold: records, pens (the trend chart's series, the readout's rows) or the file's channels (the
// data grid's columns), or no channel at all; or records beyond its own, one or 150 (as many
// revolutions of a circular view).
void makeBundle(const QString& src, const QString& out, const QString& kind)
{
    python(QStringLiteral(
        "import zipfile,sys,struct,warnings\nwarnings.simplefilter('ignore')\n"
        "src,out,kind=sys.argv[1:4]\na=zipfile.ZipFile(src)\nm={i.filename:a.read(i) for i in a.infolist()}\n"
        "extra=[]\n"
        "if kind=='cut':\n  raw=open(src,'rb').read(); open(out,'wb').write(raw[:len(raw)//2]); sys.exit(0)\n"
        "if kind=='parent': extra.append(('../x',b'1'))\n"
        "if kind=='absolute': extra.append(('/tmp/x',b'1'))\n"
        "if kind=='duplicate': extra.append(('TrndParaSet.sys',m['TrndParaSet.sys']))\n"
        "if kind=='extra': extra.append(('notes.txt',b'1'))\n"
        "if kind=='bomb': m['TrndParaSet.sys']=b'\\0'*50000000\n"
        "if kind=='missing': del m['FileHeader.sys']\n"
        "if kind=='channels':\n  p=bytearray(m['TrndParaSet.sys']); p[26:28]=struct.pack('<h',400); m['TrndParaSet.sys']=bytes(p)\n"
        "if kind=='zoom':\n  p=bytearray(m['SaveParaData.sys']); p[1214:1216]=struct.pack('<h',101); m['SaveParaData.sys']=bytes(p)\n"
        "if kind=='records':\n  p=bytearray(m['TrndParaSet.sys']); p[0:4]=struct.pack('<i',3600000); m['TrndParaSet.sys']=bytes(p)\n"
        "counts={'morerecords':(0,'<i',lambda n:1000000),'fewerrecords':(0,'<i',lambda n:n-1),"
        "'onemorerecord':(0,'<i',lambda n:n+1),'morerecordsinarevolution':(0,'<i',lambda n:n+150),"
        "'morepens':(26,'<h',lambda n:n+1),'fewerpens':(26,'<h',lambda n:n-1),'morechannels':(28,'<h',lambda n:n+7),"
        "'fewerchannels':(28,'<h',lambda n:n-1),'nochannels':(28,'<h',lambda n:0)}\n"
        "if kind in counts:\n  at,f,v=counts[kind]; p=bytearray(m['TrndParaSet.sys']); n=struct.unpack_from(f,p,at)[0]\n"
        "  p[at:at+struct.calcsize(f)]=struct.pack(f,v(n)); m['TrndParaSet.sys']=bytes(p)\n"
        "if kind=='short': m['AlmStyle.sys']=m['AlmStyle.sys'][:-1]\n"
        "if kind=='scales':\n  p=bytearray(m['MultiScale.sys']); p[2:4]=struct.pack('<h',5); m['MultiScale.sys']=bytes(p)\n"
        "if kind=='scalesshort': m['MultiScale.sys']=m['MultiScale.sys'][:-1]\n"
        "if kind=='chart': m['chart2d1_0.oc2']=m['chart2d1_0.oc2'][:len(m['chart2d1_0.oc2'])//2]\n"
        "if kind=='grid': m['sprd1.ss2']=m['sprd1.ss2'][:100]\n"
        "if kind=='readout': m['sprd2.ss2']=b'junk'\n"
        "z=zipfile.ZipFile(out,'w',zipfile.ZIP_DEFLATED)\n"
        "for n,v in m.items():\n"
        "  if kind=='link' and n=='sprd2.ss2':\n"
        "    i=zipfile.ZipInfo(n); i.create_system=3; i.external_attr=(0o120777<<16); z.writestr(i,'/etc/passwd')\n"
        "  else: z.writestr(n,v)\n"
        "for n,v in extra: z.writestr(zipfile.ZipInfo(n),v)\n"
        "z.close()\n"),
        {src, out, kind});
}

class SavedView : public UserRoadTest {
protected:
    // The first trend window with a ZTF file of `channels` x `records` from the command line.
    frmScrollTime* opened(int channels, int records)
    {
        openLikeAUser({ztf(QStringLiteral("plant.ztf"), plan(channels, records))});
        frmScrollTime* f = ExistingTrendWindow(1);
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(f->Data().RecordCount, records);
        }
        return f;
    }
    // Cursor `ab` (1 A, 2 B) placed at record `record` by its button and a click on the plot,
    // half way up.
    static void placeCursor(frmScrollTime& f, int ab, int32_t record)
    {
        chart::Chart2D& t = f.TrendChart();
        f.Toolbar2Button(ab == 1 ? 6 : 7)->trigger();
        const QRect plot = t.plotRect();
        const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
        QPointF p;
        ASSERT_TRUE(t.dataToPixel(record - 1, (y.min() + y.max()) / 2, p));
        ASSERT_TRUE(plot.contains(p.toPoint())) << p.x() << " " << p.y();
        t.mouseMove(0, 0, int(p.x()), int(p.y()));
        t.mousePress(1, 0, int(p.x()), int(p.y()));
        t.mouseRelease(1, 0, int(p.x()), int(p.y()));
        settle();
    }
    QString failed() const { return etc::GetMessageText(ScrollTM::kViewFailedText); }
    // The view message as a box shows it: the bundle, text 106 and the reason.
    QString failedFor(const QString& path, const QString& reason) const
    {
        return QDir::toNativeSeparators(path) + u'\n' + failed() + u'\n' + reason;
    }
    static QString damaged() { return etc::GetMessageText(ScrollTM::kViewDamagedText); }
};

} // namespace

TEST_F(SavedView, AZoomedViewSavedByTheFileCommandOpensAgainFromAHandOff)
{
    frmScrollTime* f = opened(4, 1500);
    ASSERT_NE(f, nullptr);
    TrendWindowData& d = f->Data();
    for (std::array<int32_t, 2> r : {std::array<int32_t, 2>{100, 1200}, {200, 900}, {300, 600}}) {
        d.DisplayRange = r;
        f->ZoomToDisplayRange();
    }
    ASSERT_EQ(d.TimeAxis.ZoomLevel, 3);
    chartsetup::ChannelComboSet(1, 3);
    // Value labels in exponent form (5.0E+02, not 500).
    f->TrendChart().axis(chart::AxisId::Y).setFormatKind(9);
    f->TrendChart().axis(chart::AxisId::Y).setNumberFormat(QStringLiteral("0.0E+00"));
    settle();
    const Snapshot saved = Snapshot::of(*f);
    ASSERT_EQ(saved.combo, 3);
    ASSERT_EQ(saved.yFormat, QStringLiteral("0.0E+00"));

    Boxes boxes;
    const QString path = tmp.path(QStringLiteral("view.vdb"));
    saveByCommand(*f, path);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    EXPECT_EQ(members(path), kNine);
    // The charts and the data grid, streamed from the window's values into the archive, hold
    // the bytes of the window's own states (its pens read from the data grid).
    {
        const platform::zip::ReadResult r = platform::zip::ReadArchive(path, ScrollTM::ViewMemberCaps());
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.members.at(ScrollTM::kViewTrendChart) == chart::saveChartState(f->TrendChart()));
        EXPECT_TRUE(r.members.at(ScrollTM::kViewBarChart) == chart::saveChartState(f->BarChart()));
        EXPECT_TRUE(r.members.at(ScrollTM::kViewGrid1) == d.vaSpread1.Serialize());
        ASSERT_NE(f->TrendChart().series(1).ySource(), nullptr);
    }
    // Saving changed nothing in the window.
    expectSame(saved, Snapshot::of(*f));

    // The running copy takes the view by a hand-off into its first free window.
    handOver(path);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    frmScrollTime* g = ExistingTrendWindow(2);
    ASSERT_NE(g, nullptr);
    expectSame(saved, Snapshot::of(*g));
    EXPECT_EQ(g->Data().ScrollScale, 1500);
    EXPECT_EQ(g->Data().FileListType, 1);
    // Its window is named by the view, not by the program.
    EXPECT_EQ(g->windowTitle(), QStringLiteral("view.vdb"));
    // Zooming back walks the saved history.
    g->ZoomBack();
    EXPECT_EQ(g->Data().TimeAxis.ZoomLevel, 2);
    EXPECT_EQ(g->Data().TimeAxis.ShownFirst, saved.axis.Range(2, 1));
    EXPECT_EQ(g->Data().TimeAxis.ShownLast, saved.axis.Range(2, 2));
}

// A window that shows a view, saved under a new name, shows the view by that name and holds
// it from then on; a window of data saved as a view keeps its data file's name.
TEST_F(SavedView, AViewSavedUnderANewNameNamesItsWindow)
{
    frmScrollTime* f = opened(2, 300);
    ASSERT_NE(f, nullptr);
    const QString dataName = f->windowTitle();
    Boxes boxes;
    const QString path = tmp.path(QStringLiteral("view.vdb"));
    saveByCommand(*f, path);
    EXPECT_EQ(f->windowTitle(), dataName);
    handOver(path);
    frmScrollTime* g = ExistingTrendWindow(2);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->windowTitle(), QStringLiteral("view.vdb"));
    for (const char* name : {"renamed.vdb", "again.vdb"}) {
        const QString renamed = tmp.path(QLatin1String(name));
        saveByCommand(*g, renamed);
        EXPECT_EQ(g->windowTitle(), QLatin1String(name));
        EXPECT_EQ(g->Data().FileListNames, QStringList{renamed});
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}

TEST_F(SavedView, ACircularViewOfMoreThan32767RecordsHoldsTenMembersAndOpensInCircularDisplay)
{
    frmScrollTime* f = opened(2, 40000);
    ASSERT_NE(f, nullptr);
    TrendWindowData& d = f->Data();
    f->formChange_Click(2);
    ASSERT_EQ(f->DisplayMode(), 2);
    f->ShowTurn(100);
    const ScrollTM::PolarDataTable polar = d.PolarData;
    const Snapshot saved = Snapshot::of(*f);

    Boxes boxes;
    const QString path = tmp.path(QStringLiteral("turns.vdb"));
    saveByCommand(*f, path);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    EXPECT_EQ(members(path), sorted(kNine + QStringList{QStringLiteral("crlData.sys")}));

    frmScrollTime* g = TrendWindows(3);
    g->show();
    settle();
    g->Data().FileListNames = {path};
    g->Data().FileListCount = 1;
    g->RunLoader(ScrollTM::PendingRoute::SavedView, path);
    settle();
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    TrendWindowData& e = g->Data();
    EXPECT_EQ(g->DisplayMode(), 2);
    EXPECT_EQ(e.RecordCount, 40000);
    EXPECT_EQ(e.TurnCount, ScrollTM::GetTurnCount(40000));
    EXPECT_EQ(e.CurrentTurn, 100);
    EXPECT_EQ(e.ScrollScale, 32767);
    EXPECT_EQ(e.PolarData.Values, polar.Values);
    EXPECT_EQ(g->TrendChart().series(1).yValues(), saved.series1);
    // The opened view leaves circular display with every record of its series.
    g->formChange_Click(0);
    EXPECT_EQ(int(g->TrendChart().series(1).yValues().size()), 40000);

    // A circular bundle without its values (made before the save below replaces it).
    const QString without = tmp.path(QStringLiteral("nocrl.vdb"));
    python(QStringLiteral("import zipfile,sys\na=zipfile.ZipFile(sys.argv[1])\nb=zipfile.ZipFile(sys.argv[2],'w')\n"
                          "[b.writestr(i,a.read(i)) for i in a.infolist() if i.filename!='crlData.sys']\nb.close()"),
           {path, without});

    // Saved over in the horizontal display, the bundle is a new archive of eight members.
    f->formChange_Click(0);
    saveByCommand(*f, path);
    EXPECT_EQ(members(path), kNine);

    // The bundle without its circular values opens whole and then says text 106.
    frmScrollTime* h = TrendWindows(4);
    h->show();
    settle();
    boxes.texts.clear();
    EXPECT_EQ(h->SaveOrLoadView(1, without), 0);
    EXPECT_EQ(boxes.texts, QStringList{failedFor(without, etc::GetMessageText(ScrollTM::kViewNoCircularText))});
    EXPECT_EQ(h->Data().RecordCount, 40000);
    EXPECT_EQ(h->DisplayMode(), 2);
}

TEST_F(SavedView, CancelSavesNothingAndAFolderThatCannotTakeTheFileSaysSo)
{
    frmScrollTime* f = opened(1, 200);
    ASSERT_NE(f, nullptr);
    Boxes boxes;
    saveByCommand(*f, QString());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("*.vdb")}).isEmpty());

    const QString nowhere = tmp.path(QStringLiteral("no/such/view.vdb"));
    platform::setFileDialogHandler([nowhere](const platform::FileDialogRequest&) { return QStringList{nowhere}; });
    EXPECT_EQ(f->SaveOrLoadView(0, QString()), 0);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(nowhere))) << qPrintable(boxes.texts[0]);
    EXPECT_TRUE(boxes.texts[0].contains(etc::GetMessageText(ScrollTM::kViewWriteFailedText)));
    EXPECT_FALSE(QFileInfo::exists(nowhere));

    // A full disk: the file, that it could not be written and the system's reason; the older
    // bundle stays whole. (A limit on the file size stands in where no small disk can be made:
    // the system's reason is then "file too large".)
    {
        const QString kept = tmp.path(QStringLiteral("kept.vdb"));
        saveByCommand(*f, kept);
        const QByteArray old = testutil::readFile(kept);
        ASSERT_FALSE(old.isEmpty());
        testutil::SmallDisk disk(64);
        QString target = kept;
        int reason = EFBIG;
        if (disk.ok()) {
            target = disk.path(QStringLiteral("view.vdb"));
            testutil::writeFile(target, old);
            ASSERT_TRUE(disk.fill());
            reason = ENOSPC;
        }
        platform::setFileDialogHandler([target](const platform::FileDialogRequest&) { return QStringList{target}; });
        boxes.texts.clear();
        {
            std::optional<testutil::FullDisk> limit;
            if (!disk.ok())
                limit.emplace(1024);
            EXPECT_EQ(f->SaveOrLoadView(0, QString()), 0);
        }
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], QDir::toNativeSeparators(target) + u'\n' +
                                      etc::GetMessageText(ScrollTM::kViewWriteFailedText) + u'\n' +
                                      QString::fromLocal8Bit(std::strerror(reason)));
        EXPECT_EQ(testutil::readFile(target), old);
    }

    // A name with a double quote and a leading "-" is just a name.
    const QString odd = tmp.path(QStringLiteral("-r \"odd\".vdb"));
    platform::setFileDialogHandler([odd](const platform::FileDialogRequest&) { return QStringList{odd}; });
    boxes.texts.clear();
    EXPECT_EQ(f->SaveOrLoadView(0, QString()), -1);
    EXPECT_EQ(members(odd), kNine);
    EXPECT_EQ(f->SaveOrLoadView(1, odd), -1);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    EXPECT_EQ(f->Data().RecordCount, 200);

    // The open dialog's Cancel changes nothing either.
    platform::setFileDialogHandler([](const platform::FileDialogRequest& r) {
        EXPECT_EQ(r.kind, platform::FileDialogRequest::Kind::Open);
        return QStringList{};
    });
    boxes.texts.clear();
    EXPECT_EQ(f->SaveOrLoadView(1, QString()), -1);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(f->Data().RecordCount, 200);
}

TEST_F(SavedView, DamagedAndHostileBundlesSay106AndLeaveTheWindowAsItWas)
{
    frmScrollTime* f = opened(3, 900);
    ASSERT_NE(f, nullptr);
    Boxes boxes;
    const QString good = tmp.path(QStringLiteral("good.vdb"));
    saveByCommand(*f, good);
    ASSERT_EQ(members(good), kNine);

    // A second file in the window, so that a restore would show.
    TrendWindowData& d = f->Data();
    d.DisplayRange = {50, 400};
    f->ZoomToDisplayRange();
    const Snapshot before = Snapshot::of(*f);

    // Records, pens or channels in the per-window record that its members do not hold (more or
    // fewer) make the bundle as damaged as a member that is.
    for (const char* kind : {"cut", "parent", "absolute", "duplicate", "extra", "bomb", "missing", "channels", "zoom",
                             "records", "short", "scales", "scalesshort", "chart", "grid", "readout", "link",
                             "morerecords", "fewerrecords", "morepens", "fewerpens", "morechannels",
                             "fewerchannels", "nochannels"}) {
        const QString bad = tmp.path(QStringLiteral("%1.vdb").arg(QLatin1String(kind)));
        makeBundle(good, bad, QLatin1String(kind));
        boxes.texts.clear();
        EXPECT_EQ(f->SaveOrLoadView(1, bad), 0) << kind;
        // A view of more records than a window holds says so.
        const QString reason = std::strcmp(kind, "records") == 0
                                   ? etc::GetMessageText(ScrollTM::kViewBeyondWindowText)
                                   : damaged();
        EXPECT_EQ(boxes.texts, QStringList{failedFor(bad, reason)}) << kind;
        expectSame(before, Snapshot::of(*f));
        if (HasFailure())
            FAIL() << kind;
    }
    // A path that names no file says the same.
    boxes.texts.clear();
    EXPECT_EQ(f->SaveOrLoadView(1, tmp.path(QStringLiteral("none.vdb"))), 0);
    EXPECT_EQ(boxes.texts, QStringList{failedFor(tmp.path(QStringLiteral("none.vdb")), QString::fromLocal8Bit(std::strerror(ENOENT)))});
    expectSame(before, Snapshot::of(*f));

    // The good bundle still opens into the same window.
    boxes.texts.clear();
    EXPECT_EQ(f->SaveOrLoadView(1, good), -1);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(f->Data().TimeAxis.ZoomLevel, 0);
}

// The counts of the per-window record are held against its members in every display: a bundle
// that declares a record, a pen or a channel more or fewer than its members hold (or no channel
// at all) is refused as damaged before the window changes, in vertical and circular display and
// in a view of a file whose events make rows beyond its last values, as in horizontal display.
TEST_F(SavedView, ABundleWhoseCountsDisagreeWithItsMembersIsRefusedInEveryDisplay)
{
    frmScrollTime* f = opened(3, 900);
    ASSERT_NE(f, nullptr);
    // Three channels of 120 records with mark strokes after them: the window's rows go on
    // past the last values.
    gen::VdPlan events;
    events.magic = "VD3 ";
    for (int c = 1; c <= 3; ++c)
        events.addChannel(gen::ChannelPlan::fixed(QStringLiteral("EV%1").arg(c), QStringLiteral("degC"), 1));
    events.setStart(2024, 3, 15, 10, 0, 0);
    events.setRecords(120, [](int32_t r, int32_t c) { return gen::fixedSample(50 + 40 * std::sin((r + 20 * c) / 17.0)); });
    for (int i = 0; i < 40; ++i) {
        gen::VdEventPlan e;
        e.field0 = i % 4 == 0 ? uint32_t(events.start + 60 + 5 * (i / 4)) : uint32_t(3 + i % 5);
        e.y = uint16_t(200 + 150 * (i % 4));
        e.link = i % 4 == 3 ? 0 : 1;
        e.orientation = 1;
        e.color = 1;
        e.penWidth = 2;
        events.events.push_back(e);
    }
    const QString vd3 = tmp.path(QStringLiteral("events.ztf"));
    ASSERT_TRUE(gen::writeVd(vd3, events));

    Boxes boxes;
    struct Display {
        const char* name;
        std::function<frmScrollTime*()> show;
    };
    const std::vector<Display> displays = {
        {"vertical", [&] { f->formChange_Click(1); return f; }},
        {"circular", [&] { f->formChange_Click(2); return f; }},
        {"event", [&]() -> frmScrollTime* {
             handOver(vd3);
             frmScrollTime* g = ExistingTrendWindow(2);
             if (g) {
                 EXPECT_GT(g->Data().RecordCount, g->Data().vaSpread1.MaxRows()) << "rows beyond the values";
             }
             return g;
         }},
    };
    for (const Display& display : displays) {
        SCOPED_TRACE(display.name);
        frmScrollTime* w = display.show();
        ASSERT_NE(w, nullptr);
        settle();
        const QString good = tmp.path(QStringLiteral("%1.vdb").arg(QLatin1String(display.name)));
        saveByCommand(*w, good);
        ASSERT_TRUE(QFileInfo::exists(good));
        const Snapshot before = Snapshot::of(*w);
        for (const char* kind : {"morerecords", "fewerrecords", "onemorerecord", "morerecordsinarevolution", "morepens",
                                 "fewerpens", "morechannels", "fewerchannels", "nochannels"}) {
            const QString bad = tmp.path(QStringLiteral("%1-%2.vdb").arg(QLatin1String(display.name), QLatin1String(kind)));
            makeBundle(good, bad, QLatin1String(kind));
            boxes.texts.clear();
            EXPECT_EQ(w->SaveOrLoadView(1, bad), 0) << kind;
            EXPECT_EQ(boxes.texts, QStringList{failedFor(bad, damaged())}) << kind;
            expectSame(before, Snapshot::of(*w));
            if (HasFailure())
                FAIL() << kind;
        }
        // The good bundle opens.
        boxes.texts.clear();
        EXPECT_EQ(w->SaveOrLoadView(1, good), -1);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        expectSame(before, Snapshot::of(*w));
    }
}

// A view refused at the start (the command line named it) leaves the window empty and its
// backups as they were: closing the window keeps the multi-scale table stored before and
// writes no style.
TEST_F(SavedView, ARefusedViewLeavesTheWindowsBackupsAsTheyWere)
{
    MultiScaleBackupRecord multi;
    multi.ScaleType = 2;
    multi.SelectShown = -1;
    for (int e = 1; e <= 4; ++e)
        multi.Entries[size_t(e)] = {0.0f, 100.0f * float(e), 0, 4, 5, -1};
    ASSERT_TRUE(etc::WriteMultiScale(1, multi));
    const QString bad = tmp.path(QStringLiteral("bad.vdb"));
    testutil::writeFile(bad, QByteArrayLiteral("PK\x03\x04 not a view"));
    Boxes boxes;
    openLikeAUser({bad});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Data().RecordCount, 0);
    EXPECT_EQ(boxes.texts, QStringList{failedFor(bad, damaged())});
    ASSERT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testutil::readFile(etc::MultiScalePath(1)), multi.toBytes());
    EXPECT_FALSE(QFileInfo::exists(etc::TrendStylePath(1)));
}

namespace {

// A multi-scale backup of four shown entries, as the multi-scale dialog leaves it.
MultiScaleBackupRecord multiBackup(float top)
{
    MultiScaleBackupRecord multi;
    multi.ScaleType = 2;
    multi.SelectShown = -1;
    for (int e = 1; e <= 128; ++e)
        multi.Entries[size_t(e)] = {0.0f, top * float(e), 1, 4, 5, int16_t(e <= 4 ? -1 : 0)};
    return multi;
}

// The file-selection dialog of the open command answering with one file of `type`, as its OK
// registers it.
void answerSelection(const QString& path, int16_t type)
{
    ScrollTM::ToolWindows().SelectFiles = [path, type](QWidget*, int w) {
        SelectFiles::CommitRegistration(SelectFiles::PrepareRegistration({path}), type, int16_t(w));
        return 1;
    };
}

// The user's steps in the open command's File Selection: the folder of `path` shown (a click in
// the folder list), a click on the row of `path`'s file in the file list, Select, Register.
// What the lists showed is kept; message boxes met meanwhile are answered with OK and kept.
struct SelectByClicks {
    explicit SelectByClicks(const QString& file) : path(file) {}
    QString path;
    QStringList listed, selected, boxes;
    platform::ScopedModalHandler handler{[this](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            boxes << box->MessageLabel()->text();
            box->Button(0)->click();
            return 0;
        }
        auto* sel = dynamic_cast<dlgSelect*>(&d);
        if (!sel)
            return 0;
        const bool found = testsupport::selectInFileList(*sel, path);
        listed = testutil::treeColumn(sel->ListView1[0], 0);
        if (!found) {
            QTest::mouseClick(sel->Command1[3], Qt::LeftButton);
            return sel->result();
        }
        selected = testutil::treeColumn(sel->ListView1[1], 0);
        QTest::mouseClick(sel->Command1[2], Qt::LeftButton);
        return sel->result();
    }};
};

} // namespace

// A window that holds a view: its open command lists the views of the folder; a click on
// another one, Select and Register open that one into the window as Load view does, named by
// it. Select puts it in the place of the view the window held.
TEST_F(SavedView, TheOpenCommandTakesAListedViewBySelectAndOpensItOnRegister)
{
    frmScrollTime* f = opened(3, 900);
    ASSERT_NE(f, nullptr);
    const QString whole = tmp.path(QStringLiteral("whole.vdb"));
    saveByCommand(*f, whole);
    TrendWindowData& d = f->Data();
    d.DisplayRange = {50, 400};
    f->ZoomToDisplayRange();
    const Snapshot zoomed = Snapshot::of(*f);
    const QString part = tmp.path(QStringLiteral("part.vdb"));
    saveByCommand(*f, part);

    Boxes boxes;
    handOver(whole);
    frmScrollTime* g = ExistingTrendWindow(2);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Data().FileListNames, QStringList{whole});
    ASSERT_EQ(g->Data().TimeAxis.ZoomLevel, 0);
    {
        SelectByClicks user{part};
        g->Toolbar1Button(2)->trigger();
        settle();
        EXPECT_TRUE(user.listed.contains(QStringLiteral("part.vdb"))) << qPrintable(user.listed.join(u'|'));
        EXPECT_FALSE(user.listed.contains(QStringLiteral("plant.ztf")));
        EXPECT_EQ(user.selected, QStringList{QStringLiteral("part.vdb")});
        EXPECT_TRUE(user.boxes.isEmpty()) << qPrintable(user.boxes.join(u'|'));
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    ASSERT_EQ(ExistingTrendWindow(2), g);
    expectSame(zoomed, Snapshot::of(*g));
    EXPECT_EQ(g->Data().FileListType, 1);
    EXPECT_EQ(g->Data().FileListNames, QStringList{part});
    EXPECT_EQ(g->windowTitle(), QStringLiteral("part.vdb"));
}

// A view saved under a name without ".vdb" is known by what it holds: it opens again by a
// hand-off, a drop and the open command (Register of the view the window holds); a ZIP archive
// that is no view keeps the message of a file that does not open here.
TEST_F(SavedView, AViewSavedUnderAnyNameOpensByEveryWay)
{
    frmScrollTime* f = opened(3, 900);
    ASSERT_NE(f, nullptr);
    f->Data().DisplayRange = {50, 400};
    f->ZoomToDisplayRange();
    const Snapshot zoomed = Snapshot::of(*f);
    const QString myday = tmp.path(QStringLiteral("myday"));
    saveByCommand(*f, myday);
    ASSERT_EQ(members(myday), kNine);

    Boxes boxes;
    {
        SCOPED_TRACE("hand-off");
        handOver(myday);
        frmScrollTime* g = ExistingTrendWindow(2);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        expectSame(zoomed, Snapshot::of(*g));
        EXPECT_EQ(g->windowTitle(), QStringLiteral("myday"));
    }
    {
        SCOPED_TRACE("drop");
        frmScrollTime* h = TrendWindows(3);
        h->show();
        settle();
        h->DropFiles({myday});
        settle();
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        expectSame(zoomed, Snapshot::of(*h));
        EXPECT_EQ(h->Data().FileListNames, QStringList{myday});
        EXPECT_EQ(h->windowTitle(), QStringLiteral("myday"));
    }
    {
        SCOPED_TRACE("open command");
        frmScrollTime* h = ExistingTrendWindow(3);
        ASSERT_NE(h, nullptr);
        h->ZoomBack();
        ASSERT_EQ(h->Data().TimeAxis.ZoomLevel, 0);
        QStringList selected;
        platform::ScopedModalHandler user([&](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                boxes.texts << box->MessageLabel()->text();
                box->Button(0)->click();
                return 0;
            }
            auto* sel = dynamic_cast<dlgSelect*>(&d);
            if (!sel)
                return 0;
            selected = testutil::treeColumn(sel->ListView1[1], 0);
            QTest::mouseClick(sel->Command1[2], Qt::LeftButton);
            return sel->result();
        });
        h->Toolbar1Button(2)->trigger();
        settle();
        EXPECT_EQ(selected, QStringList{QStringLiteral("myday")});
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        expectSame(zoomed, Snapshot::of(*h));
    }
    {
        SCOPED_TRACE("a ZIP archive that is no view");
        const QString notes = tmp.path(QStringLiteral("notes.zip"));
        ASSERT_TRUE(platform::zip::WriteArchive(notes, {{QStringLiteral("notes.txt"), "plant notes"}}));
        frmScrollTime* h = ExistingTrendWindow(3);
        h->DropFiles({notes});
        settle();
        EXPECT_EQ(boxes.texts, QStringList{etc::GetMessageText(553)});
        expectSame(zoomed, Snapshot::of(*h));
        boxes.texts.clear();
        handOver(notes);
        const QStringList told = boxes.texts + noticeTexts();
        ASSERT_EQ(told.size(), 1) << qPrintable(told.join(u'|'));
        EXPECT_TRUE(told[0].contains(etc::GetMessageText(1983))) << qPrintable(told[0]);
    }
}

// A view saved under a data file's name ("day.ztf") is listed by the open command of a window of
// data files, whose File Selection offers that type: a click on it, Select and Register open it
// into that window as the view it is, as a drop of it does, named by it.
TEST_F(SavedView, AViewNamedLikeADataFileOpensAsAViewByADataWindowsOpenCommand)
{
    frmScrollTime* f = opened(3, 900);
    ASSERT_NE(f, nullptr);
    f->Data().DisplayRange = {50, 400};
    f->ZoomToDisplayRange();
    const Snapshot zoomed = Snapshot::of(*f);
    const QString day = tmp.path(QStringLiteral("day.ztf"));
    saveByCommand(*f, day);
    ASSERT_EQ(members(day), kNine);
    f->ZoomBack();
    ASSERT_EQ(f->Data().TimeAxis.ZoomLevel, 0);
    ASSERT_EQ(f->Data().FileListType, 0);

    Boxes boxes;
    {
        SelectByClicks user{day};
        f->Toolbar1Button(2)->trigger();
        settle();
        EXPECT_TRUE(user.listed.contains(QStringLiteral("day.ztf"))) << qPrintable(user.listed.join(u'|'));
        EXPECT_EQ(user.selected, QStringList{QStringLiteral("day.ztf")});
        EXPECT_TRUE(user.boxes.isEmpty()) << qPrintable(user.boxes.join(u'|'));
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    ASSERT_EQ(ExistingTrendWindow(1), f);
    expectSame(zoomed, Snapshot::of(*f));
    EXPECT_EQ(f->Data().FileListType, 1);
    EXPECT_EQ(f->Data().FileListNames, QStringList{day});
    EXPECT_EQ(f->windowTitle(), QStringLiteral("day.ztf"));
}

// A view refused by the open command, by a drop or by a hand-off leaves the window as it was:
// its data, scale type, caption and file list, and at its close the backups it would have
// written anyway; one accepted by the open command takes the window over.
TEST_F(SavedView, ARefusedViewByTheOpenCommandADropOrAHandOffLeavesTheWindowAndItsBackups)
{
    const MultiScaleBackupRecord multi = multiBackup(100.0f);
    for (int w : {1, 2})
        testutil::writeFile(etc::MultiScalePath(w), multi.toBytes());
    const QByteArray stored = testutil::readFile(etc::MultiScalePath(1));
    frmScrollTime* f = opened(3, 900);
    ASSERT_NE(f, nullptr);
    TrendWindowData& d = f->Data();
    ASSERT_EQ(d.MultiScaleTable.ScaleType, 2);
    const QString good = tmp.path(QStringLiteral("good.vdb"));
    saveByCommand(*f, good);
    d.DisplayRange = {50, 400};
    f->ZoomToDisplayRange();
    const Snapshot before = Snapshot::of(*f);
    const QString caption = f->windowTitle();
    const QStringList files = d.FileListNames;
    const int16_t type = d.FileListType;
    const QString name = G.Windows[1].WindowFileName;

    const QString bad = tmp.path(QStringLiteral("bad.vdb"));
    testutil::writeFile(bad, QByteArrayLiteral("PK\x03\x04 not a view"));
    const auto kept = ScrollTM::ToolWindows().SelectFiles;
    auto unchanged = [&](const char* path) {
        expectSame(before, Snapshot::of(*f));
        EXPECT_EQ(d.MultiScaleTable.ScaleType, 2) << path;
        EXPECT_EQ(f->windowTitle(), caption) << path;
        EXPECT_EQ(d.FileListNames, files) << path;
        EXPECT_EQ(d.FileListType, type) << path;
        EXPECT_EQ(G.Windows[1].WindowFileName, name) << path;
        EXPECT_FALSE(f->Toolbar2->isHidden()) << path;
        EXPECT_EQ(testutil::readFile(etc::MultiScalePath(1)), stored) << path;
    };
    Boxes boxes;
    {
        SCOPED_TRACE("open command");
        answerSelection(bad, 1);
        f->Toolbar1Button(2)->trigger();
        settle();
        EXPECT_EQ(boxes.texts, QStringList{failedFor(bad, damaged())});
        unchanged("open command");
    }
    {
        SCOPED_TRACE("drop");
        boxes.texts.clear();
        f->DropFiles({bad});
        settle();
        EXPECT_EQ(boxes.texts, QStringList{failedFor(bad, damaged())});
        unchanged("drop");
    }
    {
        SCOPED_TRACE("hand-off");
        boxes.texts.clear();
        handOver(bad);
        EXPECT_EQ(boxes.texts, QStringList{failedFor(bad, damaged())});
        unchanged("hand-off");
        // The window the hand-off made for the view goes with the refusal; its backups stay.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ExistingTrendWindow(2), nullptr) << "an empty window is left after the refusal";
        EXPECT_EQ(testutil::readFile(etc::MultiScalePath(2)), stored);
        EXPECT_FALSE(QFileInfo::exists(etc::TrendStylePath(2)));
        // The next view handed over opens in its place.
        boxes.texts.clear();
        handOver(good);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        frmScrollTime* g = ExistingTrendWindow(2);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Data().RecordCount, 900);
        EXPECT_EQ(g->windowTitle(), QFileInfo(good).fileName());
        EXPECT_EQ(ExistingTrendWindow(3), nullptr);
    }

    // The open command's good view takes the window over, named by the view.
    boxes.texts.clear();
    answerSelection(good, 1);
    f->Toolbar1Button(2)->trigger();
    settle();
    ScrollTM::ToolWindows().SelectFiles = kept;
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    EXPECT_EQ(d.FileListType, 1);
    EXPECT_EQ(d.FileListNames, QStringList{good});
    EXPECT_EQ(f->windowTitle(), QFileInfo(good).fileName());
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
    EXPECT_EQ(d.MultiScaleTable.ScaleType, 2);
    // Closed, the window keeps the table it was loaded with.
    ASSERT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MultiScaleBackupRecord back;
    short result = 1;
    etc::ReadMultiScale(1, back, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(back.SelectShown, -1);
    EXPECT_EQ(back.Entries, multi.Entries);
}

// A single-scale view saved from a window never in multi scale carries no table: opened into a
// window with a multi-scale backup, it shows in single scale and the window's table stays as
// its backup holds it, for the next file of the window.
TEST_F(SavedView, AViewWithoutScaleEntriesLeavesTheWindowsMultiScaleTable)
{
    frmScrollTime* f = opened(3, 600);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 0);
    const QString single = tmp.path(QStringLiteral("single.vdb"));
    saveByCommand(*f, single);

    const MultiScaleBackupRecord multi = multiBackup(50.0f);
    testutil::writeFile(etc::MultiScalePath(3), multi.toBytes());
    frmScrollTime* g = TrendWindows(3);
    g->show();
    settle();
    Boxes boxes;
    EXPECT_EQ(g->SaveOrLoadView(1, single), -1);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    EXPECT_EQ(g->Data().MultiScaleTable.ScaleType, 0);
    EXPECT_EQ(g->Data().YAxisMode, 0);
    ASSERT_TRUE(g->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MultiScaleBackupRecord back;
    short result = 1;
    etc::ReadMultiScale(3, back, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(back.SelectShown, -1);
    EXPECT_EQ(back.Entries, multi.Entries);

    // The next file of the window comes up in the window's multi scale.
    g = TrendWindows(3);
    g->show();
    settle();
    const auto kept = ScrollTM::ToolWindows().SelectFiles;
    answerSelection(ztf(QStringLiteral("next.ztf"), plan(3, 300)), 0);
    g->Toolbar1Button(2)->trigger();
    settle();
    ScrollTM::ToolWindows().SelectFiles = kept;
    EXPECT_EQ(g->Data().RecordCount, 300);
    EXPECT_EQ(g->Data().MultiScaleTable.ScaleType, 2);
}

// The alarm points are searched once for a load into a window last closed in multi scale (in
// either display) and once for an opened view: the notice that there are too many of them to
// mark comes once each time.
TEST_F(SavedView, TooManyAlarmPointsAreSearchedAndNamedOnceAtALoadAndAnOpen)
{
    gen::ZtfPlan p = plan(3, 1500);
    p.setRecords(1500, [](int32_t r, int32_t c) {
        gen::Sample x = gen::fixedSample(50 + 40 * std::sin((r + 20 * c) / 37.0));
        x.alarm12 = r % 3 == 0 ? gen::alarmByte(1, 0) : 0;
        return x;
    });
    const QString file = ztf(QStringLiteral("alarms.ztf"), p);
    const MultiScaleBackupRecord multi = multiBackup(100.0f);
    testutil::writeFile(etc::MultiScalePath(1), multi.toBytes());
    testutil::writeFile(etc::MultiScalePath(2), multi.toBytes());
    TrendStyleRecord vertical;
    vertical.TrendChartType = chart::Plot;
    vertical.TrendAxesSwapped = -1;
    vertical.BarChartType = chart::Bar;
    vertical.PlotBackColor = {0xFFFFFF, 0xFFFFFF};
    vertical.AreaBackColor = {0xFFFFFF, 0xFFFFFF};
    ASSERT_TRUE(etc::WriteTrendStyle(2, vertical));
    const QString tooMany = Common::GetLangText(581) + u'\n' + QStringLiteral("alarms.ztf");
    auto notices = [&](const QStringList& texts) { return int(texts.count(tooMany)); };

    Boxes boxes;
    openLikeAUser({file});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().RecordCount, 1500);
    EXPECT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    EXPECT_EQ(notices(boxes.texts), 1) << qPrintable(boxes.texts.join(u'|'));
    const chart::Chart2D& t = f->TrendChart();
    EXPECT_EQ(t.series(1).pointStyles().size() + t.series(2).pointStyles().size() + t.series(3).pointStyles().size(),
              1001u);

    // In vertical display.
    boxes.texts.clear();
    frmScrollTime* g = TrendWindows(2);
    g->show();
    settle();
    const auto kept = ScrollTM::ToolWindows().SelectFiles;
    answerSelection(file, 0);
    g->Toolbar1Button(2)->trigger();
    settle();
    ScrollTM::ToolWindows().SelectFiles = kept;
    ASSERT_EQ(g->Data().RecordCount, 1500);
    EXPECT_EQ(g->DisplayMode(), 1);
    EXPECT_EQ(g->Data().MultiScaleTable.ScaleType, 2);
    EXPECT_EQ(notices(boxes.texts), 1) << qPrintable(boxes.texts.join(u'|'));

    // A view of the first window, opened by a hand-off.
    const QString path = tmp.path(QStringLiteral("alarms.vdb"));
    saveByCommand(*f, path);
    boxes.texts.clear();
    handOver(path);
    frmScrollTime* h = ExistingTrendWindow(3);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->Data().RecordCount, 1500);
    EXPECT_EQ(int(boxes.texts.filter(Common::GetLangText(581)).size()), 1) << qPrintable(boxes.texts.join(u'|'));
}

// A view of a million records of eight channels, slowly changing signals as a recorder writes
// them (their members pack hundreds to one), with cursors A and B placed by clicks on the plot
// and the span between them copied by the marker list: saved by file command 3 (the bundle
// carries the copies) and opened by the open command into another window, it shows what was
// saved, and the marker list makes the same copies there.
TEST_F(SavedView, AViewOfAMillionRecordsOfEightChannelsOpensAgainByTheOpenCommand)
{
    constexpr int32_t kRecords = 1'000'000;
    constexpr int kChannels = 8;
    // Four flat channels and four that step every 10,000 records.
    const gen::ZtfPlan p = gen::plantPlan(kChannels, kRecords, [](int32_t r, int32_t c) {
        return c < 4 ? 20.0 + 10 * c : 50.0 + 5 * ((r / 10000 + c) % 8);
    });
    openLikeAUser({ztf(QStringLiteral("flat.ztf"), p)});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().RecordCount, kRecords);
    ASSERT_EQ(f->Data().ChannelCount, kChannels);
    placeCursor(*f, 1, 200'000);
    placeCursor(*f, 2, 700'000);
    // A click finds the nearest record of a pixel: a million records share about 400 of them.
    ASSERT_NEAR(f->Data().MarkerPos[1], 200'000, 5000);
    ASSERT_NEAR(f->Data().MarkerPos[2], 700'000, 5000);
    auto copySpan = [](frmScrollTime& w) {
        G.CurrentGroupNo = w.WindowNo();
        w.ExecFileCommand(6);
        settle();
        auto* list = qobject_cast<frmMarkerView*>(MainSUB::MarkerViews[size_t(w.WindowNo())].data());
        ASSERT_NE(list, nullptr);
        list->ToolbarSet(8);
        list->close();
        settle();
    };
    copySpan(*f);
    const int copy1 = kChannels + etc::kSpanCopyOffset + 1;
    const int span = f->Data().MarkerPos[2] - f->Data().MarkerPos[1] + 1;
    ASSERT_EQ(f->TrendChart().seriesCount(), 2 * kChannels + etc::kSpanCopyOffset);
    ASSERT_EQ(f->TrendChart().series(copy1).pointCount(), span);
    auto readoutCursors = [](frmScrollTime& w) {
        QStringList cells;
        const platform::GridModel& g = *w.vaSpread2->grid();
        for (int c = 1; c <= g.MaxCols(); ++c)
            for (int r = 0; r <= std::min(g.MaxRows(), kChannels + 2); ++r)
                cells << g.text(c, r);
        return cells.join(u'|');
    };
    const QString savedReadout = readoutCursors(*f);
    ASSERT_TRUE(savedReadout.contains(Common::GetLangText(8))) << qPrintable(savedReadout); // Cursor A

    Boxes boxes;
    const QString path = tmp.path(QStringLiteral("million.vdb"));
    saveByCommand(*f, path);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    ASSERT_EQ(members(path), kNine);
    EXPECT_LT(QFileInfo(path).size(), 10 << 20);
    {
        // The trend chart member holds every pen's values and their copies between the cursors.
        platform::zip::ArchiveReader a;
        ASSERT_TRUE(a.openFile(path, ScrollTM::ViewMemberCaps()).ok());
        EXPECT_GT(a.declared().at(ScrollTM::kViewTrendChart), int64_t(kChannels) * (kRecords + span) * 8);
    }

    frmScrollTime* g = TrendWindows(2);
    g->show();
    settle();
    const auto kept = ScrollTM::ToolWindows().SelectFiles;
    answerSelection(path, 1);
    g->Toolbar1Button(2)->trigger();
    settle();
    ScrollTM::ToolWindows().SelectFiles = kept;
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    EXPECT_EQ(g->Data().FileListType, 1);
    EXPECT_EQ(g->Data().MarkerPos, f->Data().MarkerPos);
    EXPECT_EQ(readoutCursors(*g).toStdString(), savedReadout.toStdString());
    for (int k : {1, 2}) {
        EXPECT_EQ(g->TrendChart().series(kChannels + k).xValues(), f->TrendChart().series(kChannels + k).xValues()) << k;
        EXPECT_EQ(g->TrendChart().series(kChannels + k).display(), chart::Show) << k;
    }
    // The copies between the cursors are made again when asked for, as at a load.
    copySpan(*g);
    expectSame(Snapshot::of(*f), Snapshot::of(*g));
    for (int c : {1, 5, 8}) {
        EXPECT_EQ(g->TrendChart().series(c).yValues(), f->TrendChart().series(c).yValues()) << c;
        EXPECT_EQ(g->TrendChart().series(copy1 + c - 1).yValues(), f->TrendChart().series(copy1 + c - 1).yValues()) << c;
    }

    // Pen No37 given a source: 37 pens of a million records are more values than a window holds
    // (a view of it could not open again): the pen dialog refuses it, says why and stays open.
    QStringList told;
    {
        platform::ScopedModalHandler answer([&told](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                told << box->MessageLabel()->text();
                box->Button(0)->click();
                return 0;
            }
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                platform::GridModel& m = *pen->vaSpread1->grid();
                pen->vaSpread1->SetActiveCell(pens::kColSourceA, 37);
                EXPECT_TRUE(m.UserEdit(pens::kColSourceA, 37, m.ListItems(pens::kColSourceA, 37).value(1)));
                pen->Command1->click();
                EXPECT_TRUE(pen->isVisible());
                pen->Command2->click();
            }
            return d.result();
        });
        G.CurrentGroupNo = g->WindowNo();
        g->ExecFileCommand(4);
        settle();
    }
    EXPECT_EQ(told, QStringList{etc::GetMessageText(3240)});
    EXPECT_EQ(g->Data().ChannelCount, kChannels);
}

// A window holds as many comments as its file carries: 51,000 markers (102,000 labels) saved
// by file command 3 open again by a hand-off with every comment. Comments that take more room
// than a view holds (long texts, as a CSV file's markers may have) make the save say so, and
// nothing is written.
TEST_F(SavedView, AWindowOfFiftyOneThousandCommentsSavesAViewThatOpensAgain)
{
    constexpr int32_t kRecords = 100'000;
    constexpr int kMarkers = 51'000;
    gen::ZtfPlan p = plan(2, kRecords);
    p.markers.reserve(kMarkers);
    for (int k = 0; k < kMarkers; ++k)
        p.markers.push_back({p.start + k, 0, QStringLiteral("Batch %1 sample taken, valve").arg(k, 5, 10, QLatin1Char('0')), {}, 50});
    openLikeAUser({ztf(QStringLiteral("marked.ztf"), p)});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(testsupport::labelsNamed(f->TrendChart(), QStringLiteral("Message")).size(), size_t(kMarkers));

    Boxes boxes;
    const QString path = tmp.path(QStringLiteral("marked.vdb"));
    saveByCommand(*f, path);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    handOver(path);
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    frmScrollTime* g = ExistingTrendWindow(2);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(testsupport::labelsNamed(g->TrendChart(), QStringLiteral("Message")).size(), size_t(kMarkers));
    const int last = g->TrendChart().labelCount();
    EXPECT_EQ(g->TrendChart().label(last).text(), f->TrendChart().label(f->TrendChart().labelCount()).text());
    EXPECT_TRUE(g->TrendChart().label(last).text().endsWith(QStringLiteral("Batch 50999 sample taken, valve")));

    // Zoomed in at the start, long comments beyond the span shown (drawn, they would take the
    // test's time, not the save's).
    g->Data().DisplayRange = {0, 1000};
    g->ZoomToDisplayRange();
    {
        commentlabels::CommentContext ctx;
        const QString text(10'000, u'w');
        chart::ChartBatch batch(g->TrendChart());
        for (int k = 0; k < 3500; ++k)
            commentlabels::AddCommentLabelAt(g->TrendChart(), kRecords - 1 - k, 60, text, ctx);
    }
    const QString more = tmp.path(QStringLiteral("more.vdb"));
    saveByCommand(*g, more);
    EXPECT_EQ(boxes.texts, QStringList{failedFor(more, etc::GetMessageText(ScrollTM::kViewTooManyCommentsText))});
    EXPECT_FALSE(QFileInfo::exists(more));
}

// A view of a window large enough that its packing lets events run at the pump's rate. From the
// first pump inside the packing come, one case at a time: the window's commands (close the files
// shown, the open command, another save, the pen dialog, a display switch by the menu bar and by
// the chart's menu, a drop) and its own close, which are kept out: the view is written whole
// (the members of a save left alone), opens again as the window shows, and the window is as it
// was; and the main window's close, which ends the save at that pump: the program ends, the old
// bundle stays as it was and no temporary stays beside it.
TEST_F(SavedView, ASaveLetsEventsRunKeepsTheWindowsCommandsOutAndEndsAtTheProgramsEnd)
{
    const auto noHooks = qScopeGuard([] {
        platform::setEventPumpHook({});
        TrendCommandBars::SetPopupHandler({});
    });
    const auto likeTheLoop = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QByteArray oldBundle("an older bundle of this name");
    const QString path = tmp.path(QStringLiteral("view.vdb"));
    const QString reference = tmp.path(QStringLiteral("reference.vdb"));
    const QString other = ztf(QStringLiteral("other.ztf"), plan(2, 50));
    Boxes boxes;

    QPointer<frmScrollTime> f = opened(4, 20000);
    ASSERT_TRUE(f);
    const Snapshot shown = Snapshot::of(*f);
    // A save left alone, counting its pumps inside the packing: those after the busy window's
    // own, before the bundle has its new bytes.
    testutil::writeFile(path, oldBundle);
    int pumps = 0, packing = 0;
    platform::setEventPumpHook([&] {
        if (++pumps > 1 && testutil::readFile(path) == oldBundle)
            ++packing;
        likeTheLoop();
    });
    saveByCommand(*f, path);
    platform::setEventPumpHook({});
    ASSERT_GE(packing, 1) << "the packing lets events run";
    ASSERT_TRUE(QFile::rename(path, reference));
    const std::map<QString, QByteArray> saved = platform::zip::ReadArchive(reference, ScrollTM::ViewMemberCaps()).members;
    ASSERT_EQ(saved.size(), size_t(kNine.size()));
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));

    for (const bool programEnds : {false, true}) {
        SCOPED_TRACE(programEnds ? "the main window's close" : "the window's commands and close");
        testutil::writeFile(path, oldBundle);
        const QStringList files = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);
        QPointer<frmMain> main = frmMain::Instance();
        pumps = 0;
        bool fired = false, closed = true;
        QStringList chartMenu;
        platform::setEventPumpHook([&] {
            if (++pumps > 1 && !fired && f && testutil::readFile(path) == oldBundle) {
                fired = true;
                if (programEnds) {
                    main->close();
                } else {
                    TrendCommandBars* bars = f->CommandBars();
                    for (int n : {1, 2, 3, 4, 5})
                        f->Toolbar1Button(n)->trigger();
                    bars->Item("formChange", 2)->trigger();
                    // The chart's menu, its Display entry chosen: circular.
                    TrendCommandBars::SetPopupHandler([&](QMenu&, const QPoint&) -> QAction* {
                        QAction* circular = bars->Item("menubar1", 2);
                        chartMenu << QString::number(circular->isEnabled() && circular->isVisible());
                        return circular;
                    });
                    f->ShowChartMenu(0);
                    f->DropFiles({other});
                    closed = f->close();
                }
            }
            likeTheLoop();
        });
        // What the window shows as the save's command returns, before the event loop runs on
        // (the drop that waited for the save is taken from its next turn): none of the commands
        // given during it ran.
        platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{path}; });
        f->Toolbar1Button(3)->trigger();
        platform::setFileDialogHandler({});
        platform::setEventPumpHook({});
        const Snapshot afterSave = f ? Snapshot::of(*f) : Snapshot{};
        settle();
        for (int i = 0; i < 6; ++i)
            likeTheLoop();
        ASSERT_TRUE(fired);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        if (programEnds) {
            EXPECT_TRUE(f.isNull());
            EXPECT_TRUE(main.isNull());
            EXPECT_EQ(testutil::readFile(path), oldBundle) << "the old bundle stays";
            EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), files) << "no temporary";
            continue;
        }
        ASSERT_TRUE(f);
        EXPECT_FALSE(closed) << "the window's close is refused while its view is saved";
        EXPECT_TRUE(f->Toolbar1->isEnabled()) << "the commands are back";
        EXPECT_TRUE(platform::zip::ReadArchive(path, ScrollTM::ViewMemberCaps()).members == saved)
            << "the view differs from the save left alone";
        expectSame(shown, afterSave);
        EXPECT_EQ(afterSave.records, 20000);
        // The drop waited for the save and is taken once it has ended.
        QElapsedTimer waited;
        waited.start();
        while (f && f->Data().RecordCount != 50 && waited.elapsed() < 60000) {
            likeTheLoop();
            QThread::msleep(10);
        }
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Data().RecordCount, 50) << "the dropped file loads after the save";
        // It opens again as the window showed it.
        handOver(path);
        frmScrollTime* g = ExistingTrendWindow(2);
        ASSERT_NE(g, nullptr);
        expectSame(shown, Snapshot::of(*g));
        f = g; // the window the dropped file went into holds other records now: the next save is of this one
    }
}
