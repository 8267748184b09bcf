/*
 * Lets the user search the records of one trend window and jump to a hit. The condition grid picks
 * a kind of search, and ChooseKind() and SetSpanKind() rearrange the options, inputs and combo box
 * to suit it. RunSearch() gathers the widgets into search::Conditions, searches through a
 * WindowSearchSource while holding the trend window, and shows either the hit list or a message.
 * Selecting a hit calls ShowHit(), which moves the trend window's marker and scroll bar. The trend
 * window is looked up again for each use, and source_ and result_ stay alive because the hit list
 * is built on them.
 */
#include "tools/ui/frmSearch.h"

#include "common/ui/messagebox.h"
#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/datetimegrid.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/screenfit.h"
#include "common/ui/uikit.h"
#include "common/ui/windows.h"
#include "platform/seams.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "tools/ui/hitlistmodel.h"
#include "tools/ui/windowsearchsource.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <cmath>
#include <initializer_list>

namespace {

QString T(int n) { return Common::GetLangText(n); }

// Window heights in twips, menu bar included, without and with the hit list.
constexpr int kHeightIdle = 2700, kHeightHits = 5800;

} // namespace

frmSearch::frmSearch(int groupNo, QWidget* parent) : QWidget(parent, Qt::Window), GroupNo(groupNo)
{
    // A list window opens wholly on the screen, wherever the desktop puts it.
    etc::KeepOnScreenWhenShown(this);
    // Closing destroys the window, which is why RunSearch() checks that it still exists after
    // letting events run.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    bar_ = new QMenuBar(this);
    QMenuBar* bar = bar_;
    // Placed below the menu bar, whatever height the bar takes with its captions and font.
    body_ = new QWidget(this);
    body_->setMouseTracking(true);
    body_->show(); // shown with the window; the tests ask isVisibleTo() before that
    QMenu* gamen = bar->addMenu(QString());
    gamen_1 = gamen->addAction(QString());
    gamen_1->setCheckable(true);
    help = bar->addAction(QString());
    connect(gamen_1, &QAction::triggered, this, [this] { gamen_1_Click(); });
    connect(help, &QAction::triggered, this, [this] { help_Click(); });
    gamen->setProperty("langText", 19);
    auto at = [](QWidget* w, int l, int t, int width, int h) { w->setGeometry(uikit::twRect(l, t, width, h)); };

    vaSpread2 = new platform::GridView(body_);
    vaSpread2->grid()->SetMaxCols(2);
    vaSpread2->grid()->SetMaxRows(1);
    vaSpread2->SetColWidth(1, 12);
    vaSpread2->SetColWidth(2, 18);
    vaSpread2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vaSpread2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    at(vaSpread2, 360, 120, 3915, 600);
    connect(vaSpread2, &platform::GridView::ListPicked, this, [this](int c, int r, int i) { ChooseKind(c, r, i); });
    connect(vaSpread2, &platform::GridView::Change, this, [this](int c, int r) {
        // A list cell emptied by the user takes its first item back.
        if (!choosing_ && r == 1 && vaSpread2->grid()->ListIndex(c, r) < 0) {
            vaSpread2->grid()->SetListIndex(c, r, 0);
            ChooseKind(c, r, 0);
        }
    });

    options_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Option1[size_t(i)] = new QRadioButton(body_);
        at(Option1[size_t(i)], 4440, i * 360, 3135, 255);
        // The button ids 0 to 3 are the option numbers that checkedId() returns and
        // ReadConditions() passes to the search.
        options_->addButton(Option1[size_t(i)], i);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Label1 = new QLabel(body_);
    at(Label1, 360, 840, 1575, 360);
    Text1 = new QLineEdit(body_);
    at(Text1, 120, 1320, 1500, 375);
    Label2 = new QLabel(body_);
    at(Label2, 1920, 1440, 495, 255);
    Text2 = new QLineEdit(body_);
    at(Text2, 2280, 1320, 1500, 375);
    // These grids share their place with Text1 and Text2. ShowValueInputs() shows one sort or the
    // other, depending on the kind.
    for (int i = 0; i < 2; ++i) {
        vaSpread3[size_t(i)] = new platform::DateTimeGrid(body_);
        at(vaSpread3[size_t(i)], i ? 2400 : 120, 1200, 1800, 675);
    }
    Label3 = new QLabel(body_);
    // Only the size is set here. ChooseKind() and SetSpanKind() place the label and the combo box
    // each time they show them.
    Label3->resize(uikit::tw(1800), uikit::tw(255));
    Combo1 = new QComboBox(body_);
    Combo1->resize(uikit::tw(2400), uikit::tw(330));
    Command2[0] = new QPushButton(body_);
    at(Command2[0], 4440, 1440, 1095, 375);
    connect(Command2[0], &QPushButton::clicked, this, [this] { RunSearch(); });
    Command1 = new QPushButton(body_);
    at(Command1, 5640, 1440, 1215, 375);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    vaSpread1 = new QTableView(body_);
    at(vaSpread1, 120, 2040, 7335, 2775);
    model_ = new search::HitListModel(vaSpread1);
    vaSpread1->setModel(model_);
    vaSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vaSpread1->verticalHeader()->hide();
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    // This catches a click on the row that is already current, for which currentChanged is not
    // emitted, so the user can return to a hit after scrolling away. Rows count from 0 in the view
    // and from 1 in ShowHit().
    connect(vaSpread1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && !model_->data(i).toString().isEmpty())
            ShowHit(i.row() + 1);
    });
    // Serves movement by keyboard. The connection has to follow setModel(), because that call
    // gives the view a new selection model.
    connect(vaSpread1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && !model_->data(i).toString().isEmpty())
            ShowHit(i.row() + 1);
    });
    connect(vaSpread1->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int c) { vaSpread1->resizeColumnToContents(c); });

    Frame6 = new QFrame(body_);
    Frame6->setFrameShape(QFrame::Box);
    at(Frame6, 120, 0, 7335, 735);
    Label16 = new QLabel(Frame6);
    Label16->setGeometry(uikit::tw(120), uikit::tw(60), uikit::tw(7000), uikit::tw(255));
    Pbar1 = new QProgressBar(Frame6);
    Pbar1->setGeometry(uikit::tw(120), uikit::tw(360), uikit::tw(7000), uikit::tw(300));
    Frame6->hide();

    // Loading.
    Common::SetFormFont(this);
    MainSUB::ResetMousePointer();
    SetCaptions();
    // gamen_1_Click() flips the mark itself, so starting from unchecked leaves the item checked
    // when loading is done.
    gamen_1->setChecked(false);
    gamen_1_Click();
    InitConditions();
    SetCalendarTexts();
    // setList() keeps the change handler quiet, so the options and inputs for the first kind have
    // to be set up by an explicit call.
    ChooseKind(1, 1, 0);
    // The condition grid shows its heading and its one row whole in the window's font.
    const int gridHeight = vaSpread2->horizontalHeader()->sizeHint().height() + vaSpread2->rowHeight(0) +
                           2 * vaSpread2->frameWidth();
    // Measured after InitConditions(), which sets the grid's font and row heights. If the grid
    // needs 52 pixels and has 40, gridGrowth_ becomes 12, the widgets below move down by 12 and
    // setHeightTwips() adds the same 12 to the window. Label3 and Combo1 are left out because they
    // are placed relative to other widgets when shown.
    if (gridHeight > vaSpread2->height()) {
        // What stands below the grid moves down as far as the grid grew, and the window with it.
        const int gridBottom = vaSpread2->geometry().bottom();
        gridGrowth_ = gridHeight - vaSpread2->height();
        vaSpread2->resize(vaSpread2->width(), gridHeight);
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, Text1, Label2, Text2, vaSpread3[0], vaSpread3[1],
                                                         Command2[0], Command1, vaSpread1})
            if (w->y() > gridBottom)
                w->move(w->x(), w->y() + gridGrowth_);
    }
    // The width is fixed before the height, since setHeightTwips() also lays out the menu bar and
    // body_ from the current width. Centring waits until both are final.
    setFixedWidth(uikit::tw(7700));
    setHeightTwips(kHeightIdle);
    animation_ = std::make_unique<clsAnimation>();
    animation_->LoadAnimation(this);
    uikit::SetBackground(this, uikit::kPaleYellow);
    for (QRadioButton* o : Option1)
        uikit::SetBackground(o, uikit::kPaleYellow);
    uikit::CentreOnScreen(this);
}

