#include "level/XmlLevelSet.h"

#include "level/ReadGuard.h"
#include "level/WrittenText.h"

#include "level/TextLevelSet.h"
#include "platform/Files.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace bw {

namespace {

// Order matters: decoding takes the entries one after another, so "&amp;" sits after the
// Latin-1 names and before "&lt;".
constexpr NamedReference kEntities[] = {
    {"&nbsp;", ' '},
    {"&iexcl;", '\xA1'}, {"&cent;", '\xA2'}, {"&pound;", '\xA3'}, {"&curren;", '\xA4'},
    {"&yen;", '\xA5'}, {"&brvbar;", '\xA6'}, {"&sect;", '\xA7'}, {"&uml;", '\xA8'},
    {"&copy;", '\xA9'}, {"&ordf;", '\xAA'}, {"&laquo;", '\xAB'}, {"&not;", '\xAC'},
    {"&shy;", '\xAD'}, {"&reg;", '\xAE'}, {"&macr;", '\xAF'}, {"&deg;", '\xB0'},
    {"&plusmn;", '\xB1'}, {"&sup2;", '\xB2'}, {"&sup3;", '\xB3'}, {"&acute;", '\xB4'},
    {"&micro;", '\xB5'}, {"&para;", '\xB6'}, {"&middot;", '\xB7'}, {"&cedil;", '\xB8'},
    {"&sup1;", '\xB9'}, {"&ordm;", '\xBA'}, {"&raquo;", '\xBB'}, {"&frac14;", '\xBC'},
    {"&frac12;", '\xBD'}, {"&frac34;", '\xBE'}, {"&iquest;", '\xBF'}, {"&Agrave;", '\xC0'},
    {"&Aacute;", '\xC1'}, {"&Acirc;", '\xC2'}, {"&Atilde;", '\xC3'}, {"&Auml;", '\xC4'},
    {"&Aring;", '\xC5'}, {"&AElig;", '\xC6'}, {"&Ccedil;", '\xC7'}, {"&Egrave;", '\xC8'},
    {"&Eacute;", '\xC9'}, {"&Ecirc;", '\xCA'}, {"&Euml;", '\xCB'}, {"&Igrave;", '\xCC'},
    {"&Iacute;", '\xCD'}, {"&Icirc;", '\xCE'}, {"&Iuml;", '\xCF'}, {"&ETH;", '\xD0'},
    {"&Ntilde;", '\xD1'}, {"&Ograve;", '\xD2'}, {"&Oacute;", '\xD3'}, {"&Ocirc;", '\xD4'},
    {"&Otilde;", '\xD5'}, {"&Ouml;", '\xD6'}, {"&times;", '\xD7'}, {"&Oslash;", '\xD8'},
    {"&Ugrave;", '\xD9'}, {"&Uacute;", '\xDA'}, {"&Ucirc;", '\xDB'}, {"&Uuml;", '\xDC'},
    {"&Yacute;", '\xDD'}, {"&THORN;", '\xDE'}, {"&szlig;", '\xDF'}, {"&agrave;", '\xE0'},
    {"&aacute;", '\xE1'}, {"&acirc;", '\xE2'}, {"&atilde;", '\xE3'}, {"&auml;", '\xE4'},
    {"&aring;", '\xE5'}, {"&aelig;", '\xE6'}, {"&ccedil;", '\xE7'}, {"&egrave;", '\xE8'},
    {"&eacute;", '\xE9'}, {"&ecirc;", '\xEA'}, {"&euml;", '\xEB'}, {"&igrave;", '\xEC'},
    {"&iacute;", '\xED'}, {"&icirc;", '\xEE'}, {"&iuml;", '\xEF'}, {"&eth;", '\xF0'},
    {"&ntilde;", '\xF1'}, {"&ograve;", '\xF2'}, {"&oacute;", '\xF3'}, {"&ocirc;", '\xF4'},
    {"&otilde;", '\xF5'}, {"&ouml;", '\xF6'}, {"&divide;", '\xF7'}, {"&oslash;", '\xF8'},
    {"&ugrave;", '\xF9'}, {"&uacute;", '\xFA'}, {"&ucirc;", '\xFB'}, {"&uuml;", '\xFC'},
    {"&yacute;", '\xFD'}, {"&thorn;", '\xFE'}, {"&yuml;", '\xFF'},
    {"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'},
    {"&OElig;", '\x8C'}, {"&oelig;", '\x9C'}, {"&Scaron;", '\x8A'}, {"&scaron;", '\x9A'},
    {"&Yuml;", '\x9F'},
    {"&circ;", ' '}, {"&tilde;", ' '}, {"&ensp;", ' '}, {"&emsp;", ' '}, {"&thinsp;", ' '},
    {"&zwnj;", ' '}, {"&zwj;", ' '}, {"&lrm;", ' '}, {"&rlm;", ' '}, {"&ndash;", ' '},
    {"&mdash;", ' '}, {"&lsquo;", ' '}, {"&rsquo;", ' '}, {"&sbquo;", ' '}, {"&ldquo;", ' '},
    {"&rdquo;", ' '}, {"&bdquo;", ' '}, {"&dagger;", ' '}, {"&Dagger;", ' '},
    {"&permil;", ' '}, {"&lsaquo;", ' '}, {"&rsaquo;", ' '},
    {"&euro;", '\x80'},
};
static_assert(std::size(kEntities) == 128);

// Which table entries occur in the text, found in one pass over its "&"s.
std::bitset<std::size(kEntities)> ReferencesIn(std::string_view text) {
    static const std::unordered_map<std::string_view, std::size_t> kIndex = [] {
        std::unordered_map<std::string_view, std::size_t> index;
        for (std::size_t e = 0; e < std::size(kEntities); ++e) index.emplace(kEntities[e].name, e);
        return index;
    }();
    constexpr std::size_t kLongest = [] {
        std::size_t longest = 0;
        for (const NamedReference& entity : kEntities) longest = std::max(longest, entity.name.size());
        return longest;
    }();
    std::bitset<std::size(kEntities)> present;
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        const std::size_t end = text.substr(at, kLongest).find(';');
        if (end == std::string_view::npos) continue;
        const auto it = kIndex.find(text.substr(at, end + 1));
        if (it != kIndex.end()) present.set(it->second);
    }
    return present;
}

constexpr int kGridSide = 256;       // the working grid; squares beyond it are not stored
constexpr int kBeyond = kGridSide;   // counters stop here: the level is too big already

int StepUp(int counter) { return std::min(counter + 1, kBeyond); }

// The collection vocabulary's row alphabet: "-" and "_" are not floor there.
Square RowCharToSquare(char c) {
    switch (c) {
    case ' ': return Ground;
    case '#': return Wall;
    case '$': return Object;
    case '*': return ObjectStore;
    case '+': return MoverStore;
    case '.': return Store;
    case '@': return Mover;
    default: return None;
    }
}

struct CellTag {
    std::string_view text;
    Square code;
};

constexpr CellTag kCellTags[] = {
    {"e/", Ground}, {"w/", Wall}, {"t/", Store}, {"b/", Object}, {"h/", Mover},
    {"t inc=\"b\"/", ObjectStore}, {"t inc=\"h\"/", MoverStore},
};

// Characters as a text-mode read delivers them: CR LF arrives as LF.
class TextStream {
public:
    explicit TextStream(std::string_view bytes) : bytes_(bytes) {}

