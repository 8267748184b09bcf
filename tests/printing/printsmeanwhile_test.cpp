// Another window's print settings confirmed, and another window's print run, while a print on
// the current printer lets events run (its pages' pumps, or the PDF printer's question for the
// output file): the settings put a new current printer in place of the one the print began on,
// and the other print takes the current printer too. The report sheet's, the data list's, the
// marker list's (the grid print the parameter list and the preview share), the trend window's
// and the file property sheet's print (the audit windows': tests/alarmaudit) are each run once
// left alone and once so disturbed: the print ends on its own printer, its PDF holds the same
// pages of the same paper as the run left alone, and no box comes up. The other print, asked
// during the PDF printer's question, is whole too; asked from inside the print's pump, its
// settings dialog and its file question are refused (they would hold the print still) and it
// writes nothing.
#include "tests/printing/printroad.h"

#include "alarmaudit/ui/frmFilePropertyDialog.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/clsPrinter.h"
#include "printing/ui/gridprinting.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <ostream>

namespace {

class PrintsMeanwhile;

struct Case {
    const char* name;
    // The pump after the print's question for its file that brings the other window's
    // settings and print; 0: the question itself.
    int firePump;
    std::function<void(PrintsMeanwhile&)> print; // opens the window and runs its print
    std::function<void(PrintsMeanwhile&)> other; // another window's print
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PrintsMeanwhile : public PrintRoadTest, public ::testing::WithParamInterface<Case> {
public:
    // The file-property sheet of the trend window, its print button.
    void propertySheetPrint()
    {
        inside = [](QDialog& d) {
            if (auto* sheet = dynamic_cast<frmFilePropertyDialog*>(&d))
                sheet->btnPrint->trigger();
        };
        trend->ExecFileCommand(16);
    }
    // The marker list's print, the list open beforehand. While another window's print runs, the
    // list's command is refused (its file question would hold that print still): the list's
    // print is then run as the command runs it, on the current printer.
    void otherMarkerListPrint()
    {
        frmMarkerView* l = frmMarkerView::Of(1);
        if (l && uikit::WindowWork::RunsElsewhere(l))
            etc::PrintSpreadSheet(l->WindowNo, 1);
        else if (l)
            l->ToolbarSet(12);
    }
    void trendWindowPrint()
    {
        trendPrint([](frmPrintSet& w) { w.ExecPrintCommand(1); });
    }

protected:
    bool disturb = false, armed = false, fired = false, firing = false;
    int pumps = 0;
    QStringList shown; // the boxes that are not questions

    // The other window's print settings, OK'd, then its print.
    void fire()
    {
        fired = firing = true;
        const auto done = qScopeGuard([this] { firing = false; });
        clsPrinter settings; // another list window's print settings
        settings.ShowPrintSettingDialog(nullptr);
        if (GetParam().other)
            GetParam().other(*this);
    }

    void SetUp() override
    {
        PrintRoadTest::SetUp();
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) {
            const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
            // The disturbed print's own question comes first; the pumps count from it.
            if (disturb && !armed) {
                armed = true;
                if (GetParam().firePump == 0)
                    fire();
            }
            return answer.isEmpty() ? QStringList{} : QStringList{answer};
        });
        platform::setEventPumpHook([this] {
            pumps += armed && !firing ? 1 : 0;
            if (armed && !fired && GetParam().firePump > 0 && pumps >= GetParam().firePump)
                fire();
            pumpLikeTheLoop();
        });
        // A few pages of every print: 120 records and two markers.
        gen::ZtfPlan plan = plantPlan(120);
        plan.markers = {{gen::recorderSeconds(2024, 1, 5, 8, 0, 30), 5, QStringLiteral("Batch start"), {}, 50},
                        {gen::recorderSeconds(2024, 1, 5, 8, 5, 0), 0, QStringLiteral("Batch end"), {}, 50}};
        openPlant(plan);
        QDir(tmp.path()).mkpath(QStringLiteral("out"));
    }
    // Runs `print` with its file question answered by `file` (under out/), its dialogs
    // answered as a user answers them.
    void run(const std::function<void(PrintsMeanwhile&)>& print, const QStringList& files)
    {
        answers.clear();
        for (const QString& f : files)
            answers << tmp.path(QStringLiteral("out/") + f);
        platform::ScopedModalHandler dialogs([this](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                int answer = -1; // a question to print: Yes
                for (int i = 0; i < box->ButtonCount(); ++i)
                    if (box->ResultCode(i) == Message::IdYes)
                        answer = i;
                if (answer < 0)
                    shown << box->MessageLabel()->text();
                box->Button(std::max(0, answer))->click();
                return box->result();
            }
            if (auto* s = dynamic_cast<SPRDprint*>(&d)) {
                s->Command1->click();
                return s->result();
            }
            if (inside)
                inside(d);
            return int(QDialog::Rejected);
        });
        print(*this);
        settle();
    }
    // The pages' text and their paper.
    QString pages(const QString& file)
    {
        const QString path = tmp.path(QStringLiteral("out/") + file);
        const testutil::PdfInfo info = testutil::pdfInfo(path);
        if (!info.ok)
            return QStringLiteral("no PDF at ") + file;
        return QStringLiteral("%1 pages of %2 x %3 pt\n").arg(info.pages).arg(info.widthPt).arg(info.heightPt) +
               testutil::pdfText(path);
    }
};