frmSearch::~frmSearch() = default;

// Looked up at each use instead of being stored, because the trend window can go away while this
// one is open. Callers have to test for null.
frmScrollTime* frmSearch::trend() const { return ScrollTM::ExistingTrendWindow(GroupNo); }

void frmSearch::SetCaptions()
{
    setWindowTitle(T(68));
    Command2[0]->setText(T(68));
    if (auto* bar = findChild<QMenuBar*>())
        bar->actions().first()->setText(Common::WithMnemonic(T(19), u'S'));
    gamen_1->setText(T(20));
    help->setText(Common::WithMnemonic(T(241), u'H'));
    Command1->setText(T(18));
    Label2->setText(T(90));
    Label16->setText(T(95));
    Label3->setText(T(83));
}

// gridGrowth_ is already in pixels, so it is added after the conversion from twips.
void frmSearch::setHeightTwips(int twips)
{
    setFixedHeight(uikit::tw(twips) + gridGrowth_);
    layoutBar();
}

void frmSearch::layoutBar()
{
    const int h = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), h);
    body_->setGeometry(0, h, width(), std::max(0, height() - h));
}

// Fills the list cell in row 1 of a column, selects its first item and unlocks it. choosing_ keeps
// the grid's Change handler out meanwhile, so a caller that needs the effects of the new selection
// has to bring them about itself.
void frmSearch::setList(int col, const QStringList& items)
{
    choosing_ = true;
    platform::GridModel* g = vaSpread2->grid();
    g->SetListCell(col, 1, items.join(QLatin1Char('\t')));
    g->SetListIndex(col, 1, 0);
    g->SetLocked(col, 1, false);
    choosing_ = false;
}

