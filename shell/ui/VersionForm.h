#pragma once
// The About window: the program's picture, title and version; any click closes it.
#include <QDialog>

class QLabel;

class VersionForm : public QDialog {
    Q_OBJECT
public:
    explicit VersionForm(QWidget* parent = nullptr);
    ~VersionForm() override;

    // The version line of this program under the user's decimal separator.
    static QString VersionLine();

    QLabel* Image2 = nullptr;
    QLabel* Title = nullptr;   // Label1(3)
    QLabel* Version = nullptr; // Label1(2)

    void done(int r) override;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};
