#include "platform/codepage.h"
#include "platform/filenames.h"
#include "platform/files.h"
#include "platform/le.h"
#include "platform/oadate.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/valuememo.h"
#include "platform/workbook.h"
#include "platform/ui/dialogs.h"
#include "tests/support/python.h"
#include "tests/support/testutil.h"
#include "qtkit/qttranslations.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QThread>
#include <QTreeView>
#include <QFileInfo>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QLocale>
#include <QTranslator>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>
#include <string>
#include <tuple>

using namespace platform;

TEST(LittleEndian, RoundTripAndShortRead)
{
    LeWriter w;
    w.i16(-1);
    w.i32(0x12345678);
    w.f64(1e308);
    w.u8(7);
    LeReader r(w.data());
    EXPECT_EQ(r.i16(), -1);
    EXPECT_EQ(r.i32(), 0x12345678);
    EXPECT_EQ(r.f64(), 1e308);
    EXPECT_EQ(r.u8(), 7);
    EXPECT_THROW(r.u8(), ShortRead);
    EXPECT_EQ(w.data()[2], 0x78); // low byte first
}

TEST(OaDate, KnownDays)
{
    struct Case { int y, mo, d, h, mi, s; double oa; } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2000, 1, 1, 0, 0, 0, 36526.0},
        {2000, 1, 1, 12, 0, 0, 36526.5},
        {2106, 2, 7, 6, 28, 15, 75279.26961805556},
    };
    for (const auto& c : cases) {
        double oa = -1;
        ASSERT_TRUE(oaFromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, oa));
        EXPECT_NEAR(oa, c.oa, 1e-8) << c.y;
        int y, mo, d, h, mi, s, ms;
        oaToParts(oa, y, mo, d, h, mi, s, ms);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(mo, c.mo);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(mi, c.mi);
        EXPECT_EQ(s, c.s);
    }
    double bad;
    EXPECT_FALSE(oaFromParts(2001, 2, 29, 0, 0, 0, bad));
}

TEST(CodePage, RecorderTextsConvert)
{
    // "ﾃｽﾄ" in CP932 half-width katakana, and the degree sign in CP1252.
    EXPECT_EQ(decode("\xC3\xBD\xC4", CodePage::Cp932), QString::fromUtf8("ﾃｽﾄ"));
    EXPECT_EQ(decode("\xB0" "C", CodePage::Cp1252), QString::fromUtf8("°C"));
    EXPECT_EQ(encode(QString::fromUtf8("°C"), CodePage::Cp1252), std::string("\xB0" "C"));
    EXPECT_EQ(encode(QString::fromUtf8("温度"), CodePage::Cp932), std::string("\x89\xB7\x93\x78"));
    // An unconvertible byte becomes a replacement character, never an error.
    EXPECT_EQ(decode("\x81", CodePage::Cp932).size(), 1);
    EXPECT_EQ(recorderCodePage(0), CodePage::Cp932);
    EXPECT_EQ(recorderCodePage(1), CodePage::Cp1252);
}

// A text goes whole into a code page or not at all: where a character has no code there, the
// plain encoder writes "?" and the whole one refuses the text.
TEST(CodePage, WholeTextsOrNone)
{
    const struct {
        QString text;
        CodePage cp;
        std::optional<std::string> whole;
    } cases[] = {
        {QStringLiteral("温度"), CodePage::Cp932, std::string("\x89\xB7\x93\x78")},
        {QStringLiteral("März"), CodePage::Cp1252, std::string("M\xE4rz")},
        {QStringLiteral("März"), CodePage::Cp932, std::nullopt},
        {QStringLiteral("測定"), CodePage::Cp1252, std::nullopt},
        {QStringLiteral("DATA_1\\x"), CodePage::Cp932, std::string("DATA_1\\x")},
        {QStringLiteral("炉"), CodePage::Utf8, std::string("\xE7\x82\x89")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeWhole(c.text, c.cp), c.whole) << c.text.toStdString();
        if (c.whole)
            EXPECT_EQ(encode(c.text, c.cp), *c.whole) << c.text.toStdString();
        else
            EXPECT_NE(encode(c.text, c.cp).find('?'), std::string::npos) << c.text.toStdString();
    }
    EXPECT_STREQ(codePageName(CodePage::Cp932), "CP932");
    EXPECT_STREQ(codePageName(CodePage::Cp1252), "CP1252");
}

TEST(Twips, NinetySixDpi)
{
    EXPECT_EQ(twipsToPixels(1440), 96);
    EXPECT_EQ(twipsToPixels(15), 1);
    EXPECT_EQ(pixelsToTwips(1), 15);
}

// Qt keeps a file dialog's column widths in its own settings file: a fresh, empty settings
// folder until the end of the scope, so that a dialog starts from Qt's widths and the user's
// file is never touched.
namespace {
class FreshQtSettings {
public:
    FreshQtSettings() : saved_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }
    ~FreshQtSettings()
    {
        if (saved_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", saved_);
    }
    FreshQtSettings(const FreshQtSettings&) = delete;
    FreshQtSettings& operator=(const FreshQtSettings&) = delete;

private:
    testutil::TempDir config_;
    QByteArray saved_;
};
} // namespace

