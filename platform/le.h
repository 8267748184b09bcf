#pragma once
// Little-endian packed records: the byte layouts of the settings and backup files.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Thrown when a read would leave the buffer.
struct ShortRead : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fields a little-endian reader derives from its u16() and u32(), the same for a reader of a
// buffer and one of a stream.
template <class Reader>
class LeFields {
public:
    uint64_t u64() { uint64_t lo = self().u32(); uint64_t hi = self().u32(); return lo | hi << 32; }
    int16_t i16() { return int16_t(self().u16()); }
    int32_t i32() { return int32_t(self().u32()); }
    int64_t i64() { return int64_t(u64()); }
    float f32() { uint32_t b = self().u32(); float f; std::memcpy(&f, &b, 4); return f; }
    double f64() { uint64_t b = u64(); double f; std::memcpy(&f, &b, 8); return f; }

private:
    Reader& self() { return static_cast<Reader&>(*this); }
};

class LeReader : public LeFields<LeReader> {
public:
    explicit LeReader(std::span<const uint8_t> data, size_t pos = 0) : d_(data), pos_(pos) {}
    size_t pos() const { return pos_; }
    size_t size() const { return d_.size(); }
    size_t remaining() const { return pos_ <= d_.size() ? d_.size() - pos_ : 0; }
    void seek(size_t p) { pos_ = p; }
    bool has(size_t n) const { return pos_ <= d_.size() && n <= d_.size() - pos_; }

    uint8_t u8() { need(1); return d_[pos_++]; }
    uint16_t u16() { need(2); uint16_t v = uint16_t(d_[pos_] | (d_[pos_ + 1] << 8)); pos_ += 2; return v; }
    uint32_t u32() {
        need(4);
        uint32_t v = uint32_t(d_[pos_]) | uint32_t(d_[pos_ + 1]) << 8 | uint32_t(d_[pos_ + 2]) << 16 |
                     uint32_t(d_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    std::vector<uint8_t> bytes(size_t n) {
        need(n);
        std::vector<uint8_t> v(d_.begin() + pos_, d_.begin() + pos_ + n);
        pos_ += n;
        return v;
    }
    void skip(size_t n) { need(n); pos_ += n; }

private:
    void need(size_t n) const {
        if (!has(n)) throw ShortRead("record ends before its field");
    }
    std::span<const uint8_t> d_;
    size_t pos_;
};

// Where a streamed reader takes its bytes: up to n at a time, fewer only where they end (or
// where the source fails).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual size_t pull(uint8_t* to, size_t n) = 0;
};

// The bytes of one buffer as a source.
class SpanSource final : public ByteSource {
public:
    explicit SpanSource(std::span<const uint8_t> data) : d_(data) {}
    size_t pull(uint8_t* to, size_t n) override
    {
        n = std::min(n, d_.size() - pos_);
        if (n)
            std::memcpy(to, d_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::span<const uint8_t> d_;
    size_t pos_ = 0;
};

// The fields of LeReader over `size` bytes of a source, held a block at a time, so that a record
// that is read as it inflates is never held whole; remaining() counts down from `size`, and the
// source is never asked for more than that.
class LeStreamReader : public LeFields<LeStreamReader> {
public:
    LeStreamReader(ByteSource& source, size_t size) : src_(source), size_(size) {}
    size_t remaining() const { return size_ - taken_; }

    uint8_t u8() { need(1); ++taken_; return buf_[pos_++]; }
    uint16_t u16() { need(2); const uint8_t* p = take(2); return uint16_t(p[0] | (p[1] << 8)); }
    uint32_t u32() {
        need(4);
        const uint8_t* p = take(4);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    std::vector<uint8_t> bytes(size_t n) {
        std::vector<uint8_t> v(n);
        into(v.data(), n);
        return v;
    }
    // The next n bytes into `to`.
    void into(uint8_t* to, size_t n) {
        if (n > remaining())
            throw ShortRead("record ends before its field");
        for (size_t at = 0; at < n;) {
            const size_t k = std::min(n - at, kBlock);
            need(k);
            std::memcpy(to + at, take(k), k);
            at += k;
        }
    }

private:
    static constexpr size_t kBlock = size_t(1) << 18;
    // At least n bytes in the buffer, pulled in blocks; never more from the source than its size.
    void need(size_t n) {
        if (end_ - pos_ >= n)
            return;
        if (n > remaining())
            throw ShortRead("record ends before its field");
        if (buf_.size() < kBlock)
            buf_.resize(kBlock);
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        while (end_ < n) {
            const size_t room = std::min(buf_.size() - end_, size_ - pulled_);
            const size_t got = room ? src_.pull(buf_.data() + end_, room) : 0;
            if (got == 0)
                throw ShortRead("the source ends before its size");
            end_ += got;
            pulled_ += got;
        }
    }
    const uint8_t* take(size_t n) { const uint8_t* p = buf_.data() + pos_; pos_ += n; taken_ += n; return p; }

    ByteSource& src_;
    size_t size_;
    size_t taken_ = 0, pulled_ = 0;
    std::vector<uint8_t> buf_;
    size_t pos_ = 0, end_ = 0;
};

class LeWriter {
public:
    void u8(uint8_t v) { b_.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v)); u8(uint8_t(v >> 8)); }
    void u32(uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); }
    void u64(uint64_t v) { u32(uint32_t(v)); u32(uint32_t(v >> 32)); }
    void i16(int16_t v) { u16(uint16_t(v)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void i64(int64_t v) { u64(uint64_t(v)); }
    void f32(float f) { uint32_t b; std::memcpy(&b, &f, 4); u32(b); }
    void f64(double f) { uint64_t b; std::memcpy(&b, &f, 8); u64(b); }
    void bytes(std::span<const uint8_t> s) { b_.insert(b_.end(), s.begin(), s.end()); }
    void fill(size_t n, uint8_t v = 0) { b_.insert(b_.end(), n, v); }
    // Runs of fields, as u16() and f64() write them one by one (a little-endian host's own
    // layout, copied at once).
    void u16s(std::span<const uint16_t> v) { append(v.data(), v.size_bytes()); }
    void f64s(std::span<const double> v) { append(v.data(), v.size_bytes()); }
    // Overwrites at an absolute offset, growing the buffer when needed.
    void putU16At(size_t off, uint16_t v) { grow(off + 2); b_[off] = uint8_t(v); b_[off + 1] = uint8_t(v >> 8); }
    void putU32At(size_t off, uint32_t v) { putU16At(off, uint16_t(v)); putU16At(off + 2, uint16_t(v >> 16)); }
    size_t size() const { return b_.size(); }
    const std::vector<uint8_t>& data() const { return b_; }
    std::vector<uint8_t>& data() { return b_; }

private:
    static_assert(std::endian::native == std::endian::little, "runs are copied in the host's layout");
    void append(const void* p, size_t n) {
        const size_t at = b_.size();
        b_.resize(at + n);
        if (n)
            std::memcpy(b_.data() + at, p, n);
    }
    void grow(size_t n) { if (b_.size() < n) b_.resize(n, 0); }
    std::vector<uint8_t> b_;
};

} // namespace platform
