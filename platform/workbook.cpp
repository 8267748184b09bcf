#include "platform/workbook.h"

#include "platform/files.h"
#include "platform/seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace platform {

namespace {

// The writer prints numbers (cell values, margins, chart sizes) through the C library, which
// follows the process locale; a workbook needs '.' decimals whatever the user's locale, so every
// call into it runs under the "C" numeric locale on this thread. In constant-memory mode a row is
// printed during a later call, so no call may run outside it.
class CNumericLocale {
public:
    explicit CNumericLocale(locale_t c) : c_(c)
    {
        if (c_)
            old_ = uselocale(c_);
    }
    ~CNumericLocale()
    {
        if (c_)
            uselocale(old_);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_ = nullptr;
    locale_t old_ = nullptr;
};

lxw_color_t rgbOf(const QColor& c)
{
    const lxw_color_t rgb = lxw_color_t(c.rgb() & 0xFFFFFF);
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb; // 0 means "not set" to the library
}

// The library takes a text starting with "=" for a cell reference; a title is text.
QByteArray titleText(const QString& text)
{
    return (text.startsWith(u'=') ? u' ' + text : text).toUtf8();
}

double pixels(double points) { return points * 96.0 / 72.0; }

uint8_t dashOf(WorkbookLine::Dash d)
{
    switch (d) {
    case WorkbookLine::Dash::RoundDot: return LXW_CHART_LINE_DASH_ROUND_DOT;
    case WorkbookLine::Dash::DashDot: return LXW_CHART_LINE_DASH_DASH_DOT;
    default: return LXW_CHART_LINE_DASH_SOLID;
    }
}

uint8_t markerOf(WorkbookMarker::Type t)
{
    switch (t) {
    case WorkbookMarker::Type::None: return LXW_CHART_MARKER_NONE;
    case WorkbookMarker::Type::Circle: return LXW_CHART_MARKER_CIRCLE;
    case WorkbookMarker::Type::Square: return LXW_CHART_MARKER_SQUARE;
    case WorkbookMarker::Type::Triangle: return LXW_CHART_MARKER_TRIANGLE;
    case WorkbookMarker::Type::Diamond: return LXW_CHART_MARKER_DIAMOND;
    case WorkbookMarker::Type::Star: return LXW_CHART_MARKER_STAR;
    default: return LXW_CHART_MARKER_AUTOMATIC;
    }
}

bool fillArea(const QColor& c, lxw_chart_fill& f)
{
    if (!c.isValid())
        return false;
    f = {};
    if (c.alpha() == 0)
        f.none = LXW_TRUE;
    else
        f.color = rgbOf(c);
    return true;
}

// How far the packing has come, told across threads: the packing thread counts the bytes of the
// sheets' rows it has put into the archive and hears the stop; the writer's thread reads them.
struct Packing {
    std::atomic<int64_t> done{0};
    int64_t total = 1;
    std::atomic<bool> stop{false};
    // Step by step (a test's pump period of 0): at each whole percent the packing waits until the
    // writer's thread has shown it, so that every step lets events run, however fast it packs;
    // 0 % too, before the packing writes anything.
    bool inStep = false;
    std::mutex m;
    std::condition_variable cv;
    int posted = 0, taken = -1;
    bool ended = false;

