#pragma once
// The data list's own toolbar pictures, drawn at run time.
#include <QIcon>

namespace datalist {
// Picture of toolbar button 1..16 (an empty icon for separators).
QIcon ListButtonIcon(int button, int size);
}
