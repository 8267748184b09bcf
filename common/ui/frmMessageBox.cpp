#include "common/ui/frmMessageBox.h"

#include "platform/filenames.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "common/MessageSwitch.h"
#include "common/language.h"
#include "common/ui/uikit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBackColour(0xFF, 0xFF, 0xE1);
// Button colours in index order: light red, cyan, light green.
const char* const kButtonColours[3] = {"#FFC0C0", "#00FFFF", "#C0FFC0"};

// Half of a difference: rounded to whole twips (halves to even), then halved toward zero.
int Half(double diff) { return int(std::nearbyint(diff)) / 2; }

QFont UiFont()
{
    QFont f(UIFontName);
    f.setPointSizeF(11.25);
    return f;
}

struct ButtonSet {
    int captions[3];
    int codes[3];
    int count;
    int cancel; // answer of a box closed without a button
};
// Captions are language texts; codes the standard results (1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No).
const ButtonSet kSets[6] = {
    {{46, 0, 0}, {1, 0, 0}, 1, 1},
    {{46, 47, 0}, {1, 2, 0}, 2, 2},
    {{263, 264, 265}, {3, 4, 5}, 3, 3},
    {{266, 267, 47}, {6, 7, 2}, 3, 2},
    {{266, 267, 0}, {6, 7, 0}, 2, 7},
    {{264, 47, 0}, {4, 2, 0}, 2, 2},
};

} // namespace

frmMessageBox::frmMessageBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMessageBox"));
    // Form_Load: the interface font, topmost, the background colour, the check box hidden.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFont(UiFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackColour);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    const QStyle::StandardPixmap icons[4] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
                                             QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation};
    for (int i = 0; i < 4; ++i) {
        auto* img = new QLabel(this);
        img->setObjectName(QStringLiteral("imgIcon%1").arg(i));
        img->setPixmap(style()->standardIcon(icons[i], nullptr, this).pixmap(32, 32));
        img->resize(32, 32);
        img->hide();
        imgIcon_[size_t(i)] = img;
    }
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmdCommand%1").arg(i));
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid #707070;"
                                        " border-radius: 3px; }"
                                        "QPushButton:default, QPushButton:focus { border: 2px solid #202060; }"
                                        "QPushButton:pressed { background-color: #D0D0D0; }")
                             .arg(QLatin1String(kButtonColours[i])));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdCommand_Click(i); });
        cmdCommand_[size_t(i)] = b;
    }
    lblMessage_ = new QLabel(this);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setTextFormat(Qt::PlainText);
    lblMessage_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessage_->setWordWrap(false);
    lblMessage_->setAttribute(Qt::WA_TranslucentBackground);
    check1_ = new QCheckBox(this);
    check1_->setObjectName(QStringLiteral("Check1"));
    // Buttons fill with the Button role; the box has the window's colour.
    check1_->setBackgroundRole(QPalette::Window);
    check1_->setAutoFillBackground(true);
    check1_->hide();
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) { Check1_Click(on); });
    // Tab order: the three buttons, the label, the check box.
    setTabOrder(cmdCommand_[0], cmdCommand_[1]);
    setTabOrder(cmdCommand_[1], cmdCommand_[2]);
    setTabOrder(cmdCommand_[2], check1_);

    resize(px(kDesignWidth), px(kDesignHeight));
}

int frmMessageBox::px(int twips) const { return platform::twipsToPixels(twips, logicalDpiX()); }
int frmMessageBox::tw(int pixels) const { return platform::pixelsToTwips(pixels, logicalDpiX()); }

void frmMessageBox::ShowOptOutBox()
{
    check1_->show();
    heightTw_ = kOptOutHeight;
}

int frmMessageBox::VisibleIcon() const
{
    for (int i = 0; i < 4; ++i)
        if (!imgIcon_[size_t(i)]->isHidden())
            return i;
    return -1;
}