// The file dialogs' detail list shows a file's size, type and date whole ("161.13 KiB", a date
// with its year and AM/PM), not cut to "161...KiB".
TEST(FileDialog, DetailColumnsShowSizesAndDatesWhole)
{
    const FreshQtSettings fresh;
    testutil::TempDir dir;
    const QDateTime evening(QDate(2024, 12, 14), QTime(22, 41));
    const struct {
        const char* name;
        qint64 size;
    } files[] = {{"report.ztf", 165000}, {"big.ztf", 1073731000}, {"picture.bmp", 999}};
    for (const auto& f : files) {
        QFile file(dir.path(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(f.size));
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(evening, QFileDevice::FileModificationTime));
    }
    int checked = 0;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        EXPECT_TRUE(tree);
        if (!tree)
            return int(QDialog::Rejected);
        QAbstractItemModel* model = tree->model();
        QElapsedTimer waited;
        waited.start();
        // The folder is read on a thread of the model's own.
        while (model->rowCount(tree->rootIndex()) < 3 && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        QCoreApplication::processEvents();
        const QFontMetrics fm(tree->font());
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row)
            for (const int col : {1, 2, 3}) {
                const QString text = model->index(row, col, tree->rootIndex()).data().toString();
                EXPECT_LE(fm.horizontalAdvance(text) + margins, tree->header()->sectionSize(col)) << text.toStdString();
                ++checked;
            }
        // The date column lies inside the list.
        EXPECT_LE(tree->header()->sectionViewportPosition(3) + tree->header()->sectionSize(3), tree->viewport()->width());
        return int(QDialog::Rejected);
    });
    platform::FileDialogRequest r;
    r.caption = QStringLiteral("Open");
    r.folder = dir.path();
    r.filter = QStringLiteral("All (*)");
    EXPECT_TRUE(platform::runFileDialog(nullptr, r).isEmpty());
    EXPECT_EQ(checked, 9);
}

// A folder entered from inside the dialog shows its types whole at its first listing, and the
// places on the left show their names whole in Japanese ("コンピュータ").
TEST(FileDialog, AFolderEnteredInsideShowsItsTypesWholeAndThePlacesTheirNames)
{
    const FreshQtSettings fresh;
    const std::unique_ptr<QTranslator> japanese = qtkit::InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    testutil::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path("inner")));
    // Only a folder where the dialog opens: the types of the folder entered are all new to it.
    testutil::writeFile(dir.path("inner/notes.txt"), "plain text\n");
    testutil::writeFile(dir.path("inner/empty.dat"), "");
    testutil::writeFile(dir.path("inner/page.html"), "<html><body>x</body></html>\n");
    const auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        // The folder is read on a thread of the model's own.
        while (!done() && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    int checked = 0;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* side = d.findChild<QListView*>(QStringLiteral("sidebar"));
        EXPECT_TRUE(tree && side);
        if (!tree || !side)
            return int(QDialog::Rejected);
        QAbstractItemModel* model = tree->model();
        waitFor([&] { return model->rowCount(tree->rootIndex()) >= 1; });
        QModelIndex inner;
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row)
            if (model->index(row, 0, tree->rootIndex()).data().toString() == "inner")
                inner = model->index(row, 0, tree->rootIndex());
        EXPECT_TRUE(inner.isValid());
        if (!inner.isValid())
            return int(QDialog::Rejected);
        // The user's double click on a folder whose files the filter hides, then the filter
        // that shows them: their types come without a new listing.
        bool innerRead = false;
        QObject::connect(qobject_cast<QFileSystemModel*>(model), &QFileSystemModel::directoryLoaded, &d,
                         [&](const QString& path) { innerRead = innerRead || QFileInfo(path).fileName() == "inner"; });
        emit tree->activated(inner);
        waitFor([&] { return innerRead; });
        auto* filters = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        EXPECT_TRUE(filters);
        if (!filters)
            return int(QDialog::Rejected);
        filters->setCurrentIndex(1);
        emit filters->activated(1);
        const auto typesIn = [&] {
            const QModelIndex root = tree->rootIndex();
            if (model->rowCount(root) < 3)
                return false;
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 2, root).data().toString().isEmpty())
                    return false;
            return true;
        };
        waitFor(typesIn);
        EXPECT_EQ(QFileInfo(static_cast<QFileDialog&>(d).directory().path()).fileName(), "inner");
        const QFontMetrics fm(tree->font());
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
            const QString type = model->index(row, 2, tree->rootIndex()).data().toString();
            EXPECT_LE(fm.horizontalAdvance(type) + margins, tree->header()->sectionSize(2)) << type.toStdString();
            ++checked;
        }
        // A file that comes while the folder is shown (an export just written) has its type
        // whole too, though the folder's listing is over.
        testutil::writeFile(dir.path("inner/table.xlsx"), "PK");
        waitFor([&] {
            const QModelIndex root = tree->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == "table.xlsx")
                    return !model->index(row, 2, root).data().toString().isEmpty();
            return false;
        });
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
            const QString type = model->index(row, 2, tree->rootIndex()).data().toString();
            EXPECT_LE(fm.horizontalAdvance(type) + margins, tree->header()->sectionSize(2)) << type.toStdString();
            ++checked;
        }
        const QFontMetrics sideFm(side->font());
        for (int row = 0; row < side->model()->rowCount(); ++row) {
            const QString name = side->model()->index(row, 0).data().toString();
            if (name.isEmpty())
                continue;
            EXPECT_LE(sideFm.horizontalAdvance(name) + side->iconSize().width(), side->viewport()->width()) << name.toStdString();
            ++checked;
        }
        return int(QDialog::Rejected);
    });
    platform::FileDialogRequest r;
    r.caption = QStringLiteral("Open");
    r.folder = dir.path();
    r.filter = QStringLiteral("Pictures (*.png);;All (*)");
    EXPECT_TRUE(platform::runFileDialog(nullptr, r).isEmpty());
    EXPECT_GE(checked, 8);
}

