#pragma once
// File-type detection and header summaries of recorder data files: what the command line, the
// hand-off opener and the file-selection dialog read before anything is loaded. Only the few
// header bytes each value needs are read; the files are opened read-only.
#include "recorder/time/timebase.h"

#include <QString>
#include <cstdint>

namespace recorder::detect {
class HeaderSource;
}

namespace etc {

// File-type codes (OpenFileType), plus 99 for the QN event companion file.
enum FileTypeCode : int16_t {
    FileTypeNone = -1,
    FileTypeZtf = 0,
    FileTypeVdb = 1,
    FileTypeWjf = 2,
    FileTypeQn = 3,
    FileTypeT5w = 4,
    FileTypeCsv = 5,
    FileTypeDnd = 6,
    FileTypeQnEvents = 99,
};

// -1 when the first four bytes of the file fit the file-type code `kind`, else 0. Kinds 1, 5
// and 6 fit any file that can be opened and read, even an empty one. A missing name, a folder or
// an unreadable file gives 0; nothing is ever created.
int16_t CheckFileMagic(const QString& fileName, int16_t kind);
// The test itself on the first four bytes (missing bytes are NUL).
bool MagicFitsKind(const char magic[4], int16_t kind);

// Start, start milliseconds, interval (ms) and, when recordCount is passed as -1, the number of
// whole records of a ZTF (as stored, no mask removed), WJF, T5W or QN-family file; the family
// comes from the extension (any other than ZTF, WJF, T5W and VDB is the QN family). Outputs are
// written in the order start, startMsec, interval, recordCount (T5W: interval before startMsec);
// a field that cannot be read stops the summary silently and leaves the rest as passed. A VDB
// name gives nothing.
void GetDataFileSummary(const QString& fileName, RecorderSeconds& start, int16_t& startMsec,
                        int32_t& interval, int32_t& recordCount);
// The same for a DND file, from its first two records. Names not ending "DND" give nothing.
void GetDndFileSummary(const QString& fileName, RecorderSeconds& start, int16_t& startMsec,
                       int32_t& interval, int32_t& recordCount);

// The upper-case last three characters of a name before any blanks it ends in: the type of a
// file by its extension.
QString FileExtension3(const QString& fileName);
// True when two characters read as a number: two digits, or one digit with a blank before or
// after it (a sign or a decimal point also counts, as in the platform's numeric test).
bool IsNumericPair(char a, char b);

} // namespace etc

namespace recorder::detect {

// The summaries on an open byte source; they throw ReadError (or std::overflow_error) where the
// public procedures stop silently. `extension` is FileExtension3 of the name.
void SummarizeDataHeader(const QString& extension, HeaderSource& src, etc::RecorderSeconds& start,
                         int16_t& startMsec, int32_t& interval, int32_t& recordCount);
void SummarizeDndHeader(HeaderSource& src, etc::RecorderSeconds& start, int16_t& startMsec,
                        int32_t& interval, int32_t& recordCount);
// Channel count of an unmasked family by extension (WJF, T5W, DND, anything else as the QN
// family); `count` holds what was counted when a read fails (it throws then).
void CountChannels(const QString& extension, HeaderSource& src, int16_t& count);

// Whole records of `recordLength` bytes after `headerLength`; 0 when the file is shorter than
// its header. Throws for a record length of 0 or less and for counts beyond 32 bits.
int32_t WholeRecords(int64_t fileLength, int64_t headerLength, int64_t recordLength);

// Seconds 1970-01-01 -> 2000-01-01.
constexpr int64_t kUnixToRecorderSeconds = 946'684'800;

} // namespace recorder::detect
