/*
 * Implements a picture button with two pictures, number 0 at rest and number 1 under the pointer.
 * Paths arrive through SetImages, either directly or from LoadSettings; each is loaded into its
 * slot, and ShowImage then puts picture 0 on the label and fits the widget to it. A mouse move
 * switches to picture 1, and a polling timer switches back once the cursor has left. The main
 * dialog's design flag turns presses into selection and stops the swapping and the clicks.
 */
#include "launcher/ui/MyBmpButton.h"

#include "launcher/core/settingspath.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace kobrite {

QPixmap ImagePlaceholder()
{
    QPixmap pm(100, 25);
    pm.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&pm);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // The outline reaches one pixel past the given width and height, so 99 x 24 ends on column 99
    // and row 24, the last ones of the 100 x 25 picture.
    p.drawRect(0, 0, 99, 24);
    p.setPen(QColor(0x40, 0x40, 0x40));
    QFont f;
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(0, 0, 100, 25), Qt::AlignCenter, QStringLiteral("Image"));
    return pm;
}

CMyBmpButton::CMyBmpButton(CLauncherDlg* mainDlg, int id) : QLabel(mainDlg), m_pMainDlg(mainDlg), m_nID(id)
{
    // Copied here, so the main dialog must have its placeholder before it makes a button.
    m_hPlaceholder = mainDlg->m_hImagePlaceholder;
    setCursor(Qt::PointingHandCursor);
    // Without tracking, Qt sends moves only while a mouse button is held, and hovering would never
    // show picture 1.
    setMouseTracking(true);
    setToolTipDuration(32767);
    setScaledContents(false);
    m_nTimer.setInterval(100);
    connect(&m_nTimer, &QTimer::timeout, this, &CMyBmpButton::OnTimer);
    m_nTimer.start();
    // Nothing is loaded yet, so this shows the placeholder and gives the button its first size.
    ShowImage(0);
}

// Loads the picture for slot i, which must be 0 or 1 because the index is not checked. False means
// an empty path or a failed read, and only the failed read tells the user.
bool CMyBmpButton::LoadPicture(int i)
{
    // Emptied first, so a failed load leaves the placeholder and not the picture of an earlier
    // path.
    m_pImages[size_t(i)] = QPixmap();
    // A picture that does not load keeps its path: a missing medium or file may come back, and
    // the close writes the path as it was.
    const QString& path = m_szImagePath[size_t(i)];
    if (path.isEmpty())
        return false;
    QImageReader r(m_pMainDlg->ResolvePath(path));
    const QImage img = r.read();
    if (img.isNull()) {
        AfxMessageBox(text::format(text::InUiLanguage(text::kPictureFailed), {path}), QMessageBox::Critical);
        return false;
    }
    m_pImages[size_t(i)] = QPixmap::fromImage(img);
    return true;
}

// The placeholder is put in only on the way out. The slot itself stays null, which is how
// GetImageSize and ImageInfoText still know that nothing was loaded.
QPixmap CMyBmpButton::GetImageBitmap(int i) const
{
    const QPixmap& pm = m_pImages[size_t(i)];
    return pm.isNull() ? m_hPlaceholder : pm;
}

// Since the widget is resized too, pictures of different sizes also change the area that OnTimer
// and mouseReleaseEvent test against.
void CMyBmpButton::ShowImage(int i)
{
    m_nCurrentImage = i;
    const QPixmap pm = GetImageBitmap(i);
    setPixmap(pm);
    // The button takes the size of the picture it shows.
    resize(pm.size());
}

void CMyBmpButton::SetImages(const QString& path0, const QString& path1)
{
    m_szImagePath[0] = cutPath(path0);
    m_szImagePath[1] = cutPath(path1);
    LoadPicture(0);
    LoadPicture(1);
    ShowImage(0);
}

// Gives 0 x 0 for a slot that is not loaded, not the 100 x 25 of the placeholder on screen.
QSize CMyBmpButton::GetImageSize(int i) const
{
    const QPixmap& pm = m_pImages[size_t(i)];
    return pm.isNull() ? QSize(0, 0) : pm.size();
}

void CMyBmpButton::SetHint(const QString& hint)
{
    m_strHint = hint;
    setToolTip(hint);
}

// The section is named by n and not by the control id: 3 reads ImageButton3. If no position can be
// parsed, the button stays where it is.
void CMyBmpButton::LoadSettings(int n)
{
    const ProfileFile& p = m_pMainDlg->Profile();
    const QString s = QStringLiteral("ImageButton%1").arg(n);
    if (auto pos = parsePosition(p.GetProfileString(s, QStringLiteral("Position"), QString())))
        move(*pos);
    SetImages(p.GetProfileString(s, QStringLiteral("ImagePath0"), QString()),
              p.GetProfileString(s, QStringLiteral("ImagePath1"), QString()));
    SetHint(p.GetProfileString(s, QStringLiteral("Hint"), QString()));
    LoadCommand(p, s);
}

