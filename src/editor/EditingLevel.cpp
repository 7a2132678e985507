#include "editor/EditingLevel.h"

#include "level/BreadthFirst.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace bw {

namespace {

std::int32_t OppositeDirection(std::int32_t direction) {
    switch (direction) {
    case MoveUp: return MoveDown;
    case MoveDown: return MoveUp;
    case MoveLeft: return MoveRight;
    case MoveRight: return MoveLeft;
    default: return 0;
    }
}

bool IsDirection(std::int32_t direction) { return OppositeDirection(direction) != 0; }

}  // namespace

std::size_t EditingLevel::Record::Bytes() const {
    return sizeof(Record) + areas.capacity() * sizeof(Area) + squares.capacity();
}

EditingLevel::EditingLevel(const StoredLevel& stored) : ActiveLevel(stored) {}

void EditingLevel::Reset() {
    ActiveLevel::Reset();
    undo_.clear();
    redo_.clear();
}

// ---- Undo and redo -------------------------------------------------------------------

void EditingLevel::SaveRecord(Record record, bool keepRedo) {
    record.areas.shrink_to_fit();
    record.squares.shrink_to_fit();
    undo_.push_back(std::move(record));
    if (!keepRedo) redo_.clear();
}

void EditingLevel::SaveUndoState(bool keepRedo) {
    Record record;
    record.kind = Record::Kind::Whole;
    record.width = GetWidth();
    record.height = GetHeight();
    record.squares = Squares();
    SaveRecord(std::move(record), keepRedo);
}

void EditingLevel::SaveAreas(std::vector<Area> areas, bool keepRedo) {
    Record record;
    record.kind = Record::Kind::Areas;
    std::size_t count = 0;
    for (const Area& area : areas) count += std::size_t(area.width) * area.height;
    record.squares.reserve(count);
    for (const Area& area : areas) {
        if (area.width == 0 || area.height == 0 || area.x + area.width > GetWidth() ||
            area.y + area.height > GetHeight())
            continue;
        record.areas.push_back(area);
        // Areas lie inside the grid, and each of their columns is one run of the squares.
        const std::vector<Square>& squares = Squares();
        for (int x = area.x; x < area.x + area.width; ++x) {
            const auto first = squares.begin() + std::ptrdiff_t(x) * GetHeight() + area.y;
            record.squares.insert(record.squares.end(), first, first + area.height);
        }
    }
    SaveRecord(std::move(record), keepRedo);
}

EditingLevel::Area EditingLevel::Span(int x1, int y1, int x2, int y2) const {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), int(GetWidth()) - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), int(GetHeight()) - 1);
    if (left > right || top > bottom) return {};
    return {std::uint8_t(left), std::uint8_t(top), std::uint8_t(right - left + 1),
            std::uint8_t(bottom - top + 1)};
}

EditingLevel::Record EditingLevel::Apply(Record record) {
    switch (record.kind) {
    case Record::Kind::Areas: {
        std::size_t i = 0;
        for (const Area& area : record.areas)
            for (int x = area.x; x < area.x + area.width; ++x)
                for (int y = area.y; y < area.y + area.height; ++y, ++i) {
                    const Square now = GetSquare(std::uint8_t(x), std::uint8_t(y));
                    SetSquare(std::uint8_t(x), std::uint8_t(y), record.squares[i]);
                    record.squares[i] = now;
                }
        return record;
    }
    case Record::Kind::Whole: {
        Record inverse;
        inverse.kind = Record::Kind::Whole;
        inverse.width = GetWidth();
        inverse.height = GetHeight();
        inverse.squares = Squares();
        SetSize(record.width, record.height);
        std::size_t i = 0;
        for (int x = 0; x < record.width; ++x)
            for (int y = 0; y < record.height; ++y, ++i)
                SetSquare(std::uint8_t(x), std::uint8_t(y), record.squares[i]);
        return inverse;
    }
    case Record::Kind::Rotate:
        Rotate(record.direction != 0);
        record.direction = record.direction != 0 ? 0 : 1;
        return record;
    case Record::Kind::Flip:
        Flip();
        return record;
    case Record::Kind::Scroll: {
        Record inverse;
        inverse.kind = Record::Kind::Scroll;
        inverse.direction = OppositeDirection(record.direction);
        inverse.squares = Scroll(record.direction, record.squares);
        return inverse;
    }
    }
    return record;
}

std::int32_t EditingLevel::Undo() {
    if (undo_.empty()) return 0;
    Record record = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(Apply(std::move(record)));
    return 0;
}