TEST(Files, AtomicWriteReplacesWholeFile)
{
    testutil::TempDir t;
    const QString p = t.path("a.sys");
    ASSERT_TRUE(writeFileAtomic(p, "first"));
    ASSERT_TRUE(writeFileAtomic(p, "2"));
    EXPECT_EQ(readWholeFile(p).value(), QByteArray("2"));
    EXPECT_FALSE(writeFileAtomic(t.path("missing/dir/x"), "x"));
    EXPECT_FALSE(readWholeFile(t.path("nothing")).has_value());
}

// A full disk shows itself only when the save file flushes its buffer: the old file must stay
// whole and the write must say it failed, for a small write (buffered) and a large one.
TEST(Files, FullDiskKeepsTheOldFileAndFails)
{
    testutil::SmallDisk disk(64);
    if (!disk.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString small = disk.path("WindBak1.sys");
    const QString large = disk.path("FTPDataSet.ini");
    const QByteArray oldSmall("eighteen bytes old");
    const QByteArray oldLarge(20000, 'o');
    ASSERT_TRUE(writeFileAtomic(small, oldSmall));
    ASSERT_TRUE(writeFileAtomic(large, oldLarge));
    ASSERT_TRUE(disk.fill());

    for (const auto& [path, old, next] : {std::tuple{small, oldSmall, QByteArray("new bytes, eighteen")},
                                          std::tuple{large, oldLarge, QByteArray(30000, 'n')}}) {
        QString error;
        EXPECT_FALSE(writeFileAtomic(path, next, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readWholeFile(path).value_or("gone"), old) << path.toStdString();
    }
    // No temporary file is left beside them.
    QStringList names = QDir(disk.path()).entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names, (QStringList{"FTPDataSet.ini", "WindBak1.sys", "filler"}));

    // Room again: the write goes through.
    ASSERT_TRUE(QFile::remove(disk.path("filler")));
    EXPECT_TRUE(writeFileAtomic(small, "after"));
    EXPECT_EQ(readWholeFile(small).value(), QByteArray("after"));
}

// The streaming writer (exports, pictures, PDF) on a disk that fills up: every way of writing
// into it ends in a failure with the system's reason, the old file whole and no file left over.
TEST(Files, StreamingWriterOnAFullDiskKeepsTheOldFile)
{
    testutil::TempDir t;
    const QString p = t.path("list.csv");
    const QByteArray old(50000, 'o');
    ASSERT_TRUE(writeFileAtomic(p, old));
    const struct {
        const char* what;
        std::function<bool(AtomicFile&)> write;
    } ways[] = {
        {"one small write, failing in the final flush", [](AtomicFile& f) { return f.write("0123456789"); }},
        {"many writes", [](AtomicFile& f) {
             for (int i = 0; i < 100; ++i)
                 if (!f.write(QByteArray(1000, 'n')))
                     return false;
             return true;
         }},
        {"through the device", [](AtomicFile& f) { return f.device()->write(QByteArray(40000, 'd')) > 0; }},
    };
    for (const auto& w : ways) {
        {
            testutil::FullDisk full(4);
            AtomicFile f(p);
            ASSERT_TRUE(f.open());
            const bool wrote = w.write(f);
            EXPECT_FALSE(wrote && f.commit()) << w.what;
        }
        EXPECT_EQ(readWholeFile(p).value_or("gone"), old) << w.what;
        EXPECT_EQ(QDir(t.path()).entryList(QDir::Files), QStringList{"list.csv"}) << w.what;
    }
    // The reason is kept, and the write goes through once there is room.
    {
        testutil::FullDisk full(4);
        AtomicFile f(p);
        ASSERT_TRUE(f.open());
        EXPECT_TRUE(f.write("0123456789"));
        EXPECT_FALSE(f.commit());
        EXPECT_FALSE(f.error().isEmpty());
        EXPECT_NE(f.error(), QStringLiteral("Unknown error")) << "the system's reason";
    }
    AtomicFile f(p);
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.write("new"));
    ASSERT_TRUE(f.commit()) << f.error().toStdString();
    EXPECT_EQ(readWholeFile(p).value(), QByteArray("new"));
    // Not committed: the target stays.
    {
        AtomicFile g(p);
        ASSERT_TRUE(g.open());
        g.write("dropped");
    }
    EXPECT_EQ(readWholeFile(p).value(), QByteArray("new"));
    // A folder that does not exist is a reason too.
    AtomicFile h(t.path("missing/x.csv"));
    EXPECT_FALSE(h.open());
    EXPECT_FALSE(h.error().isEmpty());
}

