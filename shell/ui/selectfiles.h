#pragma once
// The widget-free work of the file-selection dialog: per-file summaries by family, the
// registration of a selected set into the open-file list, and the texts of its list rows.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace SelectFiles {

// Start (ten-thousandths: automation date for masked ZTF files, recorder seconds otherwise),
// start milliseconds, interval (ms), record count and channel count of one data file.
struct FileSummary {
    int64_t Start = 0;
    int16_t StartMsec = 0;
    int32_t Interval = 0;
    int32_t RecordCount = 0;
    int16_t Channels = 0;
};

// The summary of a file by its own family: masked ZTF files from their unmasked header; older
// unmasked ZTF, WJF, T5W and QN-family files from their headers; DND files from their first
// records. CSV and VDB files carry no summary and give zeros. nullopt when the file is missing
// or its header cannot be read. A DND file of a single record has no interval of its own: it
// gives `intervalBefore`, the interval of the files of its set summarised before it.
std::optional<FileSummary> GetFileSummary(const QString& path, int32_t intervalBefore = 0);

// What a registration produces, written to the open-file list only when accepted.
struct Registration {
    QStringList Names;              // in the order of their starts (path order among equals)
    std::vector<int64_t> Starts;
    std::vector<int16_t> StartMsecs;
    int32_t Interval = 0;           // of the last file
    int64_t Total = 0;              // channels times records over all files
    QString WindowFileName;         // the first file's name
    QString FailedFile;             // set when a summary could not be read
};

// Values above which the registration asks first.
constexpr int64_t kLargeSetValues = 3'600'000;

// Summarises the files in the order of their starts, files that start together in path order.
Registration PrepareRegistration(QStringList paths);
// Writes an accepted registration into the open-file list, with the set type and the window's
// caption name.
void CommitRegistration(const Registration& r, int16_t setType, int16_t window);

// The file pattern of a display type ("*.ztf" for codes outside 0..6). QN lists every file
// with a three-character extension.
QString FilePattern(int16_t displayType);
// "date hh:mm:ss" with the user's long date format and time separator.
QString FileTimeText(const QDateTime& t);
// The file length right-aligned in 13 characters: a text key that sorts as the number.
QString SizeKey(int64_t bytes);
// "n KB" (length / 1024) of the file list; "n B" up to 1024 bytes for the joined-file list.
QString SizeKbText(int64_t bytes);
QString JoinedSizeText(int64_t bytes);

} // namespace SelectFiles
