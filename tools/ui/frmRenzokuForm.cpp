/*
 * Shows a modal replay dialog over one trend window and drives a replay::ReplayEngine from its
 * buttons, menu and sliders. The constructor builds the widgets, hands the engine the two local
 * charts, copies the owner's charts into it and loads it, then takes the owner's place on the
 * screen. User input goes to the engine, whose ControlsChanged callback leads back to
 * SyncControls(), which writes the engine's Controls into the widgets. OK stores the chosen range
 * in the window's TrendWindowData. Leaving through done() runs Unload() once, which stops the
 * engine and clears G.ModalDialogOpen.
 */
#include "tools/ui/frmRenzokuForm.h"
#include "common/manual.h"

#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QActionGroup>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kHelpContext = 2013;
// At 96 dpi px() turns these into 104 and 56 pixels. The lower band goes with circular charts,
// whose second row of sliders is hidden by ShowStripControls().
constexpr int kStripBand = 1560, kCircularBand = 840; // twips of the control band

QString T(int n) { return Common::GetLangText(n); }

// Twips to pixels of the window's screen.
int px(const QWidget* w, int twips) { return int(std::nearbyint(twips * w->logicalDpiX() / 1440.0)); }

// The range has to be set before the value, because a slider clamps its value to the current
// range: with Qt's default of 0 to 99, the 100 wanted for Slider3 would become 99.
QSlider* makeSlider(QWidget* parent, int mn, int mx, int value, int tick, int large, int small)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(mn, mx);
    s->setValue(value);
    s->setTickInterval(tick);
    s->setTickPosition(QSlider::TicksBelow);
    s->setPageStep(large);
    s->setSingleStep(small);
    return s;
}

} // namespace

