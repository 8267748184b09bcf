#pragma once
// The launcher's main window: a bare surface shaped by the settings file, holding the colour
// buttons, image buttons and texts, painting the background colour and picture, and writing
// everything back to the settings file when it closes.
#include "launcher/core/profile.h"
#include "launcher/core/valueforms.h"
#include "launcher/ui/SnapTracker.h"

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <memory>

class QAbstractNativeEventFilter;

namespace kobrite {

class CMyColorButton;
class CMyBmpButton;
class CMyStatic;
class CMovieWnd;

// The command fields that colour and image buttons share.
struct ItemCommandFields {
    QString m_strCommand;
    QString m_strVerb;
    QString m_strParameter;
    int m_nShow = 0;
    int m_bExit = 0;
    int m_bMsgShow = 0;
    QString m_strMsgText;
    void LoadCommand(const ProfileFile& p, const QString& section);
    void SaveCommand(ProfileFile& p, const QString& section) const;
};

// Font of an item from the file's font record; the face is kept and drawn with an installed
// CJK font when the named one is missing.
QFont FontFromLogFont(const LOGFONT& lf);
// Reads LogFont and, only when its thirteen numbers parse, FaceName.
std::optional<LOGFONT> ReadLogFont(const ProfileFile& p, const QString& section, const LOGFONT& base);
QColor ColorFromRef(COLORREF c);
COLORREF RefFromColor(const QColor& c);

// The item sections of a settings file that a run makes into items, kind by kind (colour buttons,
// image buttons, texts), and what the file's counts say beside them.
struct ItemSections {
    QList<int> taken[3];     // the section numbers made into items, in order
    QList<int> leftOut[3];   // those past the numbers a run has, kept in the file as they are
    QStringList disagreeing; // a line for each count that the sections do not bear out
    int held = 0;            // the item sections the counts admit
    int items() const;
};

class CLauncherDlg : public QDialog {
    Q_OBJECT
public:
    // Reads [MainWindow] (MovieMode excepted). programPath locates the help page.
    CLauncherDlg(ProfileFile& profile, const QString& programPath, QWidget* parent = nullptr);
    ~CLauncherDlg() override;

    // Builds the window and its items from the file.
    bool OnInitDialog();
    void ApplyWindowSettings();
    void SetWindowFrame(bool showBar);
    bool LoadBackgroundImage();
    QSize GetBackgroundImageSize() const;
    // Writes [MainWindow] and the items, once; called when the window closes.
    void OnDestroy();
    void SaveItems();
    void OnHelp();

    // Click sequence of an item: ask, run, close.
    void ClickSequence(QWidget* item, const ItemCommandFields& cmd);
    int RunCommand(const QString& verb, const QString& command, const QString& parameters, int show);
    void OnPlayMovie();
    void OnMovieSettings();
    void StopMovie();
    void PauseMovie();
    // Design mode: an item's left click, the window's own left button, the switch.
    void SelectItem(QWidget* item, QPoint itemPoint = QPoint(0, 0));
    void OnLButtonDown(QPoint point);
    void ClearSelection();
    void OnDesignMode();
    void DrawGrid(QPainter& p, const QRect& update) const;

    // The context menu and its commands.
    void OnMainSettings();
    void OnAbout();
    void OnImageInfo();
    void OnAddColorButton();
    void OnAddImageButton();
    void OnAddText();
    void OnTabOrder();
    void OnColorButtonPositions();
    void OnImageButtonPositions();
    void OnGridSettings();
    QString ImageInfoText() const;
    // Where the next added item goes.
    QRect NewItemRect() const;

    ProfileFile& Profile() { return m_profile; }
    const QString& SettingsFile() const { return m_profile.path(); }
    QString ResolvePath(const QString& written) const;
    // Items are numbered from 10000 in creation order, deleted ones included, below the menu
    // commands, which start at 32771: a run creates at most kMaxItems items.
    static constexpr int kFirstItemId = 10000;
    static constexpr int kFirstCommandId = 32771;
    static constexpr int kMaxItems = kFirstCommandId - kFirstItemId;
    int NextItemId() { return kFirstItemId + m_nItemCount++; }
    // Whether an item may be added; says why not when the numbers are used up.
    bool CanAddItem() const;
    // The sections the window makes into items: each kind's count says how many of its sections
    // are read, and the sections below it are taken (a count past them, below zero or beyond 32
    // bits is a line of `disagreeing`); past the numbers a run has they are left out.
    static ItemSections ReadItemSections(const ProfileFile& p);

    // Members, as the window keeps them.
    CSnapTracker m_tracker; // design mode's selection; holds the grid spacing
    CMovieWnd* m_movieWnd = nullptr;
    bool m_bDesignMode = false;
    COLORREF m_crGrid = 0x800000;
    LOGFONT m_logFont;
    bool m_bNoEdit = false;
    QList<CMyColorButton*> m_colorButtons;
    QList<CMyBmpButton*> m_imageButtons;
    QList<CMyStatic*> m_texts;
    COLORREF m_crButtonBack = 0xC0C0C0;
    COLORREF m_crButtonText = 0x000000;
    QRect m_rectMovie{0, 0, 240, 160};
    QString m_strMovieMode = QStringLiteral("None");
    bool m_bShowError = true;
    bool m_bMinBox = false;
    QIcon m_hDefaultIcon;
    // The picture of an image button without one: a single copy for every button (a full menu
    // of image buttons held 10 KB of it for each).
    QPixmap m_hImagePlaceholder;
    QIcon m_hIcon;
    int m_nWidth = 640;
    int m_nHeight = 480;
    QString m_strTitle;
    bool m_bShowBar = true;
    COLORREF m_crBackground = 0xFFFFFF;
    int m_nImageLeft = 0;
    int m_nImageTop = 0;
    QString m_strImagePath;
    QString m_strIconPath;
    QString m_strMoviePath;
    QPixmap m_pBackground; // null: no picture
    int m_nItemCount = 0;
    // Per kind (colour buttons, image buttons, texts): the numbers of the sections the file
    // holds past the items taken, left in the file as they are.
    QList<int> m_leftOut[3];

signals:
    // Emitted after a command has been handed on (tests watch it).
    void commandRun(const QString& command);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    void ReadMainWindow();
    void WriteMainWindow();
    // Writes a kind's count: its items, then the sections left out, which follow them.
    void WriteCount(int kind, int items);
    // The movie window's place and mode as they are now (the file's values until it exists).
    QRect MovieRectNow() const;
    QString MovieModeNow() const;
    bool ownsWidget(QObject* o) const;

    ProfileFile& m_profile;
    QString m_programPath;
    // The window manager's closes while a dialog blocks the window (X11).
    std::unique_ptr<QAbstractNativeEventFilter> m_blockedCloses;
    bool m_bDestroyed = false;
    bool m_bInitialised = false;
};

// Performs a verb on a command as the desktop allows; above 32 is success, else the failure
// number of the shell's table (2, 3, 5, 31, 104).
int ShellExecuteLike(const QString& settingsFolder, const QString& verb, const QString& command,
                     const QString& parameters);
QString ShellErrorText(int result);

// The built-in icon of the program.
QIcon DefaultLauncherIcon();

} // namespace kobrite
