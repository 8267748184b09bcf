#pragma once
// The frame every modal chart dialog shares: OK, Cancel and Preview, the snapshot put back when
// the dialog closes after a Preview without OK, the window number it works on, the dialog
// looks (font, pale background, centred, in front) and help by F1 or its help button.
// ModalDialogOpen is -1 from the load to the end of the unload on every path, so the main
// window's hand-off poll waits meanwhile.
#include "common/clsCommon.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

class QPushButton;

class ChartDialogFrame : public QDialog {
    Q_OBJECT
public:
    ~ChartDialogFrame() override;

    int16_t GroupNo = 0;        // the trend window worked on, CurrentGroupNo at load
    int16_t PreviewApplied = 0; // -1 after a Preview; the unload then puts the snapshot back
    int16_t IsLoading = 0;      // -1 while the controls are filled (changes are not the user's)

    // 0 OK, 1 Cancel, 2 Preview.
    std::array<QPushButton*, 3> Command2{};
    QPushButton* Command3 = nullptr; // help

    // 0: apply, clear the preview flag, unload. 2: preview flag -1, apply, stay open. Any other:
    // unload. An apply that fails closes the dialog through the unload.
    void Command2_Click(int index);
    // Help: the dialog leaves the top band and the manual opens.
    void Command3_Click();
    int HelpContext() const { return helpContext_; }
    bool Unloaded() const { return unloaded_; }

    // The dialog background (&HE1FFFF).
    static QColor Background();

protected:
    ChartDialogFrame(QWidget* parent, int captionText, int helpContext);

    // The dialog's own parts of the load (captions, sheets, snapshot), of OK and Preview, and
    // of the unload after a Preview. Apply and restore suspend the chart's redrawing themselves.
    virtual void LoadDialog() = 0;
    virtual void ApplyDialog() = 0;
    virtual void RestoreDialog() = 0;

    // Runs the load; the dialog calls it at the end of its constructor, once its controls exist.
    void Form_Load();
    // Runs the unload once; done() calls it, and a dialog's destructor must too (the restore
    // needs the dialog's own members).
    void Form_Unload();

    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int captionText_;
    int helpContext_;
    bool loaded_ = false;
    bool unloaded_ = false;
    std::unique_ptr<clsAnimation> animation_;
};