std::int32_t EditingLevel::Redo() {
    if (redo_.empty()) return 0;
    Record record = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(Apply(std::move(record)));
    return 0;
}

std::size_t EditingLevel::UndoMemoryBytes() const {
    // The stacks' unused capacity counts as whole records; each record adds what it
    // holds on the heap.
    std::size_t bytes = (undo_.capacity() - undo_.size() + redo_.capacity() - redo_.size()) *
                        sizeof(Record);
    for (const Record& record : undo_) bytes += record.Bytes();
    for (const Record& record : redo_) bytes += record.Bytes();
    return bytes;
}

// ---- The Mover in edit mode ------------------------------------------------------------

std::int32_t EditingLevel::DoMove(std::uint16_t step, bool /*keepRedo*/) {
    const std::int32_t direction = step & MoveDirectionMask;
    if (!IsDirection(direction)) return 0;
    std::uint8_t x = 0, y = 0;
    if (!FindMover(x, y)) {
        SaveAreas({});
        return 0;
    }
    const int dx = DirectionDx(direction), dy = DirectionDy(direction);
    SaveAreas({Span(x - dx, y - dy, x + dx, y + dy)});

    // Coordinates past the edge wrap to 255 and read as None.
    const std::uint8_t fx = std::uint8_t(x + dx), fy = std::uint8_t(y + dy);
    const std::uint8_t bx = std::uint8_t(x - dx), by = std::uint8_t(y - dy);
    auto shift = [this](std::uint8_t sx, std::uint8_t sy, int bits, bool left) {
        const Square code = GetSquare(sx, sy);
        SetSquare(sx, sy, Square(left ? code << bits : code >> bits));
    };

    std::int32_t result = 0;
    if (GetSquare(fx, fy) & FreeMask) {
        shift(x, y, 4, false);
        shift(fx, fy, 4, true);
        result = MoveDone | direction;
    }
    if ((GetSquare(bx, by) & ObjectMask) && (GetSquare(x, y) & FreeMask)) {
        shift(bx, by, 2, false);
        shift(x, y, 2, true);
        result |= MovePush;
    }
    // Only when he did not walk: the object still stands in front of him.
    if ((GetSquare(fx, fy) & ObjectMask) && (GetSquare(bx, by) & FreeMask)) {
        shift(x, y, 4, false);
        shift(bx, by, 4, true);
        result = MoveDone | OppositeDirection(direction);
    }
    return result;
}

// ---- Drawing -----------------------------------------------------------------------------

void EditingLevel::DrawSquare(std::uint8_t x, std::uint8_t y, Square item) {
    SaveAreas({Span(x, y, x, y)});
    SetSquare(x, y, item);
}

void EditingLevel::DrawFilledRectangle(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                                       std::uint8_t y2, Square item) {
    const Area area = Span(x1, y1, x2, y2);
    SaveAreas({area});
    for (int x = area.x; x < area.x + area.width; ++x)
        for (int y = area.y; y < area.y + area.height; ++y)
            SetSquare(std::uint8_t(x), std::uint8_t(y), item);
}

void EditingLevel::DrawRectangle(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                                 std::uint8_t y2, Square item) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    // Four disjoint strips: the full top and bottom rows, the columns between them.
    std::vector<Area> strips{Span(left, top, right, top)};
    if (bottom > top) strips.push_back(Span(left, bottom, right, bottom));
    if (bottom - top >= 2) {
        strips.push_back(Span(left, top + 1, left, bottom - 1));
        if (right > left) strips.push_back(Span(right, top + 1, right, bottom - 1));
    }
    SaveAreas(std::move(strips));
    for (int x = left; x <= right; ++x) {
        SetSquare(std::uint8_t(x), std::uint8_t(top), item);
        SetSquare(std::uint8_t(x), std::uint8_t(bottom), item);
    }
    for (int y = top; y <= bottom; ++y) {
        SetSquare(std::uint8_t(left), std::uint8_t(y), item);
        SetSquare(std::uint8_t(right), std::uint8_t(y), item);
    }
}

