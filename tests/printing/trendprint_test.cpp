// The trend-graph print window on a trend window loaded from generated files, wired as the
// program wires it: the work form's cut of the capture, the page report on the PDF printer and
// on a printer of the list (read back with pdftotext and pdfimages), copy and save of the
// captured picture or of a chart, hints, and the failures.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/printsettings.h"
#include "common/ui/uikit.h"
#include "platform/chart/chart2d.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/printer/systemprinters.h"
#include "printing/trendpage.h"
#include "recorder/recorderenv.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/frmPrintSet.h"
#include "printing/ui/frmPrint_wk.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/ui/grid/gridview.h"
#include "tools/ui/frmRECSUB.h"
#include "annotations/ui/frmMarkerView.h"
#include "datalist/ui/frmItiran.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/fileanswers.h"
#include "tests/support/picturetext.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/ui/ztfload.h"
#include "trend/window/ui/toolwindows.h"

#include <QClipboard>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabBar>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QStatusBar>
#include <QToolBar>
#include <cmath>
#include <ostream>
#include <utility>

using ScrollTM::ToolWindows;
using ScrollTM::TrendWindows;

namespace {

gen::ZtfPlan plan(const QStringList& signers, int minute = 0)
{
    gen::ZtfPlan s = gen::plantPlan(2, 60, {}, QStringLiteral("REC"), minute);
    for (int i = 0; i < signers.size() && i < 4; ++i)
        s.signatures[size_t(i)].signer = signers[i];
    return s;
}

// The images of a PDF as pdfimages lists them: one line each.
QStringList pdfImages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    p.waitForFinished(30000);
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(2); // two header lines
}

// "a.ztf ～ c.ztf" with U+FF5E, the full-width tilde (the CJK fonts draw U+301C, the wave dash,
// with the same glyph).
bool hasRange(const QString& text) { return text.contains(QString::fromUtf8("a.ztf ～ c.ztf")); }

} // namespace

class TrendPrintTest : public RegisteredWindowTest, protected testsupport::FileAnswers {
protected:
    void SetUp() override
    {
        RegisteredWindowTest::SetUp();
        G.MsgShow = -1; // no verification notice after loads
        platform::FakePrinterSetup s;
        for (const char* name : {"Laser A", "Laser B"}) {
            platform::FakePrinter f;
            f.name = QLatin1String(name);
            f.isDefault = f.name == QLatin1String("Laser B");
            f.outputFile = tmp.path(QString(f.name).replace(u' ', u'_') + QStringLiteral(".pdf"));
            s.printers.push_back(f);
        }
        platform::setFakePrinters(s);
        etc::InitPrintSettings();
        platform::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(13, 45, 10)); });
        answerFileQuestions();
        answer = tmp.path(QStringLiteral("trend.pdf"));
    }
    void TearDown() override
    {
        frmPrintSet::SetPopupHandler({});
        releaseFileQuestions();
        platform::setClock({});
        platform::resetPrinters();
        SPRDprint::PdfMode = 0;
        ToolWindows() = {};
        RegisteredWindowTest::TearDown();
    }
    QString file(const QString& name, const gen::ZtfPlan& s) { return writeZtfFile(name, s); }
    frmScrollTime& loaded(int w, const QStringList& files) { return loadActivated(w, files, QSize(900, 600)); }
    frmScrollTime& threeFiles()
    {
        return loaded(1, {file(QStringLiteral("a.ztf"), plan({"Alice", "Bob"})),
                          file(QStringLiteral("b.ztf"), plan({"Alice", "Bob"}, 10)),
                          file(QStringLiteral("c.ztf"), plan({"Alice"}, 20))});
    }
    // Runs the print command; `inside` acts on the print window while it is open. The print
    // settings dialog answers OK unless `cancelSettings`.
    void printCommand(frmScrollTime& f, const std::function<void(frmPrintSet&)>& inside)
    {
        platform::ScopedModalHandler modal([&](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                messages << box->MessageLabel()->text();
                box->Button(0)->click();
                return box->result();
            }
            if (auto* s = dynamic_cast<SPRDprint*>(&d)) {
                settingsShown << (SPRDprint::PdfMode ? QStringLiteral("pdf") : QStringLiteral("print"));
                (cancelSettings ? s->Command2 : s->Command1)->click();
                return s->result();
            }
            if (auto* p = dynamic_cast<frmPrintSet*>(&d)) {
                ++printWindows;
                inside(*p);
                return int(QDialog::Accepted);
            }
            return 0;
        });
        f.ExecFileCommand(13);
    }
    QString laserB() const { return tmp.path(QStringLiteral("Laser_B.pdf")); }

    QStringList messages, settingsShown;
    int printWindows = 0;
    bool cancelSettings = false;
};

