/*
 * Reads a recorder's text file through one position that NextLine moves forward. After FileOpenCSV
 * the calls follow the file's order: GetSTimeCSV takes the header and the first data line,
 * GetIntervalCSV the second, then GetDataCSV or NextLine the rest. The interval is counted from
 * the start that GetSTimeCSV stored. Lines and fields are views into the mapped or read bytes, so
 * they must not be used after FileCloseCSV. Alarm fields are matched level by level against words
 * built from the language texts, as text in AlmDataCnv and as bytes in AlarmCode.
 */
#include "recorder/csv/clsCSV.h"

#include "platform/codepage.h"
#include "platform/grid/recordstore.h"
#include "recorder/recorderenv.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Language texts of the alarm kinds 1..5 as the recorders write them in an alarm field.
constexpr int kFirstKindText = 485;

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Splits at single blanks, as the header and the alarm fields are written.
void splitWords(std::string_view s, std::vector<std::string_view>& words)
{
    // Two blanks in a row give an empty word between them and an empty input gives one empty word,
    // so the result holds at least one.
    words.clear();
    size_t start = 0;
    for (;;) {
        const size_t blank = s.find(' ', start);
        if (blank == std::string_view::npos) {
            words.push_back(s.substr(start));
            return;
        }
        words.push_back(s.substr(start, blank - start));
        start = blank + 1;
    }
}

} // namespace

QString clsCSV::Decode(std::string_view bytes)
{
    // The code page follows the current language index, not anything in the file.
    return platform::decode(bytes, platform::recorderCodePage(recorder::langIndex()));
}

void clsCSV::FileOpenCSV()
{
    FileCloseCSV();
    file_.setFileName(fileName_);
    if (!file_.open(QIODevice::ReadOnly))
        throw CsvError("the file cannot be opened");
    size_ = file_.size();
    // An empty file cannot be mapped; data_ stays null and NextLine reports the end at once.
    if (size_ > 0) {
        if (uchar* p = file_.map(0, size_)) {
            data_ = reinterpret_cast<const char*>(p);
        } else {
            // Where mapping fails the bytes are held in owned_, which must stay unchanged while
            // data_ points into it.
            owned_ = file_.readAll();
            if (owned_.size() != size_) {
                FileCloseCSV();
                throw CsvError("the file cannot be read");
            }
            data_ = owned_.constData();
        }
    }
    pos_ = 0;
    lineNo_ = 0;
}

void clsCSV::FileCloseCSV()
{
    if (file_.isOpen())
        file_.close(); // unmaps as well
    owned_.clear();
    data_ = nullptr;
    size_ = 0;
    pos_ = 0;
}

// An empty line is returned as an empty view with true; only the end of the data gives false. A
// line break at the very end of the file yields no extra line, and a last line without one is
// still returned.
bool clsCSV::NextLine(std::string_view& line)
{
    if (!data_ || pos_ >= size_)
        return false;
    const char* start = data_ + pos_;
    const char* const stop = data_ + size_;
    // The nearest CR or LF ends the line; CR LF counts as one end.
    const char* end = start;
    while (end < stop && *end != '\r' && *end != '\n')
        ++end;
    line = std::string_view(start, size_t(end - start));
    pos_ = end - data_;
    if (pos_ < size_) {
        // The size test comes first, so a CR as the file's last byte never reads past the end.
        if (*end == '\r' && pos_ + 1 < size_ && end[1] == '\n')
            pos_ += 2;
        else
            pos_ += 1;
    }
    ++lineNo_;
    return true;
}

