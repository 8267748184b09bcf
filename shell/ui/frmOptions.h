#pragma once
// The options dialog: one check box, whether the data-file loader shows its notice.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);
    ~frmOptions() override;

    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void done(int r) override;

private slots:
    void cmdOK_Click();
};
