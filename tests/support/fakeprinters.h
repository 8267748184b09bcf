#pragma once
// The system's printers replaced for a test (until platform::resetPrinters()).
#include "platform/printer/printers.h"

#include <QString>

namespace testsupport {

// One printer, the default, named `name` and writing what it prints as a PDF to `outputFile`;
// the built-in PDF printer after it.
inline void useOnePrinter(const QString& outputFile, const QString& name = QStringLiteral("Laser"))
{
    platform::FakePrinter f;
    f.name = name;
    f.isDefault = true;
    f.outputFile = outputFile;
    platform::FakePrinterSetup s;
    s.printers = {f};
    platform::setFakePrinters(s);
}

} // namespace testsupport