    bool Next(char& c) {
        if (pos_ >= bytes_.size()) return false;
        c = bytes_[pos_++];
        if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') {
            c = '\n';
            ++pos_;
        }
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// The same characters read from a file one buffer at a time, so the file is not held.
class FileTextStream {
public:
    explicit FileTextStream(std::FILE* file) : file_(file), buffer_(64 * 1024) {}

    bool Next(char& c) {
        if (pos_ == end_ && !Refill()) return false;
        c = buffer_[pos_++];
        if (c == '\r' && (pos_ < end_ || Refill()) && buffer_[pos_] == '\n') {
            c = '\n';
            ++pos_;
        }
        return true;
    }

    bool Failed() const { return failed_; }

private:
    bool Refill() {
        if (done_) return false;
        pos_ = 0;
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (end_ > 0) return true;
        done_ = true;
        failed_ = std::ferror(file_) != 0;
        return false;
    }

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// 256 by 256 squares, column by column. Clearing touches only the part written since the
// last clear, so a file of many small levels does not pay for the whole grid each time.
class WorkingGrid {
public:
    WorkingGrid() : squares_(std::size_t(kGridSide) * kGridSide, None) {}

    void Clear() {
        for (int x = 0; x <= maxX_; ++x)
            std::memset(&squares_[std::size_t(x) * kGridSide], None, std::size_t(maxY_ + 1));
        maxX_ = maxY_ = -1;
    }
    void Put(int x, int y, Square code) {
        if (x < 0 || y < 0 || x >= kGridSide || y >= kGridSide) return;
        squares_[std::size_t(x) * kGridSide + std::size_t(y)] = code;
        maxX_ = std::max(maxX_, x);
        maxY_ = std::max(maxY_, y);
    }
    Square Get(int x, int y) const { return squares_[std::size_t(x) * kGridSide + std::size_t(y)]; }

private:
    std::vector<Square> squares_;
    int maxX_ = -1;
    int maxY_ = -1;
};

bool Contains(std::string_view tag, std::string_view part) {
    return tag.find(part) != std::string_view::npos;
}

// The text after name=" up to the next double quote (or the end of the tag), decoded.
bool Attribute(std::string_view tag, std::string_view name, std::string& value) {
    std::string key(name);
    key += "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return false;
    const std::size_t begin = at + key.size();
    const std::size_t end = std::min(tag.find('"', begin), tag.size());
    value = DecodeEntities(tag.substr(begin, end - begin));
    return true;
}

// The set's title and description are kept aside while scanning and shared with the
// decoded collected text, so a file that repeats closing tags over one long text costs no
// more than reading it.
using SharedText = std::shared_ptr<const std::string>;

class XmlScanner {
public:
    explicit XmlScanner(LevelSet& set)
        : set_(set),
          title_(std::make_shared<const std::string>(set.GetTitle())),
          description_(std::make_shared<const std::string>(set.GetDescription())) {}

