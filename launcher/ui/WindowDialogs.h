/*
 * Declares modal dialogs that trade values with their caller through public fields. The caller
 * fills the fields, runs the dialog, and reads them back once it is accepted; the controls are
 * only the view of those fields while it runs. The about box takes no values and shows the build
 * line.
 */
#pragma once
// The window settings dialogs (main window, design grid) and the about box.
#include "launcher/core/valueforms.h"
#include "launcher/ui/dlgkit.h"

class QCheckBox;
class QLabel;

namespace kobrite {

class CMainSettingsDlg : public LauncherDialog {
    Q_OBJECT
public:
    CMainSettingsDlg(const QString& settingsFile, QWidget* parent = nullptr);

    // Flags are ints: any nonzero value ticks the box, and OnOK writes back 0 or 1.
    int m_bNoBar = 0;
    // The default of 1 is also the smallest height OnOK accepts.
    unsigned m_nHeight = 1;
    QString m_strIconPath;
    QString m_strImagePath;
    int m_nImageLeft = 0;
    int m_nImageTop = 0;
    QString m_strTitle;
    unsigned m_nWidth = 1;
    int m_bSameFont = 0;
    int m_bMinBox = 0;
    int m_bSameColor = 0;
    // Written by OnFont as soon as a font is chosen, ahead of OK.
    LOGFONT m_logFont;
    COLORREF m_crBackground = 0xFFFFFF;
    COLORREF m_crButtonBack = 0xC0C0C0;
    COLORREF m_crButtonText = 0;

    // The controls are created in the constructor and owned by Qt's parent widgets.
    QCheckBox* m_checkNoBar;
    SpinEdit* m_editHeight;
    QLineEdit* m_editIcon;
    QLineEdit* m_editImage;
    SpinEdit* m_editImageLeft;
    SpinEdit* m_editImageTop;
    QLineEdit* m_editTitle;
    SpinEdit* m_editWidth;
    QCheckBox* m_checkSameFont;
    QCheckBox* m_checkMinBox;
    QCheckBox* m_checkSameColor;
    QLabel* m_staticFont;
    ColorPicker* m_pickerBackground;
    ColorPicker* m_pickerButtonBack;
    ColorPicker* m_pickerButtonText;

    void OnFont();
    void OnBrowseIcon();
    void OnBrowseImage();

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    // Gives the browse buttons the folder that paths are made relative to.
    QString m_settingsFile;
};

class CGridSettingsDlg : public LauncherDialog {
    Q_OBJECT
public:
    explicit CGridSettingsDlg(QWidget* parent = nullptr);
    COLORREF m_crGrid = 0x800000;
    int m_nGridWidth = 10;
    ColorPicker* m_pickerGrid;
    SpinEdit* m_editGrid;

protected:
    void OnInitDialog() override;
    bool OnOK() override;
};

class CAboutDlg : public LauncherDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    QLabel* m_staticBuild;
    // "Build: %s @ %s" from the build date and time.
    static QString BuildLine();

protected:
    void OnInitDialog() override;
};

} // namespace kobrite
