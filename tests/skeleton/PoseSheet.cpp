// skeleton-pose-sheet RIG OUT.svg [--mirror] [--scale S] ANIMATION@SECONDS...
//
// Poses a rig at the given moments and writes one SVG with a figure per moment, side by side, each
// made of the part pictures (RIG's folder, NAME.svg) placed by the pose. An artist's preview:
// render it with any SVG renderer to look at the poses.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/skeleton/Skeleton.h"

namespace {

// Reads the rig and the list of moments, poses a new skeleton state for each moment and collects
// the figures as SVG text, which is written out at the end. Part pictures are pasted into the
// sheet as nested SVG, so PartSvg first rewrites them to live together in one document. The exit
// code is 2 for too few arguments and 1 for a rig, animation or output file that fails.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The picture's SVG without its XML declaration, its ids made unique to it.
std::string PartSvg(const std::string& folder, const std::string& name) {
    std::string text = ReadFile(folder + "/" + name + ".svg");
    // An empty file counts as missing too. The sheet is still drawn, just without this part.
    if (text.empty()) {
        std::cerr << "missing picture " << name << ".svg\n";
        return {};
    }
    // An XML declaration may stand only at the very start of a document, and this text lands in
    // the middle of one.
    text = std::regex_replace(text, std::regex(R"(<\?xml[^>]*\?>)"), "");
    // Two pictures may use the same id, and a reference would then find the wrong one. In picture
    // cape the id a becomes cape_a, and the next two lines change url(#a) and href="#a" to match.
    text = std::regex_replace(text, std::regex(R"(id="([^"]+)\")"), "id=\"" + name + "_$1\"");
    text = std::regex_replace(text, std::regex(R"(url\(#([^)]+)\))"), "url(#" + name + "_$1)");
    text = std::regex_replace(text, std::regex(R"(href="#([^"]+)\")"), "href=\"#" + name + "_$1\"");
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: skeleton-pose-sheet RIG OUT.svg [--mirror] [--scale S] ANIMATION@SECONDS...\n";
        return 2;
    }
    const std::string rigPath = argv[1];
    const std::string outPath = argv[2];
    const std::string folder = rigPath.substr(0, rigPath.find_last_of('/'));
    auto data = engine::SkeletonData::Parse(ReadFile(rigPath));
    if (!data) return 1;

    bool mirror = false;
    float scale = 1;
    std::vector<std::pair<std::string, float>> moments;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--mirror") {
            mirror = true;
        } else if (arg == "--scale" && i + 1 < argc) {
            scale = std::stof(argv[++i]);
        } else {
            auto at = arg.find('@');
            moments.emplace_back(arg.substr(0, at),
                                 at == std::string::npos ? 0.0f : std::stof(arg.substr(at + 1)));
        }
    }

    const float cellW = 300 * scale, cellH = 330 * scale;
    std::map<std::string, std::string> pictures;
    std::ostringstream body;
    for (size_t i = 0; i < moments.size(); ++i) {
        const auto& [anim, time] = moments[i];
        engine::SkeletonState state(data);
        // Nothing has been written yet, so an unknown animation leaves an existing sheet as it
        // was.
        if (!state.SetAnimation(anim, false)) return 1;
        // The animation does not loop, so a time past its end shows the last frame.
        state.Update(time);
        // The middle of the cell and the ground line: at scale 1 the second figure stands at 450,
        // 280.
        const float ox = cellW * (static_cast<float>(i) + 0.5f), oy = cellH - 50 * scale;
        body << fmt::format(R"(<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="#000" opacity="0.18"/>)", ox,
                            oy, 55 * scale, 9 * scale)
             << "\n";
        for (const auto& part : state.Pose()) {
            std::string name(part.picture);
            // Each picture is read and rewritten once, however many figures use it, so a missing
            // one is also reported once.
            if (!pictures.count(name)) pictures[name] = PartSvg(folder, name);
            // Skeleton space is y up; the sheet is y down.
            const float sx = mirror ? -scale : scale;
            // Negating b, d and ty turns y over, and the sign of sx mirrors x. At scale 2 the
            // first figure stands at 300, 560, so a part at 10, 100 lands at 320, 360, or at 280,
            // 360 when mirrored.
            const auto& m = part.transform;
            body << fmt::format(R"svg(<g opacity="{}" transform="matrix({} {} {} {} {} {})">)svg", part.alpha,
                                sx * m.a, -scale * m.b, sx * m.c, -scale * m.d, ox + sx * m.tx,
                                oy - scale * m.ty)
                 << pictures[name] << "</g>\n";
        }
        body << fmt::format(
            R"(<text x="{}" y="{}" font-family="LXGW WenKai" font-size="{}" fill="#63494C" text-anchor="middle">{} @ {:.2f}</text>)",
            ox, cellH - 16 * scale, 18 * scale, anim, time);
        body << "\n";
    }
    std::ofstream out(outPath);
    out << fmt::format(
               R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
               R"(width="{}" height="{}"><rect width="100%" height="100%" fill="#efe3c8"/>)",
               cellW * static_cast<float>(moments.size()), cellH)
        << "\n"
        << body.str() << "</svg>\n";
    return out ? 0 : 1;
}
