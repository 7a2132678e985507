#include "EditOps.h"

#include "engine/PlayingLevel.h"

#include <charconv>
#include <system_error>

namespace bw::cli {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool Number(std::string_view digits, int low, int high, int& value) {
    const char* end = digits.data() + digits.size();
    auto [last, error] = std::from_chars(digits.data(), end, value);
    return !digits.empty() && error == std::errc() && last == end && value >= low &&
           value <= high;
}

// "X,Y" with both in 0..255, the range of board coordinates.
bool SquareWord(std::string_view word, int& x, int& y) {
    const std::size_t comma = word.find(',');
    return comma != std::string_view::npos && Number(word.substr(0, comma), 0, 255, x) &&
           Number(word.substr(comma + 1), 0, 255, y);
}

bool DirectionWord(std::string_view word, int& direction) {
    if (word == "u") direction = MoveUp;
    else if (word == "l") direction = MoveLeft;
    else if (word == "r") direction = MoveRight;
    else if (word == "d") direction = MoveDown;
    else return false;
    return true;
}

bool IsItemCode(int code) {
    return code == None || code == Ground || code == Store || code == Object ||
           code == ObjectStore || code == Mover || code == MoverStore || code == Wall;
}

// Fills op from the words; an empty result is success, else what is wrong.
std::string ParseOne(const std::vector<std::string_view>& words, EditOp& op) {
    using Kind = EditOp::Kind;
    const std::string_view name = words.front();
    const std::size_t count = words.size() - 1;
    auto arity = [&](std::size_t wanted, const std::string& shape) -> std::string {
        if (count == wanted) return {};
        return "expected " + shape;
    };
    struct Bare {
        const char* name;
        Kind kind;
    };
    static constexpr Bare bare[] = {{"undo", Kind::Undo},     {"redo", Kind::Redo},
                                    {"rotate", Kind::Rotate}, {"flip", Kind::Flip},
                                    {"apply", Kind::Apply}};
    for (const Bare& b : bare)
        if (name == b.name) {
            op.kind = b.kind;
            return arity(0, std::string(b.name) + " without arguments");
        }
    if (name == "item") {
        op.kind = Kind::Item;
        if (auto e = arity(1, "item CODE"); !e.empty()) return e;
        if (!Number(words[1], 0, 255, op.args[0]) || !IsItemCode(op.args[0]))
            return "not a square code 0, 1, 2, 4, 8, 16, 32 or 64: " + std::string(words[1]);
        return {};
    }
    if (name == "tool") {
        op.kind = Kind::Tool;
        if (auto e = arity(1, "tool N"); !e.empty()) return e;
        if (!Number(words[1], ToolPencil, ToolFilledRectangle, op.args[0]))
            return "not a tool 1..6: " + std::string(words[1]);
        return {};
    }
    if (name == "click") {
        op.kind = Kind::Click;
        if (auto e = arity(2, "click X1,Y1 X2,Y2"); !e.empty()) return e;
        for (int i = 0; i < 2; ++i)
            if (!SquareWord(words[std::size_t(i) + 1], op.args[2 * i], op.args[2 * i + 1]))
                return "not a square X,Y with X and Y in 0..255: " +
                       std::string(words[std::size_t(i) + 1]);
        return {};
    }
    if (name == "key" || name == "scroll") {
        op.kind = name == "key" ? Kind::Key : Kind::Scroll;
        if (auto e = arity(1, std::string(name) + " u|l|r|d"); !e.empty()) return e;
        if (!DirectionWord(words[1], op.args[0]))
            return "not a direction u, l, r or d: " + std::string(words[1]);
        return {};
    }
    if (name == "resize") {
        op.kind = Kind::Resize;
        if (auto e = arity(2, "resize W H"); !e.empty()) return e;
        for (int i = 0; i < 2; ++i)
            if (!Number(words[std::size_t(i) + 1], MinEditSize, MaxEditSize, op.args[i]))
                return "not a size 1..255: " + std::string(words[std::size_t(i) + 1]);
        return {};
    }
    return "unknown operation";
}

}  // namespace

bool ParseEditOps(std::string_view text, std::vector<EditOp>& ops, std::string& error) {
    ops.clear();
    std::size_t start = 0;
    int index = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string_view> words = Words(text.substr(start, end - start));
        start = end + 1;
        if (words.empty()) continue;
        ++index;
        EditOp op;
        op.text = std::string(words.front());
        for (std::size_t i = 1; i < words.size(); ++i) op.text += " " + std::string(words[i]);
        const std::string problem = ParseOne(words, op);
        if (!problem.empty()) {
            error = "operation " + std::to_string(index) + " \"" + op.text + "\": " + problem;
            return false;
        }
        ops.push_back(std::move(op));
    }
    return true;
}

EditSession::EditSession(LevelSet& set, std::uint16_t number)
    : set_(set), number_(number), level_(std::make_unique<EditingLevel>(*set.GetLevel(number))) {}

bool EditSession::Run(const EditOp& op, std::string& error) {
    using Kind = EditOp::Kind;
    const int* a = op.args;
    switch (op.kind) {
    case Kind::Item: item_ = Square(a[0]); break;
    case Kind::Tool: tool_ = a[0]; break;
    case Kind::Click:
        for (int i = 0; i < 2; ++i)
            if (a[2 * i] >= level_->GetWidth() || a[2 * i + 1] >= level_->GetHeight()) {
                error = "\"" + op.text + "\": square " + std::to_string(a[2 * i]) + "," +
                        std::to_string(a[2 * i + 1]) + " is off the " +
                        std::to_string(level_->GetWidth()) + " x " +
                        std::to_string(level_->GetHeight()) + " grid";
                return false;
            }
        item_ = level_->ApplyTool(tool_, item_, std::uint8_t(a[0]), std::uint8_t(a[1]),
                                  std::uint8_t(a[2]), std::uint8_t(a[3]));
        break;
    case Kind::Key: level_->DoMove(std::uint16_t(a[0]), false); break;
    case Kind::Undo: level_->Undo(); break;
    case Kind::Redo: level_->Redo(); break;
    case Kind::Resize: level_->ResizeLevel(a[0], a[1]); break;
    case Kind::Rotate: level_->RotateLevel(); break;
    case Kind::Flip: level_->FlipLevel(); break;
    case Kind::Scroll: level_->ScrollLevel(a[0]); break;
    case Kind::Apply:
        // The editing level links to the stored level being replaced, so it is
        // re-opened at once, as the game re-opens an applied level.
        set_.ReplaceLevel(number_, level_->MakeStoredLevel());
        level_ = std::make_unique<EditingLevel>(*set_.GetLevel(number_));
        break;
    }
    return true;
}

}  // namespace bw::cli
