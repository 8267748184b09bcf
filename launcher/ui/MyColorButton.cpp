/*
 * Paints a push button by hand and builds the launcher's colour button item on it. A paint event
 * gathers the widget's state and hands it to DrawItem, which lays down face, frame, caption and
 * focus dots in that order, each over the last. The item keeps its own colours and font record for
 * the settings file and passes them to the base through SetColors and SetItemFont, so the saved
 * values and the painted ones change together. Presses reach Qt's button handling only outside
 * design mode, where the clicked signal leads to the item's command.
 */
#include "launcher/ui/MyColorButton.h"

#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace kobrite {

// Any other number centres, so a Style of 7 from the settings file does no harm to the painting.
// The text item aligns with this function too.
Qt::Alignment HorizontalAlign(int style)
{
    return style == 0 ? Qt::AlignLeft : style == 2 ? Qt::AlignRight : Qt::AlignHCenter;
}

CMyColorButtonBase::CMyColorButtonBase(QWidget* parent) : QAbstractButton(parent)
{
    // The system colours, read once.
    const QPalette pal = palette();
    m_crText = RefFromColor(pal.color(QPalette::ButtonText));
    m_crFace = RefFromColor(pal.color(QPalette::Button));
    m_crDisabledFace = m_crFace;
    m_cr3DLight = RefFromColor(pal.color(QPalette::Midlight));
    m_crHighlight = RefFromColor(pal.color(QPalette::Light));
    m_crShadow = RefFromColor(pal.color(QPalette::Dark));
    m_crDarkShadow = RefFromColor(pal.color(QPalette::Shadow));
    // Qt no longer clears the background, so DrawItem has to cover the whole rectangle, which its
    // first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMyColorButtonBase::SetColors(COLORREF text, COLORREF face)
{
    m_crText = text;
    m_crFace = face;
    // The disabled face follows the palette and not the given face, so a button with its own
    // colour turns to the system colour when disabled.
    m_crDisabledFace = RefFromColor(palette().color(QPalette::Button));
    update();
}

void CMyColorButtonBase::FillSolid(QPainter& dc, const QRect& r, COLORREF c)
{
    dc.fillRect(r, ColorFromRef(c));
}

// Works in both directions. From x 4 to 9 it fills pixels 4 to 8; from 9 to 4 the left edge is
// min(9, 5) = 5 with width 5, so pixels 5 to 9. Slanted lines and lines of no length draw nothing.
void CMyColorButtonBase::DrawLine(QPainter& dc, int x1, int y1, int x2, int y2, COLORREF c)
{
    // Only the straight lines the frame needs; the end point is left out.
    if (y1 == y2 && x2 != x1)
        dc.fillRect(QRect(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1), ColorFromRef(c));
    else if (x1 == x2 && y2 != y1)
        dc.fillRect(QRect(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1)), ColorFromRef(c));
}

void CMyColorButtonBase::DrawFrame(QPainter& dc, QRect r, int kind)
{
    // r in the platform's sense: right and bottom one past the last pixel.
    int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    // The bottom and right lines come last and so own the corners they share with the top and left
    // ones. At 100 x 25 the right line is column 99 and the bottom line row 24.
    auto ring = [&](COLORREF topLeft, COLORREF bottomRight) {
        DrawLine(dc, L, T, R, T, topLeft);
        DrawLine(dc, L, T, L, B, topLeft);
        DrawLine(dc, L, B - 1, R, B - 1, bottomRight);
        DrawLine(dc, R - 1, T, R - 1, B, bottomRight);
    };
    auto shrink = [&] { ++L; ++T; --R; --B; };
    // The black ring takes the outermost pixel and pushes the rings after it one pixel inwards.
    if (kind & 4) {
        ring(0x000000, 0x000000);
        shrink();
    }
    // There is no shrink after the second ring, because DrawItem passes only 1, 2 or 6 and so
    // never asks for raised and sunken together.
    if (kind & 2) {
        ring(m_crHighlight, m_crDarkShadow);
        shrink();
        ring(m_cr3DLight, m_crShadow);
    }
    if (kind & 1) {
        ring(m_crDarkShadow, m_crDarkShadow);
        shrink();
        ring(m_crShadow, m_crShadow);
    }
}

