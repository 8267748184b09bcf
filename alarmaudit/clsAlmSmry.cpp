/*
 * Keeps alarm-summary rows as ready display text: setValue formats each cell on the way in, and
 * getValue hands the stored text back, with FormatAlarmKind turning a numeric kind code into
 * words.
 */
#include "alarmaudit/clsAlmSmry.h"

#include "common/language.h"

#include <limits>

namespace {
// Rows beyond this come only from a damaged index; refuse them instead of allocating.
constexpr int32_t kMaxRows = 10'000'000;
} // namespace

QString clsAlmSmry::getValue(int32_t index, int32_t pos) const
{
    if (index < 0 || index >= count() || pos < 0 || pos > 3)
        return {};
    return rows_[size_t(index)][size_t(pos)];
}

void clsAlmSmry::setValue(int32_t index, int32_t pos, const QString& text)
{
    if (index < 0 || index >= kMaxRows)
        return;
    if (index >= count())
        rows_.resize(size_t(index) + 1);
    // Taken only after the resize, which may move the rows and would leave an earlier reference
    // dangling.
    AlarmSummaryRow& row = rows_[size_t(index)];
    switch (pos) {
    case 0:
    case 1: row[size_t(pos)] = text; break;
    case 2: row[2] = QStringLiteral("CH ") + text; break;
    case 3: {
        // Text that is no whole number, or one outside 32 bits, counts as code 0 and shows as
        // level 1 with language text 22.
        bool ok = false;
        const qlonglong code = text.trimmed().toLongLong(&ok);
        const bool fits = ok && code >= std::numeric_limits<int32_t>::min() && code <= std::numeric_limits<int32_t>::max();
        row[3] = FormatAlarmKind(fits ? int32_t(code) : 0);
        break;
    }
    default: break;
    }
}

QString clsAlmSmry::FormatAlarmKind(int32_t code)
{
    // Code 35 gives level 35 % 16 + 1 = 4 and type 35 / 16 = 2, so "AL4" and language text 278.
    const int32_t level = code % 16 + 1; // the remainder keeps the sign of the code
    QString type;
    switch (code / 16) {
    case 0: type = Common::GetLangText(22); break;
    case 1: type = Common::GetLangText(277); break;
    case 2: type = Common::GetLangText(278); break;
    case 3: type = Common::GetLangText(279); break;
    case 4: type = Common::GetLangText(280); break;
    case 5: type = Common::GetLangText(269); break;
    default: break;
    }
    return QStringLiteral("AL") + QString::number(level) + u' ' + type;
}
