/*
 * Gathers line pixels as one-byte colour numbers in blocks of 64 x 64 and turns them into 32-bit
 * pixels in one pass at the end. add() finds or gives out a number for the colour in the block's
 * palette and stamps it into the bytes of the columns; write() transposes those bytes into rows
 * and looks the colours up sixteen at a time. The buffers belong to the thread, not to the object,
 * so one BlockTiles at a time is filled and written on a thread. Built without the vector code,
 * add() returns false and write() does nothing.
 */
#include "platform/chart/charttiles.h"

#include <atomic>
#include <vector>
#if defined(__x86_64__) && defined(__GNUC__)
// The vector headers' own "undefined" registers set off this warning in gcc (clang has no such
// warning).
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#define CHART_TILES 1
#endif

namespace chart {

namespace {

bool processorHasTiles()
{
#ifdef CHART_TILES
    // The byte-wise unpacks and masked moves below need avx512bw, the rest avx512f. The static
    // asks the processor once.
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
#else
    return false;
#endif
}

// Relaxed order is enough: the flag guards no other data.
std::atomic<bool> gTiled{true};

#ifdef CHART_TILES
// Only the functions marked with this are built for the wider instructions. add() and write() do
// not test the processor themselves, so tiledFill() must have said yes before they are called.
#define TILES_TARGET __attribute__((target("avx512f,avx512bw")))

// z[i] byte j becomes z[j] byte i, in each 16-byte lane on its own.
TILES_TARGET inline void transpose16(__m512i z[16])
{
    // Four rounds of interleaving, by 1, 2, 4 and 8 bytes. After the first, t[0] holds bytes 0 of
    // z[0] and z[1], then their bytes 1, and so on.
    __m512i t[16], u[16], v[16];
    for (int i = 0; i < 8; ++i) {
        t[2 * i] = _mm512_unpacklo_epi8(z[2 * i], z[2 * i + 1]);
        t[2 * i + 1] = _mm512_unpackhi_epi8(z[2 * i], z[2 * i + 1]);
    }
    for (int g = 0; g < 4; ++g) {
        u[4 * g + 0] = _mm512_unpacklo_epi16(t[4 * g + 0], t[4 * g + 2]);
        u[4 * g + 1] = _mm512_unpackhi_epi16(t[4 * g + 0], t[4 * g + 2]);
        u[4 * g + 2] = _mm512_unpacklo_epi16(t[4 * g + 1], t[4 * g + 3]);
        u[4 * g + 3] = _mm512_unpackhi_epi16(t[4 * g + 1], t[4 * g + 3]);
    }
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 4; ++i) {
            v[8 * g + 2 * i] = _mm512_unpacklo_epi32(u[8 * g + i], u[8 * g + 4 + i]);
            v[8 * g + 2 * i + 1] = _mm512_unpackhi_epi32(u[8 * g + i], u[8 * g + 4 + i]);
        }
    // v[0] begins with byte 0 of inputs 0-7 and v[8] with byte 0 of inputs 8-15, so their low
    // halves together make z[0].
    for (int i = 0; i < 8; ++i) {
        z[2 * i] = _mm512_unpacklo_epi64(v[i], v[8 + i]);
        z[2 * i + 1] = _mm512_unpackhi_epi64(v[i], v[8 + i]);
    }
}

TILES_TARGET void markColumns(uint8_t* tile, const uint64_t* own, uint64_t columns, uint8_t number)
{
    const __m512i n = _mm512_set1_epi8(char(number));
    // Visits the set bits only, lowest first: columns 0b1010 gives c = 1, then 3.
    for (uint64_t cs = columns; cs; cs &= cs - 1) {
        const int c = __builtin_ctzll(cs);
        uint8_t* at = tile + 64 * c;
        // Byte r of a column is row r, so own[c] serves as the mask unchanged. Where two colours
        // meet on a pixel the later add() wins.
        _mm512_storeu_si512(at, _mm512_mask_mov_epi8(_mm512_loadu_si512(at), __mmask64(own[c]), n));
    }
}

// 16 pixels of a row from the colour numbers in x (0: the pixel stays as it is).
TILES_TARGET inline void writeRow(__m128i x, __m512i pal0, __m512i pal1, uchar* at)
{
    const __m512i number = _mm512_cvtepu8_epi32(x);
    const __mmask16 lit = _mm512_test_epi32_mask(number, number);
    // The low four bits of a number pick the entry and bit 4 picks the table: number 17 is
    // pal1[1].
    if (lit)
        _mm512_mask_storeu_epi32(at, lit, _mm512_permutex2var_epi32(pal0, number, pal1));
}

// A block's tile (column by column) written into the image along its rows, 16 columns at a time,
// and emptied as it is read.
TILES_TARGET void writeTile(uint8_t* tile, const uint32_t* palette, uint64_t columns, uchar* base, qsizetype stride,
                            int x0)
{
    const __m512i pal0 = _mm512_loadu_si512(palette), pal1 = _mm512_loadu_si512(palette + 16);
    for (int g = 0; g < 4; ++g) {
        // A group without marked columns has nothing to write and nothing to empty, as add()
        // records the columns it marks.
        if (((columns >> (16 * g)) & 0xffff) == 0)
            continue;
        __m512i z[16];
        for (int i = 0; i < 16; ++i) {
            uint8_t* column = tile + 64 * (16 * g + i);
            z[i] = _mm512_loadu_si512(column);
            _mm512_storeu_si512(column, _mm512_setzero_si512());
        }
        transpose16(z); // z[k], lane l: row 16 l + k, the 16 columns
        uchar* at = base + qsizetype(x0 + 16 * g) * 4;
        for (int k = 0; k < 16; ++k) {
            // A lane holds 16 rows: lane 1 of z[3] is row 19.
            writeRow(_mm512_extracti32x4_epi32(z[k], 0), pal0, pal1, at + qsizetype(k) * stride);
            writeRow(_mm512_extracti32x4_epi32(z[k], 1), pal0, pal1, at + qsizetype(16 + k) * stride);
            writeRow(_mm512_extracti32x4_epi32(z[k], 2), pal0, pal1, at + qsizetype(32 + k) * stride);
            writeRow(_mm512_extracti32x4_epi32(z[k], 3), pal0, pal1, at + qsizetype(48 + k) * stride);
        }
    }
}
#endif

} // namespace

