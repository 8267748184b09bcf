/*
 * Edits the look and place of one menu item in modal dialogs that work on copies of its values.
 * The caller fills the public members, DoModal shows them through OnInitDialog, and OnOK writes
 * the controls back through a Validator, so the item itself is untouched until the caller applies
 * an accepted result. CButtonDesignDlg also keeps a live sample: a timer started in OnInitDialog
 * asks for repaints, the event filter draws the sample from the pickers and the current font, and
 * done() stops the timer.
 */
#include "launcher/ui/ItemDialogs.h"

#include "launcher/ui/LauncherDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobrite {

// The list puts centre first while the item's values put left first, hence the swap: 0 gives 1, 1
// gives 0, and 2 stays 2. Any other style counts as centre.
int CButtonDesignDlg::IndexFromStyle(int style) { return style == 0 ? 1 : style == 2 ? 2 : 0; }
// Undoes IndexFromStyle for 0 to 2. Any other index, such as the -1 of a list with nothing
// selected, gives 1, centre.
int CButtonDesignDlg::StyleFromIndex(int index) { return index == 1 ? 0 : index == 2 ? 2 : 1; }

CButtonDesignDlg::CButtonDesignDlg(QWidget* parent) : LauncherDialog(parent)
{
    setWindowTitle(QStringLiteral("カラー ボタンのデザイン"));
    auto* v = new QVBoxLayout(this);

    auto* cap = new QGroupBox(QStringLiteral("キャプション"), this);
    auto* cg = new QGridLayout(cap);
    m_editCaption = new QPlainTextEdit(cap);
    m_editCaption->setFixedHeight(60);
    cg->addWidget(new QLabel(QStringLiteral("テキスト:")), 0, 0);
    cg->addWidget(m_editCaption, 0, 1, 1, 2);
    m_staticFont = new QLabel(cap);
    m_staticFont->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* fontButton = new QPushButton(QStringLiteral("フォント設定 ..."), cap);
    connect(fontButton, &QPushButton::clicked, this, &CButtonDesignDlg::OnFont);
    cg->addWidget(new QLabel(QStringLiteral("フォント:")), 1, 0);
    cg->addWidget(m_staticFont, 1, 1);
    cg->addWidget(fontButton, 1, 2);
    m_listAlign = new QComboBox(cap);
    // The order of these entries is what IndexFromStyle and StyleFromIndex rely on; a change here
    // must be made there too.
    m_listAlign->addItems({QStringLiteral("中央揃え"), QStringLiteral("左揃え"), QStringLiteral("右揃え")});
    cg->addWidget(new QLabel(QStringLiteral("スタイル:")), 2, 0);
    cg->addWidget(m_listAlign, 2, 1);
    m_checkVCenter = new QCheckBox(QStringLiteral("上下中央配置（1行のみ）"), cap);
    cg->addWidget(m_checkVCenter, 3, 1, 1, 2);
    v->addWidget(cap);

    auto* col = new QGroupBox(QStringLiteral("色"), this);
    auto* colg = new QGridLayout(col);
    m_pickerText = new ColorPicker(col);
    m_pickerBack = new ColorPicker(col);
    colg->addWidget(new QLabel(QStringLiteral("テキスト:")), 0, 0);
    colg->addWidget(m_pickerText, 0, 1);
    colg->addWidget(new QLabel(QStringLiteral("背景:")), 1, 0);
    colg->addWidget(m_pickerBack, 1, 1);
    m_sample = new QFrame(col);
    m_sample->setMinimumSize(120, 48);
    // The sample is a plain frame with no painting code of its own for this; its paint events are
    // handled in eventFilter.
    m_sample->installEventFilter(this);
    colg->addWidget(m_sample, 0, 2, 2, 1);
    v->addWidget(col);

    // Sets the four spin box pointers through its parameters; OnInitDialog and OnOK use them
    // without a check.
    v->addWidget(PositionSizeGroup(this, m_editLeft, m_editTop, m_editWidth, m_editHeight));

    m_editHint = AddToolTipGroup(this, v);
    v->addWidget(OkCancel(this));

    // Only prepared here, and started in OnInitDialog once the controls hold the item's values.
    m_nTimer.setInterval(500);
    connect(&m_nTimer, &QTimer::timeout, this, &CButtonDesignDlg::OnTimer);
}

