// Settings files, window placement, FTP settings file and the main window's decisions.
#include "tests/support/shellfixture.h"

#include "ftp/FTPFile.h"
#include "common/language.h"
#include "shell/mainlogic.h"
#include "common/placement.h"
#include "common/settings.h"

#include <QFile>
#include <QFileInfo>

using MainSUB::DefaultGroupName;
using MainSUB::LoadGroupNames;
using MainSUB::SaveGroupNames;
using MainSUB::LoadMsgShow;
using MainSUB::SaveMsgShow;
using MainSUB::LoadLastDataFolder;
using MainSUB::SaveLastDataFolder;
using MainSUB::LoadShownPoints;
using MainSUB::StoreMessageSwitch;
using MainSUB::LoadToolSwitches;

// The tests work through real files: put writes bytes into the fixture's work folder, a loader
// turns them into shared state such as G or FtpSettings, and get returns what a saver wrote. That
// state outlives a single load, so several tests reset or overwrite it between rounds; otherwise a
// value left by the previous round could pass for a loaded one.
class SettingsTest : public ShellFixture {};

// A missing file and an empty one must end alike: default names in memory and a file of ten CR LF
// lines on disk. Loading therefore has a write as a side effect.
TEST_F(SettingsTest, GroupNamesDefaultsWhenMissingOrEmpty)
{
    for (bool createEmpty : {false, true}) {
        ResetSharedState();
        QFile::remove(work("GName.ini"));
        if (createEmpty)
            put("GName.ini", {});
        LoadGroupNames();
        // Defaults are language text 204 plus the window's number, counted from 1, so Windows[3]
        // ends in "3" and the first file line ends in "1".
        EXPECT_EQ(G.Windows[3].GroupNames, Common::GetLangText(204) + "3");
        const QByteArray file = get("GName.ini");
        EXPECT_EQ(file.count("\r\n"), 10);
        EXPECT_TRUE(file.startsWith((Common::GetLangText(204) + "1\r\n").toUtf8()));
    }
}

TEST_F(SettingsTest, GroupNamesReadsAtMostTenTrimmedLines)
{
    // Two more lines than there are names to fill, each padded with blanks on both sides. Line n
    // belongs to Windows[n], so the tenth name must still be "name 10".
    QByteArray twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += "  name " + QByteArray::number(i) + " \r\n";
    put("GName.ini", twelve);
    LoadGroupNames();
    EXPECT_EQ(G.Windows[1].GroupNames, "name 1");
    EXPECT_EQ(G.Windows[10].GroupNames, "name 10");

    ResetSharedState();
    put("GName.ini", "a\nb\r\nc\nd"); // LF, CR LF and no final terminator
    LoadGroupNames();
    EXPECT_EQ(G.Windows[4].GroupNames, "d");
    // A short file is not topped up with defaults: once any line was read, names past its last
    // line are blank.
    for (int i = 5; i <= 10; ++i)
        EXPECT_TRUE(G.Windows[i].GroupNames.isEmpty()) << i;
}

TEST_F(SettingsTest, GroupNamesRoundTripKeepsNonAsciiNames)
{
    for (int i = 1; i <= 10; ++i)
        G.Windows[i].GroupNames = QString::fromUtf8("炉%1 line").arg(i);
    SaveGroupNames(true);
    // Without this reset the names set above would still be in memory and the comparison would
    // pass even if nothing was read.
    ResetSharedState();
    LoadGroupNames();
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(G.Windows[i].GroupNames, QString::fromUtf8("炉%1 line").arg(i));
    // No temporary file may stay beside the real one once the save is done.
    EXPECT_FALSE(QFileInfo::exists(work("GName.ini.tmp")));
}

TEST_F(SettingsTest, GroupNamesSurviveGarbage)
{
    // The length has to be given because the literal holds a null byte, which would otherwise end
    // the array after two bytes. The check below uses contains, since it does not fix what the
    // undecodable bytes turn into.
    put("GName.ini", QByteArray("\xff\xfe\x00\x01garbage\r\n\x80\x81", 14));
    LoadGroupNames();
    EXPECT_TRUE(G.Windows[1].GroupNames.contains("garbage"));
}

