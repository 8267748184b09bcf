/*
 * Builds a small fixed-size dialog with a picture between two centred labels, filled from the
 * language table and the program's version numbers. A mouse press on it ends in done(), as the
 * title bar's close button does. While the dialog stands, G.ModalDialogOpen is -1; done() and the
 * destructor both set it back to 0.
 */
#include "shell/ui/VersionForm.h"

#include "common/globals.h"
#include "common/language.h"
#include "shell/mainlogic.h"
#include "common/ui/artwork.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"

#include <QLabel>
#include <QMouseEvent>

VersionForm::VersionForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    G.ModalDialogOpen = -1;
    setFixedSize(uikit::tw(3990), uikit::tw(2445));

    Title = new QLabel(this);
    Title->setGeometry(uikit::twRect(278, 120, 3435, 615));
    Title->setAlignment(Qt::AlignCenter);
    QFont tf = Title->font();
    tf.setPointSizeF(15.75);
    tf.setBold(true);
    Title->setFont(tf);

    Image2 = new QLabel(this);
    const int pic = uikit::tw(870);
    // Centred by the width that setFixedSize gave above, so the size has to be set first.
    Image2->setGeometry((width() - pic) / 2, uikit::tw(770), pic, pic);
    Image2->setPixmap(artwork::ProgramPicture(pic));

    Version = new QLabel(this);
    Version->setGeometry(uikit::twRect(0, 1680, 3930, 555));
    Version->setAlignment(Qt::AlignCenter);
    QFont vf = Version->font();
    vf.setPointSizeF(18);
    vf.setBold(false);
    Version->setFont(vf);

    // A click on the picture or a label closes the window like one on the background.
    for (QLabel* l : {Title, Image2, Version})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);

    Common::SetFormFont(this);
    setWindowTitle(Common::GetLangText(242));
    Version->setText(VersionLine());
    Title->setText(Common::GetLangText(4));
    uikit::CentreOnScreen(this);
    uikit::SetBackground(this, uikit::kPaleYellow);
}

// Covers a dialog destroyed without done() having run, so that the flag does not stay at -1.
VersionForm::~VersionForm() { G.ModalDialogOpen = 0; }

QString VersionForm::VersionLine()
{
    return VersionText::VersionLine(TERVO_VERSION_MAJOR, TERVO_VERSION_MINOR, TERVO_VERSION_PATCH,
                                    QChar(char16_t(DecimalSepCode)));
}

void VersionForm::done(int r)
{
    // Cleared before the base class hides the dialog and emits its signals, so that a slot on
    // finished() already sees 0.
    G.ModalDialogOpen = 0;
    QDialog::done(r);
}

void VersionForm::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    accept();
}
