#include "parameters/clsVDS.h"

#include "parameters/clsVDS_decoder.h"
#include "platform/files.h"
#include "recorder/decoder/recordermask.h"

#include <QFile>
#include <atomic>
#include <cstring>
#include <span>

namespace {

constexpr size_t kSettingsMaskStart = 68;
constexpr size_t kSettingsKeyOffset = 3;
constexpr qint64 kModelTextEnd = 8; // a file must hold the key and the whole model text

std::atomic<int64_t> g_clearBytes{0};

// Overwrites memory that held clear settings bytes before it is given back.
void wipe(void* p, size_t n)
{
    volatile uint8_t* v = static_cast<volatile uint8_t*>(p);
    g_clearBytes -= int64_t(n);
    while (n--)
        *v++ = 0;
}

} // namespace

clsVDS::clsVDS()
{
    DecimalFormats = {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                      QStringLiteral("0.000"), QStringLiteral("0.0000"), QStringLiteral("0.00000")};
}

void clsVDS::iniStrct(int16_t DevType)
{
    const bool n3v = DevType == 2;
    N3VLayout = n3v ? 1 : 0;
    ComCount = 5;
    InputCHCount = n3v ? 128 : 44;
    GroupCHCount = n3v ? 56 : 44;
    GroupCount = n3v ? 6 : 5;
    DecimalFormats = {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                      QStringLiteral("0.000"), QStringLiteral("0.0000"), QStringLiteral("0.00000")};

    const auto n = size_t(InputCHCount);
    display_ = {};
    other_ = {};
    com2Up_.assign(size_t(ComCount), {});
    com2Lo_.assign(size_t(ComCount), {});
    bldCH_.assign(n, {});
    inputCH_.assign(n, {});
    dispCH_.assign(n, {});
    DisplayGroup g;
    g.slot2.assign(size_t(GroupCHCount), {});
    g.slot3 = g.slot2;
    g.slot8 = g.slot2;
    dispGr_.assign(size_t(GroupCount), g);
    calReset_ = {};
    dispCmn_ = {};
    alarm_.assign(n, {});
    file_.assign(size_t(GroupCount), {});
    message_.assign(50, {});
    mailCond_.assign(8, {});
    com_ = {};
    mailAddress_.assign(8, {});
    mailChannels_.assign(8, {});
    deviceFlag_.assign(8, {});
    deviceHex_.assign(8, {});
    plc_.assign(5, {});
    keyLock_ = {};
    passwordEntries_ = 8;
    schedule_ = {};
    scheduleDates_ = {};
    internal_ = {};
    home_ = {};
    dateOrder_.clear();
    clock_.clear();
    date_ = {};
    option_.assign(16, {});
    admin_.assign(5, {});
    user_.assign(100, {});
    authority_.assign(10, {});
    login_ = {};
    signature_.assign(4, {});
    decodeEnd_ = DecodeEnd::Complete;
    decodeStopOffset_ = -1;
    fileLength_ = 0;
}

int64_t clsVDS::ClearImageBytesAlive() { return g_clearBytes.load(); }

void clsVDS::LoadFile(const QString& FullPath)
{
    QFile f;
    if (!platform::openRegularFile(f, FullPath)) // a named pipe is refused, never waited on
        throw VdsLoadError("the settings file cannot be read");
    QByteArray image = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        throw VdsLoadError("the settings file cannot be read");
    }
    f.close();
    LoadImage(std::move(image));
}

void clsVDS::LoadImage(QByteArray image)
{
    if (image.size() < kModelTextEnd)
        throw VdsLoadError(image.isEmpty() ? "the settings file is empty" : "the settings file ends before its model text");
    std::vector<uint8_t> clear(image.cbegin(), image.cend());
    g_clearBytes += int64_t(clear.size());
    image.clear();
    const uint8_t key = clear[kSettingsKeyOffset];
    RecorderMask::applyMask(std::span<uint8_t>(clear), kSettingsMaskStart, key, RecorderMask::MaskMultiplier());

    int32_t at = 4;
    VdsReader modelReader(clear, platform::CodePage::Cp1252, {});
    const bool n3v = modelReader.ReadByteText(at, 4).trimmed() == QLatin1String("N3V");
    iniStrct(n3v ? 2 : 1);
    fileLength_ = int32_t(std::min<size_t>(clear.size(), size_t(INT32_MAX)));
    DecodeBody(clear);
    // Nothing of the clear image outlives the decoding.
    wipe(clear.data(), clear.size());
    clear.clear();
    clear.shrink_to_fit();
}

void clsVDS::DecodeBody(const std::vector<uint8_t>& image)
{
    Decoder d(*this, image);
    try {
        d.run();
        decodeEnd_ = DecodeEnd::Complete;
        decodeStopOffset_ = -1;
    } catch (const DecodeStop& s) {
        decodeEnd_ = s.reason == DecodeStop::DecimalCount ? DecodeEnd::DecimalCount : DecodeEnd::PastEnd;
        decodeStopOffset_ = s.offset;
        // The fields from the stop on are not in the file: a second pass reads them as zero bytes,
        // so each getter gives what its own rule makes of an empty field ("0", "1", "00:00",
        // "----" for a PLC text), and the fields before the stop come out as they did.
        try {
            if (s.offset >= 0)
                Decoder(*this, image, s.offset).run();
        } catch (const DecodeStop&) {
        }
    }
}

bool clsVDS::HasSerialCommunication() const
{
    const QString t = option_.empty() ? QString() : option_[0][0];
    if (N3VLayout == 1)
        return t == QLatin1String("1") || t == QLatin1String("2");
    return t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3");
}

namespace {
// Option entry 0 as a number; a text that is no number (nothing decoded) answers no.
bool optionEquals(const QString& t, int v)
{
    bool ok = false;
    const double d = t.trimmed().toDouble(&ok);
    return ok && d == v;
}
} // namespace

bool clsVDS::HasCom2Read() const
{
    return optionEquals(option_.empty() ? QString() : option_[0][0], N3VLayout == 1 ? 3 : 2);
}

bool clsVDS::HasCom2Write() const
{
    return optionEquals(option_.empty() ? QString() : option_[0][0], N3VLayout == 1 ? 4 : 3);
}
