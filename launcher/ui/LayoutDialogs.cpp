/*
 * Lets the user reorder the colour buttons and edit the rectangles of many buttons in one go,
 * without touching the widgets themselves. The caller fills the public list of a dialog before
 * running it, the init step turns that list into rows, and each row carries a pointer back to its
 * object. In the position dialog, selecting a row loads its rectangle into the fields, and a
 * change in a field is written straight back to that entry. A flag shared by the loading, checking
 * and storing steps keeps the program's own changes to the fields from being taken for the user's.
 * The caller applies the results after acceptance.
 */
#include "launcher/ui/LayoutDialogs.h"

#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobrite {

namespace {
// Holds the object's pointer behind a row. Captions may be empty or alike, so the text cannot
// identify it.
constexpr int kItemRole = Qt::UserRole + 1;
} // namespace

CTabOrderDlg::CTabOrderDlg(QWidget* parent) : LauncherDialog(parent)
{
    setWindowTitle(QStringLiteral("カラー ボタンのタブ順序の設定"));
    auto* g = new QGridLayout(this);
    m_list = new QListWidget(this);
    g->addWidget(m_list, 0, 0, 3, 1);
    auto* up = new QPushButton(QStringLiteral("▲"), this);
    auto* down = new QPushButton(QStringLiteral("▼"), this);
    connect(up, &QPushButton::clicked, this, &CTabOrderDlg::OnUp);
    connect(down, &QPushButton::clicked, this, &CTabOrderDlg::OnDown);
    g->addWidget(up, 0, 1);
    // Made without a parent: the layout gives the label to the dialog when it is added.
    g->addWidget(new QLabel(QStringLiteral("上へ")), 0, 2);
    g->addWidget(down, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("下へ")), 1, 2);
    g->addWidget(OkCancel(this), 3, 0, 1, 3);
}