TEST(TrendPageLayout, CropAndPicturePlace)
{
    // 15 twips a pixel, a menu bar of 19 pixels, the comment label at 0 (150 added for the
    // capture in place) and 300 high: no caption in a grab of the window.
    EXPECT_DOUBLE_EQ(frmPrint_wk::CropTop(300, 0 + 150, 0, 19 * 15), 585);
    // A wide picture is scaled by the width, a tall one by the height less the foot inch.
    const auto wide = trendpage::PlacePicture(16838, 11906, QSize(1600, 800), 400, 500);
    EXPECT_DOUBLE_EQ(wide.width, 16838 - 1000);
    EXPECT_DOUBLE_EQ(wide.height, std::round(16838.0 / 1600 * 800) - 1000);
    EXPECT_DOUBLE_EQ(wide.top, 500);
    const auto tall = trendpage::PlacePicture(16838, 11906, QSize(800, 800), 400, 500);
    EXPECT_DOUBLE_EQ(tall.height, 11906 - 1440 - 1000);
    EXPECT_DOUBLE_EQ(tall.width, 11906 - 1440 - 1000);
}

TEST_F(TrendPrintTest, ThreeFilesOnThePdfPrinterGiveTheReportAndTheSignatureSheet)
{
    frmScrollTime& f = threeFiles();
    ASSERT_EQ(f.Data().Ztf.FileProperties->size(), 3u);
    const int userPrinter = platform::CurrentPrinterIndex();
    QSize cut, grab;
    printCommand(f, [&](frmPrintSet& w) {
        const frmPrint_wk* wk = frmPrint_wk::Instance();
        ASSERT_TRUE(wk);
        cut = wk->Picture2.size();
        grab = f.picClipBoard.size();
        w.Toolbar1Button(7)->trigger();
    });
    EXPECT_EQ(printWindows, 1);
    EXPECT_EQ(settingsShown, QStringList{"pdf"});
    EXPECT_EQ(SPRDprint::PdfMode, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // The work form cut the menu bar, the toolbars and the upper half of the comment label.
    const double top = f.MenuBar->height() * 15 + f.Commentset->y() * 15 + 150 + f.Commentset->height() * 15 / 2.0;
    EXPECT_EQ(cut, QSize(grab.width(), grab.height() - int(std::lround(top / 15))));
    EXPECT_EQ(frmPrint_wk::Instance(), nullptr); // released with the print window

    ASSERT_TRUE(QFile::exists(answer));
    EXPECT_FALSE(QFile::exists(laserB()));
    EXPECT_EQ(platform::CurrentPrinterIndex(), userPrinter);
    const auto words = testutil::pdfWords(answer);
    const QString one = testutil::pdfPageWords(words, 1), two = testutil::pdfPageWords(words, 2);
    EXPECT_EQ(testutil::pdfInfo(answer).pages, 2);
    EXPECT_TRUE(hasRange(one)) << one.toStdString();
    EXPECT_TRUE(one.contains(Common::GetLangText(416).trimmed() + QStringLiteral(" 05/31/2024 13:45:10")))
        << one.toStdString();
    EXPECT_TRUE(one.contains(Common::GetLangText(417).trimmed() + u' ' + Win32API::GetMachineName()));
    // Bob did not sign c.ztf: only Alice is on the first-page line.
    EXPECT_TRUE(one.contains(Common::GetLangText(418).trimmed() + QStringLiteral(" Alice, , ,"))) << one.toStdString();
    for (const char* line : {"a.ztf Signature: Alice, Bob, , ", "b.ztf Signature: Alice, Bob, , ",
                             "c.ztf Signature: Alice, , , "})
        EXPECT_TRUE(two.contains(QString::fromLatin1(line).trimmed())) << line << two.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("b.ztf Signature")));

    // Sheet numbers stand alone at the foot of each sheet.
    auto number = [&](int page) {
        const testutil::PdfWord* lowest = nullptr;
        for (const auto& w : words)
            if (w.page == page && (!lowest || w.yMin > lowest->yMin))
                lowest = &w;
        return lowest ? lowest->text : QString();
    };
    EXPECT_EQ(number(1), QStringLiteral("1"));
    EXPECT_EQ(number(2), QStringLiteral("2"));

    // The picture is in the document once, at its own size.
    const QStringList images = pdfImages(answer);
    ASSERT_EQ(images.size(), 1) << images.join(u'\n').toStdString();
    const QStringList cols = images[0].simplified().split(u' ');
    ASSERT_GE(cols.size(), 5);
    EXPECT_EQ(cols[3].toInt(), cut.width());
    EXPECT_EQ(cols[4].toInt(), cut.height());
}

