#pragma once
// A saved view is known by what it holds, not only by its name: a file whose name ends in "VDB"
// is taken for one (a damaged one is then refused with the view's own message), and so is a ZIP
// archive that lists the view's per-window record among its members, whatever it is called.
#include <QString>

namespace recorder {

// The member of a saved view that holds its per-window record (its counts); every view has it.
inline constexpr char kViewRecordMember[] = "TrndParaSet.sys";

// True for a name whose last three characters are "VDB" in any case.
bool HasViewName(const QString& path);
// True for a file named as a view, or a regular file that is a ZIP archive listing the view's
// per-window record. Only the archive's end and its directory are read.
bool IsSavedView(const QString& path);

} // namespace recorder
