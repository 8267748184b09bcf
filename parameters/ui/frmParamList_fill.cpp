// The frame of the parameter list fill: the row cursor, the section index, the closing steps.
#include "parameters/ui/frmParamList.h"
#include "parameters/paramtexts.h"

#include <QHeaderView>
#include <exception>

int32_t frmParamList::GetModelKind() const { return SettingsFile.N3VLayout == 1 ? 3 : 2; }

int32_t frmParamList::GroupsShown() const
{
    // A group count beyond the object's group tables shows the groups there are.
    const int32_t inUse = SettingsFile.getOther(7).toInt();
    return std::clamp(inUse, 0, SettingsFile.getCount(3));
}

namespace {
// Ends the batch and lets the grid draw again on every way out of the fill.
class FillGuard {
public:
    explicit FillGuard(platform::GridView* v) : v_(v) {}
    ~FillGuard()
    {
        platform::GridModel* m = v_->grid();
        if (m->Batching()) // stopped on the way: the rows written so far stay, the room goes
            m->SetMaxRows(std::max(m->DataRowCnt(), 1));
        m->EndBatch();
        v_->SetReDraw(true);
    }
    FillGuard(const FillGuard&) = delete;
    FillGuard& operator=(const FillGuard&) = delete;

private:
    platform::GridView* v_;
};
} // namespace

bool frmParamList::FillParamList()
{
    fillStop_.clear();
    kept1348_ = vdstexts::paramText(1348);
    kept1501_ = vdstexts::paramText(1501);
    vaSpread1->SetReDraw(false);
    // Model batching stands in for the grid's virtual mode: the view hears of the fill once.
    vaSpread1->grid()->BeginBatch();
    SectionRows.clear();
    FillGuard guard(vaSpread1);
    try {
        int32_t row = 1;
        row = FillInput(row);
        row = FillDisplay(row);
        row = FillChParam(row);
        row = FillCommon(row);
        row = FillLCD(row);
        row = FillAlarm(row);
        row = FillFile(row);
        row = FillReset(row);
        row = FillSchedule(row);
        row = FillMarker(row);
        row = FillNetwork(row);
        row = FillMail(row);
        row = FillSystem(row);
        row = FillUpperCom(row);
        row = FillLowerCom(row);
        row = FillSecurity(row);
        row = FillAuthority(row);
        row = FillLogin(row);
        row = FillDigitalSign(row);
        row = FillOther(row);
        FinishFill();
    } catch (const std::exception& e) {
        fillStop_ = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

void frmParamList::FinishFill()
{
    platform::GridModel* m = vaSpread1->grid();
    m->SetMaxRows(m->DataRowCnt());
    m->SetMaxCols(m->DataColCnt());
    m->EndBatch();
    for (int32_t col = 1; col <= m->MaxCols(); ++col)
        vaSpread1->SetColWidth(col, 9.5);
    vaSpread1->SetColWidth(1, 10);
    // Row heights are fitted once, after the widths: rows without text keep the common height.
    for (int32_t row = 1; row <= m->MaxRows(); ++row) {
        const double h = vaSpread1->MaxTextRowHeight(row);
        if (h > 0)
            vaSpread1->SetRowHeight(row, h);
    }
    vaSpread1->SetReDraw(true);
}
