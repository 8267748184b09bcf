#pragma once
// The recorder list editor: the 30 recorder rows (tag, address, masked password, folder on the
// recorder, folder on the PC), the file-read switch and the daily read time. Works on a grid copy
// of FtpSettings and writes it back only on OK; it never writes the settings file.
#include "ftp/FTPFile.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class GridView;
}

class ftpSetForm : public QDialog {
    Q_OBJECT
public:
    ftpSetForm(QWidget* parent, FTPFile& objFtp);
    // Shows the editor (modal when `modal` is 1) with fOwner as its owner.
    static void showModeless(int modal, QWidget* fOwner, FTPFile& oobjFtp);

    QWidget* Pic = nullptr;
    QLabel* lbl[3]{};
    QPushButton* cmd = nullptr;
    QCheckBox* Check = nullptr;
    QLineEdit* txt[2]{};
    platform::GridView* vaSpread1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    int LastTimeValue = 0;

    void vaSpread1_Click(int col, int row);
    void vaSpread1_DblClick(int col, int row);
    void txt_Click(int i);
    void ApplySettings();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitControls();
    void InitGrid();
    void LoadSettings();
    void txt_Change(int i);
    FTPFile& objFtp_;
    // The rows and the client are this editor's while it stands: no collection starts meanwhile.
    FTPFile::ClientUse use_;
    bool restoring_ = false;
};
