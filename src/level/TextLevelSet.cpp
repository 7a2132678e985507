#include "level/TextLevelSet.h"

#include "level/WrittenText.h"

#include "platform/Files.h"
#include "platform/LineStream.h"
#include "platform/Lines.h"

#include <cstdio>
#include <istream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <utility>
#include <vector>

namespace bw {

namespace {

using Lines = std::vector<std::string_view>;
using Definitions = std::map<std::string, std::string, std::less<>>;

constexpr std::size_t kMaxLevelLine = 999;   // a longer line fails the single-level text

bool BeginsWith(std::string_view line, std::string_view key) {
    return line.size() >= key.size() && line.compare(0, key.size(), key) == 0;
}

bool BeginsWithNoCase(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        char a = line[i], b = key[i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

std::string_view TrimLeadingBlanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

std::string_view ValueAfter(std::string_view line, std::size_t keyLength) {
    return TrimLeadingBlanks(line.substr(keyLength));
}

std::string Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

bool IsCommentChar(char c) { return c == ' ' || c == '\t' || c == ';' || c == '#'; }

bool OnlyCommentChars(std::string_view s) {
    for (char c : s)
        if (!IsCommentChar(c)) return false;
    return true;
}

// The title of the board that follows a list of lines; the title line and the blank lines
// after it leave the list. Empty when there is none.
std::string TakeTitle(Lines& lines) {
    std::size_t k = lines.size();
    while (k > 0 && lines[k - 1].empty()) --k;
    if (k == 0) return {};
    const std::size_t t = k - 1;
    std::string_view title = lines[t];
    if (title.find(':') != std::string_view::npos) return {};
    if (t > 0 && !OnlyCommentChars(lines[t - 1])) return {};
    lines.erase(lines.begin() + std::ptrdiff_t(t), lines.end());
    std::size_t i = 0;
    while (i < title.size() && IsCommentChar(title[i])) ++i;
    if (i < title.size()) title.remove_prefix(i);
    return std::string(title);
}

// Expands references to definitions within the bounds declared in the header.
class Expander {
public:
    explicit Expander(Definitions definitions) : definitions_(std::move(definitions)) {}

    std::string Expand(std::string text) {
        if (text.find("<#") == std::string::npos) return text;
        const std::size_t limit = text.size() + MaxExpansionGrowth;
        std::size_t from = 0;
        for (int count = 0; count < MaxSubstitutionsPerText && fileBudget_ > 0; ++count) {
            const std::size_t open = text.find("<#", from);
            if (open == std::string::npos) break;
            const std::size_t close = text.find("#/>", open + 2);
            if (close == std::string::npos) break;
            const std::string& value = ValueOf(std::string_view(text).substr(open + 2, close - open - 2));
            const std::size_t referenceLength = close + 3 - open;
            if (text.size() - referenceLength + value.size() > limit) break;
            text.replace(open, referenceLength, value);
            --fileBudget_;
            // Nothing before the reference held "<#"; only the character just before it can
            // start a new one together with the inserted value.
            from = open > 0 ? open - 1 : 0;
        }
        return text;
    }

private:
    const std::string& ValueOf(std::string_view name) {
        static const std::string empty;
        auto it = definitions_.find(name);
        if (it == definitions_.end()) return empty;
        auto cached = expandedValues_.find(name);
        if (cached != expandedValues_.end()) return cached->second;
        std::string value;
        const std::string& raw = it->second;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
                value += "\r\n";
                ++i;
            } else {
                value += raw[i];
            }
        }
        return expandedValues_.emplace(std::string(name), std::move(value)).first->second;
    }

    Definitions definitions_;
    std::map<std::string, std::string, std::less<>> expandedValues_;
    int fileBudget_ = MaxSubstitutionsPerFile;
};

Definitions TakeDefinitions(Lines& header) {
    Definitions definitions;
    Lines rest;
    rest.reserve(header.size());
    for (std::string_view line : header) {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            rest.push_back(line);
            continue;
        }
        definitions[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
    }
    header = std::move(rest);
    return definitions;
}

// "Comment...:" lines contribute the text after their first colon.
bool AppendCommentValue(std::string_view line, std::string& text) {
    if (!BeginsWith(line, "Comment")) return false;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view value = TrimLeadingBlanks(line.substr(colon + 1));
    if (!value.empty()) {
        text += value;
        text += '\n';
    }
    return true;
}

void ReadSetMetadata(const Lines& header, LevelSet& set, Expander& expander) {
    std::string description;
    for (std::string_view line : header) {
        if (BeginsWith(line, "Author:")) {
            set.SetAuthor(std::string(ValueAfter(line, 7)));
        } else if (BeginsWith(line, "Title:")) {
            set.SetTitle(std::string(ValueAfter(line, 6)));
        } else if (BeginsWith(line, "Name:")) {
            set.SetTitle(std::string(ValueAfter(line, 5)));
        } else if (BeginsWith(line, "Copyright:")) {
            set.SetCopyright(std::string(ValueAfter(line, 10)));
        } else if (BeginsWith(line, "Game:")) {
        } else if (AppendCommentValue(line, description)) {
        } else if (BeginsWith(line, "::")) {
        } else {
            description += line;
            description += '\n';
        }
    }
    set.SetDescription(Trim(expander.Expand(std::move(description))));
}

void ReadLevelNotes(const Lines& notes, StoredLevel& level, Expander& expander) {
    std::string comment;
    for (std::string_view line : notes) {
        if (BeginsWith(line, "Author:")) {
            level.SetAuthor(std::string(ValueAfter(line, 7)));
        } else if (BeginsWith(line, "Title:")) {
            level.SetName(std::string(ValueAfter(line, 6)));
        } else if (AppendCommentValue(line, comment)) {
        } else {
            comment += line;
            comment += '\n';
        }
    }
    std::string text = Trim(expander.Expand(std::move(comment)));
    // Notes after an invalid board belong to the level before it too; they add to what
    // that level already holds rather than wiping it.
    const std::string existing = level.GetComment();
    if (existing.empty())
        level.SetComment(std::move(text));
    else if (!text.empty())
        level.SetComment(existing + "\n" + text);
}

}  // namespace

std::string FileBaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string base = (slash == std::string::npos) ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    return base;
}