// The channels come first, in table order, and one general entry follows: with 8 channels they
// have indexes 0 to 7 and the extra entry has 8. Without a trend window that entry is the whole
// list.
QStringList frmSearch::channelList() const
{
    QStringList items;
    if (frmScrollTime* f = trend())
        for (int c = 1; c <= f->Data().ChannelCount; ++c)
            items << f->Data().ChannelTable[c].Tag.trimmed();
    items << T(91);
    return items;
}

void frmSearch::InitConditions()
{
    platform::GridModel* g = vaSpread2->grid();
    g->SetText(1, 0, T(69));
    g->SetText(2, 0, T(70));
    QStringList kinds;
    // The position in this list is the kind number used throughout: text 71 is kind 0, 79 is kind
    // 8 and 228 is kind 9. Reordering the texts would change which search runs.
    for (int n : {71, 72, 73, 74, 75, 76, 77, 78, 79, 228})
        kinds << T(n);
    setList(1, kinds);
    setList(2, channelList());
    QFont f = vaSpread2->font();
    f.setPointSize(11);
    vaSpread2->setFont(f);
    vaSpread2->FitRowHeights();
    // In that font, column 1 holds its heading and its longest kind beside the list's button;
    // column 2 takes the rest of the grid.
    const QFontMetrics fm(f);
    int kindWidth = fm.horizontalAdvance(T(69));
    for (const QString& k : kinds)
        kindWidth = std::max(kindWidth, fm.horizontalAdvance(k));
    kindWidth += fm.height() + 12;
    const int inner = vaSpread2->width() - 2 * vaSpread2->frameWidth() - vaSpread2->verticalHeader()->sizeHint().width();
    vaSpread2->setColumnWidth(0, kindWidth);
    // If the space left over is narrower than the heading plus 12 pixels, the heading's width
    // wins.
    vaSpread2->setColumnWidth(1, std::max(inner - kindWidth, fm.horizontalAdvance(T(70)) + 12));
    // The date-time grids start at the chart's visible range.
    if (frmScrollTime* t = trend()) {
        const TrendWindowData& d = t->Data();
        const chart::ChartAxis& x = t->TrendChart().axis(chart::AxisId::X);
        // Recorder times are calendar values: counted from a base in UTC, which has no clock
        // changes, a summer record stays at its own time whatever zone the machine is in.
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        // StartTime counts days from the base, so 1.5 is noon on 31 December 1899. With a
        // SampleInterval of 500, index 10 adds 5000 ms, and StartMsec is added on top. The index
        // is rounded to a whole sample and multiplied in 64 bits, which leaves room for long
        // records.
        auto at = [&](double index) {
            const qint64 ms = qint64(std::llround(d.StartTime * 86400000.0)) + qint64(std::llround(index)) * d.SampleInterval + d.StartMsec;
            return base.addMSecs(ms);
        };
        const QDateTime a = at(x.min()), b = at(x.max());
        vaSpread3[0]->SetDate(a.date());
        // The time is rebuilt from hours, minutes and seconds to drop the milliseconds.
        vaSpread3[0]->SetTime(QTime(a.time().hour(), a.time().minute(), a.time().second()));
        vaSpread3[1]->SetDate(b.date());
        vaSpread3[1]->SetTime(QTime(b.time().hour(), b.time().minute(), b.time().second()));
    }
    FillLevelList();
}