    int64_t shown() const { return std::min(done.load(), total); }
    void advance(int64_t bytes)
    {
        done += bytes;
        if (!inStep)
            return;
        const int percent = int(shown() * 100 / total);
        std::unique_lock lock(m);
        if (percent == posted)
            return;
        posted = percent;
        cv.notify_all();
        cv.wait(lock, [this] { return taken == posted || stop; });
    }
    void end()
    {
        const std::lock_guard lock(m);
        ended = true;
        cv.notify_all();
    }
};

// errno as a call of ours found it, given back at the end of the call, unless the call failed
// (`reason()` read): the reason of the library's own failed step stays in errno for it.
class KeptErrno {
public:
    KeptErrno() : saved_(errno) { errno = 0; }
    ~KeptErrno()
    {
        if (!failed_)
            errno = saved_;
    }
    KeptErrno(const KeptErrno&) = delete;
    KeptErrno& operator=(const KeptErrno&) = delete;
    int reason() const
    {
        failed_ = true;
        return errno;
    }

private:
    int saved_;
    mutable bool failed_ = false;
};

// A sheet's temporary file as the library reads it while it packs, through a stream of ours: the
// rows' file, read into the sheet's XML file, and then that XML file, read into the archive. The
// reading of the XML file is the packing's work: its bytes are counted, and a stop ends it there
// (the library takes the end of the file for the end of the sheet, and the workbook, dropped,
// is never seen). A read or write that fails keeps the system's reason: the library would pack
// a sheet cut short without a word. A call that goes well leaves errno as it found it: a write of
// the archive that failed before (a full disk) keeps its reason to the end of the packing, which
// reads and closes these files on its way out.
struct SheetStream {
    Packing* packing = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::vector<std::unique_ptr<SheetStream>>* streams = nullptr; // where the XML file's goes
    FILE* file = nullptr;  // the library's own
    FILE* stream = nullptr; // ours over it, which the library holds
    bool rows = false;      // the rows' file (else the sheet's XML file)
    bool closed = false;
    bool handedOn = false;  // the rows' file: the sheet's XML file is behind a stream of ours
    int failed = 0;         // errno of the first failure

    void fail(int e)
    {
        if (failed == 0)
            failed = e != 0 ? e : EIO;
    }
    static ssize_t read(void* c, char* buf, size_t size)
    {
        auto* s = static_cast<SheetStream*>(c);
        // The rows are read into the sheet's XML file, which the library reads into the archive
        // once they are in: that file goes behind a stream of ours as well.
        if (s->rows && !std::exchange(s->handedOn, true) && s->sheet->file)
            s->sheet->file = over(s->sheet->file, false, *s->packing, s->sheet, *s->streams);
        if (s->packing->stop)
            return 0;
        const KeptErrno kept;
        const size_t n = std::fread(buf, 1, size, s->file);
        if (n < size && std::ferror(s->file)) {
            s->fail(kept.reason());
            return -1;
        }
        if (!s->rows)
            s->packing->advance(int64_t(n));
        return ssize_t(n);
    }
    static ssize_t write(void* c, const char* buf, size_t size)
    {
        auto* s = static_cast<SheetStream*>(c);
        const KeptErrno kept;
        const size_t n = std::fwrite(buf, 1, size, s->file);
        if (n < size) {
            s->fail(kept.reason());
            return n > 0 ? ssize_t(n) : -1;
        }
        return ssize_t(n);
    }
    static int seek(void* c, off64_t* offset, int whence)
    {
        auto* s = static_cast<SheetStream*>(c);
        const KeptErrno kept;
        if (std::fflush(s->file) != 0) {
            s->fail(kept.reason());
            return -1;
        }
        if (fseeko(s->file, *offset, whence) != 0)
            return -1;
        *offset = ftello(s->file);
        return *offset < 0 ? -1 : 0;
    }
    static int close(void* c)
    {
        auto* s = static_cast<SheetStream*>(c);
        s->closed = true;
        const KeptErrno kept;
        if (std::fclose(s->file) != 0)
            s->fail(kept.reason());
        s->file = nullptr;
        return 0;
    }
    // `file` behind a stream of ours, or `file` itself when no stream can be made.
    static FILE* over(FILE* file, bool rows, Packing& packing, lxw_worksheet* sheet,
                      std::vector<std::unique_ptr<SheetStream>>& streams)
    {
        auto s = std::make_unique<SheetStream>();
        s->packing = &packing;
        s->sheet = sheet;
        s->streams = &streams;
        s->file = file;
        s->rows = rows;
        s->stream = fopencookie(s.get(), "r+", cookie_io_functions_t{&read, &write, &seek, &close});
        if (!s->stream)
            return file;
        streams.push_back(std::move(s));
        return streams.back()->stream;
    }
};

// The hidden archive an export packs beside its target is held (a lock on the file itself) from
// the packing's start until it replaced the target or went: an archive nobody holds was left by an
// export that never ended (a kill, a power cut) and is removed by the next export into its folder.
// An archive another export holds, in this process or another, stays.
const QString kArchivePrefix = QStringLiteral(".workbook-");
const QString kArchiveSuffix = QStringLiteral(".xlsx");
constexpr int kArchiveNameChars = 6;

QString archiveName(const QString& folder)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < kArchiveNameChars; ++i)
        random += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return QDir(folder).filePath(kArchivePrefix + random + kArchiveSuffix);
}

