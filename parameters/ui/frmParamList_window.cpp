// The parameter list window: toolbar commands, the printer check, the soft-option box, the
// debug mode with its section tree, and the layout.
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/artwork.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "common/ui/screenfit.h"
#include "common/ui/windowwork.h"
#include "parameters/paramtexts.h"
#include "parameters/ui/frmParamList.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

namespace {

constexpr int kNotAvailableText = 1991;
constexpr int kUnreadableText = 1961;
constexpr int kStoppedEarlyText = 1980;
constexpr int kErrorText = 560;
constexpr int kNoPrinterRow = 416;
constexpr int kNoPrinterTitleRow = 388;

QPointer<frmParamList>& programWide()
{
    static QPointer<frmParamList> w;
    return w;
}

// The hourglass for the length of a command, back to the default on every way out.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

struct Node {
    const char* key;
    const char* caption;
};
// The section tree's nodes; the keys are the fill's section keys.
const Node kNodes[20] = {
    {"Input", "入力、演算"}, {"Display", "表示"}, {"ChParam", "チャンネルパラメータ"},
    {"Common", "共通パラメータ"}, {"LCD", "LCD"}, {"Alarm", "警報パラメータ"}, {"File", "ファイル"},
    {"Reset", "積算リセット"}, {"Schedule", "スケジュール"}, {"Marker", "マーカテキスト"},
    {"Network", "ネットワーク"}, {"E-mail", "E-Mail"}, {"System", "システム"}, {"UpperCom", "上位通信"},
    {"LowerCom", "下位通信"}, {"Security", "セキュリティ"}, {"Authority", "権限"}, {"Login", "ログイン"},
    {"DigitalSign", "電子署名"}, {"Other", "その他"},
};

} // namespace

frmParamList::PrintHooks& frmParamList::Printing()
{
    static PrintHooks h;
    return h;
}

frmParamList* frmParamList::Instance() { return programWide().data(); }

