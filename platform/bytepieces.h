#pragma once
// Bytes written as a row of pieces: the small fields copied as they are written, the large runs
// left where they lie (memory that outlives the reading) or made a block at a time as they are
// read. Read whole into an array of their exact size, or as a source that holds no more than one
// made block at a time, so that a record of the size of a window's values is never copied whole
// on its way into a file.
#include "platform/le.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class PieceWriter {
public:
    PieceWriter() = default;
    PieceWriter(PieceWriter&&) = default;
    PieceWriter& operator=(PieceWriter&&) = default;
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // The fields written here go after the pieces before them.
    LeWriter w;
    // `bytes` as they lie, read when the pieces are read: they must outlive the reading.
    void lend(std::span<const uint8_t> bytes);
    // `size` bytes that `make` writes into the room it is given when they are read.
    void make(std::size_t size, std::function<void(uint8_t* to)> make);
    // Every byte written so far.
    std::size_t size() const;
    // All of them in one array of their exact size.
    QByteArray bytes() const;

private:
    friend class PieceSource;
    struct Piece {
        std::vector<uint8_t> held;
        std::span<const uint8_t> lent;
        std::size_t madeSize = 0;
        std::function<void(uint8_t*)> make;
        std::size_t size() const { return make ? madeSize : !lent.empty() ? lent.size() : held.size(); }
    };
    void closeFields();
    std::vector<Piece> pieces_;
    std::size_t closed_ = 0; // bytes of the pieces
};

// The pieces of a writer read in order, a made piece made when the reading reaches it.
class PieceSource final : public ByteSource {
public:
    explicit PieceSource(PieceWriter pieces);
    std::size_t size() const { return size_; }
    std::size_t pull(uint8_t* to, std::size_t n) override;

private:
    PieceWriter w_;
    std::size_t size_ = 0;
    std::size_t piece_ = 0, at_ = 0; // the piece read and the bytes of it read
    std::vector<uint8_t> made_;      // the made piece being read
    bool madeReady_ = false;
};

} // namespace platform
