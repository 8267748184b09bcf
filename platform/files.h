#pragma once
// Whole-file reads and crash-safe writes (temporary name, then rename).
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<QByteArray> readWholeFile(const QString& path);
// Writes to a temporary file beside `path` and renames it over `path`, so an interrupted write
// never leaves a half file. Returns false (and an error text) on failure; `path` is untouched then.
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace platform
