/*
 * Writes CSV lines through a temporary file that reaches the target only by a commit. The open,
 * append and close steps share file_, which is set only while a file is open, and failed_, which
 * outlasts a dropped file so that closing can still report an earlier write error. The audit
 * export runs one writer through header, records and commit, and leaving early destroys it
 * uncommitted.
 */
#include "alarmaudit/clsCsvWriter.h"

#include "platform/csvfield.h"
#include "platform/files.h"

clsCsvWriter::clsCsvWriter() = default;
// An export that never closed its file leaves the target alone.
clsCsvWriter::~clsCsvWriter() = default;

bool clsCsvWriter::OpenFile(const QString& path)
{
    if (file_)
        return true;
    failed_ = false;
    error_.clear();
    auto f = std::make_unique<platform::AtomicFile>(path);
    if (!f->open()) {
        failed_ = true;
        error_ = f->error();
        return false;
    }
    file_ = std::move(f);
    return true;
}

void clsCsvWriter::AppendText(const QString& line)
{
    if (!file_)
        return;
    if (!file_->write(line.toUtf8() + "\r\n")) {
        // The error is copied first because the reset destroys the object that holds it.
        failed_ = true;
        error_ = file_->error();
        file_.reset();
    }
}

bool clsCsvWriter::CloseFile()
{
    // After a failed append this returns false; with nothing opened and no failure it returns
    // true.
    if (!file_)
        return !failed_;
    const bool ok = file_->commit();
    if (!ok) {
        failed_ = true;
        error_ = file_->error();
    }
    file_.reset();
    return ok && !failed_;
}

QString clsCsvWriter::Field(const QString& text) { return platform::csv::TextField(text, u','); }

namespace auditexport {

bool WriteAuditGroupCsv(const QString& path, const std::vector<AuditRecord>& records, const QStringList& headers,
                        QString* error, const std::function<bool(size_t done, size_t total)>& goOn)
{
    clsCsvWriter w;
    auto failed = [&] {
        if (error)
            *error = w.Error();
        return false;
    };
    if (!w.OpenFile(path))
        return failed();
    QString header;
    // Every header brings its own leading comma, so A and B give ",A,B" and the record number's
    // column stays unnamed.
    for (const QString& h : headers)
        header += u',' + clsCsvWriter::Field(h);
    w.AppendText(header);
    size_t n = 0;
    for (const AuditRecord& r : records) {
        // A failed append has closed the writer; CloseFile below then returns false and failed()
        // passes on the reason.
        if (!w.IsOpen())
            break;
        QStringList fields{QString::number(++n)};
        for (const QString* s : {&r.DateTime, &r.EventText, &r.UserName, &r.FileName, &r.EditTarget, &r.BeforeValue,
                                 &r.AfterValue})
            fields << clsCsvWriter::Field(*s);
        w.AppendText(fields.join(u','));
        // Stopped: the file is never put in place (the writer drops it with its temporary name).
        if (goOn && n % kCsvBlock == 0 && !goOn(n, records.size()))
            return false;
    }
    return w.CloseFile() || failed();
}

} // namespace auditexport