frmRenzokuForm::frmRenzokuForm(int groupNo, QWidget* parent) : QDialog(parent), GroupNo(groupNo)
{
    setObjectName(QStringLiteral("frmRenzokuForm"));
    // Closing only hides the dialog, so its creator still owns it afterwards and has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    G.ModalDialogOpen = -1;
    // While this is -1, Form_Resize() returns at once, so a resize during construction cannot lay
    // out widgets or charts that are not ready.
    Loading = -1;
    // The cast yields null when the slot is empty or holds another kind of window. The code below
    // then goes without a source chart and opens at 900 by 600.
    owner_ = dynamic_cast<frmScrollTime*>(MainSUB::TrendWindows[size_t(std::clamp(groupNo, 0, 10))].data());
    etc::ShowBusyWindow(-1, int16_t(GroupNo), 0, 0);

    // ---- controls (twips as designed) ----
    bar_ = new QMenuBar(this);
    body_ = new QWidget(this);
    auto place = [this](QWidget* w, int l, int t, int wd, int h) {
        w->setGeometry(px(this, l), px(this, t), px(this, wd), px(this, h));
    };
    Option1[0] = new QRadioButton(body_);
    place(Option1[0], 120, 120, 975, 375);
    Option1[1] = new QRadioButton(body_);
    place(Option1[1], 1200, 120, 975, 375);
    Command1 = new QPushButton(body_);
    place(Command1, 2280, 120, 1095, 375);
    Label1[0] = new QLabel(body_);
    place(Label1[0], 3960, 0, 1215, 255);
    Label1[1] = new QLabel(body_);
    place(Label1[1], 5160, 0, 1215, 255);
    Slider1 = makeSlider(body_, 1, 100, 10, 10, 5, 1);
    place(Slider1, 3720, 240, 2775, 375);
    lblScroll = new QLabel(body_);
    place(lblScroll, 7440, 0, 2055, 255);
    lblScrollPercent = new QLabel(QStringLiteral("10"), body_);
    // Wide enough for "100", right next to its caption; it shows the scroll-back slider's value.
    place(lblScrollPercent, 6960, 0, 450, 255);
    lblScrollPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Slider2 = makeSlider(body_, 1, 100, 10, 10, 5, 1);
    place(Slider2, 6840, 240, 2295, 375);
    lblIntervalPoints = new QLabel(body_);
    place(lblIntervalPoints, 2760, 840, 1455, 255);
    Slider3 = makeSlider(body_, 1, 500, 100, 100, 5, 1);
    place(Slider3, 2520, 1080, 2775, 375);
    lblNumPoints = new QLabel(QStringLiteral("100"), body_);
    place(lblNumPoints, 4320, 840, 855, 195);
    lblPoints = new QLabel(body_);
    place(lblPoints, 5760, 840, 1815, 255);
    Slider4 = makeSlider(body_, 1, 100, 10, 5, 1, 1);
    place(Slider4, 5400, 1080, 3735, 375);
    lblArraySize = new QLabel(QStringLiteral("1000"), body_);
    place(lblArraySize, 7800, 840, 1440, 195);
    for (int i = 0; i < 2; ++i) {
        Chart2D1[size_t(i)] = new chart::ChartWidget(i, body_);
        Chart2D1[size_t(i)]->setObjectName(QStringLiteral("Chart2D1_%1").arg(i));
    }
    BarGrpHscroll = new QScrollBar(Qt::Horizontal, body_);
    BarGrpVscroll = new QScrollBar(Qt::Vertical, body_);

    QMenu* menu = bar_->addMenu(QString());
    menu->setObjectName(QStringLiteral("Menu"));
    Start1 = menu->addAction(QString());
    end1 = menu->addAction(QString());
    menu->addSeparator();
    QMenu* mode = menu->addMenu(QString());
    mode->setObjectName(QStringLiteral("mode"));
    mode_1 = mode->addAction(QString());
    mode_1->setCheckable(true);
    mode_1->setChecked(true);
    menu->addSeparator();
    Close1 = menu->addAction(QString());
    help = bar_->addAction(QString());

    const chart::Chart2D* sourceTrend = owner_ ? &owner_->TrendChart() : nullptr;
    engine_ = std::make_unique<replay::ReplayEngine>(GroupNo, TrendData(std::clamp(GroupNo, 1, 10)),
                                                     Chart2D1[0]->chart(), Chart2D1[1]->chart(), sourceTrend);
    // Set before Load(), so that a change the engine reports while loading already reaches the
    // widgets.
    engine_->ControlsChanged = [this] { SyncControls(); };

    // ---- events ----
    connect(Option1[0], &QRadioButton::clicked, this, [this] { engine_->OptionClick(0); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { engine_->OptionClick(1); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // A menu entry does not check a radio button by itself as a click on one does, so the choice
    // is written to Controls before the same OptionClick() runs.
    connect(Start1, &QAction::triggered, this, [this] {
        engine_->Controls.StartSelected = true;
        engine_->OptionClick(0);
    });
    connect(end1, &QAction::triggered, this, [this] {
        engine_->Controls.StartSelected = false;
        engine_->OptionClick(1);
    });
    connect(mode_1, &QAction::toggled, this, [this](bool on) { engine_->Controls.LoopOn = on; });
    connect(Close1, &QAction::triggered, this, [this] {
        engine_->Stop();
        reject();
    });
    connect(help, &QAction::triggered, this, [this] {
        etc::ClearTopMost(this);
        etc::OpenManual(Manual::ChapterOfHelpContext(kHelpContext));
    });
    // Binds a slider to a member function of the engine. Values written by SyncControls() are
    // dropped while syncing_ is set, otherwise the engine's own state would come back to it as
    // user input.
    auto slider = [this](QSlider* s, void (replay::ReplayEngine::*f)(int)) {
        connect(s, &QSlider::valueChanged, this, [this, f](int v) {
            if (!syncing_)
                (engine_.get()->*f)(v);
        });
    };
    slider(Slider1, &replay::ReplayEngine::Slider1Change);
    slider(Slider2, &replay::ReplayEngine::Slider2Change);
    // Connected apart from the guarded handler, so the number beside the slider follows changes
    // made by SyncControls() too.
    connect(Slider2, &QSlider::valueChanged, this, [this](int v) { lblScrollPercent->setText(QString::number(v)); });
    slider(Slider3, &replay::ReplayEngine::Slider3Change);
    slider(Slider4, &replay::ReplayEngine::Slider4Change);
    // The scroll value v shows the stretch from v - 1 to v + 6 on the bar chart's X axis: v = 5
    // gives 4 to 11, a width of 7.
    connect(BarGrpHscroll, &QScrollBar::valueChanged, this, [this](int v) {
        chart::ChartAxis& ax = Chart2D1[1]->chart().axis(chart::AxisId::X);
        ax.setMax(v + 6);
        ax.setMin(v - 1);
    });
    // The vertical bar passes its value on to the horizontal one, so the axis is set in one place
    // and the value is clamped to the horizontal bar's range.
    connect(BarGrpVscroll, &QScrollBar::valueChanged, this, [this](int v) { BarGrpHscroll->setValue(v); });

    // ---- loading ----
    if (G.CommonObject)
        G.CommonObject->SetupFont(this);
    SetCaptions();
    engine_->CopyTrendCharts(sourceTrend, owner_ ? &owner_->BarChart() : nullptr);
    engine_->Load();
    const bool circular = engine_->Circular();
    ShowStripControls(!circular);
    if (owner_)
        CopyBarScrollBars(*owner_);
    if (owner_) {
        // Exactly over the trend window, frame on frame: move() places the frame, where
        // setGeometry() would place the inside and leave the frame a title bar lower.
        QRect g = owner_->frameGeometry();
        // The frame of an embedded window is given in its parent's coordinates, while this dialog
        // is placed in screen coordinates, so the corner is mapped first.
        if (!owner_->isWindow() && owner_->parentWidget())
            g.moveTopLeft(owner_->parentWidget()->mapToGlobal(g.topLeft()));
        resize(owner_->size());
        move(g.topLeft());
        setWindowState(owner_->windowState());
    } else {
        resize(900, 600);
    }
    DeleteChartCopy();
    etc::ShowBusyWindow(0, int16_t(GroupNo), 0, 0);
    animation_ = std::make_unique<clsAnimation>();
    animation_->LoadAnimation(this);
    // Has to come before the Form_Resize() call below, which would otherwise return without laying
    // anything out.
    Loading = 0;
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setProperty("helpContext", kHelpContext);
    SyncControls();
    Form_Resize();
}

// Covers a dialog deleted without passing through done(). After Unload() the modal flag is left
// alone, since another dialog may have set it in the meantime.
frmRenzokuForm::~frmRenzokuForm()
{
    if (engine_)
        engine_->Stop();
    if (!unloaded_)
        G.ModalDialogOpen = 0;
}

void frmRenzokuForm::SetCaptions()
{
    setWindowTitle(T(166));
    Option1[0]->setText(T(167));
    Option1[1]->setText(T(168));
    Command1->setText(T(175));
    Label1[0]->setText(T(171));
    Label1[1]->setText(T(170));
    lblScroll->setText(T(178));
    lblIntervalPoints->setText(T(177));
    lblPoints->setText(T(176));
    // The untitled menus are found by position and by object name: the first action of the bar is
    // the main menu, so a menu added before it in the constructor would take its caption.
    bar_->actions().at(0)->setText(Common::WithMnemonic(T(270), u'M'));
    Start1->setText(Common::WithMnemonic(T(167), u'S'));
    end1->setText(Common::WithMnemonic(T(168), u'E'));
    if (auto* mode = bar_->findChild<QMenu*>(QStringLiteral("mode")))
        mode->setTitle(Common::WithMnemonic(T(172), u'M'));
    mode_1->setText(T(169));
    Close1->setText(Common::WithMnemonic(T(18), u'X'));
    help->setText(Common::WithMnemonic(T(241), u'H'));
}

void frmRenzokuForm::CopyBarScrollBars(frmScrollTime& f)
{
    const std::pair<QScrollBar*, QScrollBar*> pairs[] = {{BarGrpVscroll, f.BarGrpVscroll}, {BarGrpHscroll, f.BarGrpHscroll}};
    for (auto [to, from] : pairs) {
        if (!from)
            continue;
        // Without the blocker the copied range and value would fire valueChanged and move the bar
        // chart's X axis during the copy.
        QSignalBlocker hold(to);
        to->setMaximum(from->maximum());
        to->setMinimum(from->minimum());
        to->setSingleStep(from->singleStep());
        to->setPageStep(from->pageStep());
        to->setValue(from->value());
        // isHidden() tells whether the bar was hidden explicitly. isVisible() would also be false
        // when a parent of the bar is not on the screen.
        to->setVisible(!from->isHidden());
    }
}

void frmRenzokuForm::ShowStripControls(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Slider2, lblScroll, Slider3, lblIntervalPoints, lblNumPoints,
                                                      Slider4, lblPoints, lblArraySize})
        w->setVisible(visible);
}

void frmRenzokuForm::DeleteChartCopy()
{
    // With an empty folder the path would be a bare file name, and a file of that name in the
    // current directory would be removed, so the folder is tested first.
    const QString path = G.AppFolders[4] + QStringLiteral("chart2d0.oc2");
    if (!G.AppFolders[4].isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

// Copies the engine's Controls into the widgets. setChecked() on a radio button does not emit
// clicked, so no OptionClick() results from it. The stop option is checked only if start was
// checked before, which leaves both unchecked until a first choice is made.
void frmRenzokuForm::SyncControls()
{
    const replay::ReplayControls& c = engine_->Controls;
    syncing_ = true;
    Slider1->setValue(c.Slider1);
    Slider2->setValue(c.Slider2);
    Slider3->setValue(c.Slider3);
    Slider4->setValue(c.Slider4);
    syncing_ = false;
    if (c.StartSelected)
        Option1[0]->setChecked(true);
    else if (Option1[0]->isChecked())
        Option1[1]->setChecked(true); // the replay stopped at its end
    Command1->setEnabled(c.Command1Enabled);
    lblNumPoints->setText(c.lblNumPoints);
    lblArraySize->setText(c.lblArraySize);
    lblScrollPercent->setText(QString::number(c.Slider2));
    if (mode_1->isChecked() != c.LoopOn)
        mode_1->setChecked(c.LoopOn);
}

void frmRenzokuForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

void frmRenzokuForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The charts learn their sizes only as they show: the title is placed again on them.
    QTimer::singleShot(0, this, [this] {
        if (engine_ && Loading == 0)
            engine_->PlaceTitle();
    });
}

// Puts the menu bar on top and body_ below it, then lets LayoutCharts() divide the body between
// control band and charts. The inner block ends both chart batches before PlaceTitle() runs on the
// new geometry.
void frmRenzokuForm::Form_Resize()
{
    if (Loading == -1 || !engine_)
        return;
    const int menuH = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), menuH);
    body_->setGeometry(0, menuH, width(), std::max(0, height() - menuH));
    const int sw = body_->width(), sh = body_->height();
    const int band = px(this, engine_->Circular() ? kCircularBand : kStripBand);
    const TrendWindowData& d = TrendData(std::clamp(GroupNo, 1, 10));
    chart::Chart2D& trend = Chart2D1[0]->chart();
    chart::Chart2D& bars = Chart2D1[1]->chart();
    {
        chart::ChartBatch holdTrend(trend);
        chart::ChartBatch holdBars(bars);
        const replay::ReplayLayout r = replay::LayoutCharts(sw, sh, band, d.BarPanelPosition, d.BarPanelKind);
        Chart2D1[0]->setGeometry(r.Trend);
        Chart2D1[1]->setGeometry(r.Bars);
        Chart2D1[1]->setVisible(r.BarsShown);
        if (d.BarPanelPosition != 0) {
            const QRect b = r.Bars;
            const QRect area = bars.chartAreaRect();
            // The vertical bar spans the plot between the insets: a chart 300 pixels high with
            // insets of 20 and 40 gets a bar 240 high, starting 20 below its top. The horizontal
            // bar lies on the chart's bottom edge, as wide as the chart area.
            const int top = bars.plotInset(chart::Side::Top), bottom = bars.plotInset(chart::Side::Bottom);
            const int hh = BarGrpHscroll->sizeHint().height(), vw = BarGrpVscroll->sizeHint().width();
            BarGrpHscroll->setGeometry(b.left() + area.left(), b.top() + b.height() - hh, std::max(0, area.width()), hh);
            BarGrpVscroll->setGeometry(b.left() + b.width() - vw, b.top() + top, vw, std::max(0, b.height() - (top + bottom)));
        } else {
            BarGrpHscroll->hide();
            BarGrpVscroll->hide();
        }
    }
    engine_->PlaceTitle();
}