void frmSearch::SetCalendarTexts()
{
    // Date order and separators from the user's settings; the calendar's names in one call.
    for (platform::DateTimeGrid* g : vaSpread3)
        uikit::SetupDateTimeGrid(*g);
}

void frmSearch::PickDate(int i) { vaSpread3[size_t(i)]->PopupCalendar(1, 1); }

// Combo1 is shared between this level list and the channel list of SetSpanKind().
// comboHoldsChannels_ records which one it holds, so ChooseKind() knows when a refill is needed.
void frmSearch::FillLevelList()
{
    Combo1->clear();
    Combo1->addItem(T(91));
    for (int l = 1; l <= 4; ++l)
        Combo1->addItem(T(229) + QString::number(l));
    Combo1->setCurrentIndex(0);
    comboHoldsChannels_ = false;
}

// An empty kind cell gives -1, which is read as kind 0. Choice() and SelectedOption() do pass on
// -1 when nothing is selected.
int frmSearch::Kind() const { return std::max(vaSpread2->grid()->ListIndex(1, 1), 0); }
int frmSearch::Choice() const { return vaSpread2->grid()->ListIndex(2, 1); }
int frmSearch::SelectedOption() const { return options_->checkedId(); }

// Kinds without options match no branch and keep the old captions, as their buttons are hidden.
// Kinds 2 and 4 share the four captions of kinds 5 and 6, though just the first three buttons are
// shown for them.
void frmSearch::SetOptionCaptions(int k)
{
    auto set = [this](std::initializer_list<int> texts) {
        int i = 0;
        for (int n : texts)
            Option1[size_t(i++)]->setText(T(n));
    };
    if (k == 2 || k == 4 || k == 5 || k == 6)
        set({84, 85, 86, 89});
    else if (k == 3)
        set({87, 88});
    else if (k == 8)
        set({91, 92, 93, 94});
}

// Sets the inputs as they belong to option 0, with a single field. The second field appears when
// Option1_Click() receives index 3.
void frmSearch::ShowValueInputs(int k)
{
    Label2->hide();
    const bool value = k == 5, time = k == 6, comment = k == 8;
    Label1->setVisible(value || time || comment);
    Label1->setText(T(value ? 80 : time ? 82 : 81));
    Label1->move(uikit::tw(360), Label1->y());
    Text1->setVisible(value || comment);
    Text2->hide();
    vaSpread3[0]->setVisible(time);
    vaSpread3[1]->hide();
}

