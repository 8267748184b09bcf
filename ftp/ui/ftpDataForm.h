#pragma once
// The collection list window: the 30 recorder rows with tag, local folder, status and last read
// time. Read all, a read click per row, Stop, the local folder opened on the desktop, the
// start-up switch and the recorder list editor. One program-wide instance; the automatic
// collection uses its grid (loaded hidden when the window is not open).
#include <QList>
#include <QPointer>
#include <functional>
#include <QWidget>

class FTPFile;
class QCheckBox;
class QPushButton;
namespace platform {
class GridView;
}

class ftpDataForm : public QWidget {
    Q_OBJECT
public:
    // The program-wide instance, made (hidden, with its grid filled) when needed.
    static ftpDataForm& Instance();
    static bool IsLoaded();
    // Shows the window (modal when `modal` is 1) owned by fOwner, with the collection manager.
    static void showModeless(int modal, QWidget* fOwner, FTPFile& oobjFtp);
    // The automatic collection: every configured row once, in order, until a stop. `onRow` is
    // told each row as its read begins. Gives the rows that were not read (a stop included).
    static QList<int> RunAutomaticCollection(FTPFile& objFtp, const std::function<void(int row)>& onRow = {});
    // The program ends: a collection under way stops at once (the file under way is dropped,
    // its old copy stays, no further row is read), and the rows Read all has read keep the times
    // of their reads, as OK would store them. Nothing happens when the list was never loaded.
    static void EndWithProgram();
    // The status text of a row that was not read: text 496 and the reason, when there is one.
    static QString NotReadText(const QString& reason);

    platform::GridView* vaSpread1 = nullptr;
    QPushButton* cmdGet = nullptr;
    QPushButton* cmdSet = nullptr;
    QCheckBox* Check = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdStop = nullptr;
    FTPFile* objFtp = nullptr;

    void cmdGet_Click();
    void cmdStop_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSet_Click();
    void vaSpread1_Click(int col, int row);
    void LoadSettings();
    void ApplySettings();
    // Whether row `row` is configured (its read picture is shown).
    bool IsConfigured(int row) const;

    ~ftpDataForm() override;

signals:
    // A collection (Read all, a read click, the automatic one) has ended and left the list's
    // hands: the FTP object it used is free again.
    void runEnded();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit ftpDataForm(QWidget* parent = nullptr);
    void InitControls();
    void InitGrid();
    // Reads `rows` in order through the collection manager, which reads on a thread of its own
    // while this window's thread serves its events (a message box that stands holds nothing up);
    // each row shows its state in the grid as its read begins and ends. With `retries` a row
    // has Retry + 1 tries, a pause after each failed one (after the last only with
    // `pauseAfterLast`). `onRow` is told each row as its read begins, `ended` as it ends.
    // A stop asked for before the start reads nothing.
    void ReadRows(const QList<int>& rows, bool retries, bool pauseAfterLast, const std::function<void(int row)>& onRow,
                  const std::function<void(int row, bool read)>& ended);
    void SetStatus(int row, const QString& text, bool reading);
    // Stops a run under way first (OK, Cancel, the frame's close). `say`: rows the run had still
    // to read are named in a message at once, so the user knows they were not read.
    void StopRunFirst(bool say = false);
    // A run starts with these rows to read (configured rows, in order).
    void BeginRows(const QList<int>& rows);
    // Counts a collection out; the last one out says so.
    void EndRun();
    void FitStatusColumn();
    // The list comes up in front of a window kept in front of all others (the manual FTP
    // window) by joining that band, and leaves it as soon as it is no longer the window in use
    // or no such window is shown: it never stays in front of everything.
    void JoinFrontBand(const QList<QWidget*>& keptInFront);
    void LeaveFrontBand();
    bool IsOwnWindow(const QWidget* w) const;
    QList<QPointer<QWidget>> frontWindows_; // the windows kept in front that the list stands before
    double statusUnits_ = 0; // the status column's own width, the least it gets
    int rowUnderRead_ = 0;   // the row whose read has begun and not ended (a stop does not end it)
    QList<int> readNotStored_; // rows Read all has read whose times wait for OK
    QList<int> rowsToRead_;    // rows of the run under way whose reads have not ended
};