bool isArchiveName(const QString& name)
{
    if (name.size() != kArchivePrefix.size() + kArchiveNameChars + kArchiveSuffix.size() ||
        !name.startsWith(kArchivePrefix) || !name.endsWith(kArchiveSuffix))
        return false;
    for (qsizetype i = kArchivePrefix.size(); i < kArchivePrefix.size() + kArchiveNameChars; ++i)
        if (name[i].unicode() > 0x7F || !name[i].isLetterOrNumber())
            return false;
    return true;
}

// Whether the open file `fd` is the one at `file` (not one put there since under its name).
bool standsAt(int fd, const QByteArray& file)
{
    struct stat held {}, there {};
    return ::fstat(fd, &held) == 0 && ::lstat(file.constData(), &there) == 0 && S_ISREG(held.st_mode) &&
           held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

// Removes the archives in `folder` that no export holds. On a file system without locks none is
// removed: there is no telling which an export still writes.
void removeLeftArchives(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({kArchivePrefix + u'*' + kArchiveSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!isArchiveName(name))
            continue;
        const QByteArray file = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && standsAt(fd, file))
            ::unlink(file.constData());
        ::close(fd);
    }
}

// A new archive in `folder` (beside the target), made and held: the descriptor that holds it and
// its name, or -1 and the system's reason. It is made as the library would make it (the user's
// own permissions), and the library writes into this same file.
int newHeldArchive(const QString& folder, QString& name, QString& why)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = archiveName(folder);
        const QByteArray file = QFile::encodeName(path);
        const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            why = QString::fromLocal8Bit(std::strerror(errno));
            return -1;
        }
        // Another export's sweep may have taken the file between its making and the lock (it
        // removes it then): a new name. A file system without locks leaves it unheld.
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (taken || !standsAt(fd, file)) {
            ::close(fd);
            continue;
        }
        name = path;
        return fd;
    }
    why = QString::fromLocal8Bit(std::strerror(EEXIST));
    return -1;
}

} // namespace

struct WorkbookWriter::State {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::vector<lxw_worksheet*> sheets;
    QString sheetName;
    QStringList sheetNames;
    QHash<QString, int> formatIds;
    std::vector<lxw_format*> formats{nullptr}; // 0: general
    QString target, temp;
    int tempHold = -1; // holds `temp` while it stands
    QByteArray tempNative;
    QByteArray tmpDir;
    locale_t cLocale = nullptr;
    Packing packing;
    std::vector<std::unique_ptr<SheetStream>> streams; // the sheets' files while they are packed
    bool failed = false;
    QString error; // the first reason of a failure