// A workbook that runs out of room says why as the system gives it, as every other writer does,
// not with the library's own error text: a disk that is full from the start (the rows are kept in
// a temporary file beside the target) and one that fills while the archive is written.
TEST(Files, AWorkbookOnAFullDiskGivesTheSystemsReason)
{
    const auto reason = [](int e) { return QString::fromLocal8Bit(std::strerror(e)); };
    const auto write = [](const QString& path, int rows, QString* why) {
        WorkbookWriter book;
        bool ok = book.Open(path);
        for (int r = 0; ok && r < rows; ++r)
            for (int c = 0; ok && c < 8; ++c)
                ok = c == 0 ? book.WriteString(r, c, QStringLiteral("2024/05/01 12:00:%1").arg(r % 60))
                            : book.WriteNumber(r, c, r * 0.25 + c);
        ok = book.Close({}) && ok;
        *why = book.Error();
        return ok;
    };
    const auto leftOver = [](const QString& dir) {
        QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        return names;
    };

    testutil::SmallDisk disk(256);
    if (disk.ok()) {
        const QString path = disk.path("book.xlsx");
        ASSERT_TRUE(writeFileAtomic(path, "OLD"));
        ASSERT_TRUE(disk.fill());
        for (int rows : {10, 20000}) {
            QString why;
            EXPECT_FALSE(write(path, rows, &why)) << rows;
            EXPECT_EQ(why, reason(ENOSPC)) << rows << ": " << why.toStdString();
            EXPECT_EQ(readWholeFile(path).value_or("gone"), QByteArray("OLD"));
            EXPECT_EQ(leftOver(disk.path()), QStringList{"book.xlsx"}) << rows;
        }
        // Rows that found no room are never left out of a workbook unseen: the cell that
        // could not be written fails, and so does the workbook once room came back.
        WorkbookWriter book;
        ASSERT_TRUE(book.Open(path));
        int failedAt = -1;
        for (int r = 0; r < 20000 && failedAt < 0; ++r)
            if (!book.WriteNumber(r, 0, r))
                failedAt = r;
        EXPECT_GE(failedAt, 0);
        EXPECT_EQ(book.Error(), reason(ENOSPC));
        ASSERT_TRUE(QFile::remove(disk.path("filler")));
        EXPECT_FALSE(book.Close({}));
        EXPECT_EQ(readWholeFile(path).value_or("gone"), QByteArray("OLD"));
        EXPECT_EQ(leftOver(disk.path()), QStringList{"book.xlsx"});
    }

    // Every user: a file size limit stops the write as a full disk would (the system's "file
    // too large"); the reason is the system's as well.
    testutil::TempDir t;
    const QString path = t.path("book.xlsx");
    ASSERT_TRUE(writeFileAtomic(path, "OLD"));
    for (int rows : {10, 20000}) {
        QString why;
        {
            testutil::FullDisk full(4096);
            EXPECT_FALSE(write(path, rows, &why)) << rows;
        }
        EXPECT_EQ(why, reason(EFBIG)) << rows << ": " << why.toStdString();
        EXPECT_EQ(readWholeFile(path).value_or("gone"), QByteArray("OLD"));
        EXPECT_EQ(leftOver(t.path()), QStringList{"book.xlsx"}) << rows;
    }
    QString why;
    EXPECT_TRUE(write(path, 10, &why)) << why.toStdString();
}

// A disk that fills while the workbook is packed (its rows all written) names the system's reason
// too, wherever in the packing the room ran out: the packing's own reads and closes of the sheets'
// files after the archive's failed write leave that reason standing.
TEST(Files, AWorkbookWhoseDiskFillsWhileItIsPackedGivesTheSystemsReason)
{
    testutil::SmallDisk disk(8192);
    if (!disk.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const auto restore = qScopeGuard([] { setEventPumpPeriod(std::nullopt); });
    setEventPumpPeriod(std::chrono::milliseconds(0)); // a step at each whole percent
    const QString path = disk.path("book.xlsx");
    ASSERT_TRUE(writeFileAtomic(path, "OLD"));
    for (const int fullAt : {0, 30, 90}) { // percent of the packing
        SCOPED_TRACE(fullAt);
        WorkbookWriter book;
        bool ok = book.Create(path);
        for (int s = 0; ok && s < 4; ++s) {
            ok = book.AddSheet();
            for (int r = 0; ok && r < 3000; ++r)
                for (int c = 0; ok && c < 6; ++c)
                    ok = c == 0 ? book.WriteString(r, c, QStringLiteral("2024/05/01 12:%1 sheet %2").arg(r % 60).arg(s))
                                : book.WriteNumber(r, c, r * 0.37 + c * 1.1 + s);
        }
        ASSERT_TRUE(ok) << book.Error().toStdString();
        bool filled = false;
        EXPECT_FALSE(book.Close([&](int64_t done, int64_t total) {
            if (!filled && done * 100 >= total * fullAt)
                filled = disk.fill();
            return true;
        }));
        EXPECT_TRUE(filled);
        EXPECT_EQ(book.Error(), QString::fromLocal8Bit(std::strerror(ENOSPC))) << book.Error().toStdString();
        ASSERT_TRUE(QFile::remove(disk.path("filler")));
        EXPECT_EQ(readWholeFile(path).value_or("gone"), QByteArray("OLD"));
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"});
    }
}

// A workbook packed while the writer's thread goes on (a window lets its events run) is the
// workbook a plain close writes; a stop told meanwhile, or a workbook never closed, keeps the
// file that stood at the target and leaves no other file and no open one; nor does a written
// workbook with a sheet without rows.
TEST(Files, AWorkbookPackedMeanwhileIsWholeOrDropped)
{
    testutil::TempDir t;
    const auto fill = [](WorkbookWriter& book, const QString& path) {
        bool ok = book.Open(path);
        for (int r = 0; ok && r < 500; ++r)
            ok = book.WriteString(r, 0, QStringLiteral("row %1").arg(r)) && book.WriteNumber(r, 1, r * 0.5);
        return ok;
    };
    const auto sheet = [](const QString& path) {
        return testsupport::python(QStringLiteral("import sys, zipfile\n"
                                                  "print(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())"),
                                   {path});
    };
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); };
    {
        WorkbookWriter book;
        ASSERT_TRUE(fill(book, t.path("plain.xlsx")));
        ASSERT_TRUE(book.Close({}));
    }
    int told = 0;
    {
        WorkbookWriter book;
        ASSERT_TRUE(fill(book, t.path("packed.xlsx")));
        EXPECT_TRUE(book.Close([&](int64_t, int64_t) { return ++told > 0; }));
    }
    EXPECT_GE(told, 1);
    EXPECT_FALSE(sheet(t.path("plain.xlsx")).isEmpty());
    EXPECT_EQ(sheet(t.path("packed.xlsx")), sheet(t.path("plain.xlsx")));

    const int before = openFiles();
    for (const char* name : {"stopped.xlsx", "unclosed.xlsx"}) {
        const QString path = t.path(name);
        ASSERT_TRUE(writeFileAtomic(path, "OLD"));
        WorkbookWriter book;
        ASSERT_TRUE(fill(book, path));
        if (QLatin1String(name) == QLatin1String("stopped.xlsx")) {
            EXPECT_FALSE(book.Close([](int64_t, int64_t) { return false; }));
            EXPECT_TRUE(book.Error().isEmpty()) << book.Error().toStdString();
        }
    }
    EXPECT_EQ(openFiles(), before) << "a dropped workbook's row file is left open";
    EXPECT_EQ(readWholeFile(t.path("stopped.xlsx")).value_or("gone"), QByteArray("OLD"));
    EXPECT_EQ(readWholeFile(t.path("unclosed.xlsx")).value_or("gone"), QByteArray("OLD"));
    // A sheet without rows (an empty list's) keeps no file open once the workbook is written:
    // the library never reads, nor closes, that sheet's row file.
    {
        WorkbookWriter book;
        ASSERT_TRUE(book.Open(t.path("empty.xlsx")));
        ASSERT_TRUE(book.AddSheet());
        ASSERT_TRUE(book.WriteNumber(0, 0, 1));
        EXPECT_TRUE(book.Close({})) << book.Error().toStdString();
    }
    EXPECT_EQ(openFiles(), before) << "an empty sheet's row file is left open";
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"empty.xlsx", "packed.xlsx", "plain.xlsx", "stopped.xlsx", "unclosed.xlsx"}));
}

