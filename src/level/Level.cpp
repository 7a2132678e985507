#include "level/Level.h"

#include "level/BreadthFirst.h"

#include <algorithm>
#include <zlib.h>

namespace bw {

char SquareToChar(Square code) {
    switch (code) {
    case Wall: return '#';
    case Store: return '.';
    case Object: return '$';
    case ObjectStore: return '*';
    case Mover: return '@';
    case MoverStore: return '+';
    default: return ' ';
    }
}

Square CharToSquare(char c) {
    switch (c) {
    case '#': return Wall;
    case ' ':
    case '-':
    case '_': return Ground;
    case '.': return Store;
    case '$': return Object;
    case '*': return ObjectStore;
    case '@': return Mover;
    case '+': return MoverStore;
    default: return None;
    }
}

namespace {
bool IsBoardChar(char c) {
    switch (c) {
    case '#': case ' ': case '.': case '$': case '*': case '@': case '+': case '_': case '-':
        return true;
    default:
        return false;
    }
}
}  // namespace

bool IsBoardLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '-' || line[i] == '_')) ++i;
    if (i == line.size() || line[i] != '#') return false;
    for (; i < line.size(); ++i)
        if (!IsBoardChar(line[i])) return false;
    return true;
}

void Level::SetSize(std::uint8_t width, std::uint8_t height) {
    width_ = width;
    height_ = height;
    grid_.assign(std::size_t(width) * height, None);
}

bool Level::FindMover(std::uint8_t& x, std::uint8_t& y) const {
    // The last match in column-major order wins, so scan backwards and stop at the first.
    for (std::size_t i = grid_.size(); i-- > 0;) {
        if (grid_[i] & MoverMask) {
            x = std::uint8_t(i / height_);
            y = std::uint8_t(i % height_);
            return true;
        }
    }
    return false;
}

int Level::CountObjects() const {
    return int(std::count_if(grid_.begin(), grid_.end(),
                             [](Square s) { return s == Object || s == ObjectStore; }));
}

int Level::CountStores() const {
    return int(std::count_if(grid_.begin(), grid_.end(), [](Square s) {
        return s == Store || s == ObjectStore || s == MoverStore;
    }));
}

int Level::CountObjectsOnStores() const {
    return int(std::count(grid_.begin(), grid_.end(), ObjectStore));
}

bool Level::IsSolved() const {
    return std::find(grid_.begin(), grid_.end(), Object) == grid_.end();
}

std::uint32_t Level::BoardChecksum() const {
    uLong crc = crc32(0L, Z_NULL, 0);
    if (!grid_.empty()) crc = crc32(crc, grid_.data(), uInt(grid_.size()));
    return std::uint32_t(crc);
}

int Level::WallJoin(std::uint8_t x, std::uint8_t y) const {
    const bool u = GetSquare(x, std::uint8_t(y - 1)) == Wall;
    const bool d = GetSquare(x, std::uint8_t(y + 1)) == Wall;
    const bool l = GetSquare(std::uint8_t(x - 1), y) == Wall;
    const bool r = GetSquare(std::uint8_t(x + 1), y) == Wall;
    // Indexed by the bits U=8, D=4, L=2, R=1.
    static constexpr int kJoin[16] = {
        1,   // none
        5,   // R
        4,   // L
        11,  // L R
        3,   // D
        10,  // D R
        9,   // D L
        15,  // D L R
        2,   // U
        8,   // U R
        7,   // U L
        14,  // U L R
        6,   // U D
        13,  // U D R
        12,  // U D L
        16,  // U D L R
    };
    return kJoin[(u ? 8 : 0) | (d ? 4 : 0) | (l ? 2 : 0) | (r ? 1 : 0)];
}

std::vector<int> Level::FloodFillFrom(std::uint8_t x, std::uint8_t y, Square blockMask) const {
    const int w = width_, h = height_;
    std::vector<int> dist(std::size_t(w) * h, -1);
    if (x >= w || y >= h) return dist;
    dist[std::size_t(x) * h + y] = 0;
    std::vector<Reached<BoardCell>> queue;
    queue.reserve(dist.size());
    BreadthFirst(
        queue, BoardCell{x, y}, BoardNeighbours(w, h),
        [&](BoardCell cell, std::int32_t distance) {
            const std::size_t j = std::size_t(cell.x) * h + cell.y;
            if (dist[j] >= 0 || (grid_[j] & blockMask)) return false;
            dist[j] = distance;
            return true;
        },
        NeverDone);
    return dist;
}

void Level::MarkOutside() {
    std::uint8_t mx, my;
    if (!FindMover(mx, my)) return;
    const std::vector<int> dist = FloodFillFrom(mx, my, WallMask);
    for (std::size_t i = 0; i < grid_.size(); ++i)
        if (grid_[i] == Ground && dist[i] < 0) grid_[i] = None;
}

void Level::RebuildWalls() {
    std::uint8_t mx, my;
    if (!FindMover(mx, my)) return;
    const std::vector<int> dist = FloodFillFrom(mx, my, WallMask);
    for (std::size_t i = 0; i < grid_.size(); ++i)
        if (dist[i] < 0) grid_[i] = None;
    std::vector<std::size_t> ring;
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            if (GetSquare(std::uint8_t(x), std::uint8_t(y)) != None) continue;
            bool nearSquare = false;
            for (int dx = -1; dx <= 1 && !nearSquare; ++dx)
                for (int dy = -1; dy <= 1 && !nearSquare; ++dy)
                    if ((dx || dy) &&
                        GetSquare(std::uint8_t(x + dx), std::uint8_t(y + dy)) != None)
                        nearSquare = true;
            if (nearSquare) ring.push_back(std::size_t(x) * height_ + y);
        }
    }
    for (std::size_t i : ring) grid_[i] = Wall;
}

bool Level::SetBoardFromLines(std::span<const std::string_view> lines) {
    if (lines.size() > std::size_t(MaxBoardSize)) return false;
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, line.size());
    if (longest > std::size_t(MaxBoardSize)) return false;
    SetSize(std::uint8_t(longest), std::uint8_t(lines.size()));
    for (std::size_t y = 0; y < lines.size(); ++y)
        for (std::size_t x = 0; x < lines[y].size(); ++x)
            grid_[x * height_ + y] = CharToSquare(lines[y][x]);
    MarkOutside();
    return true;
}

bool Level::ParseBoardLines(std::span<const std::string_view> lines) {
    if (lines.size() < 3) return false;
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, line.size());
    if (longest < 3) return false;
    return SetBoardFromLines(lines);
}

bool Level::ParseBoardLines(const std::vector<std::string>& lines) {
    std::vector<std::string_view> views(lines.begin(), lines.end());
    return ParseBoardLines(std::span<const std::string_view>(views));
}

std::vector<std::string> Level::BoardRows() const {
    std::vector<std::string> rows(height_);
    for (int y = 0; y < height_; ++y) {
        int end = width_;
        while (end > 0 && GetSquare(std::uint8_t(end - 1), std::uint8_t(y)) == None) --end;
        std::string& row = rows[y];
        row.reserve(end);
        for (int x = 0; x < end; ++x) row += SquareToChar(GetSquare(std::uint8_t(x), std::uint8_t(y)));
    }
    return rows;
}

void Level::AppendBoardText(std::string& out) const {
    for (const std::string& row : BoardRows()) {
        out += row;
        out += '\n';
    }
}

}  // namespace bw
