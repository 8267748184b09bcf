// A strip's line pixels gathered as a colour number a pixel, a block of 64 x 64 at a time, and
// written 16 pixels a store when the strip is done. Dense lines in many colours otherwise cost a
// store a pixel down the columns and a guess at every run's end; here a block costs about the
// same whatever its lines. Needs the processor's 512-bit vector instructions.
#pragma once

#include <QtGlobal>
#include <cstdint>

namespace chart {

// Whether fills go through the tiles: on processors that have the instructions, unless turned
// off (the pictures are the same either way; tests draw both).
bool tiledFill();
void setTiledFill(bool on);

class BlockTiles {
public:
    // Tiles for `blocks` blocks, kept by the calling thread between uses.
    explicit BlockTiles(int blocks);
    BlockTiles(const BlockTiles&) = delete;
    BlockTiles& operator=(const BlockTiles&) = delete;

    // Colour `colour` for the rows own[c] (bit r: the block's row r) of the block's columns
    // `columns` (bit c: column c). False when the block has no number left for one more colour
    // (31 of them): those pixels are the caller's to write.
    bool add(int block, const uint64_t* own, uint64_t columns, uint32_t colour);
    // Writes the pixels gathered and empties the tiles: block b's row r is the image row at
    // base + (64 b + r) stride, its column c the pixel x0 + c.
    void write(uchar* base, qsizetype stride, int x0);

private:
    int blocks_;
    uint8_t* tiles_;        // block b's column c, row r: tiles_[(64 b + c) 64 + r]; 0 = nothing
    uint32_t* palette_;     // block b's colour k: palette_[32 b + k], k from 1
    uint8_t* used_;         // the numbers given out in block b
    uint64_t* columnsUsed_; // block b's columns with a number in them
};

} // namespace chart
