#include "level/PlvLevelSet.h"

#include "level/ReadGuard.h"
#include "level/TextLevelSet.h"
#include "level/WrittenText.h"

#include "platform/Files.h"

#include <iterator>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace bw {

namespace {

// --- Text layout ------------------------------------------------------------------------

constexpr std::size_t kHeaderWidth = 60;
constexpr std::size_t kHeaderTextWidth = kHeaderWidth - 6;  // between ":: " and " ::"
constexpr std::string_view kSeparator = "::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::";

// Notes for whoever opens the file in an editor. Every line starts with "::", which our
// reader and those of other programs skip; nothing here may hold "=", which the text reader
// would take for a definition.
constexpr std::string_view kHeaderBlock[] = {
    kSeparator,
    "PLOVAST LEVEL FILE - FORMAT VERSION 0.04",
    "",
    "These notes are for people who open the file in a text",
    "editor. Programs that read the file skip every line",
    "that begins with two colons, so none of this text",
    "becomes part of a level or of the collection.",
    "",
    "The file may be edited by hand. Keep the structure",
    "described below so that programs can still read it.",
    kSeparator,
    "LAYOUT OF THE FILE",
    "",
    "A file header comes first. After it comes one part per",
    "level, in the order in which the levels are played.",
    "Empty lines separate the header from the first level",
    "and each level part from the next one.",
    kSeparator,
    "FILE HEADER",
    "",
    "Raw file notes: lines that begin and end with two",
    "colons, like this block. They document the format and",
    "are skipped by readers.",
    "",
    "File notes: free text about the collection as a whole.",
    "Keyed lines give its name, maker and rights:",
    "  Title:      name of the collection",
    "  Author:     who made the levels",
    "  Copyright:  terms of use",
    "Any other line of free text describes the collection.",
    "",
    "Game type: a line Game: followed by the name of the",
    "game the levels belong to.",
    "",
    "Macros: a line made of a name, an equals sign and a",
    "text defines a macro. Writing the name between <# and",
    "#/> in a note inserts that text; a backslash followed",
    "by the letter n in the text stands for a line break.",
    kSeparator,
    "LEVEL PARTS",
    "",
    "Title: a line of its own directly above the board",
    "(empty lines may come between). The line before the",
    "title is empty, and the title itself has no colon.",
    "",
    "Board: the rows of the level, top row first, one line",
    "per row, written with the board legend below. A row",
    "starts with a wall, perhaps after some floor.",
    "",
    "Level notes: every line after the board. A line",
    "Author: names the maker of this level; all other",
    "lines are free comments on it.",
    "",
    "Games: saved games and solutions may follow the notes.",
    "Each game has a title line with its name, one or more",
    "lines of moves written with the moves legend, and game",
    "notes of free text after the moves.",
    kSeparator,
    "BOARD LEGEND",
    "",
    "  #   wall",
    "  @   player",
    "  +   player on a goal square",
    "  $   box",
    "  *   box on a goal square",
    "  .   goal square",
    "  ' ' floor (a space; - and _ are read as floor too)",
    "",
    "Squares outside the walls are written as spaces too.",
    "Trailing spaces of a row may be left out.",
    kSeparator,
    "MOVES LEGEND",
    "",
    "A game is the sequence of the player's moves, one",
    "letter per move:",
    "  u   step up            U   push a box up",
    "  d   step down          D   push a box down",
    "  l   step left          L   push a box left",
    "  r   step right         R   push a box right",
    "",
    "Lower case letters are steps without a box, upper",
    "case letters are steps that push a box one square.",
    "Moves may be split over several lines; line ends carry",
    "no meaning inside a game.",
    kSeparator,
    "RUN-LENGTH ENCODING OF MOVES",
    "",
    "To keep long games short, a run of equal moves may be",
    "written as a count followed by the letter once:",
    "  4r     is the same as   rrrr",
    "  3U     is the same as   UUU",
    "  10d    is the same as   dddddddddd",
    "A count applies only to the letter right after it. A",
    "letter without a count stands for one move.",
    "",
    "Readers must accept both forms, and files may mix",
    "them freely. Writers may choose either form.",
    kSeparator,
    "TEXT AND LINE ENDS",
    "",
    "Each line ends with a carriage return and a line feed.",
    "Readers accept a line feed alone as well.",
    "",
    "Text uses one byte per character in the Western",
    "character set (ISO 8859-1 or Windows-1252).",
    "",
    "Two boards must always be separated by at least one",
    "line that is not a row of a board; an empty line will",
    "do. Without it the two boards read as one.",
    kSeparator,
    "EXAMPLE",
    "",
    "A file holding one level could look like this:",
    "",
    "  Game: Plovast",
    "",
    "  Title: Small Steps",
    "  Author: A. Maker",
    "",
    "  First Room",
    "",
    "  #####",
    "  #@$.#",
    "  #####",
    "",
    "  Author: A. Maker",
    "  An easy start.",
    "",
    "The lines of the example begin with two spaces here",
    "only to set them apart from the notes around them.",
    kSeparator,
};

constexpr bool HeaderBlockFits() {
    constexpr std::size_t count = std::size(kHeaderBlock);
    if (count != 131 || kSeparator.size() != kHeaderWidth) return false;
    if (kHeaderBlock[0] != kSeparator || kHeaderBlock[count - 1] != kSeparator) return false;
    for (std::string_view line : kHeaderBlock) {
        if (line == kSeparator) continue;
        if (line.size() > kHeaderTextWidth) return false;
        for (char c : line)
            if (c == '=' || c == '\n' || c == '\r') return false;
    }
    return true;
}
static_assert(HeaderBlockFits());

void AppendHeaderBlock(std::string& out) {
    for (std::string_view line : kHeaderBlock) {
        if (line == kSeparator) {
            out += kSeparator;
        } else {
            out += ":: ";
            out += line;
            out.append(kHeaderTextWidth - line.size(), ' ');
            out += " ::";
        }
        out += '\n';
    }
}

// --- Byte layout ------------------------------------------------------------------------

constexpr std::uint8_t kBoardWidth = 31;
constexpr std::uint8_t kBoardHeight = 21;
constexpr std::size_t kBoardBytes = std::size_t(kBoardWidth) * kBoardHeight;
constexpr std::size_t kSkippedBeforeBoard = 1 + 1 + 4 + 4;

// Nothing past this can belong to the file: magic, skipped bytes, six strings of at most 255
// bytes, the count and 255 levels of the largest size.
constexpr std::size_t kMaxUsefulBytes =
    3 + 8 + 6 * 256 + 1 + 255 * (256 + kSkippedBeforeBoard + kBoardBytes);

Square SquareOfByte(std::uint8_t b) {
    if (b == 0) return Ground;
    if (b == 1) return Mover;
    if (b == 2) return Store;
    if (b <= 8) return Object;
    if (b <= 14) return ObjectStore;
    return Wall;
}

// Reads forward through the bytes; every read fails once the bytes run out.
class ByteCursor {
public:
    explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}