void CMyBmpButton::SaveSettings(int n)
{
    ProfileFile& p = m_pMainDlg->Profile();
    const QString s = QStringLiteral("ImageButton%1").arg(n);
    p.WriteProfileString(s, QStringLiteral("ImagePath0"), m_szImagePath[0] + QString(""));
    p.WriteProfileString(s, QStringLiteral("ImagePath1"), m_szImagePath[1] + QString(""));
    p.WriteProfileString(s, QStringLiteral("Position"), formatPosition(pos()));
    p.WriteProfileString(s, QStringLiteral("Hint"), m_strHint + QString(""));
    SaveCommand(p, s);
}

void CMyBmpButton::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pMainDlg->m_bDesignMode)
        ShowImage(1);
    QLabel::mouseMoveEvent(e);
}

// Ends the hover by asking every 100 ms where the cursor is. At rest, or in design mode, it
// returns at once and leaves the picture alone.
void CMyBmpButton::OnTimer()
{
    if (m_pMainDlg->m_bDesignMode || m_nCurrentImage == 0)
        return;
    // Both sides of the test are in screen coordinates, hence the mapping of the button's corner.
    const QRect onScreen(mapToGlobal(QPoint(0, 0)), size());
    if (!onScreen.contains(CursorPos()))
        ShowImage(0);
}

void CMyBmpButton::mousePressEvent(QMouseEvent* e)
{
    if (m_pMainDlg->m_bDesignMode) {
        // Only the left button selects and drags; the right one leaves the item to its menu.
        if (e->button() == Qt::LeftButton)
            m_pMainDlg->SelectItem(this, e->position().toPoint());
        e->accept();
        return;
    }
    m_bPressed = e->button() == Qt::LeftButton;
    e->accept();
}

void CMyBmpButton::mouseReleaseEvent(QMouseEvent* e)
{
    // A click needs the left button pressed and released on the widget; dragging off before
    // letting go cancels it.
    const bool click = m_bPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    // Cleared before OnClicked, so the command starts with no press pending.
    m_bPressed = false;
    e->accept();
    if (click && !m_pMainDlg->m_bDesignMode)
        OnClicked();
}

void CMyBmpButton::OnClicked()
{
    m_pMainDlg->ClickSequence(this, *this);
}

void CMyBmpButton::contextMenuEvent(QContextMenuEvent* e)
{
    if (m_pMainDlg->m_bNoEdit)
        return;
    if (m_pMainDlg->m_bDesignMode)
        m_pMainDlg->ClearSelection();
    QMenu menu(this);
    QAction* design = menu.addAction(text::kMenuDesign);
    QAction* command = menu.addAction(text::kMenuCommand);
    QAction* info = menu.addAction(text::kMenuImageInfo);
    QAction* del = menu.addAction(text::kMenuDelete);
    // A menu opened from the keyboard has no useful pointer position, so it appears at the
    // button's top left corner.
    const QPoint at = e->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0)) : e->globalPos();
    QAction* chosen = ExecMenu(&menu, at);
    if (chosen == design)
        OnDesign();
    else if (chosen == command)
        OnCommandSettings();
    else if (chosen == info)
        OnImageInfo();
    else if (chosen == del)
        OnDelete();
}

QString CMyBmpButton::ImageInfoText() const
{
    QString s;
    if (!m_pImages[0].isNull()) {
        const QSize sz = GetImageSize(0);
        // QFileInfo takes a backslash as a separator only on Windows, so a copy of the path is
        // converted first: pics\a.png gives a.png. The stored path keeps its form.
        s += text::format(text::kImageInfoNormal, {QFileInfo(QString(m_szImagePath[0]).replace(u'\\', u'/')).fileName(),
                                                   QString::number(sz.width()), QString::number(sz.height())});
    } else {
        s += text::kNone + QStringLiteral("\n\n");
    }
    if (!m_pImages[1].isNull()) {
        const QSize sz = GetImageSize(1);
        s += text::format(text::kImageInfoHover, {QFileInfo(QString(m_szImagePath[1]).replace(u'\\', u'/')).fileName(),
                                                  QString::number(sz.width()), QString::number(sz.height())});
    } else {
        s += text::kNone + QStringLiteral("\n\n");
    }
    return s;
}

void CMyBmpButton::OnImageInfo()
{
    MessageBox(this, ImageInfoText(), text::kImageInfoCaption, QMessageBox::Information);
}

void CMyBmpButton::OnDelete()
{
    m_pMainDlg->m_imageButtons.removeOne(this);
    m_nTimer.stop();
    hide();
    // Deferred because contextMenuEvent is still running on this object, and its menu is a child
    // that lives on the stack; deleting the button here would delete that menu as well.
    deleteLater();
}

} // namespace kobrite
