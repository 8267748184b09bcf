#pragma once
// The design dialogs of the items: CButtonDesignDlg for a colour button or (in text mode) a text
// item, with a live sample of font and colours; CImageButtonDlg for an image button.
#include "launcher/core/valueforms.h"
#include "launcher/ui/dlgkit.h"

#include <QTimer>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;

namespace kobrite {

class CButtonDesignDlg : public LauncherDialog {
    Q_OBJECT
public:
    explicit CButtonDesignDlg(QWidget* parent = nullptr);

    int m_bTextMode = 0;
    QString m_strCaption;
    int m_nHeight = 1;
    QString m_strHint;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 1;
    int m_nAlign = 0; // index: 0 centre, 1 left, 2 right
    int m_bVCenter = 0;
    LOGFONT m_logFont;
    COLORREF m_crText = 0;
    COLORREF m_crBack = 0xFFFFFF;
    QTimer m_nTimer;

    // The controls, for the tests.
    QPlainTextEdit* m_editCaption;
    SpinEdit* m_editHeight;
    QLineEdit* m_editHint;
    SpinEdit* m_editLeft;
    SpinEdit* m_editTop;
    SpinEdit* m_editWidth;
    QComboBox* m_listAlign;
    QCheckBox* m_checkVCenter;
    QLabel* m_staticFont;
    ColorPicker* m_pickerText;
    ColorPicker* m_pickerBack;
    QWidget* m_sample;
    // What the sample showed when it was last painted.
    COLORREF m_sampleBackPainted = 0xFFFFFFFF;
    int m_samplePaints = 0;

    void OnTimer();
    void OnFont();
    // Item alignment (0 left, 1 centre, 2 right) to list index and back.
    static int IndexFromStyle(int style);
    static int StyleFromIndex(int index);

protected:
    void OnInitDialog() override;
    bool OnOK() override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

class CImageButtonDlg : public LauncherDialog {
    Q_OBJECT
public:
    CImageButtonDlg(const QString& settingsFile, QWidget* parent = nullptr);

    QString m_strHint;
    QString m_strImagePath0;
    QString m_strImagePath1;
    int m_nLeft = 0;
    int m_nTop = 0;

    QLineEdit* m_editHint;
    QLineEdit* m_editPath0;
    QLineEdit* m_editPath1;
    SpinEdit* m_editLeft;
    SpinEdit* m_editTop;

    void OnBrowse(int which);

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    QString m_settingsFile;
};

} // namespace kobrite