TEST_F(TrendPrintTest, OneFileOnTheSettingsPrinterIsOneSheetWithoutNumber)
{
    frmScrollTime& f = loaded(2, {file(QStringLiteral("only.ztf"), plan({"Alice"}))});
    printCommand(f, [](frmPrintSet& w) { w.Toolbar1Button(1)->trigger(); });
    EXPECT_EQ(settingsShown, QStringList{"print"});
    ASSERT_TRUE(QFile::exists(laserB()));
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 1);
    const auto words = testutil::pdfWords(laserB());
    const QString one = testutil::pdfPageWords(words, 1);
    EXPECT_TRUE(one.startsWith(QStringLiteral("only.ztf "))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("Signature: Alice, , ,")));
    EXPECT_FALSE(one.contains(QStringLiteral("only.ztf Signature")));
    for (const auto& w : words)
        EXPECT_NE(w.text, QStringLiteral("1"));
    EXPECT_EQ(pdfImages(laserB()).size(), 1);
}

TEST_F(TrendPrintTest, CancelledSettingsPrintNothingAndResetPdfMode)
{
    frmScrollTime& f = threeFiles();
    cancelSettings = true;
    printCommand(f, [](frmPrintSet& w) {
        w.Toolbar1Button(7)->trigger();
        w.Toolbar1Button(1)->trigger();
    });
    EXPECT_EQ(settingsShown, (QStringList{"pdf", "print"}));
    EXPECT_EQ(SPRDprint::PdfMode, 0);
    EXPECT_FALSE(QFile::exists(answer));
    EXPECT_FALSE(QFile::exists(laserB()));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TrendPrintTest, AFailingRunLeavesNoFileAndSaysWhy)
{
    frmScrollTime& f = threeFiles();
    answer = tmp.path(QStringLiteral("missing/folder/trend.pdf"));
    printCommand(f, [](frmPrintSet& w) { w.Toolbar1Button(7)->trigger(); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u':')) << messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(answer));
}

TEST_F(TrendPrintTest, WithoutPropertyObjectsThereAreNoSignatureLines)
{
    frmScrollTime& f = threeFiles();
    f.Data().Ztf.FileProperties->clear();
    printCommand(f, [](frmPrintSet& w) { w.Toolbar1Button(7)->trigger(); });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    const QString text = testutil::pdfText(answer);
    EXPECT_FALSE(text.contains(QStringLiteral("Signature")));
    EXPECT_TRUE(hasRange(text));
}

