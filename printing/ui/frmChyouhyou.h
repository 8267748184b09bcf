#pragma once
// The report sheet window of one trend window: the sheet pages drawn at paper size in a
// scrolling frame, page up and down, printing every page on the current printer and the CSV
// export. Opened modally by the data list's report command, which makes the list's own trend
// window the current one first; it works on the trend window CurrentGroupNo and reads that
// window's data list through a lookup the data list registers.
#include "printing/reportdrawing.h"
#include "printing/reportsource.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;
class frmScrollTime;

class frmChyouhyou : public QDialog {
    Q_OBJECT
public:
    explicit frmChyouhyou(QWidget* parent = nullptr);
    ~frmChyouhyou() override;

    // The data list's report command: with a printer installed, the window shows modally for
    // trend window CurrentGroupNo; otherwise the printer check has said so.
    static void ShowReport(QWidget* owner);
    // The data list of window w as the report lists it; unset, or no answer: every record of
    // the window's trend chart and every channel.
    using ListLookup = std::function<std::optional<report::ReportListView>(int w)>;
    static void SetListLookup(ListLookup lookup);

    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCsvEx = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPageUp = nullptr;
    QPushButton* cmdPageDown = nullptr;
    QScrollArea* picFrame = nullptr;
    QLabel* picDraw = nullptr;
    QScrollBar* vsbDraw = nullptr;
    QScrollBar* hsbDraw = nullptr;

    float FontSizePt = 8;
    int16_t GroupNo = 0;
    int32_t PageCount = 0;
    int32_t CurrentPage = 0;
    QString PrintTime;
    QString StepName;
    QVariant StepValue;
    int PaperCode = 9; // the paper of the sheet: A4 (9) or Letter (1) by LangIndex

    // The sheet as drawn on the screen (tests, screenshots).
    QImage SheetImage() const;
    const report::ReportBook* Book() const { return book_.get(); }

    void Form_Load();
    void cmdPrint_Click();
    void cmdCsvEx_Click();
    void cmdPageUp_Click();
    void cmdPageDown_Click();
    QString AskReportCsvName();
    // 0 on success, -1 when the export failed (the reason in `error`), 1 when Cancel or the
    // program's end stopped it (nothing written: the file that stood there stays).
    int WriteReportCsv(const QString& fileName, QString* error = nullptr);

protected:
    // Closing waits until a print or an export has ended, and then closes.
    void reject() override;

private:
    void ShowLoadError(const QString& method, int number, const QString& description);
    void drawScreenPage(int32_t page);
    void showDrawingError(int number, const QString& description);
    // The page's texts (the last one is kept: a page change reads only its own records).
    const report::ReportPage& page(int32_t n);
    QString headerText() const;
    void setBusy(bool busy);

    report::SheetDrawer drawer_;
    std::unique_ptr<platform::Printer> screen_;
    std::unique_ptr<report::ReportSource> source_;
    std::unique_ptr<report::ReportBook> book_;
    QPointer<frmScrollTime> trend_;
    report::ReportPage cached_;
    int32_t cachedPage_ = 0;
    bool busy_ = false;
};
