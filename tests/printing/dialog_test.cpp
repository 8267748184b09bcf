// The print settings dialog over a working copy of the print settings, and the layout entries.
#include "common/language.h"
#include "common/printsettings.h"
#include "printing/printentries.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/clsPrinter.h"
#include "tests/printing/printfixture.h"

#include <QComboBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPoint>
#include <QRadioButton>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <functional>

namespace {

// Shows the dialog; `act` works on it while it is open and returns the dialog's result.

void typeKey(QWidget* w, int key, const QString& text)
{
    // Only a press is sent, and `text` has to be given because a line edit inserts the event's
    // text and not its key code. sendEvent delivers at once, so the caller can check the box on
    // the next line.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

// A click on a part of a scroll bar (an arrow) where the style draws it.
void clickPart(QScrollBar* bar, QStyle::SubControl part)
{
    // The option is filled by hand because QScrollBar's own initStyleOption is protected.
    // Orientation, range, value and inversion must match the bar, or the style would work out the
    // arrow's place for a different bar.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    opt.subControls = QStyle::SC_All;
    const QPoint at = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press steps the value and the release ends the auto-repeat that the press starts.
        // The buttons argument is the state after the event, hence NoButton on the release.
        QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &e);
    }
}

} // namespace

// Fixture for the dialog tests. A test passes `run` a function that acts as the user; it works on
// the open dialog and leaves by Command1 (OK) or Command2 (Cancel), and the test then checks what
// reached G.PrintSettings.
class PrintDialogTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        // Set before InitPrintSettings, which takes the header font from it: a test below expects
        // "DejaVu Sans" as the untouched header font.
        UIFontName = QStringLiteral("DejaVu Sans");
        etc::InitPrintSettings();
        // PdfMode is static and outlives a dialog, so each test starts by turning it off.
        SPRDprint::PdfMode = 0;
    }
    // Runs the dialog with `act` inside the modal seam.
    void run(std::function<void(SPRDprint&)> act, std::function<void(SPRDprint&)> before = {})
    {
        // The handler holds `act` by reference, so it serves dialogs opened before `run` returns;
        // the next `run` puts its own in place.
        dialogHandler = [&](QDialog& d) {
            // The font dialog opened from inside the settings dialog comes through this same
            // handler, nested in `act`. The cast tells the two apart and sends anything else to
            // fontAnswer.
            if (auto* s = dynamic_cast<SPRDprint*>(&d)) {
                EXPECT_EQ(G.ModalDialogOpen, -1);
                act(*s);
                return s->result();
            }
            return int(fontAnswer(d));
        };
        SPRDprint dlg;
        if (before)
            before(dlg);
        dlg.Show();
        // The flag counts as a boolean of -1 and 0: -1 while the dialog is open, back to 0 once
        // Show returns, however the dialog was left.
        EXPECT_EQ(G.ModalDialogOpen, 0);
    }
    // 0 is QDialog::Rejected, so a font dialog is cancelled unless the test sets its own answer.
    std::function<int(QDialog&)> fontAnswer = [](QDialog&) { return 0; };
};

TEST_F(PrintDialogTest, MarginsOkAndCancel)
{
    run([](SPRDprint& d) {
        EXPECT_EQ(d.txtMagin[0]->text(), "10");
        d.txtMagin[0]->setText(QStringLiteral("25"));
        d.Command2->click();
    });
    // Boxes show millimetres, settings hold twips at 56.7 to the millimetre. The cancelled 25 is
    // dropped and the margin stays at 10 x 56.7 = 567.
    EXPECT_EQ(G.PrintSettings.MarginTop, 567);
    EXPECT_EQ(G.PrintSettings.DialogCancelled, -1);

    run([](SPRDprint& d) {
        d.txtMagin[0]->setText(QStringLiteral("25"));
        d.txtMagin[3]->setText(QString()); // an empty box keeps its margin
        d.Command1->click();
    });
    // 25 x 56.7 = 1417.5, a half that rounds to the even 1418.
    EXPECT_EQ(G.PrintSettings.MarginTop, 1418);
    EXPECT_EQ(G.PrintSettings.MarginRight, 567);
    EXPECT_EQ(G.PrintSettings.DialogCancelled, 0);
    // The next dialog is filled from the stored twips, and 1418 / 56.7 = 25.01 must show as 25
    // again, so that opening and confirming does not shift a margin.
    run([](SPRDprint& d) {
        EXPECT_EQ(d.txtMagin[0]->text(), "25");
        d.Command2->click();
    });
}

