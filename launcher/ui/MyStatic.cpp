/*
 * Implements a text item that paints its own background and caption and does nothing when clicked.
 * Its settings go from the file through LoadSettings into the fields, and paintEvent draws from
 * those; SaveSettings writes the same fields back together with the current geometry. Mouse
 * presses matter only in design mode, when the main dialog takes over the selecting.
 */
#include "launcher/ui/MyStatic.h"

#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace kobrite {

CMyStatic::CMyStatic(CLauncherDlg* mainDlg, int id) : QWidget(mainDlg), m_pMainDlg(mainDlg), m_nID(id)
{
    setGeometry(0, 0, 100, 25);
    // Qt does not clear the widget first, so paintEvent must fill all of it before it draws the
    // text.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_nAlign = 1;
    // Texts start at the top and wrap, unlike the colour button; LoadSettings uses the same
    // default when VCenter is absent.
    m_bVCenter = false;
    SetColors(mainDlg->m_crButtonText, mainDlg->m_crButtonBack);
    SetItemFont(mainDlg->m_logFont);
}

void CMyStatic::SetColors(COLORREF text, COLORREF back)
{
    m_crText = text;
    m_crBack = back;
    update();
}

// The record is kept beside the widget's font because SaveSettings writes the record; set both
// here so that they do not drift apart.
void CMyStatic::SetItemFont(const LOGFONT& lf)
{
    m_font = lf;
    setFont(FontFromLogFont(lf));
    update();
}

void CMyStatic::LoadSettings(int n)
{
    const ProfileFile& p = m_pMainDlg->Profile();
    const QString s = QStringLiteral("Static%1").arg(n);
    setText(parseCaption(p.GetProfileString(s, QStringLiteral("Caption"), QString())));
    // Without a result the present font stays, at first the one taken from the main dialog.
    if (auto lf = ReadLogFont(p, s, m_font))
        SetItemFont(*lf);
    m_nAlign = p.GetProfileInt(s, QStringLiteral("Style"), 1);
    // A Style of 5 becomes 1 here and is saved as 1, while the colour button keeps the number it
    // read.
    if (m_nAlign < 0 || m_nAlign > 2)
        m_nAlign = 1;
    m_bVCenter = p.GetProfileInt(s, QStringLiteral("VCenter"), 0) != 0;
    SetColors(COLORREF(p.GetProfileInt(s, QStringLiteral("FGColor"), 0)),
              COLORREF(p.GetProfileInt(s, QStringLiteral("BGColor"), 0xC0C0C0)));
    if (auto r = parseRect(p.GetProfileString(s, QStringLiteral("Rect"), QString())))
        setGeometry(*r);
}

void CMyStatic::SaveSettings(int n)
{
    ProfileFile& p = m_pMainDlg->Profile();
    const QString s = QStringLiteral("Static%1").arg(n);
    p.WriteProfileString(s, QStringLiteral("Caption"), formatCaption(m_strText) + QString(""));
    p.WriteProfileString(s, QStringLiteral("FaceName"), m_font.lfFaceName + QString(""));
    p.WriteProfileString(s, QStringLiteral("LogFont"), formatLogFont(m_font));
    p.WriteProfileInt(s, QStringLiteral("Style"), m_nAlign);
    p.WriteProfileInt(s, QStringLiteral("VCenter"), m_bVCenter ? 1 : 0);
    p.WriteProfileString(s, QStringLiteral("BGColor"), formatColor(m_crBack));
    p.WriteProfileString(s, QStringLiteral("FGColor"), formatColor(m_crText));
    // Taken from the widget itself, so the place and size it has at this moment are what is saved,
    // in its parent's coordinates.
    p.WriteProfileString(s, QStringLiteral("Rect"), formatRect(geometry()));
}

void CMyStatic::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    dc.fillRect(rect(), ColorFromRef(m_crBack));
    dc.setPen(ColorFromRef(m_crText));
    dc.setFont(font());
    // An ampersand marks the next letter with an underline and is not drawn; two in a row show
    // one.
    int flags = int(HorizontalAlign(m_nAlign)) | Qt::TextShowMnemonic;
    // Centred vertically, a text keeps to one line; otherwise it wraps from the top.
    flags |= m_bVCenter ? int(Qt::AlignVCenter | Qt::TextSingleLine) : int(Qt::AlignTop | Qt::TextWordWrap);
    dc.drawText(rect(), flags, m_strText);
}

void CMyStatic::mousePressEvent(QMouseEvent* e)
{
    // The point handed over is relative to this item, not to the dialog.
    if (m_pMainDlg->m_bDesignMode) {
        // Only the left button selects and drags; the right one leaves the item to its menu.
        if (e->button() == Qt::LeftButton)
            m_pMainDlg->SelectItem(this, e->position().toPoint());
        e->accept();
        return;
    }
    e->accept(); // a click on a text does nothing and goes no further
}

void CMyStatic::contextMenuEvent(QContextMenuEvent* e)
{
    if (m_pMainDlg->m_bNoEdit)
        return;
    if (m_pMainDlg->m_bDesignMode)
        m_pMainDlg->ClearSelection();
    // A text has no command, so the menu offers only design and delete.
    QMenu menu(this);
    QAction* design = menu.addAction(text::kMenuDesign);
    QAction* del = menu.addAction(text::kMenuDelete);
    // From the keyboard the menu opens at the item's top left corner, as the pointer may be
    // elsewhere.
    const QPoint at = e->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0)) : e->globalPos();
    QAction* chosen = ExecMenu(&menu, at);
    if (chosen == design)
        OnDesign();
    else if (chosen == del)
        OnDelete();
}

void CMyStatic::OnDelete()
{
    // Taken off the main dialog's list at once, while the object itself lives until control is
    // back in the event loop; the menu handler is still using it.
    m_pMainDlg->m_texts.removeOne(this);
    hide();
    deleteLater();
}

} // namespace kobrite