void CButtonDesignDlg::OnInitDialog()
{
    m_editCaption->setPlainText(m_strCaption);
    m_editHeight->setValue(m_nHeight);
    m_editHint->setText(m_strHint);
    m_editLeft->setValue(m_nLeft);
    m_editTop->setValue(m_nTop);
    m_editWidth->setValue(m_nWidth);
    // Anything outside 0 to 2 selects no entry instead of a wrong one. OnOK would then hand back
    // -1, which StyleFromIndex turns into centre.
    m_listAlign->setCurrentIndex(m_nAlign >= 0 && m_nAlign <= 2 ? m_nAlign : -1);
    m_checkVCenter->setChecked(m_bVCenter != 0);
    // A text item shares this dialog, but its tooltip field is disabled and the caller neither
    // fills nor reads m_strHint.
    if (m_bTextMode) {
        setWindowTitle(QStringLiteral("テキストのデザイン"));
        m_editHint->setEnabled(false);
    }
    SetPositionSizeRanges(m_editLeft, m_editTop, m_editWidth, m_editHeight);
    m_pickerBack->SetColor(m_crBack);
    m_pickerText->SetColor(m_crText);
    m_staticFont->setText(FontDescription(m_logFont, ScreenDpi()));
    LimitText(m_editHint, 255);
    m_nTimer.start();
}

// The chosen font goes straight into m_logFont, and the sample shows it at its next repaint. The
// size comes in tenths of a point and the label gives whole points: 120 is shown as 12pt.
void CButtonDesignDlg::OnFont()
{
    int tenths = 0;
    if (!ChooseFont(this, m_logFont, tenths))
        return;
    m_staticFont->setText(QStringLiteral("%1, %2pt").arg(m_logFont.lfFaceName).arg(tenths / 10));
}

// The colours are taken before the check, so they may already have changed when an OK is refused;
// callers must read the members only after an accepted run. Alignment and vertical centring follow
// the check. Width and height start at 1, so an item cannot be given an empty rectangle, while
// left and top may be negative.
bool CButtonDesignDlg::OnOK()
{
    m_crText = m_pickerText->GetColor();
    m_crBack = m_pickerBack->GetColor();
    Validator v;
    v.addText(m_editCaption, &m_strCaption, 255);
    v.addInt(m_editHeight, &m_nHeight, 1, 32767);
    v.addText(m_editHint, &m_strHint, 255);
    v.addInt(m_editLeft, &m_nLeft, -32768, 32767);
    v.addInt(m_editTop, &m_nTop, -32768, 32767);
    v.addInt(m_editWidth, &m_nWidth, 1, 32767);
    if (!v.run(this))
        return false;
    m_nAlign = m_listAlign->currentIndex();
    m_bVCenter = m_checkVCenter->isChecked() ? 1 : 0;
    return true;
}

// update() only queues a paint event, which then reaches eventFilter, where the drawing is done.
void CButtonDesignDlg::OnTimer()
{
    // The pickers do not tell the dialog of a change: the sample is redrawn on every tick.
    m_sample->update();
}

// QDialog comes through here for OK and Cancel alike, which makes it the one place to stop the
// timer, so that no tick follows the end of the dialog.
void CButtonDesignDlg::done(int r)
{
    m_nTimer.stop();
    LauncherDialog::done(r);
}

// Paints the sample in place of the frame's own painting; returning true keeps the event from the
// frame, which would otherwise draw over it. Colours come from the pickers and not from m_crText
// and m_crBack, so a choice is visible before OK. Events of other kinds or objects go to the base
// class.
bool CButtonDesignDlg::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_sample && e->type() == QEvent::Paint) {
        QPainter p(m_sample);
        const QRect r = m_sample->rect();
        p.setPen(Qt::black);
        // A one-pixel pen draws one pixel beyond a rectangle's width and height, so the outline is
        // shrunk by one to stay visible: a 120 by 48 sample is outlined with 119 by 47, and the
        // inner area is 118 by 46.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const QRect inner = r.adjusted(1, 1, -1, -1);
        // Read once and used for the fill below, so the recorded colour is the one really drawn.
        m_sampleBackPainted = m_pickerBack->GetColor();
        ++m_samplePaints;
        p.fillRect(inner, ColorFromRef(m_sampleBackPainted));
        p.setPen(ColorFromRef(m_pickerText->GetColor()));
        p.setFont(FontFromLogFont(m_logFont));
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Sample\nサンプル"));
        return true;
    }
    return LauncherDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------

