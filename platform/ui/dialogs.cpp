#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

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
ColorDialogHandler& colorFn()
{
    static ColorDialogHandler f;
    return f;
}
FontDialogHandler& fontFn()
{
    static FontDialogHandler f;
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

std::optional<QColor> runColorDialog(QWidget* parent, const QColor& start)
{
    if (colorFn())
        return colorFn()(start);
    QColorDialog dlg(start, parent);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (execModal(dlg) != QDialog::Accepted || !dlg.selectedColor().isValid())
        return std::nullopt;
    return dlg.selectedColor();
}

void setColorDialogHandler(ColorDialogHandler handler) { colorFn() = std::move(handler); }

std::optional<QFont> runFontDialog(QWidget* parent, const QFont& start)
{
    if (fontFn())
        return fontFn()(start);
    QFontDialog dlg(start, parent);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (execModal(dlg) != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedFont();
}

void setFontDialogHandler(FontDialogHandler handler) { fontFn() = std::move(handler); }

} // namespace platform
