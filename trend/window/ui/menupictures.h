#pragma once
// The trend window's own pictures, drawn at run time: the 30 pictures of the menu picture list
// and the toolbar buttons' pictures.
#include <QIcon>
#include <QPixmap>

namespace TrendPictures {

constexpr int kMenuPictureCount = 30;
constexpr int kMenuPictureSize = 11;

// Picture `no` (1..30) of the menu picture list; a transparent picture for any other number.
QPixmap MenuPicture(int no, int size = kMenuPictureSize);
// Picture of toolbar button `button` (toolbar 1 = Toolbar1, otherwise Toolbar2); for the cursor
// buttons 6 and 7 of Toolbar2 the released picture.
QIcon ToolbarPicture(int toolbar, int button, int size);
// Toolbar2's own pictures of the cursor buttons: 1 A released, 2 B released, 3 A pressed,
// 4 B pressed.
QIcon CursorPicture(int no, int size);

} // namespace TrendPictures
