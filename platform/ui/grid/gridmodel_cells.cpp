// What a grid cell edits as (text, list, integer, real, date, time, colour, check box), its value
// read and written in that kind, and the user's edit of a cell checked against it.
#include "platform/ui/grid/gridmodel.h"

#include "platform/datetimetext.h"
#include "platform/grid/binio.h"
#include "platform/typednumber.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

// ---- editing kinds --------------------------------------------------------------------------

const GridModel::Edit* GridModel::findEdit(int col, int row) const
{
    // A cell without an entry here is a plain text cell, so null is a normal answer and callers
    // read it as "text". The pointer leads into the table itself: use it before the next insert or
    // remove, and don't store it.
    auto it = edits_.constFind(key(col, row));
    return it == edits_.cend() ? nullptr : &*it;
}

// Text is the kind a cell has when the table holds nothing for it, so dropping the entry is the
// whole change. The cell's text stays as it was.
void GridModel::SetTextCell(int col, int row) { edits_.remove(key(col, row)); }

void GridModel::SetListCell(int col, int row, const QString& tabItems)
{
    Edit e;
    e.kind = EditKind::List;
    e.items = tabItems.split(QLatin1Char('\t'));
    edits_.insert(key(col, row), e);
    // The new list is already in force here. A text that matches none of its items exactly, case
    // included, is cleared: with items a, b and c, "b" stays and "B" goes.
    if (!text(col, row).isEmpty() && !e.items.contains(text(col, row)))
        SetText(col, row, QString());
}

void GridModel::SetIntegerCell(int col, int row, double min, double max)
{
    Edit e;
    e.kind = EditKind::Integer;
    // The limits may be given in either order: 10 and 0 are kept as 0 to 10. The text already in
    // the cell is not checked against them; they count when the user next edits it.
    e.min = std::min(min, max);
    e.max = std::max(min, max);
    edits_.insert(key(col, row), e);
}

void GridModel::SetRealCell(int col, int row, double min, double max, int decimals, double least)
{
    Edit e;
    e.kind = EditKind::Real;
    e.min = std::min(min, max);
    e.max = std::max(min, max);
    // A negative count means no fixed number of decimals, and -1 stands for all of them: -5
    // becomes -1, 20 becomes 15. SetNumber and UserEdit both branch on this sign.
    e.decimals = std::clamp(decimals, -1, 15);
    e.least = std::max(least, 0.0);
    edits_.insert(key(col, row), e);
}

void GridModel::SetNumberLimits(int col, int row, double min, double max)
{
    // The entry is changed in place, so a real cell keeps its decimals and its least value. A cell
    // that is not a number cell is left alone rather than turned into one.
    auto it = edits_.find(key(col, row));
    if (it == edits_.end() || (it->kind != EditKind::Integer && it->kind != EditKind::Real))
        return;
    it->min = std::min(min, max);
    it->max = std::max(min, max);
}

EditKind GridModel::EditKindAt(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    return e ? e->kind : EditKind::Text;
}

QStringList GridModel::ListItems(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    return e && e->kind == EditKind::List ? e->items : QStringList{};
}

int GridModel::ListIndex(int col, int row) const
{
    // An empty text means no choice, even if the list holds an empty item. A text outside the
    // list, or a cell of another kind (whose list is empty), also gives -1.
    const QString t = text(col, row);
    return t.isEmpty() ? -1 : int(ListItems(col, row).indexOf(t));
}

void GridModel::SetListIndex(int col, int row, int index)
{
    // An index outside the list clears the cell: with three items, 0 to 2 pick one, while -1 and 3
    // empty it. A cell that is no list cell has no items, so there every index clears the text.
    const QStringList items = ListItems(col, row);
    SetText(col, row, index >= 0 && index < items.size() ? items[index] : QString());
}

double GridModel::NumberMin(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    return e ? e->min : 0;
}

double GridModel::NumberMax(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    return e ? e->max : 0;
}

int GridModel::NumberDecimals(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    return e ? e->decimals : 0;
}

