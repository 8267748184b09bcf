#pragma once
// Telling the user about settings and backup files that could not be written (a full disk, no
// right). Each write site reports its failures once; while a batch is open (a window or the
// program closing) the reports are collected and shown together in one message when it ends.
#include <QString>
#include <QStringList>

namespace etc {

// Text shown above the files when no other heading is given.
constexpr int kWriteFailureText = 1989;

// A file that could not be written and why, as one line of the message.
QString WriteFailureLine(const QString& path, const QString& reason);

// Shows `heading` (a language text number) and the lines at once, or adds them to the open
// batch. Nothing happens for an empty list.
void ReportWriteFailures(const QStringList& lines, int heading = kWriteFailureText);

// While one exists, reports are collected; when the outermost ends, all of them are shown in
// one message.
class WriteFailureBatch {
public:
    WriteFailureBatch();
    ~WriteFailureBatch();
    WriteFailureBatch(const WriteFailureBatch&) = delete;
    WriteFailureBatch& operator=(const WriteFailureBatch&) = delete;
};

} // namespace etc
