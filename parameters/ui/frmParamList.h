#pragma once
// The parameter list: the whole device settings file as one grid `vaSpread1` of styled cells
// (titles, grey labels, outlined values, colour swatches, check boxes) in twenty sections one
// below the other. This unit holds the grid, its cell writers and the fill; the window's
// toolbar, section tree and printing are built on it.
#include "parameters/clsVDS.h"
#include "platform/ui/grid/gridview.h"

#include <QMap>
#include <QString>
#include <QWidget>

class frmParamList : public QWidget {
    Q_OBJECT
public:
    explicit frmParamList(QWidget* parent = nullptr);

    // Cell kinds of the writers (ParamCellKind).
    enum ParamCellKind { KindTitle = 0, KindLabel = 1, KindValue = 2, KindSwatch = 3, KindCheckBox = 4 };

    // Prepares the grid for a fill: empty, headers hidden, 9-point type, locked, drawing held.
    void ResetParamGrid();
    // Kinds 0 and 1 show parameter text N (the text argument holds N); kind 2 the text itself;
    // kind 3 takes the text as a colour value; kind 4 as the box's value. A title or label
    // argument that is no number, or a colour that is none, throws std::invalid_argument.
    void WriteParamCell(int32_t col, int32_t row, const QString& text, int32_t kind);
    // Appends the text to the cell's own and styles it by kinds 0 to 3.
    void AppendParamCell(int32_t col, int32_t row, const QString& text, int32_t kind);
    void MaskParamCell(int32_t col, int32_t row);
    // Hides rows first..last as one block; they keep their texts and their place.
    void HideParamRows(int32_t first, int32_t last);

    // Fills the grid from SettingsFile after ResetParamGrid. Returns false when a getter or the
    // grid failed on the way (FillStopReason says why): the rows written so far stay, and the
    // grid draws again either way.
    bool FillParamList();
    QString FillStopReason() const { return fillStop_; }

    // 3 for the N3V line, else 2 (the reader's own decision, blanks in the model text or not).
    int32_t GetModelKind() const;

    clsVDS SettingsFile;
    platform::GridView* vaSpread1 = nullptr;
    // Section key -> first row, built anew by every fill.
    QMap<QString, int32_t> SectionRows;

private:
    // Section writers; each starts at `row` and returns the row after it.
    int32_t FillInput(int32_t row);
    int32_t FillDisplay(int32_t row);
    int32_t FillChParam(int32_t row);
    int32_t FillCommon(int32_t row);
    int32_t FillLCD(int32_t row);
    int32_t FillAlarm(int32_t row);
    int32_t FillFile(int32_t row);
    int32_t FillReset(int32_t row);
    int32_t FillSchedule(int32_t row);
    int32_t FillMarker(int32_t row);
    void FinishFill();

    // Shorthands of the section tables.
    void Title(int32_t col, int32_t row, int n) { WriteParamCell(col, row, QString::number(n), KindTitle); }
    void Label(int32_t col, int32_t row, int n) { WriteParamCell(col, row, QString::number(n), KindLabel); }
    void Value(int32_t col, int32_t row, const QString& v) { WriteParamCell(col, row, v, KindValue); }
    void Literal(int32_t col, int32_t row, const QString& t, int32_t kind = KindLabel) { AppendParamCell(col, row, t, kind); }
    void EmptyLabel(int32_t col, int32_t row) { AppendParamCell(col, row, QString(), KindLabel); }
    // Parameter text n with the number k after it, in the kind of the text.
    void Numbered(int32_t col, int32_t row, int n, int k, int32_t kind)
    {
        WriteParamCell(col, row, QString::number(n), kind);
        AppendParamCell(col, row, QString::number(k), kind);
    }
    // The number of display groups the ChParam and File sections show.
    int32_t GroupsShown() const;

    QString kept1348_, kept1501_;
    QString fillStop_;
};
