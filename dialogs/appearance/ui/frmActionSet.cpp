/*
 * Lets the user pick one mouse action for a trend window's chart and installs the matching action
 * maps on it. Form_Load sets the window and chart numbers before anything touches the chart,
 * because the chart is looked up through them. Choosing an option drops the old maps, updates the
 * window's ActionToolActive and adds the new maps; the depth buttons and the reset act on the
 * chart at once, with no apply step. Form_Unload takes the maps and the flag away again, on close
 * or destruction, whichever comes first.
 */
#include "dialogs/appearance/ui/frmActionSet.h"
#include "common/manual.h"

#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"
#include "dialogs/appearance/axisstyle.h"
#include "platform/chart/chart2d.h"
#include "platform/typednumber.h"
#include "platform/ui/chart/chartwidget.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Start value of the depth box and the value cmdReset_Click goes back to; the arrow buttons move
// within 0 to 100.
constexpr int kDepthAtLoad = 10;
} // namespace

frmActionSet::frmActionSet(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmActionSet"));
    // Closing also deletes the object, so a pointer to the tool must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);

    menuBar = new QMenuBar(this);
    gamen = menuBar->addMenu(QString());
    gamen_1 = gamen->addAction(QString());
    gamen_1->setCheckable(true);
    help = menuBar->addAction(QString());

    Frame1 = new QGroupBox(this);
    auto* options = new QGridLayout(Frame1);
    for (int i = 0; i < 5; ++i) {
        OPaction[size_t(i)] = new QRadioButton(Frame1);
        OPaction[size_t(i)]->setObjectName(QStringLiteral("OPaction_%1").arg(i));
        options->addWidget(OPaction[size_t(i)], i, 0);
    }
    frDepth = new QGroupBox(Frame1);
    Frame2 = new QFrame(frDepth);
    txtDepth = new QLineEdit(QString::number(kDepthAtLoad), Frame2);
    txtDepth->setAlignment(Qt::AlignRight);
    txtDepth->setFixedWidth(uikit::tw(540));
    (new QHBoxLayout(Frame2))->addWidget(txtDepth);
    Frame2->layout()->setContentsMargins(0, 0, 0, 0);
    cmdDUP = new QPushButton(frDepth);
    cmdDUP->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdDDown = new QPushButton(frDepth);
    cmdDDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    for (QPushButton* b : {cmdDUP, cmdDDown}) {
        b->setFixedSize(uikit::tw(375), uikit::tw(330));
        b->setAutoDefault(false);
    }
    auto* depth = new QHBoxLayout(frDepth);
    depth->addWidget(Frame2);
    depth->addWidget(cmdDUP);
    depth->addWidget(cmdDDown);
    options->addWidget(frDepth, 4, 1);

    Command1 = new QPushButton(this);
    cmdReset = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(cmdReset);
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    root->addWidget(Frame1);
    root->addLayout(buttons);

    // Qt emits clicked for a user's click but not for setChecked, so code that selects an option
    // must call OPaction_Click itself, as Form_Load does.
    for (int i = 0; i < 5; ++i)
        connect(OPaction[size_t(i)], &QRadioButton::clicked, this, [this, i] { OPaction_Click(i); });
    connect(cmdDUP, &QPushButton::clicked, this, [this] { cmdDUP_Click(); });
    connect(cmdDDown, &QPushButton::clicked, this, [this] { cmdDDown_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The menu flips a checkable item itself; the handler does the flipping.
    connect(gamen_1, &QAction::triggered, this, [this] {
        gamen_1->setChecked(!gamen_1->isChecked());
        gamen_1_Click();
    });
    connect(help, &QAction::triggered, this, [this] { help_Click(); });

    // The arrow pointer over the tool, whatever the trend window has set.
    for (QWidget* w : std::initializer_list<QWidget*>{this, Frame1, frDepth, txtDepth, cmdDUP, cmdReset, Command1})
        w->setMouseTracking(true);
    // cmdDDown has no mouse tracking, so merely hovering over it sends no move events; eventFilter
    // also reacts to its button press.
    for (QWidget* w : std::initializer_list<QWidget*>{this, Frame1, frDepth, txtDepth, cmdDUP, cmdReset, Command1, cmdDDown})
        w->installEventFilter(this);
    for (QRadioButton* o : OPaction) {
        o->setMouseTracking(true);
        o->installEventFilter(this);
    }

    Form_Load();
}

frmActionSet::~frmActionSet() { Form_Unload(); }

// Looks the chart up anew on each call instead of keeping a pointer, so a trend window that has
// closed gives null. Callers must test the result.
chart::Chart2D* frmActionSet::Chart() const
{
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(GroupNo);
    if (!f || !f->Chart2D1[size_t(ChartNo)])
        return nullptr;
    return &f->Chart2D1[size_t(ChartNo)]->chart();
}

void frmActionSet::Form_Load()
{
    adjustSize();
    uikit::CentreOnScreen(this);
    MainSUB::ResetMousePointer();
    Common::SetFormFont(this);
    SetActionCaptions();
    // An index other than 1 falls back to chart 0. Both numbers must be set before OPaction_Click
    // and Chart() run below, since those read them.
    ChartNo = G.ChartIndex == 1 ? 1 : 0;
    GroupNo = G.CurrentGroupNo;
    gamen_1->setChecked(false);
    OPaction[0]->setChecked(true);
    OPaction_Click(0);
    // The item was unchecked above, so this toggle checks it and the tool opens kept in front.
    gamen_1_Click();
    // On a polar chart the rotate option and its depth box are hidden, so rotation cannot be
    // chosen there.
    if (const chart::Chart2D* c = Chart(); c && c->chartType() == chart::Polar) {
        OPaction[4]->setVisible(false);
        frDepth->setVisible(false);
    }
    animation_ = std::make_unique<clsAnimation>();
    animation_->LoadAnimation(this);
    uikit::SetBackground(this, uikit::kPaleYellow);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, frDepth})
        uikit::SetBackground(w, uikit::kPaleYellow);
    for (QRadioButton* o : OPaction)
        uikit::SetBackground(o, uikit::kPaleYellow);
    // The box shows what the buttons set; it takes no typing.
    Frame2->setEnabled(false);
}

