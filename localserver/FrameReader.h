#pragma once
// Cuts a byte stream into frames at NUL. Bytes may arrive in any pieces; a frame is handed out
// once, whole, and empty frames (two NULs in a row) are skipped. Not thread-safe: each
// connection has its own.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace localserver {

class FrameReader {
public:
    // A partial frame longer than `limit` bytes makes the stream unusable.
    explicit FrameReader(std::size_t limit) : limit_(limit) {}

    // The frames completed by `bytes`, in order. After an overflow it gives nothing more.
    std::vector<std::string> Feed(std::span<const char> bytes);

    // True once a partial frame has passed the limit; the connection should be dropped.
    bool Overflowed() const { return overflowed_; }
    std::size_t Pending() const { return partial_.size(); }

private:
    std::size_t limit_;
    std::string partial_;
    bool overflowed_ = false;
};

}  // namespace localserver