// The flags make an ampersand underline the next letter, so "&Play" shows Play with a marked P. A
// vertically centred caption stays on one line; otherwise it wraps from the top. The painter's pen
// is put back afterwards.
void CMyColorButtonBase::DrawCaption(QPainter& dc, const QRect& r, const QString& text, COLORREF c)
{
    const QPen old = dc.pen();
    dc.setPen(ColorFromRef(c));
    int flags = int(HorizontalAlign(m_nAlign)) | Qt::TextShowMnemonic;
    flags |= m_bVCenter ? int(Qt::AlignVCenter | Qt::TextSingleLine) : int(Qt::AlignTop | Qt::TextWordWrap);
    dc.drawText(r, flags, text);
    dc.setPen(old);
}

void CMyColorButtonBase::DrawItem(QPainter& dc, const QRect& R, const ItemState& st)
{
    // One pixel up and left. The caption normally sits here and moves to R when pressed, so it
    // seems to go down with the button.
    const QRect Rn = R.translated(-1, -1);
    const QRect focus = R.adjusted(4, 4, -4, -4);
    // Only the drawn copy is cut to 511 characters; the button's text stays whole.
    const QString caption = text().left(511);

    FillSolid(dc, R, st.disabled ? m_crDisabledFace : m_crFace);
    // Pressed wins over focus: 1 is the sunken frame alone, 6 is 4 + 2, black around raised, and 2
    // is plain raised.
    const int kind = st.selected ? 1 : (st.focused || st.isDefault) ? 6 : 2;
    DrawFrame(dc, R, kind);
    dc.setFont(font());
    if (st.disabled) {
        // White first, then grey one pixel up and left on top of it, which gives the engraved look
        // of a disabled caption.
        DrawCaption(dc, R, caption, 0xFFFFFF);
        DrawCaption(dc, Rn, caption, 0x808080);
    } else if (st.selected) {
        DrawCaption(dc, R, caption, m_crText);
    } else {
        DrawCaption(dc, Rn, caption, m_crText);
    }
    if (st.focused) {
        // A dotted rectangle that inverts what lies under it.
        dc.save();
        // XOR with white flips every bit of a colour, so C0C0C0 becomes 3F3F3F and the dots show
        // on any face but a middle grey, where they are faint.
        dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QColor white(Qt::white);
        const int L = focus.left(), T = focus.top();
        const int Rt = focus.left() + focus.width(), B = focus.top() + focus.height();
        for (int x = L; x < Rt; x += 2) {
            dc.fillRect(QRect(x, T, 1, 1), white);
            dc.fillRect(QRect(x, B - 1, 1, 1), white);
        }
        // Starts two below the top and stops before the bottom row, so no corner dot is inverted
        // twice, which would wipe it out. At 100 x 25 the side dots run from y = 6 to 18, between
        // rows 4 and 20.
        for (int y = T + 2; y < B - 1; y += 2) {
            dc.fillRect(QRect(L, y, 1, 1), white);
            dc.fillRect(QRect(Rt - 1, y, 1, 1), white);
        }
        dc.restore();
    }
}

// The default flag is never set here, so on screen the black ring appears only with the focus.
void CMyColorButtonBase::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    ItemState st;
    st.disabled = !isEnabled();
    st.selected = isDown();
    st.focused = hasFocus();
    DrawItem(dc, rect(), st);
}

// ---------------------------------------------------------------------------------------------

CMyColorButton::CMyColorButton(CLauncherDlg* mainDlg, int id)
    : CMyColorButtonBase(mainDlg), m_pMainDlg(mainDlg), m_nID(id)
{
    setGeometry(0, 0, 100, 25);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_crFG = mainDlg->m_crButtonText;
    m_crBG = mainDlg->m_crButtonBack;
    SetColors(m_crFG, m_crBG);
    // Also fills m_font, which LoadSettings hands to ReadLogFont and must therefore be set by
    // then.
    SetItemFont(mainDlg->m_logFont);
    setToolTipDuration(32767);
    // Qt emits this signal for the space key as well as the mouse, so both run the command.
    connect(this, &QAbstractButton::clicked, this, &CMyColorButton::OnClicked);
}

void CMyColorButton::SetItemFont(const LOGFONT& lf)
{
    m_font = lf;
    setFont(FontFromLogFont(lf));
    update();
}

