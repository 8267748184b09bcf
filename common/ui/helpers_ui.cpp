#include "common/ui/helpers_ui.h"

#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/manual.h"
#include "common/ui/messagebox.h"

#include <QDir>
#include <QStringList>
#include <QWidget>
#include <QWindow>

void clsCommon::SetupFont(QWidget* oForm) const { Common::SetFormFont(oForm); }

int32_t clsCommon::SetWindowPosition(QWidget* hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y,
                                     int32_t cx, int32_t cy, int32_t wFlags)
{
    if (!hWnd)
        return 0;
    if (hWndInsertAfter == -1 || hWndInsertAfter == -2) {
        const bool top = hWndInsertAfter == -1;
        if (hWnd->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != top) {
            const Qt::WindowFlags flags = hWnd->windowFlags().setFlag(Qt::WindowStaysOnTopHint, top);
            if (hWnd->isVisible() && hWnd->windowHandle()) {
                // A shown window changes its band in place: setWindowFlags would hide it, and a
                // modal dialog hidden in its exec() closes (Help would close the dialog it serves).
                hWnd->overrideWindowFlags(flags);
                hWnd->windowHandle()->setFlags(flags);
            } else {
                hWnd->setWindowFlags(flags);
            }
        }
    } else if (hWndInsertAfter == 0) {
        hWnd->raise();
    } else if (hWndInsertAfter == 1) {
        hWnd->lower();
    }
    if (!(wFlags & 1))
        hWnd->resize(cx, cy);
    if (!(wFlags & 2))
        hWnd->move(x, y);
    return 1;
}

namespace Common {

void SetFormFont(QWidget* form)
{
    if (!form || UIFontName.isEmpty())
        return;
    QList<QWidget*> all = form->findChildren<QWidget*>();
    all.prepend(form);
    // Each font set reaches the grids below it: they lay out once, with the last.
    const platform::GridView::GeometryBatch batch;
    for (QWidget* w : all) {
        QFont f = w->font();
        f.setFamily(UIFontName);
        w->setFont(f);
    }
}

} // namespace Common

namespace etc {

namespace {
constexpr int kWrittenNotOpenedText = 1969; // the file is written, the desktop cannot open it
}

void ClearTopMost(QWidget* form) { clsCommon::SetWindowPosition(form, -2, 0, 0, 0, 0, 3); }

// "No program opened the user manual. Install a PDF viewer."
constexpr int kNoViewerText = 1993;

void OpenManual(const QString& chapter)
{
    QStringList looked;
    for (const QString& name : Manual::FileNames(LangIndex)) {
        const QString path = G.AppFolders[0] + name;
        if (MainSUB::IsFileExist(path) == -1) {
            // No program of the desktop took it (no PDF viewer): say so rather than nothing.
            if (!platform::openWithDesktop(Manual::ManualAddress(path, Manual::ChapterPage(path, chapter))))
                Message::ShowMessage(Message::MsgError,
                                     Common::GetLangText(kNoViewerText) + QLatin1Char('\n') + QDir::toNativeSeparators(path),
                                     QString());
            return;
        }
        looked << QDir::toNativeSeparators(path);
    }
    // The message names the files looked for, so that the user knows what to install where.
    Message::ShowMessage(Message::MsgError, Common::GetLangText(560) + QLatin1Char('\n') + looked.join(QLatin1Char('\n')),
                         QString());
}

bool OpenWrittenFile(const QString& path)
{
    if (platform::openWithDesktop(path))
        return true;
    Message::ShowMessage(Message::MsgInformation,
                         Common::GetLangText(kWrittenNotOpenedText) + QStringLiteral("\r\n") + QDir::toNativeSeparators(path));
    return false;
}

} // namespace etc
