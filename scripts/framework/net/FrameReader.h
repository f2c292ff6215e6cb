#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace scripts {

// Cuts a byte stream into frames at NUL. Bytes may arrive in any pieces; a frame is handed out
// once, whole, so a multi-byte character split between two pieces arrives intact. Empty frames
// (two NULs in a row) are skipped. Once the unfinished frame has grown past the limit the reader
// is spent: it drops what it holds and hands out nothing more, and the connection should be
// treated as dropped. Not thread-safe: each connection has its own.
class FrameReader {
public:
    static constexpr std::size_t kMaxPartial = std::size_t{64} << 20;

    explicit FrameReader(std::size_t maxPartial = kMaxPartial) : max_(maxPartial) {}

    std::vector<std::string> Feed(std::span<const char> bytes);

    // Bytes received after the last NUL.
    std::size_t Partial() const { return partial_.size(); }
    bool Overflowed() const { return overflowed_; }

private:
    std::string partial_;
    std::size_t max_;
    bool overflowed_ = false;
};

}  // namespace scripts
