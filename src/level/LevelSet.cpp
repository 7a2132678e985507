#include "level/LevelSet.h"

#include <algorithm>

namespace bw {

StoredLevel::StoredLevel(std::uint8_t width, std::uint8_t height) { SetSize(width, height); }

StoredLevel::StoredLevel(const Level& board) : Level(board) {}

StoredLevel::StoredLevel(const StoredLevel& other) : Level(other) { CopyIdentity(other); }

void StoredLevel::CopyIdentity(const Level& other) {
    number_ = other.GetNumber();
    name_ = other.GetName();
    author_ = other.GetAuthor();
    comment_ = other.GetComment();
}

void StoredLevel::SetDefaultName() { name_ = "Level " + std::to_string(unsigned(GetNumber()) + 1); }

StoredLevel* LevelSet::GetLevel(std::uint16_t number) const {
    if (number < levels_.size() && levels_[number]->GetNumber() == number)
        return levels_[number].get();
    for (const auto& level : levels_)
        if (level->GetNumber() == number) return level.get();
    return nullptr;
}

StoredLevel* LevelSet::AddEmptyLevel() {
    if (IsFull()) return nullptr;
    auto level = std::make_unique<StoredLevel>(std::uint8_t(19), std::uint8_t(16));
    level->SetNumber(GetCount());
    return AddLevel(std::move(level));
}

StoredLevel* LevelSet::AddLevel(std::unique_ptr<StoredLevel> level) {
    if (!level || IsFull()) return nullptr;
    levels_.push_back(std::move(level));
    return levels_.back().get();
}

void LevelSet::DeleteLevel(std::uint16_t number) {
    auto it = std::find_if(levels_.begin(), levels_.end(),
                           [number](const auto& l) { return l->GetNumber() == number; });
    if (it != levels_.end()) levels_.erase(it);
    for (auto& level : levels_)
        if (level->GetNumber() > number) level->SetNumber(std::uint16_t(level->GetNumber() - 1));
}

void LevelSet::SwapLevels(std::uint16_t a, std::uint16_t b) {
    StoredLevel* la = GetLevel(a);
    StoredLevel* lb = GetLevel(b);
    if (la) la->SetNumber(b);
    if (lb) lb->SetNumber(a);
    // Keep the list in order of number so lookups stay direct.
    if (la && lb && a < levels_.size() && b < levels_.size() && levels_[a].get() == la &&
        levels_[b].get() == lb)
        std::swap(levels_[a], levels_[b]);
}

void LevelSet::MoveLevel(std::uint16_t from, std::uint16_t to) {
    if (from < to) {
        for (unsigned j = from; j < to; ++j) SwapLevels(std::uint16_t(j), std::uint16_t(j + 1));
    } else if (to < from) {
        for (unsigned i = from; i > to; --i) SwapLevels(std::uint16_t(i), std::uint16_t(i - 1));
    }
}

void LevelSet::ReplaceLevel(std::uint16_t number, std::unique_ptr<StoredLevel> level) {
    auto it = std::find_if(levels_.begin(), levels_.end(),
                           [number](const auto& l) { return l->GetNumber() == number; });
    if (it != levels_.end() && level && level->GetNumber() == number) {
        *it = std::move(level);  // same place, same order
        return;
    }
    if (it != levels_.end()) levels_.erase(it);
    if (level) levels_.push_back(std::move(level));
}

std::uint8_t LevelSet::GetMaxWidth() const {
    std::uint8_t m = 0;
    for (const auto& level : levels_) m = std::max(m, level->GetWidth());
    return m;
}

std::uint8_t LevelSet::GetMaxHeight() const {
    std::uint8_t m = 0;
    for (const auto& level : levels_) m = std::max(m, level->GetHeight());
    return m;
}

namespace {
// Both non-empty: joined (or kept once when equal, unless joinEqual); else the non-empty one.
std::string JoinStrings(const std::string& mine, const std::string& other, const char* sep,
                        bool joinEqual) {
    if (mine.empty()) return other;
    if (other.empty()) return mine;
    if (mine == other && !joinEqual) return mine;
    return mine + sep + other;
}
}  // namespace

void LevelSet::Append(const LevelSet& other) {
    if (other.truncated_) truncated_ = true;
    for (unsigned n = 0; n < other.GetCount(); ++n) {
        const StoredLevel* source = other.GetLevel(std::uint16_t(n));
        if (!source) continue;
        if (IsFull()) {
            truncated_ = true;
            break;
        }
        auto copy = std::make_unique<StoredLevel>(*source);
        copy->SetNumber(GetCount());
        AddLevel(std::move(copy));
    }
    title_ = JoinStrings(title_, other.title_, " + ", true);
    author_ = JoinStrings(author_, other.author_, " + ", false);
    copyright_ = JoinStrings(copyright_, other.copyright_, " + ", false);
    description_ = JoinStrings(description_, other.description_, "\n\n-----\n\n", false);
}

}  // namespace bw