void CTabOrderDlg::OnInitDialog()
{
    for (CMyColorButton* b : m_buttons) {
        auto* it = new QListWidgetItem(b->text().isEmpty() ? kNoCaption : b->text(), m_list);
        it->setData(kItemRole, QVariant::fromValue<void*>(b));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

// Moves the current row by one place and does nothing at either end or without a current row. From
// A, B, C with A current, moving down takes A out, leaving B, C, and inserts it at 1, giving B, A,
// C.
void CTabOrderDlg::moveSelected(int by)
{
    const int i = m_list->currentRow();
    const int to = i + by;
    if (i < 0 || to < 0 || to >= m_list->count())
        return;
    // takeItem() hands the item to the caller, and insertItem() gives it back to the list.
    QListWidgetItem* it = m_list->takeItem(i);
    m_list->insertItem(to, it);
    // Taking the row out moved the selection elsewhere; setting it again lets repeated clicks
    // carry the same button on.
    m_list->setCurrentRow(to);
}

void CTabOrderDlg::OnUp() { moveSelected(-1); }
void CTabOrderDlg::OnDown() { moveSelected(1); }

bool CTabOrderDlg::OnOK()
{
    // The rows are now the only record of the new order, so the list is rebuilt from their
    // pointers.
    m_buttons.clear();
    for (int i = 0; i < m_list->count(); ++i)
        m_buttons.append(static_cast<CMyColorButton*>(m_list->item(i)->data(kItemRole).value<void*>()));
    return true;
}

// ---------------------------------------------------------------------------------------------

CButtonPosDlg::CButtonPosDlg(QWidget* parent) : LauncherDialog(parent)
{
    setWindowTitle(QStringLiteral("ボタンの位置とサイズ"));
    auto* g = new QGridLayout(this);
    m_list = new QListWidget(this);
    g->addWidget(m_list, 0, 0, 4, 1);
    // Builds one line of the form and hands the new widgets back through the references to member
    // pointers.
    auto row = [&](int r, const QString& label, SpinEdit*& edit, QPushButton*& all) {
        edit = new SpinEdit(this);
        all = new QPushButton(QStringLiteral("All"), this);
        g->addWidget(new QLabel(label), r, 1);
        g->addWidget(edit, r, 2);
        g->addWidget(all, r, 3);
        // Stores on each change of text, so no separate apply step is needed before another row is
        // selected.
        connect(edit->edit(), &QLineEdit::textChanged, this, [this] {
            if (!m_bExchanging)
                StoreSelected();
        });
    };
    row(0, QStringLiteral("左:"), m_editLeft, m_allLeft);
    row(1, QStringLiteral("上:"), m_editTop, m_allTop);
    row(2, QStringLiteral("幅:"), m_editWidth, m_allWidth);
    row(3, QStringLiteral("高さ:"), m_editHeight, m_allHeight);
    connect(m_allLeft, &QPushButton::clicked, this, &CButtonPosDlg::OnAllLeft);
    connect(m_allTop, &QPushButton::clicked, this, &CButtonPosDlg::OnAllTop);
    connect(m_allWidth, &QPushButton::clicked, this, &CButtonPosDlg::OnAllWidth);
    connect(m_allHeight, &QPushButton::clicked, this, &CButtonPosDlg::OnAllHeight);
    auto* note = new QLabel(QStringLiteral("All ボタンを押すと全てのボタンが同じ値になります。"), this);
    note->setAlignment(Qt::AlignCenter);
    g->addWidget(note, 4, 0, 1, 4);
    g->addWidget(OkCancel(this), 5, 0, 1, 4);
    connect(m_list, &QListWidget::currentRowChanged, this, &CButtonPosDlg::LoadSelected);
}

void CButtonPosDlg::OnInitDialog()
{
    setWindowTitle(m_strTitle);
    m_editLeft->setSpinRange(-32768, 32767);
    m_editTop->setSpinRange(-32768, 32767);
    m_editWidth->setSpinRange(1, 32767);
    m_editHeight->setSpinRange(1, 32767);
    m_bExchanging = true;
    for (ButtonPosEntry* e : m_entries) {
        QString text;
        if (auto* b = qobject_cast<CMyColorButton*>(e->item)) {
            text = b->text();
        } else if (auto* ib = qobject_cast<CMyBmpButton*>(e->item)) {
            text = ib->m_szImagePath[0];
            // An image button takes the size of its picture.
            for (QWidget* w : {static_cast<QWidget*>(m_editWidth), static_cast<QWidget*>(m_editHeight),
                               static_cast<QWidget*>(m_allWidth), static_cast<QWidget*>(m_allHeight)})
                w->setEnabled(false);
        }
        auto* it = new QListWidgetItem(text.isEmpty() ? kNoCaption : text, m_list);
        it->setData(kItemRole, QVariant::fromValue<void*>(e));
    }
    m_bExchanging = false;
    if (!m_entries.isEmpty()) {
        m_list->setCurrentRow(0);
        // Loads directly as well, because currentRowChanged is not sent if row 0 was already
        // current.
        LoadSelected();
        return;
    }
    // With no entries there is nothing to edit, but the dialog can still be accepted.
    for (QWidget* w : {static_cast<QWidget*>(m_editLeft), static_cast<QWidget*>(m_editTop),
                       static_cast<QWidget*>(m_editWidth), static_cast<QWidget*>(m_editHeight),
                       static_cast<QWidget*>(m_allLeft), static_cast<QWidget*>(m_allTop),
                       static_cast<QWidget*>(m_allWidth), static_cast<QWidget*>(m_allHeight)})
        w->setEnabled(false);
}

// Turns the entry's edges into position and size: L = 40 and R = 140 show as left 40, width 100.
void CButtonPosDlg::LoadSelected()
{
    QListWidgetItem* it = m_list->currentItem();
    if (!it)
        return;
    const auto* e = static_cast<ButtonPosEntry*>(it->data(kItemRole).value<void*>());
    m_nLeft = e->rect.L;
    m_nTop = e->rect.T;
    m_nWidth = e->rect.R - e->rect.L;
    m_nHeight = e->rect.B - e->rect.T;
    // Without the flag, the first changed field would call StoreSelected() while the others still
    // show the previous row, and that row's values would overwrite this entry.
    m_bExchanging = true;
    m_editHeight->setValue(m_nHeight);
    m_editLeft->setValue(m_nLeft);
    m_editTop->setValue(m_nTop);
    m_editWidth->setValue(m_nWidth);
    m_bExchanging = false;
}

bool CButtonPosDlg::ReadFields()
{
    if (m_entries.isEmpty())
        return true; // nothing to edit: the fields stay empty and unread
    Validator v;
    // These limits match the spin ranges set in OnInitDialog(); change both together.
    v.addInt(m_editHeight, &m_nHeight, 1, 32767);
    v.addInt(m_editLeft, &m_nLeft, -32768, 32767);
    v.addInt(m_editTop, &m_nTop, -32768, 32767);
    v.addInt(m_editWidth, &m_nWidth, 1, 32767);
    m_bExchanging = true; // the message box must not bring the next keystroke back here
    const bool ok = v.run(this);
    m_bExchanging = false;
    return ok;
}

void CButtonPosDlg::StoreSelected()
{
    QListWidgetItem* it = m_list->currentItem();
    if (!it)
        return;
    ReadFields();
    auto* e = static_cast<ButtonPosEntry*>(it->data(kItemRole).value<void*>());
    // The far edges are worked out from the size: left 20, top 5, width 100 and height 25 give
    // {20, 5, 120, 30}.
    e->rect = {m_nLeft, m_nTop, m_nLeft + m_nWidth, m_nTop + m_nHeight};
}

void CButtonPosDlg::OnAllLeft()
{
    ReadFields();
    for (ButtonPosEntry* e : m_entries) {
        // The right edge moves first, while the old left is still known. With L = 10, R = 110 and
        // a new left of 30, R becomes 130 and the width stays 100; setting L first would make the
        // shift zero.
        e->rect.R += m_nLeft - e->rect.L;
        e->rect.L = m_nLeft;
    }
}

void CButtonPosDlg::OnAllTop()
{
    ReadFields();
    for (ButtonPosEntry* e : m_entries) {
        // As with the left edge, the bottom is shifted before the top is replaced, so the height
        // is kept.
        e->rect.B += m_nTop - e->rect.T;
        e->rect.T = m_nTop;
    }
}

void CButtonPosDlg::OnAllWidth()
{
    ReadFields();
    // The left edge stays and the right one follows, so buttons keep their places and change only
    // in size.
    for (ButtonPosEntry* e : m_entries)
        e->rect.R = e->rect.L + m_nWidth;
}

void CButtonPosDlg::OnAllHeight()
{
    ReadFields();
    for (ButtonPosEntry* e : m_entries)
        e->rect.B = e->rect.T + m_nHeight;
}

bool CButtonPosDlg::OnOK()
{
    if (m_entries.isEmpty())
        return true;
    // The entries were already updated as the fields changed, so this only decides whether the
    // present input passes.
    return ReadFields();
}

} // namespace kobrite
