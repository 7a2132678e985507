#include "positions/PositionImport.h"

#include "level/LevelPack.h"
#include "level/LevelSetFormats.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Lines.h"
#include "positions/PositionStore.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <fstream>
#include <istream>
#include <unordered_map>
#include <utility>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace bw {

namespace {

constexpr std::size_t CollectionMagicField = 28;
constexpr std::size_t MovieMagicField = 16;
constexpr std::size_t MoveWordChunk = 4096;

bool ReadExactly(std::istream& in, char* buffer, std::size_t size) {
    in.read(buffer, std::streamsize(size));
    return std::size_t(in.gcount()) == size;
}

bool Skip(std::istream& in, std::size_t size) {
    char buffer[16];
    while (size > 0) {
        const std::size_t n = std::min(size, sizeof buffer);
        if (!ReadExactly(in, buffer, n)) return false;
        size -= n;
    }
    return true;
}

bool ReadInt32(std::istream& in, std::int32_t& value) {
    unsigned char b[4];
    if (!ReadExactly(in, reinterpret_cast<char*>(b), 4)) return false;
    value = std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                         std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    return true;
}

bool ReadMagic(std::istream& in, std::size_t fieldSize, std::string_view magic) {
    std::array<char, 32> field{};
    if (!ReadExactly(in, field.data(), fieldSize)) return false;
    const std::string_view text(field.data(), fieldSize);
    return text.substr(0, text.find('\0')) == magic;
}

std::int32_t MoveWordDirection(std::uint16_t word) {
    switch (word >> 12) {
    case 0: return MoveUp;
    case 2: return MoveRight;
    case 4: return MoveDown;
    case 6: return MoveLeft;
    default: return 0;
    }
}

// Plays the movie's words; false when the stream ends first.
bool PlayMoveWords(std::istream& in, std::int32_t count, PlayingLevel& level) {
    std::array<unsigned char, MoveWordChunk * 2> buffer;
    // Read in chunks: a damaged count must not make us allocate for it.
    for (std::size_t left = std::size_t(count); left > 0;) {
        const std::size_t words = std::min(left, MoveWordChunk);
        if (!ReadExactly(in, reinterpret_cast<char*>(buffer.data()), words * 2)) return false;
        for (std::size_t i = 0; i < words; ++i) {
            const auto word = std::uint16_t(buffer[2 * i] | buffer[2 * i + 1] << 8);
            if (const std::int32_t direction = MoveWordDirection(word))
                level.DoMove(std::uint16_t(direction), false);
        }
        left -= words;
    }
    return true;
}

bool IsMoveLine(std::string_view line) {
    return !line.empty() && line.find_first_not_of(MoveLetters) == std::string_view::npos;
}

bool HasStep(std::string_view text) {
    return text.find_first_of("udlrUDLR") != std::string_view::npos;
}

// Every line. A file cut short between the CR and the LF of its last line (a crash while
// it was written) still gives that line without the CR.
template <typename F>
void ForEachTextLine(std::string_view bytes, F&& f) {
    ForEachLine(bytes, [&](const TextLine& line) {
        std::string_view text = line.text;
        if (!line.ended && !text.empty() && text.back() == '\r') text.remove_suffix(1);
        f(text);
    });
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

ImportOutcome AppendImported(const std::string& generalPath,
                             const std::vector<PositionData>& records, ImportResult result) {
    ImportOutcome outcome;
    outcome.result = result;
    if (AppendPositions(generalPath, records, false, &outcome.added) == StoreResult::Failed)
        outcome.result = ImportNotWritten;
    return outcome;
}

// ---- Matching text solutions --------------------------------------------------------
//
// Most texts of a file solve no level, and proving that is where the time goes. So each
// text is turned once into the steps it makes on a board with one Mover (a digit repeats
// the next letter; the steps after the last "*" are undone again, so they do not count),
// and each level once into a board with a ring of None around it, the Mover kept apart,
// and for each square the fewest pushes that could bring an object from there to a store
// (walls only; other objects can only make it more). A replay stops as soon as it cannot
// end solved: the objects need more pushes than steps are left, an object was pushed
// where no store can be reached, or a push closed a 2 by 2 block of walls and objects
// with an object off its store in it, none of which can ever move again. A blocked step
// is no step, so a text that runs into a wall may still solve the level: that alone
// stops nothing.

// Play the text from the level's start as the engine does; the record when it solves.
bool PlayedTextSolves(const StoredLevel& stored, std::string_view text, bool steps,
                      PositionData* record) {
    // A text without a step leaves every board at its start.
    if (!steps && !stored.IsSolved()) return false;
    PlayingLevel level(stored);
    if (steps) level.PlayMoveString(text);
    if (!level.IsSolved()) return false;
    if (record) *record = MakePositionData(level, std::string(TextSolutionRecordName));
    return true;
}

constexpr std::uint8_t Unreachable = 255;  // in the push map: no store can be reached
constexpr std::uint8_t MostPushes = 254;   // farther squares count this much, still a bound
constexpr std::uint32_t NoLevel = 0xFFFFFFFF;

enum class LevelPlan : std::uint8_t {
    Replay,   // one Mover and the usual codes: replayed on the quick board
    Never,    // no text solves it: more objects than stores, or one that cannot reach a store
    AtStart,  // no Mover, so nothing moves: solved by every text or by none
    Engine,   // several Movers or unusual codes: played by the engine
};

struct QuickLevel {
    const StoredLevel* stored = nullptr;
    LevelPlan plan = LevelPlan::Never;
    bool solvedAtStart = false;
    std::size_t first = 0;   // of its squares in the index
    std::size_t stride = 0;  // height + 2: column by column, like the level's own grid
    std::size_t mover = 0;
    std::uint64_t pushes = 0;  // the sum of the push map under its objects
};

bool UsualCode(Square s) {
    switch (s) {
    case None: case Ground: case Store: case Object: case ObjectStore: case Mover:
    case MoverStore: case Wall: return true;
    default: return false;
    }
}

class LevelIndex {
public:
    explicit LevelIndex(const LevelSet& set) {
        levels_.resize(set.GetCount());
        for (std::uint16_t n = 0; n < set.GetCount(); ++n) Add(levels_[n], set.GetLevel(n));
    }

    const std::vector<QuickLevel>& Levels() const { return levels_; }
    const Square* SquaresOf(const QuickLevel& level) const { return squares_.data() + level.first; }
    const std::uint8_t* PushesOf(const QuickLevel& level) const {
        return pushes_.data() + level.first;
    }

private:
    void Add(QuickLevel& quick, const StoredLevel* stored) {
        quick.stored = stored;
        if (!stored) return;
        quick.solvedAtStart = stored->IsSolved();
        int movers = 0;
        bool usual = true;
        for (Square s : stored->Squares()) {
            if (s & MoverMask) ++movers;
            usual = usual && UsualCode(s);
        }
        if (movers == 0) {
            quick.plan = LevelPlan::AtStart;
            return;
        }
        if (movers > 1 || !usual) {
            quick.plan = LevelPlan::Engine;
            return;
        }
        const std::size_t w = stored->GetWidth(), h = stored->GetHeight();
        quick.stride = h + 2;
        quick.first = squares_.size();
        squares_.resize(quick.first + (w + 2) * quick.stride, None);
        pushes_.resize(squares_.size(), Unreachable);
        Square* grid = squares_.data() + quick.first;
        std::size_t objects = 0, stores = 0;
        for (std::size_t x = 0; x < w; ++x)
            for (std::size_t y = 0; y < h; ++y) {
                Square s = stored->GetSquare(std::uint8_t(x), std::uint8_t(y));
                const std::size_t i = (x + 1) * quick.stride + y + 1;
                if (s & MoverMask) {
                    quick.mover = i;
                    s = Square(s >> 4);
                }
                grid[i] = s;
                if (s & ObjectMask) ++objects;
                if (s == Store || s == ObjectStore) ++stores;
            }
        FillPushes(quick);
        const std::uint8_t* map = pushes_.data() + quick.first;
        bool reachable = true;
        for (std::size_t i = 0; i < squares_.size() - quick.first; ++i)
            if (grid[i] == Object) {
                reachable = reachable && map[i] != Unreachable;
                quick.pushes += map[i];
            }
        quick.plan = objects <= stores && reachable ? LevelPlan::Replay : LevelPlan::Never;
    }

    // Backwards from the stores: an object reaches t from t - d when t - d and t - 2d are
    // no walls (the Mover stands on t - 2d).
    void FillPushes(const QuickLevel& quick) {
        const Square* grid = squares_.data() + quick.first;
        std::uint8_t* map = pushes_.data() + quick.first;
        const std::size_t count = squares_.size() - quick.first;
        const std::ptrdiff_t stride = std::ptrdiff_t(quick.stride);
        const std::ptrdiff_t offsets[4] = {-1, -stride, stride, 1};
        auto open = [&](std::ptrdiff_t i) { return (grid[i] & (FreeMask | ObjectMask)) != 0; };
        queue_.clear();
        for (std::size_t i = 0; i < count; ++i)
            if (grid[i] & (Store | ObjectStore)) {
                map[i] = 0;
                queue_.push_back(std::uint32_t(i));
            }
        for (std::size_t q = 0; q < queue_.size(); ++q) {
            const std::ptrdiff_t t = queue_[q];
            const auto next = std::uint8_t(std::min<int>(map[t] + 1, MostPushes));
            for (std::ptrdiff_t d : offsets) {
                const std::ptrdiff_t from = t - d;
                if (!open(from) || !open(from - d) || map[from] != Unreachable) continue;
                map[from] = next;
                queue_.push_back(std::uint32_t(from));
            }
        }
    }

    std::vector<QuickLevel> levels_;
    std::vector<Square> squares_;
    std::vector<std::uint8_t> pushes_;
    std::vector<std::uint32_t> queue_;
};

// Whether the object just pushed onto b closed a 2 by 2 block of walls and objects that
// holds an object off its store. (The Mover is not on the quick board.)
bool ClosesFrozenBlock(const Square* grid, std::size_t b, std::size_t stride) {
    const std::size_t corners[4] = {b - stride - 1, b - stride, b - 1, b};
    for (std::size_t c : corners) {
        const Square s[4] = {grid[c], grid[c + 1], grid[c + stride], grid[c + stride + 1]};
        if (((s[0] | s[1] | s[2] | s[3]) & FreeMask) == 0 &&
            (s[0] == Object || s[1] == Object || s[2] == Object || s[3] == Object))
            return true;
    }
    return false;
}

// One text on one level of the Replay plan, on a copy of its board that is as it was
// again afterwards.
bool QuickSolves(const QuickLevel& level, Square* grid, const std::uint8_t* map,
                 const std::uint8_t* steps, std::size_t count,
                 std::vector<std::pair<std::size_t, Square>>& changed) {
    if (level.pushes > count) return false;
    const std::ptrdiff_t stride = std::ptrdiff_t(level.stride);
    const std::ptrdiff_t offsets[4] = {-1, -stride, stride, 1};
    const auto total = std::int64_t(count);
    std::int64_t pushes = std::int64_t(level.pushes);
    std::int64_t last = total - pushes;  // the steps from here on must cover the pushes
    std::size_t mover = level.mover;
    bool stuck = false;
    changed.clear();
    for (std::int64_t i = 0; i < total && i <= last; ++i) {
        const std::size_t a = std::size_t(std::ptrdiff_t(mover) + offsets[steps[i]]);
        const Square sa = grid[a];
        if (sa & ObjectMask) [[unlikely]] {
            const std::size_t b = 2 * a - mover;
            const Square sb = grid[b];
            if (!(sb & FreeMask)) continue;
            changed.emplace_back(a, sa);
            changed.emplace_back(b, sb);
            grid[a] = Square(sa >> 2);
            grid[b] = Square(sb << 2);
            if (map[b] == Unreachable || ClosesFrozenBlock(grid, b, level.stride)) {
                stuck = true;
                break;
            }
            // A push takes an object at most one push nearer.
            pushes += std::int64_t(map[b]) - std::int64_t(map[a]);
            last = total - pushes;
            mover = a;
            continue;
        }
        // Ground or store: a step; anything else: blocked, no step.
        mover = (sa & FreeMask) ? a : mover;
    }
    const bool solved = !stuck && pushes == 0;
    for (auto it = changed.rbegin(); it != changed.rend(); ++it) grid[it->first] = it->second;
    return solved;
}

// The texts of one file, each matched once however often it occurs.
class TextMatcher {
public:
    explicit TextMatcher(const LevelSet& set) : set_(set), index_(set) {}

    // The text's number; a text not seen before waits for the next Match.
    std::uint32_t Add(std::string_view text) {
        if (const auto it = known_.find(text); it != known_.end()) return it->second;
        Text entry;
        entry.text = text;
        entry.steps = HasStep(text);
        entry.first = steps_.size();
        std::size_t mark = std::string_view::npos;
        int repeat = 1;
        for (char c : text) {
            std::uint8_t direction = 0;
            switch (c) {
            case 'u': case 'U': direction = 0; break;
            case 'l': case 'L': direction = 1; break;
            case 'r': case 'R': direction = 2; break;
            case 'd': case 'D': direction = 3; break;
            case '*': mark = steps_.size(); continue;
            default:
                if (c >= '0' && c <= '9') repeat = c - '0';
                continue;
            }
            steps_.insert(steps_.end(), std::size_t(repeat), direction);
            repeat = 1;
        }
        if (mark != std::string_view::npos) steps_.resize(mark);
        entry.count = steps_.size() - entry.first;
        const auto number = std::uint32_t(texts_.size());
        texts_.push_back(entry);
        known_.emplace(text, number);
        waiting_.push_back(number);
        return number;
    }

    // A text made here (a block of lines); kept as long as the matcher.
    std::uint32_t AddCopy(const std::string& text) {
        if (const auto it = known_.find(text); it != known_.end()) return it->second;
        owned_.push_back(text);
        return Add(owned_.back());
    }

    // Finds the first level of each waiting text. tick(levels done, levels) is asked now
    // and then whether to go on; false when it said no before the end. The levels are
    // shared out in blocks among worker threads and this one, which alone calls tick; a
    // text keeps the lowest level any of them finds.
    template <typename Tick>
    bool Match(Tick&& tick) {
        std::vector<std::uint32_t> active;
        active.swap(waiting_);
        const std::size_t levels = index_.Levels().size();
        if (active.empty() || levels == 0) return true;
        std::vector<std::atomic<std::uint32_t>> first(active.size());
        for (auto& level : first) level.store(NoLevel, std::memory_order_relaxed);
        std::atomic<std::size_t> nextBlock{0}, blocksDone{0};
        std::atomic<bool> stop{false};
        const std::size_t blocks = (levels + BlockLevels - 1) / BlockLevels;
        auto work = [&](bool ticking) {
            Worker worker;
            for (;;) {
                if (stop.load(std::memory_order_relaxed)) return;
                const std::size_t block = nextBlock.fetch_add(1);
                if (block >= blocks) return;
                const std::size_t end = std::min(levels, (block + 1) * BlockLevels);
                for (std::size_t n = block * BlockLevels; n < end; ++n)
                    MatchOn(std::uint32_t(n), active, first, worker);
                const std::size_t done = blocksDone.fetch_add(1) + 1;
                // The end of the last block is for the caller to report.
                if (ticking && done < blocks && !tick(done * BlockLevels, levels)) {
                    stop.store(true);
                    return;
                }
            }
        };
        std::vector<std::thread> helpers;
        const std::size_t threads = std::min<std::size_t>(
            blocks, std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, MaxThreads));
        try {
            for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work, false);
        } catch (const std::system_error&) {
            // Fewer threads, or this one alone, do the same work.
        }
        work(true);
        for (std::thread& helper : helpers) helper.join();
        if (stop.load()) return false;
        for (std::size_t j = 0; j < active.size(); ++j)
            texts_[active[j]].level = first[j].load(std::memory_order_relaxed);
        return true;
    }

