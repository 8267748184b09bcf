#pragma once
// Pictures of the print commands that the program's toolbars share.
#include <QIcon>

namespace printicons {
// A sheet with a red band and "PDF".
QIcon PdfIcon(int size);
} // namespace printicons