NumberRule GridModel::NumberRuleAt(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    if (!e || (e->kind != EditKind::Integer && e->kind != EditKind::Real))
        return {};
    // An integer cell's rule has 0 decimals and no least value, whatever its entry holds, so
    // callers can go by the rule without asking for the kind.
    return {e->min, e->max, e->kind == EditKind::Integer ? 0 : e->decimals, e->kind == EditKind::Real ? e->least : 0};
}

TypedVerdict GridModel::CheckNumberEdit(int col, int row, const QString& typed, double* value) const
{
    const Edit* e = findEdit(col, row);
    // An empty entry is taken, because UserEdit clears the cell with it. On this path *value is
    // not written, so the caller must set it beforehand.
    if (!e || (e->kind != EditKind::Integer && e->kind != EditKind::Real) || typed.trimmed().isEmpty())
        return TypedVerdict::Taken;
    double v = 0;
    const TypedVerdict verdict = CheckTypedNumber(typed, NumberRuleAt(col, row), v);
    if (value)
        *value = v;
    return verdict;
}

bool GridModel::Number(int col, int row, double& value) const
{
    // When the text does not read as a number, the caller's value keeps what it held; only the
    // returned flag tells the two cases apart.
    const std::optional<double> v = ReadTypedNumber(text(col, row));
    if (v)
        value = *v;
    return v.has_value();
}

void GridModel::SetNumber(int col, int row, double value)
{
    const Edit* e = findEdit(col, row);
    // In the session's form, as what the user types into the cell is read.
    const QLocale session = TypedNumberSession();
    // Halves round away from zero, so 2.5 is written as 3 and -2.5 as -3. The limits are not
    // applied to a value set by the program. Group separators are taken out, so 1234 is not stored
    // as "1,234".
    if (e && e->kind == EditKind::Integer)
        SetText(col, row, session.toString(qint64(std::llround(value))).remove(session.groupSeparator()));
    else if (e && e->kind == EditKind::Real && e->decimals < 0)
        SetText(col, row, TypedNumberText(value, -1, session));
    else if (e && e->kind == EditKind::Real)
        SetText(col, row, session.toString(value, 'f', e->decimals).remove(session.groupSeparator()));
    else
        SetText(col, row, session.toString(value).remove(session.groupSeparator()));
}

// ---- date and time cells ---------------------------------------------------------------------

namespace {
// A date cell reads what the program's one date reader reads in the cell's order and with its
// separator (the year written with two or four digits); a time cell a time, a fraction of a
// second after a decimal comma or point taken to its whole second (the cell shows whole
// seconds; the lists show the fraction with the session's sign).
QDate readDate(const QString& text, int order, QChar sep)
{
    platform::DateTimeForm form;
    form.order = order == 3   ? platform::DateTimeForm::Order::YearFirst
                 : order == 2 ? platform::DateTimeForm::Order::MonthFirst
                              : platform::DateTimeForm::Order::DayFirst;
    form.dateSep = QString(sep);
    const std::optional<platform::DateTimeFields> f = platform::ReadDateTimeText(text, form);
    // A text that carries a time as well as a date is refused as a whole, not cut down to its
    // date. The invalid date returned is what callers test for.
    if (!f || !f->hasDate || f->hasTime)
        return {};
    return QDate(f->year, f->month, f->day);
}

QTime readTime(const QString& text, QChar sep)
{
    platform::DateTimeForm form;
    form.timeSep = sep;
    form.decimalSep = u','; // the reader takes "." besides
    const std::optional<platform::DateTimeFields> f = platform::ReadDateTimeText(text, form);
    if (!f || f->hasDate || !f->hasTime)
        return {};
    return QTime(f->hour, f->minute, f->second);
}

QString timeText(const QTime& t, QChar sep)
{
    return t.toString(QStringLiteral("hh") + sep + QStringLiteral("mm") + sep + QStringLiteral("ss"));
}
} // namespace

