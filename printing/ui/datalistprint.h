#pragma once
// The data list's print and PDF commands on the data-list page printer: the printer checks,
// the data list's header (date and time, the one data file, computer and user, each escaped
// so that a "/" in them cannot act as a code) and footer "/p/pa", the busy window with its bar,
// and one error message for a failed run. The data list window calls these.
#include "printing/clsSpreadPrint.h"

class QWidget;

namespace etc {

// The data list's header code string for the print time, the data files and the names.
QString DataListHeaderCodes(const QDateTime& printTime, const QStringList& dataFiles, const QString& computer,
                            const QString& user);
QString DataListFooterCodes();

// Prints (pdf false) or writes a PDF (pdf true, on the PDF printer for this run only).
// `dataFiles`: the names of the window's file properties (the file-list pages list them, the
// header names the one); `soleFile`: the name of the window's one data file when it has no file
// properties (the header names it; no file-list page). `list`: the window whose work the print
// is; asked to go meanwhile (the program's end), the print stops at its next sheet and leaves no
// document.
void PrintDataList(int GrpNo, bool pdf, const PrintGridSource& grid, int32_t RowStartNo,
                   const DataListIndexSource& recordIndexList, const SpreadValueSource& data,
                   const QStringList& dataFiles, int32_t printSkipCount, const QString& soleFile = QString(),
                   const QWidget* list = nullptr);

} // namespace etc
