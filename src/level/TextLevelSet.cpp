#include "level/TextLevelSet.h"

#include "level/ReadGuard.h"
#include "level/WrittenText.h"

#include "platform/Files.h"
#include "platform/LineStream.h"
#include "platform/Lines.h"

#include <cstdio>
#include <istream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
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

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsTrimmed(s[b])) ++b;
    while (e > b && IsTrimmed(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

bool IsBlank(std::string_view s) {
    for (char c : s)
        if (!IsTrimmed(c)) return false;
    return true;
}

bool IsCommentChar(char c) { return c == ' ' || c == '\t' || c == ';' || c == '#'; }

bool OnlyCommentChars(std::string_view s) {
    for (char c : s)
        if (!IsCommentChar(c)) return false;
    return true;
}

// The last line of a stretch (the header or the notes after a board) may be the title of
// the board that follows; it is held back with the empty lines after it until the next
// line or the board decides. Every other line goes on at once, so a stretch is never held.
class TitleTail {
public:
    void Reset() {
        held_ = false;
        emptyAfter_ = 0;
        any_ = false;
        lastCommentOnly_ = false;
    }

    template <typename Sink>
    void Add(std::string_view line, Sink&& sink) {
        if (line.empty()) {
            if (held_) ++emptyAfter_;
            else sink(line);
        } else {
            Release(sink);
            candidate_.assign(line);
            held_ = true;
            // Above the title there must be nothing, or a line that is blank or a comment.
            mayBeTitle_ = !any_ || lastCommentOnly_;
        }
        any_ = true;
        lastCommentOnly_ = OnlyCommentChars(line);
    }

    // Everything held goes on.
    template <typename Sink>
    void Release(Sink&& sink) {
        if (!held_) return;
        held_ = false;
        sink(std::string_view(candidate_));
        for (; emptyAfter_ > 0; --emptyAfter_) sink(std::string_view());
    }

    // At a board: its title, taken with the empty lines after it, or empty with everything
    // handed on.
    template <typename Sink>
    std::string TakeTitle(Sink&& sink) {
        if (!held_ || !mayBeTitle_ || candidate_.find(':') != std::string::npos) {
            Release(sink);
            return {};
        }
        held_ = false;
        emptyAfter_ = 0;
        std::string_view title = candidate_;
        std::size_t i = 0;
        while (i < title.size() && IsCommentChar(title[i])) ++i;
        if (i < title.size()) title.remove_prefix(i);
        return std::string(title);
    }

private:
    std::string candidate_;
    bool held_ = false;
    bool mayBeTitle_ = false;
    std::size_t emptyAfter_ = 0;
    bool any_ = false;
    bool lastCommentOnly_ = false;
};

// A description or comment as its lines come. It is trimmed once complete, so blank lines
// wait until text follows them and are dropped when none does: a long run of empty lines
// at either end costs nothing.
class NoteText {
public:
    // The line and a line feed.
    void AddLine(std::string_view line) {
        if (!IsBlank(line)) {
            text_ += blank_;
            text_.append(blankNewlines_, '\n');
            blank_.clear();
            blankNewlines_ = 0;
            text_ += line;
            text_ += '\n';
        } else if (!text_.empty()) {
            if (line.empty()) {
                ++blankNewlines_;
                return;
            }
            blank_.append(blankNewlines_, '\n');
            blankNewlines_ = 0;
            blank_ += line;
            blank_ += '\n';
        }
    }
    // What trimming keeps of it, before trimming; the text is empty afterwards.
    std::string Take() {
        std::string text = std::move(text_);
        Clear();
        return text;
    }
    void Clear() {
        text_.clear();
        blank_.clear();
        blankNewlines_ = 0;
    }

private:
    std::string text_;
    std::string blank_;  // blank lines after text_, up to the empty lines counted below
    std::size_t blankNewlines_ = 0;
};

// Definitions of a header, within a budget: one that would take the table past it is
// ignored, as if the header had not held it.
class DefinitionTable {
public:
    void Define(std::string_view name, std::string_view value) {
        auto it = table_.find(name);
        const std::size_t old = it == table_.end() ? 0 : Cost(it->first, it->second);
        const std::size_t cost = Cost(name, value);
        if (bytes_ - old + cost > MaxDefinitionBytes) return;
        bytes_ = bytes_ - old + cost;
        if (it == table_.end()) table_.emplace(std::string(name), std::string(value));
        else it->second.assign(value);
    }
    Definitions Take() {
        bytes_ = 0;
        return std::move(table_);
    }

private:
    // What an entry holds beyond its text: its node and two strings.
    static constexpr std::size_t kEntryCost = 128;
    static std::size_t Cost(std::string_view name, std::string_view value) {
        return kEntryCost + name.size() + value.size();
    }

    Definitions table_;
    std::size_t bytes_ = 0;
};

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

// "Comment...:" lines contribute the text after their first colon.
bool AppendCommentValue(std::string_view line, NoteText& text) {
    if (!BeginsWith(line, "Comment")) return false;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view value = TrimLeadingBlanks(line.substr(colon + 1));
    if (!value.empty()) text.AddLine(value);
    return true;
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

// The run of board lines being read, copied out of the input so the input need not stay.
// A run that can no longer make a board (too many or too long rows) is not kept.
class BoardLines {
public:
    void Add(std::string_view line) {
        if (tooBig_) return;
        if (line.size() > std::size_t(MaxBoardSize) || spans_.size() == std::size_t(MaxBoardSize)) {
            tooBig_ = true;
            bytes_.clear();
            spans_.clear();
            return;
        }
        spans_.push_back({bytes_.size(), line.size()});
        bytes_ += line;
    }
    bool Empty() const { return spans_.empty() && !tooBig_; }
    bool TooBig() const { return tooBig_; }
    void Clear() {
        bytes_.clear();
        spans_.clear();
        tooBig_ = false;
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
    bool tooBig_ = false;
};

// Reads a level-set text file line by line. Besides the set, only the board being read,
// the candidate title and the text of one description or comment are held, and reading
// ends once the set is full and one more level has shown up.
class SetTextReader {
public:
    explicit SetTextReader(LevelSet& set) : set_(set) {}

    // False when no further line is wanted.
    bool Take(std::string_view line) {
        switch (state_) {
        case State::Header:
            if (!IsBoardLine(line)) {
                tail_.Add(line, HeaderSink{this});
                return true;
            }
            EndHeader();
            break;
        case State::Board:
            if (IsBoardLine(line)) break;
            if (!EndBoard()) return false;
            StartNotes();
            tail_.Add(line, NoteSink{this});
            return true;
        case State::Notes:
            if (!IsBoardLine(line)) {
                tail_.Add(line, NoteSink{this});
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

    struct HeaderSink {
        SetTextReader* reader;
        void operator()(std::string_view line) const { reader->HeaderLine(line); }
    };
    struct NoteSink {
        SetTextReader* reader;
        void operator()(std::string_view line) const { reader->NoteLine(line); }
    };

    // A header line: a definition, set metadata or description. The metadata waits for the
    // first board: a file without one has no header.
    void HeaderLine(std::string_view line) {
        if (line.empty()) return text_.AddLine(line);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) {
            definitions_.Define(line.substr(0, eq), line.substr(eq + 1));
        } else if (BeginsWith(line, "Author:")) {
            author_.emplace(ValueAfter(line, 7));
        } else if (BeginsWith(line, "Title:")) {
            title_.emplace(ValueAfter(line, 6));
        } else if (BeginsWith(line, "Name:")) {
            title_.emplace(ValueAfter(line, 5));
        } else if (BeginsWith(line, "Copyright:")) {
            copyright_.emplace(ValueAfter(line, 10));
        } else if (BeginsWith(line, "Game:")) {
        } else if (AppendCommentValue(line, text_)) {
        } else if (BeginsWith(line, "::")) {
        } else {
            text_.AddLine(line);
        }
    }

    void NoteLine(std::string_view line) {
        if (!notesLevel_) return;
        if (line.empty()) return text_.AddLine(line);
        if (BeginsWith(line, "Author:")) {
            notesLevel_->SetAuthor(std::string(ValueAfter(line, 7)));
        } else if (BeginsWith(line, "Title:")) {
            notesLevel_->SetName(std::string(ValueAfter(line, 6)));
        } else if (AppendCommentValue(line, text_)) {
        } else {
            text_.AddLine(line);
        }
    }

    void EndHeader() {
        pendingTitle_ = tail_.TakeTitle(HeaderSink{this});
        expander_ = Expander(definitions_.Take());
        if (author_) set_.SetAuthor(std::move(*author_));
        if (title_) set_.SetTitle(std::move(*title_));
        if (copyright_) set_.SetCopyright(std::move(*copyright_));
        set_.SetDescription(Trim(expander_.Expand(text_.Take())));
    }

    // False when the board is a level that no longer fits: the set is cut there.
    bool EndBoard() {
        auto level = std::make_unique<StoredLevel>();
        level->SetNumber(counter_);
        level->SetName(std::move(pendingTitle_));
        pendingTitle_.clear();
        const bool valid = !board_.TooBig() && level->ParseBoardLines(board_.Views());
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

    // The notes belong to the level read last, if there is one.
    void StartNotes() {
        state_ = State::Notes;
        tail_.Reset();
        text_.Clear();
        notesLevel_ = counter_ > 0 ? set_.GetLevel(std::uint16_t(counter_ - 1)) : nullptr;
    }

    // A board follows when another may.
    void EndNotes(bool boardFollows) {
        if (boardFollows) pendingTitle_ = tail_.TakeTitle(NoteSink{this});
        else tail_.Release(NoteSink{this});
        std::string text = Trim(expander_.Expand(text_.Take()));
        if (!notesLevel_) return;
        // Notes after an invalid board belong to the level before it too; they add to what
        // that level already holds rather than wiping it.
        const std::string existing = notesLevel_->GetComment();
        if (existing.empty())
            notesLevel_->SetComment(std::move(text));
        else if (!text.empty())
            notesLevel_->SetComment(existing + "\n" + text);
    }

    LevelSet& set_;
    State state_ = State::Header;
    TitleTail tail_;     // the end of the header, or of the notes after the last board
    NoteText text_;      // the description, then the comment of the notes being read
    BoardLines board_;   // the run of board lines being read
    DefinitionTable definitions_;
    std::optional<std::string> author_, title_, copyright_;  // of the header
    StoredLevel* notesLevel_ = nullptr;
    std::string pendingTitle_;
    std::uint16_t counter_ = 0;
    Expander expander_{Definitions{}};
};

}  // namespace

LoadResult ParseTextLevelSet(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    return GuardRead(set, [&] {
        SetTextReader reader(set);
        ForEachLine(bytes, [&reader](const TextLine& line) {
            return reader.Take(line.text.substr(0, MaxSetLineLength)) &&
                   line.text.size() <= MaxSetLineLength;
        });
        return reader.Finish(fileName);
    });
}

LoadResult ReadTextLevelSet(LevelSet& set, LineStream& lines, const std::string& fileName) {
    return GuardRead(set, [&] {
        SetTextReader reader(set);
        StreamLine line;
        while (lines.Next(line))
            if (!reader.Take(line.text) || line.tooLong) break;
        if (lines.Failed()) {
            set = LevelSet();
            return LoadIOError;
        }
        return reader.Finish(fileName);
    });
}

LoadResult LoadTextLevelSet(LevelSet& set, const std::string& fileName) {
    return GuardRead(set, [&] {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(fileName),
                                                              &std::fclose);
        if (!file) return LoadIOError;
        LineStream lines(LineStream::FileSource(file.get()), MaxSetLineLength);
        return ReadTextLevelSet(set, lines, fileName);
    });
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

bool LevelTextReader::Line(std::string_view line, bool ended) {
    if (failed_) return false;
    // An unterminated last line is dropped, but still has to fit with room for a CR.
    if (line.size() > kMaxLevelLine + (ended ? 0 : 1)) {
        failed_ = true;
        return false;
    }
    if (!ended) return true;
    if (inBoard_ && IsBoardLine(line)) {
        // Rows past what a board can hold make it unfit; they need not be kept.
        if (fits_ && (line.size() > std::size_t(MaxBoardSize) ||
                      rowSpans_.size() == std::size_t(MaxBoardSize))) {
            fits_ = false;
            rows_.clear();
            rowSpans_.clear();
        }
        if (fits_) {
            rowSpans_.push_back({rows_.size(), line.size()});
            rows_ += line;
        }
        return true;
    }
    inBoard_ = false;
    if (BeginsWithNoCase(line, "Name:")) {
        name_.emplace(ValueAfter(line, 5));
    } else if (BeginsWithNoCase(line, "Title:")) {
        name_.emplace(ValueAfter(line, 6));
    } else if (BeginsWithNoCase(line, "Author:")) {
        author_.emplace(ValueAfter(line, 7));
    } else if (BeginsWithNoCase(line, "Limit:")) {
    } else if (line.size() == 8 && BeginsWithNoCase(line, "Comment:")) {
        inBlock_ = true;
    } else if (BeginsWithNoCase(line, "Comment:")) {
        comment_.emplace(ValueAfter(line, 8));
    } else if (BeginsWithNoCase(line, "Comment-End:")) {
        if (!blockText_.empty()) comment_ = blockText_;
        inBlock_ = false;
    } else if (inBlock_) {
        blockText_ += line;
        blockText_ += '\n';
    }
    return true;
}

LoadResult LevelTextReader::Finish(StoredLevel& level) {
    if (failed_) return LoadIOError;
    if (name_) level.SetName(std::move(*name_));
    if (author_) level.SetAuthor(std::move(*author_));
    if (comment_) level.SetComment(std::move(*comment_));
    Lines rows;
    rows.reserve(rowSpans_.size());
    for (const auto& [offset, length] : rowSpans_)
        rows.push_back(std::string_view(rows_).substr(offset, length));
    const bool fits = fits_ && level.SetBoardFromLines(rows);
    if (level.GetName().empty()) level.SetDefaultName();
    if (!fits || level.GetWidth() < 4) return LoadNotValid;
    return LoadOk;
}

LoadResult ReadLevelText(StoredLevel& level, std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return LoadIOError;
    try {
        LineStream lines(
            [buffer](char* out, std::size_t capacity, std::size_t& got) {
                got = std::size_t(buffer->sgetn(out, std::streamsize(capacity)));
                return true;
            },
            kMaxLevelLine + 1);
        LevelTextReader reader;
        StreamLine line;
        while (lines.Next(line))
            if (!reader.Line(line.text, line.ended) || line.tooLong) return LoadIOError;
        return reader.Finish(level);
    } catch (const std::bad_alloc&) {
        return LoadIOError;
    }
}

}  // namespace bw
