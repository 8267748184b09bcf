/*
 * Provides a small window kept on top in which a label is typed, given a font and colours, and
 * dragged out as a chart::DropPayload. One current tool is held in a guarded pointer; Instance
 * makes it and Loaded only looks. A toggle button switches the text box from editing to dragging,
 * where a left press leads to StartDrag, which packs the box's text and font with the two colours.
 * While the tool is open, a button of the trend windows in use is disabled, and Form_Unload
 * enables it again, whether closing or destruction comes first.
 */
#include "dialogs/appearance/ui/labelform.h"
#include "common/manual.h"

#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"
#include "common/ui/windowwork.h"
#include "platform/ui/dialogs.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A QPointer becomes null by itself when the tool is deleted, so the stored pointer cannot dangle.
QPointer<labelform>& instance()
{
    static QPointer<labelform> p;
    return p;
}

// Empty until SetDragRunner fills it; StartDrag then runs the real drag.
labelform::DragRunner& dragRunner()
{
    static labelform::DragRunner r;
    return r;
}

// Pictures of the font and text-colour buttons.
QIcon glyphIcon(const QString& glyph, const QColor& color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(size * 3 / 4);
    p.setFont(f);
    p.setPen(color);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

QIcon swatchIcon(const QColor& color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(color);
    // Leaves a clear margin of 2 pixels around the outline: with size 20 the rectangle starts at 2
    // with width 15, and its one-pixel pen ends at 17, leaving 18 and 19 free.
    p.drawRect(2, 2, size - 5, size - 5);
    return QIcon(pm);
}

} // namespace

// In drag mode the press is not passed to the line edit, so it neither moves the cursor nor starts
// a selection. In the other mode, or for other buttons, the box edits as usual.
void LabelTextBox::mousePressEvent(QMouseEvent* e)
{
    if (DragMode == 1 && e->button() == Qt::LeftButton && StartDrag) {
        StartDrag();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

// Creates the tool on first use but does not show it. After a close the pointer is already null,
// so the next call makes a new tool even if the old one still awaits deletion.
labelform* labelform::Instance()
{
    if (!instance())
        instance() = new labelform();
    return instance();
}

// Returns null when no tool is open, and never creates one.
labelform* labelform::Loaded() { return instance(); }

void labelform::SetDragRunner(DragRunner runner) { dragRunner() = std::move(runner); }

labelform::labelform() : QWidget(nullptr, Qt::Window)
{
    // The trend windows find the tool by this name (their button 10 and their print command).
    setObjectName(QStringLiteral("labelform"));
    setAttribute(Qt::WA_DeleteOnClose);

    Text1 = new LabelTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(uikit::tw(3600));
    Check1 = new QPushButton(this);
    Check1->setCheckable(true);
    Check1->setAutoDefault(false);
    const int icon = uikit::tw(300);
    Command1 = new QPushButton(this);
    Command2[0] = new QPushButton(this);
    Command4 = new QPushButton(this);
    Command4->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    for (QPushButton* b : {Command1, Command2[0], Command4}) {
        b->setFixedSize(uikit::tw(420), uikit::tw(420));
        b->setIconSize(QSize(icon, icon));
        b->setAutoDefault(false);
    }
    Command1->setIcon(glyphIcon(QStringLiteral("A"), Qt::black, icon));

    Frame1 = new QGroupBox(this);
    auto* options = new QHBoxLayout(Frame1);
    for (size_t i = 0; i < Option1.size(); ++i) {
        Option1[i] = new QRadioButton(Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        options->addWidget(Option1[i]);
    }

    auto* tools = new QHBoxLayout;
    tools->addWidget(Check1);
    tools->addStretch();
    tools->addWidget(Command1);
    tools->addWidget(Command2[0]);
    tools->addWidget(Command4);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Text1);
    root->addLayout(tools);
    root->addWidget(Frame1);

    Text1->StartDrag = [this] { StartDrag(); };
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Check1, &QPushButton::clicked, this, [this] { Check1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2[0], &QPushButton::clicked, this, [this] { Command2_Click(0); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });

    // The arrow pointer over the tool, also while a trend window shows its busy pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{this, Frame1, Check1, Command1, Command2[0], Option1[0],
                                                      Option1[1], Text1}) {
        // Without tracking, Qt sends move events only while a mouse button is down, and the filter
        // would miss plain movement.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    Form_Load();
}

labelform::~labelform() { Form_Unload(); }

void labelform::Form_Load()
{
    adjustSize();
    uikit::CentreOnScreen(this);
    MainSUB::ResetMousePointer();
    Common::SetFormFont(this);
    SetLabelCaptions();
    // Both colours must be set before Option1_Click below, which applies them to the text box and
    // the colour button.
    foreColor_ = QApplication::palette().color(QPalette::WindowText);
    backColor_ = QColor(255, 255, 255);
    Text1->DragMode = 0;
    Check1->setChecked(false);
    Option1[0]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand. The same holds for
    // Text1_Change, as an untouched box sends no change.
    Option1_Click(0);
    Text1_Change();
    MakeTopMost();
    SetCommentButtons(false);
    animation_ = std::make_unique<clsAnimation>();
    animation_->LoadAnimation(this);
    for (QWidget* w : std::initializer_list<QWidget*>{this, Frame1, Option1[0], Option1[1]})
        uikit::SetBackground(w, uikit::kPaleYellow);
}

void labelform::SetLabelCaptions()
{
    using Common::GetLangText;
    setWindowTitle(GetLangText(50));
    Frame1->setTitle(GetLangText(131));
    Option1[0]->setText(GetLangText(112));
    Option1[1]->setText(GetLangText(135));
    Check1->setText(GetLangText(162));
    Command1->setToolTip(GetLangText(191));
    Command2[0]->setToolTip(GetLangText(28));
}

void labelform::MakeTopMost() { clsCommon::SetWindowPosition(this, -1, 0, 0, 0, 0, 3); }

// Acts on windows whose GroupInUse is -1 and skips those without a trend window, command bars or
// the button. Form_Load disables the button and Form_Unload enables it.
void labelform::SetCommentButtons(bool enabled)
{
    for (int w = 1; w <= kWindowCount; ++w) {
        if (G.Windows[w].GroupInUse != -1)
            continue;
        if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(w))
            if (TrendCommandBars* bars = f->CommandBars())
                if (QAction* b = bars->Button(1, 10))
                    b->setEnabled(enabled);
    }
}