void CMyColorButton::SetHint(const QString& hint)
{
    m_strHint = hint;
    setToolTip(hint);
}

void CMyColorButton::LoadSettings(int n)
{
    const ProfileFile& p = m_pMainDlg->Profile();
    const QString s = QStringLiteral("ColorButton%1").arg(n);
    setText(parseCaption(p.GetProfileString(s, QStringLiteral("Caption"), QString())));
    if (auto lf = ReadLogFont(p, s, m_font))
        SetItemFont(*lf);
    // Kept unchecked and saved back as read; HorizontalAlign deals with odd values.
    m_nAlign = p.GetProfileInt(s, QStringLiteral("Style"), 1);
    m_bVCenter = p.GetProfileInt(s, QStringLiteral("VCenter"), 1) != 0;
    // An absent key gives black on C0C0C0, not the main dialog's colours that the constructor
    // took.
    m_crFG = COLORREF(p.GetProfileInt(s, QStringLiteral("FGColor"), 0));
    m_crBG = COLORREF(p.GetProfileInt(s, QStringLiteral("BGColor"), 0xC0C0C0));
    SetColors(m_crFG, m_crBG);
    if (auto r = parseRect(p.GetProfileString(s, QStringLiteral("Rect"), QString())))
        setGeometry(*r);
    SetHint(p.GetProfileString(s, QStringLiteral("Hint"), QString()));
    LoadCommand(p, s);
}

void CMyColorButton::SaveSettings(int n)
{
    ProfileFile& p = m_pMainDlg->Profile();
    const QString s = QStringLiteral("ColorButton%1").arg(n);
    p.WriteProfileString(s, QStringLiteral("Caption"), formatCaption(text()) + QString(""));
    p.WriteProfileString(s, QStringLiteral("FaceName"), m_font.lfFaceName + QString(""));
    p.WriteProfileString(s, QStringLiteral("LogFont"), formatLogFont(m_font));
    p.WriteProfileInt(s, QStringLiteral("Style"), m_nAlign);
    p.WriteProfileInt(s, QStringLiteral("VCenter"), m_bVCenter ? 1 : 0);
    // LoadSettings reads both colours with GetProfileInt, so the text written here must stay
    // readable as a number.
    p.WriteProfileString(s, QStringLiteral("BGColor"), formatColor(m_crBG));
    p.WriteProfileString(s, QStringLiteral("FGColor"), formatColor(m_crFG));
    p.WriteProfileString(s, QStringLiteral("Rect"), formatRect(geometry()));
    p.WriteProfileString(s, QStringLiteral("Hint"), m_strHint + QString(""));
    SaveCommand(p, s);
}

void CMyColorButton::OnClicked()
{
    m_pMainDlg->ClickSequence(this, *this);
}

void CMyColorButton::mousePressEvent(QMouseEvent* e)
{
    if (m_pMainDlg->m_bDesignMode) {
        // Only the left button selects and drags; the right one leaves the item to its menu.
        if (e->button() == Qt::LeftButton)
            m_pMainDlg->SelectItem(this, e->position().toPoint());
        e->accept();
        return; // the button does not press in design mode
    }
    CMyColorButtonBase::mousePressEvent(e);
}

void CMyColorButton::contextMenuEvent(QContextMenuEvent* e)
{
    if (m_pMainDlg->m_bNoEdit)
        return;
    // The selection is dropped before the menu opens, whatever is chosen from it.
    if (m_pMainDlg->m_bDesignMode)
        m_pMainDlg->ClearSelection();
    QMenu menu(this);
    QAction* design = menu.addAction(text::kMenuDesign);
    QAction* command = menu.addAction(text::kMenuCommand);
    QAction* del = menu.addAction(text::kMenuDelete);
    const QPoint at = e->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0)) : e->globalPos();
    QAction* chosen = ExecMenu(&menu, at);
    if (chosen == design)
        OnDesign();
    else if (chosen == command)
        OnCommandSettings();
    else if (chosen == del)
        OnDelete();
}

void CMyColorButton::OnDelete()
{
    // Asks nothing; the item count stays, so ids are never used twice.
    m_pMainDlg->m_colorButtons.removeOne(this);
    hide();
    // Deferred, since the menu handler that called this is still running on the button.
    deleteLater();
}

} // namespace kobrite
