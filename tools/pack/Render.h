#pragma once

#include "tools/pack/Cache.h"
#include "tools/pack/Pack.h"
#include "tools/pack/Sources.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace pack {

// What one source becomes: bundle entries by suffix, and the pictures it names.
struct Product {
    Parts parts;
    std::vector<std::string> pictures;
    std::vector<PackError> errors;
    bool rendered = false;  // made anew by an outside tool
    bool reused = false;    // taken from the cache
};

// Turns sources into products. Pictures, sheets and scores are looked up in the cache by the hash
// of everything that goes into them, and rendered only when missing. Safe to call from several
// threads at once.
class Renderer {
public:
    Renderer(std::filesystem::path root, std::filesystem::path scratch, RenderCache& cache,
             std::filesystem::path soundFont, const std::set<std::string>& pictures);

    Product Make(const SourceItem& item);

private:
    Product Picture(const SourceItem& item, const std::string& bytes);
    Product Sheet(const SourceItem& item);
    Product Score(const SourceItem& item, const std::string& bytes);
    Product Template(const SourceItem& item, const std::string& bytes);
    Product Copy(const SourceItem& item, const std::string& bytes);
    Product Rig(const SourceItem& item, const std::string& bytes);

    // Renders an SVG file to PNG bytes; the error goes to `errors`.
    std::optional<std::string> RenderSvg(const std::filesystem::path& file, const std::string& bytes,
                                         std::vector<PackError>& errors);
    std::filesystem::path Scratch();

    std::filesystem::path root_;
    std::filesystem::path scratch_;
    RenderCache& cache_;
    std::filesystem::path soundFont_;
    const std::set<std::string>& pictures_;
};

}  // namespace pack
