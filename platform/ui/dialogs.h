#pragma once
// Modal dialogs and file dialogs go through these seams, so offscreen tests answer them
// (inspect the dialog, click its buttons, return a result) instead of blocking in exec().
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace platform {

// Shows the dialog modally and returns its result. With a handler installed, the dialog is
// shown without a nested loop and the handler's return value is the result.
int execModal(QDialog& dialog);
using ModalHandler = std::function<int(QDialog&)>;
void setModalHandler(ModalHandler handler); // empty restores exec()

// Scope guard that installs a modal handler for one test block.
class ScopedModalHandler {
public:
    explicit ScopedModalHandler(ModalHandler h);
    ~ScopedModalHandler();
    ScopedModalHandler(const ScopedModalHandler&) = delete;
    ScopedModalHandler& operator=(const ScopedModalHandler&) = delete;
private:
    ModalHandler previous_;
};

struct FileDialogRequest {
    enum class Kind { Open, OpenMany, Save, Folder } kind = Kind::Open;
    QString caption;
    QString folder;   // starting folder or file
    QString filter;   // "Text (*.txt);;All (*)"
};
// Returns the chosen paths; empty when the user cancelled.
QStringList runFileDialog(QWidget* parent, const FileDialogRequest& request);
using FileDialogHandler = std::function<QStringList(const FileDialogRequest&)>;
void setFileDialogHandler(FileDialogHandler handler); // empty restores the real dialogs

} // namespace platform
