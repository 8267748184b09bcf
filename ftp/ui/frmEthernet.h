#pragma once
// The retry and wait choice: two lists whose positions become Retry and Wait of the recorder
// list at once when Set is pressed.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class frmEthernet : public QDialog {
    Q_OBJECT
public:
    explicit frmEthernet(QWidget* parent = nullptr);
    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QComboBox* cmbRetry = nullptr;
    QComboBox* cmbWait = nullptr;
    QPushButton* cmdSet = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void InitControls();
};