    void fail(const QString& why)
    {
        failed = true;
        if (error.isEmpty())
            error = why;
    }
    void fail(lxw_error e) { fail(QString::fromUtf8(lxw_strerror(e))); }
    // A file step of the library that failed with `e`: the system's reason when the step left
    // one in errno (a full disk, no right), the library's own text otherwise. A stream's first
    // write leaves ENOTTY behind from its terminal check, which is no reason.
    void fail(lxw_error e, int savedErrno)
    {
        const bool fileStep = e == LXW_ERROR_CREATING_XLSX_FILE || e == LXW_ERROR_CREATING_TMPFILE ||
                              e == LXW_ERROR_READING_TMPFILE || e == LXW_ERROR_ZIP_FILE_OPERATION ||
                              e == LXW_ERROR_ZIP_FILE_ADD || e == LXW_ERROR_ZIP_CLOSE;
        if (fileStep && savedErrno != 0 && savedErrno != ENOTTY)
            fail(QString::fromLocal8Bit(std::strerror(savedErrno)));
        else
            fail(e);
    }
    void failWrite(int savedErrno)
    {
        fail(savedErrno != 0 && savedErrno != ENOTTY ? QString::fromLocal8Bit(std::strerror(savedErrno))
                                                     : QStringLiteral("write error"));
    }
    // In constant-memory mode the library writes each finished row into a temporary file of
    // its sheet without looking at the result: a full disk would leave rows out of the
    // workbook unseen. The stream's error flag is looked at after each write instead.
    bool rowsLost(int savedErrno)
    {
        if (!sheet || !sheet->optimize_tmpfile || !std::ferror(sheet->optimize_tmpfile))
            return false;
        failWrite(savedErrno);
        return true;
    }
    // Flushes every sheet's row file: the last rows of a sheet are still in its buffer.
    bool flushRows()
    {
        for (lxw_worksheet* s : sheets) {
            if (!s->optimize_tmpfile)
                continue;
            errno = 0;
            if (std::fflush(s->optimize_tmpfile) != 0 || std::ferror(s->optimize_tmpfile)) {
                failWrite(errno);
                return false;
            }
        }
        return true;
    }

    // Drops the workbook unclosed: the rows so far go with their files rather than being packed
    // into a workbook nobody keeps, which takes as long as a whole close.
    void drop()
    {
        for (lxw_worksheet* s : sheets)
            if (s->optimize_tmpfile) {
                std::fclose(s->optimize_tmpfile);
                s->optimize_tmpfile = nullptr;
            }
        lxw_workbook_free(book);
        book = nullptr;
        sheet = nullptr;
        sheets.clear();
        if (tempHold >= 0)
            QFile::remove(temp);
        release();
    }
    // Lets `temp` go once it has replaced the target or was removed.
    void release()
    {
        if (tempHold >= 0)
            ::close(tempHold);
        tempHold = -1;
    }

    ~State()
    {
        release();
        if (cLocale)
            freelocale(cLocale);
    }
    CNumericLocale numbers() const { return CNumericLocale(cLocale); }
};

WorkbookWriter::WorkbookWriter() = default;

WorkbookWriter::~WorkbookWriter()
{
    // Not closed (an export stopped or failed).
    if (s_ && s_->book)
        s_->drop();
}

bool WorkbookWriter::Open(const QString& path) { return Create(path) && AddSheet(); }

bool WorkbookWriter::Create(const QString& path)
{
    if (IsOpen())
        return false;
    s_ = std::make_unique<State>();
    s_->target = path;
    s_->cLocale = newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE));
    // The archive is packed beside the target, so that the rename stays on one file system; the
    // archives left there by exports that never ended go first. Its own name is given once the
    // packing begins, when it is made.
    const QString folder = QFileInfo(path).absolutePath();
    removeLeftArchives(folder);
    s_->temp = archiveName(folder);
    s_->tempNative = QFile::encodeName(s_->temp);
    s_->tmpDir = QFile::encodeName(folder);
    CNumericLocale numbers(s_->cLocale);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = s_->tmpDir.data();
    s_->book = workbook_new_opt(s_->tempNative.constData(), &options);
    if (!s_->book)
        s_->fail(QStringLiteral("the workbook cannot be started"));
    return s_->book != nullptr;
}

bool WorkbookWriter::IsOpen() const { return s_ && s_->book; }

