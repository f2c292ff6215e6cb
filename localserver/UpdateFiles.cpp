/*
 * Turns decoded URL segments into the path of one regular file under a folder fixed at
 * construction. Serve first checks the text of the segments, then resolves the joined path on disk
 * and compares it with folder_. The answer carries the file's path, not its bytes.
 */
#include "localserver/UpdateFiles.h"

#include <algorithm>

namespace localserver {
namespace {

HttpAnswer NotFound() {
    return HttpAnswer{http::status::not_found, "text/plain; charset=utf-8", "not found", {}};
}

bool SafeSegment(const std::string& s) {
    // The explicit length 3 keeps the NUL in the set; without it the string would end before that
    // character.
    return !s.empty() && s != "." && s != ".." &&
           s.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

UpdateFiles::UpdateFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!folder.empty()) folder_ = std::filesystem::weakly_canonical(folder, ec);
    if (ec) folder_.clear();
}

HttpAnswer UpdateFiles::Serve(const std::vector<std::string>& segments) const {
    if (folder_.empty()) return NotFound();
    std::size_t at = 0;
    // The manifest's URL has a doubled slash before the platform folder.
    if (at < segments.size() && segments[at].empty()) ++at;
    if (at >= segments.size() || segments[at] != "android") return NotFound();
    ++at;
    if (at >= segments.size()) return NotFound();
    std::filesystem::path relative;
    for (; at < segments.size(); ++at) {
        if (!SafeSegment(segments[at]))
            return HttpAnswer{http::status::forbidden, "text/plain; charset=utf-8", "forbidden", {}};
        relative /= segments[at];
    }
    std::error_code ec;
    auto path = std::filesystem::weakly_canonical(folder_ / relative, ec);
    if (ec) return NotFound();
    // Compares whole path components, not characters: with folder /srv/up, the path /srv/upper/a
    // differs at "upper" and is refused. Both sides are canonical here, so a link leading out of
    // the folder shows its real target.
    auto [end, _] = std::mismatch(folder_.begin(), folder_.end(), path.begin(), path.end());
    if (end != folder_.end())
        return HttpAnswer{http::status::forbidden, "text/plain; charset=utf-8", "forbidden", {}};
    if (!std::filesystem::is_regular_file(path, ec)) return NotFound();
    HttpAnswer answer;
    answer.contentType =
        path.extension() == ".json" ? "application/json; charset=utf-8" : "application/octet-stream";
    answer.file = path;
    return answer;
}

}  // namespace localserver