void GridModel::SetDateCell(int col, int row, int order, QChar separator)
{
    // The old date must be read before the new entry goes in, because CellDate reads by the order
    // and separator stored at that moment. 05/03/2024, day first, then becomes 2024-03-05 under
    // order 3 with "-". A cell that was no date cell before yields an invalid date, and its text
    // is cleared below, so set the kind first and the date after.
    const QDate had = CellDate(col, row);
    Edit e;
    e.kind = EditKind::Date;
    e.order = order == 2 || order == 3 ? order : 1;
    e.sep = separator.isNull() ? QChar(u'/') : separator;
    edits_.insert(key(col, row), e);
    if (!text(col, row).isEmpty())
        SetCellDate(col, row, had);
}

void GridModel::SetTimeCell(int col, int row, QChar separator)
{
    // Read under the old separator before the entry is replaced, as in SetDateCell; a text that
    // was not a time in a time cell is cleared.
    const QTime had = CellTime(col, row);
    Edit e;
    e.kind = EditKind::Time;
    e.sep = separator.isNull() ? QChar(u':') : separator;
    edits_.insert(key(col, row), e);
    if (!text(col, row).isEmpty())
        SetCellTime(col, row, had);
}

int GridModel::DateOrder(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    // Stored orders are 1 to 3, so 0 can only mean that this is no date cell.
    return e && e->kind == EditKind::Date ? e->order : 0;
}

QChar GridModel::Separator(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    return e && (e->kind == EditKind::Date || e->kind == EditKind::Time) ? e->sep : QChar();
}

QDate GridModel::CellDate(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    if (e && e->kind == EditKind::Date)
        return readDate(text(col, row), e->order, e->sep);
    return {};
}

QTime GridModel::CellTime(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    if (e && e->kind == EditKind::Time)
        return readTime(text(col, row), e->sep);
    return {};
}

void GridModel::SetCellDate(int col, int row, const QDate& d)
{
    const Edit* e = findEdit(col, row);
    if (!e || e->kind != EditKind::Date)
        return;
    // An invalid date empties the cell. The year is written with four digits even where the user
    // may type two.
    SetText(col, row, d.isValid() ? d.toString(DatePattern(e->order, e->sep)) : QString());
}

void GridModel::SetCellTime(int col, int row, const QTime& t)
{
    const Edit* e = findEdit(col, row);
    if (!e || e->kind != EditKind::Time)
        return;
    SetText(col, row, t.isValid() ? timeText(t, e->sep) : QString());
}

bool GridModel::TakesDateTimeEdit(int col, int row, const QString& typed) const
{
    // This must agree with UserEdit, which reads through the same two functions: the cell editor
    // asks here whether it may close, and UserEdit then stores the text. An empty entry is taken,
    // since it clears the cell.
    const Edit* e = findEdit(col, row);
    if (!e || typed.trimmed().isEmpty())
        return true;
    if (e->kind == EditKind::Date)
        return readDate(typed, e->order, e->sep).isValid();
    if (e->kind == EditKind::Time)
        return readTime(typed, e->sep).isValid();
    return true;
}

QString GridModel::DateTimeFormText(int col, int row) const
{
    const Edit* e = findEdit(col, row);
    if (e && e->kind == EditKind::Date)
        return DatePattern(e->order, e->sep).toUpper();
    if (e && e->kind == EditKind::Time)
        return QStringLiteral("hh") + e->sep + QStringLiteral("mm") + e->sep + QStringLiteral("ss");
    return {};
}

int GridModel::DateOrderOf(const QString& f)
{
    // Just the part that comes first decides, so YY/DD/MM counts as year first and MM/YY/DD as
    // month first. Any form not listed here is day first.
    const QString u = f.trimmed().toUpper();
    if (u == QLatin1String("YY/MM/DD") || u == QLatin1String("YY/DD/MM"))
        return 3;
    if (u == QLatin1String("MM/YY/DD") || u == QLatin1String("MM/DD/YY"))
        return 2;
    return 1;
}

