// The launcher's INI layer, value forms and file choice.
#include "launcher/core/profile.h"
#include "launcher/core/settingspath.h"
#include "launcher/core/valueforms.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using namespace kobrite;

namespace {
ProfileFile fromText(const char* text)
{
    ProfileFile p;
    p.loadBytes(QByteArray(text));
    return p;
}
} // namespace

TEST(KobriteProfile, ReadsNamesInAnyCaseFirstMatchWinsAndStripsQuotes)
{
    const ProfileFile p = fromText("; comment\r\n[mainwindow]\r\nTITLE = \"Menu A\" \r\ntitle=second\r\n"
                                   "Empty=\r\nSingle='x'\r\nOdd=\"x'\r\n[MainWindow]\r\nWidth=1\r\n");
    EXPECT_EQ(p.GetProfileString("MainWindow", "Title", "d"), "Menu A");
    EXPECT_EQ(p.GetProfileString("MAINWINDOW", "empty", "d"), "");
    EXPECT_EQ(p.GetProfileString("MainWindow", "Single", "d"), "x");
    EXPECT_EQ(p.GetProfileString("MainWindow", "Odd", "d"), "\"x'");
    EXPECT_EQ(p.GetProfileString("MainWindow", "Missing", "d"), "d");
    // The second section of the same name is never reached.
    EXPECT_EQ(p.GetProfileInt("MainWindow", "Width", 640), 640);
    EXPECT_EQ(p.GetProfileString("Nowhere", "Title", "d"), "d");
}

TEST(KobriteProfile, IntegerReaderTable)
{
    const struct { const char* text; int value; } cases[] = {
        {"12", 12}, {"-12", -12}, {"+7", 7}, {"0x0000FF", 255}, {"0XFFFFFF", 0xFFFFFF},
        {"0x800000", 0x800000}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"  42  ", 42}, {"0x", 0},
        {"4294967295", -1}, {"0xFFFFFFFF", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileFile::parseProfileInt(c.text), c.value) << c.text;
    const ProfileFile p = fromText("[S]\r\nA=0x10\r\nB=junk\r\n");
    EXPECT_EQ(p.GetProfileInt("S", "A", 5), 16);
    EXPECT_EQ(p.GetProfileInt("S", "B", 5), 0);
    EXPECT_EQ(p.GetProfileInt("S", "C", 5), 5);
}

TEST(KobriteProfile, WritesInPlaceKeepingUnknownLinesAndOrder)
{
    ProfileFile p = fromText("; made by hand\n[MainWindow]\nwidth=1\nUnknown=keep\n\n[Other]\nX=1\n");
    p.WriteProfileInt("MAINWINDOW", "Width", 800);  // in place, the file's spelling kept
    p.WriteProfileString("MainWindow", "Title", "T"); // new key at the end of its section
    p.WriteProfileString("New", "K", "v");            // new section at the end
    p.WriteProfileString("Other", "X", QString());    // null deletes
    p.WriteProfileString("Other", "Absent", QString());
    EXPECT_EQ(p.toBytes(), QByteArray("; made by hand\n[MainWindow]\nwidth=800\nUnknown=keep\nTitle=T\n"
                                      "\n[Other]\n[New]\nK=v\n"));
    EXPECT_TRUE(p.isDirty());
}

TEST(KobriteProfile, ValueWithLineBreakStaysOneLine)
{
    ProfileFile p;
    p.WriteProfileString("S", "Hint", "a\r\n[Evil]\nx=1");
    EXPECT_EQ(p.toBytes(), QByteArray("[S]\r\nHint=a  [Evil] x=1\r\n"));
    ProfileFile q;
    q.loadBytes(p.toBytes());
    EXPECT_FALSE(q.hasKey("Evil", "x"));
}

TEST(KobriteProfile, StringsAreCutAt4095)
{
    ProfileFile p;
    p.WriteProfileString("S", "K", QString(5000, u'a'));
    EXPECT_EQ(p.GetProfileString("S", "K", "").size(), 4095);
}

