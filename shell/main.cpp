#include "recorder/recorderenv.h"
#include "shell/MainSUB.h"
#include "shell/language.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendlabels.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TERVO-P"));
    QApplication::setOrganizationName(QString());
    // The main window's first activation opens trend window 1.
    ScrollTM::InstallTrendWindows();
    // Loaders hand a filled window to the chart set-up.
    chartsetup::InstallChartSetup();
    ScrollTM::InstallBinaryLoader();
    ScrollTM::InstallLabelSteps();
    ScrollTM::InstallFileEventSteps();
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