TEST_F(TrendPrintTest, SaveAndCopyTheChartOrTheCapturedPicture)
{
    frmScrollTime& f = threeFiles();
    const QSize chart = f.Chart2D1[0]->chart().size();
    QSize captured;
    printCommand(f, [&](frmPrintSet& w) {
        captured = frmPrint_wk::Instance()->Picture2.size();
        // Chart case: the trend chart as it draws itself, JPEG by its name, then opened.
        answer = tmp.path(QStringLiteral("chart.jpg"));
        w.ExecPrintCommand(5);
        // A name without a picture ending becomes a BMP named so.
        answer = tmp.path(QStringLiteral("chart"));
        w.ExecPrintCommand(5);
        // Cancelled: nothing written, nothing said.
        answer.clear();
        w.ExecPrintCommand(5);
        // A folder that does not exist: the name, CR LF and text 562.
        answer = tmp.path(QStringLiteral("nowhere/chart.bmp"));
        w.ExecPrintCommand(5);
        // A full disk: the picture saved before stays, and the message names it and says why.
        {
            testutil::FullDisk noRoom(100);
            answer = tmp.path(QStringLiteral("chart.jpg"));
            w.ExecPrintCommand(5);
        }
        QGuiApplication::clipboard()->clear();
        w.ExecPrintCommand(3);
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), chart);

        // Captured case: the window with marks; the picture by its chosen type, nothing opened.
        f.Data().MarkTable.HasMarks = -1;
        answer = tmp.path(QStringLiteral("window.jpg"));
        w.ExecPrintCommand(5);
        answer = tmp.path(QStringLiteral("window.bmp"));
        w.ExecPrintCommand(5);
        QGuiApplication::clipboard()->clear();
        w.ExecPrintCommand(3);
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), captured);
    });
    auto head = [&](const QString& name) { return testutil::readFile(tmp.path(name)).left(2); };
    EXPECT_EQ(head(QStringLiteral("chart.jpg")), QByteArray("\xFF\xD8"));
    EXPECT_EQ(QImage(tmp.path(QStringLiteral("chart.jpg"))).size(), chart);
    EXPECT_FALSE(QFile::exists(tmp.path(QStringLiteral("chart"))));
    EXPECT_EQ(head(QStringLiteral("chart.bmp")), QByteArray("BM"));
    EXPECT_EQ(head(QStringLiteral("window.jpg")), QByteArray("\xFF\xD8"));
    EXPECT_EQ(head(QStringLiteral("window.bmp")), QByteArray("BM"));
    EXPECT_EQ(QImage(tmp.path(QStringLiteral("window.bmp"))).size(), captured);
    EXPECT_EQ(opened, (QStringList{tmp.path(QStringLiteral("chart.jpg")), tmp.path(QStringLiteral("chart.bmp"))}));
    EXPECT_TRUE(requests.first().contains(QStringLiteral("*.bmp")) && requests.first().contains(QStringLiteral("*.jpg")));
    const QString done = Common::GetLangText(563);
    ASSERT_EQ(messages.size(), 5);
    EXPECT_EQ(messages[0], done);
    EXPECT_EQ(messages[1], done);
    EXPECT_EQ(messages[4], done);
    // The file, text 562 and the system's reason, one a line.
    for (const QString& name : {QStringLiteral("nowhere/chart.bmp"), QStringLiteral("chart.jpg")}) {
        const QStringList lines = messages[name == QStringLiteral("chart.jpg") ? 3 : 2].split(u'\n');
        ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
        EXPECT_EQ(lines[0], tmp.path(name));
        EXPECT_EQ(lines[1], Common::GetLangText(562));
        EXPECT_FALSE(lines[2].isEmpty());
    }
}

TEST_F(TrendPrintTest, WithTheBarPanelTheChartIsAskedFor)
{
    frmScrollTime& f = threeFiles();
    f.Data().BarPanelPosition = kBarPanelRight;
    f.Data().BarPanelKind = 0;
    QAction* pick = nullptr;
    int asked = 0;
    frmPrintSet::SetPopupHandler([&](QMenu&, const QPoint&) {
        ++asked;
        return pick;
    });
    printCommand(f, [&](frmPrintSet& w) {
        EXPECT_EQ(w.PrintMenu_1[0]->text(), Common::GetLangText(210));
        EXPECT_EQ(w.PrintMenu_1[1]->text(), Common::GetLangText(59));
        answer = tmp.path(QStringLiteral("bar.bmp"));
        w.ExecPrintCommand(5); // dismissed: nothing
        EXPECT_EQ(w.ChosenChart(), -1);
        pick = w.PrintMenu_1[1];
        w.ExecPrintCommand(5);
        EXPECT_EQ(w.ChosenChart(), 1);
        // The readout grid in the panel: the trend chart without asking.
        f.Data().BarPanelKind = 1;
        pick = nullptr;
        answer = tmp.path(QStringLiteral("trend.bmp"));
        w.ExecPrintCommand(5);
        EXPECT_EQ(w.ChosenChart(), 0);
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(QImage(tmp.path(QStringLiteral("bar.bmp"))).size(), f.Chart2D1[1]->chart().size());
    EXPECT_EQ(QImage(tmp.path(QStringLiteral("trend.bmp"))).size(), f.Chart2D1[0]->chart().size());
}

// With the bar panel shown and both cursors placed, the printed picture holds the bar chart as
// the screen shows it: its bars and the labels under them that say which bar is which channel.
TEST_F(TrendPrintTest, ThePrintedBarChartNamesItsBars)
{
    for (const int position : {kBarPanelRight, kBarPanelBelow}) {
        SCOPED_TRACE(position);
        const QString path = file(QStringLiteral("five.ztf"), gen::plantPlan(5, 60, {}, QStringLiteral("REC")));
        frmScrollTime& f = loaded(1, {path});
        // The chart steps the main window runs after a load.
        G.OpenFileCount = 1;
        G.Windows[1].WindowFileName = path;
        ASSERT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(1), -1);
        f.Data().BarPanelPosition = int16_t(position);
        f.Data().BarPanelKind = 0;
        frmScrollTime::Hooks().MakerGraphSet(f);
        f.Form_Resize();
        for (const auto& [ab, pos] : {std::pair{1, 20}, std::pair{2, 40}}) {
            f.Data().MarkerPos[size_t(ab)] = pos;
            ScrollTM::PlaceMarkerLines(f);
            ScrollTM::MarkABset(f, int16_t(ab), pos);
            ScrollTM::SetBarValues(f, int16_t(ab), 0, pos); // as a click on the chart does
        }
        settle();
        ASSERT_TRUE(f.Chart2D1[1]->isVisible());
        QImage printed;
        printCommand(f, [&](frmPrintSet& w) {
            if (const frmPrint_wk* wk = frmPrint_wk::Instance())
                printed = wk->Picture2;
            answer = tmp.path(QStringLiteral("bars%1.pdf").arg(position));
            w.Toolbar1Button(7)->trigger();
        });
        ASSERT_FALSE(printed.isNull());
        if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty()) {
            printed.save(QStringLiteral("%1/trend-print-bars-%2.png").arg(dir).arg(position));
            QFile::remove(QStringLiteral("%1/trend-print-bars-%2.pdf").arg(dir).arg(position));
            QFile::copy(answer, QStringLiteral("%1/trend-print-bars-%2.pdf").arg(dir).arg(position));
        }
        // The bar chart's place in the printed picture: the window's, less the cut at its top.
        const chart::ChartWidget* bars = f.Chart2D1[1];
        const QPoint at = bars->mapTo(&f, QPoint(0, 0)) - QPoint(0, f.picClipBoard.height() - printed.height());
        const QRect area = QRect(at, bars->size()) & printed.rect();
        const QFont font = f.BarChart().axis(chart::AxisId::X).font().toQFont();
        for (int j = 1; j <= 5; ++j) {
            const testsupport::TextHit hit = testsupport::FindText(printed, area, QStringLiteral("No.%1").arg(j), font);
            EXPECT_TRUE(hit.found) << "No." << j << " mismatch " << hit.mismatch;
        }
        ASSERT_TRUE(QFile::exists(answer));
        f.close();
        settle();
    }
}