void clsCSV::SplitFields(std::string_view line, std::vector<std::string_view>& fields)
{
    // Empty fields are kept: "a,,b" gives three, and an empty line gives one empty field.
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// The time "10:20:30.5" is parsed as "10:20:30" with tenths 5. A time with two or more points is
// handed to the parser whole. The seconds are written only on success, but tenths and hasTenths
// may already be changed when it returns false.
bool clsCSV::ReadMoment(std::string_view date, std::string_view time, etc::RecorderSeconds& seconds, int& tenths,
                        bool& hasTenths)
{
    tenths = 0;
    hasTenths = false;
    std::string_view clock = time;
    const size_t dot = time.find('.');
    if (dot != std::string_view::npos && time.find('.', dot + 1) == std::string_view::npos) {
        // "hh:mm:ss.t": one tenths digit after the point.
        const std::string_view t = time.substr(dot + 1);
        if (t.size() != 1 || t[0] < '0' || t[0] > '9')
            return false;
        clock = time.substr(0, dot);
        tenths = t[0] - '0';
        hasTenths = true;
    }
    if (date.empty() || clock.empty() || date.size() > 40 || clock.size() > 40)
        return false;
    const QString text = QString::fromLatin1(date.data(), qsizetype(date.size())) + u' '
                         + QString::fromLatin1(clock.data(), qsizetype(clock.size()));
    const std::optional<etc::RecorderSeconds> s = etc::ParseDateTime(text);
    if (!s)
        return false;
    seconds = *s;
    return true;
}

void clsCSV::readHeader()
{
    std::string_view line;
    if (!NextLine(line))
        throw CsvError("no header line");
    std::vector<std::string_view> fields, words;
    SplitFields(line, fields);
    columns_.clear();
    chCount_ = 0;
    tagged_ = !fields.empty() && !fields[0].empty();
    // Fields 0 and 1 stand over the date and time, so field 2 is channel 1.
    for (size_t i = 2; i < fields.size(); ++i) {
        if (tagged_) {
            if (fields[i].empty())
                break; // an empty title ends the header
            splitWords(fields[i], words);
            if (words.size() < 2 || words[1].size() < 2)
                throw CsvError("a column title without a unit");
            // Alarm columns are stored like the others but do not count as channels: with titles
            // in fields 2 to 4 and "AL" as the second word of field 4, chCount_ stays 2 while
            // columns_ holds 3.
            if (words[1] != "AL")
                chCount_ = int32_t(i) - 1;
            // Drops the first and last character, so "[kPa]" gives "kPa"; the two letters of "AL"
            // leave an empty unit.
            const std::string_view unit = words[1].substr(1, words[1].size() - 2);
            columns_.push_back({Decode(words[0]), Decode(unit)});
        } else {
            chCount_ = int32_t(fields.size()) - 2;
            columns_.push_back({Decode(trimBlanks(fields[i])), QString()});
        }
    }
}

// Errors thrown by readHeader end here as -1 too. Tags, units and the channel count read before a
// bad data line stay available.
double clsCSV::GetSTimeCSV()
{
    try {
        readHeader();
        std::string_view line;
        if (!NextLine(line))
            return -1;
        std::vector<std::string_view> fields;
        SplitFields(line, fields);
        if (fields.size() < 2)
            return -1;
        bool frac = false;
        if (!ReadMoment(fields[0], fields[1], startSecs_, startTenths_, frac))
            return -1;
        startHadTenths_ = frac;
        return etc::SecondsToDate(startSecs_);
    } catch (const std::exception&) {
        return -1;
    }
}

int32_t clsCSV::GetIntervalCSV()
{
    std::string_view line;
    if (!NextLine(line))
        throw CsvError("no second data line");
    std::vector<std::string_view> fields;
    SplitFields(line, fields);
    if (fields.size() < 2)
        throw CsvError("the second data line has no time");
    etc::RecorderSeconds s = 0;
    int tenths = 0;
    bool frac = false;
    if (!ReadMoment(fields[0], fields[1], s, tenths, frac))
        throw CsvError("the second data line's time cannot be read");
    // From a start at 10:00:00.5 to 10:00:01.0 this gives 1000 and then 100 * (0 - 5), so 500 ms.
    // An earlier second time gives a negative interval, which is returned as it is.
    int64_t ms = (s - startSecs_) * 1000;
    if (frac)
        ms += int64_t(100) * (tenths - startTenths_);
    if (ms > std::numeric_limits<int32_t>::max() || ms < std::numeric_limits<int32_t>::min())
        throw CsvError("the interval does not fit 32 bits");
    return int32_t(ms);
}

QString clsCSV::GetTagName(int32_t channel) const
{
    if (channel < 1 || size_t(channel) > columns_.size())
        throw std::out_of_range("no such header column");
    return columns_[size_t(channel - 1)].tag;
}

QString clsCSV::GetUnitName(int32_t channel) const
{
    if (channel < 1 || size_t(channel) > columns_.size())
        throw std::out_of_range("no such header column");
    return columns_[size_t(channel - 1)].unit;
}

QString clsCSV::GetDataCSV()
{
    std::string_view line;
    if (!NextLine(line))
        return {};
    return Decode(line);
}

// Encoding the words once lets AlarmCode compare bytes without decoding each field. They keep the
// language of the first call for this object's life.
void clsCSV::loadKindWords() const
{
    if (!kindWords_.empty())
        return;
    const platform::CodePage cp = platform::recorderCodePage(recorder::langIndex());
    for (int level = 1; level <= 4; ++level)
        for (int kind = 1; kind <= 5; ++kind) {
            const QString w = QStringLiteral("AL%1").arg(level) + recorder::langText(kFirstKindText + kind - 1);
            kindWords_.push_back(platform::encode(w, cp));
        }
}

// A word of another level, or an unknown one, gives "0", which tells AlmDataCnv to keep it for the
// next level.
QString clsCSV::AlarmWordCode(const QString& word, int level) const
{
    for (int kind = 1; kind <= 5; ++kind)
        if (word == QStringLiteral("AL%1").arg(level) + recorder::langText(kFirstKindText + kind - 1))
            return QString::number(kind);
    return QStringLiteral("0");
}

QString clsCSV::AlmDataCnv(const QString& field) const
{
    if (field.isEmpty())
        return QStringLiteral("0000");
    const QStringList words = field.split(u' ');
    QString out;
    qsizetype p = 0;
    for (int level = 1; level <= 4; ++level) {
        // Words used up: the later levels carry no alarm.
        const QString digit = p < words.size() ? AlarmWordCode(words[p], level) : QStringLiteral("0");
        out += digit;
        if (digit != u"0")
            ++p;
    }
    return out;
}

// Words must come in level order, as one is used up only when its level matches. A field with a
// level 1 word of kind 2 and a level 3 word of kind 5 gives the digits 2, 0, 5, 0. An unknown word
// is never passed, so the levels from there on stay 0.
uint16_t clsCSV::AlarmCode(std::string_view field) const
{
    if (field.empty())
        return platform::alarmcell::kNone;
    loadKindWords();
    std::vector<std::string_view> words;
    splitWords(field, words);
    int d[4] = {0, 0, 0, 0};
    size_t p = 0;
    for (int level = 1; level <= 4 && p < words.size(); ++level) {
        for (int kind = 1; kind <= 5; ++kind)
            if (words[p] == kindWords_[size_t((level - 1) * 5 + kind - 1)]) {
                d[level - 1] = kind;
                break;
            }
        if (d[level - 1])
            ++p;
    }
    return platform::alarmcell::fromDigits(d[0], d[1], d[2], d[3]);
}