TEST(KobriteProfile, ReadsUtf8ElseCp932)
{
    // "ＭＳ Ｐゴシック" as Japanese Windows writes it.
    const QByteArray cp932("[MainWindow]\r\nFaceName=\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E\r\n");
    ProfileFile p;
    p.loadBytes(cp932);
    EXPECT_EQ(p.GetProfileString("MainWindow", "FaceName", ""), QStringLiteral("ＭＳ Ｐゴシック"));
    // Written back as it was read.
    p.WriteProfileString("MainWindow", "FaceName", QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(p.toBytes(), cp932);
    // A changed value is written in UTF-8.
    p.WriteProfileString("MainWindow", "FaceName", QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(p.toBytes(), QStringLiteral("[MainWindow]\r\nFaceName=ＭＳ ゴシック\r\n").toUtf8());
    ProfileFile u;
    u.loadBytes(QByteArray("\xEF\xBB\xBF[S]\nK=\xE7\xA2\xBA\xE8\xAA\x8D\n"));
    EXPECT_EQ(u.GetProfileString("S", "K", ""), QStringLiteral("確認"));
}

// Each line is read in the encoding it is in, and one line that is not UTF-8 leaves every other
// line as it is; a line not changed is written back with its own bytes.
TEST(KobriteProfile, EachLineInItsOwnEncoding)
{
    const QString rf = QString(QChar(0xFFFD)); // one for each byte of a character cut short
    const struct {
        const char* what;
        QByteArray line;
        QString value;
    } cases[] = {
        {"UTF-8", "K=\xE8\xA3\xBD\xE5\x93\x81", QStringLiteral("製品")},
        {"CP932", "K=\x83\x81\x83\x6A\x83\x85\x81\x5B", QStringLiteral("メニュー")},
        {"cut inside its last character", "K=\xE8\xA3\xBD\xE5\x93", QStringLiteral("製") + rf + rf},
        {"cut after a lead byte alone", "K=\xE3", rf},
        {"cut after two bytes of three", "K=\xE3\x83", rf + rf},
        {"a Latin-1 byte among ASCII", "K=D:\\Daten\\M\xFCller", QStringLiteral("D:\\Daten\\M") + rf + "ller"},
        {"a Latin-1 byte among UTF-8", "K=\xE8\xA3\xBD\xE5\x93\x81 M\xFCller", QStringLiteral("製品 M") + rf + "ller"},
        {"half-width CP932", "K=\xD2\xC6\xAD\xB0", QStringLiteral("ﾒﾆｭｰ")},
    };
    for (const auto& c : cases) {
        const QByteArray file = QByteArray("[A]\r\nTitle=\xE8\xA3\xBD\xE5\x93\x81\r\n[S]\r\n") + c.line +
                                "\r\n[B]\r\nCaption=\x83\x81\x83\x6A\x83\x85\x81\x5B\r\n";
        ProfileFile p;
        p.loadBytes(file);
        EXPECT_EQ(p.GetProfileString("S", "K", "?"), c.value) << c.what;
        EXPECT_EQ(p.GetProfileString("A", "Title", "?"), QStringLiteral("製品")) << c.what;
        EXPECT_EQ(p.GetProfileString("B", "Caption", "?"), QStringLiteral("メニュー")) << c.what;
        // Every text written as it was read: the file's bytes stay.
        for (const char* s : {"A", "S", "B"})
            for (const char* k : {"Title", "K", "Caption"})
                if (p.hasKey(s, k))
                    p.WriteProfileString(s, k, p.GetProfileString(s, k, ""));
        EXPECT_FALSE(p.isDirty()) << c.what;
        EXPECT_EQ(p.toBytes(), file) << c.what;
        // What is written reads back the same.
        ProfileFile again;
        again.loadBytes(p.toBytes());
        EXPECT_EQ(again.GetProfileString("S", "K", "?"), c.value) << c.what;
    }
}

// Quotes and blanks around a value stay when the same value is written.
TEST(KobriteProfile, SameValueKeepsItsLine)
{
    ProfileFile p;
    p.loadBytes("[S]\r\nA = \"x y\" \r\nB='z'\r\n");
    p.WriteProfileString("S", "A", "x y");
    p.WriteProfileString("s", "b", "z");
    EXPECT_FALSE(p.isDirty());
    EXPECT_EQ(p.toBytes(), QByteArray("[S]\r\nA = \"x y\" \r\nB='z'\r\n"));
    p.WriteProfileString("S", "B", "w");
    EXPECT_EQ(p.toBytes(), QByteArray("[S]\r\nA = \"x y\" \r\nB=w\r\n"));
}

// A file written on any system comes back as it was: each line with the end it was read with
// (LF, CR LF, a last line without one), the byte-order mark in front; a changed line keeps its
// end, and a line the close adds ends as the file's first line does.
TEST(KobriteProfile, EachLineKeepsItsOwnEndAndTheByteOrderMarkStays)
{
    const char* const files[] = {
        "[S]\nA=1\n\n; note\n",     "[S]\r\nA=1\r\n",     "\xEF\xBB\xBF[S]\nA=1\n", "[S]\nA=1\r\nB=2\n",
        "[S]\nA=1",                "[S]\r\nA=1\r",        "\xEF\xBB\xBF",          "\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\n",
        "A=\x83\x81\x83\x6A\nB=2\n",
    };
    for (const char* f : files) {
        const QByteArray bytes(f);
        ProfileFile p;
        p.loadBytes(bytes);
        EXPECT_EQ(p.toBytes(), bytes) << bytes.toHex(' ').toStdString();
    }
    ProfileFile p;
    p.loadBytes("\xEF\xBB\xBF[S]\nA=1\r\nB=2");
    EXPECT_EQ(p.GetProfileString("S", "A", "d"), "1");
    p.WriteProfileInt("S", "A", 5);
    p.WriteProfileInt("S", "C", 3);
    p.WriteProfileString("T", "K", "v");
    EXPECT_EQ(p.toBytes(), QByteArray("\xEF\xBB\xBF[S]\nA=5\r\nB=2\nC=3\n[T]\nK=v\n"));

    // Sections of a kind take new numbers with their lines as they are; the one that held a
    // number takes the one given up.
    ProfileFile q;
    q.loadBytes("[K0]\na=0\n[K1]\na=1\n[K5]\r\na=5\n[k6]\na=6\n");
    q.renumberSections("K", {5, 6}, 1);
    EXPECT_EQ(q.toBytes(), QByteArray("[K0]\na=0\n[K5]\na=1\n[K1]\r\na=5\n[K2]\na=6\n"));
    EXPECT_EQ(q.GetProfileString("K1", "a", "d"), "5");
    EXPECT_EQ(q.GetProfileString("K5", "a", "d"), "1");
    EXPECT_EQ(q.sectionNumbers("K"), (QList<int>{0, 1, 2, 5}));
}

// Text of UTF-16 or UTF-32 without a byte-order mark is told by where its NUL bytes fall, in
// either byte order and with text other than ASCII in it; a NUL here and there in a text, or a
// file of nothing but NULs, leaves it text.
TEST(KobriteProfile, WideTextWithoutAMarkIsToldByItsNuls)
{
    const QString menu = QStringLiteral("[Settings]\r\nColorButton=1\r\n[ColorButton0]\r\nCaption=ボタン一覧\r\n");
    const struct {
        QByteArray bytes;
        const char* encoding; // "" for text
    } cases[] = {
        {QStringEncoder(QStringConverter::Utf16LE)(menu), "UTF-16 LE"},
        {QStringEncoder(QStringConverter::Utf16BE)(menu), "UTF-16 BE"},
        {QStringEncoder(QStringConverter::Utf32LE)(menu), "UTF-32 LE"},
        {QStringEncoder(QStringConverter::Utf32BE)(menu), "UTF-32 BE"},
        {QByteArray("[S]\r\nA=1\0\r\nB=\0\0\r\n", 17), ""},
        {QByteArray(64, '\0'), ""},
        {QByteArray("A\0", 2), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.left(16).toHex(' ').toStdString());
        ProfileFile p;
        p.loadBytes(c.bytes);
        EXPECT_EQ(p.foreignEncoding(), QString::fromLatin1(c.encoding));
        EXPECT_FALSE(p.foreignMarked());
        if (!*c.encoding) {
            EXPECT_EQ(p.toBytes(), c.bytes);
        }
    }
}

// A menu whose texts are mostly Japanese has few NUL bytes in UTF-16 (none in its characters):
// it is told by its key lines, the ASCII section names and keys, in either byte order, also cut
// inside a character at its end; UTF-32 is still told apart. A menu of CP932 or UTF-8 with stray
// NULs in its texts, or a tiny file, reads as text.
TEST(KobriteProfile, WideTextWithoutAMarkIsToldByItsKeyLinesWhateverItsLanguage)
{
    const QString menu = QStringLiteral(
        "[MainWindow]\r\nTitle=計測データ管理ランチャー（第二工場　品質管理課）\r\n[Settings]\r\nColorButton=2\r\n"
        "[ColorButton0]\r\nCaption=記録計データの読み込みと一覧表示（全チャンネル）\r\nHint=記録計から取り込んだ測定データを開き、トレンド画面に表示します\r\n"
        "[ColorButton1]\r\nCaption=監査証跡の確認と報告書の作成\r\nHint=監査証跡を日付順に並べて表示し、報告書の形に整えて印刷します\r\n");
    const QByteArray le = QStringEncoder(QStringConverter::Utf16LE)(menu);
    // Most high bytes are not NUL: places of NULs alone would not tell it.
    qsizetype nulHigh = 0;
    for (qsizetype i = 1; i < le.size(); i += 2)
        nulHigh += le[i] == '\0';
    ASSERT_LT(2 * nulHigh, le.size() / 2);
    QByteArray cp932("[Settings]\r\nColorButton=1\r\n[ColorButton0]\r\n"
                     "Caption=\x8C\x76\x91\xAA\0\x83\x66\x81\x5B\x83\x5E\r\n", 64);
    cp932 += QByteArray("Hint=\0\0\r\n", 9);
    const QByteArray utf8 = QStringLiteral("[Settings]\nStatic=1\n[Static0]\nCaption=計測").toUtf8() + QByteArray("\0\0\0\n", 4);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* encoding; // "" for text
    } cases[] = {
        {"UTF-16 LE", le, "UTF-16 LE"},
        {"UTF-16 BE", QStringEncoder(QStringConverter::Utf16BE)(menu), "UTF-16 BE"},
        {"UTF-16 LE cut", le.left(le.size() - 1), "UTF-16 LE"},
        {"UTF-32 LE", QStringEncoder(QStringConverter::Utf32LE)(menu), "UTF-32 LE"},
        {"UTF-32 BE", QStringEncoder(QStringConverter::Utf32BE)(menu), "UTF-32 BE"},
        {"CP932 with NULs", cp932, ""},
        {"UTF-8 with NULs", utf8, ""},
        {"a NUL and a key", QByteArray("A=\0", 3), ""},
        {"a wide key", QByteArray("A\0=\0", 4), "UTF-16 LE"},
        {"empty", QByteArray(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileFile p;
        p.loadBytes(c.bytes);
        EXPECT_EQ(p.foreignEncoding(), QString::fromLatin1(c.encoding));
        EXPECT_FALSE(p.foreignMarked());
        if (*c.encoding) {
            EXPECT_EQ(p.GetProfileInt("Settings", "ColorButton", -1), -1);
        } else {
            EXPECT_EQ(p.toBytes(), c.bytes);
        }
    }
    ProfileFile p;
    p.loadBytes(cp932);
    EXPECT_EQ(p.GetProfileInt("Settings", "ColorButton", -1), 1);
    const QString caption = p.GetProfileString("ColorButton0", "Caption", "");
    EXPECT_TRUE(caption.startsWith(QStringLiteral("計測"))) << caption.toStdString();
}

TEST(KobriteProfile, SectionNumbersOfAKind)
{
    ProfileFile p;
    p.loadBytes("[colorbutton7]\n[ColorButton0]\n[ColorButton]\n[ColorButton01]\n[ColorButton-1]\n"
                "[ColorButtonX]\n[ColorButton2 ]\n[ColorButton99999999999]\n[ImageButton3]\n[ColorButton0]\n");
    EXPECT_EQ(p.sectionNumbers("ColorButton"), (QList<int>{0, 2, 7}));
    EXPECT_EQ(p.sectionNumbers("ImageButton"), (QList<int>{3}));
    EXPECT_TRUE(p.sectionNumbers("Static").isEmpty());
}

TEST(KobriteProfile, BinaryAndTruncatedInputReadsWithoutFault)
{
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919) & 0xFF));
    ProfileFile p;
    p.loadBytes(junk);
    p.GetProfileString("MainWindow", "Title", "d");
    p.loadBytes(QByteArray("[MainWindow]\r\nTitle=\xE7\xA2")); // cut inside a character
    EXPECT_FALSE(p.GetProfileString("MainWindow", "Title", "d").isEmpty());
    p.loadBytes(QByteArray("[Main"));
    EXPECT_EQ(p.GetProfileInt("MainWindow", "Width", 640), 640);
}