// The packing of a workbook is work told as it goes: the bytes of the sheets' rows in the archive,
// from none, never back, to all of them, each step a turn of the writer's thread (a test's pump
// period of 0 makes every step one). The workbook is whole. A stop told during the packing ends
// it at its next block: it reads and writes a small part of what a whole packing does, and the
// file that stood at the target stays, alone.
TEST(Files, AWorkbookIsPackedWithItsProgressToldAndItsStopHeard)
{
    const auto restore = qScopeGuard([] { setEventPumpPeriod(std::nullopt); });
    setEventPumpPeriod(std::chrono::milliseconds(0));
    testutil::TempDir t;
    constexpr int kSheets = 8, kRows = 1000;
    const auto fill = [](WorkbookWriter& book, const QString& path) {
        bool ok = book.Create(path);
        for (int s = 0; ok && s < kSheets; ++s) {
            ok = book.AddSheet();
            for (int r = 0; ok && r < kRows; ++r)
                for (int c = 0; ok && c < 6; ++c)
                    ok = c == 0 ? book.WriteString(r, c, QStringLiteral("2024/05/01 12:%1").arg(r % 60, 2, 10, QLatin1Char('0')))
                                : book.WriteNumber(r, c, r * 0.25 + c + s);
        }
        return ok;
    };
    // Bytes this process read and wrote so far, whichever thread did it.
    const auto io = [] {
        int64_t bytes = 0;
        for (const QByteArray& line : readWholeFile(QStringLiteral("/proc/self/io")).value_or(QByteArray()).split('\n'))
            if (line.startsWith("rchar:") || line.startsWith("wchar:"))
                bytes += line.mid(6).trimmed().toLongLong();
        return bytes;
    };

    std::vector<std::pair<int64_t, int64_t>> told;
    int64_t whole = 0;
    {
        WorkbookWriter book;
        ASSERT_TRUE(fill(book, t.path("whole.xlsx")));
        const int64_t before = io();
        ASSERT_TRUE(book.Close([&](int64_t done, int64_t total) {
            told.emplace_back(done, total);
            return true;
        }));
        whole = io() - before;
    }
    ASSERT_GE(told.size(), 20u);
    const int64_t total = told.front().second;
    EXPECT_GT(total, int64_t(kSheets) * kRows * 6 * 10) << "the total is the rows' bytes";
    std::set<int64_t> steps;
    for (const auto& [done, all] : told) {
        EXPECT_EQ(all, total);
        steps.insert(done);
    }
    EXPECT_EQ(told.front().first, 0);
    EXPECT_EQ(told.back().first, total);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << "the packing went back";
    EXPECT_GE(steps.size(), 20u) << "the packing was told in steps";
    EXPECT_EQ(testsupport::python(QStringLiteral("import sys, openpyxl\n"
                                                 "b = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                                                 "for ws in b.worksheets:\n"
                                                 "    rows = list(ws.iter_rows(values_only=True))\n"
                                                 "    print(len(rows), rows[-1][0], rows[-1][5])\n"),
                                  {t.path("whole.xlsx")})
                  .trimmed()
                  .split(u'\n'),
              QStringList({"1000 2024/05/01 12:39 254.75", "1000 2024/05/01 12:39 255.75", "1000 2024/05/01 12:39 256.75",
                           "1000 2024/05/01 12:39 257.75", "1000 2024/05/01 12:39 258.75", "1000 2024/05/01 12:39 259.75",
                           "1000 2024/05/01 12:39 260.75", "1000 2024/05/01 12:39 261.75"}));

    const QString path = t.path("stopped.xlsx");
    ASSERT_TRUE(writeFileAtomic(path, "OLD"));
    WorkbookWriter book;
    ASSERT_TRUE(fill(book, path));
    int calls = 0;
    int64_t stoppedAt = -1;
    const int64_t before = io();
    EXPECT_FALSE(book.Close([&](int64_t done, int64_t) {
        stoppedAt = done;
        return ++calls < 3;
    }));
    const int64_t part = io() - before;
    EXPECT_EQ(calls, 3);
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, total / 10);
    EXPECT_LT(part * 4, whole) << "the packing went on after the stop: " << part << " bytes of " << whole;
    EXPECT_TRUE(book.Error().isEmpty()) << book.Error().toStdString();
    EXPECT_EQ(readWholeFile(path).value_or("gone"), QByteArray("OLD"));
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"stopped.xlsx", "whole.xlsx"}));
}

