#pragma once
// The parameter list window: the whole device settings file as one grid `vaSpread1` of styled
// cells (titles, grey labels, outlined values, colour swatches, check boxes) in twenty sections
// one below the other, with a toolbar to open, preview and print it, and a hidden debug mode
// with a section tree and the recorder's soft options. One program-wide modeless instance.
#include "parameters/clsVDS.h"
#include "platform/ui/grid/gridview.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class frmParamList : public QWidget {
    Q_OBJECT
public:
    explicit frmParamList(QWidget* parent = nullptr);
    ~frmParamList() override;

    // The grid print preview and the grid print live above this library; the printing layer
    // fills these at start-up. While one is empty, Preview and Print say "not available yet".
    struct PrintHooks {
        // Device names of the installed printers, in the system's order.
        std::function<QStringList()> PrinterNames;
        // The modal preview of the list at G.ChartIndex (2: this window's grid).
        std::function<void(QWidget* owner)> ShowPreview;
        // Prints source 2 (this window's grid) of group 1 under the print settings.
        std::function<void()> PrintList;
    };
    static PrintHooks& Printing();

    // The program-wide window (nullptr while none is open).
    static frmParamList* Instance();
    // Shows the program-wide window modeless with `owner` as its owner, creating it first.
    static frmParamList* ShowProgramWide(QWidget* owner);

    // Toolbar commands by button key: "open", "prev", "prnt".
    void tlbMain_ButtonClick(const QString& key);
    // Mouse release over the toolbar: the middle button toggles the debug mode.
    void tlbMain_MouseUp(Qt::MouseButton button);
    // Jumps to the section of the node's key; a key the last fill did not record does nothing.
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    bool DebugMode() const;
    // The language's literal of a pair: Japanese when LangIndex is 0, English otherwise.
    static QString Literal2(const char* japanese, const char* english);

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
    // grid draws again either way. Virtual so a test can make a fill fail on the way.
    virtual bool FillParamList();
    QString FillStopReason() const { return fillStop_; }

    // 3 for the N3V line, else 2 (the reader's own decision, blanks in the model text or not).
    int32_t GetModelKind() const;

    clsVDS SettingsFile;
    platform::GridView* vaSpread1 = nullptr;
    // Section key -> first row, built anew by every fill.
    QMap<QString, int32_t> SectionRows;
    // 1 after CheckParamPrinter found no usable printer, else 0.
    int32_t PrinterMissing = 0;
    QString LoadedFile;

    QToolBar* tlbMain = nullptr;
    QAction* btnOpen = nullptr;
    QAction* btnPrev = nullptr;
    QAction* btnPrnt = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QPlainTextEdit* txtSoftOption = nullptr;

    static constexpr const char* kDebugSuffix = " - デバッグモード";

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitParamListWindow();
    void SetParamListToolbar();
    void Form_Resize();
    void OpenCommand();
    void PreviewCommand();
    void PrintCommand();
    void CheckParamPrinter();
    void FillSoftOptions();
    int Twips(int twips) const;

    int32_t FillNetwork(int32_t row);
    int32_t FillMail(int32_t row);
    int32_t FillSystem(int32_t row);
    int32_t FillUpperCom(int32_t row);
    int32_t FillLowerCom(int32_t row);
    int32_t FillSecurity(int32_t row);
    void FillAuthorityBlock(int32_t b, int32_t col, int32_t level);
    int32_t FillAuthority(int32_t row);
    int32_t FillLogin(int32_t row);
    int32_t FillDigitalSign(int32_t row);
    int32_t FillOther(int32_t row);
    // The 8th character of the internal text 3 (empty when shorter).
    QString OptionCharacter() const;
    // A password cell: the mask is the only text the cell ever gets.
    void Masked(int32_t col, int32_t row);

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
