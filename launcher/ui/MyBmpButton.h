#pragma once
// The image button: a picture that swaps for a second one while the pointer is over it and runs
// its command when clicked; and its section of the settings file.
#include "launcher/ui/LauncherDlg.h"

#include <QLabel>
#include <QTimer>
#include <array>

namespace kobrite {

class CMyBmpButton : public QLabel, public ItemCommandFields {
    Q_OBJECT
public:
    CMyBmpButton(CLauncherDlg* mainDlg, int id);

    int GetDlgCtrlID() const { return m_nID; }
    bool LoadPicture(int i);
    QPixmap GetImageBitmap(int i) const;
    void ShowImage(int i);
    void SetImages(const QString& path0, const QString& path1);
    QSize GetImageSize(int i) const;
    void LoadSettings(int n);
    void SaveSettings(int n);
    void SetHint(const QString& hint);

    void OnTimer();
    void OnClicked();
    void OnDesign();
    void OnCommandSettings();
    void OnImageInfo();
    void OnDelete();
    // The image-information text, as OnImageInfo shows it.
    QString ImageInfoText() const;

    CLauncherDlg* m_pMainDlg;
    QPixmap m_hPlaceholder;
    QString m_strHint;
    std::array<QString, 2> m_szImagePath;
    int m_nCurrentImage = 0;
    QTimer m_nTimer;
    std::array<QPixmap, 2> m_pImages; // null: not loaded

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    int m_nID;
    bool m_bPressed = false;
};

// Our placeholder picture, 100 x 25 pixels.
QPixmap ImagePlaceholder();

} // namespace kobrite
