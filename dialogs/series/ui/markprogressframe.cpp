/*
 * Supplies what a series dialog needs around its grid: a progress frame that stays hidden until a
 * refresh shows it, a scope guard that locks the dialog during that refresh, and a minimum size
 * for the grid. The guard and the dialog share one MarkRedrawState, through which a close asked
 * for in between is remembered and later carried out.
 */
#include "dialogs/series/ui/markprogressframe.h"

#include "common/language.h"
#include "platform/ui/grid/gridview.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {
constexpr int kWaitText = 96;
// What a settings dialog holds beside and below its grid (margins, frame, title bar, the
// options and buttons under it), at most.
constexpr int kAroundGridWidth = 64;
constexpr int kAroundGridHeight = 240;
} // namespace

MarkProgressFrame::MarkProgressFrame(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("Frame6"));
    Label1 = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(ProgressBar1);
    hide();
}

void MarkProgressFrame::SetCaption() { Label1->setText(Common::GetLangText(kWaitText)); }

void MarkProgressFrame::ShowProgress(int32_t maximum)
{
    ++shown_;
    // At least 1, because a QProgressBar with the range 0 to 0 shows an endless busy indicator.
    ProgressBar1->setRange(0, std::max(1, maximum));
    ProgressBar1->setValue(0);
    show();
    raise();
}

// QProgressBar ignores a value above its maximum; capped, it fills the bar instead.
void MarkProgressFrame::SetProgress(int32_t value) { ProgressBar1->setValue(std::min(value, ProgressBar1->maximum())); }

void MarkProgressFrame::HideProgress() { hide(); }

MarkRedrawGuard::MarkRedrawGuard(QDialog& dialog, MarkRedrawState& state, std::vector<QWidget*> widgets)
    : dialog_(&dialog), state_(state)
{
    state_.busy = true;
    for (QWidget* w : widgets) {
        if (!w)
            continue;
        widgets_.emplace_back(w);
        // The earlier state is kept so that a widget already disabled stays so afterwards.
        enabled_.push_back(w->isEnabled());
        w->setEnabled(false);
    }
}

MarkRedrawGuard::~MarkRedrawGuard()
{
    for (size_t i = 0; i < widgets_.size(); ++i)
        if (widgets_[i])
            widgets_[i]->setEnabled(enabled_[i]);
    // Must precede the reject below: while busy is set, HoldClose would only store the close
    // again.
    state_.busy = false;
    if (std::exchange(state_.closeAsked, false) && dialog_)
        dialog_->reject();
}

void FitGridMinimum(platform::GridView* g, int maxWidth, int maxHeight)
{
    const int bar = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int w = 2 * g->frameWidth() + g->verticalHeader()->width() + bar;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        w += g->columnWidth(c);
    int h = 2 * g->frameWidth() + std::max(g->horizontalHeader()->height(), g->horizontalHeader()->sizeHint().height()) + bar;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        h += g->rowHeight(r);
    // The dialog around the grid, with its buttons and frame, fits the screen it opens on: the
    // grid scrolls where the screen is smaller than the limits.
    if (const QScreen* s = g->screen() ? g->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = s->availableGeometry().size();
        // On a screen with 1024 by 768 available, limits of 1200 by 560 shrink to 960 by 528.
        maxWidth = std::min(maxWidth, room.width() - kAroundGridWidth);
        maxHeight = std::min(maxHeight, room.height() - kAroundGridHeight);
    }
    // On a very small screen the limits can fall below zero, hence the floor of 0.
    g->setMinimumSize(std::max(0, std::min(w, maxWidth)), std::max(0, std::min(h, maxHeight)));
}