TEST_F(TrendPrintTest, CaptionWidthAndHints)
{
    frmScrollTime& f = threeFiles();
    printCommand(f, [&](frmPrintSet& w) {
        EXPECT_EQ(w.windowTitle(), Common::GetLangText(206));
        EXPECT_EQ(w.width(), platform::twipsToPixels(3500));
        EXPECT_EQ(G.ModalDialogOpen, -1);
        w.show();
        settle();
        const int texts[] = {386, 0, 260, 0, 261, 0, 702, 0, 313};
        for (int n = 1; n <= frmPrintSet::kButtons; ++n) {
            QAction* a = w.Toolbar1Button(n);
            ASSERT_TRUE(a) << n;
            EXPECT_EQ(a->isSeparator(), texts[n - 1] == 0) << n;
            if (a->isSeparator())
                continue;
            const QRect g = w.Toolbar1->widgetForAction(a)->geometry();
            w.Toolbar1_MouseMove(g.center().x(), g.center().y());
            EXPECT_EQ(uikit::HintLineText(uikit::StatusLine(*w.StatusBar1)), Common::GetLangText(texts[n - 1])) << n;
            EXPECT_EQ(uikit::HintLineText(*w.Label1), Common::GetLangText(texts[n - 1])) << n;
        }
        // Past the last button, and below the toolbar: no hint.
        w.Toolbar1_MouseMove(w.Toolbar1->width() - 1, 5);
        EXPECT_TRUE(w.Label1->text().isEmpty());
        EXPECT_TRUE(uikit::StatusLine(*w.StatusBar1).text().isEmpty());
        // Help: out of the topmost band, then the manual; none is installed here (text 560).
        w.Toolbar1Button(9)->trigger();
        EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        w.hide();
    });
    EXPECT_EQ(G.ModalDialogOpen, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(Common::GetLangText(560))) << messages[0].toStdString();
}

TEST_F(TrendPrintTest, AnEmptyCaptureEndsThePrintCommandWithTheMessage)
{
    frmScrollTime& f = threeFiles();
    f.picClipBoard = QImage();
    platform::ScopedModalHandler modal([&](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            messages << box->MessageLabel()->text();
            box->Button(0)->click();
        }
        return 0;
    });
    std::unique_ptr<QWidget> wk(ToolWindows().frmPrint_wk(f));
    std::unique_ptr<QDialog> dlg(ToolWindows().frmPrintSet(f));
    EXPECT_EQ(dlg, nullptr);
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("取得できませんでした。")});
}

