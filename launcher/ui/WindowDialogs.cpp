/*
 * Builds the dialogs for the main window's settings and the design grid, and the about box. A
 * constructor only creates and lays out the controls. DoModal then calls OnInitDialog, which
 * copies the public fields into the controls, so a caller sets those fields between construction
 * and DoModal. In the two settings dialogs OK leads to OnOK, which copies the controls back and
 * returns false to keep the dialog open when a check fails.
 */
#include "launcher/ui/WindowDialogs.h"

#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/texts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobrite {

CMainSettingsDlg::CMainSettingsDlg(const QString& settingsFile, QWidget* parent)
    : LauncherDialog(parent), m_settingsFile(settingsFile)
{
    setWindowTitle(QStringLiteral("メイン ウィンドウの設定"));
    auto* v = new QVBoxLayout(this);
    auto* win = new QGroupBox(QStringLiteral("ウィンドウ"), this);
    // The rows share five columns, the layout AddPairRow uses: caption in 0, then label, field,
    // label, field in 1 to 4. Single fields span columns 1 to 4, or 1 to 3 where a button takes
    // column 4.
    auto* wg = new QGridLayout(win);
    m_editTitle = new QLineEdit(win);
    wg->addWidget(new QLabel(QStringLiteral("タイトル:")), 0, 0);
    wg->addWidget(m_editTitle, 0, 1, 1, 4);
    m_checkNoBar = new QCheckBox(QStringLiteral("タイトル バー・境界線なし"), win);
    m_checkMinBox = new QCheckBox(QStringLiteral("最小化ボタン"), win);
    wg->addWidget(m_checkNoBar, 1, 1, 1, 2);
    wg->addWidget(m_checkMinBox, 1, 3, 1, 2);
    m_editIcon = new QLineEdit(win);
    auto* bIcon = new QPushButton(QStringLiteral("参照 ..."), win);
    connect(bIcon, &QPushButton::clicked, this, &CMainSettingsDlg::OnBrowseIcon);
    wg->addWidget(new QLabel(QStringLiteral("アイコン:")), 2, 0);
    wg->addWidget(m_editIcon, 2, 1, 1, 3);
    wg->addWidget(bIcon, 2, 4);
    m_editWidth = new SpinEdit(win);
    m_editHeight = new SpinEdit(win);
    AddPairRow(wg, 3, QStringLiteral("サイズ:"), QStringLiteral("幅:"), m_editWidth, QStringLiteral("高さ:"), m_editHeight);
    m_staticFont = new QLabel(win);
    m_staticFont->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* bFont = new QPushButton(QStringLiteral("フォント設定 ..."), win);
    connect(bFont, &QPushButton::clicked, this, &CMainSettingsDlg::OnFont);
    m_checkSameFont = new QCheckBox(QStringLiteral("ボタンのフォントを統一する"), win);
    wg->addWidget(new QLabel(QStringLiteral("フォント:")), 4, 0);
    wg->addWidget(m_staticFont, 4, 1, 1, 3);
    wg->addWidget(bFont, 4, 4);
    wg->addWidget(m_checkSameFont, 5, 1, 1, 4);
    // The pickers hold their own colour; OnInitDialog loads it and OnOK reads it back, so picking
    // a colour changes no field of the dialog yet.
    m_pickerButtonText = new ColorPicker(win);
    m_pickerButtonBack = new ColorPicker(win);
    m_checkSameColor = new QCheckBox(QStringLiteral("ボタンの色を統一する"), win);
    AddPairRow(wg, 6, QStringLiteral("ボタン:"), QStringLiteral("テキスト:"), m_pickerButtonText, QStringLiteral("背景:"),
               m_pickerButtonBack);
    wg->addWidget(m_checkSameColor, 7, 1, 1, 4);
    v->addWidget(win);

    auto* bg = new QGroupBox(QStringLiteral("背景"), this);
    auto* bgl = new QGridLayout(bg);
    m_pickerBackground = new ColorPicker(bg);
    bgl->addWidget(new QLabel(QStringLiteral("色:")), 0, 0);
    bgl->addWidget(m_pickerBackground, 0, 1);
    m_editImage = new QLineEdit(bg);
    auto* bImage = new QPushButton(QStringLiteral("参照 ..."), bg);
    connect(bImage, &QPushButton::clicked, this, &CMainSettingsDlg::OnBrowseImage);
    bgl->addWidget(new QLabel(QStringLiteral("画像:")), 1, 0);
    bgl->addWidget(m_editImage, 1, 1, 1, 3);
    bgl->addWidget(bImage, 1, 4);
    m_editImageLeft = new SpinEdit(bg);
    m_editImageTop = new SpinEdit(bg);
    AddPairRow(bgl, 2, QStringLiteral("位置:"), QStringLiteral("左:"), m_editImageLeft, QStringLiteral("上:"), m_editImageTop);
    v->addWidget(bg);
    // The OK button reaches LauncherDialog::accept through the virtual call, and that runs OnOK
    // before the dialog may close.
    v->addWidget(OkCancel(this));
}

