#pragma once
// The data list's text export: the rows the list shows as a comma-separated (".csv") or
// tab-separated (".txt") file, UTF-8 with CR LF lines: a header line, one line per listed row
// (every (step)-th), hidden channels left out, and the trend chart's comment block. Written under
// a temporary name beside the target and put in its place only when complete.
#include "datalist/listsource.h"
#include "printing/clsSpreadPrint.h"
#include "trend/window/commentrows.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace datalist {

// 1 comma, 2 TAB, 0 any other ending (last three characters, any case).
int ExportKindOfPath(const QString& path);

// A text field: platform::csv::TextField, so a spreadsheet never runs it; then quoted (quotes
// doubled) when it holds the separator, a quote or a line break.
QString TextField(const QString& text, QChar sep);
// A time of day as the list's rows write it: the hour without a leading zero ("08:00:02"
// becomes "8:00:02"); any other text as it is.
QString RowTimeForm(const QString& time);
// A number or time field: only quoted when it holds the separator (a decimal comma in a CSV).
QString PlainField(const QString& text, QChar sep);

struct ExportInput {
    ListSource source;
    const DataListIndexSource* index = nullptr;
    int32_t recordOffset = 0;   // the list's ListRecordOffset
    int32_t skipCount = 0;      // PrintSkipCount: every (n + 1)-th row
    QString timeTitle;          // title of the time column
    std::vector<int> channels;  // shown channels in column order
    QStringList channelTitles;  // their titles
    bool withComments = false;
    std::vector<commentlabels::CommentRow> comments;
};

// Whether the window's comment block goes into the export: more than one chart label and a
// file type of 0, 1 or -1 (the list's own window's type).
bool WantsCommentBlock(int labelCount, int16_t fileListType);

// Writes the file; false when it could not be written (the target then stays as it was).
// `progress` gets 0..100 now and then and may pump events.
bool WriteListFile(int kind, const QString& path, const ExportInput& in,
                   const std::function<void(int percent)>& progress = {}, QString* error = nullptr);

// The same lines in memory (tests and benchmarks).
QByteArray ListFileBytes(int kind, const ExportInput& in);

} // namespace datalist