// A window with marks is captured on the whole screen for the print and given back as it was:
// a maximised window stays maximised, a normal one gets its place back.
TEST_F(TrendPrintTest, TheCaptureGivesTheWindowBackAsItWas)
{
    frmScrollTime& f = threeFiles();
    f.Data().MarkTable.HasMarks = -1;
    f.showMaximized();
    settle();
    printCommand(f, [](frmPrintSet&) {});
    EXPECT_EQ(printWindows, 1);
    EXPECT_TRUE(f.windowState().testFlag(Qt::WindowMaximized));

    f.showNormal();
    f.setGeometry(QRect(40, 50, 820, 560));
    settle();
    const QRect before = f.geometry();
    printCommand(f, [](frmPrintSet&) {});
    EXPECT_FALSE(f.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(f.geometry(), before);
}

namespace {

// A window manager that answers a maximise some event passes later: the window's new size
// reaches it only then.
class SlowWindowManager : public QObject {
public:
    explicit SlowWindowManager(QWindow* window, int passes) : window_(window), passes_(passes) { window->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != window_ || e->type() != QEvent::Resize || passes_ <= 0)
            return false;
        --passes_;
        const auto* r = static_cast<QResizeEvent*>(e);
        QCoreApplication::postEvent(o, new QResizeEvent(r->size(), r->oldSize()));
        return true;
    }

private:
    QWindow* window_;
    int passes_;
};

} // namespace

// With marks (or the multi-scale panel) the window is captured maximised: at the width it shows
// once the window manager has given it the whole screen and its layout has settled, however
// many event passes that takes.
TEST_F(TrendPrintTest, TheMaximisedCaptureWaitsForTheWholeScreen)
{
    frmScrollTime& f = threeFiles();
    f.Data().MarkTable.HasMarks = -1;
    f.showNormal();
    f.setGeometry(QRect(40, 50, 620, 460));
    settle();
    ASSERT_TRUE(f.windowHandle());
    const QRect screen = f.screen()->availableGeometry();
    ASSERT_GT(screen.width(), 620);
    const int frame = f.frameGeometry().width() - f.geometry().width();
    SlowWindowManager slow(f.windowHandle(), 3);
    printCommand(f, [&](frmPrintSet&) {});
    EXPECT_EQ(printWindows, 1);
    EXPECT_EQ(f.picClipBoard.width(), screen.width() - frame) << "the window captured at the screen's width";
    EXPECT_EQ(f.geometry(), QRect(40, 50, 620, 460)) << "and given back its place";
}

namespace {

// Where a grid stands scrolled: the first column it shows and the pixel its header starts at.
struct Scrolled {
    int column = 0, offset = 0;
    bool operator==(const Scrolled&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Scrolled& s) { return o << s.column << "@" << s.offset; }

Scrolled scrolledOf(const platform::GridView& v)
{
    return {v.horizontalScrollBar()->value(), v.horizontalHeader()->offset()};
}

} // namespace

// A window of eight pens at less than the screen's size, in multi-scale display (Pens, Multi,
// OK), with cursors A and B placed by clicks: its readout is narrower than its columns, and the
// user scrolls it to its right end. The print captures the window on the whole screen,
// where the readout could show more: the picture shows the readout as the window showed it
// (the same columns from the same left edge, and more of them), and the window, given back its
// place, shows it so too.
TEST_F(TrendPrintTest, PrintingLeavesTheReadoutAsTheWindowShowedIt)
{
    frmScrollTime& f = loaded(1, {file(QStringLiteral("a.ztf"), gen::plantPlan(8, 60))});
    f.showNormal();
    f.setGeometry(QRect(40, 50, 620, 460));
    settle();
    {
        platform::ScopedModalHandler modal([&](QDialog& d) {
            if (auto* pens = qobject_cast<frmRECSUB*>(&d)) {
                pens->Command3[2]->click();
                pens->Command1->click();
                return pens->result();
            }
            if (auto* table = qobject_cast<frmMultiScaleSet*>(&d))
                table->cmdOK->click();
            return d.result();
        });
        f.ExecFileCommand(4);
        settle();
    }
    ASSERT_EQ(f.Data().MultiScaleTable.ScaleType, 2);
    // Cursors A and B by their buttons and a click on the plot half way up.
    chart::Chart2D& t = f.TrendChart();
    for (const auto& [ab, record] : {std::pair{1, 20}, std::pair{2, 40}}) {
        f.Toolbar2Button(ab == 1 ? 6 : 7)->trigger();
        const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
        QPointF p;
        ASSERT_TRUE(t.dataToPixel(record - 1, (y.min() + y.max()) / 2, p));
        ASSERT_TRUE(t.plotRect().contains(p.toPoint())) << p.x() << " " << p.y();
        t.mouseMove(0, 0, int(p.x()), int(p.y()));
        t.mousePress(1, 0, int(p.x()), int(p.y()));
        t.mouseRelease(1, 0, int(p.x()), int(p.y()));
        settle();
    }
    platform::GridView& readout = *f.vaSpread2;
    ASSERT_TRUE(readout.isVisible());
    ASSERT_FALSE(readout.grid()->text(6, 2).isEmpty());
    ASSERT_FALSE(readout.grid()->text(7, 2).isEmpty());
    const int atA = readout.horizontalScrollBar()->value();
    ASSERT_GT(atA, 0) << "the readout is scrolled to cursor A";
    // The user scrolls to the grid's right end by clicks on the scroll bar's right arrow.
    QScrollBar* bar = readout.horizontalScrollBar();
    for (int n = 0; n < 10 && bar->value() < bar->maximum(); ++n) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
        settle();
    }
    const Scrolled before = scrolledOf(readout);
    ASSERT_GT(before.column, atA);
    ASSERT_EQ(before.column, bar->maximum());
    const QImage shown = readout.grab().toImage();
    const int shownRight = readout.viewport()->geometry().right() + 1; // the scroll bar beside

