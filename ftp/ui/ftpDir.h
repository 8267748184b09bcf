#pragma once
// The recorder folder browser: the remote list of the editor's open connection; a double click
// enters a folder or goes up, OK writes the folder reached into the editor's grid.
#include <QDialog>
#include <functional>

class FTPFile;
class QLabel;
class QPushButton;
class QWidget;
namespace platform {
class GridView;
}

class ftpDir : public QDialog {
    Q_OBJECT
public:
    // `writeFolder` receives the folder on OK (the editor's active row, column 5).
    ftpDir(QWidget* parent, FTPFile& objFtp, std::function<void(const QString&)> writeFolder);
    ~ftpDir() override;
    // Shows the browser over objFtp's connection (modal when `modal` is 1).
    static void ShowModless(int modal, QWidget* fOwner, FTPFile& oobjFtp,
                            std::function<void(const QString&)> writeFolder);

    QWidget* Pic2 = nullptr;
    QLabel* lbl = nullptr;
    platform::GridView* vaSpread1 = nullptr;
    QWidget* Pic = nullptr;
    QPushButton* cmd0 = nullptr; // OK
    QPushButton* cmd1 = nullptr; // Cancel

    void vaSpread1_DblClick(int col, int row);
    void cmd0_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    FTPFile& objFtp_;
    std::function<void(const QString&)> write_;
};
