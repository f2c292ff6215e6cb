#pragma once
// The world path search written plainly: open and closed lists of nodes, membership by a linear
// scan, the open list sorted again (stably, by F descending) after every expansion and its last
// node expanded next. A node added or improved is moved to the end of the open list before that
// sort, so among equal F the one added or improved last is expanded first. The finder in
// world/grid must return exactly the same paths; this one is the yardstick of its tests and of
// velkor-bench.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "world/grid/UniAStar.h"

namespace reference {

struct AStarPos {
    int x{}, y{}, G{}, F{}, H{};
    std::shared_ptr<AStarPos> parent;
};
using Pos = std::shared_ptr<AStarPos>;

inline int ExistList(const AStarPos& p, const std::vector<Pos>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->x == p.x && list[i]->y == p.y) return static_cast<int>(i);
    return -1;
}

inline int Distance(const AStarPos& a, const AStarPos& b) {
    return static_cast<int>(
        std::sqrt(static_cast<double>((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y))));
}

inline std::vector<Pos> GetAroundPoint(const AStarPos& pos, const AStarPos& target) {
    const int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    std::vector<Pos> around;
    for (const auto& o : offsets) {
        auto p = std::make_shared<AStarPos>();
        p->x = pos.x + o[0];
        p->y = pos.y + o[1];
        around.push_back(p);
    }
    std::stable_sort(around.begin(), around.end(),
                     [&](const Pos& a, const Pos& b) { return Distance(*a, target) > Distance(*b, target); });
    return around;
}

inline std::optional<std::vector<scripts::Cell>> Find(scripts::Cell start, scripts::Cell end,
                                                      const scripts::ObstructTable& map) {
    if (start == end) return std::nullopt;
    auto at = [&](int x, int y) { return map.At(x, y); };
    AStarPos target;
    target.x = end.x + 50;
    target.y = 49 - end.y;
    if (!map.Inside(target.x, target.y) || at(target.x, target.y) == 0) return std::nullopt;
    auto first = std::make_shared<AStarPos>();
    first->x = start.x + 50;
    first->y = 49 - start.y;
    if (!map.Inside(first->x, first->y)) return std::nullopt;

    std::vector<Pos> open{first}, closed;
    Pos reached;
    while (!reached) {
        Pos current = open.back();
        open.pop_back();
        closed.push_back(current);
        for (const Pos& p : GetAroundPoint(*current, target)) {
            if (!map.Inside(p->x, p->y)) continue;
            if (at(p->x, p->y) == 0 || ExistList(*p, closed) >= 0) continue;
            if (at(p->x, current->y) == 0 || at(current->x, p->y) == 0) continue;
            const int g = current->G + ((current->x - p->x) * (current->y - p->y) == 0 ? 1 : 2);
            const int i = ExistList(*p, open);
            if (i < 0) {
                p->G = g;
                p->parent = current;
                p->H = std::abs(target.x - p->x) + std::abs(target.y - p->y);
                p->F = g + p->H;
                open.push_back(p);
            } else if (g < open[static_cast<std::size_t>(i)]->G) {
                Pos q = open[static_cast<std::size_t>(i)];
                q->parent = current;
                q->G = g;
                q->F = q->H + g;
                open.erase(open.begin() + i);
                open.push_back(q);
            }
        }
        if (open.empty()) return std::vector<scripts::Cell>{};
        std::stable_sort(open.begin(), open.end(), [](const Pos& a, const Pos& b) { return a->F > b->F; });
        if (const int i = ExistList(target, open); i >= 0) reached = open[static_cast<std::size_t>(i)];
    }
    std::vector<scripts::Cell> path;
    for (Pos n = reached; n && !(n->x == first->x && n->y == first->y); n = n->parent)
        path.insert(path.begin(), scripts::Cell{n->x - 50, 49 - n->y, 0});
    return path;
}

}  // namespace reference