    bool Skip(std::size_t n) {
        if (bytes_.size() - pos_ < n) return false;
        pos_ += n;
        return true;
    }
    bool Take(std::size_t n, std::string_view& out) {
        if (bytes_.size() - pos_ < n) return false;
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool Byte(std::uint8_t& out) {
        std::string_view b;
        if (!Take(1, b)) return false;
        out = std::uint8_t(b[0]);
        return true;
    }
    // A length byte and that many bytes; the value stops at its first zero byte.
    bool String(std::string& out) {
        std::uint8_t n;
        std::string_view raw;
        if (!Byte(n) || !Take(n, raw)) return false;
        out.assign(raw.substr(0, raw.find('\0')));
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// The file up to the size the layout can use; false when it cannot be opened or read.
bool ReadUsefulPrefix(const std::string& fileName, std::string& bytes) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(OpenRegularFile(fileName));
    if (!file) return false;
    bytes.resize(kMaxUsefulBytes);
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file.get());
    bytes.resize(n);
    return !std::ferror(file.get());
}

}  // namespace

namespace {
LoadResult ReadPlvByteLayout(LevelSet& set, std::string_view bytes) {
    if (bytes.substr(0, 3) != "PLV") return LoadNotValid;
    ByteCursor in(bytes.substr(3));
    std::string title, author, email, website, difficulty, skipped;
    if (!in.Skip(8) || !in.String(title) || !in.String(author)) return LoadNotValid;
    set.SetTitle(std::move(title));
    set.SetAuthor(std::move(author));
    if (!in.String(email) || !in.String(website) || !in.String(difficulty)) return LoadNotValid;
    set.SetDescription("E-mail: " + email + "\nWebsite: " + website + "\nDifficulty: " +
                       difficulty + "\n");
    std::uint8_t count;
    if (!in.String(skipped) || !in.Byte(count)) return LoadNotValid;

    for (unsigned i = 0; i < count; ++i) {
        std::string name;
        std::string_view board;
        if (!in.String(name) || !in.Skip(kSkippedBeforeBoard) || !in.Take(kBoardBytes, board))
            return LoadNotValid;
        auto level = std::make_unique<StoredLevel>(kBoardWidth, kBoardHeight);
        level->SetNumber(set.GetCount());
        level->SetName(std::move(name));
        for (std::uint8_t x = 0; x < kBoardWidth; ++x)
            for (std::uint8_t y = 0; y < kBoardHeight; ++y)
                level->SetSquare(x, y, SquareOfByte(std::uint8_t(board[std::size_t(x) * kBoardHeight + y])));
        level->MarkOutside();
        if (!set.AddLevel(std::move(level))) {
            set.SetTruncated(true);
            break;
        }
    }
    return LoadOk;
}
}  // namespace