// Margins are whole millimetres: a decimal sign or a letter typed into a margin box goes, as
// the box takes digits only, and a tip under the box says why.
TEST_F(PrintDialogTest, MarginBoxesSayTheyTakeWholeNumbersOnly)
{
    const QString wholeOnly = Common::GetLangText(3177);
    // QToolTip::text() is empty while no tip shows, so an empty language text would let the
    // comparison below pass without any tip.
    ASSERT_FALSE(wholeOnly.isEmpty());
    run([&](SPRDprint& d) {
        QLineEdit* top = d.txtMagin[0];
        // The locale's sign may be one of the two others and then runs twice; clearing the box
        // makes each round start afresh.
        for (const QString& sign : {QLocale().decimalPoint(), QStringLiteral("."), QStringLiteral(",")}) {
            top->clear();
            // A tip of the test's own is put up first: if it still stands after the digit, typing
            // the digit raised no tip.
            QToolTip::showText(QPoint(0, 0), QStringLiteral("before"), top);
            QTest::keyClicks(top, QStringLiteral("1"));
            EXPECT_EQ(QToolTip::text(), QStringLiteral("before")) << "a digit is taken without a word";
            // The digit after the refused sign must go as well: 1.5 stays 1 and does not turn into
            // 15.
            QTest::keyClicks(top, sign + QStringLiteral("5"));
            EXPECT_EQ(top->text(), QStringLiteral("1")) << sign.toStdString();
            EXPECT_EQ(QToolTip::text(), wholeOnly) << sign.toStdString();
        }
        // The tip belongs to the application and not to the dialog, so it is taken down before the
        // dialog goes.
        QToolTip::hideText();
        d.Command2->click();
    });
}

TEST_F(PrintDialogTest, ClosingByTheCloseBoxOrEscapeCancels)
{
    // An OK before leaves DialogCancelled at 0: a close box afterwards must not print.
    run([](SPRDprint& d) { d.Command1->click(); });
    ASSERT_EQ(G.PrintSettings.DialogCancelled, 0);
    run([](SPRDprint& d) {
        d.txtMagin[0]->setText(QStringLiteral("30"));
        d.close();
    });
    EXPECT_EQ(G.PrintSettings.DialogCancelled, -1);
    EXPECT_EQ(G.PrintSettings.MarginTop, 567);
    // This OK sets DialogCancelled back to 0; otherwise the -1 left by the close box would satisfy
    // the Escape check below.
    run([](SPRDprint& d) { d.Command1->click(); });
    run([](SPRDprint& d) { typeKey(&d, Qt::Key_Escape, QString()); });
    EXPECT_EQ(G.PrintSettings.DialogCancelled, -1);
}

TEST_F(PrintDialogTest, MarginKeyFilter)
{
    run([](SPRDprint& d) {
        QLineEdit* box = d.txtMagin[1];
        box->setText(QStringLiteral("0"));
        box->setCursorPosition(1);
        typeKey(box, Qt::Key_5, QStringLiteral("5"));
        EXPECT_EQ(box->text(), "0") << "no digit after a leading zero";
        // Backspace removes the 0, so the same 5 that was refused behind it now goes into an empty
        // box. The letter after it adds nothing.
        typeKey(box, Qt::Key_Backspace, QString());
        typeKey(box, Qt::Key_5, QStringLiteral("5"));
        typeKey(box, Qt::Key_A, QStringLiteral("a"));
        EXPECT_EQ(box->text(), "5");
        d.Command1->click();
    });
    EXPECT_EQ(G.PrintSettings.MarginLeft, 284); // 5 x 56.7 = 283.5, halves to even
}

