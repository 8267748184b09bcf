#pragma once
// The page report of the trend-graph print window: the data file names, a rule, the picture of
// the trend window scaled to the sheet, the print time, the computer name and the signature
// lines of the loaded files. Drawn on any printer object; a failure throws and the caller
// cancels the document.
#include "recorder/props/clsDataFileProperty.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <array>

namespace platform {
class Printer;
}

namespace trendpage {

struct PictureBox {
    double left = 0, top = 0, width = 0, height = 0; // twips
};

// Where the picture stands: below the rule at y0, scaled by the smaller of the width ratio and
// the height ratio (sheet height less 1440 twips), inset by `inset` on every side.
PictureBox PlacePicture(double sheetWidth, double sheetHeight, const QSize& picture, double y0, double inset);

// Per slot 0..3: -1 when every file has a property object with a signer in that slot.
std::array<int16_t, 4> SignedInAllFiles(const FilePropertyCollection& properties, int fileCount);

struct TrendPageInput {
    QStringList fileNames;                       // the window's files, paths in load order
    QImage picture;                              // the captured window
    const FilePropertyCollection* properties = nullptr; // one per file; may be shorter or empty
    QString computerName;
    QDateTime printTime;
};

// Prints the report on `printer` (twips scale) and ends the document. Throws PrinterError or
// std::exception; the document is then still open for the caller to kill.
void PrintTrendPage(platform::Printer& printer, const TrendPageInput& in);

// The print-time text: the date in the user's long date format and " hh:nn:ss".
QString LongDateTimeText(const QDateTime& t);

} // namespace trendpage
