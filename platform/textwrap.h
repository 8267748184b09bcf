#pragma once
// The one rule by which a text wrapped inside a cell breaks into lines, for the grid on the
// screen and for its printout alike: the caller measures (in pixels or twips), the rule decides
// where the lines break. No fonts or widgets here.
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// The lines `text` shows in a cell `width` wide, each as wide as `advance` measures it without
// its trailing blanks. A line break in the text ("\n", "\r\n") always breaks. Each line is the
// longest start of what is left that fits: broken where a line may break (after a blank, after a
// hyphen, between Japanese characters, but never inside a quoted word in 「」 or 『』 that fits on
// a line), else after its last comma (a list of values such as
// "4,14,...,124" keeps every number whole), else after its last character that fits (at least
// one), so every character shows. Trailing blanks are left off the lines.
QStringList WrapLines(const QString& text, double width, const std::function<double(const QString&)>& advance);

} // namespace platform