void EditingLevel::DrawLine(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                            Square item) {
    const int dx = int(x2) - x1, dy = int(y2) - y1;
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    const bool xMajor = std::abs(dx) > std::abs(dy);
    const int major = xMajor ? std::abs(dx) : std::abs(dy);
    const int minor = xMajor ? std::abs(dy) : std::abs(dx);

    std::vector<Area> points;
    points.reserve(std::size_t(major) + 1);
    int x = x1, y = y1, error = major / 2;
    for (int i = 0; i <= major; ++i) {
        points.push_back(Span(x, y, x, y));
        error += minor;
        if (error < major) {
            if (xMajor) x += sx; else y += sy;
        } else {
            x += sx;
            y += sy;
            error -= major;
        }
    }
    // A short steep line is held more cheaply as its bounding box than point by point.
    const Area box = Span(x1, y1, x2, y2);
    const std::size_t pointBytes = points.size() * (sizeof(Area) + 1);
    const std::size_t boxBytes = sizeof(Area) + std::size_t(box.width) * box.height;
    std::vector<Area> saved = pointBytes <= boxBytes ? points : std::vector<Area>{box};
    SaveAreas(std::move(saved));
    for (const Area& point : points)
        if (point.width) SetSquare(point.x, point.y, item);
}

void EditingLevel::FloodFill(std::uint8_t x, std::uint8_t y, Square item) {
    const int width = GetWidth(), height = GetHeight();
    if (x >= width || y >= height) {
        SaveAreas({});
        return;
    }
    const Square code = GetSquare(x, y);
    if (code == item) {
        SaveAreas({});
        return;
    }

    // The search runs over indices into a map with a one-square border, column by column:
    // the border and every square of another code are marked blocked beforehand, so a
    // neighbour is always an index and entering it is one test of the map.
    enum : std::uint8_t { Open = 0, Blocked = 1, Taken = 2 };
    const int stride = height + 2;
    std::vector<std::uint8_t> map(std::size_t(width + 2) * stride, Blocked);
    const std::vector<Square>& squares = Squares();
    for (int cx = 0; cx < width; ++cx) {
        const Square* column = &squares[std::size_t(cx) * height];
        std::uint8_t* marks = &map[std::size_t(cx + 1) * stride + 1];
        for (int cy = 0; cy < height; ++cy) marks[cy] = column[cy] == code ? Open : Blocked;
    }
    const std::int32_t offsets[4] = {-1, 1, -stride, stride};
    const std::int32_t start = (x + 1) * stride + (y + 1);
    map[std::size_t(start)] = Taken;
    std::vector<Reached<std::int32_t>> queue;
    queue.reserve(std::size_t(width) * height);
    BreadthFirst(
        queue, start,
        [&](std::int32_t from, int direction, std::int32_t& next) {
            next = from + offsets[direction];
            return true;
        },
        [&](std::int32_t next, std::int32_t) {
            if (map[std::size_t(next)] != Open) return false;
            map[std::size_t(next)] = Taken;
            return true;
        },
        NeverDone);

    // The area column by column as runs, unless a ragged area makes its bounding box
    // cheaper.
    std::vector<Area> runs;
    std::size_t runBytes = 0;
    int left = width, right = -1, top = height, bottom = -1;
    for (int cx = 0; cx < width; ++cx) {
        const std::uint8_t* marks = &map[std::size_t(cx + 1) * stride + 1];
        for (int cy = 0; cy < height;) {
            if (marks[cy] != Taken) {
                ++cy;
                continue;
            }
            const int first = cy;
            while (cy < height && marks[cy] == Taken) ++cy;
            runs.push_back({std::uint8_t(cx), std::uint8_t(first), 1, std::uint8_t(cy - first)});
            runBytes += sizeof(Area) + std::size_t(cy - first);
            left = std::min(left, cx);
            right = cx;
            top = std::min(top, first);
            bottom = std::max(bottom, cy - 1);
        }
    }
    const Area box = Span(left, top, right, bottom);
    const std::size_t boxBytes = sizeof(Area) + std::size_t(box.width) * box.height;
    if (runBytes <= boxBytes) SaveAreas(runs);
    else SaveAreas({box});
    for (const Area& run : runs)
        for (int cy = run.y; cy < run.y + run.height; ++cy) SetSquare(run.x, std::uint8_t(cy), item);
}

// ---- Transformations ---------------------------------------------------------------------

bool EditingLevel::ResizeLevel(int width, int height) {
    if (width < MinEditSize || width > MaxEditSize || height < MinEditSize ||
        height > MaxEditSize)
        return false;
    SaveUndoState(false);
    const Record& old = undo_.back();
    SetSize(std::uint8_t(width), std::uint8_t(height));
    const int keepWidth = std::min(width, int(old.width));
    const int keepHeight = std::min(height, int(old.height));
    for (int x = 0; x < keepWidth; ++x)
        for (int y = 0; y < keepHeight; ++y)
            SetSquare(std::uint8_t(x), std::uint8_t(y),
                      old.squares[std::size_t(x) * old.height + y]);
    return true;
}

