/*
 * Bytes gather in partial_ until a NUL completes a frame; a tail without one waits there for the
 * next Feed.
 */
#include "localserver/FrameReader.h"

#include <algorithm>

namespace localserver {

std::vector<std::string> FrameReader::Feed(std::span<const char> bytes) {
    std::vector<std::string> frames;
    if (overflowed_) return frames;
    auto at = bytes.begin();
    while (at != bytes.end()) {
        auto nul = std::find(at, bytes.end(), '\0');
        partial_.append(at, nul);
        // Checked before the frame is handed out; frames completed earlier in this call are still
        // returned.
        if (partial_.size() > limit_) {
            overflowed_ = true;
            partial_.clear();
            return frames;
        }
        if (nul == bytes.end()) break;
        if (!partial_.empty()) frames.push_back(std::move(partial_));
        partial_.clear();
        at = nul + 1;
    }
    return frames;
}

}  // namespace localserver