void CMainSettingsDlg::OnInitDialog()
{
    m_checkNoBar->setChecked(m_bNoBar != 0);
    m_editHeight->setValue(m_nHeight);
    m_editIcon->setText(m_strIconPath);
    m_editImage->setText(m_strImagePath);
    m_editImageLeft->setValue(m_nImageLeft);
    m_editImageTop->setValue(m_nImageTop);
    m_editTitle->setText(m_strTitle);
    m_editWidth->setValue(m_nWidth);
    m_checkSameFont->setChecked(m_bSameFont != 0);
    m_checkMinBox->setChecked(m_bMinBox != 0);
    m_checkSameColor->setChecked(m_bSameColor != 0);
    // These ranges bound only the arrow steps. Typed numbers are checked in OnOK, which uses the
    // same limits; keep the two in step.
    SetPositionSizeRanges(m_editImageLeft, m_editImageTop, m_editWidth, m_editHeight);
    m_pickerBackground->SetColor(m_crBackground);
    m_pickerButtonBack->SetColor(m_crButtonBack);
    m_pickerButtonText->SetColor(m_crButtonText);
    m_staticFont->setText(FontDescription(m_logFont, ScreenDpi()));
    // The limits come after the texts are set, because LimitText looks at the current text to
    // decide whether it may set one.
    LimitText(m_editIcon, 260);
    LimitText(m_editImage, 260);
    LimitText(m_editTitle, 260);
}

// The chosen font goes into m_logFont at once, not on OK, so the field counts only when the dialog
// was accepted. Cancelling the font dialog leaves field and label as they were. The label shows
// whole points: 120 tenths read as 12pt.
void CMainSettingsDlg::OnFont()
{
    int tenths = 0;
    if (ChooseFont(this, m_logFont, tenths))
        m_staticFont->setText(QStringLiteral("%1, %2pt").arg(m_logFont.lfFaceName).arg(tenths / 10));
}

// BrowseRelative returns the text passed in when the user cancels, so the result can be set
// without a check. A file inside the settings folder comes back as a relative path.
void CMainSettingsDlg::OnBrowseIcon()
{
    m_editIcon->setText(BrowseRelative(this, m_settingsFile, m_editIcon->text(),
                                       QStringLiteral("アイコン ファイル (*.ico)|*.ico|すべてのファイル (*.*)|*.*||")));
}

void CMainSettingsDlg::OnBrowseImage()
{
    // The filter is a list of name and pattern pairs split by bars, with semicolons between
    // patterns; DialogFilter turns it into Qt's form.
    m_editImage->setText(BrowseRelative(
        this, m_settingsFile, m_editImage->text(),
        QStringLiteral("画像 ファイル (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|すべてのファイル (*.*)|*.*||")));
}