void EditingLevel::Rotate(bool clockwise) {
    const int width = GetWidth(), height = GetHeight();
    const std::vector<Square> old = Squares();
    SetSize(std::uint8_t(height), std::uint8_t(width));
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const Square code = old[std::size_t(x) * height + y];
            if (clockwise) SetSquare(std::uint8_t(height - 1 - y), std::uint8_t(x), code);
            else SetSquare(std::uint8_t(y), std::uint8_t(width - 1 - x), code);
        }
}

void EditingLevel::RotateLevel() {
    Record record;
    record.kind = Record::Kind::Rotate;
    record.direction = 0;  // undone by a turn back
    SaveRecord(std::move(record), false);
    Rotate(true);
}

void EditingLevel::Flip() {
    const int width = GetWidth(), height = GetHeight();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height / 2; ++y) {
            const std::uint8_t ux = std::uint8_t(x), top = std::uint8_t(y);
            const std::uint8_t bottom = std::uint8_t(height - 1 - y);
            const Square code = GetSquare(ux, top);
            SetSquare(ux, top, GetSquare(ux, bottom));
            SetSquare(ux, bottom, code);
        }
}

void EditingLevel::FlipLevel() {
    Record record;
    record.kind = Record::Kind::Flip;
    SaveRecord(std::move(record), false);
    Flip();
}

std::vector<Square> EditingLevel::Scroll(std::int32_t direction,
                                         const std::vector<Square>& fill) {
    const int width = GetWidth(), height = GetHeight();
    auto get = [this](int x, int y) { return GetSquare(std::uint8_t(x), std::uint8_t(y)); };
    auto set = [this](int x, int y, Square code) {
        SetSquare(std::uint8_t(x), std::uint8_t(y), code);
    };
    auto filler = [&fill](int i) { return std::size_t(i) < fill.size() ? fill[i] : None; };
    std::vector<Square> lost;
    switch (direction) {
    case MoveUp:
        for (int x = 0; x < width; ++x) lost.push_back(get(x, 0));
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y + 1 < height; ++y) set(x, y, get(x, y + 1));
            set(x, height - 1, filler(x));
        }
        break;
    case MoveDown:
        for (int x = 0; x < width; ++x) lost.push_back(get(x, height - 1));
        for (int x = 0; x < width; ++x) {
            for (int y = height - 1; y > 0; --y) set(x, y, get(x, y - 1));
            set(x, 0, filler(x));
        }
        break;
    case MoveLeft:
        for (int y = 0; y < height; ++y) lost.push_back(get(0, y));
        for (int x = 0; x + 1 < width; ++x)
            for (int y = 0; y < height; ++y) set(x, y, get(x + 1, y));
        for (int y = 0; y < height; ++y) set(width - 1, y, filler(y));
        break;
    case MoveRight:
        for (int y = 0; y < height; ++y) lost.push_back(get(width - 1, y));
        for (int x = width - 1; x > 0; --x)
            for (int y = 0; y < height; ++y) set(x, y, get(x - 1, y));
        for (int y = 0; y < height; ++y) set(0, y, filler(y));
        break;
    default: break;
    }
    return lost;
}

void EditingLevel::ScrollLevel(std::int32_t direction) {
    if (!IsDirection(direction)) return;
    Record record;
    record.kind = Record::Kind::Scroll;
    record.direction = OppositeDirection(direction);
    record.squares = Scroll(direction, {});
    SaveRecord(std::move(record), false);
}

// ---- For the board controller --------------------------------------------------------------

Square EditingLevel::ApplyTool(int tool, Square item, std::uint8_t x1, std::uint8_t y1,
                               std::uint8_t x2, std::uint8_t y2) {
    switch (tool) {
    case ToolPencil: DrawSquare(x1, y1, item); break;
    case ToolDropper: return GetSquare(x1, y1);
    case ToolFill: FloodFill(x1, y1, item); break;
    case ToolLine: DrawLine(x1, y1, x2, y2, item); break;
    case ToolRectangle: DrawRectangle(x1, y1, x2, y2, item); break;
    case ToolFilledRectangle: DrawFilledRectangle(x1, y1, x2, y2, item); break;
    default: break;
    }
    return item;
}

bool EditingLevel::IsLevelModified() const {
    const StoredLevel* stored = GetStoredLevel();
    if (!stored) return true;
    return stored->GetWidth() != GetWidth() || stored->GetHeight() != GetHeight() ||
           stored->Squares() != Squares();
}

std::unique_ptr<StoredLevel> EditingLevel::MakeStoredLevel() const {
    auto level = std::make_unique<StoredLevel>(static_cast<const Level&>(*this));
    level->CopyIdentity(*this);
    return level;
}

}  // namespace bw
