#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QFileDialog>

namespace platform {
namespace {
ModalHandler& modalFn()
{
    static ModalHandler f;
    return f;
}
FileDialogHandler& fileFn()
{
    static FileDialogHandler f;
    return f;
}
} // namespace

int execModal(QDialog& dialog)
{
    if (modalFn()) {
        dialog.setModal(true);
        dialog.show();
        const int r = modalFn()(dialog);
        dialog.hide();
        return r;
    }
    return dialog.exec();
}

void setModalHandler(ModalHandler handler) { modalFn() = std::move(handler); }

ScopedModalHandler::ScopedModalHandler(ModalHandler h) : previous_(modalFn()) { modalFn() = std::move(h); }
ScopedModalHandler::~ScopedModalHandler() { modalFn() = std::move(previous_); }

QStringList runFileDialog(QWidget* parent, const FileDialogRequest& r)
{
    if (fileFn())
        return fileFn()(r);
    using K = FileDialogRequest::Kind;
    switch (r.kind) {
    case K::Open: {
        const QString f = QFileDialog::getOpenFileName(parent, r.caption, r.folder, r.filter);
        return f.isEmpty() ? QStringList{} : QStringList{f};
    }
    case K::OpenMany:
        return QFileDialog::getOpenFileNames(parent, r.caption, r.folder, r.filter);
    case K::Save: {
        const QString f = QFileDialog::getSaveFileName(parent, r.caption, r.folder, r.filter);
        return f.isEmpty() ? QStringList{} : QStringList{f};
    }
    case K::Folder: {
        const QString f = QFileDialog::getExistingDirectory(parent, r.caption, r.folder);
        return f.isEmpty() ? QStringList{} : QStringList{f};
    }
    }
    return {};
}

void setFileDialogHandler(FileDialogHandler handler) { fileFn() = std::move(handler); }

} // namespace platform
