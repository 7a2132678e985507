#include "level/ForeignTextFormats.h"

#include "level/TextLevelSet.h"
#include "level/XmlLevelSet.h"
#include "platform/Files.h"
#include "platform/LineStream.h"
#include "platform/Lines.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>
#include <vector>

namespace bw {

namespace {

constexpr std::string_view kVs1Magic = "[Visual Plovast Pack File]";
constexpr std::string_view kVs2Magic = "[Visual Plovast 2 Database]";
constexpr std::string_view kVs1CopyrightPrefix = "// These levels are copyrighted by ";
constexpr std::size_t kVs1LevelLength = 304;
constexpr int kVs1Width = 19;
constexpr int kVs1Height = 16;

// The lines of the bytes, up to one longer than the limit: that one ends the reading and
// is not returned.
class TextLines {
public:
    TextLines(std::string_view bytes, std::size_t maxLength) : reader_(bytes), max_(maxLength) {}

    bool Next(std::string_view& line) {
        TextLine next;
        if (!reader_.Next(next)) return false;
        if (next.text.size() > max_) {
            reader_.Stop();
            return false;
        }
        line = next.text;
        return true;
    }

private:
    LineReader reader_;
    std::size_t max_;
};

bool BeginsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

void SetUnknownOwner(LevelSet& set) {
    set.SetAuthor("Unknown");
    set.SetCopyright("Unknown");
}

// Readers must answer, never throw: a file too large to hold counts as unreadable.
template <typename Parse>
LoadResult Guarded(Parse parse) {
    try {
        return parse();
    } catch (const std::exception&) {
        return LoadIOError;
    }
}

template <typename Parse>
LoadResult LoadWith(LevelSet& set, const std::string& fileName, Parse parse) {
    return Guarded([&] {
        std::string bytes;
        if (!ReadFileBytes(fileName, bytes)) return LoadIOError;
        return parse(set, std::string_view(bytes), fileName);
    });
}

// The lines of a stream with the limit of TextLines: a longer line ends the reading.
class StreamTextLines {
public:
    explicit StreamTextLines(LineStream& lines) : lines_(lines) {}