TEST_F(SettingsTest, MsgShowReadingRules)
{
    // Keys are case-sensitive here, and a later valid line overrides an earlier one: 0 followed by
    // 1 gives 1. A line that is not accepted leaves the value reached so far.
    const struct { QByteArray file; int expected; } cases[] = {
        {"MsgShow=1\r\n", 1},
        {"MsgShow=0\r\nMsgShow=1\r\n", 1},
        {"msgshow=1\r\n", 0},             // key in lower case: reading stops there
        {"MsgShow=1\r\nmsgshow=0\r\n", 1}, // earlier lines stay in effect
        {"MsgShow= 7 ", 7},
        {"", 0},
        {QByteArray("\x00\x01\x02zz", 5), 0},
        {"MsgShow=99999999999\r\n", 0}, // beyond 32 bits
    };
    for (const auto& c : cases) {
        G.MsgShow = 0;
        put("MsgShow.ini", c.file);
        LoadMsgShow();
        EXPECT_EQ(G.MsgShow, c.expected) << c.file.constData();
    }
    // Loading without a file creates it, unlike Tools.ini and ShowPoints.ini, which stay absent.
    QFile::remove(work("MsgShow.ini"));
    LoadMsgShow();
    EXPECT_TRUE(QFileInfo::exists(work("MsgShow.ini")));
    G.MsgShow = 1;
    ASSERT_TRUE(SaveMsgShow());
    EXPECT_EQ(get("MsgShow.ini"), "MsgShow=1\r\n");
}

// The rules differ from MsgShow.ini: the key matches in any case, blanks around key and value are
// ignored, and unknown keys are passed over. Any value other than 1 means off.
TEST_F(SettingsTest, ToolSwitchShowsTheHiddenToolsOnlyWhenSetToOne)
{
    const struct {
        const char* file; // nullptr: no file
        bool expected;
    } cases[] = {
        {nullptr, false},
        {"", false},
        {"ShowHiddenTools=1\r\n", true},
        {"  showhiddentools = 1 \n", true},
        {"ShowHiddenTools=0\r\n", false},
        {"ShowHiddenTools=yes\r\n", false},
        {"ShowHiddenTools=1\r\nShowHiddenTools=0\r\n", false}, // the last line wins
        {"Other=1\r\nShowHiddenTools=1", true},
    };
    for (const auto& c : cases) {
        // Starting from the opposite value proves that the load assigns the flag in each case,
        // even when there is no file.
        G.ShowHiddenTools = !c.expected;
        QFile::remove(work("Tools.ini"));
        if (c.file)
            put("Tools.ini", c.file);
        LoadToolSwitches();
        EXPECT_EQ(G.ShowHiddenTools, c.expected) << (c.file ? c.file : "(none)");
        EXPECT_EQ(QFileInfo::exists(work("Tools.ini")), c.file != nullptr); // never written
    }
    // The last case leaves the flag on in the shared G.
    G.ShowHiddenTools = false;
}

TEST_F(SettingsTest, LastDataFolder)
{
    // The first call falls back to the default folder and also creates DPASS.ini, which is why the
    // same call two lines down covers the empty file.
    EXPECT_EQ(LoadLastDataFolder(), G.AppFolders[0]); // missing
    EXPECT_TRUE(QFileInfo::exists(work("DPASS.ini")));
    EXPECT_EQ(LoadLastDataFolder(), G.AppFolders[0]); // empty
    // The later line is the one returned, trimmed at its ends but with the blank inside the name
    // kept.
    put("DPASS.ini", "/old\r\n  /data/plant 2  \r\n");
    EXPECT_EQ(LoadLastDataFolder(), "/data/plant 2");
    put("DPASS.ini", "\r\n");
    EXPECT_EQ(LoadLastDataFolder(), G.AppFolders[0]);
    ASSERT_TRUE(SaveLastDataFolder(QString::fromUtf8("/データ/x")));
    EXPECT_EQ(LoadLastDataFolder(), QString::fromUtf8("/データ/x"));
}

