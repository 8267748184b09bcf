// The CSV loader in a trend window, wired as the program wires it: a hand-off naming one CSV file
// opens it with its trend and comment labels; the 128-channel question; failures name the file
// and the reason and leave an empty window.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/windows.h"
#include "recorder/recorderenv.h"
#include "shell/commandline.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/csvgen.h"
#include "trend/window/ui/trendlabels.h"

#include <QFileInfo>
#include <QMenu>

namespace {

using ScrollTM::TrendWindows;

class CsvWindowTest : public RegisteredWindowTest {
protected:
    // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    QString write(const QString& name, const gen::CsvPlan& p)
    {
        const QString path = tmp.path(name);
        EXPECT_TRUE(gen::writeCsv(path, p));
        return path;
    }
    // A second start handing one file over: the main window's pending list, then window w shown.
    frmScrollTime& handOver(const QString& path, int w = 2)
    {
        // The class name is needed: this overload hides the base class's one, which also takes the
        // file type and the kind.
        return RegisteredWindowTest::handOver(path, w, 5, QStringLiteral("CSV"));
    }
    // The same, expecting no message box.
    frmScrollTime& quietHandOver(const QString& path) { return handOverQuietly(path, 2, 5, QStringLiteral("CSV")); }
    static gen::CsvPlan plan(int channels, int records)
    {
        gen::CsvPlan p;
        p.setChannels(channels).setStart(2024, 3, 1, 12, 0, 0, 0);
        p.records = records;
        return p;
    }
};

TEST_F(CsvWindowTest, AHandOffNamingOneCsvFileShowsItsTrendAndLabels)
{
    gen::CsvPlan p = plan(4, 300);
    p.markerSection = true;
    // The times are relative to p.start, so the plan's start has to be set first. The third marker
    // lies before the first record and must get no label.
    p.markers = {{p.start + 10, -1, "start pump"}, {p.start + 100, 5, "stop pump"}, {p.start - 5, -1, "too early"}};
    // One alarm only, on the record that the plan numbers 20 from zero.
    p.alarmFn = [](int32_t r, int32_t c) { return r == 20 && c == 1 ? QStringLiteral("AL1H") : QString(); };
    const QString path = write("plant.csv", p);
    frmScrollTime& f = quietHandOver(path);
    const TrendWindowData& d = f.Data();
    EXPECT_EQ(d.RecordCount, 300);
    EXPECT_EQ(d.ChannelCount, 4);
    EXPECT_EQ(d.FileListType, 5);
    EXPECT_EQ(d.SampleInterval, 1000);
    EXPECT_EQ(G.Windows[2].WindowFileName, "plant.csv");
    // Rows count from 1, so the plan's record 20 is in row 21; channel 1 is in column 4. Without a
    // valueFn the expected value comes from csvSine.
    EXPECT_EQ(d.vaSpread1.text(4, 21), p.valueFn ? p.valueFn(20, 1) : gen::csvSine(20, 1, 1));
    EXPECT_EQ(d.vaSpread1.text(3, 21), "1000");
    EXPECT_GE(f.TrendChart().seriesCount(), 4);
    EXPECT_EQ(f.TrendChart().series(1).pointCount(), 300);
    // -1 means that no load holds the window any more.
    EXPECT_EQ(d.LoadIdle, -1);
    EXPECT_TRUE(f.mnuFile->isEnabled());
    // Two of the three markers lie in the data: two comment labels.
    int labels = 0;
    // Chart labels count from 1 and may be of other kinds, so only those named "Message" are
    // counted.
    for (int i = 1; i <= f.TrendChart().labelCount(); ++i)
        labels += f.TrendChart().label(i).name() == QLatin1String("Message") ? 1 : 0;
    EXPECT_EQ(labels, 2);
}

TEST_F(CsvWindowTest, TheHandOffFileOfASecondStartOpensOneCsvFile)
{
    frmMain* m = frmMain::ShowMain();
    settle();
    const QString path = write("handed.csv", plan(3, 50));
    // The hand-off file names a single file of type 5, the type the other tests here pass
    // directly.
    testutil::writeFile(G.AppFolders[4] + "D_Click.ini",
                        "FILECOUNT=1\r\nFILETYPE=5\r\nINTVAL=0\r\nNAME=" + path.toUtf8()
                            + "\r\nSTART=0\r\nSTARTMSEC=0\r\n");
    Boxes boxes;
    // The timer's handler is called directly, so the test need not wait for the clock.
    m->timDoubleClick_Timer();
    for (int i = 0; i < 6; ++i)
        settle();
    // The program picks the window itself, so all windows are searched for the file's 50 records
    // and 3 channels. Exactly one must match: a second would mean the file was opened twice.
    int loaded = 0;
    for (int w = 1; w <= kWindowCount; ++w)
        if (TrendData(w).RecordCount == 50 && TrendData(w).ChannelCount == 3)
            ++loaded;
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
    // Two CSV files, or one that is not there, are no CSV hand-off.
    for (const QStringList& names : {QStringList{path, path}, QStringList{tmp.path("gone.csv")}}) {
        // The first list names an existing file twice, the second a single missing file; the
        // recheck must bring the count to 0 for both.
        G.OpenFileNames = names;
        G.OpenFileCount = int32_t(names.size());
        MainSUB::RecheckOpenFileList();
        EXPECT_EQ(G.OpenFileCount, 0) << names.join(",").toStdString();
    }
}

TEST_F(CsvWindowTest, ADamagedFileIsNamedWithItsReasonAndTheWindowStaysEmpty)
{
    const QString path = tmp.path("bad.csv");
    // Both data rows carry the same time, 12:00:00.
    testutil::writeFile(path, "Date,Time,A [x]\r\n2024/03/01,12:00:00,1\r\n2024/03/01,12:00:00,2\r\n");
    Boxes boxes;
    frmScrollTime& f = handOver(path);
    // ASSERT stops the test here when no box came up, as the lines below read the first text.
    ASSERT_EQ(boxes.texts.size(), 1);
    // The expected words come from the language table, so the test does not depend on the wording
    // of one language.
    EXPECT_TRUE(boxes.texts[0].contains(Common::GetLangText(491))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains("bad.csv"));
    EXPECT_TRUE(boxes.texts[0].contains(Common::GetLangText(1996)));
    EXPECT_EQ(f.Data().RecordCount, 0);
    EXPECT_EQ(f.Data().vaSpread1.DataRowCnt(), 0);
    // A failed load must also give back its lock and its busy count, or the window would go on
    // counting as loading.
    EXPECT_EQ(f.Data().LoadIdle, -1);
    EXPECT_EQ(f.Data().BusyCount, 0);
}

TEST_F(CsvWindowTest, MoreThan128ChannelsAreCutOnlyWhenTheUserAgrees)
{
    // One channel more than the limit of 128.
    const QString path = write("wide.csv", plan(129, 10));
    {
        // The block ends the life of this Boxes object, and with it the No answer, before the next
        // one is made.
        Boxes no;
        no.answer = [](int) { return 1; }; // No
        frmScrollTime& f = handOver(path, 2);
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_TRUE(no.texts[0].contains(Common::GetLangText(492)));
        EXPECT_TRUE(no.texts[0].contains(QStringLiteral("wide.csv"))) << "the file is named";
        EXPECT_TRUE(no.texts[0].contains(Common::GetLangText(490)));
        // No loads nothing at all, rather than the first 128 channels.
        EXPECT_EQ(f.Data().ChannelCount, 0);
    }
    // No answer is set here, and the default one agrees to the cut.
    Boxes yes;
    // Another window is used, so nothing from the refused load in window 2 can affect the result.
    // Only channels are cut; all 10 records stay.
    frmScrollTime& g = handOver(path, 3);
    EXPECT_EQ(g.Data().ChannelCount, 128);
    EXPECT_EQ(g.Data().RecordCount, 10);
}

} // namespace
