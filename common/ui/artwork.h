#pragma once
// The program's own pictures, drawn at run time: toolbar icons and the About picture.
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;

namespace artwork {

// Toolbar icon for a button key ("trend", "setting", "audit", "v", "h", "option", "ftp",
// "data", "info", "help", "print"); an empty icon for any other key.
QIcon ToolbarIcon(const QString& key, int size);
// The printer of every print command, drawn on a 16 x 16 grid of the painter's units.
void DrawPrinter(QPainter& p);
// The picture of the About window: a trend chart on a recorder screen.
QPixmap ProgramPicture(int size);

} // namespace artwork