// A margin box is edited as any box is: the caret keys, Delete, a selection by the keys and a
// paste work, and a digit typed over a selected 0 replaces it; no zero typed stands before
// other digits, and a paste of what is not a whole number goes nowhere. OK takes the margin
// the box shows.
TEST_F(PrintDialogTest, MarginBoxesAreEditedAsAnyBox)
{
    // One edit: the box starts with `shows`, `keys` works on it and `stands` must be left. `what`
    // names the edit in a failure message.
    struct Edit {
        const char* shows;
        const char* what;
        std::function<void(QLineEdit*)> keys;
        const char* stands;
    };
    const auto type = [](QLineEdit* b, const char* digits) { QTest::keyClicks(b, QString::fromLatin1(digits)); };
    const Edit edits[] = {
        {"0", "Ctrl+A and 5", [&](QLineEdit* b) { QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier); type(b, "5"); }, "5"},
        {"0", "Shift+Home and 8", [&](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Home, Qt::ShiftModifier); type(b, "8"); }, "8"},
        {"5", "Home and 2", [&](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Home); type(b, "2"); }, "25"},
        {"25", "Home and Delete", [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Home); QTest::keyClick(b, Qt::Key_Delete); }, "5"},
        {"25", "Shift+Left and 7", [&](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Left, Qt::ShiftModifier); type(b, "7"); }, "27"},
        {"27", "Left and 1", [&](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Left); type(b, "1"); }, "217"},
        {"25", "Ctrl+A and a paste",
         [](QLineEdit* b) {
             QGuiApplication::clipboard()->setText(QStringLiteral("30"));
             QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
         },
         "30"},
        {"25", "Ctrl+A and a paste of 2.5",
         [](QLineEdit* b) {
             // The whole 25 is selected here, so a refused paste must also leave the selection
             // undeleted for 25 to stand.
             QGuiApplication::clipboard()->setText(QStringLiteral("2.5"));
             QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
         },
         "25"},
        {"5", "Home and 0", [&](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Home); type(b, "0"); }, "5"},
        {"0", "End and 5", [&](QLineEdit* b) { QTest::keyClick(b, Qt::Key_End); type(b, "5"); }, "0"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        run([&](SPRDprint& d) {
            QTest::mouseClick(d.SSTab1->tabBar(), Qt::LeftButton, {}, d.SSTab1->tabBar()->tabRect(1).center());
            QLineEdit* box = d.txtMagin[1];
            box->setText(QLatin1String(e.shows)); // as the settings fill it
            // The click also clears any selection and puts the caret at the end, which the edits
            // count on: Left and 1 in 27 gives 217 only from there.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2)); // behind the text
            e.keys(box);
            EXPECT_EQ(box->text(), QLatin1String(e.stands));
            d.Command1->click();
        });
        // nearbyint rounds halves to even in the default rounding mode, as the dialog does: 5
        // gives 283.5 and so 284, 217 gives 12303.9 and so 12304.
        EXPECT_EQ(G.PrintSettings.MarginLeft, int(std::nearbyint(QByteArray(e.stands).toInt() * 56.7)));
    }
}

TEST_F(PrintDialogTest, PrintRangeAndSpins)
{
    run([](SPRDprint& d) {
        d.Option1[2]->setChecked(true);
        d.Scr1[0]->setValue(5);
        d.Scr1[1]->setValue(2);
        EXPECT_EQ(d.lblPage[0]->text(), "5");
        d.Command1->click();
    });
    // The option's index is not the stored type: Option1[2], the page range, is stored as 3, while
    // Option1[1] is stored as 1.
    EXPECT_EQ(G.PrintSettings.PrintType, 3);
    EXPECT_EQ(G.PrintSettings.PageStart, 5);
    // The dialog stores the pair as set, even with the end before the start. Putting it in order
    // is left to etc::PrintSpreadSheet, which prints 5 and 2 as pages 2 to 5.
    EXPECT_EQ(G.PrintSettings.PageEnd, 2);

    G.PrintSettings.PrintType = 0;
    run([](SPRDprint& d) {
        EXPECT_FALSE(d.Scr1[0]->isEnabled());
        d.Option1[2]->setChecked(true);
        EXPECT_TRUE(d.Scr1[0]->isEnabled());
        d.Command1->click();
    });
    // The 5 and 2 stored earlier do not come back: opened with another print type, a range chosen
    // without touching the spins is page 1 to 1.
    EXPECT_EQ(G.PrintSettings.PageStart, 1);
    EXPECT_EQ(G.PrintSettings.PageEnd, 1);

    G.PrintSettings.PrintType = 3;
    G.PrintSettings.PageStart = 4;
    G.PrintSettings.PageEnd = 9;
    run([](SPRDprint& d) {
        EXPECT_TRUE(d.Option1[2]->isChecked());
        EXPECT_EQ(d.lblPage[0]->text(), "4");
        EXPECT_EQ(d.lblPage[1]->text(), "9");
        // A stored range shows in the labels while the spins themselves start at 1. The label
        // follows its spin from the first move on, so setting the spin to 2 gives 2 and nothing is
        // added to the 4.
        EXPECT_EQ(d.Scr1[0]->value(), 1);
        EXPECT_EQ(d.Scr1[1]->value(), 1);
        d.Scr1[0]->setValue(2);
        EXPECT_EQ(d.lblPage[0]->text(), "2");
        d.Option1[1]->setChecked(true);
        EXPECT_FALSE(d.Scr1[0]->isEnabled());
        d.Command1->click();
    });
    EXPECT_EQ(G.PrintSettings.PrintType, 1);
    // The page is stored even though the range option was left and its spins are disabled.
    EXPECT_EQ(G.PrintSettings.PageStart, 2);
}

