/*
 * Edits Retry and Wait as list positions, not as the numbers shown. InitControls fills both lists
 * in the order ftpDataForm::ReadRows counts on, then selects the stored positions. FtpSettings
 * changes only on Set, so a stored value outside the lists stays as it is if the dialog is closed
 * otherwise.
 */
#include "ftp/ui/frmEthernet.h"

#include "common/language.h"
#include "ftp/FTPFile.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {
constexpr int kOneTimeText = 3080;
int px(int twips) { return platform::twipsToPixels(twips); }
} // namespace

frmEthernet::frmEthernet(QWidget* parent) : QDialog(parent) { InitControls(); }

void frmEthernet::InitControls()
{
    setWindowTitle(Common::GetLangText(465));
    lbl1 = new QLabel(Common::GetLangText(467), this);
    lbl1->setGeometry(px(120), px(180), px(1035), px(255));
    lbl1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl2 = new QLabel(Common::GetLangText(468), this);
    lbl2->setGeometry(px(120), px(660), px(1035), px(255));
    lbl2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbRetry = new QComboBox(this);
    cmbRetry->setGeometry(px(1253), px(180), px(1635), cmbRetry->sizeHint().height());
    cmbWait = new QComboBox(this);
    cmbWait->setGeometry(px(1253), px(600), px(1635), cmbWait->sizeHint().height());
    // One try reads in the singular where the language has one ("1 time").
    for (int k = 0; k <= 20; ++k)
        cmbRetry->addItem(QString::number(k) + Common::GetLangText(k == 1 ? kOneTimeText : 469));
    // Must stay first: ReadRows turns a Wait of 0 into a pause of 1000 ms.
    cmbWait->addItem(QStringLiteral("1") + Common::GetLangText(195));
    // Position k means k * 10 seconds: "30" is position 3, and ReadRows pauses 3 * 10000 ms.
    for (int k = 1; k <= 10; ++k)
        cmbWait->addItem(QString::number(k * 10) + Common::GetLangText(195));
    // A stored value outside the lists shows the nearest item.
    cmbRetry->setCurrentIndex(std::clamp(FtpSettings.Retry, 0, 20));
    cmbWait->setCurrentIndex(std::clamp(FtpSettings.Wait, 0, 10));
    cmdSet = new QPushButton(Common::GetLangText(466), this);
    cmdSet->setGeometry(px(293), px(1140), px(1155), px(435));
    cmdClose = new QPushButton(Common::GetLangText(18), this);
    cmdClose->setGeometry(px(1553), px(1140), px(1155), px(435));
    connect(cmdSet, &QPushButton::clicked, this, [this] {
        // Position equals the retry count, and the first try comes on top: 3 gives up to four
        // tries where the run allows retries.
        FtpSettings.Retry = cmbRetry->currentIndex();
        FtpSettings.Wait = cmbWait->currentIndex();
        accept();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(px(3100), px(2100));
}