TEST(KobriteProfile, SaveGoesThroughATemporaryFileAndFailsCleanly)
{
    QTemporaryDir dir;
    ProfileFile p(dir.path() + "/k.dat");
    p.WriteProfileInt("S", "A", 1);
    ASSERT_TRUE(p.save());
    QFile f(dir.path() + "/k.dat");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[S]\r\nA=1\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"k.dat"});
    ProfileFile bad(dir.path() + "/missing/k.dat");
    bad.WriteProfileInt("S", "A", 1);
    EXPECT_FALSE(bad.save());

    // A full disk: the menu file keeps its contents (the final flush fails, not a write call),
    // and the reason comes back.
    p.WriteProfileInt("S", "B", 2);
    {
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit tiny = old;
        tiny.rlim_cur = 4;
        void (*handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        QString why;
        const bool saved = p.save(&why);
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, handler);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(why.isEmpty());
        EXPECT_NE(why, QStringLiteral("Unknown error")) << "the system's reason";
    }
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[S]\r\nA=1\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"k.dat"});
}

TEST(KobriteValueForms, ColourCaptionRectPosition)
{
    EXPECT_EQ(formatColor(0x0000FF), "0x0000FF");
    EXPECT_EQ(formatColor(0xFFFFFF), "0xFFFFFF");
    EXPECT_EQ(formatColor(0x800000), "0x800000");
    EXPECT_EQ(COLORREF(ProfileFile::parseProfileInt(formatColor(0x0000FF))), 0x0000FFu);

    EXPECT_EQ(formatCaption("Line 1\r\nLine 2"), QString("Line 1") + QChar(0x0B) + "Line 2");
    EXPECT_EQ(formatCaption("Line 1\nLine 2"), QString("Line 1") + QChar(0x0B) + "Line 2");
    EXPECT_EQ(parseCaption(QString("A") + QChar(0x0B) + "B"), "A\nB");

    const struct { const char* text; std::optional<QRect> rect; } rects[] = {
        {"10,20,110,45", QRect(10, 20, 100, 25)},
        {" 10, 20 ,110,45", std::nullopt}, // a blank before a comma stops the scan
        {"10, 20, 110, 45", QRect(10, 20, 100, 25)},
        {"-5,-5,5,5tail", QRect(-5, -5, 10, 10)},
        {"1,2,3", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"", std::nullopt},
        {"99999999999,0,1,1", std::nullopt},
    };
    for (const auto& c : rects)
        EXPECT_EQ(parseRect(c.text), c.rect) << c.text;
    EXPECT_EQ(formatRect(QRect(10, 20, 100, 25)), "10,20,110,45");
    EXPECT_EQ(parsePosition("7,8"), QPoint(7, 8));
    EXPECT_EQ(parsePosition("7"), std::nullopt);
    EXPECT_EQ(formatPosition(QPoint(-1, 3)), "-1,3");
}

