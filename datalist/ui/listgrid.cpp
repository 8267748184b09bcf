/*
 * Fills the grid's requested rows on demand: each row number is mapped through the index to a
 * point number, that to a sample of the source, and the sample supplies the row's time, channel
 * texts and colours.
 */
#include "datalist/ui/listgrid.h"

#include "datalist/rowmodel.h"

namespace datalist {

platform::VirtualReply FillListRows(platform::GridModel& g, const clsDataListIndexCollection& index, const ListSource& s,
                                    const platform::VirtualRequest& q)
{
    static const QColor red(255, 0, 0), black(0, 0, 0);
    platform::VirtualReply reply;
    if (q.direction < 1 || q.direction > 5)
        return reply;
    const int32_t rows = g.MaxRows();
    const int32_t L = LastRowOfRequest(q.firstRow, q.rowCount, rows);
    const int n = s.ChannelCount();
    QString date, time;
    for (int32_t r = q.firstRow; r <= L; ++r) {
        // Rows past the end of the index get point number 0, which is still looked up and written:
        // with 3 entries, row 4 shows 0.
        const int32_t u = r <= index.count() ? index.Item(r) : 0;
        const int32_t k = s.SampleIndex(u);
        g.SetText(0, r, QString::number(u));
        s.SampleTime(k, date, time);
        g.SetText(1, r, k == kNoSample ? QString() : date + u' ' + time);
        for (int c = 1; c <= n; ++c) {
            g.SetText(c + 1, r, s.ValueText(c, u, k));
            g.SetForeColor(c + 1, r, s.InAlarm(c, k) ? red : black);
        }
    }
    reply.rowsLoaded = std::max(0, L - q.firstRow + 1);
    reply.atTop = q.firstRow == 1;
    reply.atBottom = L == rows;
    return reply;
}

} // namespace datalist
