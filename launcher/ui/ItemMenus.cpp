// The item menus' design and command entries: each fills its dialog from the item and applies the
// values only on OK.
#include "launcher/core/settingspath.h"
#include "launcher/ui/CommandDialogs.h"
#include "launcher/ui/ItemDialogs.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"

namespace kobrite {

namespace {

// Serves both kinds of button, which pass themselves as their ItemCommandFields. Every field must
// appear here and in applyCommand, or an OK would overwrite the item's value with the dialog's
// default.
void fillCommand(CCommandDlg& dlg, const ItemCommandFields& c)
{
    dlg.m_strCommand = c.m_strCommand;
    dlg.m_strVerb = c.m_strVerb;
    dlg.m_strParameter = c.m_strParameter;
    dlg.m_nShow = c.m_nShow;
    // Only exactly 1 counts as on: a stored 2 shows an unchecked box and becomes 0 on OK.
    dlg.m_bExit = c.m_bExit == 1;
    dlg.m_bMsgShow = c.m_bMsgShow == 1;
    dlg.m_strMsgText = c.m_strMsgText;
}

// To be called only after an accepted dialog. m_nShow can arrive as -1, when no window state was
// chosen, and is stored like that.
void applyCommand(const CCommandDlg& dlg, ItemCommandFields& c)
{
    c.m_strCommand = dlg.m_strCommand;
    c.m_strVerb = dlg.m_strVerb;
    c.m_strParameter = dlg.m_strParameter;
    c.m_nShow = dlg.m_nShow;
    c.m_bExit = dlg.m_bExit ? 1 : 0;
    c.m_bMsgShow = dlg.m_bMsgShow ? 1 : 0;
    c.m_strMsgText = dlg.m_strMsgText;
}

// Covers what colour buttons and text items share; tooltip and text mode are left to the caller,
// since they differ. The style is turned into a list index here, so each caller has to turn it
// back with StyleFromIndex.
void fillDesign(CButtonDesignDlg& dlg, const QString& caption, const LOGFONT& lf, int style, bool vcenter,
                COLORREF text, COLORREF back, const QRect& r)
{
    dlg.m_strCaption = caption;
    dlg.m_logFont = lf;
    dlg.m_nAlign = CButtonDesignDlg::IndexFromStyle(style);
    dlg.m_bVCenter = vcenter ? 1 : 0;
    dlg.m_crText = text;
    dlg.m_crBack = back;
    dlg.m_nLeft = r.left();
    dlg.m_nTop = r.top();
    dlg.m_nWidth = r.width();
    dlg.m_nHeight = r.height();
}

} // namespace

// The current geometry is relative to the parent widget, and setGeometry takes the edited numbers
// back in the same terms.
void CMyColorButton::OnDesign()
{
    CButtonDesignDlg dlg(m_pMainDlg);
    fillDesign(dlg, text(), m_font, m_nAlign, m_bVCenter, m_crFG, m_crBG, geometry());
    dlg.m_strHint = m_strHint;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    setText(dlg.m_strCaption);
    SetItemFont(dlg.m_logFont);
    m_nAlign = CButtonDesignDlg::StyleFromIndex(dlg.m_nAlign);
    m_bVCenter = dlg.m_bVCenter != 0;
    m_crFG = dlg.m_crText;
    m_crBG = dlg.m_crBack;
    SetColors(m_crFG, m_crBG);
    setGeometry(dlg.m_nLeft, dlg.m_nTop, dlg.m_nWidth, dlg.m_nHeight);
    SetHint(dlg.m_strHint);
}

void CMyColorButton::OnCommandSettings()
{
    CCommandDlg dlg(m_pMainDlg->SettingsFile(), m_pMainDlg);
    fillCommand(dlg, *this);
    if (dlg.DoModal() == QDialog::Accepted)
        applyCommand(dlg, *this);
}

// The dialog offers no size, so the item is moved and never resized from here.
void CMyBmpButton::OnDesign()
{
    CImageButtonDlg dlg(m_pMainDlg->SettingsFile(), m_pMainDlg);
    dlg.m_strImagePath0 = m_szImagePath[0];
    dlg.m_strImagePath1 = m_szImagePath[1];
    dlg.m_strHint = m_strHint;
    dlg.m_nLeft = pos().x();
    dlg.m_nTop = pos().y();
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // Has to come before SetImages: a relative image path depends on the current folder, which is
    // set from the settings file first.
    SetSettingsFolderCurrent(m_pMainDlg->SettingsFile());
    SetImages(dlg.m_strImagePath0, dlg.m_strImagePath1);
    move(dlg.m_nLeft, dlg.m_nTop);
    SetHint(dlg.m_strHint);
}

void CMyBmpButton::OnCommandSettings()
{
    CCommandDlg dlg(m_pMainDlg->SettingsFile(), m_pMainDlg);
    fillCommand(dlg, *this);
    if (dlg.DoModal() == QDialog::Accepted)
        applyCommand(dlg, *this);
}

// Text mode is set before DoModal because OnInitDialog reads it. The tooltip is neither passed in
// nor taken back.
void CMyStatic::OnDesign()
{
    CButtonDesignDlg dlg(m_pMainDlg);
    dlg.m_bTextMode = 1;
    fillDesign(dlg, text(), m_font, m_nAlign, m_bVCenter, m_crText, m_crBack, geometry());
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    setText(dlg.m_strCaption);
    SetItemFont(dlg.m_logFont);
    m_nAlign = CButtonDesignDlg::StyleFromIndex(dlg.m_nAlign);
    m_bVCenter = dlg.m_bVCenter != 0;
    SetColors(dlg.m_crText, dlg.m_crBack);
    setGeometry(dlg.m_nLeft, dlg.m_nTop, dlg.m_nWidth, dlg.m_nHeight);
    // Alignment and vertical centring are assigned directly, without a setter, so the repaint that
    // shows them is requested here.
    update();
}

} // namespace kobrite