TEST_F(SettingsTest, ShownPoints)
{
    LoadShownPoints(); // missing: nothing, nothing created
    EXPECT_EQ(G.Windows[1].ShownPoints, 0);
    EXPECT_FALSE(QFileInfo::exists(work("ShowPoints.ini")));

    QByteArray eleven;
    // Each value is its line number times 100, so a value shows which line it came from. The
    // eleventh line has no window of its own and must not disturb the tenth, which stays 1000.
    for (int i = 1; i <= 11; ++i)
        eleven += QByteArray::number(i * 100) + ", 0\r\n";
    put("ShowPoints.ini", eleven);
    LoadShownPoints();
    EXPECT_EQ(G.Windows[1].ShownPoints, 100);
    EXPECT_EQ(G.Windows[10].ShownPoints, 1000);

    for (auto& w : G.Windows)
        w.ShownPoints = 0;
    // The second line has no comma and ends the reading, so the well-formed third line never
    // reaches Windows[3].
    put("ShowPoints.ini", "300,0\r\n200\r\n50,1\r\n");
    LoadShownPoints();
    EXPECT_EQ(G.Windows[1].ShownPoints, 300);
    EXPECT_EQ(G.Windows[2].ShownPoints, 0);
    EXPECT_EQ(G.Windows[3].ShownPoints, 0);

    for (auto& w : G.Windows)
        w.ShownPoints = 0;
    // A first field that is not a number stops the reading at once, so the 5 on the next line is
    // not stored.
    put("ShowPoints.ini", "abc,1\r\n5,5\r\n");
    LoadShownPoints();
    EXPECT_EQ(G.Windows[2].ShownPoints, 0);
}

TEST_F(SettingsTest, OptionsFile)
{
    // The first two bytes form the flag: both zero means false, any other value tried here means
    // true, such as 01 00. Bytes after them do not affect it. Load reports success even for a file
    // too short to hold the flag.
    const struct { QByteArray file; bool expected; } cases[] = {
        {QByteArray("\x00\x00", 2), false},
        {QByteArray("\xff\xff", 2), true},
        {QByteArray("\x01\x00\x05", 3), true},
        {QByteArray("\x00", 1), true}, // too short: the flag keeps its value
        {QByteArray(), true},
    };
    for (const auto& c : cases) {
        put("Options.sys", c.file);
        clsOptions o;
        EXPECT_TRUE(o.Load());
        EXPECT_EQ(o.UseValidation(), c.expected) << c.file.toHex().constData();
    }
    QFile::remove(work("Options.sys"));
    clsOptions missing;
    missing.Load();
    EXPECT_TRUE(missing.UseValidation());

    put("Options.sys", QByteArray("\x00\x00\x12\x34", 4));
    clsOptions o;
    o.setUseValidation(true);
    ASSERT_TRUE(o.Save());
    EXPECT_EQ(get("Options.sys"), QByteArray("\xff\xff\x12\x34", 4)); // further bytes kept
    o.setUseValidation(false);
    QFile::remove(work("Options.sys"));
    ASSERT_TRUE(o.Save());
    EXPECT_EQ(get("Options.sys"), QByteArray("\x00\x00", 2));

    // The switch is stored inverted: messages on writes the validation flag as 00 00, messages off
    // writes ff ff. G.MsgShow is updated in the same call.
    ASSERT_TRUE(StoreMessageSwitch(true));
    EXPECT_EQ(G.MsgShow, 1);
    EXPECT_EQ(get("Options.sys"), QByteArray("\x00\x00", 2));
    ASSERT_TRUE(StoreMessageSwitch(false));
    EXPECT_EQ(G.MsgShow, 0);
    EXPECT_EQ(get("Options.sys"), QByteArray("\xff\xff", 2));
}

