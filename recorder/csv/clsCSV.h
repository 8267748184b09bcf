#pragma once
// Reader of the recorders' comma-separated data files: the header with the channel tags and
// units, the start from the first data line, the interval from the second, the data lines and
// the alarm fields as four alarm-level digits. The file is mapped once and read in place: lines
// end in CR LF, CR or LF; fields are split at "," without quoting; texts are in the recorders'
// code page. The member functions with the program's names serve whoever wants texts; the
// loader reads lines as byte views.
#include "recorder/time/timebase.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

// A file that cannot be opened, a line that cannot be read as the format says.
struct CsvError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class clsCSV {
public:
    clsCSV() = default;
    ~clsCSV() { FileCloseCSV(); }
    clsCSV(const clsCSV&) = delete;
    clsCSV& operator=(const clsCSV&) = delete;

    void SetFileName(const QString& name) { fileName_ = name; }
    const QString& FileName() const { return fileName_; }
    // Opens the file at its top (throws CsvError when it is missing or unreadable).
    void FileOpenCSV();
    void FileCloseCSV();

    // Reads the header and the first data line; the start without fraction as an automation
    // date, or -1 (the error marker) on any error.
    double GetSTimeCSV();
    // Reads the second data line: the interval in milliseconds (throws CsvError).
    int32_t GetIntervalCSV();
    // Tag and unit of header column `channel` (1-based; std::out_of_range outside).
    QString GetTagName(int32_t channel) const;
    QString GetUnitName(int32_t channel) const;
    void SetDataCount(int32_t count) { dataCount_ = count; }
    int32_t GetDataCount() const { return dataCount_; }
    int32_t GetChCount() const { return chCount_; }
    // The next line as text; "" at the end of the file.
    QString GetDataCSV();
    // An alarm field as four alarm-level digits ("0000" for an empty field).
    QString AlmDataCnv(const QString& field) const;

    // ---- the loader's byte-level reading ----
    // The next line's bytes without its end; false at the end of the file.
    bool NextLine(std::string_view& line);
    // Back to the top of the file.
    void Rewind() { pos_ = 0; }
    // Number of the line NextLine returned last (1 = the header).
    int64_t LineNumber() const { return lineNo_; }
    // Alarm field bytes as an alarm cell code (platform/grid/recordstore.h, alarmcell).
    uint16_t AlarmCode(std::string_view field) const;
    // Start of the first data line in recorder seconds, and its tenths (0..9).
    etc::RecorderSeconds StartSeconds() const { return startSecs_; }
    int StartTenths() const { return startTenths_; }
    // True when the header is tagged (field 0 not empty): data lines may carry alarm fields.
    bool Tagged() const { return tagged_; }
    // Texts of the file's code page.
    static QString Decode(std::string_view bytes);

    // Splits a line at "," into views of its fields.
    static void SplitFields(std::string_view line, std::vector<std::string_view>& fields);
    // Date-time of a date field and a time field with an optional "." and one tenths digit:
    // false when either cannot be read.
    static bool ReadMoment(std::string_view date, std::string_view time, etc::RecorderSeconds& seconds,
                           int& tenths, bool& hasTenths);

private:
    QString AlarmWordCode(const QString& word, int level) const;
    void readHeader();
    void loadKindWords() const;

    QString fileName_;
    QFile file_;
    const char* data_ = nullptr;
    int64_t size_ = 0;
    QByteArray owned_; // when the file cannot be mapped
    int64_t pos_ = 0;
    int64_t lineNo_ = 0;
    struct Column {
        QString tag, unit;
    };
    std::vector<Column> columns_; // index channel - 1
    int32_t chCount_ = 0;
    int32_t dataCount_ = 0;
    bool tagged_ = false;
    etc::RecorderSeconds startSecs_ = 0;
    int startTenths_ = 0;
    bool startHadTenths_ = false;
    // "AL<level><kind text>" of every level and kind, in the file's bytes.
    mutable std::vector<std::string> kindWords_; // index (level - 1) * 5 + kind - 1
};
