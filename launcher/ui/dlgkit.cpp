/*
 * Provides what the dialogs share: number and colour fields, checks run on OK, font and file
 * choice, and common rows and groups. LauncherDialog drives it: DoModal loads the controls and
 * runs the dialog, and accept closes it only if OnOK agrees. An OnOK typically queues checks in a
 * Validator, whose run parses the text through ddx::parseInt, stores good values and reports the
 * first bad one. File choice passes through BrowseRelative, which keeps paths inside the settings
 * folder relative.
 */
#include "launcher/ui/dlgkit.h"

#include "launcher/core/settingspath.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"
#include "qtkit/filedialogfit.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <utility>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QDateTime>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kobrite {

namespace {
// While this is empty, the real file dialog opens; once set, the function is asked instead.
std::function<QString(QWidget*, const QString&, const QString&)> g_openFile;
}

void setOpenFileHook(std::function<QString(QWidget*, const QString&, const QString&)> fn)
{
    g_openFile = std::move(fn);
}

// Accepts surrounding blanks, one sign and ASCII digits; empty text, a lone sign or any other
// character gives no value. Magnitudes up to 4294967295 pass with either sign, so callers must
// still check the range of their own type.
std::optional<long long> ddx::parseInt(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        neg = t[i++] == u'-';
    if (i >= t.size())
        return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
        v = v * 10 + (t[i].unicode() - '0');
        // Tested after each digit, so v stays far below the limit of long long however long the
        // text is.
        if (v > 0xFFFFFFFFLL)
            return std::nullopt; // beyond a 32-bit field: not a number it can hold
    }
    return neg ? -v : v;
}

SpinEdit::SpinEdit(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this))
{
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(edit_);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setFixedSize(16, 11);
    down->setFixedSize(16, 11);
    // The arrows take no focus, so clicking them leaves the caret in the edit field.
    up->setFocusPolicy(Qt::NoFocus);
    down->setFocusPolicy(Qt::NoFocus);
    arrows->addWidget(up);
    arrows->addWidget(down);
    h->addLayout(arrows);
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
    edit_->installEventFilter(this);
    // Setting the focus on the SpinEdit puts it in the edit field.
    setFocusProxy(edit_);
}

// Text that is no number counts as 0. With the range 1 to 99, an empty field steps up to 1, 99
// stays at 99, and a typed 150 steps down to 99.
void SpinEdit::step(int by)
{
    const auto v = ddx::parseInt(edit_->text());
    const long long next = std::clamp<long long>((v ? *v : 0) + by, lo_, hi_);
    edit_->setText(QString::number(next));
}

