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
void PrintDataList(int GrpNo, bool pdf, const PrintGridSource& grid, int32_t RowStartNo,
                   const DataListIndexSource& recordIndexList, const SpreadValueSource& data,
                   const QStringList& dataFiles, int32_t printSkipCount);

} // namespace etc
