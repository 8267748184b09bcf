/*
 * Pins the exact results of the small shell helpers: path checks, path splitting, decimal
 * formatting, window groups, comparisons, bit shifts and byte conversion. Larger tests run a table
 * of inputs through a loop and stream the input into the message, so a failing row can be found.
 * Yes/no helpers are compared with -1 and 0, so returning 1 for yes would fail. Two pieces of
 * process-wide state are touched, the default QLocale and `G`, and the tests that change them put
 * them back to a fixed state.
 */
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QLocale>
#include <climits>
#include <gtest/gtest.h>

using namespace MainSUB;

namespace {
// Sets the process-wide default locale for one scope. The destructor goes back to the C locale,
// not to the one that was active before, so a nested guard does not restore the outer guard's
// locale.
struct LocaleGuard {
    explicit LocaleGuard(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};
} // namespace

TEST(Helpers, FileAndFolderTests)
{
    testutil::TempDir t;
    const QString file = t.path("data.ztf"), dir = t.path("sub");
    testutil::writeFile(file, "x");
    testutil::writeFile(t.path("a*b"), "x"); // exists, but a wildcard never touches the disk
    QDir().mkdir(dir);
    // Expected values are -1 for yes and 0 for no. The last row keeps the root a folder although
    // its only character is the separator.
    struct Case { QString path; int16_t file, folder; } cases[] = {
        {file, -1, 0},          // a file is no folder
        {file + "/", -1, 0},    // one trailing separator is dropped first
        {dir, 0, -1},
        {dir + "/", 0, -1},
        {t.path("a*b"), 0, 0},
        {t.path("dat?.ztf"), 0, 0},
        {t.path("missing"), 0, 0},
        {"", 0, 0},
        {"/", 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFileExist(c.path), c.file) << c.path.toStdString();
        EXPECT_EQ(IsFolderExist(c.path), c.folder) << c.path.toStdString();
    }
    // None of the three levels exists yet, so the parents have to be created too.
    EXPECT_TRUE(EnsureFolder(t.path("x/y/z/")));
    EXPECT_FALSE(EnsureFolder(file + "/")); // a file holds the name
}

TEST(Helpers, SplitPath)
{
    struct Case { const char *path, *folder, *file, *base; } cases[] = {
        {"/data/run1/file.ztf", "/data/run1/", "file.ztf", "file"},
        {"/data/a.b.c", "/data/", "a.b.c", "a.b"},
        {"/data.d/name", "/data.d/", "name", "name"},   // a dot in the folder is no extension
        {"/data/name.", "/data/", "name.", "name."},   // a final dot is no extension
        {"/data/.hidden", "/data/", ".hidden", ""},
        {"/data/", "/data/", "", ""},
        {"/f", "/", "f", "f"},
    };
    for (const auto& c : cases) {
        // The junk values prove that both outputs are overwritten even when the part is empty, as
        // for "/data/".
        QString base = "junk", file = "junk";
        EXPECT_EQ(SplitPath(c.path, base, file), c.folder) << c.path;
        EXPECT_EQ(file, c.file) << c.path;
        EXPECT_EQ(base, c.base) << c.path;
    }
    QString b, f;
    EXPECT_THROW(SplitPath("nofolder.txt", b, f), std::invalid_argument);
}

TEST(Helpers, CountDecimals)
{
    struct Case { const char *in, *trimmed; int16_t n; } cases[] = {
        {" 12.500 ", "12.500", 3}, {"12", "12", 0}, {"1.", "1.", 0}, {".5", ".5", 1}, {"1.2.3", "1.2.3", 3},
    };
    for (const auto& c : cases) {
        // CountDecimals trims its argument in place, so it gets a variable that is checked
        // afterwards. Everything after the first dot counts: "1.2.3" gives 3 for "2.3".
        QString s = c.in;
        EXPECT_EQ(CountDecimals(s), c.n) << c.in;
        EXPECT_EQ(s, c.trimmed);
    }
}

TEST(Helpers, FormatByDecimals)
{
    LocaleGuard lg(QLocale::c());
    // `dec` goes in and `decAfter` is what the by-reference argument holds afterwards: -1 comes
    // back as 0. Halves round away from zero on the decimal value: 2.675 is stored slightly below
    // that, yet must give "2.68". A negative value that rounds to zero loses its sign, and 7
    // leaves 12.345 unpadded.
    struct Case { int16_t dec; double v; const char* text; int16_t decAfter; } cases[] = {
        {7, 12.345, "12.345", 7},   {-1, 12.5, "13", 0},    {6, 0.0000151, "0.000015", 6},   {0, 2.5, "3", 0},        {0, -2.5, "-3", 0},
        {2, 2.675, "2.68", 2},  {2, 1.005, "1.01", 2}, {4, 1.23456789, "1.2346", 4},
        {1, 0.05, "0.1", 1},    {1, 9.96, "10.0", 1},  {2, -0.001, "0.00", 2},  {3, 0.0005, "0.001", 3},
        {0, 123456789012.0, "123456789012", 0},        {0, 1e20, "100000000000000000000", 0},
        {4, 0.0, "0.0000", 4},  {3, -1234.5, "-1234.500", 3},
    };
    for (const auto& c : cases) {
        int16_t d = c.dec;
        EXPECT_EQ(FormatByDecimals(d, c.v), c.text) << c.dec << " " << c.v;
        EXPECT_EQ(d, c.decAfter);
    }
    // Destroyed before `lg`; both destructors set the C locale, so later tests start from it.
    LocaleGuard de(QLocale(QLocale::German, QLocale::Germany));
    int16_t d = 2;
    EXPECT_EQ(FormatByDecimals(d, 1234.5), "1234,50"); // no thousands separator
}

TEST(Helpers, AlarmKindAndFreeGroup)
{
    EXPECT_EQ(GetAlarmKindText(0), "");
    EXPECT_EQ(GetAlarmKindText(9), "ON");
    EXPECT_EQ(GetAlarmKindText(255), "ON");
    // Kinds 1 to 4 map to the consecutive texts 277 to 280; kind 5 breaks the run with 269.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(GetAlarmKindText(uint8_t(k)), Common::GetLangText(int16_t(276 + k)));
    EXPECT_EQ(GetAlarmKindText(5), Common::GetLangText(269));

    // The group checks need every window free at the start, whatever ran earlier.
    G = Globals{};
    EXPECT_EQ(GetFreeGroupNo(), 1);
    G.Windows[1].GroupInUse = -1;
    G.Windows[2].GroupInUse = -1;
    EXPECT_EQ(GetFreeGroupNo(), 3);
    for (auto& w : G.Windows)
        w.GroupInUse = -1;
    // 0 means no group is free, which works because window numbers start at 1.
    EXPECT_EQ(GetFreeGroupNo(), 0);
    // Freeing only the last window shows that the search reaches number 10.
    G.Windows[10].GroupInUse = 0;
    EXPECT_EQ(GetFreeGroupNo(), 10);
    EXPECT_THROW(G.Windows[11], std::out_of_range);
    EXPECT_THROW(G.Windows[0], std::out_of_range);
    G = Globals{};
}

TEST(Helpers, Comparisons)
{
    using namespace Common;
    // The limits may come in either order and both ends count as inside.
    EXPECT_EQ(IsBetween(5, 10, 0), -1);
    EXPECT_EQ(IsBetween(10, 0, 10), -1);
    EXPECT_EQ(IsBetween(0, 0, 10), -1);
    EXPECT_EQ(IsBetween(10.000001, 0, 10), 0);
    EXPECT_EQ(MaxInteger(-3, 2), 2);
    EXPECT_EQ(MaxLong(7, 7), 7);
    EXPECT_EQ(MinLong(-1, 4), -1);
    EXPECT_EQ(MaxDouble(-0.5, -1.5), -0.5);
    EXPECT_EQ(MinDouble(2.0, 1.0), 1.0);
    EXPECT_EQ(IsSameText("ABC", "abc", true), -1);
    EXPECT_EQ(IsSameText("ABC", "abc", false), 0);
    // An empty text contains nothing, not even the empty string, while a non-empty text does
    // contain it.
    EXPECT_EQ(ContainsText("", ""), 0);
    EXPECT_EQ(ContainsText("abc", ""), -1);
    EXPECT_EQ(ContainsText("abc", "B"), 0);
    EXPECT_EQ(ContainsText("abc", "bc"), -1);

    // Only the low eight bits of the count matter: 257 shifts by 1, so 3 becomes 6. Counts from 32
    // to 255 push out every bit and give 0, where a plain C++ shift would be undefined.
    struct Shift { int32_t v; int n; int32_t r; } shifts[] = {
        {0x40000001, 1, int32_t(0x80000002u)}, {5, 256, 5}, {3, 257, 6}, {1, 31, INT_MIN},
        {-1, 0, -1}, {0x7fffffff, 4, int32_t(0xfffffff0u)}, {1, 32, 0}, {0, 200, 0},
    };
    for (const auto& s : shifts)
        EXPECT_EQ(ShiftLeft(s.v, s.n), s.r) << s.v << "<<" << s.n;
}

TEST(Helpers, SmallModules)
{
    EXPECT_EQ(PdfPrinterName::GetPdfPrinterName(0), "Adobe PDF");
    EXPECT_EQ(PdfPrinterName::GetPdfPrinterName(1), "");
    // The bytes are little-endian: 00 00 80 3f reads as 0x3f800000, which is 1.0. Bytes after the
    // fourth are ignored, but fewer than four throw.
    EXPECT_EQ(ms2ieee::BytesToSingle(QByteArray("\x00\x00\x80\x3f\x99", 5)), 1.0f);
    EXPECT_EQ(ms2ieee::BytesToSingle(QByteArray("\x00\x00\x20\xc1", 4)), -10.0f);
    EXPECT_THROW(ms2ieee::BytesToSingle(QByteArray("\x00\x00\x80", 3)), std::out_of_range);
    // The names depend on the machine running the test, so only their presence is checked.
    EXPECT_FALSE(Win32API::GetLoginUserName().isEmpty());
    EXPECT_FALSE(Win32API::GetMachineName().isEmpty());
}