CImageButtonDlg::CImageButtonDlg(const QString& settingsFile, QWidget* parent)
    : LauncherDialog(parent), m_settingsFile(settingsFile)
{
    setWindowTitle(QStringLiteral("イメージ ボタンのデザイン"));
    auto* v = new QVBoxLayout(this);
    auto* img = new QGroupBox(QStringLiteral("イメージ"), this);
    auto* ig = new QGridLayout(img);
    m_editPath0 = new QLineEdit(img);
    m_editPath1 = new QLineEdit(img);
    auto* b0 = new QPushButton(QStringLiteral("参照 ..."), img);
    auto* b1 = new QPushButton(QStringLiteral("参照 ..."), img);
    // One handler serves both buttons; the lambda passes which path is meant, as clicked itself
    // carries only the checked state.
    connect(b0, &QPushButton::clicked, this, [this] { OnBrowse(0); });
    connect(b1, &QPushButton::clicked, this, [this] { OnBrowse(1); });
    ig->addWidget(new QLabel(QStringLiteral("通常時:")), 0, 0, 1, 2);
    ig->addWidget(m_editPath0, 1, 0);
    ig->addWidget(b0, 1, 1);
    ig->addWidget(new QLabel(QStringLiteral("マウス ポインタが上にきた時:")), 2, 0, 1, 2);
    ig->addWidget(m_editPath1, 3, 0);
    ig->addWidget(b1, 3, 1);
    v->addWidget(img);
    auto* pos = new QGroupBox(QStringLiteral("位置"), this);
    auto* pg = new QGridLayout(pos);
    m_editLeft = new SpinEdit(pos);
    m_editTop = new SpinEdit(pos);
    AddPairRow(pg, 0, QString(), QStringLiteral("左:"), m_editLeft, QStringLiteral("上:"), m_editTop);
    v->addWidget(pos);
    m_editHint = AddToolTipGroup(this, v);
    v->addWidget(OkCancel(this));
}

// Position is all that can be set here, without width or height, so the two-argument form of the
// range call is used.
void CImageButtonDlg::OnInitDialog()
{
    m_editHint->setText(m_strHint);
    m_editPath0->setText(m_strImagePath0);
    m_editPath1->setText(m_strImagePath1);
    m_editLeft->setValue(m_nLeft);
    m_editTop->setValue(m_nTop);
    SetPositionSizeRanges(m_editLeft, m_editTop);
    LimitText(m_editHint, 255);
    LimitText(m_editPath0, 260);
    LimitText(m_editPath1, 260);
}

// 0 means the normal image, any other value the one shown under the mouse pointer. Only the edit
// field changes; the member follows in OnOK.
void CImageButtonDlg::OnBrowse(int which)
{
    QLineEdit* e = which == 0 ? m_editPath0 : m_editPath1;
    e->setText(BrowseRelative(this, m_settingsFile, e->text(),
                              QStringLiteral("画像 ファイル (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|すべてのファイル (*.*)|*.*||")));
}

// Every value of this dialog passes through the validator, so its result is the answer and nothing
// is left to copy afterwards. The text limits match those set in OnInitDialog.
bool CImageButtonDlg::OnOK()
{
    Validator v;
    v.addText(m_editHint, &m_strHint, 255);
    v.addText(m_editPath0, &m_strImagePath0, 260);
    v.addText(m_editPath1, &m_strImagePath1, 260);
    v.addInt(m_editLeft, &m_nLeft, -32768, 32767);
    v.addInt(m_editTop, &m_nTop, -32768, 32767);
    return v.run(this);
}

} // namespace kobrite
