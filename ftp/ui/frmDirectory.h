#pragma once
// The PC folder picker: a drive list and a folder list; OK hands the folder back through
// FtpPCFolder, Cancel leaves it as it was.
#include <QDialog>

class DriveFolderPicker;
class QPushButton;

extern QString FtpPCFolder;

class frmDirectory : public QDialog {
    Q_OBJECT
public:
    explicit frmDirectory(QWidget* parent = nullptr);
    DriveFolderPicker* Picker = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
