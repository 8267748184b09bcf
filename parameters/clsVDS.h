#pragma once
// The device settings object: reads one settings file (ZTS) whole, removes the recorder mask,
// sizes itself for the recorder line and decodes the body in its one fixed order; afterwards
// every value leaves it as text through the section getters. It writes nothing and shows
// nothing. The code-to-text lookup `getStr` also serves the audit readers on an unloaded object.
// Secrets in the file (passwords) are never decoded: their getters answer "******".
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

// LoadFile could not read the file (missing, unreadable, empty, or ending before the model
// text). The object still holds the file loaded before.
class VdsLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class clsVDS {
public:
    clsVDS();

    // Resets every decoded field and sizes the tables: DevType 2 the N3V line, else standard.
    void iniStrct(int16_t DevType);
    // Reads, unmasks and decodes the file. Throws VdsLoadError; then nothing changes.
    void LoadFile(const QString& FullPath);
    // The same on a file image already in memory (masked as stored). The image is zeroed when
    // decoding ends.
    void LoadImage(QByteArray image);

    // How the last decoding ended: a damaged or short file stops at its first unreadable
    // field; everything from there on stays empty, and the window says so.
    enum class DecodeEnd { Complete, PastEnd, DecimalCount };
    DecodeEnd DecodeResult() const { return decodeEnd_; }
    bool DecodeStoppedEarly() const { return decodeEnd_ != DecodeEnd::Complete; }
    int32_t DecodeStopOffset() const { return decodeStopOffset_; }
    int32_t FileLength() const { return fileLength_; }
    // Bytes of unmasked file images alive in the program: 0 whenever no load is running.
    static int64_t ClearImageBytesAlive();

    // Section getters. An unlisted selector gives the empty text; an index outside its table
    // throws std::out_of_range.
    int32_t getCount(int32_t Ex) const;
    QString getDisplay(int32_t Ex) const;
    QString getOther(int32_t Ex) const;
    QString getBldCOM2Up(int32_t Ex, int32_t index) const;
    QString getBldCOM2Lo(int32_t Ex, int32_t index) const;
    QString getBldCH(int32_t Ex, int32_t index) const;
    QString getInputCH(int32_t Ex, int32_t index) const;
    QString getDispCH(int32_t Ex, int32_t index) const;
    QString getDispGr(int32_t Ex, int32_t index, int32_t chno) const;
    QString getCalReset(int32_t Ex) const;
    QString getDispCmn(int32_t Ex) const;
    QString getAlarm(int32_t Ex, int32_t index, int32_t AlmLv) const;
    QString GetFile(int32_t Ex, int32_t index) const;
    QString getMessage(int32_t Ex, int32_t index) const;
    QString getMailCond(int32_t Ex, int32_t index) const;
    QString getBldPLC(int32_t Ex, int32_t index) const;
    QString getCom(int32_t Ex, int32_t index) const;
    QString getKeyLock(int32_t Ex) const;
    QString getPassWord(int32_t Ex, int32_t index) const;
    QString getSchedule(int32_t Ex) const;
    QString getInternal(int32_t Ex) const;
    QString getHome(int32_t Ex) const;
    QString getDate(int32_t Ex) const;
    QString getOption(int32_t Ex, int32_t index) const;
    QString getAdminSet(int32_t Ex, int32_t index, int32_t OldPassIndex) const;
    QString getUserSet(int32_t Ex, int32_t index, int32_t OldPassIndex) const;
    QString getAuthority(int32_t Ex, int32_t index, int32_t AuthoNo) const;
    QString getLoginSet(int32_t Ex) const;
    QString getSignature(int32_t index) const;
    QString getAbnormal(int32_t Ex) const;

    // Text of code `index` in code table `Ex` (0..81). Never fails: no row gives the empty text.
    QString getStr(int32_t index, int32_t Ex) const;

    // Capability flags from option entry 0 and the recorder line. A text that is no number
    // (nothing decoded) gives false.
    bool HasSerialCommunication() const;
    bool HasCom2Read() const;
    bool HasCom2Write() const;

    // Counts and line (set by iniStrct; ComCount 16 after an extension block).
    int32_t ComCount = 0;
    int32_t InputCHCount = 0;
    int32_t GroupCHCount = 0;
    int32_t GroupCount = 0;
    int16_t N3VLayout = 0;
    std::array<QString, 6> DecimalFormats;

    static constexpr const char* kMasked = "******";

private:
    class Decoder;
    friend class Decoder;

    void DecodeBody(const std::vector<uint8_t>& image);

    struct DisplayGroup {
        QString f0, f1, f4;
        std::vector<QString> slot2, slot3, slot8;
        std::array<QString, 4> line5, line6, line7;
    };
    struct Account {
        QString id, name;      // selectors 0 and 2
        int32_t authority = -1; // selector 3; -1 until decoded
        QString sel4;
    };
    struct Authority {
        QString name;
        std::array<QString, 24> flags;
    };
    struct RawDate {
        bool read = false;
        int32_t a = 0, b = 0, c = 0;
    };

    // Head.
    std::array<QString, 6> display_;
    // First half of the body.
    std::array<QString, 16> other_;
    std::vector<std::array<QString, 2>> com2Up_, com2Lo_, bldCH_;
    std::vector<std::array<QString, 20>> inputCH_;
    std::vector<std::array<QString, 7>> dispCH_;
    std::vector<DisplayGroup> dispGr_;
    std::array<QString, 7> calReset_;
    std::array<QString, 13> dispCmn_;
    std::vector<std::array<std::array<QString, 10>, 4>> alarm_;
    std::vector<std::array<QString, 13>> file_;
    std::vector<std::array<QString, 3>> message_;
    // Second half.
    std::vector<std::array<QString, 10>> mailCond_;
    std::array<QString, 43> com_;
    std::vector<QString> mailAddress_, mailChannels_, deviceFlag_, deviceHex_;
    std::vector<std::array<QString, 4>> plc_;
    std::array<QString, 2> keyLock_;
    int32_t passwordEntries_ = 0;
    std::array<QString, 6> schedule_; // 0, 2, 3, 5 as text; dates in scheduleDates_
    std::array<RawDate, 2> scheduleDates_;
    std::array<QString, 9> internal_;
    std::array<QString, 9> home_;
    QString dateOrder_, clock_;
    RawDate date_;
    std::vector<std::array<QString, 2>> option_;
    std::vector<Account> admin_, user_;
    std::vector<Authority> authority_;
    std::array<QString, 8> login_;
    std::vector<QString> signature_;

    DecodeEnd decodeEnd_ = DecodeEnd::Complete;
    int32_t decodeStopOffset_ = -1;
    int32_t fileLength_ = 0;
};