    // Hands the title and description to the set.
    void Finish() {
        set_.SetTitle(*title_);
        set_.SetDescription(*description_);
    }

    // False when the first tag is no XML declaration.
    template <typename Stream>
    bool Run(Stream& in) {
        bool first = true;
        std::string tag;
        char c = 0;
        for (;;) {
            bool opened = false;
            while (in.Next(c)) {
                if (c == '<') {
                    opened = true;
                    break;
                }
                if (collecting_) {
                    if (collected_.size() < MaxXmlTextLength) collected_ += c;
                    ++collectedLength_;
                    decoded_.reset();
                }
            }
            if (!opened) break;
            tag.clear();
            bool closed = false;
            while (in.Next(c)) {
                if (c == '>') {
                    closed = true;
                    break;
                }
                if (tag.size() < MaxXmlTextLength) tag += c;
            }
            // A tag cut off by the end of the file is not handled.
            if (!closed) break;
            if (first) {
                first = false;
                if (!Contains(tag, "?xml")) return false;
            }
            HandleTag(tag);
            if (probe_) {
                if (probe_->GetCount() > 0) {
                    set_.SetTruncated(true);
                    break;
                }
            } else if (set_.IsFull()) {
                StartProbe();
            }
        }
        EndProbe();
        return true;
    }

private:
    // Once the set is full, the rest of the file is scanned only to see whether another
    // level follows: the tags act on a set of their own, and the set's title and
    // description stay as they were.
    void StartProbe() {
        probe_ = std::make_unique<LevelSet>();
        target_ = probe_.get();
        keptTitle_ = title_;
        keptDescription_ = description_;
    }
    void EndProbe() {
        if (!probe_) return;
        probe_.reset();
        target_ = &set_;
        title_ = keptTitle_;
        description_ = keptDescription_;
    }