// Reacts to a pick in either column of the condition grid. Column 2 changes the inputs only for
// the Cursors kind. A pick in column 1 rebuilds column 2, the captions and the inputs from
// scratch, so nothing remains showing from the previous kind.
void frmSearch::ChooseKind(int col, int row, int item)
{
    if (item < 0 || row < 1)
        return;
    if (col == 2) {
        if (Kind() == search::Cursors)
            SetSpanKind(item);
        return;
    }
    if (col != 1)
        return;
    const int k = item;
    platform::GridModel* g = vaSpread2->grid();
    if (k == search::Cursors) {
        g->SetText(2, 0, T(231));
        // Two entries of its own come first, then kinds 0 to 4, so an item's kind is its index
        // less 2. Item 0 is selected without a call to SetSpanKind(), which fits because it needs
        // no label, combo box or options, and those are hidden below.
        setList(2, {T(8), T(9), T(71), T(72), T(73), T(74), T(75)});
        vaSpread2->SetColHidden(2, false);
    } else if (k == search::Time || k == search::Comment) {
        vaSpread2->SetColHidden(2, true);
    } else {
        g->SetText(2, 0, T(70));
        setList(2, channelList());
        vaSpread2->SetColHidden(2, false);
    }
    SetOptionCaptions(k);
    ShowValueInputs(k);
    Combo1->hide();
    Label3->hide();
    // Number of option buttons by kind: none for 0, 1, 7 and 9, three for 2 and 4, two for 3, and
    // four for the rest. Checking the first button from code does not emit clicked, so
    // ShowValueInputs() has to have set the fields for option 0 already.
    const int shown = (k == 0 || k == 1 || k == 7 || k == 9) ? 0 : (k == 2 || k == 4) ? 3 : k == 3 ? 2 : 4;
    for (int i = 0; i < 4; ++i)
        Option1[size_t(i)]->setVisible(i < shown);
    if (shown > 0)
        Option1[0]->setChecked(true);
    if (k == search::Alarm) {
        const int top = Option1[0]->geometry().top();
        Label3->move(uikit::tw(4440), top);
        Combo1->move(uikit::tw(4440), top + Label3->height());
        // Refilled only if SetSpanKind() left channels in the box, so a level chosen earlier
        // survives a change of kind and back.
        if (comboHoldsChannels_)
            FillLevelList();
        Label3->setText(T(83));
        Label3->show();
        Combo1->show();
    }
}

// Sets up the second condition of a Cursors search. Items 0 and 1 need nothing more. Later items
// stand for kind item - 2: item 4 is kind 2, which shows three options, and item 5 is kind 3,
// which shows two.
void frmSearch::SetSpanKind(int item)
{
    if (item == 0 || item == 1) {
        Label3->hide();
        Combo1->hide();
        for (QRadioButton* o : Option1)
            o->hide();
        return;
    }
    const int s = item - 2;
    Label3->setText(T(70));
    Label3->move(uikit::tw(360), Label1->y());
    Label3->show();
    Combo1->clear();
    Combo1->addItems(channelList());
    Combo1->setCurrentIndex(0);
    Combo1->move(uikit::tw(360), Label3->y() + Label3->height());
    Combo1->show();
    comboHoldsChannels_ = true;
    SetOptionCaptions(s);
    ShowValueInputs(s);
    const int shown = (s == 0 || s == 1) ? 0 : (s == 2 || s == 4) ? 3 : 2;
    for (int i = 0; i < 4; ++i)
        Option1[size_t(i)]->setVisible(i < shown);
    if (shown > 0)
        Option1[0]->setChecked(true);
}

// Option 3 of the Value and Time kinds takes a range, so the second field and the label between
// the two appear with it and go when another option is clicked. The other kinds have nothing to
// change here.
void frmSearch::Option1_Click(int index)
{
    const int k = Kind();
    if (k == search::Value) {
        Label1->setText(T(index == 3 ? 83 : 80));
        Label2->setVisible(index == 3);
        Text2->setVisible(index == 3);
    } else if (k == search::Time) {
        Label1->setText(T(index == 3 ? 83 : 82));
        Label2->setVisible(index == 3);
        vaSpread3[1]->setVisible(index == 3);
    }
}

QString frmSearch::DateText(int i) const { return vaSpread3[size_t(i)]->DateText(); }
QString frmSearch::TimeText(int i) const { return vaSpread3[size_t(i)]->TimeText(); }

