/*
 * Gathers failure lines by heading while a batch is open and shows them in one warning when the
 * outermost batch ends; with none open, a report is shown at once. Nested batches share one static
 * state through its depth count.
 */
#include "common/ui/writefailures.h"

#include "common/language.h"
#include "common/ui/messagebox.h"

#include <QDir>
#include <utility>
#include <vector>

namespace etc {

namespace {

struct Pending {
    int depth = 0;
    std::vector<std::pair<int, QStringList>> groups; // heading, lines (in the order reported)
};

Pending& pending()
{
    static Pending p;
    return p;
}

QString messageOf(const std::vector<std::pair<int, QStringList>>& groups)
{
    QStringList parts;
    for (const auto& [heading, lines] : groups)
        parts << GetMessageText(heading) + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    return parts.join(QLatin1String("\n\n"));
}

} // namespace

QString WriteFailureLine(const QString& path, const QString& reason)
{
    const QString p = QDir::toNativeSeparators(path);
    return reason.isEmpty() ? p : p + QLatin1String(" (") + reason + QLatin1Char(')');
}

void ReportWriteFailures(const QStringList& lines, int heading)
{
    if (lines.isEmpty())
        return;
    Pending& p = pending();
    if (p.depth == 0) {
        Message::ShowMessage(Message::MsgWarning, messageOf({{heading, lines}}));
        return;
    }
    // A heading keeps its first place: reports under 1989, 5 and 1989 again give two groups, 1989
    // first with both sets of lines.
    for (auto& g : p.groups)
        if (g.first == heading) {
            g.second << lines;
            return;
        }
    p.groups.emplace_back(heading, lines);
}

WriteFailureBatch::WriteFailureBatch() { ++pending().depth; }

WriteFailureBatch::~WriteFailureBatch()
{
    Pending& p = pending();
    if (--p.depth > 0 || p.groups.empty())
        return;
    // Emptied before the message is shown: a batch that ends while the box is up would otherwise
    // show the same lines again.
    const auto groups = std::exchange(p.groups, {});
    Message::ShowMessage(Message::MsgWarning, messageOf(groups));
}

} // namespace etc
