/*
 * Edits the launch settings of one button in two modal dialogs that exchange plain member values
 * with their caller. The caller sets the members after construction and runs DoModal; OnInitDialog
 * copies them into the controls and OnOK copies the controls back, so the members are worth
 * reading only after an accepted run. CCommandDlg has no control for the verb: it hands m_strVerb
 * to CAdvancedCommandDlg and takes it back on OK. The second dialog can also look up the actions
 * of the program that opens an extension, which informs the user and never fills in the verb.
 */
#include "launcher/ui/CommandDialogs.h"

#include "launcher/core/xdgassoc.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kobrite {

namespace {
// Item data role under which FindVerbs keeps an action's command line beside its visible name;
// OnSelectVerb reads it back. Roles from Qt::UserRole up are free for the program, so it does not
// collide with the item's text.
constexpr int kCommandRole = Qt::UserRole + 1;
} // namespace

// Only builds the controls and leaves them without values, because the caller sets the public
// members after this returns. The settings file is kept for OnBrowse.
CCommandDlg::CCommandDlg(const QString& settingsFile, QWidget* parent)
    : LauncherDialog(parent), m_settingsFile(settingsFile)
{
    setWindowTitle(QStringLiteral("コマンドの設定"));
    auto* v = new QVBoxLayout(this);
    auto* cmd = new QGroupBox(QStringLiteral("起動コマンド あるいは ファイル"), this);
    auto* cg = new QGridLayout(cmd);
    m_editCommand = new QLineEdit(cmd);
    auto* browse = new QPushButton(QStringLiteral("参照 ..."), cmd);
    connect(browse, &QPushButton::clicked, this, &CCommandDlg::OnBrowse);
    cg->addWidget(m_editCommand, 0, 0, 1, 2);
    cg->addWidget(browse, 0, 2);
    m_editParameter = new QLineEdit(cmd);
    cg->addWidget(new QLabel(QStringLiteral("引数:")), 1, 0);
    cg->addWidget(m_editParameter, 1, 1, 1, 2);
    auto* adv = new QPushButton(QStringLiteral("高度な設定 ..."), cmd);
    connect(adv, &QPushButton::clicked, this, &CCommandDlg::OnAdvanced);
    cg->addWidget(adv, 2, 2);
    v->addWidget(cmd);

    auto* show = new QGroupBox(QStringLiteral("起動時の表示状態"), this);
    auto* sg = new QHBoxLayout(show);
    m_showGroup = new QButtonGroup(this);
    m_showGroup->setExclusive(false); // a value outside 0..2 shows no radio button chosen
    const QString names[3] = {QStringLiteral("通常"), QStringLiteral("最大化"), QStringLiteral("最小化")};
    for (int i = 0; i < 3; ++i) {
        m_radioShow[i] = new QRadioButton(names[i], show);
        m_radioShow[i]->setAutoExclusive(false);
        m_showGroup->addButton(m_radioShow[i], i);
        sg->addWidget(m_radioShow[i]);
        // Neither the group nor the buttons are exclusive, so this handler keeps at most one
        // chosen: switching on 2 switches off 0 and 1. Their own toggled(false) signals come back
        // here and do nothing, which ends the chain. A click on the chosen button clears it and
        // leaves none chosen.
        connect(m_radioShow[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                for (int j = 0; j < 3; ++j)
                    if (j != i)
                        m_radioShow[j]->setChecked(false);
        });
    }
    v->addWidget(show);

    auto* opt = new QGroupBox(QStringLiteral("オプション"), this);
    auto* og = new QGridLayout(opt);
    m_checkExit = new QCheckBox(QStringLiteral("コマンド実行後に kobrite を終了"), opt);
    m_checkMsgShow = new QCheckBox(QStringLiteral("コマンド実行前にメッセージを表示"), opt);
    m_editMsgText = new QLineEdit(opt);
    og->addWidget(m_checkExit, 0, 0, 1, 2);
    og->addWidget(m_checkMsgShow, 1, 0, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("メッセージ:")), 2, 0);
    og->addWidget(m_editMsgText, 2, 1);
    v->addWidget(opt);
    v->addWidget(OkCancel(this));
}