// The page spins count the way their arrows point: the upper arrow raises the page, the lower
// one lowers it.
TEST_F(PrintDialogTest, PageSpinsCountTheWayTheirArrowsPoint)
{
    run([](SPRDprint& d) {
        d.Option1[2]->setChecked(true);
        QScrollBar* first = d.Scr1[0];
        // SubLine is the upper arrow only on a vertical bar. A Qt scroll bar normally lowers its
        // value there, so these clicks fail if the dialog's spins lose their reversed counting.
        ASSERT_EQ(first->orientation(), Qt::Vertical);
        clickPart(first, QStyle::SC_ScrollBarSubLine); // the upper arrow
        clickPart(first, QStyle::SC_ScrollBarSubLine);
        clickPart(first, QStyle::SC_ScrollBarSubLine);
        EXPECT_EQ(d.lblPage[0]->text(), "4");
        clickPart(first, QStyle::SC_ScrollBarAddLine); // the lower arrow
        EXPECT_EQ(d.lblPage[0]->text(), "3");
        // Three clicks from 3 give 2, then 1, and the third has to stop at 1.
        clickPart(first, QStyle::SC_ScrollBarAddLine);
        clickPart(first, QStyle::SC_ScrollBarAddLine);
        clickPart(first, QStyle::SC_ScrollBarAddLine);
        EXPECT_EQ(d.lblPage[0]->text(), "1") << "no page below the first";
        // The wheel turned up counts up.
        QWheelEvent wheel(QPointF(5, 5), first->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(first, &wheel);
        // One wheel notch (120) moves by the number of lines set for the desktop, so the check
        // asks for a rise and not for an exact page.
        EXPECT_GT(first->value(), 1);
        clickPart(d.Scr1[1], QStyle::SC_ScrollBarSubLine);
        clickPart(d.Scr1[1], QStyle::SC_ScrollBarSubLine);
        EXPECT_EQ(d.lblPage[1]->text(), "3");
        // Brings the spin back to a known page after the wheel, for the stored value checked
        // below.
        first->setValue(2);
        d.Command1->click();
    });
    EXPECT_EQ(G.PrintSettings.PageStart, 2);
    EXPECT_EQ(G.PrintSettings.PageEnd, 3);
}

// On the header and footer tabs each caption (left, centre, right) stands right above its box,
// over the box's start, and the font button and its label below the boxes.
TEST_F(PrintDialogTest, HeaderAndFooterCaptionsStandAboveTheirBoxes)
{
    run([](SPRDprint& d) {
        d.show();
        for (int tab : {2, 3}) {
            d.SSTab1->setCurrentIndex(tab);
            // A page is laid out once it is shown, so the events are run after each tab change;
            // before that the geometries would not be the final ones.
            QCoreApplication::processEvents();
            const std::array<QLineEdit*, 3>& boxes = tab == 2 ? d.txtHeader : d.txtFooter;
            for (int i = 0; i < 3; ++i) {
                auto* caption = d.findChild<QLabel*>((tab == 2 ? QStringLiteral("lblHeader") : QStringLiteral("lblFooter")) +
                                                     QString::number(i));
                ASSERT_TRUE(caption);
                // Where the caption's text is drawn, not its label's box.
                const QRect text = QStyle::alignedRect(caption->layoutDirection(), caption->alignment(),
                                                       caption->fontMetrics().size(0, caption->text()), caption->contentsRect())
                                       .translated(caption->pos());
                // The caption's text was moved by its label's position and the box's geometry is
                // relative to its parent, so the two compare only while label and box share a
                // parent.
                const QRect box = boxes[size_t(i)]->geometry();
                EXPECT_LE(text.bottom(), box.top()) << "tab " << tab << " box " << i;
                EXPECT_LE(box.top() - text.bottom(), 8) << "tab " << tab << " box " << i << ": the caption right above";
                EXPECT_NEAR(text.left(), box.left(), 4) << "tab " << tab << " box " << i;
            }
            // Tab 2 is the header with cmdFont[0], tab 3 the footer with cmdFont[1].
            QPushButton* font = d.cmdFont[size_t(tab - 2)];
            EXPECT_LE(font->geometry().top() - boxes[0]->geometry().bottom(), 16) << "tab " << tab << ": the font button below";
        }
        d.Command2->click();
    });
}

TEST_F(PrintDialogTest, FontSizesRoundHalfToEvenAndCancelKeepsTheFont)
{
    // Sets what the next font dialog answers. Size and answer are captured by value because the
    // function runs later, when cmdFont is clicked. The font is set in the dialog in both cases,
    // so a rejected choice has something to leak.
    auto pick = [this](double size, bool accept) {
        fontAnswer = [size, accept](QDialog& d) {
            auto& fd = dynamic_cast<QFontDialog&>(d);
            QFont f(QStringLiteral("DejaVu Serif"));
            f.setPointSizeF(size);
            f.setBold(true);
            fd.setCurrentFont(f);
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    };
    pick(10.5, false);
    run([](SPRDprint& d) {
        d.cmdFont[0]->click();
        d.Command1->click();
    });
    // The settings were confirmed but the font dialog was not: name, size and weight all stay as
    // they were.
    EXPECT_EQ(G.PrintSettings.HeaderFontName, "DejaVu Sans");
    EXPECT_EQ(G.PrintSettings.HeaderFontSize, 10);
    EXPECT_EQ(G.PrintSettings.HeaderBold, 0);

    // Halves go to the even size, 10.5 to 10 and 11.5 to 12, and a negative size counts by its
    // magnitude.
    EXPECT_EQ(SPRDprint::FontSizeOf(10.5), 10);
    EXPECT_EQ(SPRDprint::FontSizeOf(11.5), 12);
    EXPECT_EQ(SPRDprint::FontSizeOf(-9), 9);
    pick(14, true);
    run([](SPRDprint& d) {
        d.cmdFont[0]->click();
        EXPECT_EQ(d.lblHeaderFont->text(), "DejaVu Serif [14]");
        EXPECT_TRUE(d.lblHeaderFont->font().bold());
        d.Command1->click();
    });
    EXPECT_EQ(G.PrintSettings.HeaderFontName, "DejaVu Serif");
    EXPECT_EQ(G.PrintSettings.HeaderFontSize, 14);
    EXPECT_EQ(G.PrintSettings.HeaderBold, -1);
    pick(12, true);
    run([](SPRDprint& d) {
        d.cmdFont[1]->click();
        d.txtFooter[2]->setText(QStringLiteral("/p"));
        d.Command1->click();
    });
    EXPECT_EQ(G.PrintSettings.FooterFontSize, 12);
    EXPECT_EQ(G.PrintSettings.FooterRight, "/p");
}

TEST_F(PrintDialogTest, PaperNamesUseTheDecimalSeparator)
{
    // The separator is a global, so it is put back at the end; the EXPECT checks between do not
    // leave the test early.
    const int16_t saved = DecimalSepCode;
    DecimalSepCode = ',';
    run([](SPRDprint& d) {
        EXPECT_EQ(d.cboSize->itemText(5), "Legal (8,5 x 14 inch)");
        EXPECT_EQ(d.cboSize->itemText(6), "Letter (8,5 x 11 inch)");
        EXPECT_EQ(d.cboSize->itemText(3), "B4 (257 x 364 mm)");
        d.Command2->click();
    });
    DecimalSepCode = saved;
}

TEST_F(PrintDialogTest, PrinterChoiceAndARefusedPaperKeepTheDialogOpen)
{
    platform::FakePrinter noB4 = fake("NoB4");
    // This is the printer's code for B4, which the dialog lists at index 3. Index and code differ:
    // Letter is index 6 and code 1.
    noB4.refusedPapers = {12};
    useFakes({fake("Laser A", true), noB4});
    // Settings name their printer by index, so they are set up again after the list of printers
    // changes.
    etc::InitPrintSettings();
    const PrintSettingsRecord before = G.PrintSettings;
    run([&](SPRDprint& d) {
        EXPECT_EQ(d.cboPrinter->currentText(), "Laser A");
        EXPECT_EQ(d.cboPrinter->count(), 3);
        d.cboPrinter->setCurrentIndex(1);
        d.cboSize->setCurrentIndex(3); // B4
        d.optPortrait->setChecked(true);
        // The refused paper makes OK all or nothing: the dialog stays, focus goes to the paper
        // box, and neither the settings nor the current printer take the new printer or the
        // portrait choice.
        d.Command1->click();
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        EXPECT_EQ(d.focusWidget(), d.cboSize);
        EXPECT_EQ(G.PrintSettings.PaperIndex, before.PaperIndex);
        EXPECT_EQ(G.PrintSettings.PrinterIndex, before.PrinterIndex);
        EXPECT_EQ(G.PrintSettings.Orientation, 2);
        EXPECT_EQ(platform::CurrentPrinter().DeviceName(), "Laser A");
        d.Command2->click();
    });
    EXPECT_EQ(G.PrintSettings.DialogCancelled, -1);
    EXPECT_EQ(G.PrintSettings.Orientation, 2);

    run([&](SPRDprint& d) {
        d.cboPrinter->setCurrentIndex(1);
        d.cboSize->setCurrentIndex(6); // Letter
        d.optPortrait->setChecked(true);
        d.Command1->click();
    });
    EXPECT_EQ(G.PrintSettings.PrinterIndex, 1);
    EXPECT_EQ(G.PrintSettings.PrinterName, "NoB4");
    EXPECT_EQ(G.PrintSettings.PaperIndex, 6);
    // An accepted OK does more than store the settings: it also switches the current printer and
    // gives it the paper and orientation.
    EXPECT_EQ(platform::CurrentPrinter().DeviceName(), "NoB4");
    EXPECT_EQ(platform::CurrentPrinter().PaperSize(), 1);
    EXPECT_EQ(platform::CurrentPrinter().Orientation(), 1);
}

TEST_F(PrintDialogTest, PdfModeShowsThePdfPrinterAndKeepsTheUsersPrinter)
{
    SPRDprint::PdfMode = -1;
    run([](SPRDprint& d) {
        EXPECT_EQ(d.cboPrinter->currentText(), "Adobe PDF");
        EXPECT_FALSE(d.cboPrinter->isEnabled());
        d.cboSize->setCurrentIndex(1);
        d.Command1->click();
    });
    SPRDprint::PdfMode = 0;
    // The paper chosen in PDF mode is kept, but the PDF printer shown is not stored as the user's
    // printer.
    EXPECT_EQ(G.PrintSettings.PrinterIndex, 1);
    EXPECT_EQ(G.PrintSettings.PaperIndex, 1);
    EXPECT_EQ(platform::CurrentPrinter().DeviceName(), "Laser B");
}

TEST_F(PrintDialogTest, GridPrinterShowsThePrinterPageOnly)
{
    // clsPrinter makes its own dialog here, so the test sets the handler itself and does not go
    // through `run`.
    dialogHandler = [](QDialog& d) {
        auto& s = dynamic_cast<SPRDprint&>(d);
        EXPECT_TRUE(s.SSTab1->isTabVisible(0));
        for (int i = 1; i <= 3; ++i)
            EXPECT_FALSE(s.SSTab1->isTabVisible(i));
        EXPECT_TRUE(s.Frame1->isHidden());
        s.Command2->click();
        return s.result();
    };
    clsPrinter printer;
    printer.ShowPrintSettingDialog();
    EXPECT_EQ(G.PrintSettings.DialogCancelled, -1);
}

TEST(PrintEntries, SharedEntriesClearAndLongLists)
{
    clsPrintEntryCollection a, b;
    a.AddNewItem(5, 600);
    ASSERT_EQ(a.count(), 1);
    EXPECT_EQ(a.Item(1)->CellIndex, 5);
    EXPECT_EQ(a.Item(1)->LinePosition, 600);
    b.AddItem(a.Item(1));
    b.Item(1)->LinePosition = 700;
    EXPECT_EQ(a.Item(1)->LinePosition, 700) << "one object in both lists";
    // Items count from 1, so both 0 and count + 1 are out of range and throw.
    EXPECT_THROW(a.Item(0), std::out_of_range);
    EXPECT_THROW(a.Item(2), std::out_of_range);

    clsPrintEntryCollection big;
    // 40000 lies above 32767, the largest 16-bit signed number, so a count or index kept in 16
    // bits would fail here.
    for (int i = 1; i <= 40000; ++i)
        big.AddNewItem(i, float(i));
    EXPECT_EQ(big.Item(40000)->CellIndex, 40000);
    big.RemoveAt(1);
    EXPECT_EQ(big.count(), 39999);
    big.Clear();
    EXPECT_EQ(big.count(), 0);
    // Clearing an empty list must do no harm.
    big.Clear();

    clsPrintEntryJagCollection pages;
    pages.AddNewItem();
    pages.AddNewItem();
    // Each page has its own list: an entry added to page 2 leaves page 1 empty.
    pages.Item(2)->AddNewItem(1, 2);
    EXPECT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.Item(1)->count(), 0);
    EXPECT_EQ(pages.Item(2)->count(), 1);
}

// Pictures of the dialog's tabs for a person to look at (TERVO_SHOT_DIR names the folder).
TEST_F(PrintDialogTest, Shots)
{
    const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR");
    run([&](SPRDprint& d) {
        for (int tab = 0; tab < 4; ++tab) {
            d.SSTab1->setCurrentIndex(tab);
            const QImage shot = d.grab().toImage();
            // Runs with or without the folder set: a tab drawn as a blank area would have too few
            // colours.
            EXPECT_GT(testutil::distinctColours(shot), 2);
            if (!dir.isEmpty())
                shot.save(dir + QStringLiteral("/sprdprint-tab%1.png").arg(tab));
        }
        d.Command2->click();
    });
}

// Return confirms the settings wherever the focus stands as the dialog opens, and in a margin
// box after typing.
TEST_F(PrintDialogTest, ReturnConfirms)
{
    const auto pressReturn = [](SPRDprint& d) {
        // Return goes to the widget with the focus, as the keyboard would send it, or to the
        // dialog itself if none has it; that widget must let the key through to OK.
        QWidget* at = d.focusWidget() ? d.focusWidget() : &d;
        QTest::keyClick(at, Qt::Key_Return);
    };
    // A cancel first sets DialogCancelled to -1, so the 0 checked later can only come from Return.
    run([](SPRDprint& d) { d.Command2->click(); });
    ASSERT_EQ(G.PrintSettings.DialogCancelled, -1);
    run([&](SPRDprint& d) {
        pressReturn(d);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(G.PrintSettings.DialogCancelled, 0);

    run([&](SPRDprint& d) {
        QLineEdit* top = d.txtMagin[0];
        QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(top->width() - 4, top->height() / 2));
        // The two Backspaces remove the 10 that the default margin of 567 twips shows.
        QTest::keyClick(top, Qt::Key_Backspace);
        QTest::keyClick(top, Qt::Key_Backspace);
        QTest::keyClicks(top, QStringLiteral("25"));
        QTest::keyClick(top, Qt::Key_Return);
    });
    EXPECT_EQ(G.PrintSettings.DialogCancelled, 0);
    // DialogCancelled was already 0 before this run, so it is the new margin that proves Return
    // confirmed: 25 mm is 1418 twips.
    EXPECT_EQ(G.PrintSettings.MarginTop, 1418);
}
