/*
 * Makes the conditions the tests need (full disks, pipes, over-long paths) and reads back what
 * programs wrote. The disk and pipe classes change something outside themselves, a mount, the
 * process's file size limit or a file system entry, so their destructors undo what the
 * constructors managed to set up. The functions that open a PDF start a poppler tool through
 * run(), which turns a failure into empty bytes, and pick their values out of its text or, for
 * pdfPage, out of the picture file it leaves.
 */
#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTreeWidget>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testutil {

QStringList treeColumn(const QTreeWidget* t, int c)
{
    QStringList out;
    for (int r = 0; r < t->topLevelItemCount(); ++r)
        out << t->topLevelItem(r)->text(c);
    return out;
}

// Clears the old selection first, so rows not in `names` end up unselected. Names without a row
// are ignored, and rows sharing a name are all selected.
void selectTreeRows(QTreeWidget* t, const QStringList& names)
{
    t->clearSelection();
    for (int r = 0; r < t->topLevelItemCount(); ++r)
        if (names.contains(t->topLevelItem(r)->text(0)))
            t->topLevelItem(r)->setSelected(true);
}

// A file that can't be opened gives the same empty result as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

// When mkfifo fails, for instance because the path already exists, no thread starts and the
// destructor leaves the path alone. The thread holds its own copy `p` of the encoded name.
NamedPipe::NamedPipe(const QString& path, QByteArray data) : path_(path), data_(std::move(data))
{
    const QByteArray p = QFile::encodeName(path_);
    made_ = ::mkfifo(p.constData(), 0600) == 0;
    if (!made_)
        return;
    writer_ = std::thread([this, p] {
        while (!stop_) {
            // Opening for writing without waiting succeeds only while a reader holds it open.
            const int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                ::usleep(20000);
                continue;
            }
            [[maybe_unused]] const ssize_t n = ::write(fd, data_.constData(), size_t(data_.size()));
            ::close(fd);
            ::usleep(20000);
        }
    });
}

NamedPipe::~NamedPipe()
{
    // The flag must be set before the join: the thread looks at it once a round, about every 20
    // ms, and only then ends. The pipe is unlinked after that.
    stop_ = true;
    if (writer_.joinable())
        writer_.join();
    if (made_)
        ::unlink(QFile::encodeName(path_).constData());
}

SmallDisk::SmallDisk(int kilobytes)
{
    if (!dir_.isValid())
        return;
    const QByteArray where = QFile::encodeName(dir_.path());
    const QByteArray opts = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    mounted_ = ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, opts.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // This runs before dir_ is destroyed, so the temporary folder is no longer a mount point when
    // it is removed. MNT_DETACH lets the unmount succeed even while a file on it is still open.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

FullDisk::FullDisk(long bytes)
{
    struct rlimit r {};
    ::getrlimit(RLIMIT_FSIZE, &r);
    soft_ = r.rlim_cur;
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error instead.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
    // limit again without privileges.
    r.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &r);
}

FullDisk::~FullDisk()
{
    struct rlimit r {};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = rlim_t(soft_);
    ::setrlimit(RLIMIT_FSIZE, &r);
    ::signal(SIGXFSZ, oldHandler_);
}

bool SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(path(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return false;
    char block[512] = {};
    int err = 0;
    // Stops at 2^20 blocks of 512 bytes, 512 MiB; a disk with more room leaves err at 0 and the
    // result is false.
    for (int i = 0; i < 1 << 20; ++i) {
        if (::write(fd, block, sizeof block) < 0) {
            err = errno;
            break;
        }
    }
    // The last few bytes of a page.
    while (err == ENOSPC && ::write(fd, block, 1) == 1) {
    }
    ::close(fd);
    return err == ENOSPC;
}

// Each step works relative to the open handle of the folder before, so no single call sees the
// long path. With a base of 20 bytes and minBytes 4096, ten folders add 202 bytes each and the
// next eleven 203, giving 4273. A folder left by an earlier call is reused.
QString writeAtLongPath(const QString& base, int minBytes, const QString& name, const QByteArray& data)
{
    int dir = ::open(QFile::encodeName(base).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return {};
    QString path = base;
    const QByteArray folder(200, 'd');
    for (int i = 0; path.toUtf8().size() <= minBytes; ++i) {
        const QByteArray sub = folder + QByteArray::number(i);
        if (::mkdirat(dir, sub.constData(), 0700) != 0 && errno != EEXIST)
            return {};
        const int next = ::openat(dir, sub.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(dir);
        if (next < 0)
            return {};
        dir = next;
        path += QLatin1Char('/') + QString::fromLatin1(sub);
    }
    const int fd = ::openat(dir, QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::close(dir);
    if (fd < 0)
        return {};
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    ::close(fd);
    return ok ? path + QLatin1Char('/') + name : QString();
}

QString sourceDir() { return QStringLiteral(TERVO_SOURCE_DIR); }
QString binDir() { return QCoreApplication::applicationDirPath(); }

ProgramRun runBeside(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(binDir() + u'/' + program, args);
    ProgramRun r;
    // On a timeout this is false and exitCode carries no meaning, so check `finished` first.
    r.finished = p.waitForFinished(30000);
    r.exitCode = p.exitCode();
    r.err = p.readAllStandardError();
    return r;
}

int distinctColours(const QImage& img)
{
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            colours.insert(img.pixel(x, y));
    return int(colours.size());
}

} // namespace testutil

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <algorithm>

namespace testutil {
namespace {
// A program that can't start, runs over 60 s or exits with an error gives the same empty bytes as
// one that printed nothing.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}
} // namespace

PdfInfo pdfInfo(const QString& path)
{
    PdfInfo info;
    const QString out = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    // Multiline matching lets ^ match at each line of the output, not just at its start.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                  QRegularExpression::MultilineOption);
    const auto m = pages.match(out);
    const auto s = size.match(out);
    // The page count alone decides `ok`; without a size line the width and height stay 0.
    if (!m.hasMatch())
        return info;
    info.ok = true;
    info.pages = m.captured(1).toInt();
    if (s.hasMatch()) {
        info.widthPt = s.captured(1).toDouble();
        info.heightPt = s.captured(2).toDouble();
    }
    return info;
}

QString pdfText(const QString& path, int firstPage, int lastPage)
{
    // A limit of 0 is left out, so firstPage 2 with lastPage 0 reads from page 2 to the end. The
    // final "-" sends the text to standard output.
    QStringList args{QStringLiteral("-layout")};
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    args << path << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), args));
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    const QString out = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    // Matches page tags as well as words, in document order, so the page counter is already right
    // when a page's words arrive.
    const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord w;
        w.page = page;
        w.xMin = m.captured(1).toDouble();
        w.yMin = m.captured(2).toDouble();
        w.xMax = m.captured(3).toDouble();
        w.yMax = m.captured(4).toDouble();
        // Turns character references back into text, such as &amp; into &.
        w.text = QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText();
        words.push_back(w);
    }
    return words;
}

QString pdfPageWords(const std::vector<PdfWord>& words, int page)
{
    QStringList out;
    for (const PdfWord& w : words)
        if (w.page == page)
            out << w.text;
    return out.join(QLatin1Char(' '));
}

// With -singlefile the tool writes exactly base.ppm, without a page number in the name. The image
// is loaded before the temporary folder goes; if rendering failed it is null.
QImage pdfPage(const QString& path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // A plain pixel map: compressing and reading back a PNG costs several times the rendering.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page),
                                     QStringLiteral("-singlefile"), path, base});
    return QImage(base + QStringLiteral(".ppm"));
}

} // namespace testutil