frmParamList* frmParamList::ShowProgramWide(QWidget* owner)
{
    frmParamList* w = programWide().data();
    if (!w) {
        w = new frmParamList(owner);
        w->setWindowFlag(Qt::Window, true);
        // Closing discards the list; the next "setting" starts without one.
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        programWide() = w;
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

QString frmParamList::Literal2(const char* japanese, const char* english)
{
    return LangIndex == 0 ? QString::fromUtf8(japanese) : QString::fromUtf8(english);
}

frmParamList::frmParamList(QWidget* parent) : QWidget(parent)
{
    // A list window opens wholly on the screen, wherever the desktop puts it.
    etc::KeepOnScreenWhenShown(this);
    setObjectName(QStringLiteral("frmParamList"));
    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tlbMain->installEventFilter(this);
    vaSpread1 = new platform::GridView(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->hide();
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    txtSoftOption = new QPlainTextEdit(this);
    txtSoftOption->setObjectName(QStringLiteral("txtSoftOption"));
    txtSoftOption->setReadOnly(true);
    txtSoftOption->hide();

    // Form_Load.
    InitParamListWindow();
    SetParamListToolbar();
    ResetParamGrid();
    // No file is filled in yet: the empty grid draws (held, it would show no picture at all).
    vaSpread1->SetReDraw(true);
    Form_Resize();
}

frmParamList::~frmParamList()
{
    // The toolbar's filter must not see events of a half-destroyed window.
    if (tlbMain)
        tlbMain->removeEventFilter(this);
}

int frmParamList::Twips(int twips) const { return twips * logicalDpiX() / 1440; }

void frmParamList::InitParamListWindow()
{
    setWindowTitle(Literal2("設定パラメータ一覧", "SettingParameterList"));
    resize(960, 720);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

void frmParamList::SetParamListToolbar()
{
    QStyle* st = style();
    btnOpen = tlbMain->addAction(st->standardIcon(QStyle::SP_DialogOpenButton), QString());
    btnPrev = tlbMain->addAction(st->standardIcon(QStyle::SP_FileDialogContentsView), QString());
    btnPrnt = tlbMain->addAction(artwork::ToolbarIcon(QStringLiteral("print"), 32), QString());
    const std::pair<QAction*, const char*> keys[] = {{btnOpen, "open"}, {btnPrev, "prev"}, {btnPrnt, "prnt"}};
    for (const auto& [action, key] : keys) {
        action->setData(QString::fromLatin1(key));
        action->setObjectName(QString::fromLatin1(key));
        connect(action, &QAction::triggered, this, [this, k = QString::fromLatin1(key)] { tlbMain_ButtonClick(k); });
    }
    btnOpen->setToolTip(Literal2("開く", "Open"));
    btnPrev->setToolTip(Literal2("ﾌﾟﾚﾋﾞｭｰ", "Preview"));
    btnPrnt->setToolTip(Literal2("印刷", "Print"));
    btnPrev->setEnabled(false);
    btnPrnt->setEnabled(false);
}

void frmParamList::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmParamList::Form_Resize()
{
    if (isMinimized())
        return;
    tlbMain->setGeometry(0, 0, width(), tlbMain->sizeHint().height());
    const int top = tlbMain->height();
    const int left = TreeView1->isVisibleTo(this) ? TreeView1->x() + TreeView1->width() : 0;
    vaSpread1->setGeometry(left, top, std::max(width() - left, 0), std::max(height() - top, 0));
}

bool frmParamList::DebugMode() const { return TreeView1->isVisibleTo(this); }

bool frmParamList::eventFilter(QObject* o, QEvent* e)
{
    if (o == tlbMain && e->type() == QEvent::MouseButtonRelease)
        tlbMain_MouseUp(static_cast<QMouseEvent*>(e)->button());
    return QWidget::eventFilter(o, e);
}

void frmParamList::tlbMain_ButtonClick(const QString& key)
{
    // While the list prints, its buttons are off: nothing may open another file into the grid
    // under the printer, nor print or preview it a second time.
    if (uikit::WindowWork::Runs(this))
        return;
    // Each command asks in a modal dialog (the file dialog, the preview, the print's question):
    // while another window prints or exports, that dialog would stand over its output and hold
    // it still.
    if (uikit::OutputElsewhereHolds(this))
        return;
    // No exception leaves a command: each says what went wrong itself.
    try {
        if (key == QLatin1String("open"))
            OpenCommand();
        else if (key == QLatin1String("prev"))
            PreviewCommand();
        else if (key == QLatin1String("prnt"))
            PrintCommand();
    } catch (const std::exception&) {
        Message::ShowMessage(Message::MsgError, Common::GetLangText(kErrorText));
    }
}

void frmParamList::OpenCommand()
{
    platform::FileDialogRequest req;
    req.kind = platform::FileDialogRequest::Kind::Open;
    req.caption = windowTitle();
    req.folder = LoadedFile.isEmpty() ? QString() : QFileInfo(LoadedFile).absolutePath();
    req.filter = Literal2("VD設定ファイル(*.zts) (*.zts)", "VD setting file(*.zts) (*.zts)");
    const QStringList chosen = platform::runFileDialog(this, req);
    const QString path = chosen.isEmpty() ? QString() : chosen.first();
    if (path.isEmpty())
        return;

    bool loaded = false;
    bool filled = false;
    {
        BusyPointer busy;
        try {
            SettingsFile.LoadFile(path);
            loaded = true;
        } catch (const std::exception&) {
        }
        if (loaded) {
            LoadedFile = path;
            ResetParamGrid();
            filled = FillParamList();
        }
    }
    if (!loaded) {
        // The list shown before stays; the user learns that this file is not it.
        Message::ShowMessage(Message::MsgWarning, Common::GetLangText(kUnreadableText) + QStringLiteral("\n") + path);
        return;
    }
    if (!filled) {
        // A part list must not be printed as if it were the file's.
        btnPrev->setEnabled(false);
        btnPrnt->setEnabled(false);
        Message::ShowMessage(Message::MsgError, Common::GetLangText(kErrorText) + QStringLiteral("\n") + path);
        return;
    }
    btnPrev->setEnabled(true);
    btnPrnt->setEnabled(true);
    FillSoftOptions();
    if (SettingsFile.DecodeStoppedEarly()) {
        Message::ShowMessage(Message::MsgWarning, Common::GetLangText(kStoppedEarlyText)
                                                      .replace(QLatin1String("%1"), QString::number(SettingsFile.DecodeStopOffset()))
                                                  + QStringLiteral("\n") + path);
    }
}

void frmParamList::PreviewCommand()
{
    const PrintHooks& h = Printing();
    if (!h.PrinterNames || !h.ShowPreview) {
        Message::ShowMessage(Message::MsgInformation, Common::GetLangText(kNotAvailableText));
        return;
    }
    G.ChartIndex = 2;
    CheckParamPrinter();
    if (PrinterMissing != 1)
        h.ShowPreview(this);
}

void frmParamList::PrintCommand()
{
    const PrintHooks& h = Printing();
    if (!h.PrinterNames || !h.PrintList) {
        Message::ShowMessage(Message::MsgInformation, Common::GetLangText(kNotAvailableText));
        return;
    }
    frmMessageBox ask(this);
    const int answer = ask.MsgBox(Literal2("印刷します。よろしいですか？", "Print. OK？"),
                                  frmMessageBox::IconExclamation + frmMessageBox::SetYesNo,
                                  Literal2("確認", "Confirmation"));
    if (answer != Message::IdYes)
        return;
    CheckParamPrinter();
    if (PrinterMissing == 1)
        return;
    // The print lets events run while it reads the grid: the list's close waits for its end
    // (the program's end stops it at its next page), and the toolbar's commands are off.
    const uikit::WindowWork work(*this);
    for (QAction* a : {btnOpen, btnPrev, btnPrnt})
        a->setEnabled(false);
    h.PrintList();
    for (QAction* a : {btnOpen, btnPrev, btnPrnt})
        a->setEnabled(true);
}

void frmParamList::CheckParamPrinter()
{
    QString last;
    if (Printing().PrinterNames) {
        const QStringList names = Printing().PrinterNames();
        if (!names.isEmpty())
            last = names.last();
    }
    if (!last.isEmpty()) {
        PrinterMissing = 0;
        return;
    }
    frmMessageBox box(this);
    box.MsgBox(vdstexts::langRow(kNoPrinterRow), frmMessageBox::IconExclamation + frmMessageBox::SetOk,
               vdstexts::langRow(kNoPrinterTitleRow));
    PrinterMissing = 1;
}

void frmParamList::FillSoftOptions()
{
    QString text;
    for (int32_t i = 0; i <= 15; ++i)
        text += QStringLiteral("SoftOption (%1) : %2\r\n").arg(i, 2, 10, QLatin1Char('0')).arg(SettingsFile.getOption(0, i));
    txtSoftOption->setPlainText(text);
}

void frmParamList::tlbMain_MouseUp(Qt::MouseButton button)
{
    if (button != Qt::MiddleButton)
        return;
    TreeView1->clear();
    const QString suffix = QString::fromUtf8(kDebugSuffix);
    QString caption = windowTitle();
    if (TreeView1->isVisibleTo(this))
        caption.remove(suffix);
    else
        caption += suffix;
    setWindowTitle(caption);
    TreeView1->setVisible(!TreeView1->isVisibleTo(this));
    const int top = tlbMain->height();
    TreeView1->setGeometry(0, top, Twips(2295), Twips(4530));
    for (const Node& n : kNodes) {
        auto* item = new QTreeWidgetItem(TreeView1, QStringList(QString::fromUtf8(n.caption)));
        item->setData(0, Qt::UserRole, QString::fromLatin1(n.key));
    }
    txtSoftOption->setVisible(!txtSoftOption->isVisibleTo(this));
    txtSoftOption->setGeometry(0, TreeView1->y() + TreeView1->height() + Twips(60), Twips(2295), Twips(3195));
    const int left = TreeView1->isVisibleTo(this) ? TreeView1->width() : 0;
    vaSpread1->setGeometry(left, vaSpread1->y(), std::max(width() - left, 0), vaSpread1->height());
}

void frmParamList::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString key = node->data(0, Qt::UserRole).toString();
    const auto it = SectionRows.constFind(key);
    if (it == SectionRows.constEnd())
        return;
    vaSpread1->SetActiveCell(1, it.value());
    vaSpread1->setFocus();
}