    // The readout as the capture takes it: the chart's cursor lines are drawn again right after.
    QRect captured;
    Scrolled whileCaptured;
    auto& hook = frmScrollTime::Hooks().MarkLineDraw;
    const auto draw = hook;
    hook = [&](frmScrollTime& w) {
        if (&w == &f && w.isMaximized()) {
            captured = QRect(readout.mapTo(&f, QPoint(0, 0)), readout.size());
            whileCaptured = scrolledOf(readout);
        }
        if (draw)
            draw(w);
    };
    // The window manager answers the maximise and the restore some event passes later.
    SlowWindowManager slow(f.windowHandle(), 4);
    printCommand(f, [](frmPrintSet&) {});
    hook = draw;
    EXPECT_EQ(printWindows, 1);
    ASSERT_TRUE(captured.isValid());
    ASSERT_GT(captured.width(), shown.width()) << "the readout is wider on the whole screen";
    EXPECT_EQ(whileCaptured.offset, before.offset) << "the header where the window had it";
    // The picture's readout, as far as the window's reached, is the window's: its header row
    // and the rows of the date, the time and the first pens.
    const QSize common(shownRight, std::min(shown.height(), captured.height()) / 2);
    const QImage printed = f.picClipBoard.copy(QRect(captured.topLeft(), common)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(printed, shown.copy(QRect(QPoint(0, 0), common)).convertToFormat(QImage::Format_RGB32));

    EXPECT_EQ(f.geometry(), QRect(40, 50, 620, 460));
    EXPECT_EQ(scrolledOf(readout), before) << "the window keeps the readout where it was";
}

namespace {

// The words of the texts holding more than ASCII: what a Japanese session shows in a list's
// heads (tags, units and captions), each word by itself.
QStringList nonAsciiWords(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts)
        for (const QString& w : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (std::any_of(w.begin(), w.end(), [](QChar c) { return c.unicode() >= 0x80; }))
                out << w;
    return out;
}

// The head row of a grid on the screen.
QStringList headTexts(platform::GridView& grid)
{
    QStringList out;
    for (int c = 0; c <= grid.grid()->MaxCols(); ++c)
        out << grid.grid()->text(c, 0);
    return out;
}

QString withoutBlanks(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// A file of the plant's two channels tagged in Japanese, as a recorder set up in Japanese writes
// them (Shift-JIS).
gen::ZtfPlan japanesePlan(int minute)
{
    gen::ZtfPlan s = plan({"Alice"}, minute);
    s.textCodePage = platform::CodePage::Cp932;
    s.channels[0].tag = QString::fromUtf8("圧力");
    s.channels[1].tag = QString::fromUtf8("入口温度");
    return s;
}

} // namespace

// Printing in a Japanese session, where the language's font (Noto Sans CJK JP) draws 日, 力, 入
// and 口 with the glyphs of radicals that have their own characters, and "～" with the glyph of
// "〜": the text layer of the printed pages holds the characters the screen shows.
class PrintedTextLayer : public TrendPrintTest {
protected:
    void SetUp() override
    {
        TrendPrintTest::SetUp();
        TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::Japanese, QLocale::Japan));
        recorder::setLangIndex(LangIndex);
        etc::InitPrintSettings();
    }
    // The print settings dialog's OK, once the user typed `header` into the header's centre box.
    std::function<int(QDialog&)> typeHeader(const QString& header, QString& shown)
    {
        return [header, &shown](QDialog& d) {
            if (auto* s = dynamic_cast<SPRDprint*>(&d)) {
                s->show();
                QTabBar* tabs = s->SSTab1->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
                QLineEdit* box = s->txtHeader[1];
                QTest::mouseClick(box, Qt::LeftButton);
                // Japanese comes from the input method, committed as the user confirms it.
                QInputMethodEvent typed;
                typed.setCommitString(header);
                QCoreApplication::sendEvent(box, &typed);
                shown = box->text();
                s->Command1->click();
            } else if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                box->Button(0)->click();
            }
            return d.result();
        };
    }
};

