// The item menus' design and command entries.
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"

namespace kobrite {

void CMyColorButton::OnDesign() { m_pMainDlg->NotAvailable(); }
void CMyColorButton::OnCommandSettings() { m_pMainDlg->NotAvailable(); }
void CMyBmpButton::OnDesign() { m_pMainDlg->NotAvailable(); }
void CMyBmpButton::OnCommandSettings() { m_pMainDlg->NotAvailable(); }
void CMyStatic::OnDesign() { m_pMainDlg->NotAvailable(); }

} // namespace kobrite
