#include "recorder/recorderenv.h"
#include "shell/MainSUB.h"
#include "common/language.h"
#include "shell/ui/programhooks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TERVO-P"));
    QApplication::setOrganizationName(QString());
    MainSUB::RegisterProgramHooks();
    if (!MainSUB::Main())
        return 0;
    // The recorder decoders take the language column, the audit texts and the locale values
    // that start-up has just set; nothing reads a recorder file before the event loop runs.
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
    return QApplication::exec();
}
