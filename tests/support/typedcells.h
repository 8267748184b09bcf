#pragma once
// Typing numbers as a user does: into a grid cell through the editor its view opens on a click, a
// key, F2 or a double-click, key by key with nothing selected for the user, the edit ended with
// Tab (an editor a refusal kept open is closed with Escape); the texts the number tests type in
// every session are in typednumbers.h.
#include "platform/ui/grid/gridview.h"
#include "tests/support/typednumbers.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// How the user opens a cell's editor: a click on the cell, the first key typed on it, F2, or a
// double-click. Each starts with the cell's whole text selected, so what is typed replaces it.
enum class OpenBy { Click, Key, F2, DoubleClick };
inline constexpr OpenBy kOpenWays[4] = {OpenBy::Click, OpenBy::Key, OpenBy::F2, OpenBy::DoubleClick};
inline const char* openName(OpenBy how)
{
    switch (how) {
    case OpenBy::Click: return "click";
    case OpenBy::Key: return "key";
    case OpenBy::F2: return "F2";
    case OpenBy::DoubleClick: return "double-click";
    }
    return "";
}

// The edit triggers of a sheet that opens its editors the way `how` says: on the click that makes
// a cell current (most dialog sheets), else only on a key, F2 or a double-click.
inline QAbstractItemView::EditTriggers triggersFor(OpenBy how)
{
    if (how == OpenBy::Click)
        return QAbstractItemView::AllEditTriggers;
    return QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
}

// The editor open on `cell`, or nothing.
inline QWidget* openEditor(QAbstractItemView& view, const QModelIndex& cell) { return view.indexWidget(cell); }

// Opens the editor of cell (col, row) of `view` the way `how` says, as the user does: the cell is
// clicked, or reached (as the arrow keys reach it) and given F2 or the first key of `keys`.
// Returns the editor (nothing when none opened) and leaves in `keys` what is still to be typed.
inline QWidget* openCell(platform::GridView& view, int col, int row, OpenBy how, QString& keys)
{
    // An editor a refused entry left open closes first (its deletion is posted).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex cell = view.model()->index(row - 1, col - 1);
    view.scrollTo(cell);
    const QPoint at = view.visualRect(cell).center();
    switch (how) {
    case OpenBy::Click:
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        break;
    case OpenBy::DoubleClick: {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        // The second click goes to what lies under the pointer now (an editor the first opened):
        // a press, the double-click, a release, as the window system delivers them.
        QWidget* under = view.viewport()->childAt(at);
        QWidget* target = under ? under : view.viewport();
        const QPoint there = target->mapFrom(view.viewport(), at);
        QTest::mousePress(target, Qt::LeftButton, {}, there);
        QTest::mouseDClick(target, Qt::LeftButton, {}, there);
        QTest::mouseRelease(target, Qt::LeftButton, {}, there);
        break;
    }
    case OpenBy::Key:
    case OpenBy::F2:
        view.setCurrentIndex(cell); // the arrow keys' move: a view that edits on every trigger opens here
        QCoreApplication::processEvents();
        if (!openEditor(view, cell)) {
            if (how == OpenBy::F2) {
                QTest::keyClick(&view, Qt::Key_F2);
            } else if (!keys.isEmpty()) {
                QTest::keyClicks(&view, keys.left(1));
                keys.remove(0, 1);
            }
        }
        break;
    }
    QCoreApplication::processEvents();
    // A click on the current cell opens its editor after the double-click time.
    (void)QTest::qWaitFor([&] { return openEditor(view, cell) != nullptr; }, 1500);
    return openEditor(view, cell);
}

// Types `text` into cell (col, row) of `view` as the user does, into the editor opened as `how`
// says, and ends the edit with Tab (an editor a refusal kept open is closed with Escape).
// False when no editor opened.
inline bool typeIntoCell(platform::GridView& view, int col, int row, const QString& text, OpenBy how = OpenBy::Click)
{
    QString keys = text;
    QWidget* editor = openCell(view, col, row, how, keys);
    if (!editor)
        return false;
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    const QModelIndex cell = view.model()->index(row - 1, col - 1);
    if (QWidget* still = openEditor(view, cell))
        QTest::keyClick(still, Qt::Key_Escape);
    QCoreApplication::processEvents();
    return true;
}

} // namespace testsupport
