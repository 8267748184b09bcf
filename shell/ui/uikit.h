#pragma once
// Small widget helpers shared by the shell's windows: twips geometry, the user-interface
// font, the program's pale background and centring.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace uikit {

// Pixels of a length in twips on the primary screen.
int tw(double twips);
// Screen twips per pixel (vertical), from the logical DPI.
double twipsPerPixelY();
QRect twRect(int left, int top, int width, int height);

// The user-interface font name (UIFontName of the language table).
QString UiFontName();
// Sets the font family of the window and every child to the user-interface font; sizes and
// weights stay.
void SetupFont(QWidget* w);

// Colours written as the platform's 0x00BBGGRR values.
QColor bgr(unsigned v);
constexpr unsigned kPaleYellow = 0xE1FFFF; // dialog background
constexpr unsigned kGrey = 0xC0C0C0;       // rows of groups in use
void SetBackground(QWidget* w, unsigned bgrColour);

// Centres the window on the primary screen's available area.
void CentreOnScreen(QWidget* w);

// The application's pointer back to the default arrow (every nested busy pointer released).
void ResetMousePointer();

} // namespace uikit