    bool Solves(std::uint32_t number) const { return texts_[number].level != NoLevel; }

    // The record of a text that solves a level.
    PositionData Record(std::uint32_t number) const {
        const Text& text = texts_[number];
        PositionData record;
        // The quick replay and the engine agree; should they ever not, the engine counts.
        if (!PlayedTextSolves(*index_.Levels()[text.level].stored, text.text, text.steps, &record))
            (void)MatchSolution(set_, text.text, record);
        return record;
    }

private:
    static constexpr std::size_t BlockLevels = 64;
    static constexpr std::size_t MaxThreads = 64;

    // What one thread replays on.
    struct Worker {
        std::vector<Square> board;
        std::vector<std::pair<std::size_t, Square>> changed;
    };

    // Tries every text that has not found an earlier level on level n.
    void MatchOn(std::uint32_t n, const std::vector<std::uint32_t>& active,
                 std::vector<std::atomic<std::uint32_t>>& first, Worker& worker) const {
        const QuickLevel& level = index_.Levels()[n];
        if (level.plan == LevelPlan::Never) return;
        if (level.plan == LevelPlan::AtStart && !level.solvedAtStart) return;
        const std::uint8_t* map = nullptr;
        if (level.plan == LevelPlan::Replay) {
            const Square* board = index_.SquaresOf(level);
            worker.board.assign(board, board + level.stride * (level.stored->GetWidth() + 2u));
            map = index_.PushesOf(level);
        }
        for (std::size_t j = 0; j < active.size(); ++j) {
            if (first[j].load(std::memory_order_relaxed) < n) continue;
            const Text& text = texts_[active[j]];
            bool solves = true;  // a level without a Mover that comes this far is solved
            if (level.plan == LevelPlan::Replay)
                solves = QuickSolves(level, worker.board.data(), map, steps_.data() + text.first,
                                     text.count, worker.changed);
            else if (level.plan == LevelPlan::Engine)
                solves = PlayedTextSolves(*level.stored, text.text, text.steps, nullptr);
            if (!solves) continue;
            std::uint32_t known = first[j].load(std::memory_order_relaxed);
            while (n < known && !first[j].compare_exchange_weak(known, n)) {
            }
        }
    }

