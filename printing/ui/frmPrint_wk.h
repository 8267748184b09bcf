#pragma once
// The hidden work form of the trend window's print command: it takes the grab of the trend
// window from picClipBoard and cuts away the strip above the middle of the comment label (menu
// bar, toolbars, the upper half of the label), keeping the rest in Picture2 for the print
// window. The grab holds no caption or frame, so none is cut. All the work happens at creation;
// the form lives, hidden, while the print window is open.
#include <QImage>
#include <QWidget>

class frmScrollTime;

class frmPrint_wk : public QWidget {
    Q_OBJECT
public:
    // Loads from the trend window's capture and the Print… globals. An empty capture shows
    // "取得できませんでした。" and leaves Picture2 empty.
    explicit frmPrint_wk(frmScrollTime& window, QWidget* parent = nullptr);
    ~frmPrint_wk() override;

    // The work form of the print command in progress; nullptr when none lives.
    static frmPrint_wk* Instance();

    QImage Picture1; // the raw grab
    QImage Picture2; // the cut picture that the print window prints, copies and saves
    bool HasPicture() const { return !Picture2.isNull(); }

    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
    int CaptionHeight = 0; // twips
    int MenuHeight = 0;    // twips

    // The strip cut at the top, twips: half the comment label's height, its top, the caption
    // and the menu bar.
    static double CropTop(double commentHeight, double commentTop, int captionHeight, int menuHeight);

private:
    void Form_Load(frmScrollTime& window);
    void GetWindowMetrics(frmScrollTime& window);
};
