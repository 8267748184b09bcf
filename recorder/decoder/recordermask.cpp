#include "recorder/decoder/recordermask.h"

#include "recorder/recorderenv.h"

#include <QDir>
#include <QFile>
#include <bit>
#include <cstring>
#include <string_view>

namespace RecorderMask {
namespace {
int g_multiplier = 0; // 0 = not read yet
}

int parseMaskMultiplier(std::span<const char> iniText)
{
    std::string_view text(iniText.data(), iniText.size());
    int found = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        auto trim = [](std::string_view s) {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
                s.remove_prefix(1);
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
                s.remove_suffix(1);
            return s;
        };
        line = trim(line);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)) != "MaskMultiplier")
            continue;
        const std::string_view v = trim(line.substr(eq + 1));
        if (v.empty() || v.size() > 3)
            return 0;
        int n = 0;
        for (char c : v) {
            if (c < '0' || c > '9')
                return 0;
            n = n * 10 + (c - '0');
        }
        found = (n >= 1 && n <= 255) ? n : 0;
        return found;
    }
    return found;
}

void reloadMaskMultiplier()
{
    int m = 0;
    QFile f(QDir(recorder::programFolder()).filePath(QStringLiteral("recorder.ini")));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray text = f.read(64 * 1024);
        m = parseMaskMultiplier(std::span<const char>(text.constData(), size_t(text.size())));
    }
    g_multiplier = m ? m : kDefaultMaskMultiplier;
}

int MaskMultiplier()
{
    if (!g_multiplier)
        reloadMaskMultiplier();
    return g_multiplier;
}

void applyMask(std::span<uint8_t> image, size_t from, uint8_t key, int multiplier)
{
    if (from >= image.size())
        return;
    // The mask repeats every 256 offsets: XOR whole 256-byte blocks with one table.
    alignas(64) uint8_t table[256];
    for (unsigned i = 0; i < 256; ++i)
        table[i] = uint8_t(i * unsigned(multiplier) + key);
    uint8_t* p = image.data();
    size_t pos = from;
    const size_t end = image.size();
    const size_t headEnd = std::min(end, (from + 255) & ~size_t(255));
    for (; pos < headEnd; ++pos)
        p[pos] ^= table[pos & 255];
    for (; pos + 256 <= end; pos += 256) {
        uint8_t* blk = p + pos;
        for (unsigned i = 0; i < 256; i += 8) {
            uint64_t a, b;
            std::memcpy(&a, blk + i, 8);
            std::memcpy(&b, table + i, 8);
            a ^= b;
            std::memcpy(blk + i, &a, 8);
        }
    }
    for (; pos < end; ++pos)
        p[pos] ^= table[pos & 255];
}

} // namespace RecorderMask

namespace RecordChecksum {

uint16_t sum(const uint8_t* block, size_t size)
{
    static_assert(std::endian::native == std::endian::little, "check words are little-endian");
    // Words at 0, 2, ... up to size - 3 inclusive: floor((size - 1) / 2) words. A 32-bit sum
    // that wraps still gives the right value mod 65536.
    const size_t words = size >= 2 ? (size - 1) / 2 : 0;
    uint32_t s = 0;
    for (size_t i = 0; i < words; ++i) {
        uint16_t w;
        std::memcpy(&w, block + 2 * i, 2);
        s += w;
    }
    return uint16_t(s);
}

bool intact(const uint8_t* block, size_t size)
{
    if (size < 2)
        return false;
    const size_t at = size - 2;
    const uint16_t word = uint16_t(block[at] | block[at + 1] << 8);
    return word == sum(block, size);
}

void seal(uint8_t* block, size_t size)
{
    if (size < 2)
        return;
    const uint16_t s = sum(block, size);
    block[size - 2] = uint8_t(s);
    block[size - 1] = uint8_t(s >> 8);
}

} // namespace RecordChecksum