    struct Text {
        std::string_view text;
        bool steps = false;
        std::size_t first = 0;  // of its steps
        std::size_t count = 0;
        std::uint32_t level = NoLevel;
    };

    const LevelSet& set_;
    LevelIndex index_;
    std::vector<Text> texts_;
    std::unordered_map<std::string_view, std::uint32_t> known_;
    std::deque<std::string> owned_;
    std::vector<std::uint8_t> steps_;  // of all texts, one after the other
    std::vector<std::uint32_t> waiting_;
};

// The lines of one round of matching: enough to keep the levels' squares in use for a
// while, few enough that a cancel loses little.
constexpr std::size_t RoundBytes = 256 * 1024;

// The next line as ForEachTextLine gives it.
bool NextTextLine(LineReader& reader, std::string_view& text, std::size_t& next) {
    TextLine line;
    if (!reader.Next(line)) return false;
    text = line.text;
    if (!line.ended && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    next = line.next;
    return true;
}

}  // namespace

ImportResult ReadMovies(std::istream& in, const std::function<void(PositionData&&)>& onMovie) {
    if (!ReadMagic(in, CollectionMagicField, MovieCollectionMagic)) return ImportDamaged;
    std::int32_t movies = 0;
    if (!Skip(in, 4) || !ReadInt32(in, movies) || !Skip(in, 12)) return ImportDamaged;
    for (std::int32_t m = 0; m < movies; ++m) {
        if (!ReadMagic(in, MovieMagicField, MovieMagic)) return ImportDamaged;
        std::int32_t words = 0;
        if (!Skip(in, 12) || !ReadInt32(in, words) || !Skip(in, 8)) return ImportDamaged;
        if (words < 0) return ImportDamaged;
        StoredLevel start;
        const LoadResult startResult = ReadLevelFileRecord(start, in);
        if (startResult != LoadOk && startResult != LoadTooNew)
            return ImportDamaged;
        StoredLevel unused;
        const LoadResult unusedResult = ReadLevelFileRecord(unused, in);
        if (unusedResult != LoadOk && unusedResult != LoadTooNew)
            return ImportDamaged;
        PlayingLevel level(start);
        if (!PlayMoveWords(in, words, level)) return ImportDamaged;
        const bool complete = Skip(in, 4);
        // An empty board is what bytes without a record magic give: nothing to save.
        if (startResult == LoadOk && start.GetWidth() > 0 && start.GetHeight() > 0)
            onMovie(MakePositionData(level, std::string(MovieRecordName)));
        if (!complete) return ImportDamaged;
    }
    return ImportOk;
}