    void HandleTag(const std::string& tag) {
        std::string value;
        if (Contains(tag, "plovast") && !Contains(tag, "/plovast")) {
            if (Attribute(tag, "title", value)) title_ = std::make_shared<const std::string>(value);
            if (Attribute(tag, "author", value)) target_->SetAuthor(value);
        }
        if (Contains(tag, "track") && !Contains(tag, "/track")) {
            StartLevel();
            if (Attribute(tag, "title", value)) level_->SetName(value);
            if (Attribute(tag, "author", value)) level_->SetAuthor(value);
            if (Attribute(tag, "comments", value)) level_->SetComment(value);
        }
        if (Contains(tag, "/track") && level_) {
            if (level_->GetAuthor().empty()) level_->SetAuthor(target_->GetAuthor());
            FinishLevel(width_, row_);
        }
        if (Contains(tag, "line") && !Contains(tag, "/line")) column_ = 0;
        if (Contains(tag, "/line")) row_ = StepUp(row_);
        for (const CellTag& cell : kCellTags) {
            if (!Contains(tag, cell.text)) continue;
            grid_.Put(column_, row_, cell.code);
            column_ = StepUp(column_);
            width_ = std::max(width_, column_);
        }
        if (Contains(tag, "Title") && !Contains(tag, "/Title")) StartCollecting();
        if (Contains(tag, "/Title")) {
            collecting_ = false;
            title_ = Decoded();
        }
        if (Contains(tag, "Description") && !Contains(tag, "/Description")) StartCollecting();
        if (Contains(tag, "/Description")) {
            collecting_ = false;
            description_ = Decoded();
        }
        if (Contains(tag, "LevelCollection") && !Contains(tag, "/LevelCollection")) {
            if (Attribute(tag, "Copyright", value)) target_->SetCopyright(value);
        }
        if (Contains(tag, "Level") && !Contains(tag, "/Level")) {
            StartLevel();
            if (Attribute(tag, "Id", value)) level_->SetName(value);
            if (Attribute(tag, "Copyright", value)) level_->SetAuthor(value);
        }
        if (tag == "L") StartCollecting();
        if (tag == "/L") {
            collecting_ = false;
            // Only the length modulo 256 counts, so a row never reaches past the grid.
            const int length = int(collectedLength_ % kGridSide);
            for (int c = 0; c < length; ++c) {
                const Square code = RowCharToSquare(collected_[std::size_t(c)]);
                if (code != None) grid_.Put(c, row_, code);
                width_ = std::max(width_, c);
            }
            row_ = StepUp(row_);
        }
        if (tag == "/Level" && level_) FinishLevel(width_ + 1, row_);
    }

    void StartCollecting() {
        collecting_ = true;
        collected_.clear();
        collectedLength_ = 0;
        decoded_.reset();
    }

    const SharedText& Decoded() {
        if (!decoded_) decoded_ = std::make_shared<const std::string>(DecodeEntities(collected_));
        return decoded_;
    }

    void StartLevel() {
        level_ = std::make_unique<StoredLevel>();
        level_->SetNumber(target_->GetCount());
        grid_.Clear();
        row_ = 0;
        width_ = 0;
    }

    // A board that does not fit the one-byte sizes is dropped with its level.
    void FinishLevel(int width, int height) {
        std::unique_ptr<StoredLevel> level = std::move(level_);
        if (width > MaxBoardSize || height > MaxBoardSize) return;
        level->SetSize(std::uint8_t(width), std::uint8_t(height));
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                level->SetSquare(std::uint8_t(x), std::uint8_t(y), grid_.Get(x, y));
        level->MarkOutside();
        target_->AddLevel(std::move(level));
    }

