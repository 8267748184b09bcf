// The file property sheet offscreen: the grid from its collection, the detail lines of a record
// with and without signatures, the resize rule, the button descriptions, and print and PDF
// commands that succeed, fail or meet no PDF printer.
#include "alarmaudit/detailrecords.h"
#include "alarmaudit/ui/detaildialogs.h"
#include "alarmaudit/ui/frmFilePropertyDialog.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/uikit.h"
#include "platform/printer/printerror.h"
#include "platform/printer/printers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "tests/alarmaudit/eventfixture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>

// GoogleTest finds this by argument-dependent lookup, which searches the namespace of QString. It
// therefore has to stay in the global namespace; inside the unnamed one it would be missed and
// failures would not print the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The record has no signatures; a test adds them through SignData() before it opens the sheet.
std::shared_ptr<clsDataFileProperty> record(const QString& name)
{
    auto p = std::make_shared<clsDataFileProperty>();
    p->DataFileName = name;
    p->StartDate = QStringLiteral("2024/06/01 08:00:00");
    p->EndDate = QStringLiteral("2024/06/01 09:00:00");
    p->interval = QStringLiteral("1s");
    p->DataCount = QStringLiteral("3600");
    p->InstrumentName = QStringLiteral("REC-1");
    p->SerialNumber = QStringLiteral("S0001");
    p->MainCPUVersion = QStringLiteral("1.02");
    p->SettingFileName = QStringLiteral("set.zts");
    return p;
}

// What the sheet showed modally: detail dialogs and message boxes.
struct Shown {
    QStringList details, messages;
    // Filled together with details, so lines[i] holds the rows of the dialog titled details[i],
    // each as caption and content.
    std::vector<std::vector<std::pair<QString, QString>>> lines;
    // The handler captures this, so a Shown has to stay where it was built and outlive the
    // commands whose dialogs it answers.
    platform::ScopedModalHandler handler{[this](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            messages << box->MessageLabel()->text();
            box->Button(0)->click();
        } else if (auto* detail = dynamic_cast<frmDetailDialog*>(&d)) {
            // The handler takes the place of the modal loop, so the dialog is shown here before
            // its title and grid are read.
            d.show();
            details << d.windowTitle();
            std::vector<std::pair<QString, QString>> rows;
            const platform::GridModel* m = detail->sprDetailView->grid();
            // Row 0 is the title row, so the records start at 1; column 0 holds the caption and
            // column 1 the content.
            for (int r = 1; r <= m->MaxRows(); ++r)
                rows.emplace_back(m->text(0, r), m->text(1, r));
            lines.push_back(rows);
        }
        return 0;
    }};
};

