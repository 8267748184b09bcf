#pragma once
// Writer of device settings test files (ZTS) of both recorder lines: the clear head, a body
// whose every field carries a sentinel of its own (or zeros), the optional extension block, the
// mask with the multiplier in force, and any length (cut, exact, longer) with raw bytes at
// chosen offsets. It keeps its own table of absolute offsets and shares none with the reader.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace gen::zts {

enum class Line { Standard, N3V };

constexpr int32_t kStandardLength = 125742;
constexpr int32_t kN3VLength = 165220;
constexpr int32_t kExtensionLength = 242;

// Absolute offsets of the blocks (standard, N3V).
struct Offsets {
    int32_t other, com, calc, input, display, group0, reset, common, alarm, file0, marker0;
    int32_t network, mailCond, mailAddress, mailChannels, communication, plc, device, keyLock;
    int32_t passwords, schedule, internal, home, date, option, marker10, admin, user, authority;
    int32_t login, signature, reserved, groups, files, end;
    int32_t n, s, G;
};
const Offsets& offsetsOf(Line line);

struct ZtsPlan {
    Line line = Line::Standard;
    // Bytes 4..7 as stored; empty: "N2V " for the standard line, "N3V" and a 0 byte for N3V.
    QByteArray model;
    uint8_t key = 0x5A;
    int multiplier = 0;       // 0: the multiplier in force
    bool fill = true;         // every field its sentinel; false: zeros
    bool extension = false;   // the 242-byte extension block after the fixed part
    int32_t length = -1;      // total length; -1: the fixed part, plus the extension when set
    bool masked = true;

    // Choices that steer the file (used when fill is set).
    int groupsInUse = -1;          // other block +41; -1: the line's group count
    std::map<int, int> displayKind; // channel -> display kind (others 0)
    int dateOrder = 0;             // 0 YY/MM/DD, 1 MM/DD/YY, 2 DD/MM/YY
    int optionByte = 1;            // first byte of option pair 0
    char optionChar = 'X';         // 8th character of internal text 3
    int deviceFlags = 5;
    std::map<int, int> fileMode;   // file record -> table-47 code (others 1)
    QString markerText;            // every marker's message, %1 its index from 0 (empty: sentinels)

    // Clear bytes written over everything at absolute offsets, before the mask.
    std::vector<std::pair<int32_t, QByteArray>> raw;
    void put(int32_t offset, const QByteArray& bytes) { raw.emplace_back(offset, bytes); }
};

QByteArray buildZts(const ZtsPlan& plan);
bool writeZts(const QString& path, const ZtsPlan& plan);

// The sentinels the writer puts, for the tests to expect. Blocks are numbered by their place in
// the file: 1 other ... (see ztsgen.cpp).
enum Block {
    bOther = 1, bCom, bCalc, bInput, bDisplay, bGroup, bReset, bCommon, bAlarm, bFile, bMarker,
    bNetwork, bMailCond, bMailAddress, bCommunication, bPlc, bDevice, bKeyLock, bSchedule,
    bInternal, bHome, bDate, bOption, bAdmin, bUser, bAuthority, bLogin, bSignature, bExtension
};
// A byte field at `offset` of entry `entry` of a block: 1..200.
uint8_t byteAt(Block b, int entry, int offset);
// A 16-bit field: -3000..29999.
int16_t wordAt(Block b, int entry, int offset);
// A text field: a short tag naming block, entry and offset, cut to `chars` characters.
QString textAt(Block b, int entry, int offset, int chars);
// A decimal field: value and count (0..5) and the text the recorder means by them.
struct Decimal { int16_t value; uint8_t decimals; QString text; };
Decimal decimalAt(Block b, int entry, int offset);
// Secrets written into every password field: none of them may leave the reader.
QStringList sentinelPasswords();

} // namespace gen::zts