search::Conditions frmSearch::ReadConditions() const
{
    search::Conditions c;
    c.kind = Kind();
    c.choice = Choice();
    c.choiceCount = int(vaSpread2->grid()->ListItems(2, 1).size());
    c.combo = Combo1->currentIndex();
    c.comboCount = Combo1->count();
    c.option = SelectedOption();
    // A hidden button keeps its check. After option 3 of kind 5, a switch to kind 0 hides the
    // buttons but checkedId() still returns 3, so it is turned into -1 here. isVisibleTo() gives
    // the right answer even when the window itself is not shown.
    if (c.option >= 0 && !Option1[size_t(c.option)]->isVisibleTo(this))
        c.option = -1;
    c.text1 = Text1->text();
    c.text2 = Text2->text();
    c.date1 = DateText(0);
    c.time1 = TimeText(0);
    c.date2 = DateText(1);
    c.time2 = TimeText(1);
    return c;
}

// Mode 0 shows the progress frame from zero, and other values hide it. Events are run once so that
// the frame is painted before the search occupies the thread, with user input left out so that no
// click or key is handled in between.
void frmSearch::ShowProgress(int mode)
{
    if (mode == 0) {
        Pbar1->setRange(0, 100);
        Pbar1->setValue(0);
        Frame6->move(Frame6->x(), 0);
        Frame6->raise();
        Frame6->show();
        platform::LetEventsRun(QEventLoop::ExcludeUserInputEvents);
    } else {
        Frame6->hide();
    }
}

// The progress frame goes and the window shrinks before the message opens, as neither would happen
// until the user had answered it.
void frmSearch::ReportNoHit(int informative)
{
    ShowProgress(1);
    setHeightTwips(kHeightIdle);
    if (informative)
        Message::ShowMessageOver(this, Message::MsgInformation, T(101), T(68));
    else
        Message::ShowMessageOver(this, Message::MsgWarning, T(102), T(68));
}

void frmSearch::RunSearch()
{
    frmScrollTime* f = trend();
    // While the window's own work fills or reads its records (a load, a print or export of its
    // data list, a command's pass) the search is turned away, and the busy tip says why, as the
    // window's own commands are.
    if (!f || f->ChartHeld())
        return;
    QPointer<frmSearch> self(this);
    {
        // The search reads the window's records after its progress has shown: meanwhile the
        // window's commands are kept out, and a drop or a close waits for it.
        const frmScrollTime::WorkHold hold(*f, frmScrollTime::WorkHold::CommandsKeptOut);
        setHeightTwips(kHeightIdle);
        ShowProgress(0);
        // Letting events run in ShowProgress() can end with this window deleted. No member may be
        // touched after that, so the guard is tested first.
        if (!self)
            return;
        // The list is emptied before source_ and result_ are replaced, because its texts were
        // built from pointers to both.
        model_->Reset({});
        source_ = std::make_unique<search::WindowSearchSource>(*f);
        const search::Conditions c = ReadConditions();
        result_ = search::RunSearch(c, *source_, [this](int p) { Pbar1->setValue(p); });
    }
    // The block above has ended the hold on the trend window, so its commands are available again
    // while the hits or a message are showing. Bounds set by the search are written back to the
    // fields.
    if (result_.boundsSet) {
        Text1->setText(result_.text1);
        Text2->setText(result_.text2);
    }
    switch (result_.outcome) {
    case search::Outcome::Hits: presentHits(); break;
    case search::Outcome::NotANumber: ReportNoHit(0); break;
    case search::Outcome::CursorUnset:
        Message::ShowMessageOver(this, Message::MsgWarning, T(565));
        ShowProgress(1);
        break;
    case search::Outcome::NoHit: ReportNoHit(-1); break;
    }
}