    bool Next(std::string_view& line) {
        StreamLine next;
        if (stopped_ || !lines_.Next(next) || next.tooLong) {
            stopped_ = true;
            return false;
        }
        line = next.text;
        return true;
    }

private:
    LineStream& lines_;
    bool stopped_ = false;
};

// The line-by-line readers take the file as a stream, so nothing but what they keep is
// held, and they read no further than they look.
template <typename Parse>
LoadResult StreamWith(LevelSet& set, const std::string& fileName, Parse parse) {
    return Guarded([&] {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(fileName),
                                                              &std::fclose);
        if (!file) return LoadIOError;
        LineStream stream(LineStream::FileSource(file.get()), MaxPackLineLength);
        StreamTextLines lines(stream);
        const LoadResult result = parse(set, lines, fileName);
        if (!stream.Failed()) return result;
        set = LevelSet();
        return LoadIOError;
    });
}

// The same readers on bytes in memory.
template <typename Parse>
LoadResult ParseBytes(LevelSet& set, std::string_view bytes, const std::string& fileName,
                      Parse parse) {
    return Guarded([&] {
        TextLines lines(bytes, MaxPackLineLength);
        return parse(set, lines, fileName);
    });
}

// ---- First pack ----

Square Vs1Square(char c) {
    switch (c) {
    case '0': return Ground;
    case '1': return Mover;
    case '2': return Wall;
    case '3': return Object;
    case '4': return Store;
    case '5': return ObjectStore;
    case '6': return MoverStore;
    default: return None;  // "9" marks outside on purpose, anything else by default
    }
}

// The name runs up to two characters before the last " //"; the packs put a separator
// there. A line without the closing marker gives the rest of the line.
std::string Vs1Owner(std::string_view line) {
    std::string_view rest = line.substr(kVs1CopyrightPrefix.size());
    const std::size_t marker = line.rfind(" //");
    if (marker == std::string_view::npos) return std::string(rest);
    const std::size_t begin = kVs1CopyrightPrefix.size();
    if (marker < begin + 2) return {};
    return std::string(line.substr(begin, marker - 2 - begin));
}

template <typename Lines>
LoadResult ParseVs1(LevelSet& set, Lines& lines, const std::string& fileName) {
    SetUnknownOwner(set);
    std::string_view line;
    if (!lines.Next(line) || line != kVs1Magic) return LoadNotValid;
    // A full set still reads on: a copyright line may follow the levels.
    while (lines.Next(line)) {
        if (BeginsWith(line, kVs1CopyrightPrefix)) {
            std::string owner = Vs1Owner(line);
            set.SetAuthor(owner);
            set.SetCopyright(std::move(owner));
        }
        if (line.size() != kVs1LevelLength) continue;
        if (set.IsFull()) {
            set.SetTruncated(true);
            continue;
        }
        auto level = std::make_unique<StoredLevel>(std::uint8_t(kVs1Width), std::uint8_t(kVs1Height));
        level->SetNumber(set.GetCount());
        for (int y = 0; y < kVs1Height; ++y)
            for (int x = 0; x < kVs1Width; ++x)
                level->SetSquare(std::uint8_t(x), std::uint8_t(y),
                                 Vs1Square(line[std::size_t(y * kVs1Width + x)]));
        level->SetDefaultName();
        set.AddLevel(std::move(level));
    }
    set.SetTitle(FileBaseName(fileName));
    return LoadOk;
}

// ---- Second pack ----

using SquareRows = std::vector<std::vector<Square>>;

bool RunLengthSquare(char c, Square& square) {
    switch (c) {
    case ' ': square = Ground; return true;
    case '#': square = Wall; return true;
    case '$': square = Object; return true;
    case '*': square = ObjectStore; return true;
    case '+': square = MoverStore; return true;
    case '.': square = Store; return true;
    case '@': square = Mover; return true;
    default: return false;
    }
}

// Rows of a run-length board. False when the board and its ring of walls would not fit
// the one-byte sizes of a level.
bool ReadRunLengthBoard(std::string_view text, SquareRows& rows) {
    constexpr std::size_t kMaxInner = MaxBoardSize - 2;
    rows.assign(1, {});
    std::size_t repeat = 1;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') {
            repeat = std::size_t(c - 'A' + 1);
            continue;
        }
        if (c == '!') {
            if (rows.size() == kMaxInner) return false;
            rows.emplace_back();
            continue;
        }
        Square square;
        if (!RunLengthSquare(c, square)) continue;
        std::vector<Square>& row = rows.back();
        if (row.size() + repeat > kMaxInner) return false;
        row.insert(row.end(), repeat, square);
        repeat = 1;
    }
    return true;
}

template <typename Lines>
LoadResult ParseVs2(LevelSet& set, Lines& lines, const std::string& fileName) {
    std::string_view line;
    if (!lines.Next(line) || line != kVs2Magic) return LoadNotValid;
    SquareRows rows;
    while (lines.Next(line)) {
        const std::size_t semicolon = line.find(';');
        if (semicolon == std::string_view::npos) continue;
        if (!ReadRunLengthBoard(line.substr(0, semicolon), rows)) continue;
        if (set.IsFull()) {
            set.SetTruncated(true);
            break;
        }
        std::size_t longest = 0;
        for (const auto& row : rows) longest = std::max(longest, row.size());

        auto level = std::make_unique<StoredLevel>(std::uint8_t(longest + 2), std::uint8_t(rows.size() + 2));
        for (std::size_t x = 0; x < longest + 2; ++x)
            for (std::size_t y = 0; y < rows.size() + 2; ++y)
                level->SetSquare(std::uint8_t(x), std::uint8_t(y), Wall);
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                level->SetSquare(std::uint8_t(x + 1), std::uint8_t(y + 1), rows[y][x]);

        std::string_view author = line.substr(semicolon + 1);
        author = author.substr(0, author.find(';'));
        level->SetAuthor(std::string(author));
        level->SetNumber(set.GetCount());
        level->SetDefaultName();
        // The packs carry no reliable walls: keep what the mover reaches and ring it anew.
        level->RebuildWalls();
        set.AddLevel(std::move(level));
    }
    set.SetTitle(FileBaseName(fileName));
    SetUnknownOwner(set);
    return LoadOk;
}