void CCommandDlg::OnInitDialog()
{
    m_checkExit->setChecked(m_bExit != 0);
    m_checkMsgShow->setChecked(m_bMsgShow != 0);
    m_editCommand->setText(m_strCommand);
    m_editMsgText->setText(m_strMsgText);
    m_editParameter->setText(m_strParameter);
    // An m_nShow of 1 checks the second button; a value such as 5 matches none and leaves all
    // three clear, which OnOK then stores as -1.
    for (int i = 0; i < 3; ++i)
        m_radioShow[i]->setChecked(i == m_nShow);
    // The limits must agree with those OnOK gives the validator: 260 for the command, 255 for the
    // message and the parameters.
    LimitText(m_editCommand, 260);
    LimitText(m_editMsgText, 255);
    LimitText(m_editParameter, 255);
}

// The texts are checked first and the check boxes and radio buttons read only once they pass, so a
// refused OK leaves m_bExit, m_bMsgShow and m_nShow as they were.
bool CCommandDlg::OnOK()
{
    Validator v;
    v.addText(m_editCommand, &m_strCommand, 260);
    v.addText(m_editMsgText, &m_strMsgText, 255);
    v.addText(m_editParameter, &m_strParameter, 255);
    if (!v.run(this))
        return false;
    m_bExit = m_checkExit->isChecked() ? 1 : 0;
    m_bMsgShow = m_checkMsgShow->isChecked() ? 1 : 0;
    // Set before the loop so that "none chosen" has a value of its own: with the third button
    // checked the loop ends with 2, with none it leaves -1.
    m_nShow = -1; // no radio button chosen
    for (int i = 0; i < 3; ++i)
        if (m_radioShow[i]->isChecked())
            m_nShow = i;
    return true;
}

void CCommandDlg::OnBrowse()
{
    // Changes only the edit field; m_strCommand keeps its value until OnOK, so a choice made here
    // is dropped when the dialog is cancelled.
    m_editCommand->setText(BrowseRelative(this, m_settingsFile, m_editCommand->text(),
                                          QStringLiteral("すべてのファイル (*.*)|*.*||")));
}

// An accepted verb goes straight into m_strVerb, before this dialog is itself accepted. Cancelling
// this dialog still discards it, because the item menus copy the members back only after OK.
// Nothing but the verb is passed on, so the look-up starts with an empty extension each time.
void CCommandDlg::OnAdvanced()
{
    CAdvancedCommandDlg adv(this);
    adv.m_strVerb = m_strVerb;
    if (adv.DoModal() == QDialog::Accepted)
        m_strVerb = adv.m_strVerb;
}

// ---------------------------------------------------------------------------------------------

