#pragma once
// The checks every print and PDF command makes before it opens a dialog or prints: a printer,
// or the PDF printer, must be installed; otherwise the user is told and the command ends.
#include <cstdint>

namespace etc {

// -1 when the printer list is not empty and its last printer has a device name; otherwise
// warns with text 564 and returns 0.
int16_t CheckPrinterExists();
// -1 when a printer of exactly the PDF printer's name is installed; otherwise warns with text
// 706, a line break and text 738, and returns 0.
int16_t CheckPdfPrinterExists();

} // namespace etc