    LevelSet& set_;
    LevelSet* target_ = &set_;  // the set the tags act on
    std::unique_ptr<LevelSet> probe_;
    SharedText keptTitle_;
    SharedText keptDescription_;
    WorkingGrid grid_;
    std::unique_ptr<StoredLevel> level_;  // the level being read; null between levels
    int row_ = 0;
    int column_ = 0;
    int width_ = 0;
    bool collecting_ = false;
    std::string collected_;          // its first MaxXmlTextLength bytes
    std::uint64_t collectedLength_ = 0;
    SharedText decoded_;  // DecodeEntities of collected_, null when not made yet
    SharedText title_;
    SharedText description_;
};

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

}  // namespace

std::span<const NamedReference> NamedReferences() { return kEntities; }

std::string DecodeEntities(std::string_view text) {
    std::string s(text);
    if (s.find('&') == std::string::npos) return s;
    std::string out;
    std::bitset<std::size(kEntities)> present = ReferencesIn(s);
    for (std::size_t e = 0; e < std::size(kEntities); ++e) {
        if (!present[e]) continue;
        const NamedReference& entity = kEntities[e];
        std::size_t at = s.find(entity.name);
        if (at == std::string::npos) continue;
        out.clear();
        out.reserve(s.size());
        if (entity.byte == '&') {
            out.append(s, 0, at);
            // The "&" left behind may begin the same reference again with the text after it.
            // Folding each reference as soon as it is complete at the end of the output gives
            // what restarting the search from the beginning after each replacement gives.
            for (std::size_t i = at; i < s.size(); ++i) {
                out += s[i];
                if (s[i] == ';' && out.size() >= entity.name.size() &&
                    std::string_view(out).substr(out.size() - entity.name.size()) == entity.name)
                    out.resize(out.size() - entity.name.size() + 1);
            }
            s.swap(out);
            // Only an "&" can make new references, so the others need looking for only here.
            present = ReferencesIn(s);
        } else {
            // The replacement cannot be part of a reference, so one pass finds them all.
            std::size_t from = 0;
            while (at != std::string::npos) {
                out.append(s, from, at - from);
                out += entity.byte;
                from = at + entity.name.size();
                at = s.find(entity.name, from);
            }
            out.append(s, from, std::string::npos);
            s.swap(out);
        }
    }
    return s;
}

std::string EncodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

namespace {
template <typename Stream>
LoadResult ReadXml(LevelSet& set, Stream& in, const std::string& fileName) {
    XmlScanner scanner(set);
    if (!scanner.Run(in)) return LoadNotValid;
    scanner.Finish();
    if (set.GetTitle().empty()) set.SetTitle(FileBaseName(fileName));
    return set.GetCount() > 0 ? LoadOk : LoadNotValid;
}
}  // namespace

LoadResult ParseXmlLevelSet(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    return GuardRead(set, [&] {
        TextStream in(bytes);
        return ReadXml(set, in, fileName);
    });
}

LoadResult ReadXmlLevelSet(LevelSet& set, std::FILE* file, const std::string& fileName) {
    return GuardRead(set, [&] {
        FileTextStream in(file);
        const LoadResult result = ReadXml(set, in, fileName);
        if (!in.Failed()) return result;
        set = LevelSet();
        return LoadIOError;
    });
}

LoadResult LoadXmlLevelSet(LevelSet& set, const std::string& fileName) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(fileName), &std::fclose);
    if (!file) return LoadIOError;
    return ReadXmlLevelSet(set, file.get(), fileName);
}

std::string SlcLevelSetBytes(const LevelSet& set) {
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    out += "<!DOCTYPE PlovastLevels SYSTEM \"PlovastLev.dtd\">\n";
    out += "<PlovastLevels>\n";
    out += "  <Title>" + EncodeEntities(SingleLineText(set.GetTitle())) + "</Title>\n";
    out += "  <Description>\n";
    out += EncodeEntities(MultiLineText(set.GetDescription())) + "\n";
    out += "  </Description>\n";
    out += "  <LevelCollection";
    AppendAttribute(out, "Copyright", EncodeEntities(SingleLineText(set.GetCopyright())));
    AppendAttribute(out, "MaxWidth", std::to_string(set.GetMaxWidth()));
    AppendAttribute(out, "MaxHeight", std::to_string(set.GetMaxHeight()));
    out += ">\n";
    for (unsigned n = 0; n < set.GetCount(); ++n) {
        const StoredLevel* level = set.GetLevel(std::uint16_t(n));
        if (!level) continue;
        const std::string name = level->GetName();
        const std::string author = level->GetAuthor();
        out += "    <Level";
        AppendAttribute(out, "Id", name.empty() ? std::to_string(level->GetNumber() + 1)
                                                : EncodeEntities(SingleLineText(name)));
        AppendAttribute(out, "Width", std::to_string(level->GetWidth()));
        AppendAttribute(out, "Height", std::to_string(level->GetHeight()));
        if (!author.empty()) AppendAttribute(out, "Copyright", EncodeEntities(SingleLineText(author)));
        out += ">\n";
        for (const std::string& row : level->BoardRows()) out += "      <L>" + row + "</L>\n";
        out += "    </Level>\n";
    }
    out += "  </LevelCollection>\n";
    out += "</PlovastLevels>\n";
    return ToCrLf(out);
}

bool SaveSlcLevelSet(const LevelSet& set, const std::string& fileName) {
    return WriteFileBytes(fileName, SlcLevelSetBytes(set));
}

}  // namespace bw