// Repainting is off while the font, rows and widths change, so the table is drawn once in its
// final state. Column 1 is hidden again after each reset, and the progress frame stays up until
// the list is ready.
void frmSearch::presentHits()
{
    setHeightTwips(kHeightHits);
    vaSpread1->setUpdatesEnabled(false);
    QFont font(UIFontName);
    font.setPointSize(10);
    vaSpread1->setFont(font);
    model_->Reset(search::HitTexts(&result_, source_.get()));
    vaSpread1->setColumnHidden(1, true);
    // Widths fitted from the rows a screen shows, not from every hit.
    QHeaderView* h = vaSpread1->horizontalHeader();
    h->setResizeContentsPrecision(64);
    for (int c = 2; c < model_->columnCount(); ++c)
        vaSpread1->resizeColumnToContents(c);
    // Column 0 gets a fixed width of eight digits in the list's font instead of being fitted to
    // its contents.
    vaSpread1->setColumnWidth(0, QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * 8);
    vaSpread1->setUpdatesEnabled(true);
    ShowProgress(1);
}

// Takes a row counted from 1 and checks it against the current hits. A cell that is not a number
// counts as position 0.
void frmSearch::ShowHit(int row)
{
    frmScrollTime* f = trend();
    if (!f || row < 1 || row > int(result_.hits.size()))
        return;
    // A hit moves the chart that the window's work fills or reads: turned away meanwhile.
    if (f->ChartHeld())
        return;
    chart::Chart2D& c = f->TrendChart();
    chart::ChartBatch batch(c);
    bool ok = false;
    const double cell = model_->Text(row, 1).toDouble(&ok);
    const double d = ok ? cell : 0;
    const chart::ChartAxis& x = c.axis(chart::AxisId::X);
    // Puts the hit in the middle of the visible range: with the axis showing 200 to 300 and a hit
    // at 500, the start is 450.
    const double start = d - (x.max() - x.min()) / 2;
    if (chart::ChartMarker* m = c.marker(QStringLiteral("X"))) {
        m->setValue(d);
        m->setShown(true);
    }
    QString date, time;
    if (source_)
        source_->SampleTime(int32_t(d), date, time);
    if (f->lblDateTemp)
        f->lblDateTemp->setText(date + QLatin1Char(' ') + time);
    QScrollBar* s = f->scrGraph;
    const int32_t records = f->Data().RecordCount;
    // A bar without travel, or a window without records, cannot be scrolled. The test also keeps
    // the division below from dividing by zero.
    if (!s || s->maximum() == s->minimum() || records <= 0)
        return;
    // The start becomes a share of the records, scaled to the bar: 450 of 1000 records with a
    // ScrollScale of 100 gives 45. The limits are compared as doubles before rounding, so a value
    // outside the bar's range is not converted to int. Within the limits, anything up to 1 is set
    // as 1.
    const double v = start / records * f->Data().ScrollScale;
    if (v > s->maximum())
        s->setValue(s->maximum());
    else if (v < s->minimum())
        s->setValue(s->minimum());
    else
        s->setValue(v > 1 ? int(std::lround(v)) : 1);
}

void frmSearch::gamen_1_Click()
{
    gamen_1->setChecked(!gamen_1->isChecked());
    clsCommon::SetWindowPosition(this, gamen_1->isChecked() ? -1 : -2, 0, 0, 0, 0, 3);
}

// The topmost state is dropped first so that this window does not cover the manual. The mark on
// gamen_1 is then cleared to match, and setChecked() does not emit triggered, so the handler is
// not run.
void frmSearch::help_Click()
{
    etc::ClearTopMost(this);
    etc::OpenManual(QStringLiteral("search"));
    gamen_1->setChecked(false);
}

// The animation is unloaded while the window still exists. Resetting the pointer keeps a second
// close event from unloading it again.
void frmSearch::closeEvent(QCloseEvent* e)
{
    if (animation_)
        animation_->UnloadAnimation(this);
    animation_.reset();
    QWidget::closeEvent(e);
}

// Mouse tracking was switched on for the window and body_ in the constructor, so moves arrive here
// without a button being held down.
void frmSearch::mouseMoveEvent(QMouseEvent* e)
{
    MainSUB::ResetMousePointer();
    QWidget::mouseMoveEvent(e);
}

namespace search {

// The factory returns a window without a parent that deletes itself when closed, so a caller that
// keeps the pointer has to allow for it disappearing.
void InstallSearchWindow()
{
    ScrollTM::ToolWindows().SearchWindow = [](int w) -> QWidget* { return new frmSearch(w); };
}

} // namespace search
