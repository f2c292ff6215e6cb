#pragma once
// The path finder of the world map: an eight-neighbour search over a walkability table.
//
// Costs, estimate and neighbour rules decide which path is walked, so they are fixed: a straight
// step costs 1 and a diagonal one 2; the estimate is the Manhattan distance to the target; a
// neighbour is tried only when it is walkable, inside the table and not yet expanded, and only
// when the cell beside it in the current row and the one in the current column are both walkable
// (no cutting of corners; a straight step therefore needs the current cell walkable too, so a
// figure standing on a blocked cell can only leave it diagonally). The neighbours of a cell are
// tried farthest from the target first (truncated Euclidean distance, the fixed order W-N ... W
// among equals). The search expands the open cell of least F = G + H, among equals the one added
// or improved last, and ends as soon as the target is added to the open set.
//
// Table coordinates: tx = x + 50, ty = 49 - y for a map cell (x, y), so map rows 49 to -50 are
// table rows 0 to 99 and both ends of the map can be reached. Main thread only; each search uses
// buffers of its own thread and keeps nothing else.

#include <cstdint>
#include <optional>
#include <vector>

namespace scripts {

// A cell of the world grid: x grows to the east, y to the north; z is always 0.
struct Cell {
    int x{};
    int y{};
    int z{};
    bool operator==(const Cell&) const = default;
};

// A walkability table of W x H entries: 1 walkable, 0 blocked; entry (tx, ty) at tx * H + ty.
struct ObstructTable {
    int width{100};
    int height{100};
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(std::size_t{100} * 100, 1);

    bool Inside(int tx, int ty) const { return tx >= 0 && ty >= 0 && tx < width && ty < height; }
    std::uint8_t At(int tx, int ty) const { return cells[Index(tx, ty)]; }
    std::uint8_t& At(int tx, int ty) { return cells[Index(tx, ty)]; }
    std::size_t Index(int tx, int ty) const {
        return static_cast<std::size_t>(tx) * static_cast<std::size_t>(height) + static_cast<std::size_t>(ty);
    }
};

class UniAStar {
public:
    // The cells from `start` to `end`, without the start and with the end. Null when there is
    // nothing to walk (start equals end), when the end is blocked or outside the table, or when
    // the start lies outside the table; an empty list when the end cannot be reached.
    static std::optional<std::vector<Cell>> Find(Cell start, Cell end, const ObstructTable& map);

    // Table coordinates of a map cell, and back.
    static int TableX(int x) { return x + 50; }
    static int TableY(int y) { return 49 - y; }
    static int MapX(int tx) { return tx - 50; }
    static int MapY(int ty) { return 49 - ty; }
};

}  // namespace scripts
