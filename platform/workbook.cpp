#include "platform/workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <clocale>
#include <locale.h>
#include <xlsxwriter.h>

namespace platform {

namespace {

// The writer prints the sheet's numbers (margins, sizes) through the C library, which follows
// the process locale; a workbook needs '.' decimals whatever the user's locale, so every call
// into it runs under the "C" numeric locale on this thread.
class CNumericLocale {
public:
    CNumericLocale()
        : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE)))
    {
        if (c_)
            old_ = uselocale(c_);
    }
    ~CNumericLocale()
    {
        if (c_) {
            uselocale(old_);
            freelocale(c_);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_ = nullptr;
    locale_t old_ = nullptr;
};

} // namespace

struct WorkbookWriter::State {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    QString target, temp;
    QByteArray tempNative;
    QByteArray tmpDir;
    bool failed = false;
};

WorkbookWriter::WorkbookWriter() = default;

WorkbookWriter::~WorkbookWriter()
{
    if (s_ && s_->book) {
        CNumericLocale numbers;
        // Not closed: the half-made workbook is written to its temporary name and dropped.
        workbook_close(s_->book);
        QFile::remove(s_->temp);
    }
}

bool WorkbookWriter::Open(const QString& path)
{
    if (IsOpen())
        return false;
    s_ = std::make_unique<State>();
    s_->target = path;
    // A free name beside the target, so that the rename stays on one file system.
    {
        QTemporaryFile probe(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".workbook-XXXXXX.xlsx")));
        if (!probe.open())
            return false;
        s_->temp = probe.fileName();
    }
    s_->tempNative = QFile::encodeName(s_->temp);
    s_->tmpDir = QFile::encodeName(QFileInfo(path).absolutePath());
    CNumericLocale numbers;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = s_->tmpDir.data();
    s_->book = workbook_new_opt(s_->tempNative.constData(), &options);
    if (!s_->book)
        return false;
    s_->sheet = workbook_add_worksheet(s_->book, nullptr);
    if (!s_->sheet) {
        workbook_close(s_->book);
        s_->book = nullptr;
        QFile::remove(s_->temp);
        return false;
    }
    return true;
}

bool WorkbookWriter::IsOpen() const { return s_ && s_->book; }

bool WorkbookWriter::WriteString(int row, int col, const QString& text)
{
    if (!IsOpen())
        return false;
    const QByteArray utf8 = text.toUtf8();
    CNumericLocale numbers;
    if (worksheet_write_string(s_->sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(), nullptr) != LXW_NO_ERROR) {
        s_->failed = true;
        return false;
    }
    return true;
}

bool WorkbookWriter::Close()
{
    if (!IsOpen())
        return false;
    lxw_error err = LXW_NO_ERROR;
    {
        CNumericLocale numbers;
        err = workbook_close(s_->book);
    }
    s_->book = nullptr;
    if (err != LXW_NO_ERROR || s_->failed) {
        QFile::remove(s_->temp);
        return false;
    }
    // The finished workbook replaces the target in one step.
    if (std::rename(s_->tempNative.constData(), QFile::encodeName(s_->target).constData()) != 0) {
        QFile::remove(s_->temp);
        return false;
    }
    return true;
}

} // namespace platform