// The hidden archive an export that never ended (a kill) left beside its target goes at the next
// export into that folder; the archives of exports that run meanwhile stay and end well, whether
// in this process (another window's export, its rows written or its packing under way) or in
// another (a lock held on the archive), and so does a hidden file the program never makes.
TEST(Files, AWorkbookExportRemovesTheArchivesLeftInItsFolderThatNoExportHolds)
{
    testutil::TempDir t;
    const auto hidden = [&t] {
        QStringList names = QDir(t.path()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    };
    const auto fill = [](WorkbookWriter& book, const QString& path) {
        bool ok = book.Open(path);
        for (int r = 0; ok && r < 3000; ++r)
            ok = book.WriteString(r, 0, QStringLiteral("row %1").arg(r)) && book.WriteNumber(r, 1, r * 0.5);
        return ok;
    };
    testutil::writeFile(t.path(".workbook-k1LLed.xlsx"), QByteArray(20000, 'x'));
    testutil::writeFile(t.path(".workbook-notes.xlsx"), "the user's own");
    testutil::writeFile(t.path(".workbook-Held01.xlsx"), QByteArray(20000, 'h'));
    const int other = ::open(QFile::encodeName(t.path(".workbook-Held01.xlsx")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    const auto closeOther = qScopeGuard([other] { ::close(other); });
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    WorkbookWriter running; // its rows written, not yet packed
    ASSERT_TRUE(fill(running, t.path("running.xlsx")));
    EXPECT_EQ(hidden().join(u' '), QStringLiteral(".workbook-Held01.xlsx .workbook-notes.xlsx"));
    {
        WorkbookWriter packing;
        ASSERT_TRUE(fill(packing, t.path("packed.xlsx")));
        // An export started while this one packs.
        bool started = false;
        EXPECT_TRUE(packing.Close([&](int64_t done, int64_t) {
            if (!started && done > 0) {
                WorkbookWriter next;
                started = fill(next, t.path("next.xlsx")) && next.Close({});
            }
            return true;
        })) << packing.Error().toStdString();
        EXPECT_TRUE(started);
    }
    WorkbookWriter last;
    ASSERT_TRUE(fill(last, t.path("last.xlsx")));
    ASSERT_TRUE(last.Close({})) << last.Error().toStdString();
    EXPECT_TRUE(running.Close({})) << running.Error().toStdString();
    EXPECT_EQ(hidden().join(u' '),
              QStringLiteral(".workbook-Held01.xlsx .workbook-notes.xlsx last.xlsx next.xlsx packed.xlsx running.xlsx"));
    EXPECT_EQ(testutil::readFile(t.path(".workbook-Held01.xlsx")), QByteArray(20000, 'h'));
    const QString sheet = testsupport::python(QStringLiteral("import sys, zipfile\n"
                                                             "print(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())"),
                                              {t.path("running.xlsx")});
    EXPECT_TRUE(sheet.contains(QStringLiteral("row 2999"))) << sheet.left(200).toStdString();

    // Once nobody holds it, it goes as well.
    ::flock(other, LOCK_UN);
    WorkbookWriter after;
    ASSERT_TRUE(fill(after, t.path("last.xlsx")));
    EXPECT_FALSE(hidden().contains(QStringLiteral(".workbook-Held01.xlsx")));
    ASSERT_TRUE(after.Close({}));
}

// With no thread to be had (the system's limit on threads or on memory reached), the workbook is
// packed on the writer's own thread and written whole: no exception leaves the export's command.
TEST(Files, AWorkbookPackedMeanwhileWithoutAThreadIsWrittenAllTheSame)
{
    testutil::TempDir t;
    WorkbookWriter book;
    ASSERT_TRUE(book.Open(t.path("book.xlsx")));
    ASSERT_TRUE(book.WriteString(0, 0, QStringLiteral("kept")));
    bool written = false;
    {
        // Every new thread asks for a stack no address space holds.
        pthread_attr_t usual, huge;
        ASSERT_EQ(pthread_getattr_default_np(&usual), 0);
        ASSERT_EQ(pthread_attr_init(&huge), 0);
        ASSERT_EQ(pthread_attr_setstacksize(&huge, size_t(1) << 46), 0);
        ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
        const auto back = qScopeGuard([&] {
            pthread_setattr_default_np(&usual);
            pthread_attr_destroy(&usual);
            pthread_attr_destroy(&huge);
        });
        EXPECT_NO_THROW(written = book.Close([](int64_t, int64_t) { return true; }));
    }
    EXPECT_TRUE(written) << book.Error().toStdString();
    EXPECT_TRUE(testsupport::python(QStringLiteral("import sys, zipfile\n"
                                                   "print(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())"),
                                    {t.path("book.xlsx")})
                    .contains(QStringLiteral("kept")));
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"});
}

// A writer with its own temporary file (the workbook library) hands it over synced: the seam's
// failure keeps the target and removes the temporary file.
TEST(Files, TemporaryFileReplacesTheTargetOnlyWhenItCan)
{
    testutil::TempDir t;
    const QString target = t.path("book.xlsx"), temp = t.path(".book-1.xlsx");
    ASSERT_TRUE(writeFileAtomic(target, "old"));
    ASSERT_TRUE(writeFileAtomic(temp, "new"));
    setWriteFault([](const QString&) { return QStringLiteral("No space left on device"); });
    QString error;
    EXPECT_FALSE(replaceWithTempFile(temp, target, &error));
    setWriteFault({});
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(readWholeFile(target).value(), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(temp));
    ASSERT_TRUE(writeFileAtomic(temp, "new"));
    EXPECT_TRUE(replaceWithTempFile(temp, target, &error));
    EXPECT_EQ(readWholeFile(target).value(), QByteArray("new"));
}

// The writer's fault seam fails a write the way a full disk does, for tests of the callers.
TEST(Files, WriteFaultSeamKeepsTheOldFile)
{
    testutil::TempDir t;
    const QString p = t.path("MsgShow.ini");
    ASSERT_TRUE(writeFileAtomic(p, "MsgShow=0\r\n"));
    QStringList asked;
    setWriteFault([&](const QString& path) {
        asked << path;
        return QStringLiteral("No space left on device");
    });
    QString error;
    EXPECT_FALSE(writeFileAtomic(p, "MsgShow=1\r\n", &error));
    setWriteFault({});
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(asked, QStringList{p});
    EXPECT_EQ(readWholeFile(p).value(), QByteArray("MsgShow=0\r\n"));
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files), QStringList{"MsgShow.ini"});

    // Permissions asked for are those of the new file.
    ASSERT_TRUE(writeFileAtomic(p, "x", nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(QFile::permissions(p) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});
}

namespace {

// Writes `bytes` to a file named by raw bytes (names that are not UTF-8 cannot go through QFile).
bool writeRaw(const QByteArray& path, const QByteArray& bytes)
{
    FILE* f = std::fopen(path.constData(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    return std::fclose(f) == 0 && ok;
}

} // namespace

// The links go at a later start: all but the start's own and those a second start made or used
// within the grace time; a folder that holds anything but links stays.
TEST(FileNames, OldLinksAreRemoved)
{
    testutil::TempDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QString links = dir.path("names/");
    QStringList made;
    for (const char* base : {"a\xE9.ztf", "b\xE9.ztf", "c\xE9.ztf"}) {
        const QByteArray raw = folder + '/' + base;
        ASSERT_TRUE(writeRaw(raw, "x"));
        made << platform::OpenableFileName(raw, links);
        ASSERT_TRUE(made.last().startsWith(links));
    }
    auto folderOf = [&](const QString& link) { return QFileInfo(link).absolutePath(); };
    testutil::writeFile(folderOf(made[2]) + "/own.txt", "not a link");
    // Within the grace time nothing goes.
    EXPECT_EQ(platform::RemoveOldFileNameLinks(links, {}), 0);
    // Past it: the start's own link and the folder with a file stay.
    EXPECT_EQ(platform::RemoveOldFileNameLinks(links, {made[0]}, 0), 1);
    EXPECT_TRUE(QFileInfo(made[0]).isSymLink());
    EXPECT_FALSE(QFileInfo(made[1]).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(folderOf(made[1])));
    EXPECT_TRUE(QFileInfo(made[2]).isSymLink());
    for (const char* base : {"a\xE9.ztf", "b\xE9.ztf", "c\xE9.ztf"})
        std::remove((folder + '/' + base).constData());
}

// A folder of links made just now is of age 0 whenever the second turns: the file system stamps
// it by a finer clock than the seconds time() gives, which run a tick behind, so one made in the
// tick before a second turns once read as made in the next second and stayed.
TEST(FileNames, ALinksFolderMadeJustNowIsOfNoAgeWhicheverTheSecond)
{
    testutil::TempDir dir;
    const QByteArray raw = QFile::encodeName(dir.path()) + "/d\xE9.ztf";
    ASSERT_TRUE(writeRaw(raw, "x"));
    const QString links = dir.path("names/");
    // A tick is some milliseconds and a round less than one: the rounds go on until two seconds
    // have turned.
    const time_t first = ::time(nullptr);
    for (int round = 0; ::time(nullptr) < first + 3; ++round) {
        const QString link = platform::OpenableFileName(raw, links);
        ASSERT_TRUE(link.startsWith(links));
        ASSERT_EQ(platform::RemoveOldFileNameLinks(links, {}, 0), 1) << "round " << round;
        ASSERT_FALSE(QFileInfo::exists(QFileInfo(link).absolutePath())) << "round " << round;
    }
    std::remove(raw.constData());
}

// A name that is not UTF-8 reads in the session's code page first (CP932 for Japanese, CP1252
// otherwise), the other one only where the first cannot read it.
TEST(FileNames, NamesThatAreNotUtf8ReadInTheSessionsCodePage)
{
    const platform::CodePage saved = platform::FileNameCodePage();
    struct Case {
        const char* what;
        QByteArray base;
        QString japanese, other;
    };
    const Case cases[] = {
        {"CP1252 (Latin)", QByteArray("caf\xE9.ztf"), QString::fromUtf8("café.ztf"), QString::fromUtf8("café.ztf")},
        {"CP932 that CP1252 reads too", QByteArray("\x93\xFA\x96\x7B\x8C\xEA.ztf"), QString::fromUtf8("日本語.ztf"),
         QString::fromUtf8("“ú–{Œê.ztf")},
        {"CP932 that CP1252 cannot read", QByteArray("\x83\x66\x81\x5B\x83\x5E.ztf"), QString::fromUtf8("データ.ztf"),
         QString::fromUtf8("データ.ztf")},
        {"CP1252 that CP932 reads too", QByteArray("\xC4rger.ztf"), QString::fromUtf8("ﾄrger.ztf"), QString::fromUtf8("Ärger.ztf")},
        {"bytes neither reads whole", QByteArray("x\xFF\x81.ztf"), QString::fromUtf8("xÿ_.ztf"), QString::fromUtf8("xÿ_.ztf")},
    };
    for (const platform::CodePage first : {platform::CodePage::Cp932, platform::CodePage::Cp1252}) {
        platform::SetFileNameCodePage(first);
        for (const Case& c : cases)
            EXPECT_EQ(platform::ReadableFileName(c.base), first == platform::CodePage::Cp932 ? c.japanese : c.other)
                << c.what;
    }
    platform::SetFileNameCodePage(saved);
    // Whichever session read a name, that reading is one of the name's readings, so a name
    // taken in one session is found again in the other.
    for (const Case& c : cases) {
        const QStringList readings = platform::FileNameReadings(c.base);
        EXPECT_TRUE(readings.contains(c.japanese)) << c.what;
        EXPECT_TRUE(readings.contains(c.other)) << c.what;
    }
    EXPECT_EQ(platform::FileNameReadings("M\xE4rz"), (QStringList{QStringLiteral("M舐z"), QStringLiteral("März")}));
    EXPECT_EQ(platform::FileNameReadings("\xE7\x82\x89"),
              (QStringList{QStringLiteral("炉"), QStringLiteral("轤_"), QStringLiteral("ç‚‰")}));
}

TEST(FileNames, NamesThatAreNotUtf8OpenThroughALinkOfText)
{
    testutil::TempDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QString links = dir.path("names/");
    const platform::CodePage saved = platform::FileNameCodePage();
    const auto restore = qScopeGuard([saved] { platform::SetFileNameCodePage(saved); });
    platform::SetFileNameCodePage(platform::CodePage::Cp932); // a Japanese session
    struct Case {
        const char* what;
        QByteArray base;
        QString readable;
    };
    const Case cases[] = {
        {"CP1252 (Latin)", QByteArray("caf\xE9 \"r\xE9sum\xE9\".ztf"), QString::fromUtf8("café \"résumé\".ztf")},
        {"CP932 (Japanese)", QByteArray("\x93\xFA\x96\x7B\x8C\xEA.ztf"), QString::fromUtf8("日本語.ztf")},
        {"bytes no code page reads", QByteArray("x\xFF\x81.ztf"), QString::fromUtf8("xÿ_.ztf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray raw = folder + '/' + c.base;
        ASSERT_TRUE(writeRaw(raw, "payload " + c.base));
        EXPECT_FALSE(platform::IsTextFileName(raw));
        const QString name = platform::OpenableFileName(raw, links);
        EXPECT_TRUE(name.startsWith(links));
        EXPECT_EQ(QFileInfo(name).fileName(), c.readable);
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "payload " + c.base);
        // The same file gets the same link, also when named from its folder.
        EXPECT_EQ(platform::OpenableFileName(raw, links), name);
        const QString cwd = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        EXPECT_EQ(platform::OpenableFileName(c.base, links), name);
        QDir::setCurrent(cwd);
        // A dropped file's URL keeps the bytes.
        EXPECT_EQ(platform::LocalFileBytes("file://" + QByteArray(raw).toPercentEncoding("/")), raw);
        std::remove(raw.constData()); // a name the temporary folder's own removal cannot spell
    }
    // Text names pass unchanged and make no link.
    const QString plain = dir.path(QString::fromUtf8("ok é.ztf"));
    EXPECT_TRUE(platform::IsTextFileName(QFile::encodeName(plain)));
    EXPECT_EQ(platform::OpenableFileName(QFile::encodeName(plain), dir.path("other/")), plain);
    EXPECT_FALSE(QFileInfo::exists(dir.path("other")));
    EXPECT_TRUE(platform::LocalFileBytes("https://example.com/a.ztf").isEmpty());
    // A link root that cannot be made: the name with its faults replaced (opening it then fails).
    ASSERT_TRUE(writeRaw(QFile::encodeName(dir.path("blocker")), "file"));
    const QString fallback = platform::OpenableFileName(folder + "/caf\xE9.ztf", dir.path("blocker/names/"));
    EXPECT_TRUE(fallback.contains(QChar::ReplacementCharacter));
}

// Remembered answers: each value worked out once while there is room, the right answer always
// (also past the room), zero and minus zero and every NaN bit pattern told apart by their bits.
TEST(ValueMemo, RemembersByBitsWithinItsRoom)
{
    platform::ValueMemo<QString> memo(8);
    int made = 0;
    auto text = [&](double v) {
        ++made;
        return std::signbit(v) ? QStringLiteral("-%1").arg(std::fabs(v)) : QString::number(v);
    };
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(memo.get(i * 0.5, text), QString::number(i * 0.5));
    EXPECT_EQ(made, 8);
    EXPECT_EQ(memo.get(0.0, text), "0");
    EXPECT_EQ(memo.get(-0.0, text), "-0");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(memo.get(nan, text), "nan");
    // Past its room it keeps answering rightly, working the answers out again.
    made = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 100; i < 140; ++i)
            EXPECT_EQ(memo.get(i, text), QString::number(i));
    EXPECT_GT(made, 40);
    EXPECT_EQ(memo.get(1.5, text), "1.5");
}