ImportOutcome ImportMovies(const std::string& path, const std::string& generalPath) {
    std::ifstream in;
    // A pipe would hold the open; a device might never end.
    if (IsRegularFile(path)) in.open(path, std::ios::binary);
    if (!in.is_open()) return {ImportCannotOpen, 0};
    std::vector<PositionData> records;
    const ImportResult result = ReadMovies(in, [&](PositionData&& record) {
        records.push_back(std::move(record));
    });
    return AppendImported(generalPath, records, result);
}

ImportOutcome ImportPositionFile(const std::string& path, const std::string& generalPath) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return {ImportCannotOpen, 0};
    std::string lines;
    lines.reserve(bytes.size() + bytes.size() / 32 + 2);
    std::size_t count = 0;
    ForEachTextLine(bytes, [&](std::string_view line) {
        lines.append(line);
        lines += "\r\n";
        ++count;
    });
    const StoreResult stored = AppendPositionBytes(generalPath, lines);
    if (stored == StoreResult::Failed) return {ImportNotWritten, 0};
    return {ImportOk, stored == StoreResult::Done ? count : 0};
}

bool MatchSolution(const LevelSet& set, std::string_view text, PositionData& record) {
    const bool steps = HasStep(text);
    for (std::uint16_t n = 0; n < set.GetCount(); ++n)
        if (const StoredLevel* stored = set.GetLevel(n); stored && PlayedTextSolves(*stored, text, steps, &record))
            return true;
    return false;
}