QString GridModel::DatePattern(int order, QChar sep)
{
    const QString s = sep.isNull() ? QStringLiteral("/") : QString(sep);
    // Qt tells months from minutes by case: MM is the month, mm would be the minutes.
    if (order == 3)
        return QStringLiteral("yyyy") + s + QStringLiteral("MM") + s + QStringLiteral("dd");
    if (order == 2)
        return QStringLiteral("MM") + s + QStringLiteral("dd") + s + QStringLiteral("yyyy");
    return QStringLiteral("dd") + s + QStringLiteral("MM") + s + QStringLiteral("yyyy");
}

void GridModel::SetColorCell(int col, int row, const QColor& c)
{
    // The lock keeps UserEdit and ClickCheck off the cell; its colour is its background, not a
    // text.
    SetLocked(col, row, true);
    SetBackColor(col, row, c);
}

void GridModel::ClickCheck(int col, int row)
{
    if (CellTypeAt(col, row) != CellType::CheckBox || IsLocked(col, row))
        return;
    // Just "1" counts as ticked. An empty cell or any other text counts as clear, so the first
    // click turns it to 1.
    const int state = text(col, row).trimmed() == QLatin1String("1") ? 0 : 1;
    SetText(col, row, QString::number(state));
    emit Change(col, row);
    emit CheckClick(col, row, state);
}

bool GridModel::UserEdit(int col, int row, const QString& typed)
{
    // False means the entry was refused and the cell is unchanged; true also covers an entry that
    // changes nothing.
    if (!inside(col, row) || IsLocked(col, row))
        return false;
    QString t = typed;
    const Edit* e = findEdit(col, row);
    int picked = -1;
    if (e && e->kind == EditKind::List) {
        // A text outside the list is not refused: it clears the cell, and picked stays -1 for the
        // signal at the end.
        picked = int(e->items.indexOf(t));
        if (picked < 0)
            t.clear();
    } else if (e && (e->kind == EditKind::Integer || e->kind == EditKind::Real)) {
        // Taken as typed or not at all: never clamped, rounded or read without a character.
        double v = 0;
        if (t.trimmed().isEmpty()) {
            t.clear();
        } else if (const TypedVerdict why = CheckNumberEdit(col, row, t, &v); why != TypedVerdict::Taken) {
            // The signal carries the text as typed with the reason, and the cell still holds its
            // old value when handlers run.
            emit EditRefused(col, row, t, why);
            return false;
        } else if (const int decimals = NumberRuleAt(col, row).decimals; decimals < 0) {
            // Without a fixed number of decimals the user's own way of writing the number is kept.
            // An integer cell has 0 decimals and so takes the other branch.
            t = TypedNumberAsTyped(t, v);
        } else {
            t = TypedNumberText(v, decimals);
        }
    } else if (e && e->kind == EditKind::Date && !t.trimmed().isEmpty()) {
        const QDate d = readDate(t, e->order, e->sep);
        // Unlike a number, a refused date or time raises no signal here; the caller learns it from
        // the result and tells the user.
        if (!d.isValid())
            return false;
        // The text is stored in the cell's one form: 5/3/2024 typed into a day-first cell becomes
        // 05/03/2024.
        t = d.toString(DatePattern(e->order, e->sep));
    } else if (e && e->kind == EditKind::Time && !t.trimmed().isEmpty()) {
        const QTime tm = readTime(t, e->sep);
        if (!tm.isValid())
            return false;
        t = timeText(tm, e->sep);
    } else if (e && (e->kind == EditKind::Date || e->kind == EditKind::Time)) {
        t.clear();
    }
    // The limit counts the characters of the text to be stored, after any rewriting above; 0 or
    // less means no limit.
    if (const int limit = MaxLength(col, row); limit > 0 && t.size() > limit)
        t.truncate(limit);
    // Compared after rewriting, so typing 5/3/2024 over 05/03/2024 is no change. Nothing is
    // signalled then, not even ListPicked when the same item is chosen again.
    if (t == text(col, row))
        return true;
    // The text is stored before the signals go out, so handlers that read the cell see the new
    // value. Change comes before ListPicked, whose index counts from 0.
    SetText(col, row, t);
    emit Change(col, row);
    if (e && e->kind == EditKind::List)
        emit ListPicked(col, row, picked);
    return true;
}

} // namespace platform