const Case kCases[] = {
    {"the report sheet's print", 2, [](PrintsMeanwhile& t) { t.report([](frmChyouhyou& w) { w.cmdPrint->click(); }); },
     &PrintsMeanwhile::otherMarkerListPrint},
    {"the data list's print", 2, [](PrintsMeanwhile& t) { t.listButton(7); }, &PrintsMeanwhile::otherMarkerListPrint},
    {"the marker list's print", 1, &PrintsMeanwhile::otherMarkerListPrint, &PrintsMeanwhile::trendWindowPrint},
    {"the trend window's print", 0, &PrintsMeanwhile::trendWindowPrint, &PrintsMeanwhile::otherMarkerListPrint},
    {"the file property sheet's print", 0, &PrintsMeanwhile::propertySheetPrint,
     &PrintsMeanwhile::otherMarkerListPrint},
};

} // namespace

TEST_P(PrintsMeanwhile, EndOnTheirOwnPrinterWholeAsARunLeftAlone)
{
    const Case& c = GetParam();
    ASSERT_TRUE(openMarkerList());
    run(c.other, {QStringLiteral("other-alone.pdf")});
    run(c.print, {QStringLiteral("alone.pdf")});
    const QString alone = pages(QStringLiteral("alone.pdf")), otherAlone = pages(QStringLiteral("other-alone.pdf"));
    ASSERT_TRUE(alone.contains(QStringLiteral(" pages of "))) << alone.toStdString();
    ASSERT_TRUE(otherAlone.contains(QStringLiteral(" pages of "))) << otherAlone.toStdString();

    disturb = true;
    run(c.print, {QStringLiteral("disturbed.pdf"), QStringLiteral("other.pdf")});
    ASSERT_TRUE(fired) << "the other window's settings and print came while the print ran";
    if (c.firePump > 0) {
        EXPECT_GT(pumps, c.firePump) << "the print went on after them";
    }
    EXPECT_EQ(pages(QStringLiteral("disturbed.pdf")), alone);
    if (c.firePump > 0)
        EXPECT_EQ(pages(QStringLiteral("other.pdf")), QStringLiteral("no PDF at other.pdf"));
    else
        EXPECT_EQ(pages(QStringLiteral("other.pdf")), otherAlone);
    EXPECT_EQ(platform::CurrentPrinterIndex(), kPdfPrinter) << "the user's printer stays";
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPrintOnTheCurrentPrinter, PrintsMeanwhile, ::testing::ValuesIn(kCases), caseName<Case>);