TEST(KobriteValueForms, LogFontNeedsAllThirteenNumbers)
{
    LOGFONT base;
    const auto lf = parseLogFont("-16,0,0,0,700,1,0,1,128,3,2,1,50", base);
    ASSERT_TRUE(lf);
    EXPECT_EQ(lf->lfHeight, -16);
    EXPECT_EQ(lf->lfWeight, 700);
    EXPECT_EQ(lf->lfItalic, 1);
    EXPECT_EQ(lf->lfStrikeOut, 1);
    EXPECT_EQ(formatLogFont(*lf), "-16,0,0,0,700,1,0,1,128,3,2,1,50");
    EXPECT_FALSE(parseLogFont("-16,0,0,0,700,1,0,1,128,3,2,1", base)); // twelve
    // Byte fields keep their low byte, as the font record holds them.
    EXPECT_EQ(parseLogFont("-12,0,0,0,400,0,0,0,384,3,2,1,50", base)->lfCharSet, 128);
    EXPECT_EQ(formatLogFont(base), "-12,0,0,0,400,0,0,0,128,3,2,1,50");
    EXPECT_EQ(cutFaceName(QString(40, u'x')).size(), 31);
    EXPECT_EQ(cutPath(QString(300, u'x')).size(), 259);
}

TEST(KobriteSettingsPath, FileChoice)
{
    EXPECT_EQ(ChooseSettingsFile("/media/cd/kobrite", {}), "/media/cd/kobrite.dat");
    EXPECT_EQ(ChooseSettingsFile("/D/Menu/Kobrite.exe", {}), "/D/Menu/Kobrite.dat");
    EXPECT_EQ(ChooseSettingsFile("/D/KOBRITE.EXE", {}), "/D/KOBRITE.dat");
    EXPECT_EQ(ChooseSettingsFile("/media/cd/kobrite", {"menus/a.ini", "ignored"}), "/media/cd/menus/a.ini");
    EXPECT_EQ(ChooseSettingsFile("/media/cd/kobrite", {"/tmp/b.dat"}), "/tmp/b.dat");
    EXPECT_EQ(HelpPagePath("/media/cd/kobrite"), "/media/cd/kobrite.html");
}

TEST(KobriteSettingsPath, WindowsPathsResolveWithSlashAndAnyCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Pics/Sub");
    QFile f(dir.path() + "/Pics/Sub/Logo.BMP");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(ResolveLauncherPath(dir.path(), "Pics\\Sub\\Logo.BMP"), dir.path() + "/Pics/Sub/Logo.BMP");
    EXPECT_EQ(ResolveLauncherPath(dir.path(), "pics\\sub\\logo.bmp"), dir.path() + "/Pics/Sub/Logo.BMP");
    EXPECT_EQ(ResolveLauncherPath(dir.path(), dir.path() + "/PICS/sub/logo.bmp"), dir.path() + "/Pics/Sub/Logo.BMP");
    EXPECT_EQ(ResolveLauncherPath(dir.path(), "none\\x.bmp"), dir.path() + "/none/x.bmp");
    EXPECT_EQ(ResolveLauncherPath(dir.path(), ""), "");
}