std::vector<PositionData> MatchTextSolutions(const LevelSet& set, std::string_view bytes,
                                             const ImportProgress& progress, bool* cancelled) {
    if (cancelled) *cancelled = false;
    std::vector<PositionData> found;
    TextMatcher matcher(set);
    std::uint64_t reported = 0;
    auto report = [&](std::uint64_t done) {
        reported = std::max(reported, done);
        return !progress || progress(reported, bytes.size());
    };
    LineReader reader(bytes);
    std::string block;
    std::vector<std::pair<std::string_view, std::uint32_t>> lines;
    std::vector<std::uint32_t> solutions;  // the texts a round tries, in file order
    bool more = true;
    for (std::size_t begin = 0; more;) {
        // A round: its lines are matched first; which of them solve decides the blocks.
        lines.clear();
        std::size_t end = begin;
        std::string_view text;
        while (end - begin < RoundBytes && (more = NextTextLine(reader, text, end)))
            lines.emplace_back(text, matcher.Add(text));
        // The lines of a round count only when all of it was matched; a block still open
        // at the end of the last whole round is not tried.
        const auto stop = [&] {
            if (cancelled) *cancelled = true;
            return std::move(found);
        };
        if (!matcher.Match([&](std::size_t done, std::size_t levels) {
                return report(begin + (end - begin) * done / std::max<std::size_t>(levels, 1));
            }))
            return stop();
        solutions.clear();
        for (const auto& [line, number] : lines) {
            if (matcher.Solves(number)) {
                solutions.push_back(number);
                block.clear();
            } else if (IsMoveLine(line)) {
                block += line;
            } else {
                solutions.push_back(matcher.AddCopy(block));
                block.clear();
            }
        }
        if (!more && !block.empty()) solutions.push_back(matcher.AddCopy(block));
        if (!matcher.Match([&](std::size_t, std::size_t) { return report(reported); }))
            return stop();
        for (std::uint32_t number : solutions)
            if (matcher.Solves(number)) found.push_back(matcher.Record(number));
        if (more && !report(end)) return stop();
        begin = end;
    }
    (void)report(bytes.size());
    return found;
}