struct FilePropertySheet : EventFixture {
    // Printing() is shared by all sheets, and the tests put lambdas there that refer to their own
    // locals. Without the reset a later test could call one after those locals are gone, and the
    // test of an unregistered printout would find one registered.
    void TearDown() override
    {
        frmFilePropertyDialog::Printing() = {};
        platform::resetPrinters();
        EventFixture::TearDown();
    }
    // The collection is handed over before the sheet is shown, and pending events are run
    // afterwards so that geometry and toolbar buttons are laid out when a test reads them.
    std::unique_ptr<frmFilePropertyDialog> sheet(FilePropertyCollection records)
    {
        auto s = std::make_unique<frmFilePropertyDialog>();
        s->SetFileProperty(std::make_shared<FilePropertyCollection>(std::move(records)));
        s->show();
        QApplication::processEvents();
        return s;
    }
    // The event goes straight to the widget, so neither focus nor an active window is needed.
    static void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &e);
    }
    // No button is held, and the widget gets the event directly, so the real pointer has no
    // influence.
    static void moveOver(QWidget* w, QPoint at)
    {
        QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(FilePropertySheet, EmptyCollectionShowsTheTitleRowAndOpensNothing)
{
    Shown shown;
    int printed = 0;
    // Adding one plus the record count tells an empty collection from a missing call. Print and
    // PDF once each with no records give 1 + 1 = 2; a call that did not come would leave 1.
    frmFilePropertyDialog::Printing().PrintLocal = [&](const FilePropertyCollection& c) { printed += 1 + int(c.size()); };
    frmFilePropertyDialog::Printing().PrintPdf = [&](const FilePropertyCollection& c) { printed += 1 + int(c.size()); };
    auto s = sheet({});
    EXPECT_EQ(s->windowTitle(), Common::GetLangText(950));
    const platform::GridModel* m = s->sprFileProperty->grid();
    EXPECT_EQ(m->MaxRows(), 0);
    ASSERT_EQ(m->MaxCols(), 8);
    const QStringList titles{Common::GetLangText(952), Common::GetLangText(953), Common::GetLangText(954), Common::GetLangText(955), "Sign1", "Sign2", "Sign3", "Sign4"};
    const double widths[] = {35, 15, 15, 10, 10, 10, 10, 10};
    // Grid columns count from 1 and the two lists from 0, hence c - 1.
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(m->text(c, 0), titles[c - 1]) << c;
        EXPECT_FALSE(m->text(c, 0).isEmpty()) << c;
        EXPECT_DOUBLE_EQ(s->sprFileProperty->ColWidth(c), widths[c - 1]) << c;
    }
    // Double-click on the title row and Enter without a record row open nothing.
    emit s->sprFileProperty->DblClick(1, 0);
    press(s->sprFileProperty, Qt::Key_Return);
    // Row 1 lies past the end of the empty collection; this asks for it directly, without the
    // grid's events in between.
    s->ShowDetail(1);
    EXPECT_TRUE(shown.details.isEmpty());
    // Print and PDF hand the printout an empty collection (it prints no sheet); no message.
    s->btnPrint->trigger();
    s->btnPdf->trigger();
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST_F(FilePropertySheet, GridCellsAndTheDetailLinesOfEachSlot)
{
    auto plain = record(QStringLiteral("plain.ztf"));
    auto signedFile = record(QStringLiteral("signed.ztf"));
    const auto sign = signedFile->SignData();
    // Signature slots count from 0 while the headings run from Sign1, so slot 0 is shown in grid
    // column 5 and slot 3 in column 8.
    sign->setSignLv(0, QStringLiteral("Approved"));
    sign->setSignName(0, QStringLiteral("Suzuki"));
    sign->setSignDate(0, QStringLiteral("2024/06/02 10:00:00.250"));
    sign->setSignLv(2, QStringLiteral("Reviewed")); // a level without a signer: in the detail only
    sign->setSignName(3, QStringLiteral("Tanaka")); // a signer without a level: no detail lines
    Shown shown;
    auto s = sheet({plain, signedFile});
    const platform::GridModel* m = s->sprFileProperty->grid();
    ASSERT_EQ(m->MaxRows(), 2);
    EXPECT_EQ(m->text(1, 1), QStringLiteral("plain.ztf"));
    EXPECT_EQ(m->text(2, 1), plain->StartDate);
    EXPECT_EQ(m->text(3, 1), plain->EndDate);
    EXPECT_EQ(m->text(4, 1), QStringLiteral("3600"));
    for (int c = 5; c <= 8; ++c)
        EXPECT_TRUE(m->text(c, 1).isEmpty()) << c;
    EXPECT_EQ(m->text(5, 2), QStringLiteral("Suzuki"));
    // Slot 2 has a level but no signer; the grid shows signers only, so its cell is empty.
    EXPECT_EQ(m->text(7, 2), QString());
    EXPECT_EQ(m->text(8, 2), QStringLiteral("Tanaka"));
    EXPECT_TRUE(m->IsLocked(1, 1));

    // The order is that of the detail dialog, not of the text numbers: the interval (956) comes
    // before the data count (955).
    const std::vector<std::pair<QString, QString>> fixed{
        {Common::GetLangText(953), plain->StartDate},      {Common::GetLangText(954), plain->EndDate},
        {Common::GetLangText(956), plain->interval},       {Common::GetLangText(955), plain->DataCount},
        {Common::GetLangText(957), plain->InstrumentName}, {Common::GetLangText(958), plain->SerialNumber},
        {Common::GetLangText(959), plain->MainCPUVersion}, {Common::GetLangText(960), plain->SettingFileName},
    };
    // A record without signatures: the eight fixed lines, by double-click.
    emit s->sprFileProperty->DblClick(3, 1);
    ASSERT_EQ(shown.details.size(), 1);
    EXPECT_EQ(shown.details[0], Common::GetLangText(963));
    EXPECT_EQ(shown.lines[0], fixed);
    // The signed record by Enter on its row: two lines for each slot with a level text.
    s->sprFileProperty->SetActiveCell(1, 2);
    press(s->sprFileProperty, Qt::Key_Enter);
    press(s->sprFileProperty, Qt::Key_Return, Qt::ShiftModifier); // not with Shift
    // Two dialogs in all: the double-click and the keypad Enter. The Shift press would have made
    // it three.
    ASSERT_EQ(shown.details.size(), 2);
    // The level text decides whether a slot gets lines. Slots 0 and 2 add two each to the eight
    // fixed ones, twelve in all, and slot 2 has them with empty contents. Slot 3 has a signer but
    // no level and adds none.
    auto expected = fixed;
    const QString signer = QLatin1Char(' ') + Common::GetLangText(961), date = QLatin1Char(' ') + Common::GetLangText(962);
    expected.emplace_back(QStringLiteral("Approved") + signer, QStringLiteral("Suzuki"));
    expected.emplace_back(QStringLiteral("Approved") + date, QStringLiteral("2024/06/02 10:00:00.250"));
    expected.emplace_back(QStringLiteral("Reviewed") + signer, QString());
    expected.emplace_back(QStringLiteral("Reviewed") + date, QString());
    EXPECT_EQ(shown.lines[1], expected);
    // For printing, a level counts only together with a signer, so slot 2 gives an empty text here
    // although the detail dialog shows its level.
    EXPECT_EQ(sign->GetPrintSignLevel(0), QStringLiteral("Approved"));
    EXPECT_EQ(sign->GetPrintSignLevel(2), QString());
    // The valid slots are 0 to 3; an index outside them throws instead of being clamped.
    EXPECT_THROW(sign->getSignName(4), std::out_of_range);
    EXPECT_THROW(sign->setSignName(-1, QStringLiteral("x")), std::out_of_range);
    // The sheet never changes the records.
    EXPECT_EQ(sign->getSignName(2), QString());
    EXPECT_EQ(m->MaxRows(), 2);
}

TEST_F(FilePropertySheet, ResizeKeepsTheGridBelowTheToolbarNeverNegative)
{
    auto s = sheet({record(QStringLiteral("a.ztf"))});
    // The grid starts 1080 twips below the top edge, converted to pixels, and takes the rest of
    // the client height.
    const int top = uikit::tw(1080);
    s->resize(800, top + 200);
    EXPECT_EQ(s->sprFileProperty->geometry(), QRect(0, top, 800, 200));
    // The remaining height would be -30 pixels here, and the grid gets 0 instead. Its top edge and
    // width still follow the usual rule.
    s->resize(600, top - 30); // a client height below 1080 twips
    EXPECT_EQ(s->sprFileProperty->y(), top);
    EXPECT_EQ(s->sprFileProperty->height(), 0);
    EXPECT_EQ(s->sprFileProperty->width(), 600);
    EXPECT_EQ(s->lblDescription->pos(), QPoint(uikit::tw(120), uikit::tw(720)));
}

TEST_F(FilePropertySheet, TheDescriptionFollowsThePointer)
{
    auto s = sheet({record(QStringLiteral("a.ztf"))});
    EXPECT_EQ(s->lblDescription->text(), QString());
    EXPECT_EQ(s->lblDescription->font().pointSize(), 12);
    QWidget* print = s->tlbMain->widgetForAction(s->btnPrint);
    QWidget* pdf = s->tlbMain->widgetForAction(s->btnPdf);
    // Both pointers are used below, so a toolbar without these widgets has to stop the test here.
    ASSERT_TRUE(print && pdf);
    moveOver(print, print->rect().center());
    EXPECT_EQ(s->lblDescription->text(), Common::GetLangText(386));
    EXPECT_FALSE(Common::GetLangText(386).isEmpty());
    // In a scroll area the viewport receives the mouse moves, not the grid widget itself, so the
    // description must also be cleared from there.
    moveOver(s->sprFileProperty->viewport(), QPoint(5, 5));
    EXPECT_EQ(s->lblDescription->text(), QString());
    moveOver(pdf, pdf->rect().center());
    EXPECT_EQ(s->lblDescription->text(), Common::GetLangText(702));
    moveOver(s.get(), QPoint(2, s->height() - 2));
    EXPECT_EQ(s->lblDescription->text(), QString());
    // Outside every button of the toolbar: nothing.
    s->ShowButtonDescription(s->tlbMain->width() - 2, 2);
    EXPECT_EQ(s->lblDescription->text(), QString());
}

TEST_F(FilePropertySheet, AFailedPrintoutIsReportedAndTheSheetStays)
{
    Shown shown;
    auto s = sheet({record(QStringLiteral("a.ztf"))});
    int pdfRuns = 0;
    frmFilePropertyDialog::Printing().PrintLocal = [](const FilePropertyCollection&) {
        throw platform::PrinterError(platform::PrinterError::PrinterFailure, QStringLiteral("Printer error"));
    };
    frmFilePropertyDialog::Printing().PrintPdf = [&](const FilePropertyCollection&) {
        ++pdfRuns;
        throw platform::PrinterError(platform::PrinterError::Cancelled, QStringLiteral("cancelled"));
    };
    s->btnPrint->trigger();
    ASSERT_EQ(shown.messages.size(), 1);
    // The message joins the error's number and its text with a colon.
    EXPECT_EQ(shown.messages[0], QStringLiteral("482:Printer error"));
    EXPECT_TRUE(s->isVisible());
    // A cancelled choice of the PDF file ends quietly.
    platform::setFakePrinters({{}, true});
    s->btnPdf->trigger();
    EXPECT_EQ(pdfRuns, 1);
    EXPECT_EQ(shown.messages.size(), 1);
    // Without the PDF printer: texts 706 and 738, and no printout.
    platform::setFakePrinters({{platform::FakePrinter{QStringLiteral("Office"), 9, {}, {}, {}, {}, true}}, false});
    s->btnPdf->trigger();
    // The PDF printer is looked for before the printout is called, so the run count has not moved.
    EXPECT_EQ(pdfRuns, 1);
    ASSERT_EQ(shown.messages.size(), 2);
    EXPECT_TRUE(shown.messages[1].contains(Common::GetLangText(706)));
    EXPECT_TRUE(shown.messages[1].contains(Common::GetLangText(738)));
    EXPECT_TRUE(s->isVisible());
}

TEST_F(FilePropertySheet, AnUnregisteredPrintoutSaysNotAvailable)
{
    Shown shown;
    auto s = sheet({record(QStringLiteral("a.ztf"))});
    // No printout is registered here, since TearDown empties Printing() after each test. The
    // command has to notice the empty function and show text 1991, as calling it would throw.
    s->btnPrint->trigger();
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0], Common::GetLangText(1991));
}

} // namespace