bool SpinEdit::eventFilter(QObject* o, QEvent* e)
{
    if (o == edit_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            step(k == Qt::Key_Up ? 1 : -1);
            // Taking the key here keeps the line edit from handling it as well.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

namespace {
// Returns false so that a check can report and fail in one statement. The message comes first, so
// the user is back in the faulty field once it closes; only a line edit also gets its text
// selected.
bool fail(QWidget* field, const QString& msg)
{
    AfxMessageBox(msg, QMessageBox::Warning);
    if (field) {
        field->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->selectAll();
    }
    return false;
}
} // namespace

// Only queues the check; the field and the target must live until run is called. For the range
// -32768 to 32767, 40000 gets the range message, but 3000000000 doesn't fit an int and gets the
// "not an integer" one. The target changes only on success.
void Validator::addInt(SpinEdit* f, int* target, int lo, int hi)
{
    checks_.push_back([f, target, lo, hi] {
        const auto v = ddx::parseInt(f->text());
        if (!v || *v < INT32_MIN || *v > INT32_MAX)
            return fail(f->edit(), text::InUiLanguage(text::kNotInteger));
        if (*v < lo || *v > hi)
            return fail(f->edit(), text::InUiLanguage(text::kRange).arg(lo).arg(hi));
        *target = int(*v);
        return true;
    });
}

// A negative number gets the "not unsigned" message rather than the range one. The comparison with
// the limits is done in long long, so nothing wraps.
void Validator::addUnsigned(SpinEdit* f, unsigned* target, unsigned lo, unsigned hi)
{
    checks_.push_back([f, target, lo, hi] {
        const auto v = ddx::parseInt(f->text());
        if (!v || *v < 0 || *v > 0xFFFFFFFFLL)
            return fail(f->edit(), text::InUiLanguage(text::kNotUnsigned));
        if (*v < lo || *v > hi)
            return fail(f->edit(), text::InUiLanguage(text::kRange).arg(lo).arg(hi));
        *target = unsigned(*v);
        return true;
    });
}

// setMaxLength would cut a text that is already longer. Such a text is left whole and unlimited,
// and Validator::addText reports it on OK.
void LimitText(QLineEdit* edit, int maxChars)
{
    if (edit->text().size() <= maxChars)
        edit->setMaxLength(maxChars);
}

// The length counts UTF-16 units, so a character outside the basic plane counts as two.
void Validator::addText(QLineEdit* f, QString* target, int maxChars)
{
    checks_.push_back([f, target, maxChars] {
        if (f->text().size() > maxChars)
            return fail(f, text::InUiLanguage(text::kMaxChars).arg(maxChars));
        *target = f->text();
        return true;
    });
}

void Validator::addText(QPlainTextEdit* f, QString* target, int maxChars)
{
    checks_.push_back([f, target, maxChars] {
        if (f->toPlainText().size() > maxChars)
            return fail(f, text::InUiLanguage(text::kMaxChars).arg(maxChars));
        *target = f->toPlainText();
        return true;
    });
}

// The result is reset so that a second run doesn't start with the first one's acceptance, and the
// controls are loaded afresh from the fields each time.
int LauncherDialog::DoModal()
{
    setResult(QDialog::Rejected);
    OnInitDialog();
    return RunModal(this);
}

void LauncherDialog::accept()
{
    if (OnOK())
        QDialog::accept();
}

// Stops at the first failure, so the user sees one message at a time; targets of earlier checks
// are already stored by then.
bool Validator::run(QWidget*) const
{
    for (const auto& c : checks_)
        if (!c())
            return false;
    return true;
}

ColorPicker::ColorPicker(QWidget* parent) : QPushButton(parent)
{
    setMinimumSize(48, 22);
    connect(this, &QPushButton::clicked, this, &ColorPicker::choose);
}

void ColorPicker::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
    QPainter p(this);
    // drawRect paints one pixel beyond the right and bottom of a QRect, hence 6 there against 5.
    // At width 48 the outline runs from 5 to 42, leaving 5 pixels on both sides.
    const QRect r = rect().adjusted(5, 5, -6, -6);
    p.fillRect(r, ColorFromRef(color_));
    p.setPen(Qt::black);
    p.drawRect(r);
}

void ColorPicker::choose()
{
    QColorDialog dlg(ColorFromRef(color_), this);
    if (RunModal(&dlg) == QDialog::Accepted)
        SetColor(RefFromColor(dlg.selectedColor()));
}

// Multiplies in 64 bits and rounds halves away from zero: -14 * 72 / 96 is -10.5 and gives -11.
// Working on magnitudes makes both signs round alike. A zero divisor gives -1, and a quotient too
// big for int is clamped.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = (long long)a * b;
    const long long half = std::llabs(c) / 2;
    const long long q = ((p < 0) != (c < 0)) ? -((std::llabs(p) + half) / std::llabs(c))
                                             : (std::llabs(p) + half) / std::llabs(c);
    return int(std::clamp<long long>(q, INT32_MIN, INT32_MAX));
}

int ScreenDpi()
{
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen, 96 keeps the font sums working.
    return s ? qRound(s->logicalDotsPerInchY()) : 96;
}

// lfHeight is negative for a character height in pixels, so the sign is turned: -16 at 96 dpi
// reads as 12pt.
QString FontDescription(const LOGFONT& lf, int dpi)
{
    return QStringLiteral("%1, %2pt").arg(lf.lfFaceName).arg(-MulDiv(lf.lfHeight, 72, dpi));
}

LOGFONT LogFontFromQFont(const QFont& f, int dpi)
{
    LOGFONT lf;
    // A font set in pixels has no point size and reports -1, so its points are worked out from the
    // pixels. 12pt at 96 dpi then gives a height of -16.
    const qreal pt = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / dpi;
    lf.lfHeight = -qRound(pt * dpi / 72.0);
    lf.lfWidth = 0;
    lf.lfWeight = f.weight();
    lf.lfItalic = f.italic() ? 1 : 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfFaceName = cutFaceName(f.family());
    return lf;
}

// On cancel, lf and pointTenths keep their values.
bool ChooseFont(QWidget* parent, LOGFONT& lf, int& pointTenths)
{
    QFontDialog dlg(FontFromLogFont(lf), parent);
    // Screen fonts only, without effects.
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    dlg.setOption(QFontDialog::ScalableFonts);
    if (RunModal(&dlg) != QDialog::Accepted)
        return false;
    const QFont f = dlg.selectedFont();
    lf = LogFontFromQFont(f, ScreenDpi());
    // The 0.001 keeps a product just under a whole number from being cut to a tenth less. The
    // other branch uses 720 for tenths: -16 at 96 dpi gives 120.
    pointTenths = f.pointSizeF() > 0 ? int(f.pointSizeF() * 10 + 0.001) : -MulDiv(lf.lfHeight, 720, ScreenDpi());
    return true;
}

