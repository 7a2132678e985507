#include "level/ForeignTextFormats.h"

#include "level/ReadGuard.h"
#include "level/TextLevelSet.h"
#include "level/XmlLevelSet.h"
#include "platform/Files.h"
#include "platform/LineStream.h"
#include "platform/Lines.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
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
    bool Failed() const { return false; }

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
    bool Failed() const { return lines_.Failed(); }

private:
    LineStream& lines_;
    bool stopped_ = false;
};

// The line-by-line readers take the file as a stream, so nothing but what they keep is
// held, and they read no further than they look.
template <typename Parse>
LoadResult StreamFrom(LevelSet& set, std::FILE* file, const std::string& fileName, Parse parse) {
    return GuardRead(set, [&] {
        LineStream stream(LineStream::FileSource(file), MaxPackLineLength);
        StreamTextLines lines(stream);
        const LoadResult result = parse(set, lines, fileName);
        if (!stream.Failed()) return result;
        set = LevelSet();
        return LoadIOError;
    });
}

template <typename Parse>
LoadResult StreamWith(LevelSet& set, const std::string& fileName, Parse parse) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(fileName), &std::fclose);
    if (!file) return LoadIOError;
    return StreamFrom(set, file.get(), fileName, parse);
}

// The same readers on bytes in memory.
template <typename Parse>
LoadResult ParseBytes(LevelSet& set, std::string_view bytes, const std::string& fileName,
                      Parse parse) {
    return GuardRead(set, [&] {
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

// The rows of one board as they are read, in one buffer kept from level to level: reading
// many levels allocates little but the levels themselves.
class RowGrid {
public:
    static constexpr std::size_t kSide = std::size_t(MaxBoardSize) + 1;

    RowGrid() : squares_(kSide * kSide, None) {}

    // One empty row.
    void Clear() {
        rows_ = 1;
        lengths_[0] = 0;
    }
    std::size_t Rows() const { return rows_; }
    std::size_t Length(std::size_t y) const { return lengths_[y]; }
    std::size_t Longest() const {
        return *std::max_element(lengths_.begin(), lengths_.begin() + std::ptrdiff_t(rows_));
    }
    // The caller keeps the rows below kSide.
    void NewRow() { lengths_[rows_++] = 0; }
    // n squares at the end of the last row; the caller keeps it below kSide.
    void Append(Square square, std::size_t n) {
        std::size_t& length = lengths_[rows_ - 1];
        std::fill_n(&squares_[(rows_ - 1) * kSide + length], n, square);
        length += n;
    }
    Square At(std::size_t x, std::size_t y) const { return squares_[y * kSide + x]; }

private:
    std::vector<Square> squares_;
    std::array<std::size_t, kSide> lengths_{};
    std::size_t rows_ = 1;
};

// ---- Second pack ----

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
bool ReadRunLengthBoard(std::string_view text, RowGrid& rows) {
    constexpr std::size_t kMaxInner = MaxBoardSize - 2;
    rows.Clear();
    std::size_t repeat = 1;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') {
            repeat = std::size_t(c - 'A' + 1);
            continue;
        }
        if (c == '!') {
            if (rows.Rows() == kMaxInner) return false;
            rows.NewRow();
            continue;
        }
        Square square;
        if (!RunLengthSquare(c, square)) continue;
        if (rows.Length(rows.Rows() - 1) + repeat > kMaxInner) return false;
        rows.Append(square, repeat);
        repeat = 1;
    }
    return true;
}

template <typename Lines>
LoadResult ParseVs2(LevelSet& set, Lines& lines, const std::string& fileName) {
    std::string_view line;
    if (!lines.Next(line) || line != kVs2Magic) return LoadNotValid;
    RowGrid rows;
    while (lines.Next(line)) {
        const std::size_t semicolon = line.find(';');
        if (semicolon == std::string_view::npos) continue;
        if (!ReadRunLengthBoard(line.substr(0, semicolon), rows)) continue;
        if (set.IsFull()) {
            set.SetTruncated(true);
            break;
        }
        const std::size_t longest = rows.Longest();
        const std::size_t width = longest + 2, height = rows.Rows() + 2;
        // The board inside one ring of walls; short rows are filled with walls too.
        auto level = std::make_unique<StoredLevel>(std::uint8_t(width), std::uint8_t(height));
        for (std::size_t x = 0; x < width; ++x)
            for (std::size_t y = 0; y < height; ++y) {
                const bool inside = x >= 1 && y >= 1 && y <= rows.Rows() && x <= rows.Length(y - 1);
                level->SetSquare(std::uint8_t(x), std::uint8_t(y),
                                 inside ? rows.At(x - 1, y - 1) : Wall);
            }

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
bool ReadRdfBoard(std::string_view text, RowGrid& rows, std::size_t& width) {
    rows.Clear();
    width = 0;
    std::size_t rowLength = 0;  // may run past what is stored
    Square last = None;         // what a repeat character copies
    for (char c : text) {
        if (c == '"') break;
        if (c == 'f') {
            if (rowLength > std::size_t(MaxBoardSize) || rows.Rows() == std::size_t(MaxBoardSize)) return false;
            width = std::max(width, rowLength);
            rows.NewRow();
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
        if (rowLength < std::size_t(MaxBoardSize)) rows.Append(last, 1);
        ++rowLength;
    }
    return true;
}

// One level line; false when the line holds no complete level.
bool ReadRdfLevel(std::string_view line, StoredLevel& level, RowGrid& rows) {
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

    const std::size_t height = rows.Rows();
    level.SetSize(std::uint8_t(width), std::uint8_t(height));
    for (std::size_t x = 0; x < width; ++x)
        for (std::size_t y = 0; y < height; ++y)
            if (x < rows.Length(y)) level.SetSquare(std::uint8_t(x), std::uint8_t(y), rows.At(x, y));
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
    RowGrid rows;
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

// Characters that can be part of a named reference, before or after any decoding step.
bool InReference(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '&' || c == ';';
}

constexpr std::string_view kBreakTags[] = {"<BR>", "<br>", "<P>", "<p>"};

// The steps that turn a page into its text, taken one line of the page at a time: white
// space normalised (unless the page has a pre block), entities decoded, line-break tags
// turned into line feeds, other tags removed. Each step holds back only the few bytes
// that what follows can still change, and the consumer takes the text as it comes:
// Text(piece, atEnd) returns false when it wants no more.
template <typename Consumer>
class PageText {
public:
    PageText(bool normalise, Consumer& consumer) : normalise_(normalise), consumer_(consumer) {}

    // A line of the page without its line end; false once the consumer wants no more.
    bool Line(std::string_view line) {
        raw_.clear();
        if (normalise_) {
            Normalise(line);
            Normalise("\n");
        } else {
            raw_ += line;
            raw_ += '\n';
        }
        return Pass(false);
    }

    bool End() {
        raw_.clear();
        // A run of white space at the very end is not next to a tag.
        if (normalise_ && inSpace_ && !spaceAfterTag_) raw_ += ' ';
        inSpace_ = false;
        return Pass(true);
    }

private:
    // White space next to a tag goes; every other run of it becomes one space. Removing a
    // run never makes another run adjacent to a tag, so this reaches what repeated removal
    // would.
    void Normalise(std::string_view in) {
        for (char c : in) {
            if (IsHtmlSpace(c)) {
                if (!inSpace_) {
                    inSpace_ = true;
                    spaceAfterTag_ = last_ == '>';
                }
                continue;
            }
            if (inSpace_ && !spaceAfterTag_ && c != '<') raw_ += ' ';
            inSpace_ = false;
            raw_ += c;
            last_ = c;
        }
    }

    // A reference never reaches across a character that cannot be part of one, and such a
    // character is never replaced, so the text decodes in pieces cut after one.
    void Decode(bool atEnd) {
        waiting_ += raw_;
        std::size_t cut = waiting_.size();
        if (!atEnd) {
            if (waiting_.size() < kDecodePiece) return;
            while (cut > 0 && InReference(waiting_[cut - 1])) --cut;
        }
        if (cut == 0) return;
        decoded_ = DecodeEntities(std::string_view(waiting_).substr(0, cut));
        waiting_.erase(0, cut);
    }

    // "<BR>", "<br>", "<P>" and "<p>" become line feeds; what may begin one waits for the
    // next piece. The four never overlap, and a line feed cannot complete a new one.
    void Breaks(bool atEnd) {
        broken_.clear();
        carry_ += decoded_;
        decoded_.clear();
        std::size_t i = 0;
        while (i < carry_.size()) {
            const char c = carry_[i];
            if (c != '<') {
                broken_ += c;
                ++i;
                continue;
            }
            const std::string_view rest = std::string_view(carry_).substr(i);
            std::size_t matched = 0;
            bool mayGrow = false;
            for (std::string_view tag : kBreakTags) {
                if (BeginsWith(rest, tag)) matched = tag.size();
                else if (rest.size() < tag.size() && BeginsWith(tag, rest)) mayGrow = true;
            }
            if (matched == 0 && mayGrow && !atEnd) break;
            broken_ += matched ? '\n' : c;
            i += matched ? matched : 1;
        }
        carry_.erase(0, i);
    }

    // From each "<" to the next ">"; a "<" without one takes the rest of the text.
    void RemoveTags() {
        text_.clear();
        for (char c : broken_) {
            if (inTag_) {
                inTag_ = c != '>';
            } else if (c == '<') {
                inTag_ = true;
            } else {
                text_ += c;
            }
        }
    }

    bool Pass(bool atEnd) {
        if (raw_.empty() && !atEnd) return true;  // a run of white space goes on
        Decode(atEnd);
        Breaks(atEnd);
        RemoveTags();
        return consumer_.Text(text_, atEnd);
    }

    static constexpr std::size_t kDecodePiece = 4096;

    const bool normalise_;
    Consumer& consumer_;
    std::string raw_;
    bool inSpace_ = false;
    bool spaceAfterTag_ = false;
    char last_ = 0;
    std::string waiting_;
    std::string decoded_;
    std::string carry_;
    std::string broken_;
    bool inTag_ = false;
    std::string text_;
};

// Page text collected whole, for HtmlPageText.
struct CollectedText {
    std::string text;
    bool Text(std::string_view piece, bool) {
        text += piece;
        return true;
    }
};

// Page text split into lines as the single-level reader splits its stream, and read by it.
class PageLevel {
public:
    bool Text(std::string_view piece, bool atEnd) {
        for (char c : piece) {
            if (c != '\n') {
                // One byte past what any line may hold is enough to fail it.
                if (line_.size() <= kLongest) line_ += c;
                continue;
            }
            if (!line_.empty() && line_.back() == '\r' && line_.size() <= kLongest) line_.pop_back();
            if (!reader_.Line(line_, true)) return false;
            line_.clear();
        }
        if (atEnd && !line_.empty()) return reader_.Line(line_, false);
        return true;
    }
    LoadResult Finish(StoredLevel& level) { return reader_.Finish(level); }

private:
    static constexpr std::size_t kLongest = MaxHtmlLineLength + 2;
    LevelTextReader reader_;
    std::string line_;
};

bool HasPreBlock(std::string_view line) {
    return line.find("<pre>") != std::string_view::npos || line.find("<PRE>") != std::string_view::npos;
}

// Lines(): the page's lines from its start, each time anew. A page with a pre block is
// taken as it stands, so its layout survives; whether it has one is known only once the
// whole page was looked at, so the page is read twice and never held.
template <typename OpenLines>
LoadResult ReadHtml(LevelSet& set, OpenLines&& lines, const std::string& fileName) {
    std::string_view line;
    bool pre = false;
    {
        auto first = lines();
        while (!pre && first.Next(line)) pre = HasPreBlock(line);
        if (first.Failed()) return LoadIOError;
    }
    auto second = lines();
    PageLevel reader;
    PageText<PageLevel> page(!pre, reader);
    bool wanted = true;
    while (wanted && second.Next(line)) wanted = page.Line(line);
    if (second.Failed()) return LoadIOError;
    if (wanted) page.End();
    // ReadLevelText takes the whole text, so a page holds one level at most.
    auto level = std::make_unique<StoredLevel>();
    level->SetNumber(set.GetCount());
    const LoadResult result = reader.Finish(*level);
    if (result == LoadIOError) return LoadNotValid;
    if (result == LoadOk) set.AddLevel(std::move(level));
    set.SetTitle(FileBaseName(fileName));
    SetUnknownOwner(set);
    return result;
}

}  // namespace

std::string HtmlPageText(std::string_view bytes) {
    bool pre = false;
    {
        TextLines lines(bytes, MaxHtmlLineLength);
        std::string_view line;
        while (!pre && lines.Next(line)) pre = HasPreBlock(line);
    }
    CollectedText text;
    PageText<CollectedText> page(!pre, text);
    TextLines lines(bytes, MaxHtmlLineLength);
    std::string_view line;
    while (lines.Next(line)) page.Line(line);
    page.End();
    return std::move(text.text);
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
    return GuardRead(set, [&] {
        return ReadHtml(set, [bytes] { return TextLines(bytes, MaxHtmlLineLength); }, fileName);
    });
}

LoadResult LoadVs1Pack(LevelSet& set, const std::string& fileName) {
    return StreamWith(set, fileName, ParseVs1<StreamTextLines>);
}
LoadResult LoadVs2Pack(LevelSet& set, const std::string& fileName) {
    return StreamWith(set, fileName, ParseVs2<StreamTextLines>);
}
LoadResult ReadVs1Pack(LevelSet& set, std::FILE* file, const std::string& fileName) {
    return StreamFrom(set, file, fileName, ParseVs1<StreamTextLines>);
}
LoadResult ReadVs2Pack(LevelSet& set, std::FILE* file, const std::string& fileName) {
    return StreamFrom(set, file, fileName, ParseVs2<StreamTextLines>);
}
LoadResult LoadRdfFile(LevelSet& set, const std::string& fileName) {
    return StreamWith(set, fileName, ParseRdf<StreamTextLines>);
}
LoadResult LoadHtmlPage(LevelSet& set, const std::string& fileName) {
    return GuardRead(set, [&] {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(fileName),
                                                              &std::fclose);
        if (!file) return LoadIOError;
        std::optional<LineStream> stream;
        const LoadResult result = ReadHtml(set, [&] {
            std::rewind(file.get());
            stream.emplace(LineStream::FileSource(file.get()), MaxHtmlLineLength);
            return StreamTextLines(*stream);
        }, fileName);
        if (result == LoadIOError) set = LevelSet();
        return result;
    });
}

}  // namespace bw
