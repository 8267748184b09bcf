#include "shell/MainSUB.h"

#include "common/MessageSwitch.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/settings.h"
#include "shell/startup.h"
#include "shell/ui/frmMain.h"
#include "common/ui/messagebox.h"
#include "common/ui/toolkitlanguage.h"
#include "platform/filenames.h"
#include "recorder/loaders/preread.h"
#include "recorder/recorderenv.h"

#include <QApplication>
#include <cstdio>
#include <optional>

namespace MainSUB {

namespace {

std::optional<QList<QByteArray>>& rawArguments()
{
    static std::optional<QList<QByteArray>> args;
    return args;
}

// Text heading the working folders that could not be created.
constexpr int kFolderNotMadeText = 3092;

// A working folder that cannot be created ends start-up: nothing could be saved. It is said in
// the session's language: the language table lives in the program folder, which needs none.
bool reportFolders(const QStringList& failed)
{
    if (failed.isEmpty())
        return true;
    TrMdiForm::Load(QCoreApplication::applicationDirPath());
    const QString text = Common::GetLangText(kFolderNotMadeText) + QLatin1Char('\n') + failed.join(QLatin1Char('\n'));
    std::fprintf(stderr, "TERVO-P: %s\n", qPrintable(text));
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        Message::ShowMessage(Message::MsgError, text);
    return false;
}

// Text shown when the lock that keeps one copy running cannot be used.
constexpr int kLockProblemText = 1988;

// Says why the lock cannot be used and ends: no start may end without a word.
bool reportLock(const QString& problem)
{
    SetAppFolders(); // the language table lives in the program folder
    TrMdiForm::Load(G.AppFolders[0]);
    const QString text = Common::GetLangText(kLockProblemText) + QLatin1Char('\n') + problem;
    std::fprintf(stderr, "TERVO-P: %s\n", qPrintable(text));
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        Message::ShowMessage(Message::MsgError, text);
    return false;
}

// Text shown when the running copy will not take this start's files: it has ended meanwhile, or
// the hand-off files stayed locked.
constexpr int kNotTakenText = 1987;

bool reportNotTaken(const QStringList& files)
{
    SetAppFolders();
    TrMdiForm::Load(G.AppFolders[0]);
    QString text = Common::GetLangText(kNotTakenText) + QLatin1Char('\n') + files.join(QLatin1Char('\n'));
    // The hand-off lock could not be used for what stands at its name or what the system says:
    // that is said first, with its name, as for the instance lock; no later start gets further.
    const QString problem = HandOffLockProblem();
    if (!problem.isEmpty())
        text = Common::GetLangText(kLockProblemText) + QLatin1Char('\n') + problem + QLatin1Char('\n') + text;
    text = platform::WithUsersFileNames(text);
    std::fprintf(stderr, "TERVO-P: %s\n", qPrintable(text));
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        Message::ShowMessage(problem.isEmpty() ? Message::MsgWarning : Message::MsgError, text);
    return false;
}

bool isZtfName(const QString& name) { return name.endsWith(QLatin1String(".ztf"), Qt::CaseInsensitive); }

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

void SetRawArguments(const QList<QByteArray>& args) { rawArguments() = args; }

bool Main()
{
    if (!reportFolders(CreateCommonObject()))
        return false;
    const QStringList args =
        rawArguments() ? ArgumentFileNames(*rawArguments()) : QCoreApplication::arguments().mid(1);
    if (IsPreviousInstance()) {
        if (const QString problem = InstanceLockProblem(); !problem.isEmpty())
            return reportLock(problem);
        if (const QStringList notTaken = HandOffSecondStart(args); !notTaken.isEmpty())
            return reportNotTaken(notTaken);
        return false;
    }
    // The first file named is read (and decoded) while the start-up goes on; the files the
    // command line opens are known below, and the read follows them.
    if (!args.isEmpty() && isZtfName(args.first()))
        recorder::StartPreread(args.first());
    if (!reportFolders(SetAppFolders()))
        return false;
    TrMdiForm::Load(G.AppFolders[0]);
    // File dialogs, standard buttons and the system's reasons speak the program's language.
    uikit::ApplyToolkitLanguage(QLocale::system());
    ApplyRecorderEnvironment();
    Message::SetWorkingFolder(G.AppFolders[3]);
    InitSharedState();
    LoadGroupNames();
    LoadToolSwitches();
    RemoveInterruptedWrites();
    RemoveOldNameLinks(args);
    // Hand-off files that no running copy took (one was ending) stay: the hand-off poll of this
    // copy opens them.
    TakeArguments(args);
    // The first data file of the command line is read while the windows are built.
    if (G.OpenFileCount > 0 && isZtfName(G.OpenFileNames.value(0)))
        recorder::StartPreread(G.OpenFileNames.value(0));
    else
        recorder::StopPreread();
    frmMain::ShowMain();
    FinishStartUp();
    LoadMsgShow();
    return true;
}

} // namespace MainSUB