TEST_F(SettingsTest, WindowPlacementRecord)
{
    WindowPlacementRecord r;
    r.Top = 111;
    // The reader sets this to 1 when it found no usable record and to 0 when it filled one.
    short empty = 0;
    etc::ReadWindowPlacement(0, r, empty);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(r.Top, 111); // left as passed
    EXPECT_TRUE(QFileInfo::exists(work("WindBak0.sys")));

    r = {1, 3000, 4500, 1200, 5745};
    ASSERT_TRUE(etc::WriteWindowPlacement(0, r));
    // The record takes 18 bytes, low byte first: a two-byte first field, then four fields of four
    // bytes. For example 3000 is 0x0BB8 and is stored as b8 0b 00 00.
    EXPECT_EQ(get("WindBak0.sys").toHex(), QByteArray("0100b80b0000941100"
                                                      "00b0040000711600" "00"));
    WindowPlacementRecord back;
    etc::ReadWindowPlacement(0, back, empty);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(back, r);

    // Ten bytes are fewer than the 18 of a full record, so the file counts as empty and no field
    // may be partly filled.
    put("WindBak2.sys", QByteArray(10, '\x7f'));
    WindowPlacementRecord untouched;
    etc::ReadWindowPlacement(2, untouched, empty);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(untouched, WindowPlacementRecord());
}

