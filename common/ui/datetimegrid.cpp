/*
 * Passes the date settings and the calendar's language texts to a platform grid; SetupDateTimeGrid
 * sets the formats, then calls SetCalendarTexts.
 */
#include "common/ui/datetimegrid.h"

#include "common/language.h"
#include "platform/ui/grid/gridview.h"

#include <QStringList>

namespace uikit {

namespace {
// Both ends count: 500 to 506 gives seven texts joined by six tabs.
QString joined(int first, int last)
{
    QStringList l;
    for (int n = first; n <= last; ++n)
        l << Common::GetLangText(n);
    return l.join(QLatin1Char('\t'));
}
} // namespace

void SetCalendarTexts(platform::GridView& g)
{
    g.SetCalendarText(joined(500, 506), joined(507, 513), joined(514, 525), joined(526, 537), Common::GetLangText(46),
                      Common::GetLangText(47).trimmed());
}

void SetupDateTimeGrid(platform::DateTimeGrid& g)
{
    // An empty DateSeparator has no first character to take, so a slash replaces it.
    const QChar dateSep = DateSeparator.isEmpty() ? QChar(u'/') : DateSeparator.at(0);
    const QChar timeSep = TimeSepCode > 0 ? QChar(TimeSepCode) : QChar(u':');
    g.SetFormats(platform::GridModel::DateOrderOf(ShortDateFormat), dateSep, timeSep);
    SetCalendarTexts(g);
}

} // namespace uikit