// ---- .rdf ----

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int HexByte(char high, char low) {
    const int h = HexValue(high), l = HexValue(low);
    return (h < 0 || l < 0) ? -1 : h * 16 + l;
}

// The rows of an .rdf board up to the closing quote or the end of the line. The last row
// is not closed by "f", so it does not count towards the width and is cut to it later;
// only its first MaxBoardSize squares are kept. False when the board exceeds the
// one-byte sizes.
bool ReadRdfBoard(std::string_view text, SquareRows& rows, std::size_t& width) {
    rows.assign(1, {});
    width = 0;
    std::size_t rowLength = 0;  // may run past what is stored
    Square last = None;         // what a repeat character copies
    for (char c : text) {
        if (c == '"') break;
        if (c == 'f') {
            if (rowLength > std::size_t(MaxBoardSize) || rows.size() == std::size_t(MaxBoardSize)) return false;
            width = std::max(width, rowLength);
            rows.emplace_back();
            rowLength = 0;
            continue;
        }
        switch (c) {
        case '0': last = Ground; break;
        case '1': last = Store; break;
        case '2': last = Wall; break;
        case '3': last = Object; break;
        case '4': last = ObjectStore; break;
        default: break;
        }
        if (rowLength < std::size_t(MaxBoardSize)) rows.back().push_back(last);
        ++rowLength;
    }
    return true;
}

// One level line; false when the line holds no complete level.
bool ReadRdfLevel(std::string_view line, StoredLevel& level, SquareRows& rows) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    // One character that is not interpreted (normally a double quote), then the mover's
    // row and column, two hexadecimal digits each.
    const std::string_view rest = line.substr(eq + 1);
    if (rest.size() < 5) return false;
    const int row = HexByte(rest[1], rest[2]);
    const int column = HexByte(rest[3], rest[4]);
    if (row < 0 || column < 0) return false;
    std::size_t width = 0;
    if (!ReadRdfBoard(rest.substr(5), rows, width)) return false;

    const std::size_t height = rows.size();
    level.SetSize(std::uint8_t(width), std::uint8_t(height));
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < std::min(width, rows[y].size()); ++x)
            level.SetSquare(std::uint8_t(x), std::uint8_t(y), rows[y][x]);
    const int mx = column - 1, my = row - 1;
    if (mx >= 0 && my >= 0 && std::size_t(mx) < width && std::size_t(my) < height) {
        const Square under = level.GetSquare(std::uint8_t(mx), std::uint8_t(my));
        if (under == Ground) level.SetSquare(std::uint8_t(mx), std::uint8_t(my), Mover);
        else if (under == Store) level.SetSquare(std::uint8_t(mx), std::uint8_t(my), MoverStore);
    }
    level.SetName(std::string(line.substr(0, eq)));
    level.MarkOutside();
    return true;
}

template <typename Lines>
LoadResult ParseRdf(LevelSet& set, Lines& lines, const std::string& fileName) {
    std::string_view line;
    SquareRows rows;
    while (lines.Next(line)) {
        if (line.size() < 4 || line[0] == '#') continue;
        auto level = std::make_unique<StoredLevel>();
        if (!ReadRdfLevel(line, *level, rows)) continue;
        if (set.IsFull()) {
            set.SetTruncated(true);
            break;
        }
        level->SetNumber(set.GetCount());
        set.AddLevel(std::move(level));
    }
    set.SetTitle(FileBaseName(fileName));
    SetUnknownOwner(set);
    return LoadOk;
}

