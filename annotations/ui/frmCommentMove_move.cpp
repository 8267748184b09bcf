// The comment list's step box, arrow buttons and delete buttons.
#include "annotations/ui/frmCommentMove.h"

#include "common/language.h"
#include "common/ui/messagebox.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/grid/gridview.h"

#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <cmath>

namespace {

// The question before every comment label of the chart goes.
constexpr int kDeleteAllQuestion = 1981;


} // namespace

// The scroll bar runs from 200 at its top to 1 at its bottom, so that its upper arrow raises
// the step: its own value is counted from the top.
int frmCommentMove::ScrollStep() const { return VScroll1->maximum() + VScroll1->minimum() - VScroll1->value(); }

void frmCommentMove::SetScrollStep(int step)
{
    VScroll1->setValue(VScroll1->maximum() + VScroll1->minimum() - step);
}

void frmCommentMove::Text1_Change()
{
    if (settingStep_)
        return;
    const QString text = Text1->text();
    const QString corrected = commentlist::CorrectStepText(text);
    if (corrected != text) {
        Text1->setText(corrected); // comes back here with the corrected text
        return;
    }
    if (text.isEmpty())
        return;
    settingStep_ = true;
    SetScrollStep(int(commentlist::ReadStep(text)));
    settingStep_ = false;
}

void frmCommentMove::VScroll1_Change()
{
    if (settingStep_)
        return;
    settingStep_ = true;
    Text1->setText(QString::number(ScrollStep()));
    settingStep_ = false;
}

void frmCommentMove::cmdUpDown_Click(int index)
{
    chart::Chart2D* c = Chart();
    if (!c)
        return;
    const commentlist::Direction d = commentlist::ArrowDirection(*c, index);
    chart::ChartBatch batch(*c);
    const int64_t step = commentlist::ReadStep(Text1->text());
    const int r = vaSpread2->ActiveRow();
    if (!RowNumeric(r))
        return;
    const int k = GetRowLabelIndex(r);
    if (k == 0) {
        StaleRow();
        return;
    }
    const commentlist::ListContext ctx = Context();
    commentlist::MoveLabel(*c, k, d, step, ctx);
    platform::GridModel& g = *vaSpread2->grid();
    const commentlist::Row row = commentlist::RowAfterMove(*c, k, g.text(ColText, r), ctx);
    g.SetText(ColPosition, r, commentlist::CellNumber(row.position));
    g.SetText(ColTime, r, row.time);
    g.SetText(ColValue, r, commentlist::CellNumber(row.value));
}

void frmCommentMove::Command3_Click(int index)
{
    chart::Chart2D* c = Chart();
    if (!c)
        return;
    if (index == 1) {
        if (Message::ShowMessageOver(this, Message::MsgQuestionYesNo, Common::GetLangText(kDeleteAllQuestion)) !=
            Message::IdYes)
            return;
        chart::ChartBatch batch(*c);
        ClearHighlight();
        commentlist::DeleteAllComments(*c);
        BuildCommentList();
        return;
    }
    const int r = vaSpread2->ActiveRow();
    chart::ChartBatch batch(*c);
    const int k = RowNumeric(r) ? GetRowLabelIndex(r) : 0;
    if (k > 0) {
        ClearHighlight();
        commentlist::DeleteComment(*c, k);
    }
    // Also a row that no longer matches its label: the list is built anew.
    if (k > 0 || RowNumeric(r))
        BuildCommentList();
}