// The checks run in the order they are added and stop at the first failure, and each one that
// passes stores its value at once. With height 600 and width 0, m_nHeight becomes 600, the width
// gets the range message and the dialog stays open. So the fields are a consistent set only after
// acceptance.
bool CMainSettingsDlg::OnOK()
{
    m_crBackground = m_pickerBackground->GetColor();
    m_crButtonBack = m_pickerButtonBack->GetColor();
    m_crButtonText = m_pickerButtonText->GetColor();
    Validator v;
    v.addUnsigned(m_editHeight, &m_nHeight, 1, 32767);
    v.addText(m_editIcon, &m_strIconPath, 260);
    v.addText(m_editImage, &m_strImagePath, 260);
    v.addInt(m_editImageLeft, &m_nImageLeft, -32768, 32767);
    v.addInt(m_editImageTop, &m_nImageTop, -32768, 32767);
    v.addText(m_editTitle, &m_strTitle, 260);
    v.addUnsigned(m_editWidth, &m_nWidth, 1, 32767);
    if (!v.run(this))
        return false;
    // The check boxes can't fail, so they are copied only once every check has passed. The fields
    // are ints holding 0 or 1.
    m_bNoBar = m_checkNoBar->isChecked() ? 1 : 0;
    m_bSameFont = m_checkSameFont->isChecked() ? 1 : 0;
    m_bMinBox = m_checkMinBox->isChecked() ? 1 : 0;
    m_bSameColor = m_checkSameColor->isChecked() ? 1 : 0;
    return true;
}

// ---------------------------------------------------------------------------------------------

CGridSettingsDlg::CGridSettingsDlg(QWidget* parent) : LauncherDialog(parent)
{
    setWindowTitle(QStringLiteral("グリッドの設定"));
    // Fields on the left, and the buttons stacked in a column on the right.
    auto* h = new QHBoxLayout(this);
    auto* g = new QGridLayout;
    m_editGrid = new SpinEdit(this);
    m_pickerGrid = new ColorPicker(this);
    g->addWidget(new QLabel(QStringLiteral("間隔:")), 0, 0);
    g->addWidget(m_editGrid, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("色:")), 1, 0);
    g->addWidget(m_pickerGrid, 1, 1);
    h->addLayout(g);
    h->addWidget(OkCancel(this, Qt::Vertical));
}

void CGridSettingsDlg::OnInitDialog()
{
    m_editGrid->setValue(m_nGridWidth);
    // The lower limit of 1 keeps the arrows from reaching a grid spacing of zero; OnOK refuses a
    // typed 0 too.
    m_editGrid->setSpinRange(1, 99);
    m_pickerGrid->SetColor(m_crGrid);
}

// The colour is stored before the check, so it changes even when the spacing is refused and the
// dialog stays open.
bool CGridSettingsDlg::OnOK()
{
    m_crGrid = m_pickerGrid->GetColor();
    Validator v;
    v.addInt(m_editGrid, &m_nGridWidth, 1, 99);
    return v.run(this);
}

// ---------------------------------------------------------------------------------------------

QString CAboutDlg::BuildLine()
{
    // The compiler pads a day below 10 with an extra space, which simplified() folds into one.
    // Date and time are those of compiling this source file, so rebuilding only other files
    // doesn't change the line.
    return QStringLiteral("Build: %1 @ %2").arg(QString::fromLatin1(__DATE__).simplified(),
                                                QString::fromLatin1(__TIME__));
}

CAboutDlg::CAboutDlg(QWidget* parent) : LauncherDialog(parent)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    auto* h = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(DefaultLauncherIcon().pixmap(32, 32));
    h->addWidget(icon, 0, Qt::AlignTop);
    auto* v = new QVBoxLayout;
    v->addWidget(new QLabel(text::kAppTitle, this));
    v->addWidget(new QLabel(QStringLiteral("v.1.0.0.4"), this));
    v->addWidget(new QLabel(QStringLiteral("メニュー ランチャー kobrite"), this));
    v->addWidget(new QLabel(QStringLiteral("記録計データの配布メディア用"), this));
    // Stays empty until OnInitDialog fills it as the box is run.
    m_staticBuild = new QLabel(this);
    v->addWidget(m_staticBuild);
    h->addLayout(v);
    auto* box = new QDialogButtonBox(Qt::Vertical, this);
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    h->addWidget(box, 0, Qt::AlignTop);
}

void CAboutDlg::OnInitDialog()
{
    m_staticBuild->setText(BuildLine());
}

} // namespace kobrite