void frmActionSet::SetActionCaptions()
{
    using Common::GetLangText;
    setWindowTitle(GetLangText(21));
    Frame1->setTitle(GetLangText(21));
    // The option texts are consecutive: option 0 takes text 22 and option 4 takes text 26.
    for (int i = 0; i < 5; ++i)
        OPaction[size_t(i)]->setText(GetLangText(22 + i));
    frDepth->setTitle(GetLangText(27));
    cmdReset->setText(GetLangText(11));
    Command1->setText(GetLangText(18));
    gamen->setTitle(Common::WithMnemonic(GetLangText(19), u'S'));
    gamen_1->setText(GetLangText(20));
    help->setText(Common::WithMnemonic(GetLangText(241), u'H'));
}

// Runs from closeEvent and again from the destructor; unloaded_ makes the second call do nothing.
// Without the cleanup the chart would keep the tool's action maps and the trend window would still
// count the tool as active.
void frmActionSet::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    ClearActionMaps();
    if (GroupNo >= 1 && GroupNo <= kWindowCount)
        TrendData(GroupNo).ActionToolActive = 0;
    if (animation_)
        animation_->UnloadAnimation(this);
    animation_.reset();
}

void frmActionSet::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    e->accept();
}

void frmActionSet::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        help_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Passes the event on to the base class after resetting the pointer, so the watched widgets still
// get their mouse input.
bool frmActionSet::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove || (o == cmdDDown && e->type() == QEvent::MouseButtonPress))
        MainSUB::ResetMousePointer();
    return QWidget::eventFilter(o, e);
}

void frmActionSet::ClearActionMaps()
{
    if (chart::Chart2D* c = Chart())
        c->removeAllActionMaps();
}

void frmActionSet::EnableDepthControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{frDepth, txtDepth, cmdDUP, cmdDDown})
        w->setEnabled(on);
}

// Text that holds no number counts as 0. The clamp comes before the rounding so that the result
// fits an int; 12.5 would give 13.
int frmActionSet::DepthValue() const
{
    const std::optional<double> v = platform::ReadTypedNumber(txtDepth->text());
    return v ? int(std::lround(std::clamp(*v, -1e6, 1e6))) : 0;
}

// Reads the whole view, changes the depth and writes it back, so the other view values survive a
// depth step.
void frmActionSet::SetChartDepth()
{
    if (chart::Chart2D* c = Chart()) {
        chart::View3D v = c->view3D();
        v.depth = DepthValue();
        c->setView3D(v);
    }
}

// The old maps go first, otherwise those of the previous action would stay active beside the new
// ones. The flag is set even when the chart is gone, as it belongs to the window's data.
void frmActionSet::OPaction_Click(int index)
{
    ClearActionMaps();
    if (GroupNo >= 1 && GroupNo <= kWindowCount)
        TrendData(GroupNo).ActionToolActive = index == axisstyle::ActionNone ? 0 : -1;
    chart::Chart2D* c = Chart();
    if (c)
        for (const chart::ActionMap& m : axisstyle::ActionMapsFor(index, c->chartType() == chart::Polar))
            c->addActionMap(m.message, m.modifier, m.key, m.action);
    // Rotation starts with the depth in the box, so the chart matches the displayed number before
    // an arrow is pressed.
    if (index == axisstyle::ActionRotate)
        SetChartDepth();
    EnableDepthControls(index == axisstyle::ActionRotate);
    cmdReset->setEnabled(index >= 1 && index <= 4);
}

// Stops at 100: there the sum is 101, the box keeps 100 and the same depth is sent to the chart
// again.
void frmActionSet::cmdDUP_Click()
{
    const int v = DepthValue() + 1;
    if (v <= 100)
        txtDepth->setText(QString::number(v));
    SetChartDepth();
}

// Stops at 0 in the same way: the result of -1 is not written to the box.
void frmActionSet::cmdDDown_Click()
{
    const int v = DepthValue() - 1;
    if (v >= 0)
        txtDepth->setText(QString::number(v));
    SetChartDepth();
}

void frmActionSet::cmdReset_Click()
{
    chart::Chart2D* c = Chart();
    if (c)
        c->callAction(chart::ActReset, 0, 0);
    // The box and the chart's depth stay equal: both back at the depth the tool opens with.
    if (OPaction[4]->isChecked()) {
        txtDepth->setText(QString::number(kDepthAtLoad));
        if (c)
            c->setView3D({kDepthAtLoad, 0, 0});
    }
    raise();
}

void frmActionSet::Command1_Click() { close(); }

// Flips the check mark first and then derives the window position from the new state, so mark and
// stacking agree. Callers must not flip the mark beforehand.
void frmActionSet::gamen_1_Click()
{
    gamen_1->setChecked(!gamen_1->isChecked());
    clsCommon::SetWindowPosition(this, gamen_1->isChecked() ? -1 : -2, 0, 0, 0, 0, 3);
}

// Gives up the front position before the manual opens, then clears the check mark to match.
void frmActionSet::help_Click()
{
    etc::ClearTopMost(this);
    etc::OpenManual(Manual::ChapterOfHelpContext(HelpContext()));
    gamen_1->setChecked(false);
}