void frmMessageBox::Layout(const QString& prompt, int style, const QString& title)
{
    for (auto* img : imgIcon_)
        img->move(px(kIconLeft), px(kIconTop));
    check1_->setText(Common::GetLangText(580));

    if (style & DefButton2) {
        defaultButton_ = 1;
        style &= ~DefButton2;
    } else if (style & DefButton3) {
        defaultButton_ = 2;
        style &= ~DefButton3;
    } else {
        defaultButton_ = 0;
    }

    int icon = -1;
    if (style & IconInformation) {
        icon = 3;
        style &= ~IconInformation;
    } else if ((style & IconExclamation) == IconExclamation) {
        icon = 2;
        style &= ~IconExclamation;
    } else if (style & IconQuestion) {
        icon = 1;
        style &= ~IconQuestion;
    } else if (style & IconCritical) {
        icon = 0;
        style &= ~IconCritical;
    }
    for (int i = 0; i < 4; ++i)
        imgIcon_[size_t(i)]->setVisible(i == icon);

    const int setNo = style % 6 > 0 ? style % 6 : 0;
    const ButtonSet& set = kSets[setNo];
    buttonCount_ = set.count;
    cancelCode_ = set.cancel;
    for (int i = 0; i < 3; ++i) {
        codes_[size_t(i)] = set.codes[i];
        auto* b = cmdCommand_[size_t(i)];
        b->setText(set.captions[i] ? Common::GetLangText(set.captions[i]) : QString());
        b->setVisible(i < set.count);
        b->setDefault(i == defaultButton_);
    }

    setWindowTitle(!title.isEmpty() ? title : uikit::ProgramCaption());

    // The label sizes itself to its lines; its left edge follows the icon. A file the program
    // reaches through a link of its own (a name that is not UTF-8) is named by the user's name.
    QString text = platform::WithUsersFileNames(prompt);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblMessage_->setText(text);
    const QFontMetrics fm(lblMessage_->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    int wPx = 0;
    for (const auto& l : lines)
        wPx = std::max(wPx, fm.horizontalAdvance(l));
    // The label's own layout can need more than the line spacing a line (a font's leading and
    // fallback fonts, a Japanese line among Latin ones): its size hint keeps the last line whole.
    const int hPx = std::max(int(lines.size()) * fm.lineSpacing(), lblMessage_->sizeHint().height());
    wPx = std::max(wPx, lblMessage_->sizeHint().width());
    labelWidthTw_ = tw(wPx);
    const int labelLeft = kIconLeft + 1000;
    lblMessage_->setGeometry(px(labelLeft), px(kLabelTop), wPx, hPx);

    widthTw_ = kDesignWidth;
    if (labelLeft + labelWidthTw_ + 1000 > widthTw_)
        widthTw_ = labelWidthTw_ + labelLeft + 1000;
    if (buttonCount_ * kButtonWidth + 1000 > widthTw_)
        widthTw_ = buttonCount_ * kButtonWidth + 1000;
    // The title shows whole in the title bar: the window manager's font, which the box's font
    // in bold stands for, with room for the buttons beside it.
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const int titleTw = tw(titleMetrics.horizontalAdvance(windowTitle()) + 6 * (titleMetrics.height() + 8));
    widthTw_ = std::max(widthTw_, titleTw);

    const int W = widthTw_, B = kButtonWidth;
    buttonLeftTw_ = {0, 0, 0};
    switch (buttonCount_) {
    case 1:
        buttonLeftTw_[0] = Half(W - B);
        break;
    case 2:
        buttonLeftTw_[0] = Half(W - (2 * B + 300));
        buttonLeftTw_[1] = buttonLeftTw_[0] + 1800;
        break;
    default:
        buttonLeftTw_[0] = Half(W - (3 * B + 150));
        buttonLeftTw_[1] = buttonLeftTw_[0] + 1600;
        buttonLeftTw_[2] = buttonLeftTw_[1] + 1600;
        break;
    }
    // A text of more lines than the design holds pushes the buttons, the check box and the
    // bottom edge down, so that nothing runs under the buttons.
    const int shift = std::max(0, kLabelTop + tw(hPx) + kLabelGap - kButtonTop);
    for (int i = 0; i < 3; ++i)
        cmdCommand_[size_t(i)]->setGeometry(px(buttonLeftTw_[size_t(i)]), px(kButtonTop + shift), px(B),
                                            px(kButtonHeight));
    check1_->setGeometry(px(1980), px(1800 + shift), px(3675), px(435));
    heightTw_ = (check1_->isHidden() ? kDesignHeight : kOptOutHeight) + shift;

    setFixedSize(px(widthTw_), px(heightTw_));
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.left() + Half(g.width() - width()), g.top() + Half(g.height() - height()));
    }
}

int frmMessageBox::MsgBox(const QString& prompt, int style, const QString& title)
{
    Layout(prompt, style, title);
    activateWindow();
    // The window the box stands on may close while it is open, and the box with it.
    const int cancel = cancelCode_;
    const QPointer<frmMessageBox> self(this);
    platform::execModal(*this);
    if (!self)
        return cancel;
    if (pressedButton_ < 0)
        return cancelCode_;
    return codes_[size_t(pressedButton_)];
}

void frmMessageBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per box: the default button takes the keyboard focus.
    if (!focused_ && cmdCommand_[size_t(defaultButton_)]->isVisible()) {
        cmdCommand_[size_t(defaultButton_)]->setFocus(Qt::OtherFocusReason);
        focused_ = true;
    }
    raise();
    activateWindow();
}

void frmMessageBox::keyPressEvent(QKeyEvent* e)
{
    // No button is a cancel button: Escape does nothing, unless the asker lets it cancel.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        if (escapeCancels_ && e->modifiers() == Qt::NoModifier)
            reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmMessageBox::reject()
{
    // Closed without a button (by the window manager): the set's cancel answer.
    pressedButton_ = -1;
    QDialog::reject();
}

void frmMessageBox::cmdCommand_Click(int index)
{
    pressedButton_ = index;
    done(QDialog::Accepted);
}

void frmMessageBox::Check1_Click(bool checked)
{
    // Written at the click, so clicking twice leaves the last state.
    Message::StoreMsgShow(checked ? 1 : 0);
}
