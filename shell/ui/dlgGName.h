#pragma once
// The group chooser: picks a free group for a new trend window and renames open ones.
#include <QDialog>

class QPushButton;
class QTableWidget;

class dlgGName : public QDialog {
    Q_OBJECT
public:
    explicit dlgGName(QWidget* parent = nullptr);
    ~dlgGName() override;

    QTableWidget* vaSpread1 = nullptr;
    QPushButton* Command1_0 = nullptr; // OK
    QPushButton* Command1_1 = nullptr; // Cancel

    void done(int r) override;
    // 0 = OK, 1 = Cancel.
    void Command1_Click(int index);
    // The edit events of a name cell: text changed while editing, edit finished.
    void NameEdited(int row, const QString& text);
    void NameEditFinished(int row);
    bool IsGreyRow(int row) const; // 1-based

private:
    void SetCaptions();
    void FillNames();
    void StoreNames();
};