namespace {

// Lines of one stretch of the file (the header, the notes after a board, or a run of board
// lines), copied out of the input so the input need not stay.
class LineStore {
public:
    void Add(std::string_view line) {
        spans_.push_back({bytes_.size(), line.size()});
        bytes_ += line;
    }
    bool Empty() const { return spans_.empty(); }
    void Clear() {
        // A long stretch (a big header) does not keep its room for the rest of the file.
        constexpr std::size_t kKeptRoom = 64 * 1024;
        if (bytes_.capacity() > kKeptRoom) std::string().swap(bytes_);
        if (spans_.capacity() > kKeptRoom) decltype(spans_)().swap(spans_);
        bytes_.clear();
        spans_.clear();
    }
    // Valid until the next Add or Clear.
    Lines& Views() {
        views_.clear();
        for (const auto& [offset, length] : spans_)
            views_.push_back(std::string_view(bytes_).substr(offset, length));
        return views_;
    }

private:
    std::string bytes_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
    Lines views_;
};

// Reads a level-set text file line by line. Only the stretch being read is held besides
// the set, and reading ends once the set is full and one more level has shown up.
class SetTextReader {
public:
    explicit SetTextReader(LevelSet& set) : set_(set) {}

    // False when no further line is wanted.
    bool Take(std::string_view line) {
        switch (state_) {
        case State::Header:
            if (!IsBoardLine(line)) {
                section_.Add(line);
                return true;
            }
            EndHeader();
            break;
        case State::Board:
            if (IsBoardLine(line)) break;
            if (!EndBoard()) return false;
            state_ = State::Notes;
            section_.Add(line);
            return true;
        case State::Notes:
            if (!IsBoardLine(line)) {
                section_.Add(line);
                return true;
            }
            EndNotes(true);
            break;
        }
        state_ = State::Board;
        board_.Add(line);
        return true;
    }

