#pragma once
// Typing numbers as a user does: into a grid cell through the editor its view opens, key by key,
// the edit ended with Tab (an editor a refusal kept open is closed with Escape); the six texts
// the number tests type in every session, and what the session reads each of them as.
#include "platform/typednumber.h"
#include "platform/ui/grid/gridview.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <optional>

namespace testsupport {

inline constexpr const char* kTypedNumbers[6] = {"150.5", "150,5", "-50.5", "1.234,5", "1,234.5", "1e3"};

// Whether the session writes a decimal comma (German) rather than a point (C, English, Japanese).
inline bool commaSession() { return platform::TypedNumberSession().decimalPoint() == QStringLiteral(","); }

// What the session reads kTypedNumbers[i] as; nothing for a text it refuses as no number.
inline std::optional<double> sessionReads(int i)
{
    static const std::optional<double> point[6] = {150.5, std::nullopt, -50.5, std::nullopt, 1234.5, 1000};
    static const std::optional<double> comma[6] = {150.5, 150.5, -50.5, 1234.5, std::nullopt, 1000};
    return (commaSession() ? comma : point)[i];
}

// Types `text` into cell (col, row) of `view` as the user does and ends the edit with Tab.
// False when no editor opened.
inline bool typeIntoCell(platform::GridView& view, int col, int row, const QString& text)
{
    const QModelIndex cell = view.model()->index(row - 1, col - 1);
    view.setCurrentIndex(cell); // a view that edits on every trigger opens the editor here
    if (!view.indexWidget(cell))
        view.edit(cell);
    QCoreApplication::processEvents();
    QWidget* editor = view.indexWidget(cell);
    if (!editor)
        return false;
    QLineEdit* line = qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor) : editor->findChild<QLineEdit*>();
    if (!line)
        return false;
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    if (QWidget* still = view.indexWidget(cell))
        QTest::keyClick(still, Qt::Key_Escape);
    QCoreApplication::processEvents();
    return true;
}

} // namespace testsupport
