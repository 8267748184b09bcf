#include "alarmaudit/clsCsvWriter.h"

#include "platform/csvfield.h"

#include <QSaveFile>

clsCsvWriter::clsCsvWriter() = default;
clsCsvWriter::~clsCsvWriter()
{
    // An export that never closed its file leaves the target alone.
    if (file_)
        file_->cancelWriting();
}

bool clsCsvWriter::OpenFile(const QString& path)
{
    if (file_)
        return true;
    failed_ = false;
    auto f = std::make_unique<QSaveFile>(path);
    if (!f->open(QIODevice::WriteOnly)) {
        failed_ = true;
        return false;
    }
    file_ = std::move(f);
    return true;
}

void clsCsvWriter::AppendText(const QString& line)
{
    if (!file_)
        return;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    if (file_->write(bytes) != bytes.size()) {
        failed_ = true;
        file_->cancelWriting();
        file_.reset();
    }
}

bool clsCsvWriter::CloseFile()
{
    if (!file_)
        return !failed_;
    const bool ok = file_->commit();
    file_.reset();
    if (!ok)
        failed_ = true;
    return ok && !failed_;
}

QString clsCsvWriter::Field(const QString& text) { return platform::csv::TextField(text, u','); }

namespace auditexport {

bool WriteAuditGroupCsv(const QString& path, const std::vector<AuditRecord>& records, const QStringList& headers)
{
    clsCsvWriter w;
    if (!w.OpenFile(path))
        return false;
    QString header;
    for (const QString& h : headers)
        header += u',' + clsCsvWriter::Field(h);
    w.AppendText(header);
    int n = 0;
    for (const AuditRecord& r : records) {
        if (!w.IsOpen())
            break;
        QStringList fields{QString::number(++n)};
        for (const QString* s : {&r.DateTime, &r.EventText, &r.UserName, &r.FileName, &r.EditTarget, &r.BeforeValue,
                                 &r.AfterValue})
            fields << clsCsvWriter::Field(*s);
        w.AppendText(fields.join(u','));
    }
    return w.CloseFile();
}

} // namespace auditexport