    LoadResult Finish(const std::string& fileName) {
        if (state_ == State::Board && !board_.Empty()) EndBoard();
        if (state_ == State::Notes) EndNotes(false);
        if (set_.GetTitle().empty()) set_.SetTitle(FileBaseName(fileName));
        for (unsigned n = 0; n < set_.GetCount(); ++n) {
            StoredLevel* level = set_.GetLevel(std::uint16_t(n));
            if (!level->GetName().empty()) continue;
            if (set_.GetCount() == 1)
                level->SetName(set_.GetTitle());
            else
                level->SetDefaultName();
        }
        if (set_.GetAuthor().empty()) set_.SetAuthor("Unknown");
        if (set_.GetCopyright().empty()) set_.SetCopyright("Unknown");
        return set_.GetCount() > 0 ? LoadOk : LoadNotValid;
    }

private:
    enum class State { Header, Board, Notes };

    void EndHeader() {
        Lines& header = section_.Views();
        pendingTitle_ = TakeTitle(header);
        expander_ = Expander(TakeDefinitions(header));
        ReadSetMetadata(header, set_, expander_);
        section_.Clear();
    }

    // False when the board is a level that no longer fits: the set is cut there.
    bool EndBoard() {
        auto level = std::make_unique<StoredLevel>();
        level->SetNumber(counter_);
        level->SetName(std::move(pendingTitle_));
        pendingTitle_.clear();
        const bool valid = level->ParseBoardLines(board_.Views());
        board_.Clear();
        if (!valid) return true;
        if (set_.IsFull()) {
            set_.SetTruncated(true);
            return false;
        }
        set_.AddLevel(std::move(level));
        ++counter_;
        return true;
    }

    // The notes belong to the level read last; a board follows when another may.
    void EndNotes(bool boardFollows) {
        Lines& notes = section_.Views();
        if (boardFollows) pendingTitle_ = TakeTitle(notes);
        if (!notes.empty() && counter_ > 0)
            ReadLevelNotes(notes, *set_.GetLevel(std::uint16_t(counter_ - 1)), expander_);
        section_.Clear();
    }

    LevelSet& set_;
    State state_ = State::Header;
    LineStore section_;  // the header, or the notes after the last board
    LineStore board_;    // the run of board lines being read
    std::string pendingTitle_;
    std::uint16_t counter_ = 0;
    Expander expander_{Definitions{}};
};

}  // namespace

LoadResult ParseTextLevelSet(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    SetTextReader reader(set);
    ForEachLine(bytes, [&reader](const TextLine& line) {
        return reader.Take(line.text.substr(0, MaxSetLineLength)) && line.text.size() <= MaxSetLineLength;
    });
    return reader.Finish(fileName);
}

LoadResult ReadTextLevelSet(LevelSet& set, LineStream& lines, const std::string& fileName) {
    SetTextReader reader(set);
    StreamLine line;
    while (lines.Next(line))
        if (!reader.Take(line.text) || line.tooLong) break;
    if (lines.Failed()) {
        set = LevelSet();
        return LoadIOError;
    }
    return reader.Finish(fileName);
}

LoadResult LoadTextLevelSet(LevelSet& set, const std::string& fileName) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(fileName),
                                                          &std::fclose);
    if (!file) return LoadIOError;
    LineStream lines(LineStream::FileSource(file.get()), MaxSetLineLength);
    return ReadTextLevelSet(set, lines, fileName);
}

