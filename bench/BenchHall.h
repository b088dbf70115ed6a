#pragma once

// The grid benchmarks' hall: a square grid divided into rooms by walls with doors and scattered with pillars
// (the random generator gives the doors' places and the pillars).

#include <algorithm>
#include <random>
#include <vector>

namespace qem::bench {

/// The blocked squares of a `side` x `side` hall, row by row: rooms of 32 squares with one-square walls, a
/// door of 6 squares in every wall segment, and 2 x 2 pillars.
inline std::vector<char> makeHall(int side, std::mt19937& random)
{
    std::vector<char> blocked(std::size_t(side) * side, 0);
    const auto block = [&](int x, int z) {
        if (x >= 0 && x < side && z >= 0 && z < side)
            blocked[std::size_t(x) + std::size_t(z) * side] = 1;
    };
    const int room = 32;
    for (int line = room; line < side; line += room) {
        for (int segment = 0; segment < side; segment += room) {
            const int door = segment + 4 + int(random() % (room - 14));
            for (int i = segment; i < std::min(segment + room, side); ++i) {
                if (i >= door && i < door + 6)
                    continue;
                block(line, i);
                block(i, line);
            }
        }
    }
    for (int pillars = side * side / 130; pillars > 0; --pillars) {
        const int x = int(random() % side), z = int(random() % side);
        block(x, z), block(x + 1, z), block(x, z + 1), block(x + 1, z + 1);
    }
    return blocked;
}

} // namespace qem::bench