ImportOutcome ImportTextSolutions(const LevelSet& set, const std::string& path,
                                  const std::string& generalPath, const ImportProgress& progress) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return {ImportCannotOpen, 0};
    bool cancelled = false;
    ImportOutcome outcome =
        AppendImported(generalPath, MatchTextSolutions(set, bytes, progress, &cancelled), ImportOk);
    outcome.cancelled = cancelled;
    return outcome;
}

bool ExportTextSolution(const PositionData& record, const std::string& path) {
    return WriteFileAtomically(path, "XHT\r\n" + record.moves + "\r\n");
}

std::vector<ImportFileOutcome> ImportPositionFiles(const LevelSet& set,
                                                   const std::vector<std::string>& paths,
                                                   const std::string& generalPath,
                                                   const ImportProgress& progress) {
    std::vector<ImportKind> kinds;
    std::uint64_t total = 0;  // bytes of the text-solution files
    for (const std::string& path : paths) {
        const std::size_t slash = path.rfind('/');
        const std::string name = LowerAscii(slash == std::string::npos ? path : path.substr(slash + 1));
        const std::size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
        ImportKind kind = ImportKind::Skipped;
        if (extension == ".mov") {
            kind = ImportKind::Movies;
        } else if (extension == ".sav") {
            // Importing the general file into itself would double every line.
            if (name != "general.sav" && !SameFile(path, generalPath)) kind = ImportKind::PositionFile;
        } else if (extension == ".xht" && set.GetCount() > 0) {
            kind = ImportKind::TextSolutions;
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += std::uint64_t(st.st_size);
        }
        kinds.push_back(kind);
    }
    std::vector<ImportFileOutcome> outcomes;
    std::uint64_t before = 0;  // bytes of the text-solution files already done
    bool cancelled = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        ImportFileOutcome file;
        file.path = paths[i];
        if (!cancelled) file.kind = kinds[i];
        switch (file.kind) {
        case ImportKind::Movies: file.outcome = ImportMovies(file.path, generalPath); break;
        case ImportKind::PositionFile:
            file.outcome = ImportPositionFile(file.path, generalPath);
            break;
        case ImportKind::TextSolutions: {
            ImportProgress inFile;
            std::uint64_t last = 0;
            if (progress)
                inFile = [&](std::uint64_t done, std::uint64_t) {
                    last = done;
                    // The file may have grown since it was measured.
                    return progress(std::min(before + done, total), total);
                };
            file.outcome = ImportTextSolutions(set, file.path, generalPath, inFile);
            before += last;
            cancelled = file.outcome.cancelled;
            break;
        }
        case ImportKind::Skipped: break;
        }
        outcomes.push_back(std::move(file));
    }
    return outcomes;
}

}  // namespace bw