namespace {

// "key value" as one line of at most maxLine bytes.
std::string KeyLine(std::string_view key, const std::string& value, std::size_t maxLine) {
    std::string line(key);
    line += SingleLineText(value, maxLine - key.size());
    line += '\n';
    return line;
}

void AppendLevelText(const Level& level, std::string& text, std::size_t maxLine) {
    level.AppendBoardText(text);
    const std::string name = level.GetName();
    const std::string author = level.GetAuthor();
    const std::string comment = level.GetComment();
    if (!name.empty()) text += KeyLine("Title: ", name, maxLine);
    if (!author.empty()) text += KeyLine("Author: ", author, maxLine);
    if (!comment.empty()) text += "Comment:\n" + GuardedTextLines(comment, maxLine) + "\nComment-End:\n";
    text += '\n';
}

}  // namespace

std::string TextLevelSetBytes(const LevelSet& set) {
    std::string text = ";this file was created by Boxwright\n\n";
    text += KeyLine("Name: ", set.GetTitle(), MaxSetLineLength);
    text += KeyLine("Author: ", set.GetAuthor(), MaxSetLineLength);
    text += KeyLine("Copyright: ", set.GetCopyright(), MaxSetLineLength);
    text += ";-----------------------\n\n";
    for (unsigned n = 0; n < set.GetCount(); ++n)
        if (const StoredLevel* level = set.GetLevel(std::uint16_t(n)))
            AppendLevelText(*level, text, MaxSetLineLength);
    return ToCrLf(text);
}

bool SaveTextLevelSet(const LevelSet& set, const std::string& fileName) {
    return WriteFileBytes(fileName, TextLevelSetBytes(set));
}

void WriteLevelText(const Level& level, std::ostream& out) {
    std::string text;
    AppendLevelText(level, text, kMaxLevelLine);
    out << text;
}

LoadResult ReadLevelText(StoredLevel& level, std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return LoadIOError;
    const std::string text{std::istreambuf_iterator<char>(buffer),
                           std::istreambuf_iterator<char>()};
    std::vector<std::string_view> lines;
    bool tooLong = false;
    ForEachLine(text, [&](const TextLine& line) {
        // An unterminated last line is dropped, but still has to fit with room for a CR.
        tooLong = line.text.size() > kMaxLevelLine + (line.ended ? 0 : 1);
        if (line.ended && !tooLong) lines.push_back(line.text);
        return !tooLong;
    });
    if (tooLong) return LoadIOError;

    std::size_t boardEnd = 0;
    while (boardEnd < lines.size() && IsBoardLine(lines[boardEnd])) ++boardEnd;

    bool inBlock = false;
    std::string blockText;
    for (std::size_t i = boardEnd; i < lines.size(); ++i) {
        std::string_view l = lines[i];
        if (BeginsWithNoCase(l, "Name:")) {
            level.SetName(std::string(ValueAfter(l, 5)));
        } else if (BeginsWithNoCase(l, "Title:")) {
            level.SetName(std::string(ValueAfter(l, 6)));
        } else if (BeginsWithNoCase(l, "Author:")) {
            level.SetAuthor(std::string(ValueAfter(l, 7)));
        } else if (BeginsWithNoCase(l, "Limit:")) {
        } else if (l.size() == 8 && BeginsWithNoCase(l, "Comment:")) {
            inBlock = true;
        } else if (BeginsWithNoCase(l, "Comment:")) {
            level.SetComment(std::string(ValueAfter(l, 8)));
        } else if (BeginsWithNoCase(l, "Comment-End:")) {
            if (!blockText.empty()) level.SetComment(blockText);
            inBlock = false;
        } else if (inBlock) {
            blockText += l;
            blockText += '\n';
        }
    }

    const bool fits =
        level.SetBoardFromLines(std::span<const std::string_view>(lines.data(), boardEnd));
    if (level.GetName().empty()) level.SetDefaultName();
    if (!fits || level.GetWidth() < 4) return LoadNotValid;
    return LoadOk;
}

}  // namespace bw
