#include "shell/MainSUB.h"

#include "common/MessageSwitch.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/settings.h"
#include "shell/startup.h"
#include "shell/ui/frmMain.h"
#include "common/ui/messagebox.h"
#include "recorder/recorderenv.h"

#include <QApplication>
#include <cstdio>

namespace MainSUB {

namespace {

// A working folder that cannot be created ends start-up: nothing could be saved.
bool reportFolders(const QStringList& failed)
{
    if (failed.isEmpty())
        return true;
    const QString text = QStringLiteral("The working folder could not be created:\n") + failed.join(QLatin1Char('\n'));
    std::fprintf(stderr, "TERVO-P: %s\n", qPrintable(text));
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        Message::ShowMessage(Message::MsgError, text);
    return false;
}

} // namespace

void ApplyRecorderEnvironment()
{
    recorder::setLangIndex(LangIndex);
    recorder::setLangCellReader([](int column, int row) { return TrMdiForm::lngset().Text(column, row); });
    recorder::RecorderLocale loc;
    loc.decimalSep = QChar(DecimalSepCode);
    loc.timeSep = QChar(TimeSepCode);
    if (!DateSeparator.isEmpty())
        loc.dateSep = DateSeparator;
    loc.longDateFormat = LongDateFormat;
    loc.shortDateFormat = ShortDateFormat;
    recorder::setLocale(loc);
}

bool Main()
{
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (!reportFolders(CreateCommonObject()))
        return false;
    if (IsPreviousInstance()) {
        HandOffSecondStart(args);
        return false;
    }
    if (!reportFolders(SetAppFolders()))
        return false;
    TrMdiForm::Load(G.AppFolders[0]);
    ApplyRecorderEnvironment();
    Message::SetWorkingFolder(G.AppFolders[3]);
    InitSharedState();
    LoadGroupNames();
    DeleteStaleHandOffs();
    TakeArguments(args);
    frmMain::ShowMain();
    FinishStartUp();
    LoadMsgShow();
    return true;
}

} // namespace MainSUB
