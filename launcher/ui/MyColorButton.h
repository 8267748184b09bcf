#pragma once
// The colour button: an owner-painted push button (face, three-dimensional frame, caption, focus
// rectangle) and the item built on it, which holds its caption settings and command and reads and
// writes its section of the settings file.
#include "launcher/core/valueforms.h"
#include "launcher/ui/LauncherDlg.h"

#include <QAbstractButton>

namespace kobrite {

class CMyColorButtonBase : public QAbstractButton {
    Q_OBJECT
public:
    explicit CMyColorButtonBase(QWidget* parent = nullptr);

    void SetColors(COLORREF text, COLORREF face);

    // What the painting is told about the button.
    struct ItemState {
        bool disabled = false;
        bool selected = false; // pressed
        bool focused = false;
        bool isDefault = false;
    };
    void DrawItem(QPainter& dc, const QRect& r, const ItemState& state);
    static void FillSolid(QPainter& dc, const QRect& r, COLORREF c);
    // One-pixel line; the end point is not drawn.
    static void DrawLine(QPainter& dc, int x1, int y1, int x2, int y2, COLORREF c);
    // Rings from the outside in by the bits of kind: 4 black, 2 raised, 1 sunken.
    void DrawFrame(QPainter& dc, QRect r, int kind);
    void DrawCaption(QPainter& dc, const QRect& r, const QString& text, COLORREF c);

    bool m_bVCenter = true;
    int m_nAlign = 1;
    COLORREF m_crText;
    COLORREF m_crFace;
    COLORREF m_crDisabledFace;
    COLORREF m_cr3DLight;
    COLORREF m_crHighlight;
    COLORREF m_crShadow;
    COLORREF m_crDarkShadow;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class CMyColorButton : public CMyColorButtonBase, public ItemCommandFields {
    Q_OBJECT
public:
    CMyColorButton(CLauncherDlg* mainDlg, int id);

    int GetDlgCtrlID() const { return m_nID; }
    void LoadSettings(int n);
    void SaveSettings(int n);
    void SetItemFont(const LOGFONT& lf);
    void SetHint(const QString& hint);

    void OnClicked();
    void OnDesign();
    void OnCommandSettings();
    void OnDelete();

    CLauncherDlg* m_pMainDlg;
    QString m_strHint;
    COLORREF m_crFG;
    COLORREF m_crBG;
    LOGFONT m_font; // the caption font's record; the widget's font is made from it

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    int m_nID;
};

// Alignment flags of a text by its Style (0 left, 2 right, anything else centred).
Qt::Alignment HorizontalAlign(int style);

} // namespace kobrite
