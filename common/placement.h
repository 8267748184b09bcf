#pragma once
// Window placement backups WindBak<n>.sys in the working folder: n = 0 for the main window,
// 1..10 for the trend windows. One 18-byte little-endian record, geometry in twips.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct WindowPlacementRecord {
    int16_t WindowState = 0; // 0 normal, 1 minimised, 2 maximised
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Height = 0;
    int32_t Width = 0;

    static constexpr int kSize = 18;
    QByteArray toBytes() const;
    // False when the data is shorter than one record.
    bool fromBytes(const QByteArray& data);
    bool operator==(const WindowPlacementRecord&) const = default;
};

namespace etc {

QString WindowPlacementPath(int n);
// Reads record 1 of WindBak<n>.sys into `record` and sets empty := 0; when the file is empty
// (a missing file is created empty), shorter than a record or unreadable, empty := 1 and
// `record` is left as it was.
void ReadWindowPlacement(int n, WindowPlacementRecord& record, short& empty);
// Writes `record` as record 1 of WindBak<n>.sys. False when it could not be written.
bool WriteWindowPlacement(int n, const WindowPlacementRecord& record, QString* error = nullptr);

} // namespace etc
