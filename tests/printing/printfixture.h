/*
 * Replaces the printers, the file dialog and modal dialogs with test doubles in SetUp and removes
 * them in TearDown. The handlers read the fixture's members when they are called, so a test steers
 * an answer by assigning a member before it prints. A derived fixture calls the base SetUp first
 * and the base TearDown last, because its own set-up relies on the printer list made here.
 */
#pragma once
// Printing tests: English texts, fake printers writing PDFs into a temporary folder, the PDF
// printer's file question answered through the file-dialog seam, and messages recorded.
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printer/systemprinters.h"
#include "tests/support/testutil.h"

#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
        platform::InstallPrinterServices();
        // An empty pdfAnswer returns no file, which is how a test plays Cancel.
        platform::setFileDialogHandler([this](const platform::FileDialogRequest& r) {
            fileRequests << r.folder;
            return pdfAnswer.isEmpty() ? QStringList{} : QStringList{pdfAnswer};
        });
        platform::setModalHandler([this](QDialog& d) {
            // Message boxes are recorded and closed with their first button. Other dialogs go to
            // dialogHandler, or end with 0 when a test has set none.
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                messages << box->MessageLabel()->text();
                box->Button(0)->click();
                return box->result();
            }
            return dialogHandler ? dialogHandler(d) : 0;
        });
        pdfAnswer = tmp.path(QStringLiteral("out.pdf"));
        useFakes({fake("Laser A"), fake("Laser B", true), fake("Laser C")});
        G.ModalDialogOpen = 0;
        // G is global and outlives each test, so settings left by an earlier test are wiped here.
        G.PrintSettings = PrintSettingsRecord{};
    }
    void TearDown() override
    {
        // Both handlers capture this fixture and must not outlive it.
        platform::setFileDialogHandler({});
        platform::setModalHandler({});
        platform::resetPrinters();
    }
    // The output file follows the name, with spaces as underscores: "Laser A" writes Laser_A.pdf.
    // Printers with equal names share one file.
    platform::FakePrinter fake(const QString& name, bool isDefault = false, int paper = 9)
    {
        platform::FakePrinter f;
        f.name = name;
        f.isDefault = isDefault;
        f.defaultPaper = paper;
        f.outputFile = tmp.path(name.simplified().replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".pdf"));
        return f;
    }
    // Replaces the whole list. The built-in PDF printer comes after the fakes unless `pdf` is
    // false.
    void useFakes(std::vector<platform::FakePrinter> printers, bool pdf = true)
    {
        platform::FakePrinterSetup s;
        s.printers = std::move(printers);
        s.pdfPrinter = pdf;
        platform::setFakePrinters(s);
    }
    QString out(const QString& name) const { return tmp.path(name); }
    static bool exists(const QString& path) { return QFile::exists(path); }

    testutil::TempDir tmp;
    QString pdfAnswer;
    QStringList fileRequests;
    QStringList messages;
    std::function<int(QDialog&)> dialogHandler;
};

// Printing on "Laser B", the default printer, at a fixed clock (2024-05-31 13:45:10); the UI
// font given back after each test.
class LaserBFixture : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        savedFont = UIFontName;
        // Needs the printer list and the cleared settings from the base SetUp, so it cannot run
        // earlier.
        etc::InitPrintSettings(); // Laser B
        platform::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(13, 45, 10)); });
    }
    void TearDown() override
    {
        UIFontName = savedFont;
        platform::setClock({});
        PrintFixture::TearDown();
    }
    QString laserB() const { return out(QStringLiteral("Laser_B.pdf")); }
    QString savedFont;
};