// ---- HTML ----

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// White space next to a tag goes; every other run of white space becomes one space.
// Removing a run never makes another run adjacent to a tag, so one pass reaches what
// repeated removal would.
std::string NormaliseSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsHtmlSpace(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsHtmlSpace(text[end])) ++end;
        const bool afterTag = i > 0 && text[i - 1] == '>';
        const bool beforeTag = end < text.size() && text[end] == '<';
        if (!afterTag && !beforeTag) out += ' ';
        i = end;
    }
    return out;
}

// "<BR>", "<br>", "<P>" and "<p>" become line feeds. The four never overlap, and a line
// feed cannot complete a new one, so one pass does.
std::string LineBreakTagsToLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (BeginsWith(rest, "<BR>") || BeginsWith(rest, "<br>")) {
            out += '\n';
            i += 4;
        } else if (BeginsWith(rest, "<P>") || BeginsWith(rest, "<p>")) {
            out += '\n';
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A "<" without a ">" after it takes the rest of the text with it.
std::string RemoveTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, open - i));
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        i = close + 1;
    }
    return out;
}

LoadResult ParseHtml(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    std::istringstream in(HtmlPageText(bytes));
    std::streambuf& buffer = *in.rdbuf();
    bool appended = false;
    while (!set.IsFull() && buffer.in_avail() > 0) {
        const std::streamsize before = buffer.in_avail();
        auto level = std::make_unique<StoredLevel>();
        level->SetNumber(set.GetCount());
        const LoadResult result = ReadLevelText(*level, in);
        if (result == LoadIOError) return LoadNotValid;
        if (result == LoadOk) appended = set.AddLevel(std::move(level)) != nullptr || appended;
        if (buffer.in_avail() >= before) break;  // nothing consumed: nothing more to read
    }
    set.SetTitle(FileBaseName(fileName));
    SetUnknownOwner(set);
    return appended ? LoadOk : LoadNotValid;
}

}  // namespace

std::string HtmlPageText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    TextLines lines(bytes, MaxHtmlLineLength);
    std::string_view line;
    while (lines.Next(line)) {
        text += line;
        text += '\n';
    }
    // A page with a pre block is taken as it stands, so its layout survives.
    if (text.find("<pre>") == std::string::npos && text.find("<PRE>") == std::string::npos)
        text = NormaliseSpace(text);
    text = DecodeEntities(text);
    // Entities are decoded first on purpose: a "&lt;" in the text then opens a tag.
    return RemoveTags(LineBreakTagsToLineFeeds(text));
}

LoadResult ParseVs1Pack(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    return ParseBytes(set, bytes, fileName, ParseVs1<TextLines>);
}
LoadResult ParseVs2Pack(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    return ParseBytes(set, bytes, fileName, ParseVs2<TextLines>);
}
LoadResult ParseRdfFile(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    return ParseBytes(set, bytes, fileName, ParseRdf<TextLines>);
}
LoadResult ParseHtmlPage(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    return Guarded([&] { return ParseHtml(set, bytes, fileName); });
}

LoadResult LoadVs1Pack(LevelSet& set, const std::string& fileName) {
    return StreamWith(set, fileName, ParseVs1<StreamTextLines>);
}
LoadResult LoadVs2Pack(LevelSet& set, const std::string& fileName) {
    return StreamWith(set, fileName, ParseVs2<StreamTextLines>);
}
LoadResult LoadRdfFile(LevelSet& set, const std::string& fileName) {
    return StreamWith(set, fileName, ParseRdf<StreamTextLines>);
}
LoadResult LoadHtmlPage(LevelSet& set, const std::string& fileName) { return LoadWith(set, fileName, ParseHtml); }

}  // namespace bw
