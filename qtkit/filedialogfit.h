#pragma once
// Qt's own file dialog (where no dialog of the desktop stands in) made to show its texts whole.
class QFileDialog;

namespace qtkit {

// Fits the shown dialog's detail columns and its sidebar to their texts, now and whenever a
// folder's entries or their types arrive (the first listing of a folder entered from inside the
// dialog included). Call it once the dialog is shown: Qt makes its widgets as it shows.
void FitFileDialog(QFileDialog& dlg);

} // namespace qtkit
