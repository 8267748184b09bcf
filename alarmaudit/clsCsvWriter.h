#pragma once
// Writes the lines of a CSV file: UTF-8, each line ended by CR LF, into a temporary file that
// replaces the target only when the file is complete. Also the field rule of the audit CSV
// files. No widgets: the save dialog lives with the window that asks for the name.
#include "common/globals.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class AtomicFile;
}

class clsCsvWriter {
public:
    clsCsvWriter();
    ~clsCsvWriter();
    bool IsOpen() const { return file_ != nullptr; }
    // Starts a new file for `path` (written beside it under a temporary name); does nothing
    // while a file is open. False when the temporary file cannot be made.
    bool OpenFile(const QString& path);
    // The line and CR LF. A failed write closes the file and leaves the target as it was.
    void AppendText(const QString& line);
    // Puts the complete file in place of the target; false when any write failed or the file
    // could not be put in place (the target then stays as it was). Harmless when not open.
    bool CloseFile();
    bool Failed() const { return failed_; }
    // Why the file could not be written (the system's reason); empty while nothing failed.
    QString Error() const { return error_; }

    // A field as the audit CSV files write it: platform::csv::TextField with a comma.
    static QString Field(const QString& text);

private:
    std::unique_ptr<platform::AtomicFile> file_;
    bool failed_ = false;
    QString error_;
};

namespace auditexport {
// The audit group CSV file: the header line (an empty first field, then the headers) and one
// line per record, numbered from 1, with the raw date, event, user, file, edit target, before
// and after texts. False when the file could not be written (the target stays as it was).
// `error` gets the reason of a failure. `goOn`, when given, is told after each block of
// kCsvBlock records how many are written of how many; its false stops the export, and the
// target stays as it was (no error).
inline constexpr size_t kCsvBlock = 64;
bool WriteAuditGroupCsv(const QString& path, const std::vector<AuditRecord>& records, const QStringList& headers,
                        QString* error = nullptr,
                        const std::function<bool(size_t done, size_t total)>& goOn = {});
} // namespace auditexport
