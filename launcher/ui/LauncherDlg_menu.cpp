// The main window's context menu and its editing commands.
#include "launcher/ui/LauncherDlg.h"

#include "launcher/ui/LayoutDialogs.h"
#include "launcher/ui/MovieWnd.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"
#include "launcher/ui/WindowDialogs.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>

namespace kobrite {

// Builds the menu from a table of entries, shows it and calls the handler of the entry that was
// picked. The handlers are member functions, so a new command needs one table row and one method;
// the few entries with special behaviour are picked out by their id below.
void CLauncherDlg::contextMenuEvent(QContextMenuEvent* e)
{
    // With editing barred the event ends here, so neither the selection nor a running movie is
    // touched.
    if (m_bNoEdit)
        return;
    // The selection goes before a handler can run, so the tracker holds no pointer to an item
    // while commands change the items or their places.
    if (m_bDesignMode)
        ClearSelection();
    // This happens on opening the menu, whatever is picked: dismissing the menu does not start the
    // movie again.
    if (m_movieWnd)
        m_movieWnd->Stop();
    QMenu menu(this);
    // A null text stands for a separator. A null handler is allowed where the entry is dealt with
    // by its id before the call at the end, as with id 1.
    struct Entry { int id; const char* text; void (CLauncherDlg::*handler)(); };
    const Entry entries[] = {
        {32771, "メイン ウィンドウの設定(&D)...", &CLauncherDlg::OnMainSettings},
        {32784, "ムービーの設定(&M)...", &CLauncherDlg::OnMovieSettings},
        {0, nullptr, nullptr},
        {32776, "カラー ボタンの追加(&B)...", &CLauncherDlg::OnAddColorButton},
        {32777, "イメージ ボタンの追加(&I)...", &CLauncherDlg::OnAddImageButton},
        {32791, "テキストの追加(&T)", &CLauncherDlg::OnAddText},
        {0, nullptr, nullptr},
        {32785, "カラー ボタンのタブ順序(&Z)...", &CLauncherDlg::OnTabOrder},
        {32787, "カラー ボタンの位置とサイズ(&C)...", &CLauncherDlg::OnColorButtonPositions},
        {32788, "イメージ ボタンの位置(&P)...", &CLauncherDlg::OnImageButtonPositions},
        {0, nullptr, nullptr},
        {32789, "デザイン モード(&G)", &CLauncherDlg::OnDesignMode},
        {32790, "グリッドの設定(&R)...", &CLauncherDlg::OnGridSettings},
        {0, nullptr, nullptr},
        {32773, "背景イメージ情報(&K)...", &CLauncherDlg::OnImageInfo},
        {32781, "ムービー再生(&V)", &CLauncherDlg::OnPlayMovie},
        {0, nullptr, nullptr},
        {32772, "バージョン情報(&A)...", &CLauncherDlg::OnAbout},
        {0, nullptr, nullptr},
        {1, "終了(&X)", nullptr},
    };
    // The values point into the local table, so the map must not outlive this call.
    QHash<QAction*, const Entry*> byAction;
    for (const Entry& en : entries) {
        if (!en.text) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(QString::fromUtf8(en.text));
        a->setData(en.id);
        byAction.insert(a, &en);
        if (en.id == 32789) {
            a->setCheckable(true);
            a->setChecked(m_bDesignMode);
        }
        // Playing needs a movie window that is shown in the dialog, and design mode has hidden the
        // player. isVisibleTo() asks about the window relative to the dialog, not whether the
        // dialog itself is on screen.
        if (en.id == 32781)
            a->setEnabled(!m_bDesignMode && m_movieWnd && m_movieWnd->isVisibleTo(this));
    }
    // A menu called by the keyboard opens at the mouse pointer instead of the position in the
    // event.
    const QPoint at = e->reason() == QContextMenuEvent::Keyboard ? QCursor::pos() : e->globalPos();
    QAction* chosen = ExecMenu(&menu, at);
    // A menu closed without a choice gives a null action, which is not in the map; value() then
    // returns null and nothing runs.
    const Entry* en = byAction.value(chosen);
    if (!en)
        return;
    // This test must stay before the handler call, as the entry's handler is null.
    if (en->id == 1) {
        accept(); // the dialog's OK ends the launcher
        return;
    }
    (this->*(en->handler))();
}

// Places new items in a diagonal cascade so that they do not cover one another entirely. The
// offset is the count modulo ten times the grid width: with 13 items and a grid of 10 it is 3 * 10
// = 30, giving a 100 by 25 rectangle at (30, 30). After ten steps the cascade starts again at the
// corner.
QRect CLauncherDlg::NewItemRect() const
{
    const int c = (m_nItemCount % 10) * m_tracker.m_nGridWidth;
    return QRect(c, c, 100, 25);
}

void CLauncherDlg::OnAddColorButton()
{
    if (!CanAddItem())
        return;
    // The place and the caption number are both taken before NextItemId() is called, so they come
    // from the same count.
    const QRect r = NewItemRect();
    const int n = m_nItemCount;
    auto* b = new CMyColorButton(this, NextItemId());
    b->setText(QStringLiteral("Button%1").arg(n));
    b->setGeometry(r);
    m_colorButtons.append(b);
    // A child made after its parent is on screen stays hidden until it is shown.
    b->show();
    b->raise();
}

void CLauncherDlg::OnAddImageButton()
{
    if (!CanAddItem())
        return;
    const QRect r = NewItemRect();
    auto* b = new CMyBmpButton(this, NextItemId());
    // Only the corner of the rectangle is used: an image button takes its size from its picture.
    b->move(r.topLeft());
    m_imageButtons.append(b);
    b->show();
    b->raise();
}

void CLauncherDlg::OnAddText()
{
    if (!CanAddItem())
        return;
    const QRect r = NewItemRect();
    const int n = m_nItemCount;
    auto* t = new CMyStatic(this, NextItemId());
    t->setText(QStringLiteral("Text%1").arg(n));
    t->setGeometry(r);
    m_texts.append(t);
    t->show();
    t->raise();
}

// Works on copies: the settings go into the dialog's fields and come back only when it is
// accepted, so cancelling changes nothing. A new setting has to be added to both blocks.
void CLauncherDlg::OnMainSettings()
{
    CMainSettingsDlg dlg(m_profile.path(), this);
    dlg.m_strTitle = m_strTitle;
    // The dialog asks the opposite question, so the flag is turned round here and again on the way
    // back.
    dlg.m_bNoBar = m_bShowBar ? 0 : 1;
    dlg.m_bMinBox = m_bMinBox ? 1 : 0;
    dlg.m_strIconPath = m_strIconPath;
    // Clamped before the cast, since a negative size such as -1 would become a huge unsigned
    // number.
    dlg.m_nWidth = unsigned(std::max(0, m_nWidth));
    dlg.m_nHeight = unsigned(std::max(0, m_nHeight));
    dlg.m_crBackground = m_crBackground;
    dlg.m_crButtonText = m_crButtonText;
    dlg.m_crButtonBack = m_crButtonBack;
    dlg.m_strImagePath = m_strImagePath;
    dlg.m_nImageLeft = m_nImageLeft;
    dlg.m_nImageTop = m_nImageTop;
    dlg.m_logFont = m_logFont;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_strTitle = dlg.m_strTitle;
    m_bShowBar = dlg.m_bNoBar == 0;
    m_bMinBox = dlg.m_bMinBox != 0;
    m_strIconPath = dlg.m_strIconPath;
    m_nWidth = int(dlg.m_nWidth);
    m_nHeight = int(dlg.m_nHeight);
    m_crBackground = dlg.m_crBackground;
    m_crButtonText = dlg.m_crButtonText;
    m_crButtonBack = dlg.m_crButtonBack;
    m_strImagePath = dlg.m_strImagePath;
    m_nImageLeft = dlg.m_nImageLeft;
    m_nImageTop = dlg.m_nImageTop;
    m_logFont = dlg.m_logFont;
    // Called once all members are copied back, so the window is set from the complete new state.
    ApplyWindowSettings();
    // The two boxes act on the colour buttons only, and only this once.
    if (dlg.m_bSameFont)
        for (CMyColorButton* b : m_colorButtons)
            b->SetItemFont(m_logFont);
    if (dlg.m_bSameColor)
        for (CMyColorButton* b : m_colorButtons) {
            b->m_crFG = m_crButtonText;
            b->m_crBG = m_crButtonBack;
            b->SetColors(b->m_crFG, b->m_crBG);
        }
}

void CLauncherDlg::OnGridSettings()
{
    CGridSettingsDlg dlg(this);
    dlg.m_nGridWidth = m_tracker.m_nGridWidth;
    dlg.m_crGrid = m_crGrid;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // The width is also the step of the cascade in NewItemRect(), so it affects where later items
    // are placed.
    m_tracker.m_nGridWidth = dlg.m_nGridWidth;
    m_crGrid = dlg.m_crGrid;
    if (m_bDesignMode)
        update();
}

void CLauncherDlg::OnTabOrder()
{
    CTabOrderDlg dlg(this);
    // The dialog reorders its own copy of the list; the main list is replaced only on acceptance.
    dlg.m_buttons = m_colorButtons;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // For the order A, B, C each lower() goes beneath the one before, which leaves A above B above
    // C, with the movie under them all.
    m_colorButtons = dlg.m_buttons;
    // In the new order to the bottom of the sibling order, then the movie: tab order and save
    // order follow the list.
    for (CMyColorButton* b : m_colorButtons)
        b->lower();
    if (m_movieWnd)
        m_movieWnd->lower();
    // Links neighbours in pairs, A to B and then B to C. With fewer than two buttons there is
    // nothing to link.
    for (int i = 1; i < m_colorButtons.size(); ++i)
        QWidget::setTabOrder(m_colorButtons[i - 1], m_colorButtons[i]);
}

namespace {
// Shared by both kinds of button. The dialog edits copies of the rectangles, and the widgets are
// moved only after it is accepted.
template <typename Item>
void editPositions(CLauncherDlg* dlg, const QList<Item*>& items, const QString& title)
{
    CButtonPosDlg pos(dlg);
    pos.m_strTitle = title;
    // Owns the entries while the dialog holds plain pointers to them. Each is allocated on its
    // own, so its address stays the same when the vector grows.
    std::vector<std::unique_ptr<ButtonPosEntry>> owned;
    for (Item* it : items) {
        owned.push_back(std::make_unique<ButtonPosEntry>(ButtonPosEntry{it, snap::Rect::from(it->geometry())}));
        pos.m_entries.append(owned.back().get());
    }
    if (pos.DoModal() != QDialog::Accepted)
        return;
    for (const auto& e : owned) {
        if (auto* ib = qobject_cast<CMyBmpButton*>(e->item))
            ib->move(e->rect.L, e->rect.T); // its size stays the picture's
        else
            e->item->setGeometry(e->rect.toQRect());
    }
}
} // namespace

void CLauncherDlg::OnColorButtonPositions()
{
    editPositions(this, m_colorButtons, QStringLiteral("カラー ボタンの位置とサイズ"));
}

void CLauncherDlg::OnImageButtonPositions()
{
    editPositions(this, m_imageButtons, QStringLiteral("イメージ ボタンの位置"));
}

// Kept apart from the message box that shows it. Without a loaded background it gives the "none"
// text instead of a position and size.
QString CLauncherDlg::ImageInfoText() const
{
    if (m_pBackground.isNull())
        return text::kNone;
    const QSize s = GetBackgroundImageSize();
    // The path may be written with backslashes, which QFileInfo does not take as separators here;
    // after the replacement "img\bg.bmp" gives "bg.bmp". The replacement is made on a copy, so the
    // stored path keeps its spelling.
    return text::format(QStringLiteral("ファイル名: %s\n\n位置: (%ld, %ld)\n\nサイズ: (%lu, %lu)"),
                        {QFileInfo(QString(m_strImagePath).replace(u'\\', u'/')).fileName(),
                         QString::number(m_nImageLeft), QString::number(m_nImageTop),
                         QString::number(s.width()), QString::number(s.height())});
}

void CLauncherDlg::OnImageInfo()
{
    MessageBox(this, ImageInfoText(), QStringLiteral("背景イメージ情報"), QMessageBox::Information);
}

void CLauncherDlg::OnAbout()
{
    CAboutDlg dlg(this);
    dlg.DoModal();
}

} // namespace kobrite
