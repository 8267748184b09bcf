#include "common/ui/chartdialogframe.h"
#include "common/manual.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcFrame, "tervo.dialogs")
constexpr int kOkText = 46, kCancelText = 47, kPreviewText = 45;
} // namespace

ChartDialogFrame::ChartDialogFrame(QWidget* parent, int captionText, int helpContext)
    : QDialog(parent), captionText_(captionText), helpContext_(helpContext)
{
    static const int texts[3] = {kOkText, kCancelText, kPreviewText};
    for (int i = 0; i < 3; ++i) {
        Command2[size_t(i)] = new QPushButton(this);
        Command2[size_t(i)]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Command2[size_t(i)]->setProperty("langText", texts[i]);
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    // Return presses the button that has the focus (every button of the dialog takes Return
    // while it holds the focus), and OK while the focus is anywhere else.
    Command2[0]->setDefault(true);
    Command3 = new QPushButton(QStringLiteral("?"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

ChartDialogFrame::~ChartDialogFrame()
{
    // A dialog that forgot its unload still gives the hand-off poll back.
    if (loaded_ && !unloaded_)
        G.ModalDialogOpen = 0;
}

QColor ChartDialogFrame::Background() { return uikit::bgr(uikit::kPaleYellow); }

void ChartDialogFrame::Form_Load()
{
    G.ModalDialogOpen = -1;
    loaded_ = true;
    IsLoading = -1;
    GroupNo = G.CurrentGroupNo;
    Common::SetFormFont(this);
    setWindowTitle(Common::GetLangText(captionText_));
    for (QPushButton* b : Command2)
        b->setText(Common::GetLangText(b->property("langText").toInt()));
    PreviewApplied = 0;
    LoadDialog();
    animation_ = std::make_unique<clsAnimation>();
    animation_->LoadAnimation(this);
    IsLoading = 0;
    // The pale background on the dialog and its frames, options and check boxes.
    uikit::SetBackground(this, uikit::kPaleYellow);
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QGroupBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w))
            uikit::SetBackground(w, uikit::kPaleYellow);
    adjustSize();
    uikit::CentreOnScreen(this);
    clsCommon::SetWindowPosition(this, -1, 0, 0, 0, 0, 3);
}

void ChartDialogFrame::Form_Unload()
{
    if (!loaded_ || unloaded_)
        return;
    unloaded_ = true;
    if (PreviewApplied == -1) {
        try {
            RestoreDialog();
        } catch (const std::exception& e) {
            qCWarning(lcFrame) << "restoring the chart failed:" << e.what();
        }
        PreviewApplied = 0;
    }
    if (animation_)
        animation_->UnloadAnimation(this);
    animation_.reset();
    G.ModalDialogOpen = 0;
}

void ChartDialogFrame::Command2_Click(int index)
{
    if (index == 0 || index == 2) {
        if (index == 2)
            PreviewApplied = -1;
        try {
            ApplyDialog();
        } catch (const std::exception& e) {
            qCWarning(lcFrame) << "applying the dialog failed:" << e.what();
            reject();
            return;
        }
        // A close kept while the apply let events run has ended the dialog as a cancel.
        if (index == 2 || unloaded_)
            return;
        PreviewApplied = 0;
        accept();
        return;
    }
    reject();
}

void ChartDialogFrame::Command3_Click()
{
    etc::ClearTopMost(this);
    // The dialogs without a context number of their own are chart dialogs all the same.
    const QString chapter = Manual::ChapterOfHelpContext(helpContext_);
    etc::OpenManual(chapter.isEmpty() ? QStringLiteral("chartdialogs") : chapter);
}

void ChartDialogFrame::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void ChartDialogFrame::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Command3_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
