#pragma once
// The text item: a caption in its own font and colours that does nothing when clicked; and its
// section of the settings file.
#include "launcher/ui/LauncherDlg.h"

#include <QWidget>

namespace kobrite {

class CMyStatic : public QWidget {
    Q_OBJECT
public:
    CMyStatic(CLauncherDlg* mainDlg, int id);

    int GetDlgCtrlID() const { return m_nID; }
    void SetColors(COLORREF text, COLORREF back);
    void SetItemFont(const LOGFONT& lf);
    void LoadSettings(int n);
    void SaveSettings(int n);
    void OnDesign();
    void OnDelete();
    void setText(const QString& t) { m_strText = t; update(); }
    const QString& text() const { return m_strText; }

    CLauncherDlg* m_pMainDlg;
    LOGFONT m_font;
    int m_nAlign = 1;
    COLORREF m_crText = 0x000000;
    COLORREF m_crBack = 0xFFFFFF;
    bool m_bVCenter = false;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    int m_nID;
    QString m_strText;
};

} // namespace kobrite