// Reached from closeEvent and again from the destructor; the flag makes the second call do
// nothing. Otherwise the late deletion of a closed tool would enable the buttons that a newly
// opened tool has just disabled.
void labelform::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    // A closed tool lingers until it is deleted: a trend window set up meanwhile must not find it.
    setObjectName(QString());
    SetCommentButtons(true);
    if (animation_)
        animation_->UnloadAnimation(this);
    animation_.reset();
    // Clears the pointer only while it still names this tool, so that a successor stays
    // registered.
    if (instance() == this)
        instance() = nullptr;
}

// Unloads at once, since the deletion requested by WA_DeleteOnClose follows later.
void labelform::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    e->accept();
}

void labelform::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Command4_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Only watches: the event is passed on, so the widgets handle their mouse moves as before.
bool labelform::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove)
        MainSUB::ResetMousePointer();
    return QWidget::eventFilter(o, e);
}

// Shows the current colours in the text box and the text colour on its button. It has to be called
// after each change of foreColor_ or backColor_.
void labelform::ApplyTextColors()
{
    QPalette pal = Text1->palette();
    pal.setColor(QPalette::Text, foreColor_);
    pal.setColor(QPalette::Base, backColor_);
    Text1->setPalette(pal);
    Command2[0]->setIcon(swatchIcon(foreColor_, Command2[0]->iconSize().width()));
}

void labelform::Text1_Change() { Check1->setEnabled(!Text1->text().isEmpty()); }

// Switches between editing (0) and dragging (1); LabelTextBox reads the mode at the next press.
void labelform::Check1_Click() { Text1->DragMode = Check1->isChecked() ? 1 : 0; }

void labelform::Command1_Click()
{
    // Starts from the box's present font and takes over family, size, italic and bold; its other
    // attributes stay as they are.
    const std::optional<QFont> f = platform::runFontDialog(this, Text1->font());
    activateWindow();
    if (!f)
        return;
    QFont font = Text1->font();
    font.setFamily(f->family());
    // Qt reports -1 for a font sized in pixels; the old size is kept then.
    if (f->pointSizeF() > 0)
        font.setPointSizeF(f->pointSizeF());
    font.setItalic(f->italic());
    font.setBold(f->bold());
    Text1->setFont(font);
}

// Index 0 changes the text colour, another index the background. A cancelled dialog leaves both as
// they were.
void labelform::Command2_Click(int index)
{
    const std::optional<QColor> c = platform::runColorDialog(this, index == 0 ? foreColor_ : backColor_);
    if (!c || !c->isValid())
        return;
    (index == 0 ? foreColor_ : backColor_) = *c;
    ApplyTextColors();
}

// The first option resets the background to white, and Payload marks the label transparent. The
// second asks for a colour; if that is cancelled, the previous background stays, but the label is
// no longer transparent.
void labelform::Option1_Click(int index)
{
    if (index == 0) {
        backColor_ = QColor(255, 255, 255);
        ApplyTextColors();
    } else {
        Command2_Click(1);
    }
}

void labelform::Command4_Click()
{
    // Gives up the place on top first, so that the tool does not cover the manual.
    etc::ClearTopMost(this);
    etc::OpenManual(Manual::ChapterOfHelpContext(HelpContext()));
}

// Collects the label as it looks in the box. The background is sent even for a transparent label,
// so the receiver has to look at the flag.
chart::DropPayload labelform::Payload() const
{
    chart::DropPayload p;
    p.text = Text1->text();
    const QFont f = Text1->font();
    p.font.name = f.family();
    // A font sized in pixels has no point size, and the payload keeps its default size.
    p.font.size = f.pointSizeF() > 0 ? f.pointSizeF() : p.font.size;
    p.font.bold = f.bold();
    p.font.italic = f.italic();
    p.foreground = foreColor_;
    p.background = backColor_;
    p.transparent = Option1[0]->isChecked();
    return p;
}

void labelform::StartDrag()
{
    // The drag runs a loop of its own: not inside another window's output.
    if (uikit::DragHeldByWork(Text1))
        return;
    auto* drag = new QDrag(Text1);
    auto* mime = new QMimeData;
    mime->setData(chart::DropPayload::mimeType(), Payload().toBytes());
    // The plain text goes along with the payload, so targets that do not know the chart format can
    // still take the words.
    mime->setText(Text1->text());
    drag->setMimeData(mime);
    drag->setPixmap(Text1->grab());
    // A runner set through SetDragRunner replaces the system drag, which would block here until
    // the drop.
    if (dragRunner())
        dragRunner()(*drag);
    else
        drag->exec(Qt::CopyAction);
    // A runner need not call exec, so the drag object is released here; deleteLater waits for the
    // event loop, when nothing on this call path uses it any more.
    drag->deleteLater();
}