CAdvancedCommandDlg::CAdvancedCommandDlg(QWidget* parent) : LauncherDialog(parent)
{
    setWindowTitle(QStringLiteral("高度な設定"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* verb = new QGroupBox(QStringLiteral("操作"), this);
    auto* vg = new QGridLayout(verb);
    m_editVerb = new QLineEdit(verb);
    vg->addWidget(new QLabel(QStringLiteral("操作:")), 0, 0);
    vg->addWidget(m_editVerb, 0, 1);
    auto* note = new QLabel(QStringLiteral("通常は、edit, explore, open, print, properties の中から指定して下さい。"
                                           "よく分からない場合は指定しないで下さい。"), verb);
    note->setWordWrap(true);
    vg->addWidget(note, 1, 0, 1, 2);
    top->addWidget(verb, 1);
    top->addWidget(OkCancel(this, Qt::Vertical), 0, Qt::AlignTop);
    v->addLayout(top);

    auto* look = new QGroupBox(QStringLiteral("拡張子の実行可能な操作の調査ツール"), this);
    auto* lg = new QGridLayout(look);
    m_editExtension = new QLineEdit(look);
    auto* find = new QPushButton(QStringLiteral("調査"), look);
    connect(find, &QPushButton::clicked, this, &CAdvancedCommandDlg::FindVerbs);
    lg->addWidget(new QLabel(QStringLiteral("拡張子:")), 0, 0);
    lg->addWidget(m_editExtension, 0, 1);
    lg->addWidget(find, 0, 2);
    m_staticDefault = new QLabel(look);
    lg->addWidget(m_staticDefault, 1, 0, 1, 3);
    m_listVerbs = new QListWidget(look);
    // Keeps the rows in the order they are added, with "open" ahead of the entry's other actions.
    m_listVerbs->setSortingEnabled(false);
    connect(m_listVerbs, &QListWidget::currentRowChanged, this, &CAdvancedCommandDlg::OnSelectVerb);
    lg->addWidget(new QLabel(QStringLiteral("可能な操作:")), 2, 0, 1, 3);
    lg->addWidget(m_listVerbs, 3, 0, 1, 3);
    m_editValue = new QPlainTextEdit(look);
    m_editValue->setReadOnly(true);
    // A command line stays on one line and is scrolled sideways, which suits the low fixed height
    // of the box.
    m_editValue->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editValue->setFixedHeight(48);
    lg->addWidget(new QLabel(QStringLiteral("値:")), 4, 0, 1, 3);
    lg->addWidget(m_editValue, 5, 0, 1, 3);
    auto* note2 = new QLabel(QStringLiteral("表示された操作があらゆる環境で有効であるとは限りません。配布が前提であるなら、"
                                            "配布する環境で有効な操作であるかどうかを充分に調査する必要があります。"), look);
    note2->setWordWrap(true);
    lg->addWidget(note2, 6, 0, 1, 3);
    v->addWidget(look);
}

void CAdvancedCommandDlg::OnInitDialog()
{
    m_staticDefault->setText(m_strDefaultVerb);
    m_editExtension->setText(m_strExtension);
    m_editVerb->setText(m_strVerb);
}

// Takes every text as typed, with no validator: an empty verb is accepted, as the note in the
// dialog advises for users who are unsure.
bool CAdvancedCommandDlg::OnOK()
{
    m_strDefaultVerb = m_staticDefault->text();
    m_strExtension = m_editExtension->text();
    m_strVerb = m_editVerb->text();
    return true;
}

// Drops the stored command lines but leaves the rows in the list; an item without this data shows
// an empty value in OnSelectVerb.
void CAdvancedCommandDlg::FreeVerbCommands()
{
    for (int i = 0; i < m_listVerbs->count(); ++i)
        m_listVerbs->item(i)->setData(kCommandRole, QVariant());
}

// Goes from extension to MIME type to default program, then lists that program's actions. The old
// results are cleared before the look-up, so a failed one ends with an empty list and a message.
// An empty extension returns earlier and leaves the list alone. Writing m_strVerb here does not
// commit it: OnAdvanced copies it only when the dialog is accepted.
void CAdvancedCommandDlg::FindVerbs()
{
    m_strExtension = m_editExtension->text();
    m_strVerb = m_editVerb->text();
    if (m_strExtension.isEmpty())
        return;
    // MimeTypeForExtension expects the leading dot, since it puts "x" before the extension to form
    // a file name: "txt" becomes ".txt" and is looked up as "x.txt", while ".txt" is passed on
    // unchanged.
    QString ext = m_strExtension;
    if (!ext.startsWith(u'.'))
        ext.prepend(u'.');
    FreeVerbCommands();
    // Clearing the list can change the current row and so call OnSelectVerb, which copes with
    // having no current item; the value box is emptied after that.
    m_listVerbs->clear();
    m_editValue->clear();
    // Only reads the desktop's MIME database and its program entries.
    const QString mime = MimeTypeForExtension(ext);
    if (mime.isEmpty()) {
        MessageBox(this, text::InUiLanguage(text::kNoFileType), ext, QMessageBox::NoIcon, QMessageBox::Ok);
        return;
    }
    const DesktopEntryInfo app = DefaultApplicationFor(mime);
    if (app.id.isEmpty()) {
        MessageBox(this, text::InUiLanguage(text::kNoProgram), ext, QMessageBox::NoIcon, QMessageBox::Ok);
        return;
    }
    m_strDefaultVerb = QStringLiteral("(標準): open");
    // Giving the list as parent appends the item and makes the list its owner, so clear() deletes
    // it. An action with no command line is still listed, only without data.
    for (const DesktopAction& a : app.actions) {
        auto* item = new QListWidgetItem(a.name, m_listVerbs);
        if (!a.exec.isEmpty())
            item->setData(kCommandRole, a.exec);
    }
    // The field gets the extension back in the dotted form that was looked up, only after a
    // program was found; after a failure it still shows what the user typed.
    m_strExtension = ext;
    m_editExtension->setText(m_strExtension);
    m_staticDefault->setText(m_strDefaultVerb);
}

// Runs when the current row changes, also to no row at all. No item and an item without a command
// both give an empty text, as an unset QVariant converts to an empty string.
void CAdvancedCommandDlg::OnSelectVerb()
{
    QListWidgetItem* item = m_listVerbs->currentItem();
    m_editValue->setPlainText(item ? item->data(kCommandRole).toString() : QString());
}

} // namespace kobrite