bool tiledFill() { return processorHasTiles() && gTiled.load(std::memory_order_relaxed); }
void setTiledFill(bool on) { gTiled.store(on, std::memory_order_relaxed); }

BlockTiles::BlockTiles(int blocks) : blocks_(blocks)
{
    // Kept empty between uses: writing a block empties the columns it used.
    thread_local std::vector<uint8_t> tiles;
    thread_local std::vector<uint32_t> palette;
    thread_local std::vector<uint8_t> used;
    thread_local std::vector<uint64_t> columnsUsed;
    const std::size_t n = std::size_t(blocks);
    // The buffers only grow, all four together, so the size of the first speaks for the others. A
    // block takes 64 x 64 bytes and 32 palette entries.
    if (tiles.size() < n * 4096) {
        tiles.assign(n * 4096, 0);
        palette.assign(n * 32, 0);
        used.assign(n, 0);
        columnsUsed.assign(n, 0);
    }
    tiles_ = tiles.data();
    palette_ = palette.data();
    used_ = used.data();
    columnsUsed_ = columnsUsed.data();
}

bool BlockTiles::add(int block, const uint64_t* own, uint64_t columns, uint32_t colour)
{
#ifdef CHART_TILES
    uint32_t* pal = palette_ + 32 * block;
    uint8_t& used = used_[block];
    // Numbers start at 1 because 0 means an untouched pixel. The search ends at used + 1 when the
    // colour is new.
    int number = 1;
    while (number <= used && pal[number] != colour)
        ++number;
    if (number > used) {
        // Refused before anything is marked, so the block's tile is unchanged.
        if (used == 31)
            return false;
        pal[++used] = colour;
    }
    markColumns(tiles_ + std::size_t(block) * 4096, own, columns, uint8_t(number));
    columnsUsed_[block] |= columns;
    return true;
#else
    (void)block, (void)own, (void)columns, (void)colour;
    return false;
#endif
}

void BlockTiles::write(uchar* base, qsizetype stride, int x0)
{
#ifdef CHART_TILES
    for (int b = 0; b < blocks_; ++b) {
        const uint64_t columns = columnsUsed_[b];
        if (!columns)
            continue;
        uint8_t* tile = tiles_ + std::size_t(b) * 4096;
        writeTile(tile, palette_ + 32 * b, columns, base + qsizetype(64) * b * stride, stride, x0);
        // The palette needs no clearing: used_ bounds the search, so old colours are not found.
        columnsUsed_[b] = 0;
        used_[b] = 0;
    }
#else
    (void)base, (void)stride, (void)x0;
#endif
}

} // namespace chart
