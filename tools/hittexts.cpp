/*
 * Turns search hits into the cell texts and headings of a results table. Text picks the hit for a
 * row and formats it by column, asking the source for times, alarm states and value formats.
 * LastColumn, Text and Heading each branch on the result's kind, so a change to one kind's columns
 * must agree in all three.
 */
#include "tools/hittexts.h"

#include "common/helpers.h"
#include "common/language.h"
#include "recorder/time/valueformat.h"

namespace search {

int HitTexts::LastColumn() const
{
    if (!r_)
        return 2;
    if (r_->kind == Alarm)
        return 4;
    if (r_->kind == Time || r_->kind == Cursors)
        return 2;
    return 3;
}

QString HitTexts::AlarmText(const SearchSource& src, int level, int32_t record, int ch)
{
    const QString head = Common::GetLangText(229);
    if (level > 0) {
        // A level above the source's count reads as state 0 and gives an empty text, without
        // asking AlarmState.
        const uint8_t s = level <= src.AlarmLevels() ? src.AlarmState(level, record, ch) : 0;
        return s ? head + QString::number(level) + QLatin1Char(' ') + MainSUB::GetAlarmKindText(s) + QStringLiteral("\r\n")
                 : QString();
    }
    QString out;
    for (int i = 1; i <= src.AlarmLevels(); ++i)
        if (const uint8_t s = src.AlarmState(i, record, ch))
            out += head + QString::number(i) + QLatin1Char(' ') + MainSUB::GetAlarmKindText(s) + QLatin1Char(' ');
    return out;
}

QString HitTexts::Text(int row, int col) const
{
    if (!r_ || !src_ || row < 1 || row > Rows())
        return {};
    // Rows count from 1: row 1 reads hits[0].
    const Hit& h = r_->hits[size_t(row - 1)];
    switch (col) {
    case 0: return QString::number(row);
    // The number shown is one below the stored one, so record 1 shows as 0; SampleTime takes the
    // lowered number too, AlarmState and StatusText the stored one.
    case 1: return QString::number(h.record - 1);
    case 2: {
        QString date, time;
        src_->SampleTime(h.record - 1, date, time);
        return date + QLatin1Char(' ') + time;
    }
    case 3:
        if (r_->kind == Comment)
            return h.tag >= 0 && size_t(h.tag) < r_->texts.size() ? r_->texts[size_t(h.tag)] : QString();
        if (r_->kind == Alarm)
            return AlarmText(*src_, r_->level, h.record, h.tag);
        if (r_->kind <= Value)
            return etc::FormatValueText(h.value, h.tag > 0 ? src_->FormatCode(h.tag) : int16_t(0));
        return {};
    case 4:
        if (r_->kind != Alarm)
            return {};
        return h.value == kHole ? src_->StatusText(h.record, h.tag) : etc::FormatValueText(h.value, src_->FormatCode(h.tag));
    default: return {};
    }
}

QString HitTexts::Heading(int col) const
{
    // Tested before r_, so column 2 keeps its heading without a result.
    if (col == 2)
        return Common::GetLangText(77);
    if (!r_)
        return {};
    if (col == 3 && (r_->kind <= Value || r_->kind == Comment))
        return Common::GetLangText(200);
    if (col == 3 && r_->kind == Alarm)
        return Common::GetLangText(228);
    if (col == 4 && r_->kind == Alarm)
        return Common::GetLangText(200);
    return {};
}

} // namespace search