LoadResult ParsePlvByteLayout(LevelSet& set, std::string_view bytes) {
    return GuardRead(set, [&] { return ReadPlvByteLayout(set, bytes); });
}

std::size_t PlvByteLayoutUsefulBytes() { return kMaxUsefulBytes; }

LoadResult LoadPlvByteLayout(LevelSet& set, const std::string& fileName) {
    return GuardRead(set, [&] {
        std::string bytes;
        if (!ReadUsefulPrefix(fileName, bytes)) return LoadIOError;
        return ReadPlvByteLayout(set, bytes);
    });
}

std::string PlvLevelSetBytes(const LevelSet& set) {
    std::string text;
    AppendHeaderBlock(text);
    text += "\nGame: Plovast\n\n";
    auto keyLine = [](std::string_view key, const std::string& value) {
        return std::string(key) + SingleLineText(value, MaxSetLineLength - key.size()) + "\n";
    };
    if (!set.GetTitle().empty()) text += keyLine("Title: ", set.GetTitle());
    if (!set.GetAuthor().empty()) text += keyLine("Author: ", set.GetAuthor());
    if (!set.GetCopyright().empty()) text += keyLine("Copyright: ", set.GetCopyright());
    if (!set.GetDescription().empty())
        text += GuardedTextLines(set.GetDescription(), MaxSetLineLength) + "\n";
    text += '\n';
    for (unsigned n = 0; n < set.GetCount(); ++n) {
        const StoredLevel* level = set.GetLevel(std::uint16_t(n));
        if (!level) continue;
        const std::string name = level->GetName();
        const std::string author = level->GetAuthor();
        const std::string comment = level->GetComment();
        const std::string line = SingleLineText(name, MaxSetLineLength);
        // The reader takes the line before a board for its name only when it holds no colon
        // and does not start like a comment or a board; such a name goes after the board.
        const bool nameAfterBoard = line.find(':') != std::string::npos ||
                                    (!line.empty() && (line[0] == ' ' || line[0] == '\t' ||
                                                       line[0] == ';' || line[0] == '#')) ||
                                    IsBoardLine(line);
        // The name counts from 0 here, unlike SetDefaultName.
        text += name.empty() || nameAfterBoard ? "Level " + std::to_string(level->GetNumber())
                                               : line;
        text += "\n\n";
        level->AppendBoardText(text);
        if (nameAfterBoard) text += "\n" + keyLine("Title: ", name);
        if (!author.empty()) text += (nameAfterBoard ? "" : "\n") + keyLine("Author: ", author);
        if (!comment.empty()) text += GuardedTextLines(comment, MaxSetLineLength) + "\n";
        text += '\n';
    }
    return ToCrLf(text);
}

bool SavePlvLevelSet(const LevelSet& set, const std::string& fileName) {
    return WriteFileBytes(fileName, PlvLevelSetBytes(set));
}

}  // namespace bw
