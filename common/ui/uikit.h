#pragma once
// Small widget helpers shared by the shell's windows: twips geometry, the program's pale
// background and centring.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QStatusBar;
class QWidget;
namespace platform {
class WholeNumberKeys;
}

namespace uikit {

// Pixels of a length in twips on the primary screen.
int tw(double twips);
// Screen twips per pixel (vertical), from the logical DPI.
double twipsPerPixelY();
QRect twRect(int left, int top, int width, int height);

// The program's name as its windows' captions give it where they have no title of their own
// (message boxes, the busy window, a print's cancel box): the name it was started by.
QString ProgramCaption();

// Colours written as the platform's 0x00BBGGRR values.
QColor bgr(unsigned v);
constexpr unsigned kPaleYellow = 0xE1FFFF; // dialog background
constexpr unsigned kGrey = 0xC0C0C0;       // rows of groups in use
void SetBackground(QWidget* w, unsigned bgrColour);

// Centres the window on the primary screen's available area; a window larger than the area is
// shrunk to it as far as its minimum size lets it, and none lies above or left of it.
void CentreOnScreen(QWidget* w);

// Says, in a tip under the box, that it takes whole numbers only: a box whose typing rules drop
// every character but the digits tells why a decimal sign or a letter typed did not appear.
void TellWholeNumbersOnly(QWidget* box);
// Says, in a tip under the box, that it takes numbers only (digits, a sign, the decimal sign and
// an exponent): a number box that drops every other character as it is typed tells why a letter
// did not appear. The tip goes once the text of `edit` (the box's line) changes.
void TellNumbersOnly(QWidget* box, QLineEdit* edit);
// The same for a whole-number box that drops all but digits (TellWholeNumbersOnly).
void TellWholeNumbersOnly(QWidget* box, QLineEdit* edit);
// Tells each character a whole-number box drops, in a tip under the box that stands until the
// box takes what the user gives it (a digit, a deletion, a paste) or the user clicks or leaves
// it: a decimal sign or a letter as above, a digit past the box's range or length by the whole
// numbers the box takes.
void TellRefusals(platform::WholeNumberKeys* keys);

// Shows `text` in a tip at `at` (of `widget`) and has it drawn before it returns: a click that
// a work lets through its pump is answered there, and the work goes on at once, so a tip left to
// the event loop would come only at the work's next pump, seconds later at times. An event let
// through while it comes up (a window the window system activates only now) may take it down:
// it is put up once more while `stillWanted` says so (by default, while `widget` is shown).
void ShowTipNow(const QPoint& at, const QString& text, QWidget* widget,
                const std::function<bool()>& stillWanted = {});

// Shows `text` on the one-line hint or status label `line`, whole where it can be: in the
// label's own font size (the one it had at the first call) when it fits, else in a font made
// smaller in half-point steps, never below 6 points. A text too wide even then ends in "…" and
// the whole of it is the label's tip; a text shown whole leaves the label without a tip. The
// text is plain (a tag or a folder name is never read as markup), and the line takes the width
// its window gives it: a long hint never widens the window. A label not shown yet takes the text
// as it is.
void ShowHintLine(QLabel& line, const QString& text);
// The whole text a hint line shows (its tip when the line shows it cut).
QString HintLineText(const QLabel& line);
// The one-line label of a status bar, made at the first call, and the same for its text: a status
// bar's own message would be cut at the bar's end without a mark.
QLabel& StatusLine(QStatusBar& bar);
void ShowStatusLine(QStatusBar& bar, const QString& text);

} // namespace uikit
