#pragma once
// The multi-scale table of one trend window: per pen 1..128 the scale low and high, divisions,
// subdivisions and whether its column is shown in the window's multi-scale panel (at most four),
// and the switch that makes the panel show the ticked rows. Every close stores the table and the
// pens' scale texts (there is no Cancel); the pen dialog opens it from its multi-scale button.
// Unlike the chart dialogs it sets no font, animation or modal-dialog flag.
#include "platform/typednumber.h"
#include "trend/window/penstore.h"
#include "trend/window/trendwindowdata.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;
class frmScrollTime;
namespace platform {
class GridView;
}

class frmMultiScaleSet : public QDialog {
    Q_OBJECT
public:
    // Opens on trend window `owner` (the pen dialog has put its number in CurrentGroupNo).
    explicit frmMultiScaleSet(frmScrollTime& owner);
    ~frmMultiScaleSet() override;

    static constexpr int kRows = kMultiScaleEntries;
    static constexpr int kColLow = 1, kColHigh = 2, kColDiv = 3, kColSub = 4, kColShown = 5;
    static constexpr double kScaleLimit = 300000;
    static constexpr double kExponentScaleLimit = ScrollTM::kExponentScaleLimit;

    int16_t WindowNo = 0;
    int16_t Loaded = 0; // -1 once the grid is filled
    // The pens of the window as they were at opening (only the decimals are read).
    std::unique_ptr<PenSettingsRecord> PenCopy;

    QPushButton* cmdOK = nullptr;
    QCheckBox* Check1 = nullptr;
    platform::GridView* vaSpread1 = nullptr;

    bool Unloaded() const { return unloaded_; }

    // A pen's range typed into the pen dialog that opened the table and not stored yet: the texts
    // its OK would store (an empty one: that end as stored).
    struct TypedRange {
        int row = 0;
        QString low;
        QString high;
    };
    // The table shows those ends in place of the stored ones, and its close stores them as it
    // stores every end it shows; the pen dialog then reads them back into its cells. An end its
    // cells would refuse as typed (no number, or beyond the scales they hold) is not shown: the
    // stored end stays, and the ends so left out come back, for the pen dialog to keep in its
    // cells, whose OK says why it refuses them.
    std::vector<TypedRange> ShowTypedRanges(const std::vector<TypedRange>& ranges);

    // Events, also for tests.
    void cmdOK_Click();
    void vaSpread1_ButtonClicked(int col, int row, int state);
    void vaSpread1_Change(int col, int row);
    void vaSpread1_Refused(int col, int row, const QString& typed, platform::TypedVerdict why);

protected:
    // Every way out (OK, the close box, Escape) comes here and stores the table.
    void done(int r) override;

private:
    void Form_Load();
    void InitForm();
    void InitGrid();
    // A row of a pen in exponent form, or whose scale is written so.
    bool ExponentRow(int row, const QString& low, const QString& high) const;
    void SetScaleCells(int row, bool exponent);
    // What the scale cell (col, row) shows for the scale text `text` alone; empty for a text that
    // is no number its cell holds.
    QString ShownEnd(int col, int row, const QString& text) const;
    // What a row's two scale cells show (at kColLow and kColHigh) for its scale texts: each as
    // ShownEnd, in one form for the row.
    std::array<QString, 3> ShownEnds(int row, const QString& low, const QString& high) const;
    // Fills a row's scale cells from its scale texts (an empty one leaves its cell as it is).
    void FillScaleCells(int row, const QString& low, const QString& high);
    void ApplyTable();
    void Form_Unload();

    QPointer<frmScrollTime> owner_;
    bool unloaded_ = false;
    // Per row and scale column (1 low, 2 high): the text a cell was filled from and the text it
    // showed then. A cell still showing what it was filled with gives back its source text, so
    // an unset or out-of-range scale survives opening and closing the table.
    std::array<std::array<QString, 3>, kRows + 1> source_;
    std::array<std::array<QString, 3>, kRows + 1> filled_;
    // Per row and scale column: the text the cell holds between edits. An edit that empties
    // the cell (Return, Tab or a click elsewhere) gives it back, so no scale is left without
    // its number.
    std::array<std::array<QString, 3>, kRows + 1> held_;
};