TEST_F(PrintedTextLayer, PrintedPagesHoldTheCharactersTheScreenShows)
{
    frmScrollTime& f = loaded(1, {file(QStringLiteral("a.ztf"), japanesePlan(0)), file(QStringLiteral("b.ztf"), japanesePlan(10)),
                                  file(QStringLiteral("c.ztf"), japanesePlan(20))});
    ASSERT_EQ(f.Data().Ztf.FileProperties->size(), 3u);
    struct Printed {
        QString pdf;
        QStringList screen; // texts the window shows that the page holds
    };
    const struct {
        const char* path;
        std::function<Printed()> print;
    } rows[] = {
        {"trend print: the heading of several files",
         [&] {
             printCommand(f, [](frmPrintSet& w) { w.Toolbar1Button(7)->trigger(); });
             return Printed{answer, {QString::fromUtf8("a.ztf ～ c.ztf"), Common::GetLangText(416)}};
         }},
        {"data list: the tags of its heads",
         [&] {
             f.ExecFileCommand(5);
             settle();
             auto* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data());
             EXPECT_NE(list, nullptr);
             if (!list)
                 return Printed{};
             const QStringList heads = nonAsciiWords(headTexts(*list->vaSpread1));
             answer = tmp.path(QStringLiteral("list.pdf"));
             platform::ScopedModalHandler h([](QDialog& d) {
                 if (auto* s = dynamic_cast<SPRDprint*>(&d))
                     s->Command1->click();
                 return d.result();
             });
             list->Buttons[10]->trigger();
             return Printed{answer, heads};
         }},
        {"marker list on the grid's print engine: a header typed in Japanese and the tags",
         [&] {
             f.ExecFileCommand(6);
             settle();
             frmMarkerView* list = frmMarkerView::Of(f.WindowNo());
             EXPECT_NE(list, nullptr);
             if (!list)
                 return Printed{};
             QString header;
             {
                 platform::ScopedModalHandler h(typeHeader(QString::fromUtf8("日本語の見出し"), header));
                 list->ToolbarSet(10);
             }
             QFile::remove(laserB());
             list->ToolbarSet(12);
             return Printed{laserB(), QStringList{header} + nonAsciiWords(headTexts(*list->vaSpread1))};
         }},
    };
    for (const auto& row : rows) {
        const Printed p = row.print();
        ASSERT_TRUE(QFile::exists(p.pdf)) << row.path;
        const QString text = testutil::pdfText(p.pdf);
        EXPECT_FALSE(text.isEmpty()) << row.path;
        EXPECT_FALSE(p.screen.isEmpty()) << row.path;
        for (const QString& s : p.screen)
            EXPECT_TRUE(withoutBlanks(text).contains(withoutBlanks(s)))
                << row.path << ": " << s.toStdString() << " not in\n" << text.toStdString();
        // None of the radicals' or the wave dash's characters, which no screen text here holds.
        QStringList strays;
        for (const QChar c : text)
            if ((c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) || c.unicode() == 0x301C)
                strays << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        strays.removeDuplicates();
        EXPECT_TRUE(strays.isEmpty()) << row.path << ": " << strays.join(u' ').toStdString();
        EXPECT_GT(testutil::pdfInfo(p.pdf).pages, 0) << row.path;
    }
}
