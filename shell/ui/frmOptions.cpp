/*
 * Shows a fixed-size dialog with one check box and carries its state between the option file and
 * the running program. Opening it loads the file and sets both the box and G.MsgShow from it; OK
 * writes the box back and closes only if the save succeeds. While it stands, G.ModalDialogOpen is
 * -1, which makes the main window's poll queue hand-offs instead of opening them.
 */
#include "shell/ui/frmOptions.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/ui/messagebox.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmOptions::frmOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    G.ModalDialogOpen = -1;
    Frame1 = new QGroupBox(this);
    Check1 = new QCheckBox(Frame1);
    auto* fl = new QVBoxLayout(Frame1);
    fl->setContentsMargins(uikit::tw(180), uikit::tw(120), uikit::tw(180), uikit::tw(150));
    fl->addWidget(Check1);
    cmdOK = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    cmdOK->setDefault(true);
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setMinimumSize(uikit::tw(1200), uikit::tw(375));
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(cmdOK);
    bl->addWidget(cmdCancel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(uikit::tw(150), uikit::tw(150), uikit::tw(150), uikit::tw(150));
    l->setSpacing(uikit::tw(150));
    l->addWidget(Frame1);
    l->addLayout(bl);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Common::SetFormFont(this);
    setWindowTitle(Common::GetLangText(325));
    Frame1->setTitle(Common::GetLangText(325));
    cmdOK->setText(Common::GetLangText(46));
    cmdCancel->setText(Common::GetLangText(47));
    Check1->setText(Common::GetLangText(587));
    setMinimumWidth(uikit::tw(4800));
    // The size is fixed from the layout's hint, so font and texts must be set before this, and
    // centring comes after it.
    setFixedSize(sizeHint().expandedTo(minimumSize()));
    uikit::CentreOnScreen(this);

    // The option file decides; the message switch follows it.
    clsOptions o;
    o.Load();
    // The switch is the inverse of the option: a ticked box gives 0, a clear one 1.
    G.MsgShow = o.UseValidation() ? 0 : 1;
    Check1->setChecked(o.UseValidation());
}

// Covers a dialog destroyed without passing through done(), which would otherwise leave hand-offs
// waiting.
frmOptions::~frmOptions() { G.ModalDialogOpen = 0; }

void frmOptions::done(int r)
{
    // OK, Cancel and the title bar's close button all end here through accept() or reject();
    // clearing the flag first means handlers of the finished signal already see no dialog open.
    G.ModalDialogOpen = 0;
    QDialog::done(r);
}

void frmOptions::cmdOK_Click()
{
    clsOptions o;
    o.setUseValidation(Check1->isChecked());
    G.MsgShow = o.UseValidation() ? 0 : 1;
    QString error;
    if (!o.Save(&error)) {
        // The choice would be lost silently otherwise: the file and the system's reason, over
        // the dialog that stays open for another try.
        Message::ShowMessageOver(this, Message::MsgError, Common::WriteFailedText(clsOptions::FilePath(), error));
        return;
    }
    accept();
}