TEST_F(SettingsTest, FtpSettingsDefaultsAndRoundTrip)
{
    FTPFile f;
    f.FTPDataInit();
    EXPECT_EQ(FtpSettings.AutoReadFlg, 0);
    EXPECT_EQ(FtpSettings.Retry, 3);
    EXPECT_EQ(FtpSettings.Wait, 1);
    // Three blanks for each of the four address parts; 30 is the last row.
    EXPECT_EQ(FtpSettings.IPAddress[30], "   .   .   .   ");
    f.FTPDataFi(); // missing file keeps the defaults
    EXPECT_EQ(FtpSettings.Retry, 3);

    FtpSettings.AutoReadFlg = 1;
    FtpSettings.RegularH = 7;
    FtpSettings.RegularM = -5;
    FtpSettings.Tag[2] = QString::fromUtf8("炉 2");
    FtpSettings.Password[2] = "secret";
    FtpSettings.PCDir[30] = "/data/r30";
    ASSERT_TRUE(f.FTPDataFo());
    const QByteArray file = get("FTPDataSet.ini");
    // Six general lines plus 30 rows of seven lines each, the [FTPData] line included: 6 + 210 =
    // 216.
    EXPECT_EQ(file.count("\r\n"), 216);
    EXPECT_TRUE(file.startsWith("FileReadFlg=0\r\nAutoReadFlg=1\r\nRetry=3\r\nWait=1\r\nRegularH=7\r\nRegularM=-5\r\n"
                                "[FTPData]=1\r\nTag=\r\n"));
    // The file holds passwords, so neither the group nor others may read it.
    EXPECT_EQ(QFileInfo(work("FTPDataSet.ini")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // This must be a copy, because FTPDataInit overwrites FtpSettings before the file is read
    // back.
    const FtpSettingsRecord saved = FtpSettings;
    f.FTPDataInit();
    f.FTPDataFi();
    EXPECT_EQ(FtpSettings.AutoReadFlg, 1);
    EXPECT_EQ(FtpSettings.RegularM, -5);
    EXPECT_EQ(FtpSettings.Tag, saved.Tag);
    EXPECT_EQ(FtpSettings.Password, saved.Password);
    EXPECT_EQ(FtpSettings.PCDir, saved.PCDir);
    EXPECT_EQ(FtpSettings.Status[30], Common::GetLangText(496));
}

TEST_F(SettingsTest, FtpSettingsStopAtFirstBadLine)
{
    // Values read before a bad line stay in effect and everything after it is ignored. A retry of
    // 3 or an empty tag is the default, meaning that line was never reached or not accepted.
    const struct { QByteArray file; int retry; QString tag1; } cases[] = {
        {"Retry=5\r\n[FTPData]=1\r\nTag=A\r\n\r\nRetry=9\r\n", 9, "A"}, // an empty line is passed over
        {"Retry=x\r\nTag=A\r\n", 3, ""},                                // number that cannot be read
        {"Tag=A\r\nRetry=5\r\n", 3, ""},                                // row key before the first row
        {"Unknown=1\r\nRetry=5\r\n[FTPData]=1\r\nTag=A=B\r\n", 5, "A=B"}, // unknown key skipped; the value is the rest
        {"Retry=5\r\nRetry\r\nRetry=9\r\n", 5, ""},                  // a known key without "=" stops
        {QByteArray("\x00\xff\x10", 3), 3, ""},
    };
    FTPFile f;
    for (const auto& c : cases) {
        f.FTPDataInit();
        put("FTPDataSet.ini", c.file);
        f.FTPDataFi();
        EXPECT_EQ(FtpSettings.Retry, c.retry) << c.file.constData();
        EXPECT_EQ(FtpSettings.Tag[1], c.tag1) << c.file.constData();
    }
    QByteArray rows;
    // One row more than the settings hold; row 31 must not spill into row 30, which keeps "T30".
    for (int i = 1; i <= 31; ++i)
        rows += "[FTPData]=" + QByteArray::number(i) + "\r\nTag=T" + QByteArray::number(i) + "\r\n";
    f.FTPDataInit();
    put("FTPDataSet.ini", rows);
    f.FTPDataFi();
    EXPECT_EQ(FtpSettings.Tag[30], "T30");
}

TEST(MainWindowLogic, FirstCommandAndPendingKind)
{
    // A single file to open decides the kind by its extension, with the .Vdb file giving its own
    // path; two files give "ZTF" whatever they are. An audit file leads to command 3 even when its
    // extension yields no kind.
    const struct { QStringList open; int openCount; QStringList audit; int auditCount; int cmd; QString kind; } cases[] = {
        {{}, 0, {}, 0, 1, ""},
        {{"/d/View.Vdb"}, 1, {}, 0, 1, "/d/View.Vdb"},
        {{"/d/a.dnd"}, 1, {}, 0, 1, "DND"},
        {{"/d/a.wjf"}, 1, {}, 0, 1, "ZTF"},
        {{"/d/a.vdb", "/d/b.dnd"}, 2, {}, 0, 1, "ZTF"},
        {{}, 0, {"/d/x.zta"}, 1, 3, "ZTA"},
        {{}, 0, {"/d/x.bin"}, 1, 3, ""},
    };
    for (const auto& c : cases) {
        const auto d = frmMainLogic::DecideFirstCommand(c.open, c.openCount, c.audit, c.auditCount);
        EXPECT_EQ(d.command, c.cmd) << c.open.join(',').toStdString();
        EXPECT_EQ(d.pendingKind, c.kind) << c.open.join(',').toStdString();
    }
}

TEST(MainWindowLogic, StatusBarHeightAndVersionLine)
{
    // The first three results equal 25 times the argument, but 13 gives 300 rather than 325, and
    // 7.5 and 8 share 170. Replacing the steps with a plain factor would break these.
    EXPECT_EQ(frmMainLogic::StatusBarHeightTwips(15), 375);
    EXPECT_EQ(frmMainLogic::StatusBarHeightTwips(12), 300);
    EXPECT_EQ(frmMainLogic::StatusBarHeightTwips(10), 250);
    EXPECT_EQ(frmMainLogic::StatusBarHeightTwips(7.5), 170);
    EXPECT_EQ(frmMainLogic::StatusBarHeightTwips(8), 170);
    EXPECT_EQ(frmMainLogic::StatusBarHeightTwips(13), 300);
    EXPECT_EQ(VersionText::VersionLine(1, 2, 3, '.'), "Ver P1.2.3");
    EXPECT_EQ(VersionText::VersionLine(1, 2, 3, ','), "Ver P1,2,3");
    EXPECT_EQ(VersionText::VersionLine(10, 0, 12, '.'), "Ver P10.0.12");
}