bool WorkbookWriter::SheetNameAllowed(const QString& name)
{
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (QChar c : name)
        if (c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' || c == u'\\')
            return false;
    return true;
}

bool WorkbookWriter::AddSheet(const QString& name)
{
    if (!IsOpen())
        return false;
    auto used = [this](const QString& n) { return s_->sheetNames.contains(n, Qt::CaseInsensitive); };
    QString chosen = name;
    if (!SheetNameAllowed(chosen) || used(chosen)) {
        // The spreadsheet's own default name for the n-th sheet, or the next one that is free.
        int n = int(s_->sheetNames.size()) + 1;
        do
            chosen = QStringLiteral("Sheet%1").arg(n++);
        while (used(chosen));
    }
    const QByteArray utf8 = chosen.toUtf8();
    CNumericLocale numbers(s_->cLocale);
    lxw_worksheet* sheet = workbook_add_worksheet(s_->book, utf8.constData());
    if (!sheet) {
        s_->fail(QStringLiteral("no sheet can be added"));
        return false;
    }
    s_->sheet = sheet;
    s_->sheets.push_back(sheet);
    s_->sheetName = chosen;
    s_->sheetNames << chosen;
    return true;
}

QString WorkbookWriter::SheetName() const { return s_ ? s_->sheetName : QString(); }

int WorkbookWriter::SheetCount() const { return s_ ? int(s_->sheetNames.size()) : 0; }

bool WorkbookWriter::WriteString(int row, int col, const QString& text)
{
    if (!IsOpen() || !s_->sheet)
        return false;
    if (text.isEmpty())
        return true;
    const QByteArray utf8 = text.toUtf8();
    CNumericLocale numbers(s_->cLocale);
    errno = 0;
    if (const lxw_error e = worksheet_write_string(s_->sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(), nullptr);
        e != LXW_NO_ERROR) {
        s_->fail(e);
        return false;
    }
    return !s_->rowsLost(errno);
}

int WorkbookWriter::NumberFormat(const QString& numberFormat)
{
    if (!IsOpen() || numberFormat.isEmpty() || numberFormat.toUtf8().size() > kMostNumberFormat)
        return 0;
    auto it = s_->formatIds.constFind(numberFormat);
    if (it != s_->formatIds.cend())
        return *it;
    CNumericLocale numbers(s_->cLocale);
    lxw_format* f = workbook_add_format(s_->book);
    if (!f)
        return 0;
    format_set_num_format(f, numberFormat.toUtf8().constData());
    const int id = int(s_->formats.size());
    s_->formats.push_back(f);
    s_->formatIds.insert(numberFormat, id);
    return id;
}

bool WorkbookWriter::WriteNumber(int row, int col, double value, int format)
{
    if (!IsOpen() || !s_->sheet)
        return false;
    if (!std::isfinite(value)) {
        s_->fail(QStringLiteral("a value is not a number"));
        return false;
    }
    lxw_format* f = format > 0 && format < int(s_->formats.size()) ? s_->formats[size_t(format)] : nullptr;
    CNumericLocale numbers(s_->cLocale);
    errno = 0;
    if (const lxw_error e = worksheet_write_number(s_->sheet, lxw_row_t(row), lxw_col_t(col), value, f);
        e != LXW_NO_ERROR) {
        s_->fail(e);
        return false;
    }
    return !s_->rowsLost(errno);
}

bool WorkbookWriter::InsertChart(const WorkbookChart& c)
{
    if (!IsOpen() || !s_->sheet || c.series.empty() || c.lastRow < c.firstRow)
        return false;
    CNumericLocale numbers(s_->cLocale);
    lxw_chart* chart = workbook_add_chart(s_->book, LXW_CHART_LINE);
    if (!chart)
        return false;
    const QByteArray sheet = s_->sheetName.toUtf8();

    const size_t count = std::min(c.series.size(), size_t(kMaxChartSeries));
    for (size_t i = 0; i < count; ++i) {
        const WorkbookSeries& d = c.series[i];
        lxw_chart_series* s = chart_add_series(chart, nullptr, nullptr);
        if (!s)
            continue;
        chart_series_set_categories(s, sheet.constData(), lxw_row_t(c.firstRow), lxw_col_t(c.categoryColumn),
                                    lxw_row_t(c.lastRow), lxw_col_t(c.categoryColumn));
        // In constant-memory mode the library cannot look at the cells and would call them
        // numbers; texts must be referred to as texts or the axis shows 1, 2, 3 ...
        if (c.textCategories && s->categories)
            s->categories->has_string_cache = LXW_TRUE;
        chart_series_set_values(s, sheet.constData(), lxw_row_t(c.firstRow), lxw_col_t(d.column),
                                lxw_row_t(c.lastRow), lxw_col_t(d.column));
        chart_series_set_name_range(s, sheet.constData(), lxw_row_t(c.titleRow), lxw_col_t(d.column));
        lxw_chart_line line{};
        bool anyLine = false;
        if (d.line.none) {
            line.none = LXW_TRUE;
            anyLine = true;
        } else {
            if (d.line.width > 0) {
                line.width = float(d.line.width);
                anyLine = true;
            }
            if (d.line.color.isValid()) {
                line.color = rgbOf(d.line.color);
                anyLine = true;
            }
            if (d.line.dash != WorkbookLine::Dash::Default) {
                line.dash_type = dashOf(d.line.dash);
                anyLine = true;
            }
        }
        if (anyLine)
            chart_series_set_line(s, &line);
        const WorkbookMarker& m = d.marker;
        // A line chart with markers: every series has them unless told otherwise.
        chart_series_set_marker_type(s, markerOf(m.type));
        if (m.size >= 2 && m.size <= 72)
            chart_series_set_marker_size(s, uint8_t(m.size));
        if (m.lineColor.isValid()) {
            lxw_chart_line ml{};
            ml.color = rgbOf(m.lineColor);
            chart_series_set_marker_line(s, &ml);
        }
        if (m.noFill || m.fillColor.isValid()) {
            lxw_chart_fill mf{};
            if (m.noFill)
                mf.none = LXW_TRUE;
            else
                mf.color = rgbOf(m.fillColor);
            chart_series_set_marker_fill(s, &mf);
        }
    }

    if (c.title) {
        const QString text = c.title->trimmed().isEmpty() ? QString() : *c.title;
        const QByteArray t = titleText(text);
        if (!t.isEmpty())
            chart_title_set_name(chart, t.constData());
        lxw_chart_font font{};
        const QByteArray fontName = c.titleFont.name.toUtf8();
        bool anyFont = false;
        if (!fontName.isEmpty()) {
            font.name = const_cast<char*>(fontName.constData());
            anyFont = true;
        }
        if (c.titleFont.size >= 1 && c.titleFont.size <= 409) {
            font.size = c.titleFont.size;
            anyFont = true;
        }
        if (c.titleFont.bold) {
            // The library writes bold only when set; "not bold" is its unset value.
            font.bold = *c.titleFont.bold ? LXW_TRUE : LXW_FALSE;
            anyFont = anyFont || *c.titleFont.bold;
        }
        if (c.titleFont.italic && *c.titleFont.italic) {
            font.italic = LXW_TRUE;
            anyFont = true;
        }
        if (c.titleFont.color.isValid()) {
            font.color = rgbOf(c.titleFont.color);
            anyFont = true;
        }
        if (anyFont)
            chart_title_set_name_font(chart, &font);
    } else {
        chart_title_off(chart);
    }

    auto axisSettings = [](lxw_chart_axis* axis, const WorkbookAxis& a) {
        if (a.title) {
            const QByteArray t = titleText(*a.title);
            if (!t.isEmpty())
                chart_axis_set_name(axis, t.constData());
        }
        if (a.max)
            chart_axis_set_max(axis, *a.max);
        if (a.min)
            chart_axis_set_min(axis, *a.min);
        if (a.reverse)
            chart_axis_set_reverse(axis);
        if (a.logarithmic)
            chart_axis_set_log_base(axis, 10);
        if (a.noLabels) {
            chart_axis_set_label_position(axis, LXW_CHART_AXIS_LABEL_POSITION_NONE);
        } else if (a.labelRotation && *a.labelRotation >= -90 && *a.labelRotation <= 90) {
            lxw_chart_font f{};
            // The library turns clockwise, the spreadsheet's orientation counter-clockwise; it
            // takes 0 for "not set" and 360 for an explicit level text.
            f.rotation = *a.labelRotation == 0 ? 360 : -*a.labelRotation;
            chart_axis_set_num_font(axis, &f);
        }
        if (a.labelInterval >= 1 && a.labelInterval <= 31999)
            chart_axis_set_interval_unit(axis, uint16_t(a.labelInterval));
        if (a.tickInterval >= 1 && a.tickInterval <= 31999)
            chart_axis_set_interval_tick(axis, uint16_t(a.tickInterval));
        if (a.crossing && std::isfinite(*a.crossing))
            chart_axis_set_crossing(axis, *a.crossing);
    };
    axisSettings(chart->x_axis, c.category);
    axisSettings(chart->y_axis, c.value);

    switch (c.legend) {
    case WorkbookChart::Legend::None: chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE); break;
    case WorkbookChart::Legend::Right: chart_legend_set_position(chart, LXW_CHART_LEGEND_RIGHT); break;
    case WorkbookChart::Legend::Left: chart_legend_set_position(chart, LXW_CHART_LEGEND_LEFT); break;
    case WorkbookChart::Legend::Top: chart_legend_set_position(chart, LXW_CHART_LEGEND_TOP); break;
    case WorkbookChart::Legend::Bottom: chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM); break;
    default: break;
    }
    if (c.legend != WorkbookChart::Legend::None && c.legendFontColor.isValid()) {
        lxw_chart_font f{};
        f.color = rgbOf(c.legendFontColor);
        chart_legend_set_font(chart, &f);
    }
    lxw_chart_fill fill{};
    if (fillArea(c.plotFill, fill))
        chart_plotarea_set_fill(chart, &fill);
    if (fillArea(c.chartFill, fill))
        chart_chartarea_set_fill(chart, &fill);
    chart_show_blanks_as(chart, c.blanksAsGaps ? LXW_CHART_BLANKS_AS_GAP : LXW_CHART_BLANKS_AS_ZERO);

    // The library's chart is 480 x 288 pixels at scale 1.
    lxw_chart_options o{};
    o.x_offset = int32_t(std::lround(pixels(c.left)));
    o.y_offset = int32_t(std::lround(pixels(c.top)));
    o.x_scale = pixels(c.width) / 480.0;
    o.y_scale = pixels(c.height) / 288.0;
    return worksheet_insert_chart_opt(s_->sheet, 0, 0, chart, &o) == LXW_NO_ERROR;
}

