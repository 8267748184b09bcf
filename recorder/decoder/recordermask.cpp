#include "recorder/decoder/recordermask.h"

#include "recorder/recorderenv.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

namespace {

inline uint16_t word(const uint8_t* p)
{
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

// Records of W words: the sum of the first W - 1 words less the last is zero for an intact one.
// Mismatches of a run of records are or-ed, so the loop has no branch a record.
template <size_t W> size_t firstBrokenFixed(const uint8_t* p, size_t count)
{
    constexpr size_t kRun = 256;
    for (size_t r0 = 0; r0 < count; r0 += kRun) {
        const size_t end = std::min(count, r0 + kRun);
        uint32_t bad = 0;
        for (size_t r = r0; r < end; ++r) {
            const uint8_t* q = p + r * 2 * W;
            uint16_t s = 0;
            for (size_t k = 0; k + 1 < W; ++k)
                s = uint16_t(s + word(q + 2 * k));
            bad |= uint16_t(s - word(q + 2 * (W - 1)));
        }
        if (bad)
            for (size_t r = r0; r < end; ++r)
                if (!intact(p + r * 2 * W, 2 * W))
                    return r;
    }
    return count;
}

#ifdef __SSE2__
// Records of up to 8 words, one a 16-byte load: the words times (1, ..., 1, -1, 0, ...) summed
// (pmaddwd) give zero mod 65536 for an intact record; four records' sums at a time, or-ed.
size_t firstBrokenNarrow(const uint8_t* p, size_t w, size_t count)
{
    alignas(16) int16_t weights[8] = {};
    for (size_t k = 0; k + 1 < w; ++k)
        weights[k] = 1;
    weights[w - 1] = -1;
    const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(weights));
    const __m128i low = _mm_set1_epi32(0xFFFF);
    const size_t rec = 2 * w, bytes = count * rec;
    // Records whose 16 bytes lie inside the records; the rest are checked one by one.
    const size_t loadable = bytes >= 16 ? (bytes - 16) / rec + 1 : 0;
    auto load = [&](const uint8_t* q) {
        return _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), c);
    };
    constexpr size_t kRun = 256;
    for (size_t r0 = 0; r0 < count; r0 += kRun) {
        const size_t end = std::min(count, r0 + kRun);
        __m128i bad = _mm_setzero_si128();
        size_t r = r0;
        for (; r + 4 <= end && r + 4 <= loadable; r += 4) {
            const uint8_t* q = p + r * rec;
            const __m128i a = load(q), b = load(q + rec), d = load(q + 2 * rec), e = load(q + 3 * rec);
            const __m128i ab = _mm_add_epi32(_mm_unpacklo_epi32(a, b), _mm_unpackhi_epi32(a, b));
            const __m128i de = _mm_add_epi32(_mm_unpacklo_epi32(d, e), _mm_unpackhi_epi32(d, e));
            const __m128i sums = _mm_add_epi32(_mm_unpacklo_epi64(ab, de), _mm_unpackhi_epi64(ab, de));
            bad = _mm_or_si128(bad, _mm_and_si128(sums, low));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) != 0xFFFF)
            r = r0; // one of these is broken: find the first
        for (; r < end; ++r)
            if (!intact(p + r * rec, rec))
                return r;
    }
    return count;
}
#endif

template <size_t... W> size_t dispatch(const uint8_t* p, size_t size, size_t count, std::index_sequence<W...>)
{
    size_t out = SIZE_MAX;
    (void)((size == 2 * (W + 1) ? (out = firstBrokenFixed<W + 1>(p, count), true) : false) || ...);
    return out;
}

} // namespace

size_t firstBroken(const uint8_t* records, size_t size, size_t count)
{
    if (size < 2 || (size & 1))
        return 0;
    // Records of up to 16 bytes are checked four at a time in vector registers, others up to
    // 64 bytes get a loop of their own width; wide ones sum a record at a time, which is already
    // a long stream.
#ifdef __SSE2__
    if (size <= 16)
        return firstBrokenNarrow(records, size / 2, count);
#endif
    if (size <= 64) {
        const size_t r = dispatch(records, size, count, std::make_index_sequence<32>{});
        if (r != SIZE_MAX)
            return r;
    }
    for (size_t r = 0; r < count; ++r)
        if (!intact(records + r * size, size))
            return r;
    return count;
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