// Turns "Images (*.bmp;*.jpg)|*.bmp;*.jpg||" into "Images (*.bmp *.jpg)". Skipping empty parts
// drops the closing bars, and a last name without a pattern is ignored.
QString DialogFilter(const QString& winFilter)
{
    const QStringList parts = winFilter.split(u'|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pats = parts[i + 1];
        pats.replace(u';', u' ');
        // The name already lists its patterns; the dialog shows the ones given here.
        QString name = parts[i];
        const int paren = name.lastIndexOf(u'(');
        if (paren > 0)
            name = name.left(paren).trimmed();
        out << QStringLiteral("%1 (%2)").arg(name, pats);
    }
    return out.join(QStringLiteral(";;"));
}

QString RelativeToSettings(const QString& settingsFile, const QString& chosen)
{
    const QString folder = QDir::cleanPath(SettingsFolder(settingsFile));
    const QString full = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    // The slash is part of the test so that /data/menu2/a.ico isn't taken as lying in /data/menu.
    // Files outside the folder keep their full path.
    if (full.startsWith(folder + u'/'))
        return full.mid(folder.size() + 1);
    return full;
}

namespace {
QString ChooseFile(QWidget* parent, const QString& start, const QString& filter)
{
    QFileDialog dlg(parent, QString(), start, filter);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // Qt makes the dialog's own widgets as it shows, where no dialog of the desktop stands in.
    QTimer::singleShot(0, &dlg, [&dlg] { qtkit::FitFileDialog(dlg); });
    if (RunModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}
} // namespace

// Returns current unchanged on cancel, so callers can set the result without a check. The dialog
// starts at the current file, or in the settings folder when there is none.
QString BrowseRelative(QWidget* parent, const QString& settingsFile, const QString& current,
                       const QString& filter)
{
    SetSettingsFolderCurrent(settingsFile);
    const QString start = current.isEmpty() ? SettingsFolder(settingsFile)
                                            : ResolveLauncherPath(SettingsFolder(settingsFile), current);
    // The hook gets the filter in its original bar-separated form; only the Qt dialog needs it
    // converted.
    const QString chosen = g_openFile ? g_openFile(parent, start, filter)
                                      : ChooseFile(parent, start, DialogFilter(filter));
    if (chosen.isEmpty())
        return current;
    return RelativeToSettings(settingsFile, chosen);
}

QDialogButtonBox* OkCancel(QDialog* dlg, Qt::Orientation o)
{
    auto* box = new QDialogButtonBox(o, dlg);
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // accept is virtual, so in a LauncherDialog the click runs OnOK first.
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return box;
}

void AddPairRow(QGridLayout* g, int row, const QString& caption, const QString& a, QWidget* fa, const QString& b,
                QWidget* fb)
{
    // An empty caption leaves column 0 free, and the fields still line up with the other rows.
    if (!caption.isEmpty())
        g->addWidget(new QLabel(caption), row, 0);
    g->addWidget(new QLabel(a), row, 1);
    g->addWidget(fa, row, 2);
    g->addWidget(new QLabel(b), row, 3);
    g->addWidget(fb, row, 4);
}

// The four references receive the new fields, which the group owns. The caller must still put the
// returned group into a layout, unlike with AddToolTipGroup, which adds its group itself.
QGroupBox* PositionSizeGroup(QWidget* parent, SpinEdit*& left, SpinEdit*& top, SpinEdit*& width, SpinEdit*& height)
{
    auto* pos = new QGroupBox(QStringLiteral("位置とサイズ"), parent);
    auto* pg = new QGridLayout(pos);
    left = new SpinEdit(pos);
    top = new SpinEdit(pos);
    width = new SpinEdit(pos);
    height = new SpinEdit(pos);
    AddPairRow(pg, 0, QStringLiteral("位置:"), QStringLiteral("左:"), left, QStringLiteral("上:"), top);
    AddPairRow(pg, 1, QStringLiteral("サイズ:"), QStringLiteral("幅:"), width, QStringLiteral("高さ:"), height);
    return pos;
}

QLineEdit* AddToolTipGroup(QWidget* parent, QVBoxLayout* v)
{
    auto* tip = new QGroupBox(QStringLiteral("ツール チップ"), parent);
    auto* tg = new QVBoxLayout(tip);
    auto* edit = new QLineEdit(tip);
    tg->addWidget(edit);
    v->addWidget(tip);
    return edit;
}

// Any of the four may be null and is then skipped, so a dialog with only some of the fields can
// call it too.
void SetPositionSizeRanges(SpinEdit* left, SpinEdit* top, SpinEdit* width, SpinEdit* height)
{
    for (SpinEdit* e : {left, top})
        if (e)
            e->setSpinRange(-32768, 32767);
    for (SpinEdit* e : {width, height})
        if (e)
            e->setSpinRange(1, 32767);
}

} // namespace kobrite