bool WorkbookWriter::Close(const PackingProgress& meanwhile)
{
    if (!IsOpen())
        return false;
    // The last rows of each sheet are still in its file's buffer: a disk that is full fails the
    // workbook here, before a packing that could not end well.
    if (!s_->flushRows()) {
        s_->drop();
        return false;
    }
    // The archive, made and held before the library writes into it under its name.
    {
        QString why;
        s_->tempHold = newHeldArchive(QFileInfo(s_->target).absolutePath(), s_->temp, why);
        char* name = s_->tempHold >= 0 ? strdup(QFile::encodeName(s_->temp).constData()) : nullptr;
        if (!name) {
            s_->fail(why.isEmpty() ? QString::fromLocal8Bit(std::strerror(ENOMEM)) : why);
            s_->drop();
            return false;
        }
        s_->tempNative = name;
        std::free(s_->book->filename); // the library's own copy of the name it was made with
        s_->book->filename = name;
    }
    // The library reads each sheet's files through streams of ours from here on, which count
    // the packing's work against the rows written so far.
    Packing& p = s_->packing;
    int64_t total = 0;
    for (lxw_worksheet* sheet : s_->sheets)
        if (sheet->optimize_tmpfile) {
            total += std::max<int64_t>(ftello(sheet->optimize_tmpfile), 0);
            sheet->optimize_tmpfile = SheetStream::over(sheet->optimize_tmpfile, true, p, sheet, s_->streams);
        }
    p.total = std::max<int64_t>(total, 1);
    p.inStep = everyPollPumps();

    lxw_error err = LXW_NO_ERROR;
    int closeErrno = 0, syncErrno = 0;
    // On whichever thread packs the workbook: the locale and errno are that thread's own.
    const auto pack = [this, &err, &closeErrno, &syncErrno] {
        if (Packing& q = s_->packing; q.inStep) {
            std::unique_lock lock(q.m);
            q.cv.wait(lock, [&q] { return q.taken == q.posted || q.stop; });
        }
        CNumericLocale numbers(s_->cLocale);
        // The library leaves the system's reason of a failed file call in errno (its own text
        // only names the step that failed).
        errno = 0;
        err = workbook_close(s_->book);
        closeErrno = errno;
        // The archive goes to the disk here as well, which takes a part of a second for a large
        // one and longer on a slow medium; the target is replaced on the writer's thread then.
        if (err == LXW_NO_ERROR && !s_->packing.stop) {
            const int fd = ::open(s_->tempNative.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fsync(fd) != 0)
                syncErrno = errno;
            if (fd >= 0)
                ::close(fd);
        }
        s_->packing.end();
    };
    bool kept = true;
    std::exception_ptr thrown;
    std::future<void> packed;
    try {
        packed = std::async(std::launch::async, pack);
    } catch (const std::system_error&) {
        // No thread to be had (the system's limit on threads or memory): this one packs,
        // without `meanwhile`, rather than failing the export it ends.
    }
    if (packed.valid()) {
        // This thread owns nothing the packing reads: it tells how far the packing has come
        // meanwhile. A stop, or an exception from `meanwhile`, stops the packing at its next
        // block; the exception leaves once the workbook is dropped.
        const auto tell = [&](bool ended) {
            if (!kept || !meanwhile)
                return;
            try {
                kept = meanwhile(ended ? p.total : p.shown(), p.total);
            } catch (...) {
                thrown = std::current_exception();
                kept = false;
            }
            if (!kept)
                p.stop = true;
        };
        tell(false);
        std::unique_lock lock(p.m);
        p.taken = p.posted;
        p.cv.notify_all();
        for (;;) {
            if (p.inStep)
                p.cv.wait(lock, [&p] { return p.ended || p.taken != p.posted; });
            else
                p.cv.wait_for(lock, std::chrono::milliseconds(30), [&p] { return p.ended; });
            const bool ended = p.ended;
            const int step = p.posted;
            lock.unlock();
            tell(ended);
            lock.lock();
            p.taken = step;
            p.cv.notify_all();
            if (ended)
                break;
        }
        lock.unlock();
        packed.get();
    } else {
        p.inStep = false;
        pack();
    }
    // The files the library left open (a sheet without rows, a packing that failed half way).
    int streamErrno = 0;
    for (const auto& st : s_->streams) {
        if (!st->closed)
            std::fclose(st->stream);
        if (streamErrno == 0)
            streamErrno = st->failed;
    }
    s_->streams.clear();
    s_->book = nullptr;
    s_->sheet = nullptr;
    s_->sheets.clear();
    // The archive is held until it has replaced the target or is gone.
    const auto letGo = qScopeGuard([this] { s_->release(); });
    if (!kept) {
        // Stopped: whatever the packing did after the stop is dropped with it.
        QFile::remove(s_->temp);
        if (thrown)
            std::rethrow_exception(thrown);
        return false;
    }
    if (streamErrno != 0)
        s_->failWrite(streamErrno);
    if (err != LXW_NO_ERROR)
        s_->fail(err, closeErrno);
    if (syncErrno != 0)
        s_->failWrite(syncErrno);
    if (s_->failed) {
        QFile::remove(s_->temp);
        return false;
    }
    // The finished workbook, synced, replaces the target in one step.
    QString why;
    if (!replaceWithTempFile(s_->temp, s_->target, &why)) {
        s_->fail(why);
        return false;
    }
    return true;
}

QString WorkbookWriter::Error() const { return s_ ? s_->error : QString(); }

} // namespace platform
