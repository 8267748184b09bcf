/*
 * Both checks show their own warning, so a caller only has to stop on 0.
 */
#include "printing/ui/printchecks.h"

#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "platform/printer/printers.h"

namespace etc {

int16_t CheckPrinterExists()
{
    const int n = platform::Printers::Count();
    // The count is tested first, so an empty list never asks for the name at index -1.
    if (n > 0 && !platform::Printers::DeviceName(n - 1).isEmpty())
        return -1;
    Message::ShowMessage(Message::MsgWarning, Common::GetLangText(564));
    return 0;
}

int16_t CheckPdfPrinterExists()
{
    // Index 0 is a valid find.
    if (platform::Printers::IndexOf(PdfPrinterName::GetPdfPrinterName(0)) >= 0)
        return -1;
    Message::ShowMessage(Message::MsgWarning,
                         Common::GetLangText(706) + QStringLiteral("\r\n") + Common::GetLangText(738));
    return 0;
}

} // namespace etc
