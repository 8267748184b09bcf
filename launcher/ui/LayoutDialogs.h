#pragma once
// The layout dialogs: the colour buttons' tab order, and the places and sizes of all colour
// buttons or image buttons at once.
#include "launcher/core/snap.h"
#include "launcher/ui/dlgkit.h"

#include <QList>

class QListWidget;
class QPushButton;

namespace kobrite {

class CMyColorButton;

class CTabOrderDlg : public LauncherDialog {
    Q_OBJECT
public:
    explicit CTabOrderDlg(QWidget* parent = nullptr);
    QList<CMyColorButton*> m_buttons;
    QListWidget* m_list;
    void OnUp();
    void OnDown();

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    void moveSelected(int by);
};

struct ButtonPosEntry {
    QWidget* item;
    snap::Rect rect;
};

class CButtonPosDlg : public LauncherDialog {
    Q_OBJECT
public:
    explicit CButtonPosDlg(QWidget* parent = nullptr);
    QString m_strTitle;
    QList<ButtonPosEntry*> m_entries;
    int m_nHeight = 1;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 1;

    QListWidget* m_list;
    SpinEdit* m_editLeft;
    SpinEdit* m_editTop;
    SpinEdit* m_editWidth;
    SpinEdit* m_editHeight;
    QPushButton* m_allLeft;
    QPushButton* m_allTop;
    QPushButton* m_allWidth;
    QPushButton* m_allHeight;

    void LoadSelected();
    void StoreSelected();
    void OnAllLeft();
    void OnAllTop();
    void OnAllWidth();
    void OnAllHeight();

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    // Reads the four fields in their order, each that passes its check; false at the first that fails.
    bool ReadFields();
    bool m_bExchanging = false;
};

inline const QString kNoCaption = QStringLiteral("（キャプションなし）");

} // namespace kobrite
