/*
 * Splits incoming bytes at NUL and carries the unfinished tail over: "ab" then "c", NUL, "d"
 * yields "abc" and keeps "d".
 */
#include "framework/net/FrameReader.h"

#include <algorithm>

namespace scripts {

std::vector<std::string> FrameReader::Feed(std::span<const char> bytes) {
    std::vector<std::string> frames;
    if (overflowed_) return frames;
    auto begin = bytes.begin();
    for (;;) {
        auto nul = std::find(begin, bytes.end(), '\0');
        if (nul == bytes.end()) break;
        partial_.append(begin, nul);
        if (!partial_.empty()) frames.push_back(std::move(partial_));
        partial_.clear();
        begin = nul + 1;
    }
    partial_.append(begin, bytes.end());
    // Only the tail is measured, after the loop, so frames completed by this call are still
    // returned.
    if (partial_.size() > max_) {
        overflowed_ = true;
        partial_.clear();
        partial_.shrink_to_fit();
    }
    return frames;
}

}  // namespace scripts
