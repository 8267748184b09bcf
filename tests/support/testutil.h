#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

class QTreeWidget;

namespace testutil {

// A fresh temporary folder, removed at the end of the test.
struct TempDir {
    QTemporaryDir dir;
    QString path(const QString& name = {}) const { return name.isEmpty() ? dir.path() : dir.filePath(name); }
};

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& data);
// The source tree (for fixtures) and the folder of the test executables (the program folder).
QString sourceDir();
QString binDir();

// A run of one of the programs beside the tests (the generator ztfgen, ...) to its end: whether
// it ended within 30 s, its exit code and what it wrote to its error output.
struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray err;
};
ProgramRun runBeside(const QString& program, const QStringList& args);

// A file system of a few kilobytes (tmpfs) mounted on a fresh folder for one test, so that a
// write runs out of space for real. Mounting needs root: ok() is false (and the test skips)
// where it cannot be made.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return mounted_; }
    QString path(const QString& name = {}) const { return name.isEmpty() ? dir_.path() : dir_.filePath(name); }
    // Takes every byte left with a filler file; true when the disk is full afterwards.
    bool fill();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// A disk that runs out of room after `bytes` bytes of any file this process writes, for every
// user and file system: the process's file size limit, with its signal ignored, so a write past
// it fails as a full disk's does (EFBIG instead of ENOSPC), also inside a final flush. Lifted
// again at the end of the scope.
class FullDisk {
public:
    explicit FullDisk(long bytes = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    unsigned long long soft_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// A named pipe (FIFO) at `path` for the scope. A reader the program should never have opened is
// not left waiting for ever: whenever one opens the pipe, `data` is written and the pipe closed,
// so a program that does open it goes on (and shows what it made of it) instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path, QByteArray data = "XYZ ");
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    bool ok() const { return made_; }

private:
    QString path_;
    QByteArray data_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

// Writes `data` as `name` in a chain of folders below `base` whose full path is longer than
// `minBytes` (past the 4,096 bytes one system call takes), made folder by folder. Returns the
// file's full path, or an empty string on failure.
QString writeAtLongPath(const QString& base, int minBytes, const QString& name, const QByteArray& data);

// The texts of column `c` of a tree list's top-level rows, in order.
QStringList treeColumn(const QTreeWidget* t, int c);
// Selects exactly the top-level rows of a tree list whose first column is one of `names`.
void selectTreeRows(QTreeWidget* t, const QStringList& names);

// Distinct colours of every second pixel of every second row: a drawn window has many, a blank
// one a few.
int distinctColours(const QImage& img);

} // namespace testutil

namespace testutil {

// PDFs read back with poppler's tools (pdfinfo, pdftotext).
struct PdfInfo {
    bool ok = false;
    int pages = 0;
    double widthPt = 0, heightPt = 0; // first page
};
PdfInfo pdfInfo(const QString& path);
// The text of the pages (pdftotext -layout); firstPage/lastPage 0 mean all.
QString pdfText(const QString& path, int firstPage = 0, int lastPage = 0);
// Every word with its box in points from the page's top-left corner (pdftotext -bbox).
struct PdfWord {
    int page = 0; // 1-based
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::vector<PdfWord> pdfWords(const QString& path);
// The words of one page in reading order joined by blanks.
QString pdfPageWords(const std::vector<PdfWord>& words, int page);
// Page `page` rendered at `dpi` (pdftoppm), for pixel probes.
QImage pdfPage(const QString& path, int page, int dpi = 72);

} // namespace testutil
