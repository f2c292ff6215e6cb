#include "world/grid/UniAStar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

namespace scripts {

namespace {

// What one search knows of each table entry. A stamp older than the search's reads as untouched,
// so the arrays are cleared only when the table size changes.
struct Buffers {
    std::vector<std::uint32_t> stamp;
    std::vector<std::uint8_t> state;  // 1 open, 2 closed
    std::vector<int> g, h, parent;
    std::vector<std::uint32_t> seq;  // when the node was last added or improved
    std::uint32_t generation = 0;

    void Prepare(std::size_t size) {
        if (stamp.size() != size || generation == UINT32_MAX) {
            stamp.assign(size, 0);
            state.assign(size, 0);
            g.assign(size, 0);
            h.assign(size, 0);
            parent.assign(size, -1);
            seq.assign(size, 0);
            generation = 0;
        }
        ++generation;
    }
    bool Touched(int i) const { return stamp[static_cast<std::size_t>(i)] == generation; }
    std::uint8_t State(int i) const { return Touched(i) ? state[static_cast<std::size_t>(i)] : 0; }
};

struct OpenEntry {
    int f;
    std::uint32_t seq;
    int node;
};

// Least F on top; among equal F the later added or improved.
struct Later {
    bool operator()(const OpenEntry& a, const OpenEntry& b) const {
        if (a.f != b.f) return a.f > b.f;
        return a.seq < b.seq;
    }
};

// The eight neighbours in their fixed order: (x-1, y-1), (x, y-1), (x+1, y-1), (x+1, y),
// (x+1, y+1), (x, y+1), (x-1, y+1), (x-1, y).
constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

}  // namespace

std::optional<std::vector<Cell>> UniAStar::Find(Cell start, Cell end, const ObstructTable& map) {
    if (start == end) return std::nullopt;
    const int W = map.width, H = map.height;
    if (W <= 0 || H <= 0 || map.cells.size() != static_cast<std::size_t>(W) * static_cast<std::size_t>(H))
        return std::nullopt;
    const int ex = TableX(end.x), ey = TableY(end.y);
    const int sx = TableX(start.x), sy = TableY(start.y);
    if (!map.Inside(ex, ey) || map.At(ex, ey) == 0) return std::nullopt;
    if (!map.Inside(sx, sy)) return std::nullopt;

    thread_local Buffers b;
    b.Prepare(map.cells.size());
    auto index = [H](int tx, int ty) { return tx * H + ty; };
    auto touch = [&](int i) {
        auto u = static_cast<std::size_t>(i);
        if (b.stamp[u] != b.generation) {
            b.stamp[u] = b.generation;
            b.state[u] = 0;
        }
    };

    std::priority_queue<OpenEntry, std::vector<OpenEntry>, Later> open;
    std::uint32_t counter = 0;
    int openCount = 0;
    const int target = index(ex, ey);
    const int first = index(sx, sy);
    touch(first);
    b.state[static_cast<std::size_t>(first)] = 1;
    b.g[static_cast<std::size_t>(first)] = 0;
    b.h[static_cast<std::size_t>(first)] = 0;
    b.parent[static_cast<std::size_t>(first)] = -1;
    b.seq[static_cast<std::size_t>(first)] = counter;
    open.push({0, counter++, first});
    openCount = 1;

    bool found = false;
    while (!found) {
        // The open cell of least F; entries left behind by an improvement are passed over.
        OpenEntry top = open.top();
        open.pop();
        auto cu = static_cast<std::size_t>(top.node);
        if (b.state[cu] != 1 || b.seq[cu] != top.seq) continue;
        b.state[cu] = 2;
        --openCount;
        const int cx = top.node / H, cy = top.node % H;
        const int cg = b.g[cu];

        int order[8];
        int dist[8];
        for (int k = 0; k < 8; ++k) {
            const int dx = cx + kDx[k] - ex, dy = cy + kDy[k] - ey;
            dist[k] = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
            // Farthest first; equal distances keep the fixed order.
            int at = k;
            while (at > 0 && dist[order[at - 1]] < dist[k]) {
                order[at] = order[at - 1];
                --at;
            }
            order[at] = k;
        }
        for (int n = 0; n < 8; ++n) {
            const int k = order[n];
            const int px = cx + kDx[k], py = cy + kDy[k];
            if (!map.Inside(px, py)) continue;
            if (map.At(px, py) == 0) continue;
            const int p = index(px, py);
            const auto pu = static_cast<std::size_t>(p);
            if (b.State(p) == 2) continue;
            if (map.At(px, cy) == 0 || map.At(cx, py) == 0) continue;
            const int g = cg + ((cx - px) * (cy - py) == 0 ? 1 : 2);
            if (b.State(p) == 0) {
                touch(p);
                b.state[pu] = 1;
                b.g[pu] = g;
                b.h[pu] = std::abs(ex - px) + std::abs(ey - py);
                b.parent[pu] = top.node;
                b.seq[pu] = counter;
                open.push({g + b.h[pu], counter++, p});
                ++openCount;
            } else if (g < b.g[pu]) {
                b.g[pu] = g;
                b.parent[pu] = top.node;
                b.seq[pu] = counter;
                open.push({g + b.h[pu], counter++, p});
            }
        }
        if (openCount == 0) return std::vector<Cell>{};
        if (b.State(target) == 1) found = true;
    }

    std::vector<Cell> path;
    for (int i = target; i != first && i >= 0; i = b.parent[static_cast<std::size_t>(i)])
        path.push_back({MapX(i / H), MapY(i % H), 0});
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace scripts