// If the engine rejects the choice, a message appears and the dialog stays open with the stored
// range untouched. A circular chart takes a start only, so DisplayRange[1] keeps its value. The
// range is written before accept(), which ends in Unload().
void frmRenzokuForm::Command1_Click()
{
    TrendWindowData& d = TrendData(std::clamp(GroupNo, 1, 10));
    const replay::OkResult r = engine_->Ok();
    if (!r.ok) {
        Message::ShowMessageOver(this, 2, T(558), QString());
        return;
    }
    if (engine_->Circular()) {
        d.DisplayRange[0] = r.first;
    } else {
        d.DisplayRange[0] = r.first;
        d.DisplayRange[1] = r.last;
    }
    accept();
}

// Runs once, however many times the dialog is finished. A minimized owner is restored by clearing
// just that bit, which keeps a maximized state.
void frmRenzokuForm::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    engine_->Stop();
    if (animation_) {
        animation_->UnloadAnimation(this);
        animation_.reset();
    }
    if (owner_ && owner_->windowState().testFlag(Qt::WindowMinimized))
        owner_->setWindowState(owner_->windowState() & ~Qt::WindowMinimized);
    G.ModalDialogOpen = 0;
}

// accept(), reject() and the closing of the visible dialog all end here, so this is the one place
// that needs to unload. The engine is stopped and the modal flag cleared before QDialog reports
// the result.
void frmRenzokuForm::done(int r)
{
    Unload();
    QDialog::done(r);
}

namespace replay {

// The factory returns a dialog without a parent that does not delete itself on close, so the
// caller takes over its ownership.
void InstallReplayWindow()
{
    ScrollTM::ToolWindows().ReplayWindow = [](int w) -> QWidget* { return new frmRenzokuForm(w); };
}

} // namespace replay
