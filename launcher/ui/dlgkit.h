#pragma once
// What every launcher dialog shares: whole-number fields with a spin, checked on OK in field
// order with the framework's four messages (texts.h, in the session's language); the colour-picker button; the font description; the
// browse rule for paths.
#include "launcher/core/valueforms.h"

#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QToolButton;
class QPlainTextEdit;
class QVBoxLayout;

namespace kobrite {

namespace ddx {
// Reads a whole number as the framework does: blanks around it allowed, nothing else.
std::optional<long long> parseInt(const QString& text);
} // namespace ddx

// An edit with its spin: up and down keys and the two arrows step within the spin range.
class SpinEdit : public QWidget {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);
    void setSpinRange(int lo, int hi) { lo_ = lo; hi_ = hi; }
    void setValue(long long v) { edit_->setText(QString::number(v)); }
    QString text() const { return edit_->text(); }
    void setText(const QString& t) { edit_->setText(t); }
    QLineEdit* edit() const { return edit_; }
    void step(int by);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* edit_;
    int lo_ = -32768;
    int hi_ = 32767;
};

// Limits what can be typed into an edit; a longer text already there is kept for the check on OK.
void LimitText(QLineEdit* edit, int maxChars);

// The checks of one dialog, run on OK in the order they were added; the first that fails shows its
// message, takes the focus and keeps the dialog open.
class Validator {
public:
    void addInt(SpinEdit* f, int* target, int lo, int hi);
    void addUnsigned(SpinEdit* f, unsigned* target, unsigned lo, unsigned hi);
    void addText(QLineEdit* f, QString* target, int maxChars);
    void addText(QPlainTextEdit* f, QString* target, int maxChars);
    void addCustom(std::function<bool()> check) { checks_.push_back(std::move(check)); }
    bool run(QWidget* owner) const;

private:
    std::vector<std::function<bool()>> checks_;
};

// A modal dialog of the launcher: the caller fills its values, DoModal shows them (OnInitDialog),
// and OK takes them back only when every check passes (OnOK).
class LauncherDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    int DoModal();
    void accept() override;

protected:
    virtual void OnInitDialog() {}
    virtual bool OnOK() { return true; }
};

// A button showing a colour; a click opens the colour dialog. It does not tell its dialog when the
// colour changes.
class ColorPicker : public QPushButton {
    Q_OBJECT
public:
    explicit ColorPicker(QWidget* parent = nullptr);
    void SetColor(COLORREF c) { color_ = c; update(); }
    COLORREF GetColor() const { return color_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void choose();
    COLORREF color_ = 0;
};

// The field set-up the dialogs share.
// OK (the default) and "キャンセル", accepting and rejecting `dlg`.
QDialogButtonBox* OkCancel(QDialog* dlg, Qt::Orientation o = Qt::Horizontal);
// One grid row: `caption` in column 0, then label `a` and field `fa`, label `b` and field `fb`
// in columns 1 to 4 (an empty caption leaves column 0 free).
void AddPairRow(QGridLayout* g, int row, const QString& caption, const QString& a, QWidget* fa, const QString& b,
                QWidget* fb);
// The "位置とサイズ" group: position (left, top) and size (width, height) rows of new fields.
QGroupBox* PositionSizeGroup(QWidget* parent, SpinEdit*& left, SpinEdit*& top, SpinEdit*& width, SpinEdit*& height);
// The "ツール チップ" group with its one edit, added to `v`; returns the edit.
QLineEdit* AddToolTipGroup(QWidget* parent, QVBoxLayout* v);
// Spin ranges of a position (-32768..32767) and a size (1..32767); a null field is passed over.
void SetPositionSizeRanges(SpinEdit* left, SpinEdit* top, SpinEdit* width = nullptr, SpinEdit* height = nullptr);

// "%s, %ldpt" of a font at a screen resolution.
QString FontDescription(const LOGFONT& lf, int dpi);
int MulDiv(int a, int b, int c);
int ScreenDpi();
LOGFONT LogFontFromQFont(const QFont& f, int dpi);
// Opens the font dialog on lf; true when a font was chosen (lf replaced, pointTenths set).
bool ChooseFont(QWidget* parent, LOGFONT& lf, int& pointTenths);

// The browse rule: from the field's value, in the settings folder; a chosen file is stored
// relative to the settings folder when it lies there or below, else with its full path.
QString BrowseRelative(QWidget* parent, const QString& settingsFile, const QString& current,
                       const QString& filter);
QString RelativeToSettings(const QString& settingsFile, const QString& chosen);
// Turns a filter of the form "name|patterns|name|patterns||" into the file dialog's form.
QString DialogFilter(const QString& winFilter);

// The file dialog seam: tests answer it.
void setOpenFileHook(std::function<QString(QWidget*, const QString& start, const QString& filter)> fn);

} // namespace kobrite
