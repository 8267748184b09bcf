#pragma once
// The pen dialog of a trend window (file command 4): one grid row per pen with its on box,
// source channels A and B or a constant, scale, decimals, tag, unit and number format; the
// scale buttons single, double and multi; OK stores the grid into the window's pens and channel
// table and rebuilds or rescales the trend chart (tools/penpass.h). It answers through the
// trend window's Label1: "" nothing applied, "CHSET" rebuilt, "TAG" names or scales only.
// Modal, one instance at a time; nothing reaches the window before OK.
#include "trend/window/penstore.h"
#include "trend/window/trendwindowdata.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <map>
#include <memory>

class MarkProgressFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class clsAnimation;
class frmScrollTime;
namespace platform {
class GridView;
}

class frmRECSUB : public QDialog {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo.
    explicit frmRECSUB(QWidget* parent = nullptr);
    ~frmRECSUB() override;

    static frmRECSUB* OpenInstance();

    // Controls.
    QGroupBox* Frame1 = nullptr;
    QLabel* Label14 = nullptr; // pen
    QLabel* Label15 = nullptr; // "="
    QLabel* Label16 = nullptr; // source A
    QLabel* Label17 = nullptr; // operator
    QLabel* Label18 = nullptr; // source B or constant
    platform::GridView* vaSpread1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QPushButton*, 3> Command3{}; // single, double, multi
    QPushButton* Command1 = nullptr;        // OK
    QPushButton* Command2 = nullptr;        // Cancel
    QPushButton* Command4 = nullptr;        // help
    MarkProgressFrame* Frame6 = nullptr;    // progress while OK works

    // State while open.
    int16_t WindowNo = 0;
    PenSettingsRecord UndoCopy;
    int16_t ScaleFlag = 0;       // -1 double or multi, 0 single
    int16_t SavedYAxisMode = 0;
    int16_t SavedScaleType = 0;
    int16_t Applied = 0;         // -1 after a completed OK
    int16_t Busy = 0;            // -1 while OK applies the grid
    int16_t AutoAxis = 0;        // -1: the Y axis had an automatic bound at load
    int RowCount() const { return rows_; }

    // Grid set-up (load).
    void SetupPenGrid();
    void SetupPenCells();
    void FillPenGrid();
    void ShowChannelNames();
    void ShowFormula(int mode);
    void LockColumn(int col, int lock);
    void ShowProgress(int show);

    // Editing.
    void vaSpread1_Change(int col, int row);
    void vaSpread1_ListPick(int col, int row, int index);
    void vaSpread1_Click(int col, int row);
    void vaSpread1_DblClick(int col, int row);
    bool ValidatePens();
    static bool MantissaInRange(double value, int decimals);

    // Buttons.
    void Command1_Click(); // OK
    void Command2_Click(); // Cancel
    void Command3_Click(int index);
    void Command4_Click(); // help

    // Calculation on the grid's rows (tools/penpass.h).
    double CalculatePen(int32_t r, int p) const;
    void RecalculatePens();
    void RescalePens();
    void RebuildAlarmStates();
    bool ScaleTextsChanged(int p) const;
    void StoreChannelNames();

    // Rows 1..RowCount (or row r) as the pen store reads them.
    std::vector<ScrollTM::PenGridRow> GridRows() const;
    ScrollTM::PenGridRow GridRow(int r) const;

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    class PassHost;
    frmScrollTime* Window() const;
    TrendWindowData* Data() const;
    void Form_Load();
    void Form_Unload();
    void SetCaptions();
    void PaintScaleButtons(int pressed);
    int SourceIndex(int row) const;
    int32_t StoredValueKind(int row) const;
    int StoredDecimals(int row) const;
    // The format cell of a row: shows code `code` (of any count, FormatItemsFor) and reads it back
    // (-1 for an empty cell).
    void ShowFormat(int row, int code);
    int FormatCodeOf(int row) const;
    void SetScaleCell(int col, int row, const QString& text);
    void ReloadScalesAfterMulti();
    void PlaceProgressFrame();

    QPointer<frmScrollTime> window_;
    int rows_ = 128;
    // Per row, the source pen whose stored scale end a source pick copied into the row's Minimum
    // and Maximum cells (0: none): an end that still shows it is the file's own, as a pen's own
    // stored end is, not one typed by hand.
    std::map<int, std::array<int, 2>> copiedScale_;
    // Per row, the texts the last source pick put into its Minimum, Maximum and decimals cells
    // (empty: none): a cell that still shows one follows the next pick.
    std::map<int, std::array<QString, 3>> pickedScale_;
    bool loaded_ = false;
    bool unloaded_ = false;
    std::unique_ptr<clsAnimation> animation_;
};
