/*
 * Collects bytes as an ordered list of pieces and reads them back whole or in chunks. Small fields
 * gather in `w`, and adding a lent or made piece first moves them into a piece of their own, which
 * keeps the bytes in the order they were written. `closed_` counts the bytes of finished pieces,
 * so the total is that plus what still waits in `w`. A PieceSource takes the writer over and walks
 * its pieces with a cursor that survives between pulls.
 */
#include "platform/bytepieces.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

void PieceWriter::closeFields()
{
    if (w.data().empty())
        return;
    Piece p;
    p.held = std::move(w.data());
    // A moved-from vector has no promised content; clearing it keeps these bytes from being
    // counted or written twice.
    w.data().clear();
    closed_ += p.held.size();
    pieces_.push_back(std::move(p));
}

void PieceWriter::lend(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return;
    closeFields();
    Piece p;
    p.lent = bytes;
    closed_ += bytes.size();
    pieces_.push_back(std::move(p));
}

void PieceWriter::make(std::size_t size, std::function<void(uint8_t* to)> make)
{
    if (size == 0)
        return;
    closeFields();
    Piece p;
    p.madeSize = size;
    p.make = std::move(make);
    closed_ += size;
    pieces_.push_back(std::move(p));
}

std::size_t PieceWriter::size() const { return closed_ + w.size(); }

QByteArray PieceWriter::bytes() const
{
    QByteArray out(qsizetype(size()), Qt::Uninitialized);
    auto* to = reinterpret_cast<uint8_t*>(out.data());
    for (const Piece& p : pieces_) {
        if (p.make)
            p.make(to);
        else if (!p.lent.empty())
            std::memcpy(to, p.lent.data(), p.lent.size());
        else
            std::memcpy(to, p.held.data(), p.held.size());
        to += p.size();
    }
    // Fields written after the last piece are still in `w`, because this const method cannot close
    // them.
    if (w.size())
        std::memcpy(to, w.data().data(), w.size());
    return out;
}

PieceSource::PieceSource(PieceWriter pieces) : w_(std::move(pieces))
{
    // Turns the trailing fields into a piece, since pull() walks only `pieces_`.
    w_.closeFields();
    size_ = w_.size();
}

std::size_t PieceSource::pull(uint8_t* to, std::size_t n)
{
    std::size_t got = 0;
    // One pull may span pieces: with pieces of 4 and 10 bytes, pulling 6 copies 4 + 2 and leaves
    // `at_` at 2 in the second. Fewer than `n` bytes come back only when the pieces run out.
    while (got < n && piece_ < w_.pieces_.size()) {
        const PieceWriter::Piece& p = w_.pieces_[piece_];
        const uint8_t* from = nullptr;
        if (p.make) {
            if (!madeReady_) {
                made_.resize(p.madeSize);
                p.make(made_.data());
                madeReady_ = true;
            }
            from = made_.data();
        } else {
            from = p.lent.empty() ? p.held.data() : p.lent.data();
        }
        const std::size_t k = std::min(n - got, p.size() - at_);
        std::memcpy(to + got, from + at_, k);
        got += k;
        at_ += k;
        if (at_ == p.size()) {
            ++piece_;
            at_ = 0;
            madeReady_ = false;
        }
    }
    return got;
}

} // namespace platform
