#pragma once
// The system's printers (through Qt's print support) and the PDF printer's file question over
// the file-dialog seam, installed into the printer layer at start-up.
namespace platform {

void InstallPrinterServices();

} // namespace platform
